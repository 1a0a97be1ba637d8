/*
 * Checks the research commands of the script language against the research page's operations on a
 * two-player Civilizations fixture. The first test runs each case's commands on one fixture and
 * its direct edit on another and requires equal images. A third, untouched fixture shows that each
 * case changes something. Status edits are followed by normaliseTree for the player changed. The
 * second test reads back what a short script leaves in the record and which notes it reports. The
 * third checks that refused commands fail with a message and leave the image alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "research/ResearchOps.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using namespace research;

// Two civilizations; player 0 researches "Fortschrittliche Fusion" (field 31) and
// has researched "Kernspaltung" (field 81); everything else is not researchable.
struct Civilizations {
    // Owns the image; the constructor adds the two players, marks Anna's field 81 researched and
    // makes field 31 with technology 72 her current research.
    test::ImageBuilder b;
    Civilizations()
    {
        b.player("Anna");
        b.player("Bert");
        setFieldStatus(image(), 0, 81, kResearched);
        // Technology 72 is one of field 31's technologies (20, 71, 72), as the refusal of "current
        // 31 87" lists them.
        setCurrentResearch(image(), 0, 31, 72);
    }
    SaveImage& image() { return b.image(); }
};

TEST(ResearchScript, SameResultAsThePage)
{
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&)> edit;
    };
    // Status edits on the page end with the normalisation run on OK, so each status case ends with
    // normaliseTree for the player it changed; current research, hyper levels and points don't.
    const Case cases[] = {
        // A mark, then the normalisation of OK.
        {{"research 0 field 44 researchable", "research 0 field 27 researchable"},
            [](SaveImage& i) {
                setFieldStatus(i, 0, 44, kResearchable);
                setFieldStatus(i, 0, 27, kResearchable);
                normaliseTree(i, 0);
            }},
        {{"research 1 field 81 none", "research 1 field 31 researched"},
            [](SaveImage& i) {
                setFieldStatus(i, 1, 81, kNotResearchable);
                setFieldStatus(i, 1, 31, kResearched);
                normaliseTree(i, 1);
            }},
        {{"research 0 tech 87 researched", "research 0 tech 29 none", "research 0 tech 62 researchable"},
            [](SaveImage& i) {
                setTechnologyStatus(i, 0, 87, kResearched);
                setTechnologyStatus(i, 0, 29, kNotResearchable);
                setTechnologyStatus(i, 0, 62, kResearchable);
                normaliseTree(i, 0);
            }},
        {{"research 0 current 72 190", "research 1 current 81 119"},
            [](SaveImage& i) {
                setCurrentResearch(i, 0, 72, 190);
                setCurrentResearch(i, 1, 81, 119);
            }},
        {{"research 0 hyper 3 7", "research 0 hyper 4 1", "research 1 hyper 0 0"},
            [](SaveImage& i) {
                // Typed levels go through commitHyperLevel as text, so the command's 7 stores 6
                // just as a typed 7 would.
                commitHyperLevel(i, 0, 3, "7");
                commitHyperLevel(i, 0, 4, "1");
                commitHyperLevel(i, 1, 0, "0");
            }},
        {{"set player[0].research_points 12345", "set player[1].research_points 3000000000"},
            [](SaveImage& i) {
                commitResearchPoints(i, 0, "12345");
                // 3000000000 exceeds the int32 range and is clamped on both sides.
                commitResearchPoints(i, 1, "3000000000");
            }},
        {{"set player[1].hyper_level[2] 4"}, [](SaveImage& i) { setHyperLevel(i, 1, 2, 4); }},
    };
    // Each case builds fresh fixtures, so nothing leaks between cases. The last case shows that
    // set player[].hyper_level writes the stored level as given, while "research hyper" goes
    // through the typed, plus-one form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.front());
        Civilizations scripted;
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        // failure is dereferenced only in the streamed message, which is built only when the run
        // failed.
        ASSERT_TRUE(r.ok()) << r.failure->text();
        Civilizations edited;
        c.edit(edited.image());
        EXPECT_TRUE(scripted.image() == edited.image());
        Civilizations untouched;
        // Guards against a case whose commands and edit both do nothing, which would pass the
        // comparison trivially.
        EXPECT_FALSE(scripted.image() == untouched.image()) << "the case changes something";
    }
}

TEST(ResearchScript, WhatTheCommandsLeaveInTheRecord)
{
    // Field 44 set researchable is the first researchable field of area 0 and so is normalised to
    // next; 44 - 26 is its slot in the status array.
    Civilizations c;
    const script::RunResult r = runCommands(c.image(),
        {"research 0 field 44 researchable", "research 0 hyper 3 7", "set player[0].research_points 3000000000",
            "research 0 current 81 69"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    // The first researchable field of area 0 becomes its next one.
    EXPECT_EQ(c.b.record<PlayerRecord>(0).get(PlayerRecord::kFieldStatus, 44 - 26), kNextField);
    // Typed 7 stores level 6, whose step costs 55000 RP.
    EXPECT_EQ(hyperLevel(c.image(), 0, 3), 6);
    EXPECT_EQ(researchPoints(c.image(), 0), 2147483647);
    EXPECT_EQ(current(c.image(), 0).fieldId, 81);
    EXPECT_EQ(current(c.image(), 0).technology, 69);
    // Notes name the script line they come from: the second command reports the cost of the new
    // hyper step, the third the clamp.
    const std::vector<std::string> notes = {"line 2: player 0: the next step of area 3 costs 55000 RP",
        "line 3: player[0].research_points: 3000000000 clamped to 2147483647"};
    EXPECT_EQ(r.notes, notes);
}

// Each command runs alone on a fresh fixture. In-range numbers can still be refused by meaning:
// technologies 0 and 207 lie within 0..211 yet are not in the tree, while 212 fails the range
// check itself.
TEST(ResearchScript, RefusedCommandsSayWhyAndChangeNothing)
{
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"research 5 field 31 none", "player 5 is not in use"},
        {"research 2 tech 87 researched", "player 2 is not in use"},
        {"research 0 field 26 none", "F takes 27..99, not 26"},
        {"research 0 field 31 done", "STATUS: 'done' is not one of researched, researchable, none"},
        {"research 0 tech 0 researched", "technology 0 is not in the research tree"},
        {"research 0 tech 207 researched", "technology 207 is not in the research tree"},
        {"research 0 tech 212 researched", "T takes 0..211, not 212"},
        {"research 0 current 31 87", "technology 87 is not one of field 31's (20, 71, 72)"},
        {"research 0 current 31", "missing TECH"},
        {"research 0 hyper 8 1", "AREA takes 0..7, not 8"},
        {"research 0 hyper 0 256", "LEVEL takes 0..255, not 256"},
        {"research 0 learn 31", "no research command has this form"},
        {"set player[0].hyper_level[8] 1", "player.hyper_level[8] is out of range (0..7)"},
        {"set player[0].hyper_level[0] 256", "player.hyper_level takes 0..255, not 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Civilizations civs;
        const SaveImage before = civs.image();
        const script::RunResult r = runCommands(civs.image(), {c.command});
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        EXPECT_TRUE(civs.image() == before);
    }
}

} // namespace
} // namespace kesr
