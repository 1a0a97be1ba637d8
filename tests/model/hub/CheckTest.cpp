/*
 * Tests the save-image checker, its repairs and their wording against a small consistent galaxy
 * built in memory. Most tests build a fresh Sound, break it in one known way, then call
 * checkImage, imageIsSound, repairImage or repairWithUndo and compare the findings or repair lines
 * with what that break must give. The table of broken cases is shared by the finding test and the
 * wording test, so a new case is checked in both. Texts come from the shipped language file loaded
 * as German and English. The finding test also demands that a check leaves the image byte for byte
 * unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "TestPaths.h"
#include "ImageBuilder.h"
#include "records/ImageOps.h"
#include "core/LanguageTable.h"
#include "hub/Check.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

// A small sound galaxy: two systems linked by a wormhole, two civilizations with
// colonies and capitals, a splinter colony, a ship with its officer, a colony
// leader and a hero.
struct Sound {
    // Builds records into one in-memory save image; every case edits that image through b, and the
    // checks read it back through b.image().
    test::ImageBuilder b;
    // Indices handed out by the builder. After the compaction at the end of the constructor, the
    // expected findings rely on sol and tau being stars 0 and 1, and on earth, mars and splinter
    // being planets 0, 1 and 2.
    int sol, tau, earth, mars, splinter, ship;
    Sound()
    {
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        // The two wormholes name each other. Clearing only tau's side makes sol's link one-way,
        // and the finding then falls on star 0.
        b.record<StarRecord>(sol).set(StarRecord::kWormhole, static_cast<std::int8_t>(tau));
        b.record<StarRecord>(tau).set(StarRecord::kWormhole, static_cast<std::int8_t>(sol));
        b.player("Anna");
        b.player("Bert");
        earth = b.planet(sol, 0);
        mars = b.planet(tau, 2);
        // Each colony carries the capital marker, and its owner's home planet is that colony's
        // planet. Marker and capital must agree both ways, so dropping either side gives a
        // capital_marker or capital warning.
        b.record<ColonyRecord>(b.colony(0, earth)).set(ColonyRecord::kCapitalMarker, 1);
        b.record<ColonyRecord>(b.colony(1, mars)).set(ColonyRecord::kCapitalMarker, 1);
        b.setHomePlanet(0, earth);
        b.setHomePlanet(1, mars);
        splinter = b.planet(tau, 3);
        // A splinter colony needs both halves: the planet's mark and the same special on its
        // system. Either one alone draws a warning, on the planet or on the star.
        b.record<PlanetRecord>(splinter).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
        b.record<StarRecord>(tau).set(StarRecord::kSpecial, StarRecord::kSpecialSplinterColony);
        ship = b.ship(0, 0, sol);
        // Every leader record starts available, unemployed and at no location, so the unused slots
        // raise nothing; leaders 3, 4 and 5 are then given posts below.
        for (int l = 0; l < LeaderRecord::kLayout.capacity; ++l) {
            b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
            b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
            b.leader(l, LeaderRecord::kShipOfficer, LeaderRecord::kNoLocation);
        }
        // Leader 3 is an officer of the ship, employed by player 0, and the ship's commander names
        // it back; breaking either reference gives a commander or location finding.
        assign(3, LeaderRecord::kShipOfficer, ship, 0);
        b.record<ShipRecord>(ship).set(ShipRecord::kCommander, 3);
        // Leader 4 governs tau for player 1, and tau's colony_leaders slot 1 names it. If that
        // slot names someone else, the warning lands on the leader, not on the star.
        assign(4, LeaderRecord::kColonyLeader, tau, 1);
        b.record<StarRecord>(tau).set(StarRecord::kColonyLeaders, 1, 4);
        // Sol's hero special is satisfied by leader 5, who is lost at sol; once that leader is
        // dead, the check warns that no leader waits there.
        b.record<StarRecord>(sol).set(StarRecord::kSpecial, StarRecord::kSpecialHero);
        b.leader(5, LeaderRecord::kShipOfficer, static_cast<std::int16_t>(sol));
        b.record<LeaderRecord>(5).set(LeaderRecord::kStatus, LeaderRecord::kLost);
        // Both tables are compacted before any test runs. Cases that add a planet afterwards set
        // the planet count to 4 themselves, so only their intended finding appears.
        compactStars(b.image(), false);
        compactPlanets(b.image(), false);
        // Two colony records are in use; a lower count warns, and a higher one is accepted.
        b.fields().set(ImageRecord::kColonyCount, 2);
    }
    // Gives leader l a post: profession and location through the builder, then the assigned status
    // and the employing player. The employer must be a player in the game (0 or 1) to pass.
    void assign(int l, std::uint8_t profession, int location, int employer)
    {
        b.leader(l, profession, static_cast<std::int16_t>(location));
        b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, static_cast<std::int8_t>(employer));
    }
};

// Lists every finding as table[index].field: message, one per line, so a failed expectation prints
// the whole report.
std::string describe(const CheckReport& r)
{
    std::string out;
    for (const Finding& f : r.findings)
        out += f.table + "[" + std::to_string(f.index) + "]." + f.field + ": " + f.message + "\n";
    return out;
}

TEST(Check, ASoundGalaxyHasNoFindings)
{
    Sound g;
    const CheckReport r = checkImage(g.b.image());
    EXPECT_TRUE(r.findings.empty()) << describe(r);
    EXPECT_TRUE(imageIsSound(g.b.image()));
    // A colony count above the records in use is what deleting a colony leaves behind.
    g.b.fields().set(ImageRecord::kColonyCount, 50);
    const CheckReport above = checkImage(g.b.image());
    EXPECT_TRUE(above.findings.empty()) << describe(above);
}

// One fault each, with the finding it must give.
struct Broken {
    // what labels the case in failure output, and corrupt is applied to a freshly built Sound. The
    // remaining fields must all match one finding; message is compared as a substring, so the
    // wording around it may vary.
    const char* what;
    std::function<void(Sound&)> corrupt;
    Severity severity;
    const char* table;
    int index;
    const char* field;
    const char* message;
};

const std::vector<Broken>& brokenCases()
{
    // Built once on first call and shared by the finding and wording tests. Worked readings: a
    // one-way wormhole broken on tau is reported on star 0, whose link no longer leads back.
    // blocked_lanes byte 1 set to 0x04 names star 10, read as eight stars to a byte, 8 plus bit 2.
    // Commander 67 already lies outside the leader table.
    static const std::vector<Broken> cases = {
        {"planet slot outside the table",
            [](Sound& g) { g.b.record<StarRecord>(g.sol).set(StarRecord::kPlanetSlots, 3, 400); }, Severity::Error,
            "star", 0, "planet_slots[3]", "names planet 400, outside the table (0..359)"},
        {"planet slot of another system",
            [](Sound& g) {
                // Sol's slot 4 now names mars, planet 1, so the finding quotes where that planet
                // really lies: system 1, orbit 2.
                g.b.record<StarRecord>(g.sol).set(StarRecord::kPlanetSlots, 4, static_cast<std::int16_t>(g.mars));
            },
            Severity::Error, "star", 0, "planet_slots[4]", "which lies in system 1 orbit 2"},
        {"wormhole to a free system", [](Sound& g) { g.b.record<StarRecord>(g.sol).set(StarRecord::kWormhole, 9); },
            Severity::Error, "star", 0, "wormhole", "names star 9, which is not in use"},
        {"one-way wormhole",
            [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kWormhole, StarRecord::kNoPartner); },
            Severity::Warning, "star", 0, "wormhole", "does not lead back"},
        {"colony leader outside the table",
            [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kColonyLeaders, 6, 70); }, Severity::Error,
            "star", 1, "colony_leaders[6]", "names leader 70"},
        {"lane to a free system",
            [](Sound& g) { g.b.record<StarRecord>(g.sol).bytes(StarRecord::kBlockedLanes)[1] = 0x04; },
            Severity::Warning, "star", 0, "blocked_lanes", "the lane to star 10, which is not in use"},
        {"hero special without a hero",
            [](Sound& g) { g.b.record<LeaderRecord>(5).set(LeaderRecord::kStatus, LeaderRecord::kDead); },
            Severity::Warning, "star", 0, "special", "no leader waits there"},
        {"planet naming a free colony",
            [](Sound& g) { g.b.record<PlanetRecord>(g.earth).set(PlanetRecord::kColony, 7); }, Severity::Error,
            "planet", 0, "colony", "names colony 7, which is not in use"},
        {"colony of a player not in the game",
            [](Sound& g) { g.b.record<ColonyRecord>(0).set(ColonyRecord::kOwner, 5); }, Severity::Error, "colony", 0,
            "owner", "names player 5, but the game has 2"},
        {"colony on a planet outside the table",
            [](Sound& g) { g.b.record<ColonyRecord>(1).set(ColonyRecord::kPlanet, 500); }, Severity::Error, "colony", 1,
            "planet", "names planet 500, outside the table"},
        {"capital on a free planet", [](Sound& g) { g.b.setHomePlanet(1, 200); }, Severity::Error, "player", 1,
            "capital", "names planet 200, which is not in use"},
        {"capital on another's colony", [](Sound& g) { g.b.setHomePlanet(1, g.earth); }, Severity::Warning, "player", 1,
            "capital", "no colony of player 1"},
        {"ship of a player not in the game",
            [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kOwner, 6); }, Severity::Error, "ship", 0,
            "owner", "names player 6"},
        {"ship owner code outside 0..14", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kOwner, 20); },
            Severity::Error, "ship", 0, "owner", "outside 0..14"},
        {"ship at a free system",
            [](Sound& g) {
                // A place of 530 with status 1 is read as star 30 (530 minus 500), which is beyond
                // the two stars in use.
                g.b.record<ShipRecord>(g.ship).set(ShipRecord::kPlace, 500 + 30);
                g.b.record<ShipRecord>(g.ship).set(ShipRecord::kStatus, 1);
            },
            Severity::Error, "ship", 0, "place", "names star 30, which is not in use"},
        {"colony count below the colonies in use", [](Sound& g) { g.b.fields().set(ImageRecord::kColonyCount, 1); },
            Severity::Warning, "galaxy", 0, "colony_count", "holds 1, but 2 records are in use"},
        {"negative colony count", [](Sound& g) { g.b.fields().set(ImageRecord::kColonyCount, -3); }, Severity::Warning,
            "galaxy", 0, "colony_count", "holds -3, but 2 records are in use"},
        {"commander outside the table",
            [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kCommander, 67); }, Severity::Error, "ship",
            0, "commander", "names leader 67, outside the table"},
        {"commander elsewhere", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kCommander, 4); },
            Severity::Warning, "ship", 0, "commander", "no officer of this ship"},
        {"employer not in the game", [](Sound& g) { g.b.record<LeaderRecord>(3).set(LeaderRecord::kEmployer, 7); },
            Severity::Error, "leader", 3, "employer", "names player 7"},
        {"officer on a free ship", [](Sound& g) { g.b.record<LeaderRecord>(3).set(LeaderRecord::kLocation, 40); },
            Severity::Error, "leader", 3, "location", "names ship 40, which is not in use"},
        {"colony leader not named by the system",
            [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kColonyLeaders, 1, 255); }, Severity::Warning,
            "leader", 4, "location", "governs star 1, which names another leader"},
        {"hero on a system outside the table",
            [](Sound& g) { g.b.record<LeaderRecord>(5).set(LeaderRecord::kLocation, 99); }, Severity::Error, "leader",
            5, "location", "names star 99, outside the table"},
        {"star count", [](Sound& g) { g.b.fields().set(ImageRecord::kStarCount, 5); }, Severity::Warning, "galaxy", 0,
            "star_count", "holds 5, but 2 records are in use"},
        {"player count", [](Sound& g) { g.b.fields().set(ImageRecord::kPlayerCount, 9); }, Severity::Error, "galaxy", 0,
            "player_count", "player count 9 is outside 0..8"},
        {"splinter mark in a system without the special",
            [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kSpecial, 0); }, Severity::Warning, "planet",
            2, "special", "marked as a splinter colony, but system 1 holds none"},
        {"splinter special without a marked planet",
            [](Sound& g) { g.b.record<PlanetRecord>(g.splinter).set(PlanetRecord::kSpecial, 0); }, Severity::Warning,
            "star", 1, "special", "none of its planets is marked"},
        {"second splinter mark in a higher orbit",
            [](Sound& g) {
                // The added planet becomes record 3, in tau's orbit 4. Raising the planet count to
                // 4 keeps the count from drawing its own warning. Since the mark in the lower
                // orbit (planet 2, orbit 3) stands, the finding falls on planet 3.
                const int second = g.b.planet(g.tau, 4);
                g.b.record<PlanetRecord>(second).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
                g.b.fields().set(ImageRecord::kPlanetCount, 4);
            },
            Severity::Warning, "planet", 3, "special", "second splinter colony of its system; planet 2 already is one"},
        {"capital marker on a colony that is no capital", [](Sound& g) { g.b.setHomePlanet(1, -1); }, Severity::Warning,
            "colony", 1, "capital_marker", "not the capital of player 1"},
        {"capital marker on a colony standing on no planet",
            [](Sound& g) {
                // Colony 1 stands on no planet, mars names no colony and player 1 has no capital,
                // yet the colony's capital marker still draws the warning.
                g.b.record<ColonyRecord>(1).set(ColonyRecord::kPlanet, -1);
                g.b.record<PlanetRecord>(g.mars).set(PlanetRecord::kColony, -1);
                g.b.setHomePlanet(1, -1);
            },
            Severity::Warning, "colony", 1, "capital_marker", "not the capital of player 1"},
        {"capital without its marker",
            [](Sound& g) { g.b.record<ColonyRecord>(0).set(ColonyRecord::kCapitalMarker, 0); }, Severity::Warning,
            "colony", 0, "capital_marker", "is the capital of player 0, but lacks the capital marker"},
        {"planet record held by no system",
            [](Sound& g) {
                // Planet record 100 is filled in as an asteroid belt in sol's orbit 3, but no slot
                // of sol names it, so it belongs to no system.
                g.b.record<PlanetRecord>(100).set(PlanetRecord::kKind, PlanetRecord::kAsteroidBelt);
                g.b.record<PlanetRecord>(100).set(PlanetRecord::kSystem, static_cast<std::int8_t>(g.sol));
                g.b.record<PlanetRecord>(100).set(PlanetRecord::kOrbit, 3);
            },
            Severity::Warning, "planet", 100, "system", "belongs to no system (it names system 0 orbit 3)"},
        {"planet record whose slot names another",
            [](Sound& g) {
                // This time the record claims tau's orbit 2, whose slot already names mars, so the
                // message says which system and orbit it names.
                g.b.record<PlanetRecord>(100).set(PlanetRecord::kKind, PlanetRecord::kPlanet);
                g.b.record<PlanetRecord>(100).set(PlanetRecord::kSystem, static_cast<std::int8_t>(g.tau));
                g.b.record<PlanetRecord>(100).set(PlanetRecord::kOrbit, 2);
            },
            Severity::Warning, "planet", 100, "system", "it names system 1 orbit 2"},
    };
    return cases;
}

TEST(Check, FindsBrokenReferences)
{
    // Each case starts from a fresh galaxy, so one corruption cannot leak into the next.
    for (const Broken& c : brokenCases()) {
        SCOPED_TRACE(c.what);
        Sound g;
        c.corrupt(g);
        // A full copy taken before checking and compared afterwards shows that checkImage writes
        // nothing.
        const SaveImage before = g.b.image();
        const CheckReport r = checkImage(g.b.image());
        EXPECT_TRUE(g.b.image() == before) << "a check reads only";
        // One finding must match table, index, field and severity exactly; its message only needs
        // to contain the expected text.
        const auto found = std::find_if(r.findings.begin(), r.findings.end(), [&](const Finding& f) {
            return f.table == c.table && f.index == c.index && f.field == c.field && f.severity == c.severity
                && f.message.find(c.message) != std::string::npos;
        });
        EXPECT_NE(found, r.findings.end()) << describe(r);
        // The quick answer agrees, whichever table the fault is in.
        EXPECT_FALSE(imageIsSound(g.b.image()));
        // An error case must give exactly one error and a warning case none, so a change that
        // makes one fault raise a second error fails here.
        EXPECT_EQ(r.errors(), c.severity == Severity::Error ? 1 : 0) << describe(r);
        // All errors must come before all warnings in the report.
        EXPECT_TRUE(std::is_partitioned(
            r.findings.begin(), r.findings.end(), [](const Finding& f) { return f.severity == Severity::Error; }))
            << "errors come first\n"
            << describe(r);
    }
}

// The shipped language file, found under the source tree's resources folder.
std::string languageFile() { return (kesr::test::sourceDir() / "resources" / "Kesr.lng").string(); }

// The words of the check window in both languages of the shipped file (Windows-1252).
struct Languages {
    LanguageTable german, english;
    // Both tables are built before loading. German is read as language 0 and English as language 1
    // of the same file, and a failed load fails the test that constructs this.
    Languages()
    {
        german.build(2);
        english.build(2);
        EXPECT_TRUE(german.loadLanguage(languageFile(), 0));
        EXPECT_TRUE(english.loadLanguage(languageFile(), 1));
    }
};

TEST(CheckTexts, EveryFindingSaysItsNumbersAndTargetInBothLanguages)
{
    Languages l;
    for (const Broken& c : brokenCases()) {
        SCOPED_TRACE(c.what);
        Sound g;
        c.corrupt(g);
        // Every finding of the case is rendered, not only the one the case expects.
        for (const Finding& f : checkImage(g.b.image()).findings) {
            for (const LanguageTable* texts : {&l.german, &l.english}) {
                const std::string text = findingText(f, *texts);
                SCOPED_TRACE(f.message + " / " + text);
                EXPECT_FALSE(text.empty());
                // A leftover percent sign would mean a placeholder went unfilled.
                EXPECT_EQ(text.find('%'), std::string::npos);
                std::size_t from = 0;
                if (!f.target.empty()) {
                    // recordText with index -1 gives the table's own word. It must differ from the
                    // internal table name and must appear in the finding's text.
                    const std::string word = recordText(g.b.image(), f.target, -1, *texts);
                    EXPECT_NE(word, f.target) << "the table has a word for it";
                    from = text.find(word);
                    EXPECT_NE(from, std::string::npos);
                }
                // The numbers appear in their order, each once filled in.
                for (const std::int64_t v : f.values) {
                    // Each value is searched for from the last match onward, so the numbers must
                    // appear in the finding's order. After a miss the search restarts from the
                    // beginning, so later values are still checked.
                    from = text.find(std::to_string(v), from == std::string::npos ? 0 : from);
                    EXPECT_NE(from, std::string::npos) << v;
                }
            }
        }
    }
}

TEST(CheckTexts, RecordsAndRepairsInWords)
{
    Languages l;
    Sound g;
    struct Case {
        const char* table;
        int index;
        const char* german;
        const char* english;
    };
    // A record in use reads as table word, index and name; planet 100 and star 9 are not in use
    // and get no name. A colony takes its planet's name, the system name plus the orbit counted
    // from one in Roman numerals: mars in tau's orbit 2 gives Tau III.
    const Case cases[] = {
        {"planet", 0, "Planet 0: Sol I", "Planet 0: Sol I"},
        {"colony", 1, "Kolonie 1: Tau III", "Colony 1: Tau III"},
        {"planet", 100, "Planet 100", "Planet 100"},
        {"player", 1, "Zivilisation 1: Volk", "Civilization 1: Volk"},
        {"star", 1, "Sternensystem 1: Tau", "Star system 1: Tau"},
        {"star", 9, "Sternensystem 9", "Star system 9"},
        {"ship", 0, "Raumschiff 0: Falke", "Ship 0: Falke"},
        {"leader", 4, "Anf\xFChrer 4: Kern", "Leader 4: Kern"},
        {"galaxy", 0, "Spielstand", "Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.index));
        EXPECT_EQ(recordText(g.b.image(), c.table, c.index, l.german), c.german);
        EXPECT_EQ(recordText(g.b.image(), c.table, c.index, l.english), c.english);
    }
    // A repair reads as its record's text, a colon and the repair's words: Civilization 1: Volk
    // followed by capital set to none.
    const Repair capital{RepairKind::CapitalCleared, "player", 1, ""};
    EXPECT_EQ(repairText(g.b.image(), capital, l.german), "Zivilisation 1: Volk: kein Regierungssitz mehr");
    EXPECT_EQ(repairText(g.b.image(), capital, l.english), "Civilization 1: Volk: capital set to none");
    const Repair tables{RepairKind::TablesCompacted, "galaxy", 0, ""};
    // A galaxy-wide repair carries no record prefix.
    EXPECT_EQ(repairText(g.b.image(), tables, l.english), "star and planet tables compacted, their counts rewritten");
}

TEST(Check, RepairsWhatThePagesRulesDefine)
{
    Sound g;
    g.b.setHomePlanet(1, g.earth); // another civilization's colony
    g.b.setHomePlanet(0, 300);     // a free planet
    // A planet count of 9 against the three planet records in use.
    g.b.fields().set(ImageRecord::kPlanetCount, 9);
    // repairImage returns plain lines that do not depend on the language file, in a fixed order:
    // capitals by player, then the table compaction, then the colony markers that the cleared
    // capitals leave stray.
    const std::vector<std::string> repairs = repairImage(g.b.image());
    const std::vector<std::string> expected = {
        "player 0: capital set to none",
        "player 1: capital set to none",
        "star and planet tables compacted, their counts rewritten",
        "colony 0: capital marker cleared",
        "colony 1: capital marker cleared",
    };
    EXPECT_EQ(repairs, expected);
    EXPECT_EQ(record<PlayerRecord>(g.b.image(), 0).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(record<PlayerRecord>(g.b.image(), 1).get(PlayerRecord::kCapital), -1);
    // Compaction rewrote the count to the three planets in use.
    EXPECT_EQ(record<ImageRecord>(g.b.image()).get(ImageRecord::kPlanetCount), 3);
    const CheckReport after = checkImage(g.b.image());
    EXPECT_TRUE(after.findings.empty()) << describe(after);
    // A second run finds nothing, so repairing twice equals repairing once.
    EXPECT_TRUE(repairImage(g.b.image()).empty()) << "a repaired image needs nothing more";
}

TEST(Check, RepairsSplinterMarksCapitalMarkersAndOrphanPlanets)
{
    struct Case {
        const char* what;
        std::function<void(Sound&)> corrupt;
        std::vector<std::string> repairs;
        std::function<void(Sound&)> verify;
        // False where the repair leaves warnings it does not handle; repairable() must still be
        // zero for those cases.
        bool soundAfter = true;
    };
    auto planetSpecial
        = [](Sound& g, int p) { return record<PlanetRecord>(g.b.image(), p).get(PlanetRecord::kSpecial); };
    auto marker
        = [](Sound& g, int c) { return record<ColonyRecord>(g.b.image(), c).get(ColonyRecord::kCapitalMarker); };
    // Makes planet p a planet in sol's orbit 4 that no slot of sol names. Climate 6 is a value the
    // verification reads to tell a kept record from an emptied one.
    auto orphan = [](Sound& g, int p) {
        g.b.record<PlanetRecord>(p).set(PlanetRecord::kKind, PlanetRecord::kPlanet);
        g.b.record<PlanetRecord>(p).set(PlanetRecord::kSystem, static_cast<std::int8_t>(g.sol));
        g.b.record<PlanetRecord>(p).set(PlanetRecord::kOrbit, 4);
        g.b.record<PlanetRecord>(p).set(PlanetRecord::kClimate, 6);
    };
    const Case cases[] = {
        {"the mark in the lowest orbit stays",
            [](Sound& g) {
                // The repair keeps the mark in the lower orbit (planet 2, orbit 3) and clears the
                // one on the new planet 3.
                const int second = g.b.planet(g.tau, 4);
                g.b.record<PlanetRecord>(second).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
                g.b.fields().set(ImageRecord::kPlanetCount, 4);
            },
            {"planet 3: splinter colony mark cleared"},
            [&](Sound& g) {
                EXPECT_EQ(planetSpecial(g, g.splinter), StarRecord::kSpecialSplinterColony);
                EXPECT_EQ(planetSpecial(g, 3), 0);
            }},
        {"a mark without the system's special goes, the system stays as it is",
            [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kSpecial, StarRecord::kSpecialGold); },
            {"planet 2: splinter colony mark cleared"},
            [&](Sound& g) {
                EXPECT_EQ(planetSpecial(g, g.splinter), 0);
                EXPECT_EQ(record<StarRecord>(g.b.image(), g.tau).get(StarRecord::kSpecial), StarRecord::kSpecialGold);
            }},
        {"a special without a mark is left for the picker",
            [](Sound& g) { g.b.record<PlanetRecord>(g.splinter).set(PlanetRecord::kSpecial, 0); }, {},
            [](Sound& g) {
                EXPECT_EQ(record<StarRecord>(g.b.image(), g.tau).get(StarRecord::kSpecial),
                    StarRecord::kSpecialSplinterColony);
            },
            false},
        {"a stray capital marker is cleared", [](Sound& g) { g.b.setHomePlanet(1, -1); },
            {"colony 1: capital marker cleared"},
            [&](Sound& g) {
                EXPECT_EQ(marker(g, 1), 0);
                EXPECT_EQ(marker(g, 0), 1);
            }},
        {"a missing capital marker is set",
            [](Sound& g) { g.b.record<ColonyRecord>(0).set(ColonyRecord::kCapitalMarker, 0); },
            {"colony 0: capital marker set"}, [&](Sound& g) { EXPECT_EQ(marker(g, 0), 1); }},
        {"a capital on another civilization's capital goes without touching that one's marker",
            [](Sound& g) { g.b.setHomePlanet(1, g.earth); },
            {"player 1: capital set to none", "colony 1: capital marker cleared"},
            [&](Sound& g) {
                EXPECT_EQ(marker(g, 0), 1);
                EXPECT_EQ(record<PlayerRecord>(g.b.image(), 0).get(PlayerRecord::kCapital), g.earth);
            }},
        {"an orphan nothing names is emptied", [&](Sound& g) { orphan(g, 200); }, {"planet 200: planet record emptied"},
            [](Sound& g) {
                const ConstByteSpan bytes = record<PlanetRecord>(g.b.image(), 200).bytes();
                EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
            }},
        {"an orphan a colony stands on is kept",
            [&](Sound& g) {
                orphan(g, 200);
                // A colony standing on the orphan keeps it from being emptied; the colony count
                // goes to 3 to match the extra colony record.
                g.b.colony(0, 200);
                g.b.fields().set(ImageRecord::kColonyCount, 3);
            },
            {}, [](Sound& g) { EXPECT_EQ(record<PlanetRecord>(g.b.image(), 200).get(PlanetRecord::kClimate), 6); },
            false},
        {"an orphan a capital names is kept; the capital goes, then the orphan in the next run",
            [&](Sound& g) {
                // All three lines come from one repairImage call: once player 1's capital is
                // cleared, the orphan is emptied in the same call, and colony 1's marker is
                // cleared after that.
                orphan(g, 200);
                g.b.setHomePlanet(1, 200);
            },
            {"player 1: capital set to none", "planet 200: planet record emptied", "colony 1: capital marker cleared"},
            [](Sound& g) { EXPECT_EQ(record<PlanetRecord>(g.b.image(), 200).get(PlanetRecord::kKind), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sound g;
        c.corrupt(g);
        // The lines must match exactly and in order; an empty list means the repair touched
        // nothing.
        EXPECT_EQ(repairImage(g.b.image()), c.repairs);
        c.verify(g);
        const CheckReport after = checkImage(g.b.image());
        // Whatever findings remain, none may be one the repair could fix.
        EXPECT_EQ(after.repairable(), 0) << describe(after);
        if (c.soundAfter) {
            EXPECT_TRUE(after.findings.empty()) << describe(after);
        }
    }
}

TEST(Check, RepairIsOneStepThatCanBeTakenBackWhileItsBytesStand)
{
    Sound g;
    g.b.setHomePlanet(1, g.earth);
    // The broken image combines a capital on another civilization's colony with a splinter mark
    // whose system lacks the special.
    g.b.record<PlanetRecord>(g.splinter).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
    g.b.record<StarRecord>(g.tau).set(StarRecord::kSpecial, 0);
    // Snapshot of the broken state: the reference for what undo must give back.
    const SaveImage broken = g.b.image();

    RepairStep step = repairWithUndo(g.b.image());
    // Three repairs, as the single cases above give: player 1's capital, the splinter mark and
    // colony 1's capital marker.
    ASSERT_EQ(step.repairs.size(), 3u);
    ASSERT_TRUE(canUndoRepair(g.b.image(), step));
    const SaveImage repaired = g.b.image();

    // A change elsewhere leaves the step in force and survives taking it back.
    record<ShipRecord>(g.b.image(), g.ship).set(ShipRecord::kOwner, 1);
    EXPECT_TRUE(undoRepair(g.b.image(), step));
    EXPECT_EQ(record<ShipRecord>(g.b.image(), g.ship).get(ShipRecord::kOwner), 1);
    record<ShipRecord>(g.b.image(), g.ship).set(ShipRecord::kOwner, 0);
    // With the ship byte set back, undo has restored exactly the broken image, so it wrote back
    // only the repair's own bytes.
    EXPECT_TRUE(g.b.image() == broken);

    // A byte the repair wrote that was changed since: taking back would undo that change too.
    g.b.image() = broken;
    step = repairWithUndo(g.b.image());
    EXPECT_TRUE(g.b.image() == repaired);
    // Player 1's capital is a byte the repair wrote. Changing it makes the whole step refused, and
    // the refused undo changes nothing.
    record<PlayerRecord>(g.b.image(), 1).set(PlayerRecord::kCapital, static_cast<std::int16_t>(g.mars));
    const SaveImage edited = g.b.image();
    EXPECT_FALSE(canUndoRepair(g.b.image(), step));
    EXPECT_FALSE(undoRepair(g.b.image(), step));
    EXPECT_TRUE(g.b.image() == edited);

    // A sound image gives an empty step, which there is nothing to take back of.
    Sound sound;
    // An image with nothing to repair gives an empty step, which can never be undone.
    const RepairStep none = repairWithUndo(sound.b.image());
    EXPECT_TRUE(none.repairs.empty());
    EXPECT_FALSE(canUndoRepair(sound.b.image(), none));
}

} // namespace
} // namespace kesr
