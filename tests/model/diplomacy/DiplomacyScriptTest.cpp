/*
 * Checks the script layer for diplomacy. Command lines run through runCommands must leave exactly
 * the image that the matching DiplomacyOps calls produce, report values and notes as text, and
 * refuse bad input with a message while the image stays as it was. Two forms are covered:
 * 'diplomacy P O ...' verbs, which name other civilizations by player number and refuse values out
 * of range, and 'set/get diplomacy[P].field[i]' paths. The paths index each field as the record
 * does and clamp relations, amounts and spy counts, but refuse a treaty status or mission out of
 * range. Every test starts from the Civilizations fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "diplomacy/DiplomacyOps.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using namespace diplomacy;

// Six civilizations, so that slots 5 and 6 of every page are empty; player 0 keeps
// 30 defensive agents (bit 7 of their byte set too) and 10 spies in each of slots
// 0..3, on different missions.
struct Civilizations {
    test::ImageBuilder b;
    // Builder and image live inside the fixture, so each instance is an independent six-player
    // save.
    Civilizations()
    {
        for (const char* name : {"Anna", "Bert", "Cleo", "Dana", "Emil", "Finn"})
            b.player(name);
        auto own = b.record<PlayerRecord>(0);
        own.set(PlayerRecord::kDefensiveAgents, 0x80 | 30);
        for (int s = 0; s < 4; ++s)
            own.set(PlayerRecord::kSpies, s, static_cast<std::uint8_t>((s % 3) << 6 | 10));
    }
    // Both accessors reach the builder's image in place, so edits through either are seen by the
    // test.
    SaveImage& image() { return b.image(); }
    RecordRef<PlayerRecord> player(int p) { return b.record<PlayerRecord>(p); }
};

TEST(DiplomacyScript, SameResultAsThePage)
{
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&)> edit;
    };
    const Case cases[] = {
        {{"diplomacy 2 5 relation -40"}, [](SaveImage& i) { commitRelation(i, 2, 5, "-40"); }},
        {{"diplomacy 0 3 treaty alliance", "diplomacy 4 1 treaty war"},
            [](SaveImage& i) {
                // Status names map to stored values: alliance is 2 and war is 6.
                setTreatyStatus(i, 0, 3, 2);
                setTreatyStatus(i, 4, 1, 6);
            }},
        {{"diplomacy 0 3 tribute 5", "diplomacy 0 3 tribute 10", "diplomacy 1 2 tribute 5", "diplomacy 1 2 tribute 0"},
            [](SaveImage& i) {
                // Pair 0/3 toggles five, then ten percent, ending at 2. Pair 1/2 goes to five and
                // back to none through 'tribute 0'; that nets no change, so it has no call here.
                toggleTribute(i, 0, 3, Tribute::FivePercent);
                toggleTribute(i, 0, 3, Tribute::TenPercent);
            }},
        {{"diplomacy 1 4 research -5", "diplomacy 1 4 trade 100 mirror"},
            [](SaveImage& i) {
                // research without mirror writes only player 1's side; trade with mirror writes
                // both.
                commitAmount(i, 1, 4, Amount::Research, "-5", false);
                commitAmount(i, 1, 4, Amount::Trade, "100", true);
            }},
        {{"diplomacy 3 spies 1 40 mission=hide", "diplomacy 0 spies 5 7"},
            [](SaveImage& i) {
                // In the verb form the spy target is a player number mapped to a slot: player 1 is
                // slot 1 of player 3, player 5 is slot 4 of player 0. mission=hide is mission 2.
                commitSpies(i, 3, 1, "40");
                setMission(i, 3, 1, 2);
                commitSpies(i, 0, 4, "7");
            }},
        {{"diplomacy 0 recall-agents"}, [](SaveImage& i) { recallAllAgents(i, 0); }},
        {{"diplomacy 0 remove-agents"}, [](SaveImage& i) { removeAllAgents(i, 0); }},
        {{"set diplomacy[0].relation[2] -150", "set diplomacy[3].relation[4] 55"},
            [](SaveImage& i) {
                // The path form clamps -150 the way a typed relation does, where the verb form
                // would refuse it.
                commitRelation(i, 0, 2, "-150");
                commitRelation(i, 3, 4, "55");
            }},
        {{"set diplomacy[0].treaty_status[1] 4", "set diplomacy[0].tribute[1] 2", "set diplomacy[1].trade_treaty[0] 1",
             "set diplomacy[2].research_treaty[5] 1"},
            [](SaveImage& i) {
                // tribute 2 from none equals checking the ten-percent box. Writing 1 into a clear
                // treaty flag equals one toggle, and since the flag is mirrored, player 2's entry
                // 5 matches toggling from player 5's side.
                setTreatyStatus(i, 0, 1, 4);
                toggleTribute(i, 0, 1, Tribute::TenPercent);
                toggleTradeTreaty(i, 0, 1);
                toggleResearchTreaty(i, 5, 2);
            }},
        // An amount set alone leaves the other side's as it was.
        {{"set diplomacy[0].research_amount[1] 300", "set diplomacy[1].trade_amount[0] -7"},
            [](SaveImage& i) {
                // 300 clamps to 127, as for a typed amount.
                commitAmount(i, 0, 1, Amount::Research, "300", false);
                commitAmount(i, 1, 0, Amount::Trade, "-7", false);
            }},
        {{"set diplomacy[0].spies[2] 70", "set diplomacy[0].spy_mission[4] 1", "set diplomacy[0].defensive_agents 9"},
            [](SaveImage& i) {
                // Here the spies index is a slot; 70 clamps to 63 while slot 2's mission bits
                // stay.
                commitSpies(i, 0, 2, "70");
                setMission(i, 0, 4, 1);
                commitDefensiveAgents(i, 0, "9");
            }},
        {{"set diplomacy[0].ignored 6", "set diplomacy[0].ignored 36"},
            [](SaveImage& i) {
                // ignored takes a whole mask: 6 sets bits 1 and 2, then 36 replaces it with bits 2
                // and 5, so the bit for player 1 does not survive.
                setIgnored(i, 0, 2, true);
                setIgnored(i, 0, 5, true);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.front());
        Civilizations scripted;
        // The scripted and the directly edited image come from separate fixtures built the same
        // way.
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        ASSERT_TRUE(r.ok()) << r.failure->text();
        Civilizations edited;
        c.edit(edited.image());
        EXPECT_TRUE(scripted.image() == edited.image());
        Civilizations untouched;
        // A third, untouched fixture shows the case really changes something; otherwise the
        // equality above would hold for a script that did nothing.
        EXPECT_FALSE(scripted.image() == untouched.image()) << "the case changes something";
    }
}

TEST(DiplomacyScript, PairsAgreeOnBothSides)
{
    Civilizations c;
    // Only the three get lines produce output, in order.
    const script::RunResult r = runCommands(c.image(),
        {"diplomacy 2 5 relation -40", "diplomacy 0 recall-agents", "diplomacy 1 4 trade 100 mirror",
            "diplomacy 1 4 research 9", "get diplomacy[5].relation[2]", "get diplomacy[0].defensive_agents",
            "get diplomacy[0].defensive_agent_bits"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    // Both sides hold -40, level "Unruhig"; 30 agents and 40 spies make 63 agents, 7 are lost.
    EXPECT_EQ(r.output, (std::vector<std::string>{"-40", "63", "2"}));
    // The third output, 2, is bits 6..7 of the agents byte, where the fixture set 0x80; player 5's
    // stored relation lies in band 11.
    EXPECT_EQ(levelEntry(c.player(5).get(PlayerRecord::kRelation, 2)), 11);
    EXPECT_EQ(c.player(4).get(PlayerRecord::kTradeAmount, 1), 100);
    EXPECT_EQ(c.player(4).get(PlayerRecord::kResearchAmount, 1), 0) << "without mirror the other side keeps its amount";
    const std::vector<std::string> notes = {"line 1: players 2 and 5: relation -40, level entry 11",
        "line 2: player 0: 7 spies are lost beyond 63 defensive agents"};
    EXPECT_EQ(r.notes, notes);
}

TEST(DiplomacyScript, SpyBytesShowTheirCountAndMissionApart)
{
    Civilizations c;
    // 0x85 in slot 0 reads back as count 5 and mission 2 through two separate paths.
    c.player(0).set(PlayerRecord::kSpies, 0, 0x85);
    const script::RunResult r = runCommands(c.image(),
        {"get diplomacy[0].spies[0]", "get diplomacy[0].spy_mission[0]", "set diplomacy[0].spies[0] 7",
            "set diplomacy[0].defensive_agents 99"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    EXPECT_EQ(r.output, (std::vector<std::string>{"5", "2"}));
    EXPECT_EQ(c.player(0).get(PlayerRecord::kSpies, 0), 0x87) << "the mission stays";
    EXPECT_EQ(c.player(0).get(PlayerRecord::kDefensiveAgents), 0x80 | 63) << "bit 7 stays";
    // Clamping through a path produces a note naming the path and both numbers, not a failure.
    EXPECT_EQ(r.notes, (std::vector<std::string>{"line 4: diplomacy[0].defensive_agents: 99 clamped to 63"}));
}

TEST(DiplomacyScript, RefusedCommandsSayWhyAndChangeNothing)
{
    struct Case {
        const char* command;
        const char* message;
    };
    // Players 6 and 7 lie inside the eight-record table but not among six players and are refused
    // as unused, while 8 fails the argument's range. Bits 0 and 7 of ignored name player 0 itself
    // and player 7, which is not in use.
    const Case cases[] = {
        {"diplomacy 0 0 relation 5", "player 0 has no diplomacy with itself"},
        {"diplomacy 0 7 relation 5", "player 7 is not in use"},
        {"diplomacy 6 0 treaty war", "player 6 is not in use"},
        {"diplomacy 0 8 relation 5", "O takes 0..7, not 8"},
        {"diplomacy 0 1 relation 101", "V takes -100..100, not 101"},
        {"diplomacy 0 1 treaty truce", "STATUS: 'truce' is not one of nothing, non_aggression, alliance"},
        {"diplomacy 0 1 tribute 7", "PERCENT: '7' is not one of 0, 5, 10"},
        {"diplomacy 1 4 trade 300", "AMOUNT takes -128..127, not 300"},
        {"diplomacy 1 4 trade 3 both", "MIRROR: 'both' is not one of mirror"},
        {"diplomacy 0 spies 0 5", "player 0 has no diplomacy with itself"},
        {"diplomacy 0 spies 1 64", "N takes 0..63, not 64"},
        {"diplomacy 0 spies 1 6 mission=dance", "mission: 'dance' is not one of spy, sabotage, hide"},
        {"diplomacy 6 recall-agents", "player 6 is not in use"},
        {"diplomacy 0 1 relashun 5", "no diplomacy command has this form; the forms are: diplomacy P O relation V"},
        {"set diplomacy[0].relation[0] 5", "player 0 has no diplomacy with itself"},
        {"set diplomacy[0].treaty_status[6] 1", "player 6 is not in use"},
        {"set diplomacy[0].treaty_status[1] 7", "diplomacy.treaty_status takes 0..6, not 7"},
        {"set diplomacy[0].spies[5] 1", "slot 5 of player 0 holds no civilization (slots 0..4 do)"},
        {"set diplomacy[0].spy_mission[6] 1", "slot 6 of player 0 holds no civilization"},
        {"set diplomacy[0].spy_mission[0] 3", "diplomacy.spy_mission takes 0..2, not 3"},
        {"set diplomacy[0].ignored 1", "bit 0 names the civilization itself"},
        {"set diplomacy[0].ignored 128", "bit 7 names no civilization"},
        {"set diplomacy[0].defensive_agent_bits 1", "not editable yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Civilizations civs;
        const SaveImage before = civs.image();
        // The valid relation line runs first. Since the image must equal its state before the run,
        // that earlier write does not remain after the later refusal.
        const script::RunResult r = runCommands(civs.image(), {"diplomacy 0 1 relation 20", c.command});
        ASSERT_FALSE(r.ok());
        // Messages are matched as substrings, so each expected text need only appear somewhere in
        // the failure.
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        EXPECT_TRUE(civs.image() == before);
    }
}

} // namespace
} // namespace kesr
