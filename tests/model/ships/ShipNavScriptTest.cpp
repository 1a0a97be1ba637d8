/*
 * Checks the script commands "ship navigate" and "set ship[n].field" against the dialog operations
 * they should match. `expectSameAsOperations` is given each command list together with the
 * matching calls on a fresh `Travellers` world. Another test runs commands whose rules also store
 * derived fields, and checks the clamped values and the notes. The last test lists commands that
 * must be refused, each with a text its message must contain, after the setup command "set
 * ship[1].speed 9".
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ImageBuilder.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "ships/ShipMisc.h"
#include "ships/ShipNavigation.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using S = ShipRecord;
using ships::NavigationNumber;

// Sol (0) at (100, 100) and Tau (1) at (300, 200) in a galaxy of factor 10;
// Falke (0) in orbit at Sol with drive 2, Kranich (1) in hyperspace to Tau,
// Werft (2) being built at Sol with drive 4.
struct Travellers {
    test::ImageBuilder b;
    // Sets the galaxy size factor to 10 and the two stars' coordinates. Ships 0 and 2 are placed
    // on Sol's coordinates. Ship 1 is in hyperspace toward Tau at (250, 150) with flight time 4.
    Travellers()
    {
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(10));
        b.star("Sol", 0);
        b.star("Tau", 1);
        for (const auto& [star, x, y] : {std::tuple{0, 100, 100}, std::tuple{1, 300, 200}}) {
            b.record<StarRecord>(star).set(StarRecord::kX, static_cast<std::int16_t>(x));
            b.record<StarRecord>(star).set(StarRecord::kY, static_cast<std::int16_t>(y));
        }
        b.player("Anna", "Volk");
        b.ship(0, S::kInOrbit, 0, "Falke");
        b.ship(0, S::kInHyperspace, 1, "Kranich");
        b.ship(0, S::kBeingBuilt, 0, "Werft");
        for (const int s : {0, 2}) {
            b.record<S>(s).set(S::kX, 100);
            b.record<S>(s).set(S::kY, 100);
        }
        b.record<S>(0).set(S::kDrive, 2);
        b.record<S>(2).set(S::kDrive, 4);
        b.record<S>(1).set(S::kX, 250);
        b.record<S>(1).set(S::kY, 150);
        b.record<S>(1).set(S::kFlightTime, 4);
    }
    SaveImage& image() { return b.image(); }
};

TEST(ShipNavScript, SameResultAsTheDialogs)
{
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&)> edit;
    };
    // After "ship navigate" and the ship, one number is a system and two are x and y. "status="
    // picks the status choice first: orbit is choice 0 and hyperspace choice 1. Speed goes through
    // the same commit as the dialog's number field.
    const Case cases[] = {
        {{"ship navigate 0 1"}, [](SaveImage& i) { ships::chooseSystem(i, 0, 1); }},
        {{"ship navigate 0 1 status=hyperspace speed=7"},
            [](SaveImage& i) {
                ships::chooseStatus(i, 0, 1);
                ships::chooseSystem(i, 0, 1);
                ships::commitNavigation(i, 0, NavigationNumber::Speed, "7");
            }},
        {{"ship navigate 1 900 -3"},
            [](SaveImage& i) {
                // For a ship in hyperspace, two numbers set its position; the negative y is
                // accepted as typed.
                ships::commitNavigation(i, 1, NavigationNumber::X, "900");
                ships::commitNavigation(i, 1, NavigationNumber::Y, "-3");
            }},
        {{"ship navigate 1 0 status=orbit"},
            [](SaveImage& i) {
                ships::chooseStatus(i, 1, 0);
                ships::chooseSystem(i, 1, 0);
            }},
        {{"ship navigate 2 40 50"}, // a ship being built keeps its system, not its position
            [](SaveImage& i) {
                // Ship 2 is being built, so coordinates change only its position fields and leave
                // its system as it is.
                ships::commitNavigation(i, 2, NavigationNumber::X, "40");
                ships::commitNavigation(i, 2, NavigationNumber::Y, "50");
            }},
        {{"set ship[0].status 2"}, [](SaveImage& i) { ships::chooseStatus(i, 0, 2); }},
        {{"set ship[1].x 600", "set ship[1].flight_time 0", "set ship[1].navigator_in_group 1"},
            [](SaveImage& i) {
                // Flight time 0 goes through the navigation commit, and navigator_in_group 1
                // matches one toggle from the ship's starting state.
                ships::commitNavigation(i, 1, NavigationNumber::X, "600");
                ships::commitNavigation(i, 1, NavigationNumber::FlightTime, "0");
                ships::toggleNavigator(i, 1);
            }},
        {{"set ship[0].design_turn 40000", "set ship[0].ai_mission 3", "set ship[0].just_completed 1"},
            [](SaveImage& i) {
                // design_turn 40000 goes through the same clamping commit as the dialog, and
                // design_date 35134 is the stored form of turn 135.
                ships::commitDesignTurn(i, 0, "40000");
                ships::commitAiMission(i, 0, "3");
                ships::toggleJustCompleted(i, 0);
            }},
        {{"set ship[0].design_date 35134"}, [](SaveImage& i) { ships::commitDesignTurn(i, 0, "135"); }},
    };
    test::expectSameAsOperations<Travellers>(cases);
}

TEST(ShipNavScript, ClampsAndNotesWhatTheRuleStoredBesides)
{
    Travellers t;
    // Setting status 1 sends ship 0 into hyperspace, and the rule also stores place 500, speed
    // drive + 1 and flight time 1. design_date 70000 is clamped to 65535.
    const script::RunResult r = runCommands(
        t.image(), {"set ship[0].status 1", "set ship[0].design_date 70000", "set ship[1].just_completed 0"});
    // `failure` is read only when the run did not succeed, to show its text.
    ASSERT_TRUE(r.ok()) << r.failure->text();
    const RecordRef<S> falke = record<S>(t.image(), 0);
    EXPECT_EQ(falke.get(S::kPlace), 500);
    EXPECT_EQ(falke.get(S::kSpeed), 3); // one more than its drive
    EXPECT_EQ(falke.get(S::kFlightTime), 1);
    EXPECT_EQ(falke.get(S::kDesignDate), 65535); // clamped, not wrapped
    std::string notes;
    for (const std::string& n : r.notes)
        notes += n + "\n";
    // The speed and flight time the status rule chose must be reported in the run's notes.
    EXPECT_NE(notes.find("ship 0 has speed 3 and flight time 1"), std::string::npos) << notes;
}

// Each command must be refused with a message containing the given text, and must leave the world
// unchanged after the setup command. The refusals cover unused ships or systems, ships being
// built, wrong counts of numbers, coordinates with orbit, position or speed fields of a ship in
// orbit, and statuses outside 0..2.
TEST(ShipNavScript, RefusedEditsChangeNothing)
{
    struct Case {
        std::string command;
        const char* message;
    };
    const Case cases[] = {
        {"ship navigate 7 1", "ship 7 is not in use"},
        {"ship navigate 2 1", "is being built or destroyed"},
        {"ship navigate 2 100 100 status=orbit", "is being built or destroyed"},
        {"ship navigate 0 5", "system 5 is not in use"},
        {"ship navigate 0 1 2 3", "give a system, or an x and a y"},
        {"ship navigate 0 50 60", "goes into orbit"},
        {"ship navigate 1 50 60 status=orbit", "goes into orbit"},
        {"ship navigate 1 0 status=docked", "status"},
        {"set ship[0].x 5", "is in orbit"},
        {"set ship[0].speed 5", "is in orbit"},
        {"set ship[0].navigator_in_group 1", "is in orbit"},
        {"set ship[2].status 0", "is being built or destroyed"},
        {"set ship[1].status 4", "0..2"},
    };
    test::expectRefusedAfter<Travellers>("set ship[1].speed 9", cases);
}

} // namespace
} // namespace kesr
