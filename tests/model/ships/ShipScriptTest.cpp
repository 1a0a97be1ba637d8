/*
 * Checks that the ship commands of the script language give the same image as the ship operations
 * they stand for. Each case of the first test pairs script lines with an edit function calling
 * those operations, and test::expectSameAsOperations takes both over Fleet images. The second test
 * lists commands that must be refused, each with the text its message should hold. Fleet builds
 * the same stars, players, ships and officers in its constructor, so every Fleet object starts
 * from that state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using S = ShipRecord;

// Anna (0) and Bert (1, crew bonus); Falke (0) in orbit at Sol, Kranich (1) in
// hyperspace; officer 3 in Anna's pool, leader 4 dead.
struct Fleet {
    test::ImageBuilder b;
    Fleet()
    {
        b.star("Sol", 0);
        b.star("Tau", 1);
        b.record<StarRecord>(1).set(StarRecord::kX, 200);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        // Sets the warlord flag on Bert (player 1), the crew bonus named above. Kranich, Bert's
        // ship, is the one the crew_level cases edit.
        b.record<PlayerRecord>(1).set(PlayerRecord::kWarlord, 1);
        b.ship(0, S::kInOrbit, 0, "Falke");
        b.ship(1, S::kInHyperspace, 1, "Kranich");
        b.leader(3, LeaderRecord::kShipOfficer, -1, "Kern");
        // Employer 0 puts Kern in Anna's pool, so he can take command of Falke, Anna's ship.
        b.record<LeaderRecord>(3).set(LeaderRecord::kEmployer, 0);
        b.leader(4, LeaderRecord::kShipOfficer, -1, "Tot");
        // Tot is a ship officer as well but marked dead, so 'ship commander 0 4' is refused as no
        // living ship officer.
        b.record<LeaderRecord>(4).set(LeaderRecord::kStatus, LeaderRecord::kDead);
    }
    SaveImage& image() { return b.image(); }
};

TEST(ShipScript, SameResultAsTheOperations)
{
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&)> edit;
    };
    // For Kranich the script's crew_level 4 matches chooseCrew with 3, and level 0 is refused
    // below, so the two count that ship's levels one apart.
    const Case cases[] = {
        {{"ship new"}, [](SaveImage& i) { ships::newShip(i, -1); }},
        {{"ship new copy=1"}, [](SaveImage& i) { ships::newShip(i, 1); }},
        {{"ship remove 1"}, [](SaveImage& i) { ships::removeShip(i, 1); }},
        {{"ship move 1 150 30"}, [](SaveImage& i) { ships::moveShip(i, 1, 150, 30); }},
        {{"ship orbit 0 1"}, [](SaveImage& i) { ships::orbitShip(i, 0, 1); }},
        {{"ship commander 0 3"}, [](SaveImage& i) { ships::setCommander(i, 0, 3, true); }},
        {{"ship commander 0 3 --no-hire"}, [](SaveImage& i) { ships::setCommander(i, 0, 3, false); }},
        {{"ship special 0 add 5", "ship special 0 add 7", "ship special 0 remove 5"},
            [](SaveImage& i) {
                // Adding fills the next slot: 5 goes to slot 0 and 7 to slot 1. Removing 5 writes
                // 0 into slot 0, where it sat.
                ships::chooseSpecial(i, 0, 0, 5);
                ships::chooseSpecial(i, 0, 1, 7);
                ships::chooseSpecial(i, 0, 0, 0);
            }},
        {{"ship weapon 0 2 3 4 1 1 4"},
            [](SaveImage& i) {
                // The line reads ship 0, slot 2, weapon 3, count 4, then a 1 for chooseWeapon's
                // last argument, then modifications 1 and 4. The script counts these from one and
                // tickModification from zero, so they become 0 and 3. kept carries what
                // chooseWeapon remembered into both ticks.
                ships::Remembered kept{};
                ships::chooseWeapon(i, 0, 2, 3, 1, kept);
                ships::commitCount(i, 0, 2, "4");
                ships::tickModification(i, 0, 2, 0, true, kept);
                ships::tickModification(i, 0, 2, 3, true, kept);
            }},
        {{"set ship[0].owner 1"}, [](SaveImage& i) { ships::setOwner(i, 0, 1); }},
        {{"set ship[0].owner 12", "set ship[0].ship_type 2"},
            [](SaveImage& i) {
                ships::setOwner(i, 0, 12);
                ships::setShipType(i, 0, 2);
            }},
        {{"set ship[1].crew_level 4"}, [](SaveImage& i) { ships::chooseCrew(i, 1, 3); }},
        {{"set ship[0].crew_experience 900", "set ship[0].hull_size 5", "set ship[0].name Sturmvogel"},
            [](SaveImage& i) {
                // commitNumber and commitName take the value as text, the form the script line
                // gives it.
                ships::commitNumber(i, 0, ships::Number::Experience, "900");
                ships::setDesign(i, 0, ships::Design::Hull, 5);
                ships::commitName(i, 0, "Sturmvogel");
            }},
    };
    test::expectSameAsOperations<Fleet>(cases);
}

TEST(ShipScript, RefusedEditsChangeNothing)
{
    struct Case {
        std::string command;
        const char* message;
    };
    const Case cases[] = {
        {"ship remove 7", "ship 7 is not in use"},
        {"ship move 0 10 10", "is not in hyperspace or leaving"},
        {"ship orbit 1 0", "is not in orbit"},
        {"ship orbit 0 5", "system 5 is not in use"},
        {"ship commander 0 4", "leader 4 is no living ship officer"},
        {"ship weapon 0 0 14 2 0 1", "weapon 14 takes no modification 1"},
        {"ship weapon 0 0 3 2 0 1 2", "exclude each other"},
        {"ship special 0 remove 9", "carries no special system 9"},
        {"set ship[0].owner 3", "owner 3 is no civilization of this game"},
        {"set ship[1].crew_level 0", "one level higher"},
        {"set ship[0].ship_type 5", "ship.ship_type takes 0..4, not 5"},
    };
    // Each refused command is tried after 'set ship[0].picture 9', so a refusal is checked on an
    // image that already carries an edit.
    test::expectRefusedAfter<Fleet>("set ship[0].picture 9", cases);
}

} // namespace
} // namespace kesr
