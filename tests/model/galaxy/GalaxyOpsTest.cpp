/*
 * Tests galaxy editing on save images. It covers wormhole links, star types and the questions
 * before a black hole, specials, and galaxy size changes. It also covers adding and removing
 * systems and nebulae with the renumbering that follows, selection arrows, typed positions and
 * names, player flags, and applying changes that work out blocked lanes. The Galaxy fixture places
 * systems on a diagonal and keeps the image's star count in step. ScriptedAnswers answers
 * questions and records what was asked, and NoQuestions is passed where none is expected. A
 * LaneList collects systems whose lanes must be worked out, or becomes all when every system is
 * affected; applyChanges empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "galaxy/GalaxyOps.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using namespace galaxy;

RecordRef<StarRecord> star(SaveImage& image, int i) { return record<StarRecord>(image, i); }

// A factor-20 galaxy of `n` systems named S0.., system i at (10 i, 10 i).
struct Galaxy {
    test::ImageBuilder b;
    explicit Galaxy(int n = 0, int factor = 20)
    {
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(factor));
        for (int i = 0; i < n; ++i)
            add(10 * i, 10 * i);
    }
    int add(int x, int y, int type = 0)
    {
        // Names follow the current star count, so the n-th system added is named Sn.
        const int i = b.star("S" + std::to_string(starCount(b.image())));
        star(b.image(), i).set(StarRecord::kX, static_cast<std::int16_t>(x));
        star(b.image(), i).set(StarRecord::kY, static_cast<std::int16_t>(y));
        star(b.image(), i).set(StarRecord::kStarType, static_cast<std::uint8_t>(type));
        // The star count is raised after the record is written; without it the new system would
        // lie past the galaxy for starCount and every operation.
        b.fields().set(ImageRecord::kStarCount, static_cast<std::int16_t>(i + 1));
        return i;
    }
    // Writes one direction only; tests set both ends when a link should be mutual.
    void link(int a, int partner) { star(image(), a).set(StarRecord::kWormhole, static_cast<std::int8_t>(partner)); }
    int partner(int a) { return star(image(), a).get(StarRecord::kWormhole); }
    SaveImage& image() { return b.image(); }
};

// kBlockedLanes is a bit field with one bit per other system: bit b lies in byte b / 8 at position
// b % 8, so system 9 is bit 1 of byte 1.
bool laneBit(const SaveImage& image, int a, int b)
{
    const ConstByteSpan bytes = record<StarRecord>(image, a).bytes();
    return (bytes[StarRecord::kBlockedLanes.offset + static_cast<std::size_t>(b / 8)] >> (b % 8)) & 1;
}

void setLaneBit(SaveImage& image, int a, int b)
{
    // Sets only a's bit; the matching bit on system b must be set separately.
    const ByteSpan bytes = star(image, a).bytes();
    bytes[StarRecord::kBlockedLanes.offset + static_cast<std::size_t>(b / 8)]
        |= static_cast<std::uint8_t>(1 << (b % 8));
}

TEST(GalaxyWormhole, LinksAndUnlinksPartners)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> links; // before
        int star, partner;
        bool adjust;
        std::vector<int> after; // partner of systems 0..9
        bool changed;
    };
    // Expected partners start as -1 for all ten systems, and with() overrides the listed ones.
    const std::vector<int> none(10, -1);
    auto with = [&](std::vector<std::pair<int, int>> pairs) {
        std::vector<int> v = none;
        for (auto [a, p] : pairs)
            v[static_cast<std::size_t>(a)] = p;
        return v;
    };
    // With adjust, the new partner links back, and its former partner is unlinked only if it
    // pointed back (7 -> 5 survives); without adjust, only the chosen system changes. Choosing
    // itself, its current partner or a number outside the ten systems returns false and writes
    // nothing. -1 clears even a corrupt link such as 100.
    const Case cases[] = {
        {"3 to 7 with adjust, 7 and 9 linked", {{7, 9}, {9, 7}}, 3, 7, true, with({{3, 7}, {7, 3}}), true},
        {"3 to 7 without adjust", {{7, 9}, {9, 7}}, 3, 7, false, with({{3, 7}, {7, 9}, {9, 7}}), true},
        {"unlink with adjust", {{3, 7}, {7, 3}}, 3, -1, true, none, true},
        {"unlink without adjust", {{3, 7}, {7, 3}}, 3, -1, false, with({{7, 3}}), true},
        {"old partner linked elsewhere keeps its link", {{3, 7}, {7, 5}}, 3, 4, true, with({{3, 4}, {4, 3}, {7, 5}}),
            true},
        {"the system itself", {{3, 7}}, 3, 3, true, with({{3, 7}}), false},
        {"the same partner", {{3, 7}}, 3, 7, true, with({{3, 7}}), false},
        {"a partner outside the galaxy", {}, 3, 12, true, none, false},
        {"a corrupt link is cleared", {{3, 100}}, 3, -1, true, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Galaxy g(10);
        for (auto [a, p] : c.links)
            g.link(a, p);
        EXPECT_EQ(setWormhole(g.image(), c.star, c.partner, c.adjust), c.changed);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(g.partner(i), c.after[static_cast<std::size_t>(i)]) << "system " << i;
    }
}

TEST(GalaxyStarType, BlackHoleAsksBeforeDeletingPlanetsAndColonies)
{
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::size_t asked;
        bool changed;
    };
    // Turning system 1 into type 6 first asks about deleting its planets, then about colonies, and
    // any No stops before anything is written. The system holds two planets, with player 0's
    // colony on the first and the home planet on the second.
    const Case cases[] = {
        {"No to the planets", {Answer::No}, 1, false},
        {"No to the colonies", {Answer::Yes, Answer::No}, 2, false},
        {"Yes to both", {Answer::Yes, Answer::Yes}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Galaxy g(2);
        g.b.player();
        const int p0 = g.b.planet(1, 0);
        const int p1 = g.b.planet(1, 3);
        const int col = g.b.colony(0, p0);
        g.b.setHomePlanet(0, p1);
        // The special on the star must be cleared when it becomes a black hole.
        star(g.image(), 1).set(StarRecord::kSpecial, StarRecord::kSpecialSplinterColony);
        const SaveImage before = g.image();
        ScriptedAnswers answers;
        for (Answer a : c.answers)
            answers.add(a);
        LaneList lanes;
        EXPECT_EQ(setStarType(g.image(), 1, 6, lanes, answers), c.changed);
        EXPECT_EQ(answers.asked().size(), c.asked);
        // A declined change leaves the image whole and marks no lanes.
        if (!c.changed) {
            EXPECT_TRUE(g.image() == before);
            EXPECT_TRUE(lanes.empty());
            continue;
        }
        EXPECT_EQ(answers.asked()[0].textId, kDeletePlanetsText);
        EXPECT_EQ(answers.asked()[1].textId, kDeleteColoniesText);
        EXPECT_EQ(star(g.image(), 1).get(StarRecord::kStarType), 6);
        // Visited becomes 255 and all five planet slots -1. With the planets gone, the colony is
        // freed, the capital on the home planet is reset and the planet count drops to 0.
        EXPECT_EQ(star(g.image(), 1).get(StarRecord::kVisited), 255);
        EXPECT_EQ(star(g.image(), 1).get(StarRecord::kSpecial), 0);
        for (int o = 0; o < 5; ++o)
            EXPECT_EQ(star(g.image(), 1).get(StarRecord::kPlanetSlots, o), -1);
        EXPECT_FALSE(ColonyRecord::inUse(g.image(), col));
        EXPECT_EQ(record<PlayerRecord>(g.image(), 0).get(PlayerRecord::kCapital), -1) << "capital on a deleted planet";
        EXPECT_EQ(record<ImageRecord>(g.image()).get(ImageRecord::kPlanetCount), 0);
        // A new black hole can block lanes anywhere, so every system is marked.
        EXPECT_TRUE(lanes.all());
    }
}

TEST(GalaxyStarType, SystemWithoutPlanetsIsStillAskedAndBlackHoleBecomesSystem)
{
    Galaxy g(1);
    // Even with no planets the planet question is asked once. Changing the black hole back to type
    // 3 asks nothing, resets visited to 0 and again marks all lanes. The same type again returns
    // false, and 7 lies outside the type table.
    ScriptedAnswers yes{Answer::Yes};
    LaneList lanes;
    EXPECT_TRUE(setStarType(g.image(), 0, 6, lanes, yes));
    EXPECT_EQ(yes.asked().size(), 1u);
    lanes.clear();
    NoQuestions none;
    EXPECT_TRUE(setStarType(g.image(), 0, 3, lanes, none));
    EXPECT_EQ(star(g.image(), 0).get(StarRecord::kVisited), 0);
    EXPECT_TRUE(lanes.all());
    EXPECT_FALSE(setStarType(g.image(), 0, 3, lanes, none));
    EXPECT_FALSE(setStarType(g.image(), 0, 7, lanes, none)) << "outside the table";
}

TEST(GalaxySpecial, ReleasesSplinterMarksAndHeroes)
{
    Galaxy g(2);
    const int p0 = g.b.planet(1, 0);
    const int p1 = g.b.planet(1, 1);
    // System 1 moves from code 7 to entry 3, stored as code 4. Planets marked with the old code 7
    // are cleared, while one already holding 4 keeps it.
    record<PlanetRecord>(g.image(), p0).set(PlanetRecord::kSpecial, 7);
    record<PlanetRecord>(g.image(), p1).set(PlanetRecord::kSpecial, 4);
    star(g.image(), 1).set(StarRecord::kSpecial, 7);
    EXPECT_TRUE(setSpecialEntry(g.image(), 1, 3)); // gold
    EXPECT_EQ(star(g.image(), 1).get(StarRecord::kSpecial), 4);
    EXPECT_EQ(record<PlanetRecord>(g.image(), p0).get(PlanetRecord::kSpecial), 0);
    EXPECT_EQ(record<PlanetRecord>(g.image(), p1).get(PlanetRecord::kSpecial), 4);

    // Two lost ship-officer heroes, one at system 1 and one at system 0. Clearing system 1's
    // special (code 8) releases only the first, resetting its location, status, employer and
    // turns.
    g.b.leader(5, LeaderRecord::kShipOfficer, 1, "Held");
    g.b.leader(6, LeaderRecord::kShipOfficer, 0, "Anderer");
    for (int l : {5, 6}) {
        record<LeaderRecord>(g.image(), l).set(LeaderRecord::kStatus, LeaderRecord::kLost);
        record<LeaderRecord>(g.image(), l).set(LeaderRecord::kEmployer, 2);
        record<LeaderRecord>(g.image(), l).set(LeaderRecord::kTurns, 9);
    }
    star(g.image(), 1).set(StarRecord::kSpecial, 8);
    EXPECT_TRUE(setSpecialEntry(g.image(), 1, 0));
    const ConstRecordRef<LeaderRecord> hero = record<LeaderRecord>(std::as_const(g.image()), 5);
    EXPECT_EQ(hero.get(LeaderRecord::kLocation), -1);
    EXPECT_EQ(hero.get(LeaderRecord::kStatus), -1);
    EXPECT_EQ(hero.get(LeaderRecord::kEmployer), -1);
    EXPECT_EQ(hero.get(LeaderRecord::kTurns), 0);
    EXPECT_EQ(record<LeaderRecord>(g.image(), 6).get(LeaderRecord::kStatus), LeaderRecord::kLost)
        << "another system's hero";

    struct Entry {
        int code, entry;
    };
    // Codes 8, 10 and 11 give entries 7, 8 and 9, while 0, 1, 9 and unknown codes give entry 0.
    // Going back, entry 6 is code 7, and entry 10 gives 0.
    for (const Entry e :
        {Entry{0, 0}, Entry{1, 0}, Entry{9, 0}, Entry{8, 7}, Entry{10, 8}, Entry{11, 9}, Entry{200, 0}})
        EXPECT_EQ(specialEntry(e.code), e.entry) << e.code;
    EXPECT_EQ(specialCode(6), 7);
    EXPECT_EQ(specialCode(10), 0);
}

TEST(GalaxySize, ChangesClampOrScalePositions)
{
    struct Case {
        const char* what;
        int from, to;
        bool relative;
        int x, y;
        int newX, newY;
        bool allLanes;
    };
    // Width is factor * 50.6 truncated and height factor * 40, so factor 10 gives 506 x 400 and
    // factor 20 gives 1012 x 800. Without relative, positions outside the new size are pulled onto
    // its edge, and the shrinking case marks every lane. With relative, positions scale by to /
    // from (900 becomes 450) and are still held inside, so 2000 at factor 10 doubles to 4000 and
    // stops at 1012. A stored factor of 0 cannot scale, so positions are clamped instead.
    const Case cases[] = {
        {"20 to 10 pulls onto the edge", 20, 10, false, 900, 700, 506, 400, true},
        {"20 to 10 relative", 20, 10, true, 900, 700, 450, 350, false},
        {"10 to 20 moves nothing", 10, 20, false, 300, 300, 300, 300, false},
        {"10 to 20 relative", 10, 20, true, 300, 300, 600, 600, false},
        {"relative keeps a corrupt position inside", 10, 20, true, 2000, -40, 1012, 0, false},
        {"a stored factor of 0 never divides by it", 0, 10, true, 900, 700, 506, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Galaxy g(0, c.from);
        g.add(c.x, c.y);
        // The ship and nebula 0 share the system's position and must move the same way.
        const int ship = g.b.ship(0, 1, -1);
        record<ShipRecord>(g.image(), ship).set(ShipRecord::kX, static_cast<std::int16_t>(c.x));
        record<ShipRecord>(g.image(), ship).set(ShipRecord::kY, static_cast<std::int16_t>(c.y));
        record<NebulaRecord>(g.image(), 0).set(NebulaRecord::kX, static_cast<std::int16_t>(c.x));
        // Raising the nebula count makes nebula 0 count as in use.
        record<GalaxyRecord>(g.image()).set(GalaxyRecord::kNebulaCount, 1);
        LaneList lanes;
        EXPECT_TRUE(setGalaxySize(g.image(), c.to, c.relative, lanes));
        EXPECT_EQ(star(g.image(), 0).get(StarRecord::kX), c.newX);
        EXPECT_EQ(star(g.image(), 0).get(StarRecord::kY), c.newY);
        EXPECT_EQ(record<ShipRecord>(g.image(), ship).get(ShipRecord::kX), c.newX);
        EXPECT_EQ(record<ShipRecord>(g.image(), ship).get(ShipRecord::kY), c.newY);
        EXPECT_EQ(record<NebulaRecord>(g.image(), 0).get(NebulaRecord::kX), c.newX);
        EXPECT_EQ(lanes.all(), c.allLanes);
        const ConstRecordRef<GalaxyRecord> galaxy = record<GalaxyRecord>(std::as_const(g.image()));
        // Factor and size class are each stored twice, and both copies must be written.
        EXPECT_EQ(galaxy.get(GalaxyRecord::kSizeFactor), c.to);
        EXPECT_EQ(galaxy.get(GalaxyRecord::kSizeFactorCopy), c.to);
        EXPECT_EQ(galaxy.get(GalaxyRecord::kWidth), static_cast<int>(c.to * 50.6));
        EXPECT_EQ(galaxy.get(GalaxyRecord::kHeight), c.to * 40);
        EXPECT_EQ(galaxy.get(GalaxyRecord::kSizeClass), GalaxyRecord::sizeClass(c.to));
        EXPECT_EQ(galaxy.get(GalaxyRecord::kSizeClassCopy), GalaxyRecord::sizeClass(c.to));
    }
    Galaxy same(1, 20);
    const SaveImage before = same.image();
    LaneList lanes;
    // Setting the factor the galaxy already has returns false and writes nothing.
    EXPECT_FALSE(setGalaxySize(same.image(), 20, true, lanes));
    EXPECT_TRUE(same.image() == before);
    EXPECT_EQ(galaxySize(same.image()).sizeNameText, 167);
    // readFactor holds typed text to at most 100 and reads empty text as the current factor.
    EXPECT_EQ(readFactor(same.image(), "300").value, 100);
    EXPECT_EQ(readFactor(same.image(), "").value, 20);
}

TEST(GalaxyAdd, AddsUpTo72StarsAnd4Nebulae)
{
    Galaxy g(71);
    LaneList lanes;
    NoQuestions none;
    // Row 71 fills the 72nd place. A new system starts at (20, 20) with no wormhole, empty planet
    // slots, type and size 0, and only itself in the lane list.
    EXPECT_EQ(addElement(g.image(), NewElement::System, "Neues System", lanes, none), 71);
    const ConstRecordRef<StarRecord> s = record<StarRecord>(std::as_const(g.image()), 71);
    EXPECT_EQ(starCount(g.image()), 72);
    EXPECT_EQ(s.get(StarRecord::kX), 20);
    EXPECT_EQ(s.get(StarRecord::kY), 20);
    EXPECT_EQ(s.get(StarRecord::kWormhole), -1);
    EXPECT_EQ(s.get(StarRecord::kPlanetSlots, 4), -1);
    EXPECT_EQ(s.get(StarRecord::kStarType), 0);
    EXPECT_EQ(s.get(StarRecord::kStarSize), 0);
    // The name occupies the first 15 bytes of the star record.
    EXPECT_EQ(test::nameOf(s.bytes().subspan(0, 15)), "Neues System");
    EXPECT_EQ(lanes.stars(), std::vector<int>{71});

    ScriptedAnswers ok{Answer::Ok};
    const SaveImage full = g.image();
    // With 72 systems a further one is refused after an Ok message, and the image stays as it was.
    EXPECT_FALSE(addElement(g.image(), NewElement::BlackHole, "x", lanes, ok));
    ASSERT_EQ(ok.asked().size(), 1u);
    EXPECT_EQ(ok.asked()[0].textId, kTooManyStarsText);
    EXPECT_EQ(ok.asked()[0].captionId, kTooManyStarsCaption);
    EXPECT_TRUE(g.image() == full);

    // Nebulae take rows after the systems, 72 to 75; a fifth is refused with its own message.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(addElement(g.image(), NewElement::Nebula, "", lanes, none), 72 + k);
    ScriptedAnswers ok2{Answer::Ok};
    EXPECT_FALSE(addElement(g.image(), NewElement::Nebula, "", lanes, ok2));
    EXPECT_EQ(ok2.asked().at(0).textId, kTooManyNebulaeText);
    EXPECT_EQ(statistics(g.image()).nebulae, 4);

    Galaxy h(0);
    // A black hole starts with visited 255 and marks every lane; names keep 14 characters, so the
    // long name is cut.
    EXPECT_EQ(addElement(h.image(), NewElement::BlackHole, "Ein sehr langer Name", lanes, none), 0);
    EXPECT_EQ(star(h.image(), 0).get(StarRecord::kStarType), 6);
    EXPECT_EQ(star(h.image(), 0).get(StarRecord::kVisited), 255);
    EXPECT_EQ(test::nameOf(star(h.image(), 0).bytes().subspan(0, 15)), "Ein sehr lange");
    EXPECT_TRUE(lanes.all());
}

TEST(GalaxyRemove, RenumbersEverythingThatNamesASystem)
{
    // Removing system 2 of ten shifts every higher system number down by one wherever it is
    // stored. Wormholes change (3 <-> 7 becomes 2 <-> 6, and 1 -> 2 is cleared), and so do planets
    // (system 5 becomes 4, and star 4's slot still names planet 0). Ship places, leader locations,
    // lane bits and the lane list shift as well.
    Galaxy g(10);
    g.link(3, 7);
    g.link(7, 3);
    g.link(1, 2);
    g.b.player();
    const int planet5 = g.b.planet(5, 0);
    const int planet2 = g.b.planet(2, 1);
    const int colony2 = g.b.colony(0, planet2);
    const int orbit = g.b.ship(0, 0, 5);
    const int destroyed = g.b.ship(0, 4, 9);
    const int built = g.b.ship(0, 6, -1);
    // Places at 500 and above carry the system in the part below 500; these two ships name systems
    // 8 and 2 that way.
    record<ShipRecord>(g.image(), built).set(ShipRecord::kPlace, 6 * 500 + 8);
    const int builtHere = g.b.ship(0, 6, -1);
    record<ShipRecord>(g.image(), builtHere).set(ShipRecord::kPlace, 6 * 500 + 2);
    const int stray = g.b.ship(0, 0, -1);
    // 32767 names no system and must survive untouched.
    record<ShipRecord>(g.image(), stray).set(ShipRecord::kPlace, 32767);
    // Leaders 0..2 sit at systems 6, 4 and 2. Leader 3's location names a ship, so it must not be
    // renumbered as a system.
    g.b.leader(0, LeaderRecord::kColonyLeader, 6);
    g.b.leader(1, LeaderRecord::kShipOfficer, 4);
    record<LeaderRecord>(g.image(), 1).set(LeaderRecord::kStatus, LeaderRecord::kLost);
    g.b.leader(2, LeaderRecord::kShipOfficer, 2);
    record<LeaderRecord>(g.image(), 2).set(LeaderRecord::kStatus, LeaderRecord::kLost);
    g.b.leader(3, LeaderRecord::kShipOfficer, 8); // commands ship 8
    // Star 0 blocks lanes to 1, 3 and 9; after the removal these must read 1, 2 and 8.
    setLaneBit(g.image(), 0, 1);
    setLaneBit(g.image(), 0, 3);
    setLaneBit(g.image(), 0, 9);
    LaneList lanes;
    // Of 2, 5 and 9 in the lane list, 2 goes with the system, and 5 and 9 become 4 and 8.
    lanes.add(2);
    lanes.add(5);
    lanes.add(9);

    // The two Yes answers let the removal go ahead for system 2, which holds a planet and a
    // colony.
    ScriptedAnswers answers{Answer::Yes, Answer::Yes};
    // The returned row, 2, now holds the former system 3.
    EXPECT_EQ(removeRow(g.image(), 2, lanes, answers), 2);
    EXPECT_EQ(starCount(g.image()), 9);
    EXPECT_EQ(g.partner(2), 6) << "3 -> 7 became 2 -> 6";
    EXPECT_EQ(g.partner(6), 2);
    EXPECT_EQ(g.partner(1), -1) << "a link to the removed system";
    EXPECT_EQ(record<PlanetRecord>(g.image(), 0).get(PlanetRecord::kSystem), 4);
    EXPECT_EQ(star(g.image(), 4).get(StarRecord::kPlanetSlots, 0), 0);
    EXPECT_FALSE(ColonyRecord::inUse(g.image(), colony2));
    EXPECT_EQ(record<ShipRecord>(g.image(), orbit).get(ShipRecord::kPlace), 4);
    // The part above the system stays 4 * 500 while the system part drops from 9 to 8.
    EXPECT_EQ(record<ShipRecord>(g.image(), destroyed).get(ShipRecord::kPlace), 4 * 500 + 8);
    EXPECT_EQ(record<ShipRecord>(g.image(), built).get(ShipRecord::kPlace), 6 * 500 + 7);
    EXPECT_FALSE(ShipRecord::inUse(g.image(), builtHere)) << "built at the removed system";
    EXPECT_EQ(record<ShipRecord>(g.image(), stray).get(ShipRecord::kPlace), 32767);
    EXPECT_EQ(record<LeaderRecord>(g.image(), 0).get(LeaderRecord::kLocation), 5);
    // A lost hero at a shifted system moves with it; one at the removed system is released with
    // status -1.
    EXPECT_EQ(record<LeaderRecord>(g.image(), 1).get(LeaderRecord::kLocation), 3) << "hero renumbered";
    EXPECT_EQ(record<LeaderRecord>(g.image(), 2).get(LeaderRecord::kLocation), -1) << "hero released";
    EXPECT_EQ(record<LeaderRecord>(g.image(), 2).get(LeaderRecord::kStatus), -1);
    EXPECT_EQ(record<LeaderRecord>(g.image(), 3).get(LeaderRecord::kLocation), 8) << "an officer keeps its ship";
    EXPECT_TRUE(laneBit(g.image(), 0, 1));
    EXPECT_TRUE(laneBit(g.image(), 0, 2)) << "bit 3 moved down";
    EXPECT_TRUE(laneBit(g.image(), 0, 8));
    EXPECT_FALSE(laneBit(g.image(), 0, 3));
    EXPECT_FALSE(laneBit(g.image(), 0, 9));
    EXPECT_EQ(lanes.stars(), (std::vector<int>{4, 8}));
    // planet5 was the first planet record, so it is the planet 0 checked above.
    EXPECT_EQ(planet5, 0);
}

TEST(GalaxyRemove, DecliningKeepsEverythingAndTheLastSelectionWraps)
{
    Galaxy g(3);
    LaneList lanes;
    const SaveImage before = g.image();
    ScriptedAnswers no{Answer::No};
    // Answering No returns a value that tests false and keeps the image.
    EXPECT_FALSE(removeRow(g.image(), 1, lanes, no));
    EXPECT_TRUE(g.image() == before);
    ScriptedAnswers yes{Answer::Yes};
    // Removing row 2, the last of three, returns 0.
    EXPECT_EQ(removeRow(g.image(), 2, lanes, yes), 0) << "after the last record comes the first";
}

TEST(GalaxyRemove, NebulaTakesTheLastOnesPlace)
{
    Galaxy g(2);
    LaneList lanes;
    NoQuestions none;
    for (int k = 0; k < 3; ++k) {
        addElement(g.image(), NewElement::Nebula, "", lanes, none);
        // Rows 2..4 are nebulae 0..2 with forms 5, 6 and 7.
        record<NebulaRecord>(g.image(), k).set(NebulaRecord::kForm, static_cast<std::uint8_t>(k + 5));
    }
    // Removing nebula 0 asks nothing, moves the last nebula into its place and clears the vacated
    // record, so form 7 sits at 0 and record 2 reads 0.
    EXPECT_EQ(removeRow(g.image(), 2, lanes, none), 0);
    EXPECT_EQ(nebulaCount(g.image()), 2);
    EXPECT_EQ(record<NebulaRecord>(g.image(), 0).get(NebulaRecord::kForm), 7);
    EXPECT_EQ(record<NebulaRecord>(g.image(), 2).get(NebulaRecord::kForm), 0);
}

TEST(GalaxyRemove, EmptiedGalaxySavesNoPlanet)
{
    Galaxy g(1);
    g.b.planet(0, 0);
    ScriptedAnswers yes{Answer::Yes};
    LaneList lanes;
    // Removing the only system returns -1, as nothing is left to select.
    EXPECT_EQ(removeRow(g.image(), 0, lanes, yes), -1);
    EXPECT_EQ(starCount(g.image()), 0);
    // Compacting drops the planet of the removed system, so the planet count becomes 0.
    compactPlanets(g.image(), false);
    EXPECT_EQ(record<ImageRecord>(g.image()).get(ImageRecord::kPlanetCount), 0);
    EXPECT_FALSE(PlanetRecord::inUse(g.image(), 0));
}

TEST(GalaxyArrows, WrapAndStartWithoutSelection)
{
    Galaxy g(4);
    struct Case {
        int row, previous, next;
    };
    // Arrows wrap at both ends. With no selection (-1) or a row past the end (6), previous starts
    // at the last system and next at the first.
    for (const Case c : {Case{0, 3, 1}, Case{3, 2, 0}, Case{-1, 3, 0}, Case{6, 3, 0}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(previousStar(g.image(), c.row), c.previous);
        EXPECT_EQ(nextStar(g.image(), c.row), c.next);
    }
    Galaxy empty;
    // An empty galaxy has nothing to select.
    EXPECT_EQ(nextStar(empty.image(), -1), -1);
}

TEST(GalaxyPosition, TypedPositionsStayInsideAndMarkLanes)
{
    Galaxy g(2);
    star(g.image(), 1).set(StarRecord::kStarType, 6);
    LaneList lanes;
    // 5000 exceeds factor 20's width of 1012 and is corrected; moving a plain system marks only
    // itself.
    const BoundedResult r = commitPosition(g.image(), {Element::Kind::Star, 0}, Axis::X, "5000", lanes);
    EXPECT_TRUE(r.corrected);
    EXPECT_EQ(star(g.image(), 0).get(StarRecord::kX), 1012);
    EXPECT_EQ(lanes.stars(), std::vector<int>{0});
    // System 1 is a black hole, so moving it marks every lane; -3 is held at 0.
    commitPosition(g.image(), {Element::Kind::Star, 1}, Axis::Y, "-3", lanes);
    EXPECT_EQ(star(g.image(), 1).get(StarRecord::kY), 0);
    EXPECT_TRUE(lanes.all());
    // Names keep 14 characters of the 15 bytes.
    setName(g.image(), 0, "Beteigeuze-Nord-Ost");
    EXPECT_EQ(test::nameOf(star(g.image(), 0).bytes().subspan(0, 15)), "Beteigeuze-Nor");
    setName(g.image(), 0, "Ra");
    const ConstByteSpan name = star(g.image(), 0).bytes().subspan(0, 15);
    // A shorter name zero-fills the rest, so no tail of the longer name remains.
    EXPECT_TRUE(std::all_of(name.begin() + 2, name.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(GalaxyFlags, TogglesOnlyPlayersThatExist)
{
    Galaxy g(1);
    g.b.player();
    g.b.player();
    // Visited and extra info are bit masks by player: player 1 sets bit 1 (2) and player 0 bit 0
    // (1). Player 2 is not among the two players and is refused.
    EXPECT_TRUE(toggleFlag(g.image(), 0, 1, PlayerFlag::Visited));
    EXPECT_TRUE(toggleFlag(g.image(), 0, 0, PlayerFlag::ExtraInfo));
    EXPECT_FALSE(toggleFlag(g.image(), 0, 2, PlayerFlag::Visited));
    EXPECT_EQ(star(g.image(), 0).get(StarRecord::kVisited), 2);
    EXPECT_EQ(star(g.image(), 0).get(StarRecord::kExtraInfo), 1);
}

TEST(GalaxyApply, BlackHoleWormholesGoInBothDirections)
{
    Galaxy g(4);
    star(g.image(), 2).set(StarRecord::kStarType, 6);
    g.link(0, 2); // into a black hole
    g.link(2, 1); // out of one, not linked back
    g.link(1, 3);
    g.link(3, 1);
    LaneList lanes;
    NoQuestions none;
    // Applying clears both a wormhole into the black hole (0 -> 2) and one out of it (2 -> 1), and
    // keeps 1 <-> 3.
    EXPECT_TRUE(applyChanges(g.image(), lanes, none));
    EXPECT_EQ(g.partner(0), -1);
    EXPECT_EQ(g.partner(2), -1);
    EXPECT_EQ(g.partner(1), 3);
    EXPECT_EQ(g.partner(3), 1);
}

TEST(GalaxyApply, MarkedLanesAreWorkedOutAsAnswered)
{
    struct Case {
        const char* what;
        Answer answer;
        bool ab, cd; // bits after
    };
    // The black hole at (50, 40) blocks the lane a-b, while c-d far below is preset as blocked.
    // Yes works out lanes for the listed system a, blocking a-b in both directions and leaving
    // c-d. No frees every lane, and Cancel leaves all bits as they were. In every case the list
    // ends empty.
    const Case cases[] = {
        {"recompute the listed system", Answer::Yes, true, true},
        {"release all", Answer::No, false, false},
        {"keep", Answer::Cancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Galaxy g;
        const int a = g.add(0, 0);
        const int b = g.add(100, 0);
        g.add(50, 40, 6);
        const int cc = g.add(0, 500);
        const int d = g.add(100, 500);
        setLaneBit(g.image(), cc, d);
        setLaneBit(g.image(), d, cc);
        LaneList lanes;
        lanes.add(a);
        ScriptedAnswers answers{c.answer};
        applyChanges(g.image(), lanes, answers);
        EXPECT_EQ(answers.asked().at(0).textId, kLanesQuestionText);
        EXPECT_EQ(laneBit(g.image(), a, b), c.ab);
        EXPECT_EQ(laneBit(g.image(), b, a), c.ab);
        EXPECT_EQ(laneBit(g.image(), cc, d), c.cd);
        EXPECT_TRUE(lanes.empty());
    }
    // With no black hole, no question is asked and the listed system's lane is freed.
    Galaxy plain(3);
    setLaneBit(plain.image(), 0, 1);
    LaneList lanes;
    lanes.add(0);
    NoQuestions none;
    applyChanges(plain.image(), lanes, none);
    EXPECT_FALSE(laneBit(plain.image(), 0, 1)) << "no black hole: every lane is freed without asking";
}

TEST(GalaxyApply, ShipsInOrbitTakeTheirSystemsPosition)
{
    Galaxy g(3);
    // Ships with status 0 take their system's position, and system 2 sits at (20, 20).
    const int orbiting = g.b.ship(0, 0, 2);
    const int leaving = g.b.ship(0, 2, 1);
    record<ShipRecord>(g.image(), leaving).set(ShipRecord::kX, 10);
    record<ShipRecord>(g.image(), leaving).set(ShipRecord::kY, 10);
    const int away = g.b.ship(0, 2, 2);
    const int corrupt = g.b.ship(0, 0, -1);
    record<ShipRecord>(g.image(), corrupt).set(ShipRecord::kPlace, 32767);
    LaneList lanes;
    NoQuestions none;
    applyChanges(g.image(), lanes, none);
    EXPECT_EQ(record<ShipRecord>(g.image(), orbiting).get(ShipRecord::kX), 20);
    EXPECT_EQ(record<ShipRecord>(g.image(), orbiting).get(ShipRecord::kY), 20);
    EXPECT_EQ(record<ShipRecord>(g.image(), leaving).get(ShipRecord::kStatus), 0);
    // The moving ship already at system 1's position (10, 10) becomes status 0 at place 1. The
    // other moving ship keeps status 2, and place 32767 names no system and stays.
    EXPECT_EQ(record<ShipRecord>(g.image(), leaving).get(ShipRecord::kPlace), 1);
    EXPECT_EQ(record<ShipRecord>(g.image(), away).get(ShipRecord::kStatus), 2);
    EXPECT_EQ(record<ShipRecord>(g.image(), corrupt).get(ShipRecord::kPlace), 32767);
}

TEST(GalaxyLanes, CheckHoldsAtItsBounds)
{
    struct Case {
        double hx, hy;
        bool blocked;
    };
    // A at (0, 0), B at (100, 0).
    for (const Case c : {Case{50, 40, true}, Case{50, 50, false}, Case{-46, 0, false}, Case{-45, 0, true},
             Case{146, 0, false}, Case{145, 0, true}}) {
        SCOPED_TRACE(c.hx);
        EXPECT_EQ(laneBlocked(0, 0, 100, 0, c.hx, c.hy), c.blocked);
    }
    EXPECT_FALSE(laneBlocked(5, 5, 5, 5, 5, 5)) << "a lane of no length";
}

TEST(GalaxyLanes, ListRenumbersAndFillsUp)
{
    LaneList list;
    for (int s = 0; s < 24; ++s)
        list.add(s);
    EXPECT_FALSE(list.all());
    // A star already listed is not counted twice.
    list.add(3);
    EXPECT_EQ(list.count(), 24);
    list.add(30);
    // After 24 distinct stars, adding 30 turns the list into all.
    EXPECT_TRUE(list.all());
    LaneList small;
    small.add(1);
    small.add(5);
    small.add(9);
    // System 5 leaves the list, and 9 does not survive as 8, leaving only 1.
    small.renumberAfterRemoval(5, 8);
    EXPECT_EQ(small.stars(), (std::vector<int>{1}));
}

} // namespace
} // namespace kesr
