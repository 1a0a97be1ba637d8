/*
 * Exercises the single-planet operations: maximum population from size, climate and owner traits,
 * base food and soil enrichment, creating and deleting planet records, changing a planet's kind,
 * setting specials, bounded field setters, and the filtered planet list with its highlight
 * helpers. Each test builds an image with test::ImageBuilder, edits it through the planets
 * functions and reads the records back. Operations that may remove a colony ask first through a
 * question object: ScriptedAnswers gives preset answers and records what was asked, and
 * NoQuestions is passed where no question may come. Cancelled or refused operations must leave the
 * image unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/ImageRecord.h"
#include "core/Questions.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"

namespace kesr {
namespace {

using namespace planets;

// Typed views of one planet or star record of the image.
RecordRef<PlanetRecord> planet(SaveImage& image, int i) { return record<PlanetRecord>(image, i); }
RecordRef<StarRecord> star(SaveImage& image, int i) { return record<StarRecord>(image, i); }

TEST(MaximumPopulation, FollowsClassSizeAndOwnerTables)
{
    struct Case {
        const char* what;
        int size;
        int climate;
        bool colony;
        bool aquatic;
        bool tolerant;
        bool subterranean;
        bool bonus;
        bool cityPlanning;
        int expected;
    };
    // The aquatic owner raises a medium ocean from 4 to 15, but only through a colony: the last
    // row, without one, still gets 4.
    const Case cases[] = {
        {"huge gaia, no colony", 4, 9, false, false, false, false, false, false, 25},
        {"tiny toxic, no colony", 0, 0, false, false, false, false, false, false, 1},
        {"medium swamp, no colony", 2, 6, false, false, false, false, false, false, 6},
        {"medium ocean, aquatic owner", 2, 5, true, true, false, false, false, false, 15},
        {"medium ocean, plain owner", 2, 5, true, false, false, false, false, false, 4},
        {"tiny toxic, subterranean", 0, 0, true, false, false, true, false, false, 3},
        {"large terran, tolerant", 3, 8, true, false, true, false, false, false, 20},
        {"huge barren, tolerant", 4, 2, true, false, true, false, false, false, 13},
        {"small desert, every bonus", 1, 3, true, false, true, true, true, true, 3 + 2 + 4 + 2 + 5},
        {"aquatic ignores a planet without colony", 2, 5, false, true, false, false, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ImageBuilder b;
        const int s = b.star();
        const int p = b.planet(s, 0);
        planet(b.image(), p).set(PlanetRecord::kPlanetSize, static_cast<std::uint8_t>(c.size));
        planet(b.image(), p).set(PlanetRecord::kClimate, static_cast<std::uint8_t>(c.climate));
        const int owner = b.player();
        const RecordRef<PlayerRecord> pl = b.record<PlayerRecord>(owner);
        pl.set(PlayerRecord::kAquatic, c.aquatic ? 1 : 0);
        pl.set(PlayerRecord::kTolerant, c.tolerant ? 1 : 0);
        pl.set(PlayerRecord::kSubterranean, c.subterranean ? 1 : 0);
        // Tech status entry 3 at 3 counts as city planning for this table; 2 does not.
        pl.set(PlayerRecord::kTechStatus, 3, c.cityPlanning ? 3 : 2);
        // Without a colony the planet has no owner, so the owner's traits must not count.
        if (c.colony) {
            const int col = b.colony(owner, p);
            b.record<ColonyRecord>(col).set(ColonyRecord::kPopulationBonus, c.bonus ? 1 : 0);
        }
        EXPECT_EQ(maximumPopulation(b.image(), p), c.expected);
    }
}

TEST(MaximumPopulation, OutOfRangeSizeOrClimateGivesMinusOne)
{
    test::ImageBuilder b;
    const int p = b.planet(b.star(), 0);
    // Size 5, climate 10 and planet index 400 each give -1.
    planet(b.image(), p).set(PlanetRecord::kPlanetSize, 5);
    EXPECT_EQ(maximumPopulation(b.image(), p), -1);
    planet(b.image(), p).set(PlanetRecord::kPlanetSize, 0);
    planet(b.image(), p).set(PlanetRecord::kClimate, 10);
    EXPECT_EQ(maximumPopulation(b.image(), p), -1);
    EXPECT_EQ(maximumPopulation(b.image(), 400), -1);
}

TEST(BaseFood, ClimateAndSoilEnrichmentFollowTheirRules)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int p = b.planet(s, 0);
    SaveImage& image = b.image();
    planet(image, p).set(PlanetRecord::kClimate, 0);
    // The extra 0x80 bit must survive both toggles, as the check after them shows.
    planet(image, p).set(PlanetRecord::kFlags, PlanetRecord::kSoilEnriched | 0x80);
    // With enrichment on, climate 5 gives 3: its table value plus one, as the loop below computes.
    ASSERT_TRUE(setClimate(image, p, 5));
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kBaseFood), 3);

    // On a toxic planet the switch itself adds one, whatever the climate.
    setClimate(image, p, 0);
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kBaseFood), 0);
    toggleSoilEnrichment(image, p);
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kBaseFood), 0);
    toggleSoilEnrichment(image, p);
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kBaseFood), 1);
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kFlags), PlanetRecord::kSoilEnriched | 0x80);

    // With enrichment on, climates above 2 get one more than their table value and climates 0 to 2
    // get the table value.
    for (int climate = 0; climate < kClimates; ++climate) {
        SCOPED_TRACE(climate);
        setClimate(image, p, climate);
        EXPECT_EQ(planet(image, p).get(PlanetRecord::kBaseFood),
            PlanetRecord::kBaseFoodOfClimate[static_cast<std::size_t>(climate)] + (climate > 2 ? 1 : 0));
    }
}

TEST(BaseFood, ClimateCopyOfTheColonyFollows)
{
    test::ImageBuilder b;
    const int p = b.planet(b.star(), 0);
    b.player();
    const int c = b.colony(0, p);
    // setClimate also rewrites the colony's copy of the climate.
    setClimate(b.image(), p, 7);
    EXPECT_EQ(b.record<ColonyRecord>(c).get(ColonyRecord::kClimateCopy), 7);
}

TEST(CreatePlanet, RefusesOccupiedOrbitsBlackHolesAndAFullTable)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int hole = b.star("Loch", -1, StarRecord::kBlackHole);
    b.planet(s, 2);
    SaveImage& image = b.image();
    // Refused: orbit 2 is taken, a black hole takes no planet, kind 0 is refused, and orbit 5 is
    // out of range.
    EXPECT_EQ(createPlanet(image, s, 2, 3), -1);
    EXPECT_EQ(createPlanet(image, hole, 0, 3), -1);
    EXPECT_EQ(createPlanet(image, s, 0, 0), -1);
    EXPECT_EQ(createPlanet(image, s, 5, 3), -1);

    // A new gas giant (kind 2) gets size 3, climate 8, base food 2 and no colony, and planetAt
    // finds it at orbit 4.
    const int made = createPlanet(image, s, 4, 2);
    ASSERT_GE(made, 0);
    const RecordRef<PlanetRecord> p = planet(image, made);
    EXPECT_EQ(p.get(PlanetRecord::kKind), 2);
    EXPECT_EQ(p.get(PlanetRecord::kPlanetSize), 3);
    EXPECT_EQ(p.get(PlanetRecord::kClimate), 8);
    EXPECT_EQ(p.get(PlanetRecord::kBaseFood), 2);
    EXPECT_EQ(p.get(PlanetRecord::kColony), -1);
    EXPECT_EQ(planetAt(image, s, 4), made);

    // Every record taken: nothing is made.
    test::ImageBuilder full;
    // 72 stars with five planets each fill 360 planet records.
    for (int i = 0; i < 72; ++i)
        full.star("S", i);
    for (int i = 0; i < 360; ++i)
        full.planet(i / 5, i % 5);
    EXPECT_EQ(createPlanet(full.image(), 0, 0, 3), -1);
}

TEST(DeletePlanet, AsksForAColonyAndCancelKeepsEverything)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int keep = b.planet(s, 0);
    const int gone = b.planet(s, 1);
    const int last = b.planet(s, 3);
    b.player();
    b.player();
    const int c = b.colony(0, gone);
    b.setHomePlanet(0, gone);
    b.setHomePlanet(1, last);
    SaveImage image = b.take();
    // Copy kept to prove that cancelling writes no byte.
    const SaveImage before = image;

    ScriptedAnswers cancel{Answer::Cancel};
    EXPECT_FALSE(deletePlanet(image, gone, cancel));
    EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), before.bytes().begin()));
    ASSERT_EQ(cancel.asked().size(), 1u);
    EXPECT_EQ(cancel.asked()[0].textId, kDeleteColonyText);

    ScriptedAnswers ok{Answer::Ok};
    // With Ok the colony is freed and player 0 loses its capital.
    ASSERT_TRUE(deletePlanet(image, gone, ok));
    EXPECT_FALSE(ColonyRecord::inUse(image, c));
    EXPECT_EQ(record<PlayerRecord>(image, 0).get(PlayerRecord::kCapital), -1);
    // The table closed its gap: the last planet moved down and its capital with it.
    EXPECT_EQ(planetAt(image, s, 0), keep);
    EXPECT_EQ(planetAt(image, s, 1), -1);
    EXPECT_EQ(planetAt(image, s, 3), gone);
    // Player 1's capital was the last record; it now sits at the deleted index, so it reads as
    // gone.
    EXPECT_EQ(record<PlayerRecord>(image, 1).get(PlayerRecord::kCapital), gone);
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kPlanetCount), 2);
}

TEST(DeletePlanet, LastRecordLeavesNoStaleCapital)
{
    test::ImageBuilder b;
    const int s = b.star();
    b.planet(s, 0);
    const int p = b.planet(s, 1);
    b.player();
    // Kind 1 makes this an outpost, so the outpost question is asked.
    b.colony(0, p, 1);
    b.setHomePlanet(0, p);
    ScriptedAnswers ok{Answer::Ok};
    // p is the last record, so nothing moves into its place, and the capital must still be
    // cleared.
    ASSERT_TRUE(deletePlanet(b.image(), p, ok));
    EXPECT_EQ(ok.asked()[0].textId, kDeleteOutpostText);
    EXPECT_EQ(record<PlayerRecord>(b.image(), 0).get(PlayerRecord::kCapital), -1);
}

TEST(ChangeKind, AColonyOnAPlanetBecomesAnOutpostOrGoesOrStays)
{
    struct Case {
        Answer answer;
        bool changed;
        bool colonyStays;
        std::uint8_t colonyKind;
    };
    // Yes keeps the colony as an outpost, No removes it, Cancel changes nothing.
    const Case cases[] = {
        {Answer::Yes, true, true, ColonyRecord::kOutpost},
        {Answer::No, true, false, 0},
        {Answer::Cancel, false, true, ColonyRecord::kColony},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        test::ImageBuilder b;
        const int s = b.star();
        const int p = b.planet(s, 0);
        b.player();
        const int col = b.colony(0, p);
        // A splinter on the planet and on its system, to see whether the system mark leaves with
        // the change.
        planet(b.image(), p).set(PlanetRecord::kSpecial, 7);
        star(b.image(), s).set(StarRecord::kSpecial, 7);
        ScriptedAnswers answers{c.answer};
        EXPECT_EQ(changeKind(b.image(), p, PlanetRecord::kGasGiant, answers), c.changed);
        EXPECT_EQ(answers.asked()[0].textId, kOutpostQuestionText);
        // 2 is the gas giant kind; 3 is the kind the planet had before.
        EXPECT_EQ(planet(b.image(), p).get(PlanetRecord::kKind), c.changed ? 2 : 3);
        EXPECT_EQ(ColonyRecord::inUse(b.image(), col), c.colonyStays);
        if (c.colonyStays)
            EXPECT_EQ(b.record<ColonyRecord>(col).get(ColonyRecord::kKind), c.colonyKind);
        else
            EXPECT_EQ(planet(b.image(), p).get(PlanetRecord::kColony), -1);
        // The splinter colony leaves with the planet it stood on.
        EXPECT_EQ(star(b.image(), s).get(StarRecord::kSpecial), c.changed ? 0 : 7);
    }
}

TEST(ChangeKind, OutpostsAndUncolonisedPlanetsChangeWithoutAQuestion)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int p = b.planet(s, 0);
    const int q = b.planet(s, 1);
    b.player();
    // q carries an outpost, so changing it asks nothing; changing it again to the kind it already
    // has returns false.
    b.colony(0, q, 1);
    NoQuestions none;
    EXPECT_TRUE(changeKind(b.image(), p, 1, none));
    EXPECT_TRUE(changeKind(b.image(), q, 2, none));
    EXPECT_FALSE(changeKind(b.image(), q, 2, none));
}

TEST(PlanetSpecial, SystemSpecialFollowsThePlanets)
{
    struct Case {
        const char* what;
        std::uint8_t systemBefore;
        std::uint8_t planetBefore;
        std::uint8_t otherPlanet;
        int entry;
        std::uint8_t systemAfter;
        std::uint8_t otherAfter;
    };
    // Each row sets one planet's special through a menu entry; when a splinter leaves, a splinter
    // elsewhere keeps the system mark, and otherwise the other planet's special decides it.
    const Case cases[] = {
        {"only splinter becomes gold", 7, 7, 0, 1, 4, 0},
        {"splinter goes, the other splinter keeps the system", 7, 7, 7, 0, 7, 7},
        {"splinter goes, the other planet's gems win", 7, 7, 5, 0, 5, 5},
        {"empty system takes the code", 0, 0, 0, 3, 6, 0},
        {"a wreck is kept", 2, 0, 0, 2, 2, 0},
        {"splinter replaces gold", 4, 0, 0, 4, 7, 0},
        {"a second splinter moves the mark", 7, 0, 7, 4, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ImageBuilder b;
        const int s = b.star();
        const int p = b.planet(s, 1);
        const int o = b.planet(s, 3);
        SaveImage& image = b.image();
        star(image, s).set(StarRecord::kSpecial, c.systemBefore);
        planet(image, p).set(PlanetRecord::kSpecial, c.planetBefore);
        planet(image, o).set(PlanetRecord::kSpecial, c.otherPlanet);
        ASSERT_TRUE(setSpecialEntry(image, p, c.entry));
        // specialCode turns the menu entry into the code stored on the planet.
        EXPECT_EQ(planet(image, p).get(PlanetRecord::kSpecial), specialCode(c.entry));
        EXPECT_EQ(star(image, s).get(StarRecord::kSpecial), c.systemAfter);
        EXPECT_EQ(planet(image, o).get(PlanetRecord::kSpecial), c.otherAfter);
    }
}

TEST(PlanetSpecial, SplinterOverAHeroReleasesTheHero)
{
    test::ImageBuilder b;
    const int s = b.star();
    const int p = b.planet(s, 0);
    // A lost leader at the system; a splinter over the hero sets it free with location -1 and a
    // status other than lost.
    b.leader(0, LeaderRecord::kShipOfficer, static_cast<std::int16_t>(s));
    b.record<LeaderRecord>(0).set(LeaderRecord::kStatus, LeaderRecord::kLost);
    star(b.image(), s).set(StarRecord::kSpecial, StarRecord::kSpecialHero);
    ASSERT_TRUE(setSpecialEntry(b.image(), p, 4));
    EXPECT_EQ(star(b.image(), s).get(StarRecord::kSpecial), 7);
    EXPECT_EQ(b.record<LeaderRecord>(0).get(LeaderRecord::kLocation), -1);
    EXPECT_NE(b.record<LeaderRecord>(0).get(LeaderRecord::kStatus), LeaderRecord::kLost);
}

TEST(PlanetFields, OnlyAPlanetProperTakesThem)
{
    test::ImageBuilder b;
    const int s = b.star();
    // Kind 1 makes an asteroid belt, which refuses size and climate.
    const int belt = b.planet(s, 0, 1);
    const int p = b.planet(s, 1);
    SaveImage& image = b.image();
    EXPECT_FALSE(setSize(image, belt, 2));
    EXPECT_FALSE(setClimate(image, belt, 2));
    // Size takes values up to 4 and gravity up to 2.
    EXPECT_TRUE(setSize(image, p, 4));
    EXPECT_FALSE(setSize(image, p, 5));
    EXPECT_TRUE(setGravity(image, p, 2));
    EXPECT_FALSE(setGravity(image, p, 3));
    EXPECT_TRUE(setMinerals(image, p, 4));

    // commitNumber parses the text and clamps it: 200 becomes 127 with corrected set, and
    // landscape 3 becomes 2.
    const BoundedResult food = commitNumber(image, p, Number::BaseFood, "200");
    EXPECT_EQ(food.value, 127);
    EXPECT_TRUE(food.corrected);
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kBaseFood), 127);
    EXPECT_EQ(commitNumber(image, p, Number::Landscape, "3").value, 2);
    EXPECT_EQ(planet(image, p).get(PlanetRecord::kLandscape), 2);
}

TEST(PlanetList, ModesFilterAndSlotsOfFreeSystemsCountAsEmpty)
{
    test::ImageBuilder b;
    const int s0 = b.star("A");
    const int s1 = b.star("B");
    const int belt = b.planet(s0, 0, 1);
    const int giant = b.planet(s0, 2, 2);
    const int p = b.planet(s1, 1, 3);
    const int q = b.planet(s1, 4, 3);
    b.player();
    b.player();
    b.colony(1, q);
    // Colony owner 7 is no player, so planetView reports p as unowned.
    b.colony(7, p); // an owner that is not a player
    // A planet whose system record is free is no planet.
    const int ghost = b.star("C");
    const int lost = b.planet(ghost, 2);
    StarRecord::makeFree(b.record<StarRecord>(ghost));
    // The freed system still names the planet in slot 2; list and counts must ignore it.
    b.record<StarRecord>(ghost).set(StarRecord::kPlanetSlots, 2, static_cast<std::int16_t>(lost));
    const SaveImage& image = b.image();

    auto planetsOf = [&](int mode) {
        std::vector<int> out;
        for (const Row& r : listRows(image, mode))
            out.push_back(r.planet);
        return out;
    };
    EXPECT_EQ(listRows(image, 0).size(), 2u);
    // Mode 1 lists every planet, 2 belts, 3 gas giants, 4 and 5 planets proper, 6 belts and
    // giants, and 8 only q, whose owner is a player; 7 finds nothing here and 9 is empty.
    EXPECT_EQ(planetsOf(1), (std::vector<int>{belt, giant, p, q}));
    EXPECT_EQ(planetsOf(2), (std::vector<int>{belt}));
    EXPECT_EQ(planetsOf(3), (std::vector<int>{giant}));
    EXPECT_EQ(planetsOf(4), (std::vector<int>{p, q}));
    EXPECT_EQ(planetsOf(5), (std::vector<int>{p, q}));
    EXPECT_EQ(planetsOf(6), (std::vector<int>{belt, giant}));
    EXPECT_EQ(planetsOf(7), (std::vector<int>{}));
    EXPECT_EQ(planetsOf(8), (std::vector<int>{q}));
    EXPECT_TRUE(listRows(image, 9).empty());

    // The planet of the freed system is left out: four in all.
    const Counts all = galaxyCounts(image);
    EXPECT_EQ(all.all, 4);
    EXPECT_EQ(all.belts, 1);
    EXPECT_EQ(all.giants, 1);
    EXPECT_EQ(all.planets, 2);
    EXPECT_EQ(firstPlanetOf(image, s1), p);
    EXPECT_EQ(planetView(image, p).owner, -1);
    EXPECT_EQ(planetView(image, q).owner, 1);
}

TEST(PlanetHighlight, NamesTheSystemsOfEachChoice)
{
    test::ImageBuilder b;
    const int empty = b.star("Leer");
    const int s = b.star("Voll");
    b.planet(s, 0, 1);
    // Sets the image's star count to the two stars built here.
    b.fields().set(ImageRecord::kStarCount, 2);
    const SaveImage& image = b.image();
    // The star without planets counts as empty and the one with a belt as belts; no system has a
    // giant.
    EXPECT_EQ(highlightedSystems(image, kShowEmpty), (std::vector<int>{empty}));
    EXPECT_EQ(highlightedSystems(image, kShowBelts), (std::vector<int>{s}));
    EXPECT_TRUE(highlightedSystems(image, kShowGiants).empty());
    EXPECT_TRUE(highlightScene(image, kShowNothing).empty());
    EXPECT_EQ(highlightScene(image, kShowEmpty).size(), 1u);
}

} // namespace
} // namespace kesr
