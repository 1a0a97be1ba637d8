/*
 * Checks the planet commands of the script language against the planet operations they stand for,
 * on a small galaxy built by the Galaxy fixture. In the first test, each case pairs command lines
 * with a lambda that makes the same edit through direct calls. The second test lists commands that
 * must be refused with a given message. The last test covers a deletion that asks a question and
 * needs a scripted answer first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "core/Random.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "planets/PlanetAuto.h"
#include "planets/PlanetCopy.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using namespace planets;

// Sol: Anna's colony on planet 0 (orbit I), a gas giant (orbit III); Tau: a
// planet in orbit II; Vega: empty; a black hole.
struct Galaxy {
    // Owns the save image under construction; image() hands out a reference to it, so every edit
    // made through a Galaxy lands in this builder's image.
    test::ImageBuilder b;
    // Indices returned by the builder, filled in by the constructor. The cases treat home as
    // planet 0, the gas giant as planet 1 and tauPlanet as planet 2, which is why the refusals
    // call planet 1 "no planet" and planet 2 the one without a colony.
    int sol = 0, tau = 0, vega = 0, hole = 0, home = 0, giant = 0, tauPlanet = 0;
    Galaxy()
    {
        sol = b.star("Sol");
        tau = b.star("Tau");
        vega = b.star("Vega");
        // The fourth star is the black hole, so the refused "planet create 3 0 3" aims at it.
        hole = b.star("Loch", -1, StarRecord::kBlackHole);
        b.player("Anna", "Volk");
        home = b.planet(sol, 0);
        giant = b.planet(sol, 2, PlanetRecord::kGasGiant);
        tauPlanet = b.planet(tau, 1);
        // Player 0 gets the colony on the home planet, so "planet delete 0" asks a question and
        // "planet copy 2 1 --move-colony" finds nothing to move from planet 2.
        b.colony(0, home);
        b.setHomePlanet(0, home);
        // Gives the home planet special 4, a value a planet accepts, so a change to another
        // special is visible in the image.
        record<PlanetRecord>(b.image(), home).set(PlanetRecord::kSpecial, 4);
    }
    SaveImage& image() { return b.image(); }
};

// Each case runs its commands on one Galaxy and its edit on another; expectSameAsOperations
// receives the fixture type rather than an instance. The cases show how command words map to
// settings: copyPlanet's flag pair is {keep colonies, move colony}, and the flags match with or
// without leading dashes.
TEST(PlanetScript, SameResultAsTheOperations)
{
    struct Case {
        std::vector<std::string> commands;
        // Receives a freshly built image and must make, through direct calls, the change the
        // commands make.
        std::function<void(SaveImage&)> edit;
    };
    // In the special case, value 7 is entry 4 of the list 0, 4, 5, 6, 7, 10, 11 named by the
    // refusal message, hence setSpecialEntry(i, 0, 4).
    const Case cases[] = {
        {{"planet create 2 4 2"}, [](SaveImage& i) { createPlanet(i, 2, 4, 2); }},
        {{"answer ok", "planet delete 0"},
            [](SaveImage& i) {
                // Deleting colonised planet 0 asks a question; the script's "answer ok" line is
                // mirrored by a scripted Ok.
                ScriptedAnswers ok{Answer::Ok};
                deletePlanet(i, 0, ok);
            }},
        {{"planet wipe"},
            [](SaveImage& i) {
                // The edit answers the wipe's question with Yes.
                ScriptedAnswers yes{Answer::Yes};
                deleteAllPlanets(i, yes);
            }},
        {{"planet copy 0 2 1 --move-colony"},
            [](SaveImage& i) {
                // Copies planet 0 onto planets 2 and 1 with only the second flag, move colony,
                // set.
                copyPlanet(i, 0, {2, 1}, {false, true});
            }},
        {{"planet copy 2 0 --keep-colonies"},
            [](SaveImage& i) {
                copyPlanet(i, 2, {0}, {true, false});
            }},
        {{"planet copy 0 2 1 keep-colonies move-colony"},
            [](SaveImage& i) {
                // Both flags written as bare words give the same settings as their dashed forms.
                copyPlanet(i, 0, {2, 1}, {true, true});
            }},
        {{"seed 1",
             "planet auto min=3 max=4 --reroll count-target=nonempty size=all:random gravity=all:random "
             "climate=all:9 soil=set target=player0-planets"},
            [](SaveImage& i) {
                // Settings stand for command words: count-target=nonempty is countTarget 2,
                // target=player0-planets is propertyTarget 7, climate=all:9 sets climateTo 9. The
                // command's "seed 1" is matched by a default-constructed Random, so both sides
                // must draw the same numbers.
                AutoSettings s;
                s.minimum = 3;
                s.maximum = 4;
                s.reroll = true;
                s.countTarget = 2;
                s.sizeFrom = AutoSettings::kSizeAll;
                s.sizeTo = AutoSettings::kSizeRandom;
                s.gravityFrom = AutoSettings::kGravityAll;
                s.gravityTo = AutoSettings::kGravityRandom;
                s.climateFrom = AutoSettings::kClimateAll;
                s.climateTo = 9;
                s.soil = AutoSettings::kSoilSet;
                s.propertyTarget = 7;
                Random r;
                // The third argument takes the value of current=; this command names none, so it
                // is -1, while the next case passes 2 for current=2.
                runAutomaticChanges(i, s, -1, r);
            }},
        {{"seed 1",
             "planet auto orbit=empty:random --remove-colonies-for-orbit orbit-target=current current=2 "
             "special=all:random minerals=2:0 --keep-base-food target=new"},
            [](SaveImage& i) {
                AutoSettings s;
                // orbit=empty:random becomes orbitFrom 0 and orbitTo 5, orbit-target=current
                // becomes orbitTarget 3, and target=new becomes propertyTarget 2.
                s.orbitFrom = 0;
                s.orbitTo = 5;
                s.removeForOrbit = true;
                s.orbitTarget = 3;
                s.specialFrom = AutoSettings::kSpecialAll;
                s.specialTo = AutoSettings::kSpecialRandom;
                s.mineralFrom = 2;
                s.mineralTo = 0;
                // --keep-base-food turns the food adjustment off.
                s.adjustFood = false;
                s.propertyTarget = 2;
                Random r;
                runAutomaticChanges(i, s, 2, r);
            }},
        {{"set planet[0].climate 5", "set planet[0].soil_enriched 1", "set planet[0].planet_size 4",
             "set planet[0].gravity 2", "set planet[0].minerals 0"},
            [](SaveImage& i) {
                setClimate(i, 0, 5);
                // The command writes soil_enriched 1 while the edit toggles, so the two agree only
                // while the home planet starts without enrichment.
                toggleSoilEnrichment(i, 0);
                setSize(i, 0, 4);
                setGravity(i, 0, 2);
                setMinerals(i, 0, 0);
            }},
        {{"set planet[0].special 7"}, [](SaveImage& i) { setSpecialEntry(i, 0, 4); }},
        {{"set planet[0].base_food 200", "set planet[0].landscape 2"},
            [](SaveImage& i) {
                // Numbers go through commitNumber as text, as if typed into a field.
                commitNumber(i, 0, Number::BaseFood, "200");
                commitNumber(i, 0, Number::Landscape, "2");
            }},
        {{"answer yes", "set planet[0].kind 1"},
            [](SaveImage& i) {
                // Changing the kind asks a question; the script's "answer yes" is mirrored here.
                ScriptedAnswers yes{Answer::Yes};
                changeKind(i, 0, 1, yes);
            }},
    };
    test::expectSameAsOperations<Galaxy>(cases);
}

// expectRefusedAfter receives the line "set planet[2].minerals 4" along with the cases. The
// messages trace to the fixture: orbit 0 of star 0 holds the home planet, star 3 is the black
// hole, planet 1 is the gas giant, planet 2 has no colony, and only one player was added.
TEST(PlanetScript, RefusedEditsChangeNothing)
{
    struct Case {
        std::string command;
        const char* message;
    };
    const Case cases[] = {
        {"planet create 0 0 3", "orbit 0 of star 0 is taken"},
        {"planet create 3 0 3", "star 3 is a black hole"},
        {"planet create 9 0 3", "star 9 is not in use"},
        {"planet delete 40", "planet 40 is not in use"},
        {"planet copy 0 40", "planet 40 is not in use"},
        {"planet copy 2 1 --move-colony", "carries no colony or outpost"},
        {"planet auto target=player3-planets size=all:1", "the game has 1 players"},
        {"set planet[1].gravity 2", "planet 1 is no planet"},
        {"set planet[0].special 8", "a planet takes 0, 4, 5, 6, 7, 10 or 11"},
        {"set planet[0].kind 0", "use `planet delete`"},
        {"set planet[0].climate 10", "0..9"},
    };
    test::expectRefusedAfter<Galaxy>("set planet[2].minerals 4", cases);
}

TEST(PlanetScript, DeletionWaitsForItsAnswer)
{
    // Deleting colonised planet 0 asks a question. Without an answer line the run fails; with
    // "answer cancel" it succeeds but deletes nothing. The comparison with a fresh Galaxy comes
    // after both runs, so it also shows that the failed run left the image as built.
    Galaxy g;
    EXPECT_FALSE(runCommands(g.image(), {"planet delete 0"}).ok()) << "the colony's question has no answer";
    const script::RunResult kept = runCommands(g.image(), {"answer cancel", "planet delete 0"});
    ASSERT_TRUE(kept.ok());
    EXPECT_TRUE(g.image() == Galaxy().image());
}

} // namespace
} // namespace kesr
