/*
 * Checks that script commands editing civilization fields change a save image exactly as the
 * civilizations operations do. Each test builds fresh Galaxy fixtures and runs script lines
 * through runCommands. It then does one of three things: compares the resulting SaveImage with a
 * twin edited by direct calls, reads the notes and get output the run returns, or checks that
 * refused commands carry the expected message. A RunResult carries ok(), the failure text, notes
 * for each line and output lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "civilizations/CivilizationOps.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

// Three civilizations with colours 0, 1, 2; player 0 has colonies on planets of Sol
// and an outpost, player 1 a colony at Tau.
struct Galaxy {
    // Holds the image; image() returns a reference into it, so script runs and operations both
    // edit the fixture in place.
    test::ImageBuilder b;
    // Planet indices kept so that cases can name them in commands and operations; outpost is the
    // planet at Tau that player 0 colonises with the extra colony argument 1.
    int sol0, sol2, tau1, outpost;
    Galaxy()
    {
        const int sol = b.star("Sol", 0);
        const int tau = b.star("Tau", 1);
        b.player("Anna", "Glutkinder");
        b.player("Bert", "Kessiten");
        b.player("Cleo", "Tiefenbund");
        sol0 = b.planet(sol, 0);
        sol2 = b.planet(sol, 2);
        tau1 = b.planet(tau, 1);
        outpost = b.planet(tau, 3);
        b.colony(0, sol0);
        b.colony(0, sol2);
        b.colony(1, tau1);
        b.colony(0, outpost, 1);
        // Players 1 and 2 get colours 1 and 2 while player 0 keeps colour 0; the swap in
        // SideEffectsAreReported relies on that.
        civilizations::chooseFlagColour(b.image(), 1, 1);
        civilizations::chooseFlagColour(b.image(), 2, 2);
        // Player 0 starts with 10 freighters, so lowering them to 4 shows how the free count
        // follows.
        civilizations::commitNumber(b.image(), 0, civilizations::Number::Freighters, "10");
    }
    SaveImage& image() { return b.image(); }
};

TEST(CivilizationScript, SameResultAsTheOperations)
{
    // Each case pairs script lines with the operations they must equal. In the last case the
    // selector player[*:flag_colour=1] picks only player 1, the one holder of colour 1 in the
    // fixture, so it equals setRace on player 1 alone.
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&, const Galaxy&)> edit;
    };
    // Galaxy().sol2 builds a throwaway fixture only to read an index; it matches the galaxies the
    // loop builds because every Galaxy constructor makes the same calls in the same order.
    const Case cases[] = {
        {{"set player[1].leader_name \"Berta von Kess\""},
            [](SaveImage& i, const Galaxy&) {
                civilizations::commitName(i, 1, civilizations::NameField::Leader, "Berta von Kess");
            }},
        {{"set player[0].civilization_name \"Die Glutkinder des Südens\""},
            [](SaveImage& i, const Galaxy&) {
                civilizations::commitName(i, 0, civilizations::NameField::Civilization,
                    "Die Glutkinder des S\xFC"
                    "dens");
            }},
        {{"set player[2].race 12", "set player[2].personality 6"},
            [](SaveImage& i, const Galaxy&) {
                civilizations::setRace(i, 2, 12);
                civilizations::setPersonality(i, 2, 6);
            }},
        {{"set player[0].objective 100", "set player[1].objective 3"},
            [](SaveImage& i, const Galaxy&) {
                // The test expects the script value 100 for player 0 to leave the same image as
                // setObjective with 6.
                civilizations::setObjective(i, 0, 6);
                civilizations::setObjective(i, 1, 3);
            }},
        {{"set player[0].flag_colour 2"},
            [](SaveImage& i, const Galaxy&) { civilizations::chooseFlagColour(i, 0, 2); }},
        {{"set player[0].capital " + std::to_string(Galaxy().sol2), "set player[0].capital -1",
             "set player[1].capital " + std::to_string(Galaxy().tau1)},
            [](SaveImage& i, const Galaxy& g) {
                civilizations::chooseCapital(i, 0, g.sol2);
                // Setting and then clearing with -1 checks that the script's -1 removes the
                // capital just as the operation does.
                civilizations::chooseCapital(i, 0, -1);
                civilizations::chooseCapital(i, 1, g.tau1);
            }},
        {{"set player[0].treasury 3000000000", "set player[1].treasury 123456"},
            [](SaveImage& i, const Galaxy&) {
                // 3000000000 is above the 32-bit int range; script and commitNumber get the same
                // text, so they must agree on what ends up stored.
                civilizations::commitNumber(i, 0, civilizations::Number::Treasury, "3000000000");
                civilizations::commitNumber(i, 1, civilizations::Number::Treasury, "123456");
            }},
        {{"set player[*].tax_rate 150", "set player[2].tax_rate -3"},
            [](SaveImage& i, const Galaxy&) {
                // player[*] reaches all three players in use, and the later line for player 2
                // overrides it, so the operations repeat that order.
                for (int p = 0; p < 3; ++p)
                    civilizations::commitNumber(i, p, civilizations::Number::TaxRate, "150");
                civilizations::commitNumber(i, 2, civilizations::Number::TaxRate, "-3");
            }},
        {{"set player[0].freighters 4"},
            [](SaveImage& i, const Galaxy&) {
                civilizations::commitNumber(i, 0, civilizations::Number::Freighters, "4");
            }},
        {{"set player[*:flag_colour=1].race 7"}, [](SaveImage& i, const Galaxy&) { civilizations::setRace(i, 1, 7); }},
    };
    // Each case starts from two fresh galaxies so that no edit leaks from one case into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.front());
        Galaxy scripted;
        Galaxy operated;
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        // The streamed failure text is only evaluated when the assertion fails, so failure is read
        // only when ok() is false.
        ASSERT_TRUE(r.ok()) << r.failure->text();
        c.edit(operated.image(), operated);
        EXPECT_TRUE(scripted.image() == operated.image());
        EXPECT_FALSE(scripted.image() == Galaxy().image()) << "the case changes something";
    }
}

TEST(CivilizationScript, SideEffectsAreReported)
{
    Galaxy g;
    // Four commands, three of which have side effects; the freighter change adds no note, which
    // the exact note list below confirms.
    const script::RunResult r = runCommands(g.image(),
        {"set player[0].flag_colour 2", "set player[0].tax_rate 150", "set player[1].civilization_name Kessitenbündnis",
            "set player[0].freighters 4"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    // Notes carry the 1-based line, the path as written and the effect: player 0 taking colour 2
    // hands its old colour 0 to player 2, tax 150 is clamped to 100, and the 15-character name
    // loses its last character.
    const std::vector<std::string> notes = {
        "line 1: player[0].flag_colour: player 2 takes flag colour 0",
        "line 2: player[0].tax_rate: 150 clamped to 100",
        "line 3: player[1].civilization_name: cut to 14 characters",
    };
    EXPECT_EQ(r.notes, notes);
    EXPECT_EQ(civilizations::profile(g.image(), 2).flagColour, 0);
    EXPECT_EQ(civilizations::profile(g.image(), 1).civilizationName, "Kessitenb\xFCndni");
    // 10 freighters, all free, down to 4: the free ones follow.
    EXPECT_EQ(civilizations::profile(g.image(), 0).freeFreighters, 4);

    // A plain get prints only the value, while a wildcard selector prints the full path with the
    // value; flag_colour=0 now matches player 2 after the swap above.
    const script::RunResult got
        = runCommands(g.image(), {"get player[1].civilization_name", "get player[*:flag_colour=0].leader_name"});
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.output, (std::vector<std::string>{"Kessitenbündni", "player[2].leader_name = Cleo"}));
}

TEST(CivilizationScript, RefusedEditsChangeNothing)
{
    // Each case pairs a command that must be refused with the message expected for it.
    struct Case {
        std::string command;
        const char* message;
    };
    // Built once and only read for planet indices used in the commands.
    const Galaxy g;
    // tau1 belongs to player 1, and the outpost is refused as a capital even though player 0 owns
    // it; treasury values must parse as numbers, the empty string included.
    const Case cases[] = {
        {"set player[3].race 1", "player 3 is not in use"},
        {"set player[8].race 1", "player 8 is out of range (0..7)"},
        {"set player[0].race 13", "player.race takes 0..12, not 13"},
        {"set player[0].personality -1", "player.personality takes 0..6, not -1"},
        {"set player[0].objective 50", "an objective is 0..5, or 100 for a human player"},
        {"set player[0].flag_colour 8", "player.flag_colour takes 0..7, not 8"},
        {"set player[0].capital " + std::to_string(g.tau1), "is no colony of player 0"},
        {"set player[0].capital " + std::to_string(g.outpost), "is no colony of player 0"},
        {"set player[0].capital 360", "player.capital takes -1..359, not 360"},
        {"set player[0].treasury lots", "value 'lots' is not a number"},
        {"set player[0].treasury \"\"", "value '' is not a number"},
    };
    test::expectRefusedAfter<Galaxy>("set player[0].treasury 99", cases);
}

} // namespace
} // namespace kesr
