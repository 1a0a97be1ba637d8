/*
 * Tests runAutomaticChanges, which rewrites the planets of one star, or of every star when given
 * -1, according to AutoSettings rules for count, orbits, size, gravity, climate, soil and
 * minerals. Each test starts a Random at state 1, whose first ten outputs are listed in kDraws, so
 * the expected orbits and properties can be traced through the modulo arithmetic. autoEnabling is
 * checked for which settings take part under given choices, including the base-food box that only
 * acts while enabled. deleteAllPlanets is checked for asking first and then removing planets,
 * colonies, capitals, specials and colony leaders together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ImageBuilder.h"
#include "records/ImageRecord.h"
#include "core/Questions.h"
#include "core/Random.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "planets/PlanetAuto.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"

namespace kesr {
namespace {

using namespace planets;

// The generator's first outputs from state 1.
constexpr int kDraws[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

// Planet record i of the image.
RecordRef<PlanetRecord> planet(SaveImage& image, int i) { return record<PlanetRecord>(image, i); }

// Occupied orbits of a star, in ascending order, found by asking planetAt for each orbit.
std::vector<int> occupied(const SaveImage& image, int star)
{
    std::vector<int> orbits;
    for (int o = 0; o < kOrbits; ++o)
        if (planetAt(image, star, o) >= 0)
            orbits.push_back(o);
    return orbits;
}

bool same(const SaveImage& a, const SaveImage& b)
{
    // Compares byte by byte over the length of a's bytes.
    return std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin());
}

TEST(AutoRandom, GeneratorFromStateOneGivesTheKnownSequence)
{
    // A default Random starts at state 1.
    Random r;
    for (const int d : kDraws)
        EXPECT_EQ(r.next(), d);
}

TEST(AutoChanges, EveryRuleOffChangesNothing)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int p = b.planet(s, 0);
    const int q = b.planet(s, 1);
    // Under a mineral rule, two planets with special 7 are thinned to one (see the splinter test);
    // with no rule both must stay as they are.
    planet(b.image(), p).set(PlanetRecord::kSpecial, 7);
    planet(b.image(), q).set(PlanetRecord::kSpecial, 7);
    b.record<StarRecord>(s).set(StarRecord::kSpecial, 4);
    const SaveImage before = b.image();
    Random r;
    // Default settings turn every rule off; the ticked base-food box alone must not change
    // anything.
    AutoSettings off;
    off.adjustFood = true;
    // The return value is false when nothing changed.
    EXPECT_FALSE(runAutomaticChanges(b.image(), off, s, r));
    EXPECT_TRUE(same(before, b.image()));
    // A state still at 1 means no draw was consumed.
    EXPECT_EQ(r.state(), 1u);
}

TEST(AutoChanges, PlanetCountFillsAndThinsToTheLimits)
{
    struct Case {
        const char* what;
        int planets;
        bool keep;
        int expected;
    };
    const Case cases[] = {
        {"one planet grows to the minimum", 1, false, 2},
        {"three are left alone", 3, false, 3},
        {"five are thinned to the maximum", 5, false, 4},
        {"five stay with keep", 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ImageBuilder b;
        const int s = b.star();
        for (int o = 0; o < c.planets; ++o)
            b.planet(s, o);
        // The image's global planet count is set to match, so the test can check that it follows
        // the change.
        b.fields().set(ImageRecord::kPlanetCount, static_cast<std::int16_t>(c.planets));
        AutoSettings a;
        a.minimum = 2;
        a.maximum = 4;
        // keep stops thinning, so five planets stay above the maximum of 4.
        a.keep = c.keep;
        Random r;
        runAutomaticChanges(b.image(), a, s, r);
        EXPECT_EQ(static_cast<int>(occupied(b.image(), s).size()), c.expected);
        // The global count follows the number of occupied orbits.
        EXPECT_EQ(b.fields().get(ImageRecord::kPlanetCount), c.expected);
    }
}

TEST(AutoChanges, NewPlanetsTakeTheDrawnOrbitsAndLandscapes)
{
    test::ImageBuilder b;
    const int s = b.star();
    AutoSettings a;
    a.minimum = 2;
    a.maximum = 2;
    Random r;
    // Orbit and landscape draws alternate for each new planet: orbit, landscape, orbit, landscape.
    ASSERT_TRUE(runAutomaticChanges(b.image(), a, s, r));
    // Orbit draws 41 % 5 = 1 and 6334 % 5 = 4; landscapes 18467 % 3 = 2 and 26500 % 3 = 1.
    EXPECT_EQ(occupied(b.image(), s), (std::vector<int>{1, 4}));
    EXPECT_EQ(planet(b.image(), planetAt(b.image(), s, 1)).get(PlanetRecord::kLandscape), 2);
    EXPECT_EQ(planet(b.image(), planetAt(b.image(), s, 4)).get(PlanetRecord::kLandscape), 1);
    EXPECT_EQ(planet(b.image(), planetAt(b.image(), s, 4)).get(PlanetRecord::kKind), 3);
}

TEST(AutoChanges, RerollToZeroSparesColoniesUnlessTold)
{
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        test::ImageBuilder b;
        const int s = b.star();
        b.planet(s, 0);
        const int p = b.planet(s, 2);
        b.player();
        const int c = b.colony(0, p);
        b.setHomePlanet(0, p);
        AutoSettings a;
        // With the minimum and maximum both 0, the re-roll aims for no planets at all.
        a.minimum = 0;
        a.maximum = 0;
        a.reroll = true;
        a.removeForCount = remove;
        Random r;
        runAutomaticChanges(b.image(), a, s, r);
        // Without removeForCount, the colonised planet at orbit 2 survives while the free one at
        // orbit 0 goes.
        EXPECT_EQ(occupied(b.image(), s), remove ? std::vector<int>{} : std::vector<int>{2});
        EXPECT_EQ(ColonyRecord::inUse(b.image(), c), !remove);
        // Removing the colony also clears the player's capital to -1.
        EXPECT_EQ(b.record<PlayerRecord>(0).get(PlayerRecord::kCapital), remove ? -1 : p);
    }
}

TEST(AutoChanges, BlackHolesGetNoPlanets)
{
    test::ImageBuilder b;
    const int hole = b.star("Loch", -1, StarRecord::kBlackHole);
    AutoSettings a;
    a.orbitFrom = 0;
    a.orbitTo = 3;
    Random r;
    // With -1 for the star the rules run over every star, as the climate tests below also rely on.
    runAutomaticChanges(b.image(), a, -1, r);
    EXPECT_TRUE(occupied(b.image(), hole).empty());
}

TEST(AutoChanges, EmptyOrbitsBecomePlanetsAndOnlyTheyAreNew)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int old = b.planet(s, 0);
    planet(b.image(), old).set(PlanetRecord::kPlanetSize, 1);
    AutoSettings a;
    a.orbitFrom = 0; // empty orbits
    a.orbitTo = 3;   // planets
    a.sizeFrom = AutoSettings::kSizeAll;
    a.sizeTo = 4;
    a.propertyTarget = 2; // new planets
    Random r;
    runAutomaticChanges(b.image(), a, s, r);
    // The old planet at orbit 0 plus the four filled empty orbits make all five orbits occupied.
    EXPECT_EQ(occupied(b.image(), s).size(), 5u);
    // propertyTarget 2 limits the size rule to new planets, so the old one keeps size 1.
    EXPECT_EQ(planet(b.image(), old).get(PlanetRecord::kPlanetSize), 1);
    for (int o = 1; o < kOrbits; ++o)
        EXPECT_EQ(planet(b.image(), planetAt(b.image(), s, o)).get(PlanetRecord::kPlanetSize), 4);
}

TEST(AutoChanges, ColonisedPlanetsStayWithoutColonyRemoval)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int free = b.planet(s, 0);
    const int held = b.planet(s, 1);
    b.player();
    b.colony(0, held);
    AutoSettings a;
    // Turns planets (3) into kind 2.
    a.orbitFrom = 3;
    a.orbitTo = 2;
    Random r;
    runAutomaticChanges(b.image(), a, s, r);
    EXPECT_EQ(planet(b.image(), free).get(PlanetRecord::kKind), 2);
    // Without colony removal the colonised planet keeps its kind 3.
    EXPECT_EQ(planet(b.image(), held).get(PlanetRecord::kKind), 3);
}

TEST(AutoChanges, PropertyDrawsFollowTheTablesInOrder)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int p = b.planet(s, 0);
    AutoSettings a;
    a.sizeFrom = AutoSettings::kSizeAll;
    a.sizeTo = AutoSettings::kSizeRandom;
    a.gravityFrom = AutoSettings::kGravityAll;
    a.gravityTo = AutoSettings::kGravityRandom;
    a.climateFrom = AutoSettings::kClimateAll;
    a.climateTo = AutoSettings::kClimateRandom;
    // Soil is set on top of the drawn climate, so its effect shows in the base food.
    a.soil = AutoSettings::kSoilSet;
    Random r;
    runAutomaticChanges(b.image(), a, s, r);
    const RecordRef<PlanetRecord> q = planet(b.image(), p);
    // size 41 % 5 = 1; gravity of a small planet at 18467 % 50 = 17: low;
    // climate at 6334 % 50 = 34: swamp (6), base food 2 + 1.
    EXPECT_EQ(q.get(PlanetRecord::kPlanetSize), 1);
    EXPECT_EQ(q.get(PlanetRecord::kGravity), 0);
    EXPECT_EQ(q.get(PlanetRecord::kClimate), 6);
    EXPECT_EQ(q.get(PlanetRecord::kBaseFood), 3);
}

TEST(AutoChanges, ClimateToGaiaSetsBaseFood)
{
    for (const bool enriched : {false, true}) {
        test::ImageBuilder b;
        const int p = b.planet(b.star(), 0);
        planet(b.image(), p).set(PlanetRecord::kFlags, enriched ? PlanetRecord::kSoilEnriched : 0);
        AutoSettings a;
        a.climateFrom = AutoSettings::kClimateAll;
        a.climateTo = 9;
        Random r;
        runAutomaticChanges(b.image(), a, -1, r);
        // A gaia climate gives base food 3, and enriched soil raises it to 4.
        EXPECT_EQ(planet(b.image(), p).get(PlanetRecord::kBaseFood), enriched ? 4 : 3);
    }
}

TEST(AutoChanges, TheBaseFoodBoxActsOnlyWhileItTakesPart)
{
    struct Case {
        const char* what;
        std::function<void(AutoSettings&)> choose;
        bool boxEnabled;
        int baseFood; // the planet starts with 7 on a gaia world (3 by its climate)
    };
    // Gravity alone leaves the box greyed, so the ticked box changes nothing and the food stays 7.
    // A climate rule recomputes it to 3 unless the box is unticked. Setting the soil on the gaia
    // world gives 3 + 1 = 4.
    const Case cases[] = {
        {"gravity only: greyed, the ticked box leaves the food",
            [](AutoSettings& a) {
                a.gravityFrom = AutoSettings::kGravityAll;
                a.gravityTo = 2;
            },
            false, 7},
        {"a climate rule",
            [](AutoSettings& a) {
                a.climateFrom = AutoSettings::kClimateAll;
                a.climateTo = 9;
            },
            true, 3},
        {"a climate rule, box unticked",
            [](AutoSettings& a) {
                a.climateFrom = AutoSettings::kClimateAll;
                a.climateTo = 9;
                a.adjustFood = false;
            },
            true, 7},
        {"a soil rule", [](AutoSettings& a) { a.soil = AutoSettings::kSoilSet; }, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ImageBuilder b;
        const int p = b.planet(b.star(), 0);
        // Climate 9 with base food 7, different from the 3 the climate gives, so any recomputation
        // shows.
        planet(b.image(), p).set(PlanetRecord::kClimate, 9);
        planet(b.image(), p).set(PlanetRecord::kBaseFood, 7);
        AutoSettings a;
        c.choose(a);
        // The enabling is checked on the same settings that are then run.
        EXPECT_EQ(autoEnabling(a).adjustFood, c.boxEnabled);
        Random r;
        runAutomaticChanges(b.image(), a, -1, r);
        EXPECT_EQ(planet(b.image(), p).get(PlanetRecord::kBaseFood), c.baseFood);
    }
}

TEST(AutoChanges, OneSplinterPlanetRemainsAndKeptSpecialsStay)
{
    struct Case {
        std::uint8_t systemBefore;
        std::uint8_t systemAfter;
    };
    // System special before and after, for example 0 becomes 7 while 2 and 11 are kept and 8
    // becomes 7.
    for (const Case c : {Case{0, 7}, Case{2, 2}, Case{11, 11}, Case{8, 7}}) {
        SCOPED_TRACE(static_cast<int>(c.systemBefore));
        test::ImageBuilder b;
        const int s = b.star();
        const int low = b.planet(s, 1);
        const int high = b.planet(s, 3);
        planet(b.image(), low).set(PlanetRecord::kSpecial, 7);
        planet(b.image(), high).set(PlanetRecord::kSpecial, 7);
        b.record<StarRecord>(s).set(StarRecord::kSpecial, c.systemBefore);
        AutoSettings a;
        a.mineralFrom = AutoSettings::kMineralAll;
        a.mineralTo = 4;
        Random r;
        runAutomaticChanges(b.image(), a, s, r);
        // The planet in the lower orbit keeps special 7 and the one in orbit 3 loses it.
        EXPECT_EQ(planet(b.image(), low).get(PlanetRecord::kSpecial), 7);
        EXPECT_EQ(planet(b.image(), high).get(PlanetRecord::kSpecial), 0);
        EXPECT_EQ(b.record<StarRecord>(s).get(StarRecord::kSpecial), c.systemAfter);
    }
}

TEST(AutoEnabling, FollowsTheChoices)
{
    AutoSettings s;
    AutoEnabling e = autoEnabling(s);
    // With default settings none of these controls takes part.
    EXPECT_FALSE(e.maximum || e.reroll || e.keep || e.countTarget || e.orbitTo || e.propertyTarget);
    s.minimum = 1;
    s.keep = true;
    e = autoEnabling(s);
    // A minimum enables the count target, the re-roll and keep, but not the maximum or
    // removeForCount.
    EXPECT_TRUE(e.countTarget && e.reroll && e.keep);
    EXPECT_FALSE(e.maximum || e.removeForCount);
    s.reroll = true;
    e = autoEnabling(s);
    EXPECT_FALSE(e.keep);
    // The re-roll draws between minimum and maximum and may thin out, whatever the greyed keep box holds.
    EXPECT_TRUE(e.maximum && e.removeForCount);
    // A climate source of 0 makes a climate rule take part, which enables its target, the
    // base-food box and the property target.
    s.climateFrom = 0;
    e = autoEnabling(s);
    EXPECT_TRUE(e.climateTo && e.adjustFood && e.propertyTarget);
    AutoSettings soil;
    soil.soil = AutoSettings::kSoilInvert;
    // A soil rule alone also enables the property target.
    EXPECT_TRUE(autoEnabling(soil).propertyTarget);
}

TEST(DeleteAllPlanets, AsksThenLeavesSystemsWithoutPlanetsColoniesOrCapitals)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int p = b.planet(s, 0);
    b.planet(s, 4, 2);
    b.player();
    b.colony(0, p);
    b.setHomePlanet(0, p);
    b.record<StarRecord>(s).set(StarRecord::kSpecial, 5);
    // Leader 0 governs the star for player 0, written on both sides so that deleting can release
    // him.
    b.leader(0, LeaderRecord::kColonyLeader, static_cast<std::int16_t>(s));
    b.record<LeaderRecord>(0).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
    b.record<LeaderRecord>(0).set(LeaderRecord::kEmployer, 0);
    b.record<StarRecord>(s).set(StarRecord::kColonyLeaders, 0, 0);
    const SaveImage before = b.image();

    ScriptedAnswers no{Answer::No};
    // Answering no returns false and leaves every byte unchanged.
    EXPECT_FALSE(deleteAllPlanets(b.image(), no));
    EXPECT_TRUE(same(before, b.image()));

    ScriptedAnswers yes{Answer::Yes};
    ASSERT_TRUE(deleteAllPlanets(b.image(), yes));
    // The star itself remains; only its planets go.
    EXPECT_TRUE(isStar(b.image(), s));
    EXPECT_TRUE(occupied(b.image(), s).empty());
    EXPECT_EQ(galaxyCounts(b.image()).all, 0);
    EXPECT_FALSE(ColonyRecord::inUse(b.image(), 0));
    EXPECT_EQ(b.record<PlayerRecord>(0).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(b.record<StarRecord>(s).get(StarRecord::kSpecial), 0);
    // The colony leader is released to the pool with no location, and his byte on the star is
    // cleared.
    EXPECT_EQ(b.record<LeaderRecord>(0).get(LeaderRecord::kStatus), LeaderRecord::kOfficerPool);
    EXPECT_EQ(b.record<LeaderRecord>(0).get(LeaderRecord::kLocation), -1);
    EXPECT_EQ(b.record<StarRecord>(s).get(StarRecord::kColonyLeaders, 0), StarRecord::kNoLeader);
}

} // namespace
} // namespace kesr
