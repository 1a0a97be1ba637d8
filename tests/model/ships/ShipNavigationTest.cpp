/*
 * Checks the ship navigation functions against save images built in memory. Each case makes a
 * fresh NavWorld, adds ships with a raw status, place, position, drive, speed and flight time,
 * calls one ships:: function and reads the record back. A place packs system and status as system
 * + 500 x status, so 505 is system 5 in status 1. Several cases feed places that name no system to
 * reach the fallback rules. Where holds the four position fields, and where() reads them together
 * so one comparison covers a whole move.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"
#include "ships/ShipNavigation.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using S = ShipRecord;
using ships::NavigationNumber;
using test::ImageBuilder;

// A galaxy of factor 10 (506 x 400) with Sol (0) at (100, 100), Tau (1) at
// (300, 200) and system 5 at (50, 60); Anna (0) has her home planet at Tau.
struct NavWorld {
    // Owns the save image; every helper writes into it, and tests pass image() to the functions
    // under test.
    ImageBuilder b;

    NavWorld()
    {
        // Factor 10 is what yields the 506 x 400 limits that mapLimits and the clamping cases
        // expect.
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(10));
        star("Sol", 0, 100, 100);
        star("Tau", 1, 300, 200);
        star("Wega", 5, 50, 60);
        b.player("Anna", "Volk");
        // Tau becomes Anna's home system, so the fallback for civilization 0 is 1 in the tables
        // below; owners without a usable capital fall back to 0.
        b.setHomePlanet(0, b.planet(1, 2));
    }

    void star(const char* name, int index, int x, int y)
    {
        b.star(name, index);
        // Orbit cases expect a ship entering orbit to take exactly these star coordinates.
        b.record<StarRecord>(index).set(StarRecord::kX, static_cast<std::int16_t>(x));
        b.record<StarRecord>(index).set(StarRecord::kY, static_cast<std::int16_t>(y));
    }

    // A ship with a raw place (system + 500 x status, or anything a corrupt save holds).
    int ship(int owner, std::uint8_t status, int place, int x, int y, std::uint8_t drive = 1)
    {
        // The raw place is then written over whatever the builder stored, so values naming no
        // system reach the record unchanged.
        const int s = b.ship(owner, status, 0);
        rec(s).set(S::kPlace, static_cast<std::int16_t>(place));
        rec(s).set(S::kX, static_cast<std::int16_t>(x));
        rec(s).set(S::kY, static_cast<std::int16_t>(y));
        rec(s).set(S::kDrive, drive);
        // Speed 9 and flight time 7 are the values before any call: a case that still reads them
        // afterwards shows nothing was proposed.
        rec(s).set(S::kSpeed, 9);
        rec(s).set(S::kFlightTime, 7);
        return s;
    }

    RecordRef<S> rec(int s) { return b.record<S>(s); }
    SaveImage& image() { return b.image(); }
};

struct Where {
    int status, place, x, y;
    // The defaulted comparison checks all four fields, so one wrong field fails the whole case.
    bool operator==(const Where&) const = default;
};
// gtest finds this by argument lookup and prints failing Where values readably instead of as raw
// bytes.
void PrintTo(const Where& w, std::ostream* os)
{
    *os << "status " << w.status << " place " << w.place << " at " << w.x << "," << w.y;
}
Where where(NavWorld& w, int s)
{
    return {w.rec(s).get(S::kStatus), w.rec(s).get(S::kPlace), w.rec(s).get(S::kX), w.rec(s).get(S::kY)};
}

// 'Alpha' (1) and 'alpha' (3) are equal without case, and the expected order puts 1 first. The
// umlaut names share their first letter once case is ignored, so a and z decide, and both come
// after every ASCII name.
TEST(ShipNavigation, SystemListIsSortedByNameIgnoringCase)
{
    ImageBuilder b;
    b.star("wega", 0);
    b.star("Alpha", 1);
    b.star("beta", 2);
    b.star("alpha", 3);
    // Windows-1252 letters: capital and small umlauts are the same letter.
    b.star("\xC4z", 4);
    // The literal is split because "\xE4a" would be read as one hex escape that swallows the a.
    b.star("\xE4"
           "a",
        5);
    const std::vector<ships::SystemEntry> expected{{1, "Alpha"}, {3, "alpha"}, {2, "beta"}, {0, "wega"},
        {5,
            "\xE4"
            "a"},
        {4, "\xC4z"}};
    EXPECT_EQ(ships::systemList(b.image()), expected);
}

// shownSystem takes the place modulo 500: 501 gives 1, 3071 gives 71, 480 stays 480 though no such
// system exists, and -1 and -499 give 0. fallbackSystem gives Tau (1) only for civilization 0 with
// a capital whose planet lies in a system; monsters, unknown owners, no capital, a capital beyond
// the table or in system 99 give 0.
TEST(ShipNavigation, ShownSystemAndFallbackCheckEveryIndex)
{
    NavWorld w;
    struct Case {
        const char* what;
        int owner, place, capital;
        int shown, fallback;
    } cases[] = {
        {"in orbit", 0, 5, -2, 5, 1},
        {"in hyperspace", 0, 501, -2, 1, 1},
        {"being built", 0, 3071, -2, 71, 1},
        {"no place", 0, -1, -2, 0, 1},
        {"negative remainder", 0, -499, -2, 0, 1},
        {"no system 0..71", 0, 480, -2, 480, 1},
        {"monster", 12, 5, -2, 5, 0},
        {"owner beyond the codes", 100, 5, -2, 5, 0},
        {"no capital", 0, 5, -1, 5, 0},
        {"capital beyond the planet table", 0, 5, 400, 5, 0},
        {"capital outside every system", 0, 5, 7, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world so a changed capital or planet does not leak into the next;
        // w serves only the free-record check.
        NavWorld fresh;
        // Planet 7 lies in no system 0..71.
        fresh.b.record<PlanetRecord>(7).set(PlanetRecord::kSystem, static_cast<std::int8_t>(99));
        // -2 keeps the capital the builder set, which lies in Tau.
        if (c.capital != -2)
            fresh.b.record<PlayerRecord>(0).set(PlayerRecord::kCapital, static_cast<std::int16_t>(c.capital));
        const int s = fresh.ship(c.owner, 1, c.place, 0, 0);
        EXPECT_EQ(ships::shownSystem(fresh.image(), s), c.shown);
        EXPECT_EQ(ships::fallbackSystem(fresh.image(), s), c.fallback);
    }
    // Record 499 was never filled in w, so it is free and the result is -1.
    EXPECT_EQ(ships::shownSystem(w.image(), 499), -1); // a free record is no ship
}

// From hyperspace, place 501 is Tau, so orbit stores place 1 and Tau's (300, 200); orbit 5 to
// hyperspace gives 505 and leaving gives 1005, keeping the position. Speed 2 is one above drive 1.
// Places -1, 580 (system 80) and 503 (starless system 3) fall back: Tau for Anna, Sol for owners
// 11 and 13.
TEST(ShipNavigation, StatusChangesMoveThePlaceAndStoreTheProposals)
{
    struct Case {
        const char* what;
        int owner;
        Where before;
        int chosen;
        Where after;
        int speed, flightTime; // 9 and 7 are the values stored before
    } cases[] = {
        // Entering orbit: onto the destination's star, flight time held to its range.
        {"orbit from hyperspace", 0, {1, 501, 250, 150}, 0, {0, 1, 300, 200}, 2, 1},
        {"hyperspace from orbit", 0, {0, 5, 50, 60}, 1, {1, 505, 50, 60}, 2, 1},
        {"leaving from orbit", 0, {0, 5, 50, 60}, 2, {2, 1005, 50, 60}, 2, 1},
        // Between hyperspace and leaving nothing is proposed.
        {"leaving from hyperspace", 0, {1, 501, 250, 150}, 2, {2, 1001, 250, 150}, 9, 7},
        {"an entry above 2 counts as hyperspace", 0, {0, 5, 50, 60}, 4, {1, 505, 50, 60}, 2, 1},
        // A place that names no system: the owner's home system, or system 0.
        {"no place, civilization", 0, {1, -1, 250, 150}, 0, {0, 1, 300, 200}, 2, 1},
        {"no place, monster", 11, {1, -1, 250, 150}, 0, {0, 0, 100, 100}, 2, 1},
        {"system beyond 71", 0, {1, 580, 250, 150}, 2, {2, 1001, 250, 150}, 9, 7},
        {"system not in use", 13, {1, 503, 250, 150}, 0, {0, 0, 100, 100}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavWorld w;
        const int s
            = w.ship(c.owner, static_cast<std::uint8_t>(c.before.status), c.before.place, c.before.x, c.before.y);
        // True because every case picks a status different from the current one.
        EXPECT_TRUE(ships::chooseStatus(w.image(), s, c.chosen));
        EXPECT_EQ(where(w, s), c.after);
        EXPECT_EQ(w.rec(s).get(S::kSpeed), c.speed);
        EXPECT_EQ(w.rec(s).get(S::kFlightTime), c.flightTime);
    }
}

// The drive-2 ship in hyperspace shares (50, 60), so the slowest drive there is 2 and the proposal
// 3; the drive-1 ship at Sol and the free record are not counted.
TEST(ShipNavigation, SpeedProposalIsOneMoreThanTheSlowestDriveAtThePosition)
{
    NavWorld w;
    const int fast = w.ship(0, 0, 5, 50, 60, 5);
    w.ship(0, 0, 5, 50, 60, 3);
    w.ship(0, 1, 505, 50, 60, 2);            // at the same spot in another state: it counts too
    w.ship(0, 0, 0, 100, 100, 1);            // elsewhere
    w.ship(0, S::kFreeStatus, 5, 50, 60, 0); // a free record is no ship
    ASSERT_TRUE(ships::chooseStatus(w.image(), fast, 1));
    EXPECT_EQ(w.rec(fast).get(S::kSpeed), 3);

    NavWorld two;
    const int a = two.ship(0, 0, 5, 50, 60, 3);
    two.ship(0, 0, 5, 50, 60, 5);
    EXPECT_EQ(ships::proposedSpeed(two.image(), a), 4);
    const int b = two.ship(0, 0, 5, 50, 60, 5);
    two.rec(a).set(S::kDrive, 255);
    two.rec(b).set(S::kDrive, 255);
    // Record 1 is taken as the second ship, so all three have drive 255; 255 + 1 does not fit the
    // byte and the proposal stays 255.
    two.rec(1).set(S::kDrive, 255);
    EXPECT_EQ(ships::proposedSpeed(two.image(), a), 255); // never beyond the byte
}

// Places are 5 + 500 x status, e.g. 3005 for status 6. Such ships show one unchoosable text (672
// for status 6, 673 otherwise), every choose call returns false, the image compares equal
// afterwards, and the enabling is {false, true}.
TEST(ShipNavigation, ShipsBeingBuiltOrDestroyedKeepSystemAndStatus)
{
    for (const int status : {4, 6, 9}) {
        SCOPED_TRACE(status);
        NavWorld w;
        const int s = w.ship(0, static_cast<std::uint8_t>(status), 5 + 500 * status, 50, 60);
        const SaveImage before = w.image();
        const ships::StatusList list = ships::statusList(w.image(), s);
        EXPECT_EQ(list.texts, std::vector<int>{status == 6 ? 672 : 673});
        EXPECT_EQ(list.row, 0);
        EXPECT_FALSE(list.choosable);
        EXPECT_FALSE(ships::chooseStatus(w.image(), s, 0));
        EXPECT_FALSE(ships::chooseSystem(w.image(), s, 1));
        EXPECT_EQ(w.image(), before);
        EXPECT_EQ(ships::navigationEnabling(w.image(), s), (ships::NavigationEnabling{false, true}));
    }
    NavWorld w;
    // Index 3 holds no ship here, giving text 674 and a default enabling.
    EXPECT_EQ(ships::statusList(w.image(), 3).texts, std::vector<int>{674});
    EXPECT_EQ(ships::navigationEnabling(w.image(), 3), ships::NavigationEnabling{});
    const int orbit = w.ship(0, 0, 5, 50, 60);
    const int hyper = w.ship(0, 1, 505, 50, 60);
    EXPECT_EQ(ships::navigationEnabling(w.image(), orbit), (ships::NavigationEnabling{true, false}));
    EXPECT_EQ(ships::navigationEnabling(w.image(), hyper), (ships::NavigationEnabling{true, true}));
    EXPECT_EQ(ships::statusList(w.image(), hyper).texts, (std::vector<int>{669, 670, 671}));
    EXPECT_EQ(ships::statusList(w.image(), hyper).row, 1);
    // The same status again changes nothing.
    const SaveImage before = w.image();
    EXPECT_FALSE(ships::chooseStatus(w.image(), hyper, 1));
    EXPECT_EQ(w.image(), before);
}

// Only the system part of the place changes: hyperspace 505 with system 0 becomes 500 at the same
// position, while an orbiting ship also moves onto the new star. A starless system (40) or an
// index beyond the table (300) becomes Tau, e.g. 505 to 501. Speed stays 9 since nothing is
// proposed.
TEST(ShipNavigation, ChoosingASystemKeepsTheStatus)
{
    struct Case {
        const char* what;
        Where before;
        int system;
        Where after;
    } cases[] = {
        {"orbit moves onto the star", {0, 5, 50, 60}, 0, {0, 0, 100, 100}},
        {"hyperspace keeps its position", {1, 505, 250, 150}, 0, {1, 500, 250, 150}},
        {"leaving", {2, 1005, 250, 150}, 1, {2, 1001, 250, 150}},
        {"a system not in use is the home system", {1, 505, 250, 150}, 40, {1, 501, 250, 150}},
        {"an index beyond the table too", {0, 5, 50, 60}, 300, {0, 1, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavWorld w;
        const int s = w.ship(0, static_cast<std::uint8_t>(c.before.status), c.before.place, c.before.x, c.before.y);
        EXPECT_TRUE(ships::chooseSystem(w.image(), s, c.system));
        EXPECT_EQ(where(w, s), c.after);
        EXPECT_EQ(w.rec(s).get(S::kSpeed), 9);
    }
}

// Values are clamped and flagged: X 9999 becomes 506, Y -5 becomes 0, speed 300 becomes 255,
// flight time 0 becomes 1. Blank text or a lone minus keeps flight time 7 unflagged, while letters
// keep speed 9 but are flagged.
TEST(ShipNavigation, TypedNumbersAreHeldToTheirRanges)
{
    struct Case {
        NavigationNumber which;
        const char* text;
        int stored;
        bool corrected;
    } cases[] = {
        {NavigationNumber::X, "9999", 506, true}, // the width of a factor-10 galaxy
        {NavigationNumber::X, "506", 506, false},
        {NavigationNumber::Y, "401", 400, true},
        {NavigationNumber::Y, "-5", 0, true},
        {NavigationNumber::Speed, "300", 255, true},
        {NavigationNumber::Speed, "0", 0, false},
        {NavigationNumber::FlightTime, "0", 1, true},
        {NavigationNumber::FlightTime, "256", 255, true},
        {NavigationNumber::FlightTime, "-", 7, false},
        {NavigationNumber::FlightTime, "", 7, false},
        {NavigationNumber::Speed, "abc", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NavWorld w;
        const int s = w.ship(0, 1, 505, 250, 150);
        const BoundedResult r = ships::commitNavigation(w.image(), s, c.which, c.text);
        EXPECT_EQ(r.value, c.stored);
        EXPECT_EQ(r.corrected, c.corrected);
        const ships::NavigationValues v = ships::navigationValues(w.image(), s);
        // The array follows the enum order X, Y, Speed, FlightTime, so the cast picks the field
        // just committed.
        const int field[] = {v.x, v.y, v.speed, v.flightTime};
        EXPECT_EQ(field[static_cast<int>(c.which)], c.stored);
    }
    // A ship in orbit takes its position, speed and flight time from its system and fleet.
    NavWorld w;
    const int orbit = w.ship(0, 0, 5, 50, 60);
    // The whole image is compared, so neither commit nor the toggle may write to an orbiting ship.
    const SaveImage before = w.image();
    for (const NavigationNumber which : {NavigationNumber::X, NavigationNumber::Speed})
        ships::commitNavigation(w.image(), orbit, which, "3");
    EXPECT_FALSE(ships::toggleNavigator(w.image(), orbit));
    EXPECT_EQ(w.image(), before);
}

// Only 1 counts as ticked: 0 and 7 both become 1, and 1 becomes 0; the return value is whether the
// box is now ticked.
TEST(ShipNavigation, NavigatorBoxStoresOneOrZero)
{
    NavWorld w;
    const int s = w.ship(0, 1, 505, 250, 150);
    for (const auto& [stored, after] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{7, 1}}) {
        w.rec(s).set(S::kNavigatorInGroup, static_cast<std::uint8_t>(stored));
        EXPECT_EQ(ships::toggleNavigator(w.image(), s), after == 1);
        EXPECT_EQ(w.rec(s).get(S::kNavigatorInGroup), after);
    }
}

TEST(ShipNavigation, DropOnTheMapAndTheDialogShareTheGalaxyLimits)
{
    NavWorld w;
    const ships::MapLimits limits = ships::mapLimits(w.image());
    EXPECT_EQ(limits.width, 506);
    EXPECT_EQ(limits.height, 400);
    const int s = w.ship(0, 1, 505, 250, 150);
    // Both coordinates clamp to the limits above while status 1 and place 505 stay.
    ASSERT_TRUE(ships::moveShip(w.image(), s, 9999, 9999));
    EXPECT_EQ(where(w, s), (Where{1, 505, 506, 400}));
}

} // namespace
} // namespace kesr
