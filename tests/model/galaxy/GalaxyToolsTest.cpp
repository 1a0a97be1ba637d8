/*
 * Unit tests for the galaxy tools: automation rules drawing from a seeded Random, wiping the
 * galaxy, black-hole lane blocking, lane rows, the hero and splinter-colony pickers, and their
 * script commands. A local Galaxy fixture appends stars with a chosen position, type, size and
 * special, and resets every leader to unemployed and available. laneBit reads one blocked-lane bit
 * directly from the record bytes. Automation tests count how many numbers were drawn by comparing
 * the generator's state with a reference generator that is seeded identically and advanced the
 * expected number of times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "hub/Commands.h"
#include "records/ImageRecord.h"
#include "core/Random.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "galaxy/GalaxyAuto.h"
#include "galaxy/GalaxyOps.h"
#include "records/GalaxyRecord.h"
#include "map/Lanes.h"
#include "galaxy/Pickers.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "ScriptLines.h"

namespace kesr {
namespace {

using namespace galaxy;

// The generator from state 1 gives 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, ...
Random fromOne()
{
    // A fresh generator seeded with 1 each call, so every test starts from the same sequence.
    Random random;
    random.seed(1);
    return random;
}

struct Galaxy {
    test::ImageBuilder b;
    Galaxy()
    {
        // Factor 20 is set so the galaxy has a size before any star is added.
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(20));
        // Every leader starts unemployed and available, as in a fresh galaxy.
        for (int l = 0; l < LeaderRecord::kLayout.capacity; ++l)
            setLeader(l, LeaderRecord::kAvailable, LeaderRecord::kNoEmployer, -1);
    }
    // Appends a star named "S" followed by the current count, so the first star is "S0". The star
    // count is then raised to include it.
    int add(int x, int y, int type = 0, std::uint8_t size = 0, std::uint8_t special = 0)
    {
        const int i = b.star("S" + std::to_string(starCount(b.image())));
        const RecordRef<StarRecord> s = star(i);
        s.set(StarRecord::kX, static_cast<std::int16_t>(x));
        s.set(StarRecord::kY, static_cast<std::int16_t>(y));
        s.set(StarRecord::kStarType, static_cast<std::uint8_t>(type));
        s.set(StarRecord::kStarSize, size);
        s.set(StarRecord::kSpecial, special);
        // Every colony-leader slot is emptied, so no star refers to a leader unless a test sets
        // one.
        for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p)
            s.set(StarRecord::kColonyLeaders, p, StarRecord::kNoLeader);
        // Black holes get kVisited 255. The conversion test checks that converting clears it to 0.
        if (type == StarRecord::kBlackHole)
            s.set(StarRecord::kVisited, 255);
        b.fields().set(ImageRecord::kStarCount, static_cast<std::int16_t>(i + 1));
        return i;
    }
    // Turns are set to 7 so tests can see an operation reset them to 0.
    void setLeader(int l, int status, int employer, int location, int profession = 0)
    {
        const RecordRef<LeaderRecord> r = leader(l);
        r.set(LeaderRecord::kStatus, static_cast<std::int8_t>(status));
        r.set(LeaderRecord::kEmployer, static_cast<std::int8_t>(employer));
        r.set(LeaderRecord::kLocation, static_cast<std::int16_t>(location));
        r.set(LeaderRecord::kProfession, static_cast<std::uint8_t>(profession));
        r.set(LeaderRecord::kTurns, 7);
    }
    RecordRef<StarRecord> star(int i) { return record<StarRecord>(b.image(), i); }
    RecordRef<LeaderRecord> leader(int i) { return record<LeaderRecord>(b.image(), i); }
    RecordRef<PlanetRecord> planet(int i) { return record<PlanetRecord>(b.image(), i); }
    SaveImage& image() { return b.image(); }
};

// Star b's lane bit sits in byte b / 8, bit b % 8, of star a's kBlockedLanes. For example, b 10
// gives byte 1, bit 2.
bool laneBit(const SaveImage& image, int a, int b)
{
    const ConstByteSpan bytes = record<StarRecord>(image, a).bytes();
    return (bytes[StarRecord::kBlockedLanes.offset + static_cast<std::size_t>(b / 8)] >> (b % 8)) & 1;
}

// The argument order is size, type, special, then whether black holes are converted.
AutoRules rules(AutoRule size, AutoRule type, AutoRule special, bool convert = false)
{
    return {size, type, special, convert};
}
// An AutoRule is {value count, source entry, target entry}.
AutoRule sizeRule(int from, int to) { return {kSizeValues, from, to}; }
AutoRule typeRule(int from, int to) { return {kTypeValues, from, to}; }
AutoRule specialRule(int from, int to) { return {kSpecialValues, from, to}; }
// Rules that change nothing, one for each field.
const AutoRule kSizeOff = AutoRule::off(kSizeValues);
const AutoRule kTypeOff = AutoRule::off(kTypeValues);
const AutoRule kSpecialOff = AutoRule::off(kSpecialValues);

// ---- automation

TEST(GalaxyAuto, RandomPoolHoldsItsShares)
{
    // The results match a pool of 50 draws taken modulo 50: draws 0..37 give 0, 38..42 give 2,
    // 43..46 give 3 and 47..49 give 10. For example, 88 wraps to 38 and gives 2, and 32743 wraps
    // to 43 and gives 3.
    int counts[12] = {};
    for (int draw = 0; draw < 50; ++draw)
        ++counts[randomSpecial(draw)];
    EXPECT_EQ(counts[0], 38);
    EXPECT_EQ(counts[2], 5);
    EXPECT_EQ(counts[3], 4);
    EXPECT_EQ(counts[10], 3);
    // The pool is listed in order: none, wrecks, treasure, artefacts.
    const struct {
        int draw;
        int code;
    } cases[] = {{37, 0}, {38, 2}, {42, 2}, {43, 3}, {46, 3}, {47, 10}, {49, 10}, {50, 0}, {88, 2}, {32743, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(randomSpecial(c.draw), c.code) << c.draw;
}

TEST(GalaxyAuto, RulesDrawInTheirOrderOnlyWhenTheyFire)
{
    struct Case {
        const char* name;
        AutoRules rules;
        std::vector<int> sizes, types, specials;
        // The expected number of next() calls the run makes.
        int draws;
    };
    // Galaxy: a black hole (size 0, special 4), a yellow star (size 1, special 0), a red star (size 2, special 4).
    const Case cases[] = {
        {"everything off", rules(kSizeOff, kTypeOff, kSpecialOff), {0, 1, 2}, {6, 2, 4}, {4, 0, 4}, 0},
        {"size all -> small, black holes too", rules(sizeRule(3, 2), kTypeOff, kSpecialOff), {2, 2, 2}, {6, 2, 4},
            {4, 0, 4}, 0},
        {"size all -> random", rules(sizeRule(3, 3), kTypeOff, kSpecialOff), {41 % 3, 18467 % 3, 6334 % 3}, {6, 2, 4},
            {4, 0, 4}, 3},
        {"size medium -> random", rules(sizeRule(1, 3), kTypeOff, kSpecialOff), {0, 41 % 3, 2}, {6, 2, 4}, {4, 0, 4},
            1},
        {"type all -> red leaves the black hole", rules(kSizeOff, typeRule(6, 4), kSpecialOff), {0, 1, 2}, {6, 4, 4},
            {4, 0, 4}, 0},
        {"type all -> red with conversion", rules(kSizeOff, typeRule(6, 4), kSpecialOff, true), {0, 1, 2}, {4, 4, 4},
            {4, 0, 4}, 1},
        {"conversion draws before size", rules(sizeRule(3, 3), kTypeOff, kSpecialOff, true),
            {18467 % 3, 6334 % 3, 26500 % 3}, {41 % 6, 2, 4}, {4, 0, 4}, 4},
        {"gold -> random touches only gold", rules(kSizeOff, kTypeOff, specialRule(2, 7)), {0, 1, 2}, {6, 2, 4},
            {randomSpecial(41), 0, randomSpecial(18467)}, 2},
        {"special all -> natives, black holes too", rules(kSizeOff, kTypeOff, specialRule(7, 4)), {0, 1, 2}, {6, 2, 4},
            {6, 6, 6}, 0},
        {"every rule random, per record in order", rules(sizeRule(3, 3), typeRule(6, 6), specialRule(7, 7)),
            {41 % 3, 6334 % 3, 15724 % 3}, {6, 26500 % 6, 11478 % 6},
            {randomSpecial(18467), randomSpecial(19169), randomSpecial(29358)}, 8},
        {"an entry outside the combo is off", rules({kSizeValues, 9, 0}, {kTypeValues, 6, 12}, {kSpecialValues, -4, 0}),
            {0, 1, 2}, {6, 2, 4}, {4, 0, 4}, 0},
    };
    // "size medium -> random" redraws only the star of size 1, which gets 41 % 3 = 2 from one
    // draw. With every rule random, each record draws size, then type, then special. The black
    // hole keeps its type, so it uses 41 and 18467, and eight draws follow in all. Conversion
    // draws the black hole's new type, 41 % 6, before any size, which shifts every later draw by
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Galaxy g;
        g.add(10, 10, StarRecord::kBlackHole, 0, 4);
        g.add(20, 20, 2, 1, 0);
        g.add(30, 30, 4, 2, 4);
        Random random = fromOne();
        LaneList lanes;
        applyAutomation(g.image(), c.rules, random, lanes);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.star(i).get(StarRecord::kStarSize), c.sizes[i]) << "size of " << i;
            EXPECT_EQ(g.star(i).get(StarRecord::kStarType), c.types[i]) << "type of " << i;
            EXPECT_EQ(g.star(i).get(StarRecord::kSpecial), c.specials[i]) << "special of " << i;
        }
        Random reference = fromOne();
        for (int d = 0; d < c.draws; ++d)
            reference.next();
        // Equal states prove the draw count, including draws whose result happens to equal the old
        // value.
        EXPECT_EQ(random.state(), reference.state()) << "number of draws";
    }
}

TEST(GalaxyAuto, ConvertedBlackHoleIsUnvisitedAndMarksEveryLane)
{
    Galaxy g;
    g.add(10, 10, StarRecord::kBlackHole);
    g.add(20, 20, 2);
    Random random = fromOne();
    LaneList lanes;
    lanes.add(1);
    // The return value is the number of black holes converted, here the one.
    EXPECT_EQ(applyAutomation(g.image(), rules(kSizeOff, kTypeOff, kSpecialOff, true), random, lanes), 1);
    EXPECT_EQ(g.star(0).get(StarRecord::kVisited), 0);
    // Every lane is marked, not just star 1, which was already in the list.
    EXPECT_TRUE(lanes.all());

    LaneList untouched;
    // A second run finds no black hole left, so it converts nothing and marks no lane.
    applyAutomation(g.image(), rules(kSizeOff, kTypeOff, kSpecialOff, true), random, untouched);
    EXPECT_TRUE(untouched.empty()) << "no black hole left to convert";
}

TEST(GalaxyAuto, ReplacedHeroAndSplinterColonyLetGo)
{
    Galaxy g;
    const int hero = g.add(10, 10, 2, 0, StarRecord::kSpecialHero);
    const int splinter = g.add(20, 20, 2, 0, StarRecord::kSpecialSplinterColony);
    const int p = g.b.planet(splinter, 1);
    g.planet(p).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
    g.setLeader(4, LeaderRecord::kLost, LeaderRecord::kNoEmployer, hero);
    Random random = fromOne();
    LaneList lanes;
    // Replacing every special must not leave a hero or splinter mark behind. The lost leader is
    // released with no location, and the marked planet loses its mark.
    applyAutomation(g.image(), rules(kSizeOff, kTypeOff, specialRule(7, 0)), random, lanes);
    EXPECT_EQ(g.star(hero).get(StarRecord::kSpecial), StarRecord::kSpecialWreck);
    EXPECT_EQ(g.leader(4).get(LeaderRecord::kStatus), LeaderRecord::kAvailable);
    EXPECT_EQ(g.leader(4).get(LeaderRecord::kLocation), LeaderRecord::kNoLocation);
    EXPECT_EQ(g.planet(p).get(PlanetRecord::kSpecial), StarRecord::kSpecialNone);
    EXPECT_TRUE(leaders::danglingReferences(g.image()).empty());
}

TEST(GalaxyAuto, WipeLeavesNothingThatNamesTheGalaxy)
{
    Galaxy g;
    const int a = g.add(10, 10, 2, 0, StarRecord::kSpecialHero);
    g.add(50, 50, StarRecord::kBlackHole);
    const int home = g.b.planet(a, 0);
    g.b.planet(a, 2, PlanetRecord::kGasGiant);
    const int owner = g.b.player("Rian", "Volk");
    g.b.player("Sela", "Zweite");
    g.b.colony(owner, home);
    g.b.setHomePlanet(owner, home);
    g.b.setHomePlanet(1, home);
    // A record behind the player count is no civilization: the wipe leaves it alone.
    record<PlayerRecord>(g.image(), 2).set(PlayerRecord::kCapital, 5);
    const int ship = g.b.ship(owner, ShipRecord::kInOrbit, a);
    record<NebulaRecord>(g.image(), 0).set(NebulaRecord::kForm, 3);
    record<GalaxyRecord>(g.image()).set(GalaxyRecord::kNebulaCount, 1);
    g.setLeader(1, LeaderRecord::kLost, LeaderRecord::kNoEmployer, a);
    g.setLeader(2, LeaderRecord::kAssigned, owner, a, LeaderRecord::kColonyLeader);
    g.star(a).set(StarRecord::kColonyLeaders, owner, 2);
    g.setLeader(3, LeaderRecord::kAssigned, owner, ship, LeaderRecord::kShipOfficer);
    record<ShipRecord>(g.image(), ship).set(ShipRecord::kCommander, 3);
    const SaveImage before = g.image();

    // Removes every star, planet, colony and nebula, and clears every reference to them while the
    // galaxy size stays.
    wipeGalaxy(g.image());

    const SaveImage& image = g.image();
    EXPECT_EQ(starCount(image), 0);
    for (int i = 0; i < kMaxStars; ++i)
        EXPECT_FALSE(StarRecord::inUse(image, i)) << i;
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kPlanetCount), 0);
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kColonyCount), 0);
    EXPECT_EQ(record<PlanetRecord>(image, home).get(PlanetRecord::kKind), 0);
    EXPECT_FALSE(ColonyRecord::inUse(image, 0));
    EXPECT_EQ(nebulaCount(image), 0);
    EXPECT_EQ(record<NebulaRecord>(image, 0).get(NebulaRecord::kForm), 0);
    EXPECT_EQ(record<ShipRecord>(image, ship).get(ShipRecord::kPlace), ShipRecord::kNoPlace);
    // Both civilizations lose their capital, -1, while record 2 keeps its 5.
    EXPECT_EQ(record<PlayerRecord>(image, 0).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(record<PlayerRecord>(image, 1).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(record<PlayerRecord>(image, 2).get(PlayerRecord::kCapital), 5);
    // The lost leader becomes available. The colony leader returns to the officer pool. Both lose
    // their location, and their turns drop from 7 to 0.
    EXPECT_EQ(record<LeaderRecord>(image, 1).get(LeaderRecord::kStatus), LeaderRecord::kAvailable);
    EXPECT_EQ(record<LeaderRecord>(image, 2).get(LeaderRecord::kStatus), LeaderRecord::kOfficerPool);
    for (int l : {1, 2}) {
        EXPECT_EQ(record<LeaderRecord>(image, l).get(LeaderRecord::kLocation), LeaderRecord::kNoLocation) << l;
        EXPECT_EQ(record<LeaderRecord>(image, l).get(LeaderRecord::kTurns), 0) << l;
    }
    EXPECT_EQ(record<LeaderRecord>(image, 3).get(LeaderRecord::kStatus), LeaderRecord::kAssigned)
        << "the officer keeps its ship";
    EXPECT_EQ(galaxySize(image).factor, galaxySize(before).factor);
    EXPECT_TRUE(leaders::danglingReferences(image).empty());
}

// ---- lanes

TEST(GalaxyLanes, BoxAndLineHoldInEveryDirection)
{
    struct Case {
        double bx, by, hx, hy;
        bool blocked;
    };
    const Case cases[] = {
        // B to the left: b.x - 45 <= h.x < 45.
        {-100, 0, -145, 0, true},
        {-100, 0, -146, 0, false},
        {-100, 0, 44, 0, true},
        {-100, 0, 45, 0, false},
        // The y axis alike.
        {0, 100, 0, -45, true},
        {0, 100, 0, -46, false},
        {0, 100, 0, 145, true},
        {0, 100, 0, 146, false},
        {0, -100, 0, -145, true},
        {0, -100, 0, 45, false},
        // The line test at its bound: 45 units from the line still block.
        {100, 0, 50, 45, true},
        {100, 0, 50, -45, true},
        {100, 0, 50, 46, false},
        {100, 100, 50, 50, true},
        // A lane of no length is never blocked, even with the hole on top of it.
        {0, 0, 0, 0, false},
    };
    // laneBlocked takes the lane's two ends and then the hole. The lane runs from the origin to B.
    // The hole must lie inside the lane's box widened by 45 and no more than 45 from the line.
    // With B at (-100, 0) the box spans x from -145 up to, but not including, 45.
    for (const Case& c : cases)
        EXPECT_EQ(laneBlocked(0, 0, c.bx, c.by, c.hx, c.hy), c.blocked)
            << c.bx << "," << c.by << " hole " << c.hx << "," << c.hy;
}

TEST(GalaxyLanes, CorruptCoordinatesAtTheInt16Extremes)
{
    constexpr double kMin = -32768;
    constexpr double kMax = 32767;
    // The corner-to-corner lane passes through the origin and ends at (kMax, kMax), so both hole
    // positions block. The off-diagonal corner does not, and lanes of no length stay free.
    EXPECT_TRUE(laneBlocked(kMin, kMin, kMax, kMax, 0, 0));
    EXPECT_TRUE(laneBlocked(kMin, kMin, kMax, kMax, kMax, kMax));
    EXPECT_FALSE(laneBlocked(kMin, kMin, kMax, kMax, kMax, kMin));
    EXPECT_FALSE(laneBlocked(kMax, kMax, kMax, kMax, kMax, kMax));
    EXPECT_FALSE(laneBlocked(kMin, kMin, kMin, kMin, kMin, kMin));
}

TEST(GalaxyLanes, RecomputeOneAndAllKeepBothEnds)
{
    Galaxy g;
    const int a = g.add(0, 0);
    const int b = g.add(100, 0);
    const int c = g.add(0, 300);
    const int hole = g.add(50, 40, StarRecord::kBlackHole);
    const int d = g.add(100, 300);

    // a (0,0) and b (100,0) run along y 0. The hole at (50,40) is 40 from that line, inside the
    // limit of 45, so both ends get the bit. The lane from a to c is 50 from the hole, so it stays
    // free.
    recomputeLanes(g.image(), a);
    EXPECT_TRUE(laneBit(g.image(), a, b));
    EXPECT_TRUE(laneBit(g.image(), b, a));
    EXPECT_FALSE(laneBit(g.image(), a, c));
    EXPECT_FALSE(laneBit(g.image(), c, d)) << "only the lanes of the system worked out";

    // Out of range, not in use, or a black hole: nothing changes.
    const SaveImage before = g.image();
    for (int star : {-1, hole, 40, 72, 1000})
        recomputeLanes(g.image(), star);
    EXPECT_EQ(g.image(), before);

    // Recompute all clears the black hole's bits too.
    g.star(hole).bytes()[StarRecord::kBlockedLanes.offset] = 0xFF;
    // Recomputing all lanes also sets b to c. The hole is about 34.8 from the line from (100,0) to
    // (0,300): cross product 11000 divided by length √100000. That is inside 45. The lane from c
    // to d is 260 away.
    recomputeAllLanes(g.image());
    EXPECT_TRUE(laneBit(g.image(), a, b));
    EXPECT_TRUE(laneBit(g.image(), b, a));
    EXPECT_FALSE(laneBit(g.image(), hole, 0));
    EXPECT_TRUE(laneBit(g.image(), b, c)) << "diagonal through the hole";
    EXPECT_FALSE(laneBit(g.image(), c, d));

    // With the hole far off at x 2000, no lane is blocked.
    g.star(hole).set(StarRecord::kX, 2000);
    recomputeAllLanes(g.image());
    for (int i : {a, b, c, d})
        for (int j : {a, b, c, d})
            EXPECT_FALSE(laneBit(g.image(), i, j)) << i << "->" << j;
}

TEST(GalaxyLanes, DialogRowsAndWritingOneSystemsBits)
{
    Galaxy g;
    const int a = g.add(0, 0);
    const int b = g.add(100, 0);
    const int hole = g.add(50, 40, StarRecord::kBlackHole);
    const int c = g.add(0, 300);
    recomputeLanes(g.image(), a);
    // The rows list the other systems in index order. Each row carries the stored bit as current
    // and the freshly computed result as computed.
    std::vector<LaneRow> rows = laneRows(g.image(), a);
    ASSERT_EQ(rows.size(), 2u) << "the black hole and the system itself are no rows";
    EXPECT_EQ(rows[0].star, b);
    EXPECT_TRUE(rows[0].current);
    EXPECT_TRUE(rows[0].computed);
    EXPECT_EQ(rows[1].star, c);
    EXPECT_FALSE(rows[1].current);
    EXPECT_FALSE(rows[1].computed);
    EXPECT_TRUE(laneRows(g.image(), hole).empty());
    // A black hole or an unused index gives no rows.
    EXPECT_TRUE(laneRows(g.image(), 71).empty());

    rows[0].current = false;
    rows[1].current = true;
    rows.push_back({99, true, true}); // a row naming no system is skipped
    // Only a's own bits are written. Rows naming star 99 are ignored.
    setLaneBits(g.image(), a, rows);
    EXPECT_FALSE(laneBit(g.image(), a, b));
    EXPECT_TRUE(laneBit(g.image(), a, c));
    EXPECT_TRUE(laneBit(g.image(), b, a)) << "the other end keeps its bit";
    EXPECT_FALSE(laneBit(g.image(), c, a));
}

// ---- hero picker

TEST(GalaxyHero, EligibilityFollowsStatusAndEmployer)
{
    struct Case {
        int status, employer;
        bool eligible;
        HeroRow::Place place;
    };
    const Case cases[] = {
        {LeaderRecord::kOfficerPool, 0, false, HeroRow::Place::Employed},
        {LeaderRecord::kAssigned, 1, false, HeroRow::Place::Employed},
        {LeaderRecord::kAssigned, LeaderRecord::kNoEmployer, true, HeroRow::Place::None},
        {LeaderRecord::kOfficerPool, LeaderRecord::kNoEmployer, true, HeroRow::Place::None},
        {LeaderRecord::kAvailable, 0, true, HeroRow::Place::None},
        {LeaderRecord::kWaitingForHire, 1, true, HeroRow::Place::None},
        {LeaderRecord::kLost, LeaderRecord::kNoEmployer, true, HeroRow::Place::Hero},
        {LeaderRecord::kDead, LeaderRecord::kNoEmployer, false, HeroRow::Place::None},
    };
    // A leader is ineligible only when employed (officer pool or assigned with an employer) or
    // dead. A lost, unemployed leader is the hero of the star at its location, named by that
    // star's name.
    for (const Case& c : cases) {
        Galaxy g;
        g.add(10, 10);
        g.b.player("Rian", "Volk");
        g.b.player("Sela", "Zweite");
        g.setLeader(0, c.status, c.employer, 0);
        const HeroRow row = heroRow(g.image(), 0);
        EXPECT_EQ(row.eligible, c.eligible) << "status " << c.status << " employer " << c.employer;
        EXPECT_EQ(row.place, c.place) << "status " << c.status;
        if (c.place == HeroRow::Place::Employed) {
            EXPECT_EQ(row.placeName, c.employer == 0 ? "Volk" : "Zweite");
        }
        if (c.place == HeroRow::Place::Hero) {
            EXPECT_EQ(row.placeName, "S0");
        }
    }
    Galaxy g;
    // An employer or location outside the tables names nothing.
    g.setLeader(0, LeaderRecord::kAssigned, 7, 0);
    EXPECT_EQ(heroRow(g.image(), 0).placeName, "");
    // Location 900 names no star, so the leader is not shown as a hero.
    g.setLeader(0, LeaderRecord::kLost, LeaderRecord::kNoEmployer, 900);
    EXPECT_EQ(heroRow(g.image(), 0).place, HeroRow::Place::None);
    EXPECT_FALSE(heroEligible(g.image(), -1));
    EXPECT_FALSE(heroEligible(g.image(), 67));
}

TEST(GalaxyHero, PickingMovesTheHeroAndFreesTheOldOne)
{
    Galaxy g;
    const int s = g.add(10, 10, 2, 0, StarRecord::kSpecialHero);
    const int other = g.add(50, 50, 2, 0, StarRecord::kSpecialHero);
    g.setLeader(1, LeaderRecord::kLost, LeaderRecord::kNoEmployer, s);     // the current hero of s
    g.setLeader(2, LeaderRecord::kLost, LeaderRecord::kNoEmployer, other); // hero of the other system

    // Picking leader 2, already the hero of the other system, clears that system's hero special.
    // The old hero of s is released as available, unemployed and with no location. Both leaders'
    // turns drop from 7 to 0.
    ASSERT_TRUE(setHero(g.image(), s, 2));
    EXPECT_EQ(g.star(other).get(StarRecord::kSpecial), StarRecord::kSpecialNone);
    EXPECT_EQ(g.star(s).get(StarRecord::kSpecial), StarRecord::kSpecialHero);
    EXPECT_EQ(g.leader(2).get(LeaderRecord::kLocation), s);
    EXPECT_EQ(g.leader(2).get(LeaderRecord::kStatus), LeaderRecord::kLost);
    EXPECT_EQ(g.leader(2).get(LeaderRecord::kTurns), 0);
    EXPECT_EQ(g.leader(1).get(LeaderRecord::kStatus), LeaderRecord::kAvailable);
    EXPECT_EQ(g.leader(1).get(LeaderRecord::kLocation), LeaderRecord::kNoLocation);
    EXPECT_EQ(g.leader(1).get(LeaderRecord::kEmployer), LeaderRecord::kNoEmployer);
    EXPECT_EQ(g.leader(1).get(LeaderRecord::kTurns), 0);

    // Re-picking the hero keeps it the hero.
    ASSERT_TRUE(setHero(g.image(), s, 2));
    EXPECT_EQ(g.star(s).get(StarRecord::kSpecial), StarRecord::kSpecialHero);
    EXPECT_EQ(g.leader(2).get(LeaderRecord::kLocation), s);
    EXPECT_EQ(g.leader(2).get(LeaderRecord::kStatus), LeaderRecord::kLost);
    EXPECT_TRUE(leaders::danglingReferences(g.image()).empty());
}

TEST(GalaxyHero, RefusedPicksWriteNothing)
{
    Galaxy g;
    const int s = g.add(10, 10);
    g.b.player();
    g.setLeader(0, LeaderRecord::kAssigned, 0, s, LeaderRecord::kColonyLeader);
    g.setLeader(1, LeaderRecord::kDead, LeaderRecord::kNoEmployer, -1);
    const SaveImage before = g.image();
    // Leader 0 is employed, leader 1 is dead, and -1 and 67 are out of range. Star 5 and star 72
    // are not in use, and -1 is negative. Every one of these picks is refused without writing.
    for (auto [star, leader] : {std::pair{s, 0}, {s, 1}, {s, -1}, {s, 67}, {-1, 2}, {5, 2}, {72, 2}})
        EXPECT_FALSE(setHero(g.image(), star, leader)) << star << " " << leader;
    EXPECT_EQ(g.image(), before);
}

TEST(GalaxyHero, AnOfficerWithoutEmployerLeavesItsShip)
{
    Galaxy g;
    const int s = g.add(10, 10);
    const int ship = g.b.ship(0, ShipRecord::kInOrbit, s);
    // Assigned but unemployed, this officer is eligible. Picking it must clear the commander of
    // its ship.
    g.setLeader(3, LeaderRecord::kAssigned, LeaderRecord::kNoEmployer, ship, LeaderRecord::kShipOfficer);
    record<ShipRecord>(g.image(), ship).set(ShipRecord::kCommander, 3);
    ASSERT_TRUE(setHero(g.image(), s, 3));
    EXPECT_EQ(record<ShipRecord>(g.image(), ship).get(ShipRecord::kCommander), ShipRecord::kNoCommander);
    EXPECT_TRUE(leaders::danglingReferences(g.image()).empty());
}

// ---- splinter-colony picker

TEST(GalaxySplinter, OnlyAFreePlanetCanBePicked)
{
    Galaxy g;
    const int s = g.add(10, 10, 2, 0, StarRecord::kSpecialSplinterColony);
    const int owner = g.b.player("Rian", "Volk");
    const int free = g.b.planet(s, 0);
    g.b.planet(s, 1, PlanetRecord::kAsteroidBelt);
    g.b.planet(s, 2, PlanetRecord::kGasGiant);
    const int colonised = g.b.planet(s, 3);
    g.b.colony(owner, colonised, ColonyRecord::kOutpost);
    const int marked = g.b.planet(s, 4);
    g.planet(marked).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
    (void)free;

    struct Case {
        OrbitRow::Content content;
        OrbitRow::Use use;
        bool eligible;
    };
    const Case cases[] = {
        {OrbitRow::Content::Planet, OrbitRow::Use::None, true},
        {OrbitRow::Content::AsteroidBelt, OrbitRow::Use::None, false},
        {OrbitRow::Content::GasGiant, OrbitRow::Use::None, false},
        {OrbitRow::Content::Planet, OrbitRow::Use::Outpost, false},
        {OrbitRow::Content::Planet, OrbitRow::Use::Splinter, true},
    };
    // The rows are, in order: a free planet, an asteroid belt, a gas giant, an outpost and an
    // already marked planet. Only true planets with no colony can be picked, and the marked one
    // stays eligible.
    for (int orbit = 0; orbit < 5; ++orbit) {
        const OrbitRow row = orbitRow(g.image(), s, orbit);
        EXPECT_EQ(row.content, cases[orbit].content) << orbit;
        EXPECT_EQ(row.use, cases[orbit].use) << orbit;
        EXPECT_EQ(row.eligible, cases[orbit].eligible) << orbit;
    }
    EXPECT_EQ(orbitRow(g.image(), s, 3).owner, "Volk");
    // The fixture's only star is index 0, so orbit 0 of system -5 shows its free planet.
    EXPECT_EQ(orbitRow(g.image(), -5, 0).content, OrbitRow::Content::Planet) << "a negative system is system 0";

    // A corrupt planet slot or colony index shows as taken or empty, never read past its table.
    g.star(s).set(StarRecord::kPlanetSlots, 1, 4000);
    EXPECT_EQ(orbitRow(g.image(), s, 1).content, OrbitRow::Content::Empty);
    // An out-of-range colony index makes the planet count as taken, with no owner name.
    g.planet(free).set(PlanetRecord::kColony, 9999);
    EXPECT_FALSE(orbitRow(g.image(), s, 0).eligible);
    EXPECT_EQ(orbitRow(g.image(), s, 0).owner, "");
}

TEST(GalaxySplinter, PickingMovesTheMark)
{
    Galaxy g;
    const int s = g.add(10, 10);
    const int first = g.b.planet(s, 0);
    const int second = g.b.planet(s, 3);
    const int gas = g.b.planet(s, 4, PlanetRecord::kGasGiant);
    g.planet(second).set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);

    const SaveImage before = g.image();
    // Orbit -1 is out of range, 1 and 5 are empty, and 4 holds a gas giant, so each pick is
    // refused.
    for (int orbit : {-1, 1, 4, 5})
        EXPECT_FALSE(setSplinterColony(g.image(), s, orbit)) << orbit;
    EXPECT_EQ(g.image(), before);

    // A successful pick marks the new planet, clears the old mark on every other planet, and sets
    // the star's special.
    ASSERT_TRUE(setSplinterColony(g.image(), s, 0));
    EXPECT_EQ(g.planet(first).get(PlanetRecord::kSpecial), StarRecord::kSpecialSplinterColony);
    EXPECT_EQ(g.planet(second).get(PlanetRecord::kSpecial), StarRecord::kSpecialNone);
    EXPECT_EQ(g.planet(gas).get(PlanetRecord::kSpecial), StarRecord::kSpecialNone);
    EXPECT_EQ(g.star(s).get(StarRecord::kSpecial), StarRecord::kSpecialSplinterColony);
}

// ---- script commands

TEST(GalaxyScript, CommandsDoWhatTheOperationsDo)
{
    Galaxy g;
    g.add(0, 0, 2, 1, 4);
    g.add(100, 0, 3, 0, 0);
    g.add(50, 40, StarRecord::kBlackHole);
    g.b.planet(1, 2);

    SaveImage byOps = g.image();
    // "seed 1" in the script matches fromOne, so both copies draw the same numbers.
    Random random = fromOne();
    LaneList lanes;
    applyAutomation(byOps, rules(sizeRule(3, 3), typeRule(3, 0), specialRule(2, 7), true), random, lanes);
    recomputeAllLanes(byOps);
    setHero(byOps, 0, 5);
    setSplinterColony(byOps, 1, 2);

    SaveImage byScript = g.image();
    const script::RunResult result = test::runCommands(byScript,
        {"seed 1", "galaxy auto size=all:random type=3:0 special=4:random --convert-black-holes", "lanes recompute all",
            "star hero 0 5", "star splinter 1 2"});
    ASSERT_TRUE(result.ok()) << result.failure->text();
    EXPECT_EQ(byScript, byOps);

    // The command frees one lane bit of system 0, toward system 1.
    EXPECT_TRUE(test::runCommands(byScript, {"lanes set 0 1 free"}).ok());
    EXPECT_FALSE(laneBit(byScript, 0, 1));
    EXPECT_TRUE(test::runCommands(byScript, {"galaxy wipe"}).ok());
    EXPECT_EQ(starCount(byScript), 0);
}

TEST(GalaxyScript, RefusedCommandsChangeNothing)
{
    Galaxy g;
    const int s = g.add(0, 0);
    g.add(50, 40, StarRecord::kBlackHole);
    g.b.planet(s, 0, PlanetRecord::kGasGiant);
    g.b.player();
    g.setLeader(3, LeaderRecord::kAssigned, 0, s, LeaderRecord::kColonyLeader);
    const SaveImage before = g.image();
    // System 0's leader 3 is employed. System 1 is the black hole, and system 9 is not in use.
    // Orbit 0 holds a gas giant and orbit 4 is empty. A lane cannot run to its own system, and it
    // cannot run to the black hole. The black hole and unused system 30 have no lanes to
    // recompute.
    for (const char* command :
        {"star hero 0 3", "star hero 1 4", "star hero 9 4", "star splinter 0 0", "star splinter 0 4",
            "lanes set 0 0 blocked", "lanes set 0 1 blocked", "lanes recompute 1", "lanes recompute 30"}) {
        const script::RunResult result = test::runCommands(g.image(), {command});
        EXPECT_FALSE(result.ok()) << command;
    }
    // After every refusal the image still equals the snapshot.
    EXPECT_EQ(g.image(), before);
}

} // namespace
} // namespace kesr
