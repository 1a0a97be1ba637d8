/*
 * Tests the civilization page's summary and edits against small save images built in memory. The
 * `Empire` fixture gives player 0 three colonies, an outpost, two stations and three ships, plus a
 * rival player with one colony and one ship. The summary tests check fleet, colony and
 * command-point totals and the research field and its cost. The edit tests check the capital list
 * and choice, the flag colour swap, objective and tax entries, number commits with clamping, and
 * name writes that stop at a terminator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageBuilder.h"
#include "civilizations/CivilizationOps.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "research/ResearchOps.h"
#include "records/ResearchTree.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

// Shorthand so each test reads and writes one player's record by index in the given image.
RecordRef<PlayerRecord> player(SaveImage& image, int p) { return record<PlayerRecord>(image, p); }
RecordRef<ColonyRecord> colony(SaveImage& image, int c) { return record<ColonyRecord>(image, c); }

// Player 0 with three colonies (two with stations) and an outpost, ships of both kinds.
struct Empire {
    test::ImageBuilder b;
    int c0, c1, c2, outpost;
    Empire()
    {
        const int s = b.star("Sol", 0);
        const int t = b.star("Tau", 1);
        b.player("Anna");
        b.player("Bert");
        // The third argument is 0 for a colony and 1 for the outpost below, which the summary
        // counts apart and the capital list leaves out.
        c0 = b.colony(0, b.planet(s, 0), 0);
        c1 = b.colony(0, b.planet(s, 2), 0);
        c2 = b.colony(0, b.planet(t, 1), 0);
        outpost = b.colony(0, b.planet(t, 3), 1);
        // Player 1's colony gives the per-player counts something to exclude.
        b.colony(1, b.planet(t, 4), 0);
        colony(b.image(), c0).set(ColonyRecord::kStarBase, 1);     // 1 point
        colony(b.image(), c1).set(ColonyRecord::kStarFortress, 1); // 3 points
        // Each call adds a ship at Sol and sets its type byte (0 military, 1 civilian in these
        // tests) and hull size, which drive the point costs noted beside the calls.
        auto ship = [&](int owner, int type, int hull) {
            const RecordRef<ShipRecord> r = b.record<ShipRecord>(b.ship(owner, 0, s));
            r.set(ShipRecord::kShipType, static_cast<std::uint8_t>(type));
            r.set(ShipRecord::kHullSize, static_cast<std::uint8_t>(hull));
        };
        ship(0, 0, 2); // 3 points
        ship(0, 0, 5); // 6 points
        ship(0, 1, 4); // civilian: 1 point
        // Player 1's ship must not count toward player 0's military ships or points used.
        ship(1, 0, 5);
    }
    SaveImage& image() { return b.image(); }
};

TEST(CivilizationSummary, CountsFleetColoniesAndCommandPoints)
{
    struct Case {
        const char* what;
        int tech; // communication technology researched, or -1
        bool warlord;
        bool imperial;
        int communicationLevel;
        int other;
    };
    // The expected `otherPoints` starts at 5, or 11 for a warlord with three colonies. Only the
    // imperial case adds half of stations plus communication plus warlord points on top.
    const Case cases[] = {
        {"plain", -1, false, false, 0, 5},
        {"tachyon", 180, false, false, 1, 5},
        {"subspace", 176, false, false, 2, 5},
        {"hyperspace", 91, false, false, 3, 5},
        {"warlord with 3 colonies", -1, true, false, 0, 11},
        // stations 4, communication 2 * 2 = 4 (subspace), warlord 11: 11 + (4 + 4 + 11) / 2 = 20
        {"warlord under the imperial regime", 176, true, true, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empire e;
        const RecordRef<PlayerRecord> p = player(e.image(), 0);
        // Writes `c.tech` through `kTechStatus` with the value 3, which the case names treat as
        // researched; the plain and warlord-only cases skip it and keep level 0.
        if (c.tech >= 0)
            p.set(PlayerRecord::kTechStatus, c.tech, 3);
        p.set(PlayerRecord::kWarlord, c.warlord);
        p.set(PlayerRecord::kGovernment, c.imperial ? 3 : 0);
        const civilizations::Summary s = civilizations::summarize(e.image(), 0);
        EXPECT_EQ(s.militaryShips, 2);
        EXPECT_EQ(s.civilianShips, 1);
        EXPECT_EQ(s.colonies, 3);
        EXPECT_EQ(s.outposts, 1);
        EXPECT_EQ(s.stationPoints, 4);
        EXPECT_EQ(s.communicationLevel, c.communicationLevel);
        EXPECT_EQ(s.communicationPoints, 2 * c.communicationLevel);
        EXPECT_EQ(s.otherPoints, c.other);
        // Points used come only from player 0's ships: 3 + 6 + 1 = 10.
        EXPECT_EQ(s.pointsUsed, 10);
        // The maximum is the sum of the three point sources, so `available` can go negative if
        // ships cost more than that.
        EXPECT_EQ(s.maximum, s.stationPoints + s.communicationPoints + s.otherPoints);
        EXPECT_EQ(s.available, s.maximum - 10);
    }
}

TEST(CivilizationSummary, WarlordImperialExampleGives21)
{
    // Two star fortresses (6 station points) with subspace communications (4 points),
    // Warlord with 3 colonies (11), Imperial regime: 11 + ((6 + 4 + 11) >> 1) = 21.
    Empire e;
    // Replacing c0's star base with a fortress raises station points from 1 + 3 to 3 + 3 = 6,
    // giving 21 instead of 20 from the table above.
    colony(e.image(), e.c0).set(ColonyRecord::kStarBase, 0);
    colony(e.image(), e.c0).set(ColonyRecord::kStarFortress, 1);
    const RecordRef<PlayerRecord> p = player(e.image(), 0);
    p.set(PlayerRecord::kTechStatus, 176, 3);
    p.set(PlayerRecord::kWarlord, 1);
    p.set(PlayerRecord::kGovernment, 3);
    const civilizations::Summary s = civilizations::summarize(e.image(), 0);
    EXPECT_EQ(s.stationPoints, 6);
    EXPECT_EQ(s.communicationPoints, 4);
    EXPECT_EQ(s.otherPoints, 21);
}

TEST(CivilizationSummary, ResearchCostOfTheCurrentField)
{
    Empire e;
    const RecordRef<PlayerRecord> p = player(e.image(), 0);
    const struct {
        int fieldId;
        std::int32_t cost;
        int shown; // the field the page names, kNoResearch for none
    } cases[] = {{44, 80, 44}, {96, 7500, 96}, {94, 15000, 94}, {26, 0, civilizations::kNoResearch},
        {100, 0, civilizations::kNoResearch}, {200, 0, civilizations::kNoResearch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldId);
        // The record stores the field id minus 26, so stored 0 (id 26) and the ids 100 and 200 all
        // read as no research with cost 0.
        p.set(PlayerRecord::kCurrentField, static_cast<std::uint8_t>(c.fieldId - 26));
        p.set(PlayerRecord::kResearchPoints, 1234);
        const civilizations::Summary s = civilizations::summarize(e.image(), 0);
        EXPECT_EQ(s.researchField, c.shown);
        EXPECT_EQ(s.fieldCost, c.cost);
        EXPECT_EQ(s.researchPoints, 1234);
        // The research page shows a current research exactly where this page names one.
        EXPECT_EQ(
            research::choiceFor(e.image(), 0, research::kAllAreas).field >= 0, c.shown != civilizations::kNoResearch);
    }
}

TEST(ResearchTree, AreasHaveTheirRowCountsAndEveryFieldItsTechnologies)
{
    // Expected row count for each research area in order, from 21 to 61 rows.
    const int rows[] = {32, 43, 50, 61, 49, 32, 41, 21, 15};
    // Sized 204 so ids 1..203 index directly; entry 0 stays unused.
    std::vector<int> seen(204, 0);
    for (int a = 0; a < research::kAreas; ++a) {
        SCOPED_TRACE(a);
        const auto area = research::areaRows(a);
        EXPECT_EQ(static_cast<int>(area.size()), rows[a]);
        std::int16_t field = -1;
        for (const auto& row : area) {
            // A field or group header row sets the owning field id for every technology row that
            // follows, until the next such row.
            if (row.type == research::kField || row.type == research::kGroupHeader)
                field = row.id;
            if (row.type == research::kTechnology || row.type == research::kStartingTechnology) {
                if (row.id >= 1 && row.id <= 203)
                    ++seen[static_cast<std::size_t>(row.id)];
                // Every technology belongs to the field above it, but for one starting technology.
                if (row.id != 187) {
                    EXPECT_EQ(row.value, field) << "technology " << row.id;
                }
            }
        }
    }
    // Technologies 1..203 each stand in the tree exactly once.
    for (int n = 1; n <= 203; ++n)
        EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << "technology " << n;
}

} // namespace
} // namespace kesr

namespace kesr {
namespace {

TEST(CivilizationEdits, CapitalListAndChoice)
{
    Empire e;
    SaveImage& image = e.image();
    // The planet index of c1 (Sol, orbit 2) becomes the stored capital.
    const int home = colony(image, e.c1).get(ColonyRecord::kPlanet);
    player(image, 0).set(PlayerRecord::kCapital, static_cast<std::int16_t>(home));
    colony(image, e.c1).set(ColonyRecord::kCapitalMarker, 1);

    // Entry 0 stands for no capital; colonies follow in star then orbit order: Sol 0, Sol 2, Tau
    // 1.
    const auto list = civilizations::capitalList(image, 0);
    ASSERT_EQ(list.size(), 4u); // none, then the three colonies; the outpost and player 1's colony are absent
    EXPECT_EQ(list[0].planet, -1);
    EXPECT_EQ(list[1].star, 0);
    EXPECT_EQ(list[1].orbit, 0);
    EXPECT_EQ(list[2].orbit, 2);
    EXPECT_EQ(list[3].star, 1);
    EXPECT_EQ(list[1].starName, "Sol");
    EXPECT_EQ(list[3].starName, "Tau");
    // c1's planet sits at entry 2; an unlisted planet such as 300 falls back to entry 0.
    EXPECT_EQ(civilizations::capitalEntry(list, home), 2);
    EXPECT_EQ(civilizations::capitalEntry(list, 300), 0);

    // Moving the capital clears the marker on the old capital's colony and sets it on the new
    // one's, as the next three checks show.
    civilizations::chooseCapital(image, 0, list[3].planet);
    EXPECT_EQ(player(image, 0).get(PlayerRecord::kCapital), list[3].planet);
    EXPECT_EQ(colony(image, e.c1).get(ColonyRecord::kCapitalMarker), 0);
    EXPECT_EQ(colony(image, e.c2).get(ColonyRecord::kCapitalMarker), 1);

    // Entry 0: the old capital's colony loses its marker and -1 is stored.
    civilizations::chooseCapital(image, 0, list[0].planet);
    EXPECT_EQ(player(image, 0).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(colony(image, e.c2).get(ColonyRecord::kCapitalMarker), 0);

    // A corrupt stored capital is not followed.
    player(image, 0).set(PlayerRecord::kCapital, 5000);
    civilizations::chooseCapital(image, 0, list[1].planet);
    EXPECT_EQ(colony(image, e.c0).get(ColonyRecord::kCapitalMarker), 1);
}

TEST(CivilizationEdits, FlagColourSwap)
{
    test::ImageBuilder b;
    for (int i = 0; i < 6; ++i) {
        b.player();
        player(b.image(), i).set(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(i));
    }
    // Player 5 already holds colour 5, so the two players swap and colours stay unique.
    civilizations::chooseFlagColour(b.image(), 2, 5);
    EXPECT_EQ(player(b.image(), 2).get(PlayerRecord::kFlagColour), 5);
    EXPECT_EQ(player(b.image(), 5).get(PlayerRecord::kFlagColour), 2);
    civilizations::chooseFlagColour(b.image(), 0, 7); // nobody holds 7
    EXPECT_EQ(player(b.image(), 0).get(PlayerRecord::kFlagColour), 7);
    // Only six players exist, so index 6 writes nothing and the colours set above stay as they
    // are.
    civilizations::chooseFlagColour(b.image(), 6, 1); // beyond the player count: nothing happens
    EXPECT_EQ(player(b.image(), 1).get(PlayerRecord::kFlagColour), 1);
}

TEST(CivilizationEdits, ObjectiveEntryAndHumanPlayer)
{
    // Pairs are stored byte and list entry: 0..5 map to themselves, 100 maps to entry 6, and any
    // other byte gives -1.
    const std::pair<std::uint8_t, int> cases[] = {{0, 0}, {5, 5}, {100, 6}, {6, -1}, {7, -1}, {99, -1}, {255, -1}};
    for (auto [stored, entry] : cases)
        EXPECT_EQ(civilizations::objectiveEntry(stored), entry) << int(stored);
    test::ImageBuilder b;
    b.player();
    // Entry 6 is stored back as 100, the reverse of `objectiveEntry`.
    civilizations::setObjective(b.image(), 0, 6);
    EXPECT_EQ(player(b.image(), 0).get(PlayerRecord::kObjective), 100);
    civilizations::setObjective(b.image(), 0, 3);
    EXPECT_EQ(player(b.image(), 0).get(PlayerRecord::kObjective), 3);
    // The tax list entry times 10 is stored as the rate, so entry 5 gives 50.
    civilizations::setTaxEntry(b.image(), 0, 5);
    EXPECT_EQ(player(b.image(), 0).get(PlayerRecord::kTaxRate), 50);
}

TEST(CivilizationEdits, NumberCommits)
{
    test::ImageBuilder b;
    b.player();
    SaveImage& image = b.image();
    const RecordRef<PlayerRecord> p = player(image, 0);

    p.set(PlayerRecord::kFreighters, 10);
    // Changing the freighter total shifts the free count by the same difference: 7 + (4 - 10) = 1.
    p.set(PlayerRecord::kFreeFreighters, 7);
    civilizations::commitNumber(image, 0, civilizations::Number::Freighters, "4");
    EXPECT_EQ(p.get(PlayerRecord::kFreighters), 4);
    EXPECT_EQ(p.get(PlayerRecord::kFreeFreighters), 1); // 7 + (4 - 10)
    civilizations::commitNumber(image, 0, civilizations::Number::Freighters, "2");
    EXPECT_EQ(p.get(PlayerRecord::kFreeFreighters), -1); // not clamped
    // 40000 is above the field's limit, so 32767 is stored and `corrected` reports the change.
    const BoundedResult big = civilizations::commitNumber(image, 0, civilizations::Number::Freighters, "40000");
    EXPECT_TRUE(big.corrected);
    EXPECT_EQ(p.get(PlayerRecord::kFreighters), 32767);

    // The rate is capped at 100, and `text` carries the corrected value for the input box to show.
    const BoundedResult tax = civilizations::commitNumber(image, 0, civilizations::Number::TaxRate, "150");
    EXPECT_EQ(p.get(PlayerRecord::kTaxRate), 100);
    ASSERT_TRUE(tax.text);
    EXPECT_EQ(*tax.text, "100");

    civilizations::commitNumber(image, 0, civilizations::Number::Treasury, "2147483647");
    EXPECT_EQ(p.get(PlayerRecord::kTreasury), 2147483647);
    // Negative treasury input is raised to 0 and flagged; the empty text below also stores 0.
    const BoundedResult neg = civilizations::commitNumber(image, 0, civilizations::Number::Treasury, "-5");
    EXPECT_EQ(p.get(PlayerRecord::kTreasury), 0);
    EXPECT_TRUE(neg.corrected);
    civilizations::commitNumber(image, 0, civilizations::Number::Treasury, "");
    EXPECT_EQ(p.get(PlayerRecord::kTreasury), 0);

    // No selected civilization: nothing is written.
    const SaveImage before = image;
    civilizations::commitNumber(image, 3, civilizations::Number::Treasury, "5");
    civilizations::commitNumber(image, -1, civilizations::Number::Freighters, "5");
    EXPECT_TRUE(image == before);
}

TEST(CivilizationEdits, NamesAreCutAndTerminatedLeavingTheRest)
{
    test::ImageBuilder b;
    b.player("Old leader name xx", "Old race name");
    SaveImage& image = b.image();
    // "Neu" plus its terminator overwrite bytes 1..4 only, so byte 5 keeps the 'l' from "Old
    // l...".
    civilizations::commitName(image, 0, civilizations::NameField::Leader, "Neu");
    EXPECT_EQ(test::nameOf(player(image, 0).bytes().subspan(1, 20)), "Neu");
    EXPECT_EQ(player(image, 0).bytes()[1 + 4], 'l'); // behind the terminator the old bytes stay
    // Set so the test can show that a full-length name write leaves the byte after the field
    // alone.
    player(image, 0).set(PlayerRecord::kDefeated, 1);
    // The 15-byte field at bytes 21..35 takes 14 characters, and the terminator goes in byte 35.
    civilizations::commitName(image, 0, civilizations::NameField::Civilization, "A very long civilization name");
    EXPECT_EQ(test::nameOf(player(image, 0).bytes().subspan(21, 15)), "A very long ci");
    EXPECT_EQ(player(image, 0).bytes()[35], 0);
    EXPECT_EQ(player(image, 0).get(PlayerRecord::kDefeated), 1); // the byte behind the field is untouched
}

} // namespace
} // namespace kesr
