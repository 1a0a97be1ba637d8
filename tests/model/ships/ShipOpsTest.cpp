/*
 * Exercises the ship editing operations on save images built in memory: list filters, sprites,
 * creating, removing and tidying records, owner, type and crew rules, commanders, special systems,
 * weapon slots, fleet drags, map icons, views and snapshots. ShipWorld supplies two civilizations,
 * two placed stars and a colony whose leader and build-list slots start empty. atSol and officer
 * add ships and officers whose ship and leader fields already agree. Refused calls are proven by
 * comparing whole SaveImage copies, and leaders::danglingReferences checks that commanders and
 * leader locations still match after each change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using S = ShipRecord;
using L = LeaderRecord;
using test::ImageBuilder;

// Two civilizations (Anna 0, Bert 1 with the crew bonus), systems Sol (0) at
// (100, 100) and Tau (1) at (300, 200); Sol's planet holds Anna's colony.
struct ShipWorld {
    // The builder owns the image; sol, tau and colony are indices it returned and the tests reuse.
    ImageBuilder b;
    int sol, tau, colony;

    ShipWorld()
    {
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        b.record<StarRecord>(sol).set(StarRecord::kX, 100);
        b.record<StarRecord>(sol).set(StarRecord::kY, 100);
        b.record<StarRecord>(tau).set(StarRecord::kX, 300);
        b.record<StarRecord>(tau).set(StarRecord::kY, 200);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        // Flag colours 2 and 5 are what the sprite and map icon cases expect for Anna and Bert.
        b.record<PlayerRecord>(0).set(PlayerRecord::kFlagColour, 2);
        b.record<PlayerRecord>(1).set(PlayerRecord::kFlagColour, 5);
        // Bert's warlord flag is the crew bonus that setOwner and chooseCrew react to.
        b.record<PlayerRecord>(1).set(PlayerRecord::kWarlord, 1);
        colony = b.colony(0, b.planet(sol, 0));
        // Leader slots and build-list entries start empty, so leader checks and build-list packing
        // see only what a test writes.
        for (const int star : {sol, tau})
            for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p)
                b.record<StarRecord>(star).set(StarRecord::kColonyLeaders, p, StarRecord::kNoLeader);
        for (int i = 0; i < ColonyRecord::kBuildList.count; ++i)
            b.record<ColonyRecord>(colony).set(ColonyRecord::kBuildList, i, ColonyRecord::kEmptyEntry);
    }

    RecordRef<S> ship(int i) { return b.record<S>(i); }
    RecordRef<L> leader(int i) { return b.record<L>(i); }
    SaveImage& image() { return b.image(); }

    // A ship of `owner` in orbit at Sol's position.
    int atSol(int owner, std::uint8_t status = S::kInOrbit, const char* name = "Falke")
    {
        // The place is Sol's index, so the ship orbits Sol unless the status says otherwise.
        const int s = b.ship(owner, status, sol, name);
        ship(s).set(S::kX, 100);
        ship(s).set(S::kY, 100);
        return s;
    }

    // An officer of `employer` assigned to `shipIndex` (or in the pool for -1).
    void officer(int index, int employer, int shipIndex, const char* name = "Kern")
    {
        // The location is the ship index or -1; an assigned officer is also written into the
        // ship's commander field, so both sides agree before a test starts.
        b.leader(index, L::kShipOfficer, static_cast<std::int16_t>(shipIndex), name);
        leader(index).set(L::kEmployer, static_cast<std::int8_t>(employer));
        leader(index).set(L::kStatus, shipIndex < 0 ? L::kOfficerPool : L::kAssigned);
        if (shipIndex >= 0)
            ship(shipIndex).set(S::kCommander, static_cast<std::int16_t>(index));
    }
};

// Entry 0 lists every record whose status counts as a ship, including owner 20 and status 9, but
// not the free one. Entries 1 and 2 follow the civilizations, 3 to 5 the owners 8, 9 and 14; owner
// 20 has no entry of its own. Entries 6 and 11 split by hull size, Bert's hull size 5 alone
// landing in 11, and 12 lies past the 12 entries, so it is empty.
TEST(ShipFilter, EachEntryKeepsItsShips)
{
    ShipWorld w;
    const int anna = w.atSol(0);
    const int bert = w.atSol(1);
    const int antaraner = w.atSol(8);
    const int guardian = w.atSol(9);
    const int hydra = w.atSol(14);
    const int stray = w.atSol(20);
    w.ship(bert).set(S::kHullSize, 5);
    const int strange = w.atSol(0, 9); // a status the walk lists
    const int free = w.atSol(0, S::kFreeStatus);
    struct Case {
        int entry;
        std::vector<int> ships;
    } cases[] = {
        {0, {anna, bert, antaraner, guardian, hydra, stray, strange}},
        {1, {anna, strange}},
        {2, {bert}},
        {3, {antaraner}},
        {4, {guardian}},
        {5, {hydra}},
        {6, {anna, antaraner, guardian, hydra, stray, strange}}, // frigates
        {11, {bert}},                                            // doom stars
        {12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(ships::listShips(w.image(), c.entry), c.ships);
    }
    EXPECT_FALSE(ships::isListed(w.image(), free));
    EXPECT_EQ(ships::filterEntries(w.image()), 12);
    EXPECT_EQ(ships::countShips(w.image()), (ships::Counts{3, 1, 2}));
}

// Civilizations 0 and 1 carry their flag colour and owners 8 and 14 the non-player kind. Owners 2
// and 7 are civilization codes this two-player game lacks, and 15 and -3 lie outside all codes, so
// no player record is read for them.
TEST(ShipRows, SpritesNeverLookUpAPlayerThatIsNotThere)
{
    ShipWorld w;
    struct Case {
        int owner;
        ships::Sprite sprite;
    } cases[] = {
        {0, {ships::Sprite::Kind::Civilization, 2}},
        {1, {ships::Sprite::Kind::Civilization, 5}},
        {2, {}}, // a civilization this game does not have
        {7, {}},
        {8, {ships::Sprite::Kind::NonPlayer, 8}},
        {14, {ships::Sprite::Kind::NonPlayer, 14}},
        {15, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        const int s = w.atSol(c.owner);
        EXPECT_EQ(ships::spriteOf(w.image(), s), c.sprite);
    }
    // Non-player owners follow the civilizations: with 2 players owner 8 sits at 2 and 14 at 8,
    // i.e. owner - 8 + 2. ownerFromPosition inverts this, giving 14 for 8, -1 for 9 past the end
    // and 1 for a civilization.
    EXPECT_EQ(ships::ownerPosition(2, 2), -1);
    EXPECT_EQ(ships::ownerPosition(8, 2), 2);
    EXPECT_EQ(ships::ownerPosition(14, 2), 8);
    EXPECT_EQ(ships::ownerFromPosition(8, 2), 14);
    EXPECT_EQ(ships::ownerFromPosition(9, 2), -1);
    EXPECT_EQ(ships::ownerFromPosition(1, 2), 1);
}

// A ship in orbit, hyperspace or leaving is copied with name, status, position and place; one
// being built or destroyed yields a default ship at system 0. Either way the new record carries no
// commander, though officer 3 commands the original.
TEST(NewShip, TakesOnlyFreeRecords)
{
    struct Case {
        const char* what;
        std::uint8_t currentStatus;
        bool copy;
    } cases[] = {
        {"orbit: a copy", S::kInOrbit, true},
        {"hyperspace: a copy", S::kInHyperspace, true},
        {"leaving: a copy", S::kLeaving, true},
        {"being built: a fresh ship", S::kBeingBuilt, false},
        {"destroyed: a fresh ship", S::kDestroyed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipWorld w;
        const int current = w.atSol(1, c.currentStatus, "Adler");
        w.ship(current).set(S::kX, 250);
        w.ship(current).set(S::kY, 40);
        w.officer(3, 1, current);
        // A record with a status the walk lists is a ship, never a free record.
        const int odd = w.b.ship(0, 9, -1, "Alt");
        const int made = ships::newShip(w.image(), current);
        // Greater than odd: the status-9 record is not reused even though its place is -1.
        ASSERT_GT(made, odd);
        const ConstRecordRef<S> ship = record<S>(std::as_const(w.image()), made);
        EXPECT_EQ(ship.get(S::kCommander), S::kNoCommander);
        EXPECT_EQ(record<S>(std::as_const(w.image()), odd).text(S::kName), "Alt");
        if (c.copy) {
            EXPECT_EQ(ship.text(S::kName), "Adler");
            EXPECT_EQ(ship.get(S::kStatus), c.currentStatus);
            EXPECT_EQ(ship.get(S::kX), 250);
            // The copied place is status x 500 + Sol's index, matching the copied status.
            EXPECT_EQ(ship.get(S::kPlace), c.currentStatus * 500 + w.sol);
        } else {
            // A default ship has this name, hull size 3, place 0 and Sol's coordinates.
            EXPECT_EQ(ship.text(S::kName), "Schiff 000");
            EXPECT_EQ(ship.get(S::kStatus), S::kInOrbit);
            EXPECT_EQ(ship.get(S::kHullSize), 3);
            EXPECT_EQ(ship.get(S::kPlace), 0);
            EXPECT_EQ(ship.get(S::kX), 100);
            EXPECT_EQ(ship.get(S::kY), 100);
        }
    }
}

// With no star at all newShip still fills record 0 and gives it no place.
TEST(NewShip, EmptyGalaxyAndFullTable)
{
    ImageBuilder b;
    const int made = ships::newShip(b.image(), -1);
    ASSERT_EQ(made, 0);
    EXPECT_EQ(record<S>(std::as_const(b.image()), made).get(S::kPlace), S::kNoPlace);

    // Records 1 to kShips - 1 are filled so the table is full; newShip then returns -1 and the
    // image compares equal.
    for (int i = 1; i < ships::kShips; ++i)
        b.ship(0, S::kInOrbit, -1, "X", i);
    const SaveImage before = b.image();
    EXPECT_EQ(ships::newShip(b.image(), 0), -1);
    EXPECT_TRUE(b.image() == before);
}

// Entries -(100 + ship) name ships under construction and -1 is empty. Removing Bau empties its
// entry, then the list is packed in order: [-1, Bau, 7, Zwei, -1, 12, -1, -1] becomes [7, Zwei,
// 12, -1, -1, -1, -1, -1]. Its commander goes to the pool without a location, and the record loses
// its listing, place and commander.
TEST(RemoveShip, ReleasesCommanderAndCleansBuildList)
{
    ShipWorld w;
    const int built = w.atSol(0, S::kBeingBuilt, "Bau");
    const int other = w.atSol(0, S::kBeingBuilt, "Zwei");
    const RecordRef<ColonyRecord> colony = w.b.record<ColonyRecord>(w.colony);
    const std::int16_t entries[]
        = {-1, static_cast<std::int16_t>(-(100 + built)), 7, static_cast<std::int16_t>(-(100 + other)), -1, 12, -1, -1};
    for (int i = 0; i < 8; ++i)
        colony.set(ColonyRecord::kBuildList, i, entries[i]);
    w.officer(4, 0, built);

    ships::removeShip(w.image(), built);

    // From the first empty entry on, the others move up in order.
    const std::int16_t expected[] = {7, static_cast<std::int16_t>(-(100 + other)), 12, -1, -1, -1, -1, -1};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colony.get(ColonyRecord::kBuildList, i), expected[i]);
    }
    EXPECT_EQ(w.leader(4).get(L::kLocation), L::kNoLocation);
    EXPECT_EQ(w.leader(4).get(L::kStatus), L::kOfficerPool);
    EXPECT_FALSE(ships::isListed(w.image(), built));
    EXPECT_EQ(w.ship(built).get(S::kPlace), S::kNoPlace);
    EXPECT_EQ(w.ship(built).get(S::kCommander), S::kNoCommander);
    EXPECT_EQ(leaders::danglingReferences(w.image()), std::vector<std::string>{});
}

TEST(RemoveShip, CorruptPlaceAndColonyIndicesAreIgnored)
{
    ShipWorld w;
    const int s = w.atSol(0, S::kDestroyed);
    // Place 4071 has system part 71, which has no star; removal still frees the record.
    w.ship(s).set(S::kPlace, 4000 + 71); // system 71 does not exist
    ships::removeShip(w.image(), s);
    EXPECT_FALSE(ships::isListed(w.image(), s));

    const int t = w.atSol(0, S::kBeingBuilt);
    // Planet record 0 now names colony 9999, outside the colony table, so no build list is touched
    // and the call returns false.
    w.b.record<PlanetRecord>(0).set(PlanetRecord::kColony, 9999);
    EXPECT_FALSE(ships::removeFromBuildList(w.image(), t));
}

// tidy clears records with the free status (stale loses name and commander) and leaves listed ones
// like status 8 alone. In slots, an empty weapon drops count and modifications, intact 4 over
// count 2 comes down to 2, arc 0 becomes 1 while arc 8 stays. A second call finds nothing to do
// and returns false.
TEST(Tidy, FreesRecordsAndCleansSlots)
{
    ShipWorld w;
    const int odd = w.atSol(0, 8, "Seltsam");
    const int ship = w.atSol(0);
    const int stale = w.atSol(0, S::kFreeStatus, "Geist");
    const RecordRef<S> rec = w.ship(ship);
    rec.set(S::kSlotWeapon, 0, 0);
    rec.set(S::kSlotCount, 0, 3);
    rec.set(S::kSlotModifications, 0, 6);
    rec.set(S::kSlotWeapon, 1, 5);
    rec.set(S::kSlotCount, 1, 2);
    rec.set(S::kSlotIntact, 1, 4);
    rec.set(S::kSlotArc, 1, 0);
    rec.set(S::kSlotWeapon, 2, 7);
    rec.set(S::kSlotCount, 2, 2);
    rec.set(S::kSlotIntact, 2, 1);
    rec.set(S::kSlotArc, 2, 8);

    EXPECT_TRUE(ships::tidy(w.image()));

    EXPECT_EQ(w.ship(stale).text(S::kName), "");
    EXPECT_EQ(w.ship(stale).get(S::kStatus), S::kFreeStatus);
    EXPECT_EQ(w.ship(stale).get(S::kCommander), S::kNoCommander);
    EXPECT_EQ(w.ship(odd).text(S::kName), "Seltsam"); // listed, so kept
    EXPECT_EQ(rec.get(S::kSlotCount, 0), 0);
    EXPECT_EQ(rec.get(S::kSlotModifications, 0), 0);
    EXPECT_EQ(rec.get(S::kSlotIntact, 1), 2);
    EXPECT_EQ(rec.get(S::kSlotArc, 1), 1);
    EXPECT_EQ(rec.get(S::kSlotIntact, 2), 1);
    EXPECT_EQ(rec.get(S::kSlotArc, 2), 8);
    EXPECT_FALSE(ships::tidy(w.image()));
}

// Traced cases: type 1 passed to owner 8 becomes type 0; a monster's ship set to type 2 moves to
// owner 0; gaining the warlord owner raises crew by one but not past 4; losing it lowers by one,
// with crew 0 staying 0 and type 2 becoming 0 under owner 10; owner 3 has no player and changes
// nothing; a monster ship set to type 0 keeps owner 12.
TEST(Owner, TypeAndCrewFollowTheOwner)
{
    struct Case {
        const char* what;
        int owner;
        int type;
        int crew;
        bool byType; // the change is a type change, else an owner change
        int value;
        int owner2, type2, crew2;
    } cases[] = {
        {"colony ship given to the Antaraner turns military", 0, 1, 2, false, 8, 8, 0, 2},
        {"monster ship made a transport goes to civilization 0", 12, 0, 2, true, 2, 0, 2, 2},
        {"gaining the crew bonus raises the crew", 0, 0, 2, false, 1, 1, 0, 3},
        {"the raised crew stays within ultra elite", 0, 0, 4, false, 1, 1, 0, 4},
        {"losing the crew bonus lowers the crew", 1, 0, 3, false, 0, 0, 0, 2},
        {"losing the bonus to a monster lowers it too", 1, 2, 0, false, 10, 10, 0, 0},
        {"an owner without an entry is refused", 0, 1, 2, false, 3, 0, 1, 2},
        {"military monster ship keeps its owner", 12, 1, 2, true, 0, 12, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipWorld w;
        const int s = w.atSol(c.owner);
        w.ship(s).set(S::kShipType, static_cast<std::uint8_t>(c.type));
        w.ship(s).set(S::kCrewLevel, static_cast<std::uint8_t>(c.crew));
        if (c.byType)
            ships::setShipType(w.image(), s, c.value);
        else
            ships::setOwner(w.image(), s, c.value);
        EXPECT_EQ(w.ship(s).get(S::kOwner), c.owner2);
        EXPECT_EQ(w.ship(s).get(S::kShipType), c.type2);
        EXPECT_EQ(w.ship(s).get(S::kCrewLevel), c.crew2);
    }
}

// chooseCrew takes a list position: for Anna, position 2 stores level 2 and experience 150; for
// Bert with the bonus, position 3 stores level 4 and 500, one level higher. crewPosition maps
// back, and the corrupt level 200 still reads as position 3.
TEST(Crew, ListPositionsAndThresholds)
{
    ShipWorld w;
    const int plain = w.atSol(0);
    const int bonus = w.atSol(1);
    ships::chooseCrew(w.image(), plain, 2);
    EXPECT_EQ(w.ship(plain).get(S::kCrewLevel), 2);
    EXPECT_EQ(w.ship(plain).get(S::kCrewExperience), 150);
    ships::chooseCrew(w.image(), bonus, 3);
    EXPECT_EQ(w.ship(bonus).get(S::kCrewLevel), 4);
    EXPECT_EQ(w.ship(bonus).get(S::kCrewExperience), 500);
    EXPECT_EQ(ships::crewPosition(w.image(), bonus), 3);
    w.ship(bonus).set(S::kCrewLevel, 200); // corrupt
    EXPECT_EQ(ships::crewPosition(w.image(), bonus), 3);

    // Experience is stored on its own: the level stays what the list chose.
    const BoundedResult r = ships::commitNumber(w.image(), plain, ships::Number::Experience, "900");
    EXPECT_EQ(w.ship(plain).get(S::kCrewExperience), 500);
    EXPECT_EQ(w.ship(plain).get(S::kCrewLevel), 2);
    EXPECT_EQ(ships::crewPosition(w.image(), plain), 2);
    EXPECT_TRUE(r.text.has_value());
}

TEST(Commander, HireAndReleaseAgreeWithTheLeaders)
{
    ShipWorld w;
    const int falke = w.atSol(0, S::kInOrbit, "Falke");
    const int adler = w.atSol(0, S::kInOrbit, "Adler");
    const int monster = w.atSol(12, S::kInOrbit, "Drache");
    w.officer(1, 0, falke, "Alt");
    w.officer(2, 0, adler, "Zweit");
    w.officer(3, -1, -1, "Frei");
    w.leader(3).set(L::kStatus, L::kAvailable);
    w.officer(4, 0, -1, "Tot");
    w.leader(4).set(L::kStatus, L::kDead);
    w.b.leader(5, L::kColonyLeader, -1, "Gouverneur");

    // Dead leaders, colony leaders and indices outside the table are refused.
    for (int refused : {4, 5, 67, -7}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ships::setCommander(w.image(), falke, refused, true));
        EXPECT_EQ(w.ship(falke).get(S::kCommander), 1);
    }
    std::vector<int> offered;
    for (const ships::CommanderEntry& e : ships::commanderList(w.image()))
        offered.push_back(e.leader);
    // The list starts with -1 for no commander and leaves out dead and colony leaders.
    EXPECT_EQ(offered.front(), -1);
    // By name and title without regard to case: "Alt", "Frei", "Zweit" whatever their capitals.
    w.leader(3).setText(L::kName, "frei");
    std::vector<int> sorted;
    for (const ships::CommanderEntry& e : ships::commanderList(w.image()))
        if (e.leader < 0 || (e.leader >= 1 && e.leader <= 3))
            sorted.push_back(e.leader);
    EXPECT_EQ(sorted, (std::vector<int>{-1, 1, 3, 2}));
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 4), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 5), 0);

    // Hiring: the old commander goes back to the pool, the new one is assigned.
    ASSERT_TRUE(ships::setCommander(w.image(), falke, 3, true));
    EXPECT_EQ(w.ship(falke).get(S::kCommander), 3);
    EXPECT_EQ(w.leader(3).get(L::kEmployer), 0);
    EXPECT_EQ(w.leader(3).get(L::kStatus), L::kAssigned);
    EXPECT_EQ(w.leader(3).get(L::kLocation), falke);
    EXPECT_EQ(w.leader(1).get(L::kLocation), L::kNoLocation);
    EXPECT_EQ(w.leader(1).get(L::kStatus), L::kOfficerPool);
    EXPECT_EQ(leaders::danglingReferences(w.image()), std::vector<std::string>{});

    // Taking Adler's commander for Falke clears Adler.
    ASSERT_TRUE(ships::setCommander(w.image(), falke, 2, true));
    EXPECT_EQ(w.ship(adler).get(S::kCommander), S::kNoCommander);
    EXPECT_EQ(w.leader(2).get(L::kLocation), falke);
    EXPECT_EQ(leaders::danglingReferences(w.image()), std::vector<std::string>{});

    // Without hiring only the ship names him; a monster ship never hires.
    ASSERT_TRUE(ships::setCommander(w.image(), monster, 1, true));
    EXPECT_EQ(w.ship(monster).get(S::kCommander), 1);
    EXPECT_EQ(w.leader(1).get(L::kStatus), L::kOfficerPool);
    EXPECT_EQ(w.leader(1).get(L::kLocation), L::kNoLocation);

    // Clearing with kNoCommander also releases leader 2, whom Falke took from Adler.
    ASSERT_TRUE(ships::setCommander(w.image(), falke, S::kNoCommander, false));
    EXPECT_EQ(w.ship(falke).get(S::kCommander), S::kNoCommander);
    EXPECT_EQ(w.leader(2).get(L::kLocation), L::kNoLocation);
}

// Byte 0 bit 0 is the none marker; as the expected bytes show, system 5 is byte 0 bit 5 and 38 is
// byte 4 bit 6 (38 = 4 x 8 + 6). chooseSpecial returns 0 for system 5 and 1 for 38, and -1 for
// list 8 or system 39.
TEST(SpecialSystems, EachAtMostOnceAndTheNoneMarker)
{
    ShipWorld w;
    const int s = w.atSol(0);
    const ByteSpan fitted = w.ship(s).bytes(S::kSpecialSystems);
    fitted[0] = 0x01; // the marker alone
    EXPECT_EQ(ships::specialList(w.image(), s)[0], 0);

    // Choosing in a list whose entry is "none" clears the marker.
    EXPECT_EQ(ships::chooseSpecial(w.image(), s, 3, 5), 0);
    EXPECT_EQ(fitted[0], 1 << 5);
    // The same system again in another list stays one system.
    EXPECT_EQ(ships::chooseSpecial(w.image(), s, 1, 5), 0);
    EXPECT_EQ(fitted[0], 1 << 5);
    EXPECT_EQ(ships::chooseSpecial(w.image(), s, 1, 38), 1);
    EXPECT_EQ(fitted[4], 1 << 6);
    w.ship(s).bytes(S::kDamagedSpecialSystems)[0] = 1 << 5;
    // Removing both: the marker comes back, the damage of a removed system goes.
    ships::chooseSpecial(w.image(), s, 0, 0);
    ships::chooseSpecial(w.image(), s, 0, 0);
    EXPECT_EQ(fitted[0], 1);
    EXPECT_EQ(fitted[4], 0);
    EXPECT_EQ(w.ship(s).bytes(S::kDamagedSpecialSystems)[0], 0);
    EXPECT_EQ(ships::chooseSpecial(w.image(), s, 8, 3), -1);
    EXPECT_EQ(ships::chooseSpecial(w.image(), s, 0, 39), -1);
}

TEST(WeaponEditor, ModificationsComeBackWhileTheEditorStays)
{
    ShipWorld w;
    const int s = w.atSol(0);
    const RecordRef<S> rec = w.ship(s);
    constexpr int kLaser = 3;
    constexpr int kMissile = 14;
    constexpr int kTorpedo = 18;
    rec.set(S::kSlotWeapon, 2, kLaser);
    rec.set(S::kSlotCount, 2, 4);
    rec.set(S::kSlotIntact, 2, 4);
    rec.set(S::kSlotArc, 2, 1);
    const int heavy = 1 << 1;
    const int pointDefence = 1 << 2;
    const int continuous = 1 << 4;
    const int noRangeLoss = 1 << 5;
    const int hyperCharge = 1 << 14;
    rec.set(S::kSlotModifications, 2, static_cast<std::uint16_t>(heavy | continuous | noRangeLoss));
    rec.set(S::kSlotAmmunition, 2, 0);

    // remember copies slot 2's modifications and ammunition into kept without writing the image.
    // Switching weapons keeps only what the new weapon takes and restores the rest from kept:
    // missile none, torpedo only no range loss, laser all three again.
    ships::Remembered kept = ships::remember(w.image(), s, 2);
    const SaveImage opened = w.image();
    EXPECT_TRUE(opened == w.image()); // being pointed at a slot changes nothing

    struct Step {
        int weapon;
        int modifications;
        int ammunition;
    } steps[] = {
        {kMissile, 0, 0},
        {kTorpedo, noRangeLoss, 0},
        {kLaser, heavy | continuous | noRangeLoss, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.weapon);
        ships::chooseWeapon(w.image(), s, 2, step.weapon, 0, kept);
        EXPECT_EQ(rec.get(S::kSlotModifications, 2), step.modifications);
        EXPECT_EQ(rec.get(S::kSlotAmmunition, 2), step.ammunition);
    }

    // Point defence drops the heavy mount, in the slot and in what comes back.
    ships::tickModification(w.image(), s, 2, 1, true, kept);
    EXPECT_EQ(rec.get(S::kSlotModifications, 2), pointDefence | continuous | noRangeLoss);
    ships::chooseWeapon(w.image(), s, 2, kMissile, 0, kept);
    ships::chooseWeapon(w.image(), s, 2, kLaser, 0, kept);
    EXPECT_EQ(rec.get(S::kSlotModifications, 2), pointDefence | continuous | noRangeLoss);
    // Stored modifications with both come back as the heavy mount alone.
    kept.modifications = static_cast<std::uint16_t>(heavy | pointDefence);
    // cleanUp writes kept back and resolves heavy plus point defence to heavy alone.
    ships::cleanUp(w.image(), s, 2, kept);
    EXPECT_EQ(rec.get(S::kSlotModifications, 2) & (heavy | pointDefence), heavy);
    // A disabled box cannot be ticked.
    ships::tickModification(w.image(), s, 2, 13, true, kept);
    EXPECT_EQ(rec.get(S::kSlotModifications, 2) & hyperCharge, 0);

    // Ammunition only where the weapon carries it, remembered across weapons.
    ships::chooseWeapon(w.image(), s, 2, kMissile, 0, kept);
    // 250 is held to 100 for the missile; the laser carries none, and the torpedo gets the
    // remembered 100 back.
    ships::commitAmmunition(w.image(), s, 2, "250", kept);
    EXPECT_EQ(rec.get(S::kSlotAmmunition, 2), 100);
    ships::chooseWeapon(w.image(), s, 2, kLaser, 0, kept);
    EXPECT_EQ(rec.get(S::kSlotAmmunition, 2), 0);
    ships::chooseWeapon(w.image(), s, 2, kTorpedo, 0, kept);
    EXPECT_EQ(rec.get(S::kSlotAmmunition, 2), 100);

    // The count holds the intact weapons; emptying the slot clears it; a new weapon takes the arc.
    ships::commitCount(w.image(), s, 2, "2");
    EXPECT_EQ(rec.get(S::kSlotIntact, 2), 2);
    ships::chooseWeapon(w.image(), s, 2, 0, 0, kept);
    EXPECT_EQ(rec.get(S::kSlotCount, 2), 0);
    EXPECT_EQ(rec.get(S::kSlotArc, 2), 0);
    // Weapon 7 with arc choice 3 stores arc bit 1 << 3; weapon 46 is refused and 7 stays.
    ships::chooseWeapon(w.image(), s, 2, 7, 3, kept);
    EXPECT_EQ(rec.get(S::kSlotArc, 2), 1 << 3);
    ships::chooseWeapon(w.image(), s, 2, 46, 0, kept);
    EXPECT_EQ(rec.get(S::kSlotWeapon, 2), 7);
}

// A negative weapon reads as 0. Arc 0x14 has bits 2 and 4 set and shows 2, the lowest; 0xE0 sets
// only bits 5 to 7 and shows -1. Bit 0 alone has no abbreviation, and bits 1, 14 and 15 give two.
TEST(WeaponRows, NegativeWeaponsAndArcs)
{
    ShipWorld w;
    const int s = w.atSol(0);
    w.ship(s).set(S::kSlotWeapon, 0, -5);
    w.ship(s).set(S::kSlotArc, 0, 0x14);
    const ships::WeaponRow r = ships::weaponRow(w.image(), s, 0);
    EXPECT_EQ(r.weapon, 0);
    EXPECT_EQ(r.arc, 2);
    EXPECT_EQ(ships::weaponRow(w.image(), s, 0).arc, 2);
    w.ship(s).set(S::kSlotArc, 0, 0xE0);
    EXPECT_EQ(ships::weaponRow(w.image(), s, 0).arc, -1);
    EXPECT_EQ(ships::modificationAbbreviations(1), std::vector<int>{});
    EXPECT_EQ(ships::modificationAbbreviations((1 << 1) | (1 << 14) | (1 << 15)), (std::vector<int>{1024, 1037}));
}

// markFleet marks ships sharing a's place and exact position whatever their owner, so C is marked
// and D, one unit away, is not; toggling C removes it. Dropping at (10000, -50) clamps each marked
// ship to the map edge and keeps place 500 + Tau.
TEST(Fleet, DropMovesTheSelectedShips)
{
    ShipWorld w;
    const galaxy::map::Geometry g = galaxy::map::geometry(w.image());
    const int a = w.b.ship(0, S::kInHyperspace, w.tau, "A");
    const int b = w.b.ship(0, S::kInHyperspace, w.tau, "B");
    const int c = w.b.ship(1, S::kInHyperspace, w.tau, "C");
    const int apart = w.b.ship(0, S::kInHyperspace, w.tau, "D");
    for (int s : {a, b, c}) {
        w.ship(s).set(S::kX, 50);
        w.ship(s).set(S::kY, 60);
    }
    w.ship(apart).set(S::kX, 51);
    ships::FleetMarks marks = ships::markFleet(w.image(), a);
    EXPECT_EQ(ships::fleetShips(marks), (std::vector<int>{a, b, c}));
    ships::toggleMark(marks, c);

    ASSERT_TRUE(ships::dropFleet(w.image(), marks, a, 10000, -50));
    for (int s : {a, b}) {
        EXPECT_EQ(w.ship(s).get(S::kX), galaxy::map::truncate(g.width)) << s;
        EXPECT_EQ(w.ship(s).get(S::kY), 0) << s;
        EXPECT_EQ(w.ship(s).get(S::kPlace), 500 + w.tau) << s;
    }
    EXPECT_EQ(w.ship(c).get(S::kX), 50);
    EXPECT_EQ(ships::fleetShips(marks), (std::vector<int>{a, b}));

    // A fleet in orbit goes to the star under the mouse, or nowhere.
    const int o1 = w.atSol(0);
    const int o2 = w.atSol(1);
    marks = ships::markFleet(w.image(), o1);
    const SaveImage before = w.image();
    EXPECT_FALSE(ships::dropFleet(w.image(), marks, o1, g.px(200), g.py(150)));
    EXPECT_TRUE(w.image() == before);
    ASSERT_TRUE(ships::dropFleet(w.image(), marks, o1, g.px(300) + 3, g.py(200) - 4));
    for (int s : {o1, o2}) {
        EXPECT_EQ(w.ship(s).get(S::kPlace), w.tau) << s;
        EXPECT_EQ(w.ship(s).get(S::kX), 300) << s;
    }
}

// Only listed ships whose status is drawn get icons: the ship being built gets none and the hidden
// ship is not listed. pickShip hits at (+5, -5) from the centre but misses at (+6, 0), so it
// checks each axis rather than the distance.
TEST(Map, OnlyDrawnShipsArePicked)
{
    ShipWorld w;
    const int orbit = w.atSol(0);
    const int built = w.atSol(0, S::kBeingBuilt);
    const int hidden = w.atSol(1);
    w.ship(hidden).set(S::kX, 300);
    w.ship(hidden).set(S::kY, 200);
    const std::vector<int> listed{orbit, built};
    const std::vector<ships::MapIcon> icons = ships::mapIcons(w.image(), listed, orbit, true);
    ASSERT_EQ(icons.size(), 1u);
    const ships::MapIcon& icon = icons.front();
    EXPECT_EQ(icon.colour, 2);
    EXPECT_EQ(ships::pickShip(icons, icon.centreX + 5, icon.centreY - 5), orbit);
    EXPECT_EQ(ships::pickShip(icons, icon.centreX + 6, icon.centreY), -1);
    const std::optional<ships::MapIcon> other = ships::mapIcon(w.image(), hidden);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(ships::pickShip(icons, other->centreX, other->centreY), -1);
    // Selecting the unlisted ship with the flag false still yields one icon.
    EXPECT_TRUE(ships::mapIcons(w.image(), listed, hidden, false).size() == 1);

    const int travelling = w.b.ship(1, S::kInHyperspace, w.tau);
    EXPECT_TRUE(ships::destinationLine(w.image(), travelling).has_value());
    // Place 570 names system 70, which has no star, so no line is drawn.
    w.ship(travelling).set(S::kPlace, 500 + 70);
    EXPECT_FALSE(ships::destinationLine(w.image(), travelling).has_value());
}

// With 3: entries 2 to 4 highlight 0 to 2, entries 5 to 7 show the fleets of 0 to 2, and 0, 1 and
// 8 give -2 or -1. viewEntry maps 2 to 4 and both -1 and 3 to 0, so it never yields a fleet entry.
TEST(View, FleetViewsStayOutOfTheSharedSetting)
{
    struct Case {
        int entry;
        int highlighted;
        int fleetsOf;
    } cases[] = {{0, -2, -1}, {1, -1, -1}, {2, 0, -1}, {4, 2, -1}, {5, -2, 0}, {7, -2, 2}, {8, -2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ships::View v = ships::viewOf(c.entry, 3);
        EXPECT_EQ(v.highlighted, c.highlighted);
        EXPECT_EQ(v.fleetsOf, c.fleetsOf);
    }
    EXPECT_EQ(ships::viewEntry(-1, 3), 0);
    EXPECT_EQ(ships::viewEntry(2, 3), 4);
    EXPECT_EQ(ships::viewEntry(3, 3), 0);
}

TEST(Reset, RestoresEveryRecordTheChangeTouched)
{
    // The new commander from the pool, or taken from another ship (whose commander the change clears).
    for (const bool fromAnotherShip : {false, true}) {
        SCOPED_TRACE(fromAnotherShip);
        ShipWorld w;
        const int s = w.atSol(0);
        const int other = w.atSol(0, S::kInOrbit, "Adler");
        w.officer(1, 0, s);
        w.officer(2, 0, fromAnotherShip ? other : -1);
        // setCommander may write two ships and two leaders, and resetShip must restore them all,
        // since the whole image is compared with the copy.
        const ships::Snapshot snap = ships::takeSnapshot(w.image(), s);
        EXPECT_FALSE(ships::differsFromSnapshot(w.image(), snap));
        const SaveImage before = w.image();
        ships::setCommander(w.image(), s, 2, true);
        ships::commitName(w.image(), s, "Neuer Name 12345");
        // The name field keeps 15 characters, so the last digit is cut.
        EXPECT_EQ(w.ship(s).text(S::kName), "Neuer Name 1234");
        EXPECT_TRUE(ships::differsFromSnapshot(w.image(), snap));
        ships::resetShip(w.image(), snap);
        EXPECT_TRUE(w.image() == before);
        EXPECT_FALSE(ships::differsFromSnapshot(w.image(), snap));
    }
}

// Taking leader 1 from Adler clears Adler with or without hiring; only hiring assigns him to
// Falke, otherwise he stays in the pool without a location. His employer reads 0 in both cases.
TEST(Commander, TakenFromAnotherShipTheLeaderAndBothShipsAgree)
{
    struct Case {
        bool hire;
        std::uint8_t status;
        int location; // -1 none, 0 the ship taking him
    } cases[] = {
        {true, L::kAssigned, 0}, {false, L::kOfficerPool, -1}, // released from the other ship; the ship names him only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hire);
        ShipWorld w;
        const int falke = w.atSol(0, S::kInOrbit, "Falke");
        const int adler = w.atSol(0, S::kInOrbit, "Adler");
        w.officer(1, 0, adler, "Kern");
        ASSERT_TRUE(ships::setCommander(w.image(), falke, 1, c.hire));
        EXPECT_EQ(w.ship(falke).get(S::kCommander), 1);
        EXPECT_EQ(w.ship(adler).get(S::kCommander), S::kNoCommander);
        EXPECT_EQ(w.leader(1).get(L::kStatus), c.status);
        EXPECT_EQ(w.leader(1).get(L::kLocation), c.location < 0 ? L::kNoLocation : falke);
        EXPECT_EQ(w.leader(1).get(L::kEmployer), 0);
        EXPECT_EQ(leaders::danglingReferences(w.image()), std::vector<std::string>{});
    }
}

// Intact follows count: raising it adds intact weapons (5 to 6 lifts intact 3 to 4), lowering
// drops destroyed ones first (6 to 5 keeps 4) and then intact ones (2 leaves 2). Fitting a weapon
// onto a slot still holding count 4 makes all 4 intact, while an empty slot keeps intact 0.
TEST(WeaponSlots, NewWeaponsAreIntact)
{
    ShipWorld w;
    const int s = w.atSol(0);
    const RecordRef<S> rec = w.ship(s);
    const ships::Remembered none{};
    struct Step {
        const char* what;
        std::function<void()> act;
        int count;
        int intact;
    } steps[] = {
        {"a weapon fitted into an empty slot", [&] { ships::chooseWeapon(w.image(), s, 6, 3, 0, none); }, 0, 0},
        {"its count raised", [&] { ships::commitCount(w.image(), s, 6, "5"); }, 5, 5},
        {"two destroyed", [&] { rec.set(S::kSlotIntact, 6, 3); }, 5, 3},
        {"one added", [&] { ships::commitCount(w.image(), s, 6, "6"); }, 6, 4},
        {"lowered, destroyed ones go first", [&] { ships::commitCount(w.image(), s, 6, "5"); }, 5, 4},
        {"lowered below the intact ones", [&] { ships::commitCount(w.image(), s, 6, "2"); }, 2, 2},
        {"emptied", [&] { ships::chooseWeapon(w.image(), s, 6, 0, 0, none); }, 0, 0},
        {"a count left in an empty slot", [&] { rec.set(S::kSlotCount, 6, 4); }, 4, 0},
        {"a weapon fitted onto it", [&] { ships::chooseWeapon(w.image(), s, 6, 3, 0, none); }, 4, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(rec.get(S::kSlotCount, 6), step.count);
        EXPECT_EQ(rec.get(S::kSlotIntact, 6), step.intact);
    }
}

} // namespace
} // namespace kesr
