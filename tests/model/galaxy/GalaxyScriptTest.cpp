/*
 * Checks that galaxy script commands leave a save image byte for byte equal to calling the galaxy
 * page's operations directly and then its OK step, applyChanges. Every case builds the fixture
 * twice: runCommands edits one copy, and the matching operations edit the other with a shared
 * LaneList and a queue of ScriptedAnswers. The page path must consume every queued answer. The
 * script path answers questions with "answer" commands. Refused commands must report their reason,
 * and a failed run must leave the image exactly as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/ImageOps.h"
#include "core/Random.h"
#include "galaxy/GalaxyAuto.h"
#include "galaxy/GalaxyOps.h"
#include "map/Lanes.h"
#include "galaxy/Pickers.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using namespace galaxy;

// A galaxy of factor 20 with three systems (Tau with two planets), a black hole
// that blocks lanes, a nebula and two civilizations.
struct Galaxy {
    // The builder owns the image. Every other member is an index into its tables.
    test::ImageBuilder b;
    // Star indices as returned by b.star. The last one is the black hole.
    int sol, tau, vega, hole;
    // Builds two players and four stars: a plain star, Tau with two planets (orbits 0 and 3), a
    // third star and a black hole. All four stand on the row y 200 at x 100, 300, 500 and 200, so
    // the black hole lies between the first two stars.
    Galaxy()
    {
        b.player("Anna");
        b.player("Bert");
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1, 2);
        vega = b.star("Vega", 2, 4);
        hole = b.star("Loch", 3, StarRecord::kBlackHole);
        b.planet(tau, 0);
        b.planet(tau, 3);
        const int xs[] = {100, 300, 500, 200};
        for (int s = 0; s < 4; ++s) {
            b.record<StarRecord>(s).set(StarRecord::kX, static_cast<std::int16_t>(xs[s]));
            b.record<StarRecord>(s).set(StarRecord::kY, static_cast<std::int16_t>(200));
        }
        // The table is compacted before the size and lanes are set, so both work on the final star
        // indices.
        compactStars(b.image(), false);
        compactPlanets(b.image(), false);
        LaneList lanes;
        // Sets factor 20 as an absolute size (relative is false). The marked-lane list is a local
        // that is not used afterwards.
        setGalaxySize(b.image(), 20, false, lanes);
        // Fills every system's blocked-lane bits from the positions, so both copies start with
        // consistent lanes.
        recomputeAllLanes(b.image());
        // Declares one nebula in use, at x 40. Nebula commands that add one therefore get index 1.
        b.record<GalaxyRecord>(0).set(GalaxyRecord::kNebulaCount, 1);
        b.record<NebulaRecord>(0).set(NebulaRecord::kX, 40);
        // A ship leaving Sol that still stands at Sol's position: the page's OK puts it into orbit.
        leaving = b.ship(0, ShipRecord::kLeaving, sol);
        b.record<ShipRecord>(leaving).set(ShipRecord::kX, b.record<StarRecord>(sol).get(StarRecord::kX));
        b.record<ShipRecord>(leaving).set(ShipRecord::kY, b.record<StarRecord>(sol).get(StarRecord::kY));
        // A leader no civilization employs, who may become a hero.
        b.leader(5, LeaderRecord::kShipOfficer, LeaderRecord::kNoLocation, "Wanderer");
        b.record<LeaderRecord>(5).set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
        b.record<LeaderRecord>(5).set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
    }
    // The default member initializer runs before the constructor body, which overwrites it with
    // the ship's index.
    int leaving = -1;
    SaveImage& image() { return b.image(); }
};

// The same edits on the page: the operations with one list of marked lanes, then OK.
using PageEdit = std::function<void(SaveImage&, LaneList&, Questions&)>;

// Each case's script must equal its page edit plus OK. Answers given before a command serve the
// question that command asks. An answer given after the last command serves the question asked at
// OK.
TEST(GalaxyScript, SameResultAsThePageAndItsOk)
{
    struct Case {
        std::vector<std::string> commands;
        // The vector holds no answer when the page asks nothing. The count must match exactly,
        // because unused answers fail the case.
        std::vector<Answer> answers; // the page's answers, in the order it asks
        PageEdit edit;
    };
    // Both copies start from identical fixtures, so any byte difference comes from the edits
    // alone.
    const Case cases[] = {
        {{"set star[0].x 420", "answer yes"}, {Answer::Yes},
            [](SaveImage& i, LaneList& l, Questions&) {
                // The page passes the position as text, as a user would type it, so parsing is
                // part of what is compared.
                commitPosition(i, {Element::Kind::Star, 0}, Axis::X, "420", l);
            }},
        {{"set star[1].y 9999", "answer no"}, {Answer::No},
            [](SaveImage& i, LaneList& l, Questions&) {
                commitPosition(i, {Element::Kind::Star, 1}, Axis::Y, "9999", l);
            }},
        {{"star add system", "star add black-hole", "answer cancel"}, {Answer::Cancel},
            [](SaveImage& i, LaneList& l, Questions& q) {
                // Both additions mark lanes, but the single Cancel answers the one lanes question
                // asked at OK.
                addElement(i, NewElement::System, "Neues System", l, q);
                addElement(i, NewElement::BlackHole, "Neues System", l, q);
            }},
        {{"star add nebula", "set nebula[1].form 7", "set nebula[1].x 60"}, {},
            [](SaveImage& i, LaneList& l, Questions& q) {
                // The fixture already uses nebula 0, so the new nebula is nebula 1, which the next
                // two lines edit.
                addElement(i, NewElement::Nebula, "Neues System", l, q);
                setNebulaForm(i, 1, 7);
                commitPosition(i, {Element::Kind::Nebula, 1}, Axis::X, "60", l);
            }},
        {{"answer yes", "star remove 1"}, {Answer::Yes},
            [](SaveImage& i, LaneList& l, Questions& q) { removeRow(i, 1, l, q); }},
        {{"answer yes", "star remove 3", "answer yes"}, {Answer::Yes},
            [](SaveImage& i, LaneList& l, Questions& q) { removeRow(i, 3, l, q); }},
        {{"star wormhole 0 2 adjust", "star wormhole 1 2"}, {},
            [](SaveImage& i, LaneList&, Questions&) {
                // "adjust" in the script corresponds to the true flag.
                setWormhole(i, 0, 2, true);
                // The wormhole from star 1 to star 2 is set without the flag.
                setWormhole(i, 1, 2, false);
            }},
        // OK takes the wormhole of a black hole away.
        {{"star wormhole 3 0"}, {}, [](SaveImage& i, LaneList&, Questions&) { setWormhole(i, 3, 0, false); }},
        {{"star special 0 4", "star special 2 10", "star flag 0 1 visited", "star flag 2 0 info on",
             "star flag 2 0 info on"},
            {},
            [](SaveImage& i, LaneList&, Questions&) {
                // specialEntry turns the script's entry number into the value setSpecialEntry
                // takes.
                setSpecialEntry(i, 0, specialEntry(4));
                setSpecialEntry(i, 2, specialEntry(10));
                // The script says "info on" twice for star 2 and player 0, yet the page toggles
                // once: setting an already-set flag changes nothing.
                toggleFlag(i, 0, 1, PlayerFlag::Visited);
                toggleFlag(i, 2, 0, PlayerFlag::ExtraInfo);
            }},
        {{"galaxy size 30 relative"}, {}, [](SaveImage& i, LaneList& l, Questions&) { setGalaxySize(i, 30, true, l); }},
        {{"galaxy size 8", "answer yes"}, {Answer::Yes},
            [](SaveImage& i, LaneList& l, Questions&) { setGalaxySize(i, 8, false, l); }},
        {{"set star[0].name \"Neue Sonne\"", "set star[0].star_size 2", "set star[2].star_type 5"}, {},
            [](SaveImage& i, LaneList& l, Questions& q) {
                setName(i, 0, "Neue Sonne");
                setStarSize(i, 0, 2);
                // The third star's type change also takes the lane list and questions. The case
                // after this one turns Tau, which has planets, into a black hole and needs two Yes
                // answers: one for the planets before the command and one at OK.
                setStarType(i, 2, 5, l, q);
            }},
        {{"answer yes", "set star[1].star_type 6", "answer yes"}, {Answer::Yes, Answer::Yes},
            [](SaveImage& i, LaneList& l, Questions& q) { setStarType(i, 1, 6, l, q); }},
        // The page's tools: automation, wiping, lanes and the pickers end with its OK as well.
        {{"seed 5", "galaxy auto --convert-black-holes type=all:random"}, {},
            [](SaveImage& i, LaneList& l, Questions&) {
                AutoRules rules;
                rules.convertBlackHoles = true;
                // An entry equal to the value count stands for "all" as source and "random" as
                // target, matching the script's type=all:random.
                rules.type = {kTypeValues, kTypeValues, kTypeValues};
                // Seeds the shared generator as "seed 5" does, so both copies draw the same
                // numbers.
                programRandom().seed(5);
                applyAutomation(i, rules, programRandom(), l);
            }},
        {{"galaxy wipe"}, {}, [](SaveImage& i, LaneList&, Questions&) { wipeGalaxy(i); }},
        {{"lanes release"}, {}, [](SaveImage& i, LaneList&, Questions&) { releaseAllLanes(i); }},
        {{"lanes set 0 2 blocked", "lanes recompute 1"}, {},
            [](SaveImage& i, LaneList&, Questions&) {
                // A LaneRow is {star, current, computed}. This row marks the lane from star 0 to
                // star 2 as blocked.
                setLaneBits(i, 0, {{2, true, false}});
                recomputeLanes(i, 1);
            }},
        {{"star hero 1 5", "star splinter 1 3"}, {},
            [](SaveImage& i, LaneList&, Questions&) {
                // Leader 5 is the fixture's unemployed, available leader.
                setHero(i, 1, 5);
                // Tau has a planet in orbit 3, so the splinter pick succeeds.
                setSplinterColony(i, 1, 3);
            }},
    };
    for (const Case& c : cases) {
        // The first command labels the case in failure output.
        SCOPED_TRACE(c.commands.front());
        Galaxy scripted;
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        // gtest evaluates the streamed text only on failure, so failure is dereferenced only when
        // it is set.
        ASSERT_TRUE(r.ok()) << r.failure->text();

        Galaxy paged;
        ScriptedAnswers answers;
        for (Answer a : c.answers)
            answers.add(a);
        LaneList lanes;
        c.edit(paged.image(), lanes, answers);
        // Applying OK here consumes the end-of-edit questions, just as the script does at its end.
        applyChanges(paged.image(), lanes, answers);
        // Every queued answer must have been asked for.
        EXPECT_EQ(answers.unused(), 0u);
        EXPECT_TRUE(scripted.image() == paged.image());
    }
}

// Each of these commands must run the page's OK step. The proof is that the leaving ship, still
// standing at the first star's position, ends in orbit there.
TEST(GalaxyScript, EveryCommandOfThePageEndsWithItsOkStep)
{
    for (const char* command : {"lanes release", "lanes recompute all", "lanes set 0 2 free", "star hero 2 5",
             "star splinter 1 0", "galaxy auto size=all:1"}) {
        SCOPED_TRACE(command);
        Galaxy g;
        const script::RunResult r = runCommands(g.image(), {command});
        ASSERT_TRUE(r.ok()) << r.failure->text();
        EXPECT_EQ(g.b.record<ShipRecord>(g.leaving).get(ShipRecord::kStatus), ShipRecord::kInOrbit);
        EXPECT_EQ(g.b.record<ShipRecord>(g.leaving).get(ShipRecord::kPlace), g.sol);
    }
    // The only black hole turned into a star: the page's OK frees the lanes it blocked.
    Galaxy g;
    // Converting the fixture's only black hole must clear every blocked-lane byte of every system
    // in use.
    const script::RunResult r = runCommands(g.image(), {"galaxy auto --convert-black-holes"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    for (RecordRef<StarRecord> star : inUse<StarRecord>(g.image()))
        for (std::uint8_t byte : star.bytes(StarRecord::kBlockedLanes))
            EXPECT_EQ(byte, 0);
}

TEST(GalaxyScript, TheLanesQuestionComesOnceAtTheEnd)
{
    Galaxy g;
    // Three lane-changing edits, yet one "answer no" at the end suffices, because the question is
    // asked once and a No leaves all lanes free.
    const script::RunResult r
        = runCommands(g.image(), {"set star[0].x 150", "set star[2].x 450", "star add system", "answer no"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    for (RecordRef<StarRecord> star : inUse<StarRecord>(g.image()))
        for (std::uint8_t byte : star.bytes(StarRecord::kBlockedLanes))
            EXPECT_EQ(byte, 0) << "answered no: every lane is free";

    Galaxy untouched;
    const SaveImage before = untouched.image();
    // Without an answer the run fails at the end of the script. The image compares equal to its
    // snapshot afterwards, so nothing from the run is kept.
    const script::RunResult none = runCommands(untouched.image(), {"set star[0].x 150"});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.failure->origin, "end of script");
    EXPECT_NE(none.failure->message.find("unanswered question 3400"), std::string::npos) << none.failure->message;
    EXPECT_TRUE(untouched.image() == before);
}

// Every refusal must name its reason and leave the image unchanged, even when earlier commands in
// the same run succeeded.
TEST(GalaxyScript, RefusalsSayWhyAndChangeNothing)
{
    struct Case {
        std::vector<std::string> commands;
        std::string message;
    };
    // The fixture has one nebula, so three additions reach four and the fourth is refused. The
    // star 9 case names the range of systems in use.
    const Case cases[] = {
        {{"star remove 9"}, "star 9 is not in use (systems 0..3 are)"},
        {{"star remove 1"}, "unanswered question 244"},
        {{"answer no", "star remove 1"}, "star 1 keeps its planets"},
        {{"answer no", "set star[1].star_type 6"}, "star 1 keeps its planets"},
        {{"star wormhole 0 0"}, "star 0 cannot lead to itself"},
        {{"star wormhole 0 12"}, "star 12 is not in use"},
        {{"star flag 0 5 info"}, "player 5 is not in use"},
        {{"set star[7].name Nix"}, "not in use"},
        {{"set nebula[0].form 12"}, "12"},
        {{"galaxy size 4"}, "F takes 5..100, not 4"},
        {{"star special 0 9"}, "'9'"},
        {{"star add nebula", "star add nebula", "star add nebula", "star add nebula"}, "holds 4 nebulae already"},
    };
    for (const Case& c : cases) {
        // The last command is the one expected to be refused, so it labels the case.
        SCOPED_TRACE(c.commands.back());
        Galaxy g;
        const SaveImage before = g.image();
        const script::RunResult r = runCommands(g.image(), c.commands);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        // The whole run is discarded, including the successful commands before the refusal.
        EXPECT_TRUE(g.image() == before);
    }
}

} // namespace
} // namespace kesr
