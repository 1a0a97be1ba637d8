/*
 * Checks the repair, remaining-strength, special-ready and automatic-edit commands of the script
 * language against the ship tool operations. The first test pairs command lists with operation
 * calls for test::expectSameAsOperations. The second lists refused commands, each tried after
 * 'ship repair 0'. The third reads three values back with get. In Fleet, Falke is the only ship
 * given damage, armour, a shield, a filled weapon slot and a special system, so most cases edit
 * ship 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "core/Questions.h"
#include "ships/ShipAuto.h"
#include "ships/ShipDamage.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using S = ShipRecord;

// Anna (0) and Bert (1); Falke (0), Anna's damaged destroyer with a shield and
// a laser slot; Kranich (1), Bert's cruiser; Qualle (2), an amoeba (owner 10).
struct Fleet {
    test::ImageBuilder b;
    Fleet()
    {
        b.star("Sol", 0);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        b.ship(0, S::kInOrbit, 0, "Falke");
        b.ship(1, S::kInOrbit, 0, "Kranich");
        b.ship(10, S::kInOrbit, 0, "Qualle");
        // falke writes straight into ship 0's record, and the get test reads back the values set
        // here.
        RecordRef<S> falke = b.record<S>(0);
        falke.set(S::kHullSize, 1);
        falke.set(S::kArmour, 3);
        falke.set(S::kShield, 1);
        falke.set(S::kDrive, 2);
        falke.set(S::kStructureDamage, 30);
        falke.set(S::kShieldDamage, 50);
        falke.set(S::kSlotWeapon, 0, 3);
        falke.set(S::kSlotCount, 0, 4);
        falke.set(S::kSlotIntact, 0, 1);
        falke.bytes(S::kSpecialSystems)[0] = 0x20; // special system 5
        // The same bit in the damaged set marks special system 5 as damaged. So special_ready[0]
        // reads 0, and special_ready[1] is refused because Falke carries only one system.
        falke.bytes(S::kDamagedSpecialSystems)[0] = 0x20;
        // Kranich gets a hull and armour but no shield, so shield_left on ship 1 is refused.
        b.record<S>(1).set(S::kHullSize, 2);
        b.record<S>(1).set(S::kArmour, 1);
    }
    SaveImage& image() { return b.image(); }
};

TEST(ShipToolsScript, SameResultAsTheOperations)
{
    using namespace ships;
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&)> edit;
    };
    // 'ship repair all' matches repairShip on ship 0 alone because the fixture sets damage only on
    // Falke.
    const Case cases[] = {
        {{"ship repair 0"}, [](SaveImage& i) { repairShip(i, 0); }},
        {{"ship repair all"}, [](SaveImage& i) { repairShip(i, 0); }},
        {{"set ship[0].structure_left 35", "set ship[0].shield_left 1", "set ship[0].slot_intact[0] 9"},
            [](SaveImage& i) {
                // The remaining values come as text, the form commitRemaining and commitIntact
                // take, just as the script line gives them.
                commitRemaining(i, 0, Part::Structure, "35");
                commitRemaining(i, 0, Part::Shield, "1");
                commitIntact(i, 0, 0, "9");
            }},
        {{"set ship[0].special_ready[0] 1"}, [](SaveImage& i) { setSpecialReady(i, 0, 0, true); }},
        {{"ship auto all hull=all:4 owner=1:0 crew=all:2 damage-structure=percent:50 damage-drive=points:3"},
            [](SaveImage& i) {
                AutoSettings s;
                s.filter = kPickAll;
                s.fromOf(AutoRow::Hull) = kFromAll;
                s.toOf(AutoRow::Hull) = 4;
                // owner=1:0 becomes the first value plus 1 on the from side and 0 on the target
                // side, so a player owner's script number is its row position.
                s.fromOf(AutoRow::Owner) = kFromFirstValue + 1;
                s.toOf(AutoRow::Owner) = 0;
                s.fromOf(AutoRow::Crew) = kFromAll;
                s.toOf(AutoRow::Crew) = 2;
                s.damageOf(Part::Structure) = {DamageMode::Percent, 50};
                s.damageOf(Part::Drive) = {DamageMode::Points, 3};
                applyAuto(i, s);
            }},
        {{"ship auto monsters owner=10:8 builder=all:14 picture=7"},
            [](SaveImage& i) {
                AutoSettings s;
                s.filter = kPickMonsters;
                // Monster owners 10 and 8, and builder 14, are turned into row positions by
                // ownerPosition for a game of two players. The from side then adds
                // kFromFirstValue, as for player owners.
                s.fromOf(AutoRow::Owner) = kFromFirstValue + ownerPosition(10, 2);
                s.toOf(AutoRow::Owner) = ownerPosition(8, 2);
                s.fromOf(AutoRow::Builder) = kFromAll;
                s.toOf(AutoRow::Builder) = ownerPosition(14, 2);
                s.picture = 7;
                applyAuto(i, s);
            }},
        {{"answer yes", "ship auto player1 --remove"},
            [](SaveImage& i) {
                // 'answer yes' queues the answer the removal asks for. player1 becomes
                // kPickFirstCivilization + 1, so players count from zero and player1 is Bert.
                ScriptedAnswers yes{Answer::Yes};
                removePicked(i, kPickFirstCivilization + 1, yes);
            }},
    };
    test::expectSameAsOperations<Fleet>(cases);
}

TEST(ShipToolsScript, RefusedEditsChangeNothing)
{
    struct Case {
        std::string command;
        const char* message;
    };
    // With only players 0 and 1, player2 names no civilization. 'ship auto all --remove' has no
    // queued answer, so its question stays unanswered.
    const Case cases[] = {
        {"ship repair 7", "ship 7 is not in use"},
        {"ship auto player2 hull=all:1", "no such civilization"},
        {"ship auto all owner=3:0", "owner 3 is no owner of this game"},
        {"ship auto all damage-shield=percent:1000", "per cent takes 0..999"},
        {"ship auto all damage-shield=half:10", "'half' is not one of percent, points"},
        {"ship auto all damage-shield=10", "is not TAG:N"},
        {"ship auto all --remove", "unanswered question 3800"},
        {"set ship[1].shield_left 1", "ship 1 has no shield"},
        {"set ship[0].special_ready[1] 0", "has no special system 2"},
    };
    test::expectRefusedAfter<Fleet>("ship repair 0", cases);
}

TEST(ShipToolsScript, RemainingStrengthReadsAsTheDialogShowsIt)
{
    Fleet f;
    // A fresh Fleet, so Falke's damage is still in place when read.
    const script::RunResult r = runCommands(
        f.image(), {"get ship[0].structure_left", "get ship[0].shield_left", "get ship[0].special_ready[0]"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    ASSERT_EQ(r.output.size(), 3u);
    EXPECT_EQ(r.output[0], "10"); // 40 - 30
    EXPECT_EQ(r.output[1], "1");  // half of 2.5
    EXPECT_EQ(r.output[2], "0");  // destroyed
}

} // namespace
} // namespace kesr
