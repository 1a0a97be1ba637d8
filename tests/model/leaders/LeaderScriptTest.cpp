/*
 * Runs the leader script commands, the "leader N ..." verbs and "set leader[N].field", through
 * runCommands and compares the results with the leaders functions called directly. The Leaders
 * fixture builds the same small two-player image for every run, so a scripted image and a directly
 * edited image can be compared byte for byte. Other tests check that the turns field reads and
 * writes the value the page shows, and that refused commands report a reason and change nothing. A
 * last test requires that long random command sequences on each demo save leave no dangling
 * reference and no error finding.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "ImageBuilder.h"
#include "records/ImageOps.h"
#include "hub/Check.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "leaders/LeaderOps.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using namespace leaders;

// Two civilizations with a colony each on Sol and Tau, a ship each; leader 3 commands
// Anna's ship, leader 4 governs Tau for Bert, leader 5 is a hero lost on Sol, leader 6
// waits for hire with 10 turns stored, leader 7 sits in Anna's pool; the rest are available.
struct Leaders {
    test::ImageBuilder b;
    // Star and ship indices returned by the builder, used by later placements.
    int sol, tau, annasShip, bertsShip;
    Leaders()
    {
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        // Every colony-leader byte of both stars starts as kNoLeader, so only the bytes written
        // below name a leader.
        for (int s : {sol, tau})
            for (int p = 0; p < 8; ++p)
                b.record<StarRecord>(s).set(StarRecord::kColonyLeaders, p, StarRecord::kNoLeader);
        // Anna becomes player 0 and Bert player 1, matching the employers 0 and 1 used below.
        b.player("Anna");
        b.player("Bert");
        const int earth = b.planet(sol, 0);
        const int mars = b.planet(tau, 2);
        b.colony(0, earth);
        b.colony(1, mars);
        b.setHomePlanet(0, earth);
        b.setHomePlanet(1, mars);
        annasShip = b.ship(0, 0, sol);
        bertsShip = b.ship(1, 0, tau);
        // Every leader slot first becomes available with no employer and no location, even indices
        // as officers and odd ones as colony leaders. The put calls then override leaders 3 to 7.
        for (int l = 0; l < LeaderRecord::kLayout.capacity; ++l) {
            b.leader(
                l, l % 2 == 0 ? LeaderRecord::kShipOfficer : LeaderRecord::kColonyLeader, LeaderRecord::kNoLocation);
            b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
            b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
        }
        // Each assignment writes both sides: the leader's location and the record that names him
        // back.
        put(3, LeaderRecord::kShipOfficer, LeaderRecord::kAssigned, 0, annasShip);
        b.record<ShipRecord>(annasShip).set(ShipRecord::kCommander, 3);
        put(4, LeaderRecord::kColonyLeader, LeaderRecord::kAssigned, 1, tau);
        b.record<StarRecord>(tau).set(StarRecord::kColonyLeaders, 1, 4);
        put(5, LeaderRecord::kShipOfficer, LeaderRecord::kLost, -1, sol);
        // Sol carries the hero mark to match lost leader 5 placed on it.
        b.record<StarRecord>(sol).set(StarRecord::kSpecial, StarRecord::kSpecialHero);
        put(6, LeaderRecord::kColonyLeader, LeaderRecord::kWaitingForHire, -1, -1);
        // Ten stored turns, which the page shows as 20.
        b.record<LeaderRecord>(6).set(LeaderRecord::kTurns, 10);
        put(7, LeaderRecord::kShipOfficer, 0, 0, -1);
        compactStars(b.image(), false);
        compactPlanets(b.image(), false);
        // The global colony count matches the two colonies built above.
        b.fields().set(ImageRecord::kColonyCount, 2);
    }
    // b.leader writes profession and location, then status and employer are set; the employer is
    // narrowed to the record's 8-bit field.
    void put(int l, std::uint8_t profession, std::int8_t status, int employer, int location)
    {
        b.leader(l, profession, static_cast<std::int16_t>(location));
        b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, status);
        b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, static_cast<std::int8_t>(employer));
    }
    SaveImage& image() { return b.image(); }
};

TEST(LeaderScript, SameResultAsThePageAndItsOk)
{
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&, Questions&)> edit;
    };
    // Each case pairs a script with direct calls that are expected to give the same image.
    const Case cases[] = {
        {{"leader 3 employ 1"}, [](SaveImage& i, Questions&) { setEmployer(i, 3, 1); }},
        {{"leader 7 employ none", "leader 4 employ 0"},
            [](SaveImage& i, Questions&) {
                setEmployer(i, 7, -1);
                setEmployer(i, 4, 0);
            }},
        {{"leader 7 status 1", "leader 7 assign 0"},
            [](SaveImage& i, Questions&) {
                setStatus(i, 7, 1);
                setLocation(i, 7, 0);
            }},
        {{"leader 5 assign 1"}, [](SaveImage& i, Questions&) { setLocation(i, 5, 1); }},
        {{"leader 3 status -2", "leader 6 status -1", "leader 4 status 4"},
            [](SaveImage& i, Questions&) {
                setStatus(i, 3, -2);
                setStatus(i, 6, -1);
                setStatus(i, 4, 4);
            }},
        {{"leader 3 skill navigator on", "leader 3 skill assassin-expert on", "leader 4 skill medicine on",
             "leader 4 skill medicine off"},
            [](SaveImage& i, Questions&) {
                // The medicine on and off for leader 4 cancel out, so the direct edit only sets
                // leader 3's skills: navigator is bit 40 and assassin-expert is bit 1.
                setSkill(i, 3, 40, true);
                setSkill(i, 3, 1, true);
            }},
        {{"answer yes", "leader release-all"}, [](SaveImage& i, Questions& q) { releaseAll(i, q); }},
        {{"set leader[3].name Kira", "set leader[3].title \"die Kühne\"", "set leader[3].portrait 12"},
            [](SaveImage& i, Questions&) {
                commitText(i, 3, TextField::Name, "Kira");
                // The ü of the script reaches the image as the single byte 0xFC that this direct
                // commit writes.
                commitText(i, 3, TextField::Title, "die K\xfchne");
                setPortrait(i, 3, 12);
            }},
        {{"set leader[3].experience 20000", "set leader[8].hire_cost 200", "set leader[6].turns 25"},
            [](SaveImage& i, Questions&) {
                // Numbers are committed as text, the same form the script passes.
                commitNumber(i, 3, Number::Experience, "20000");
                commitNumber(i, 8, Number::HireCost, "200");
                commitNumber(i, 6, Number::Turns, "25");
            }},
        {{"set leader[3].profession 1", "set leader[4].employer 0", "set leader[7].status 1",
             "set leader[7].location 0"},
            [](SaveImage& i, Questions&) {
                setProfession(i, 3, 1);
                setEmployer(i, 4, 0);
                setStatus(i, 7, 1);
                setLocation(i, 7, 0);
            }},
        {{"set leader[3].skills \"03 00 00 00 00 02 00\""},
            [](SaveImage& i, Questions&) {
                // The hex string's byte 0 is 0x03, giving bits 0 and 1, and byte 5 is 0x02, giving
                // bit 5*8+1 = 41.
                setSkill(i, 3, 0, true);
                setSkill(i, 3, 1, true);
                setSkill(i, 3, 41, true);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.back());
        Leaders scripted;
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        // The failure text is built only when the script failed, so r.failure is present whenever
        // it is used.
        ASSERT_TRUE(r.ok()) << r.failure->text();

        Leaders paged;
        // Only the release-all case asks a question; the other edits ignore the answers.
        ScriptedAnswers answers{Answer::Yes};
        c.edit(paged.image(), answers);
        // The scripted image must equal the direct edits followed by cleanUp.
        cleanUp(paged.image());
        EXPECT_TRUE(scripted.image() == paged.image());
        const auto dangling = danglingReferences(scripted.image());
        EXPECT_TRUE(dangling.empty()) << dangling.front();
    }
}

// A waiting leader shows 30 - the stored turns: get and set both take what is shown.
TEST(LeaderScript, TurnsReadAsThePageShowsThem)
{
    Leaders w;
    const script::RunResult r
        = runCommands(w.image(), {"get leader[6].turns", "set leader[6].turns 25", "get leader[6].turns"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    ASSERT_EQ(r.output.size(), 2u);
    EXPECT_EQ(r.output[0], "20");
    // The shown 25 is stored as 30 - 25 = 5 turns, and reading it back gives 25 again.
    EXPECT_EQ(r.output[1], "25");
}

TEST(LeaderScript, RefusalsSayWhyAndChangeNothing)
{
    struct Case {
        std::vector<std::string> commands;
        std::string message;
    };
    // Only two players exist, so player 4 is unused. Leader 5 is lost with no employer, and leader
    // 7 sits in the pool with status 0. A release-all without a prior answer fails on its
    // unanswered question, and the byte 0x80 in the seventh skill byte is bit 6*8+7 = 55.
    const Case cases[] = {
        {{"leader 3 employ 4"}, "player 4 is not in use"},
        {{"leader 5 employ 0"}, "leader 5 with status 5 has no employer to change"},
        {{"leader 3 assign 1"}, "ship 1 is no place for leader 3 (ships of its employer)"},
        {{"leader 4 assign 0"}, "system 0 is no place for leader 4"},
        {{"leader 7 assign 0"}, "leader 7 with status 0 is sent nowhere"},
        {{"leader 3 status 2"}, "status 2 is none the page offers (-2, -1, 0, 1, 4, 5)"},
        {{"set leader[3].status 3"}, "status 3 is none the page offers"},
        {{"leader 3 skill medicine on"}, "medicine is no skill of a ship officer"},
        {{"leader 4 skill flying on"}, "'flying'"},
        {{"leader release-all"}, "unanswered question 4000"},
        {{"answer no", "leader release-all"}, "the leaders stay as they are"},
        {{"set leader[7].turns 5"}, "leader 7 with status 0 counts no turns"},
        {{"set leader[3].hire_cost 5"}, "leader 3 with status 1 is hired already"},
        {{"set leader[3].skills \"00 00 00 00 00 00 80\""}, "bit 55 is no skill of a ship officer"},
        {{"set leader[3].skills 00"}, "skills take 7 bytes"},
        {{"leader 67 status 0"}, "L takes 0..66, not 67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.back());
        Leaders w;
        // Copy taken before the run, so that a refused script, including one preceded by "answer
        // no", can be shown to change no byte.
        const SaveImage before = w.image();
        const script::RunResult r = runCommands(w.image(), c.commands);
        ASSERT_FALSE(r.ok());
        // The message only has to contain the expected text, not equal it.
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        EXPECT_TRUE(w.image() == before);
    }
}

// Many scripted edits of every kind on each demo save, refused ones included:
// afterwards no record names a leader who is somewhere else.
TEST(LeaderScript, LongSequencesLeaveNoDanglingReference)
{
    const std::vector<std::string> skills = {"navigator", "assassin", "medicine-expert", "trader", "weaponry-expert"};
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        SaveImage image = demo::makeDemoSave(slot);
        // Each demo save must start with no error, so any error found later comes from the edits.
        ASSERT_EQ(checkImage(image).errors(), 0);
        // The generator is seeded with the slot number, so every slot replays the same sequence on
        // each run.
        std::mt19937 draw(static_cast<unsigned>(slot));
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw); };
        // The statuses the page offers; statuses 2 and 3 are refused, as the refusal test shows.
        const int statuses[] = {-2, -1, 0, 1, 4, 5};
        int done = 0;
        for (int n = 0; n < 600; ++n) {
            // The leader index always lies in range; the edit's arguments may not.
            const std::string l = std::to_string(pick(0, kLeaders - 1));
            std::vector<std::string> script;
            switch (pick(0, 7)) {
            case 0:
                // One draw in four uses "none"; otherwise players 0..7 are drawn, including unused
                // ones.
                script = {"leader " + l + " employ " + (pick(0, 3) == 0 ? "none" : std::to_string(pick(0, 7)))};
                break;
            case 1:
                // Locations -1..40 include "nowhere" and indices no ship or system may accept.
                script = {"leader " + l + " assign " + std::to_string(pick(-1, 40))};
                break;
            case 2:
                script = {"leader " + l + " status " + std::to_string(statuses[pick(0, 5)])};
                break;
            case 3:
                script = {"leader " + l + " skill " + skills[static_cast<std::size_t>(pick(0, 4))]
                    + (pick(0, 1) ? " on" : " off")};
                break;
            case 4:
                script = {"set leader[" + l + "].profession " + std::to_string(pick(0, 1))};
                break;
            case 5:
                script = {"set leader[" + l + "].location " + std::to_string(pick(-1, 40))};
                break;
            case 6:
                script = {"set leader[" + l + "].employer " + std::to_string(pick(-1, 7))};
                break;
            default:
                // Release-all comes up about once in 21 draws, after answering yes; otherwise
                // turns 0..40 are set, some beyond 30.
                script = pick(0, 20) == 0
                    ? std::vector<std::string>{"answer yes", "leader release-all"}
                    : std::vector<std::string>{"set leader[" + l + "].turns " + std::to_string(pick(0, 40))};
            }
            // Refused commands are counted rather than asserted, since a refusal must still leave
            // the references consistent.
            done += runCommands(image, script).ok() ? 1 : 0;
        }
        EXPECT_GT(done, 100) << "most edits should be ones the page allows";
        const std::vector<std::string> dangling = danglingReferences(image);
        EXPECT_TRUE(dangling.empty()) << dangling.front();
        // Warnings are allowed; only findings of Error severity fail the test.
        for (const Finding& f : checkImage(image).findings)
            EXPECT_NE(f.severity, Severity::Error) << f.table << "[" << f.index << "]." << f.field << ": " << f.message;
    }
}

} // namespace
} // namespace kesr
