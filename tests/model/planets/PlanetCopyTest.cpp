/*
 * Exercises copying one planet's data onto a list of target planets. Each test builds a fresh
 * image through CopyFixture or test::ImageBuilder, calls copyPlanet, coloniesLostByCopy or
 * confirmCopy with a source, a target list and a two-flag option set, then reads the records back
 * through RecordRef. As these tests use the flags, the first keeps the targets' own colonies and
 * the second moves the source colony onto a target; an empty set does neither. The checks reach
 * colonies, ships in build lists, player capitals, system specials and governors. The last test
 * covers the rows that copyRows returns and rowText renders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "core/LanguageTable.h"
#include "core/Questions.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "planets/PlanetCopy.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using namespace planets;

// Typed view of planet record i; every test reads its results back through it.
RecordRef<PlanetRecord> planet(SaveImage& image, int i) { return record<PlanetRecord>(image, i); }

// A source planet in system A, two targets in B; player 0 holds the source, player 1 the first target.
struct CopyFixture {
    test::ImageBuilder b;
    // Record indices handed back by the builder: a and bSys are the two systems, first and second
    // the targets, ship the vessel player 1 is building.
    int a = 0, bSys = 0, source = 0, first = 0, second = 0, sourceColony = 0, firstColony = 0, ship = 0;
    CopyFixture()
    {
        a = b.star("A");
        bSys = b.star("B");
        source = b.planet(a, 0);
        first = b.planet(bSys, 1);
        second = b.planet(bSys, 2);
        // The colony and home-planet calls below address these two players as 0 and 1.
        b.player();
        b.player();
        sourceColony = b.colony(0, source);
        firstColony = b.colony(1, first);
        // Makes each colony's planet its player's capital, which the tests later expect to move
        // with a colony or become -1.
        b.setHomePlanet(0, source);
        b.setHomePlanet(1, first);
        // The ship enters the first colony's build list as -(100 + ship), so a ship at index 3
        // would be stored as -103; discarding that colony must free the ship too.
        ship = b.ship(1, ShipRecord::kBeingBuilt, bSys);
        b.record<ColonyRecord>(firstColony).set(ColonyRecord::kBuildList, 0, static_cast<std::int16_t>(-(100 + ship)));
        // Source values the tests look for on the targets after a copy: size 4, climate 9 and
        // special 4.
        const RecordRef<PlanetRecord> s = planet(b.image(), source);
        s.set(PlanetRecord::kPlanetSize, 4);
        s.set(PlanetRecord::kClimate, 9);
        s.set(PlanetRecord::kSpecial, 4);
    }
    SaveImage& image() { return b.image(); }
};

TEST(PlanetCopy, NeitherOptionDiscardsTargetColoniesAndTheirShips)
{
    CopyFixture f;
    // The source is in the target list as well; its own colony must stay, as the last check shows.
    ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.source, f.first, f.second}, {}));
    for (const int t : {f.first, f.second}) {
        EXPECT_EQ(planet(f.image(), t).get(PlanetRecord::kPlanetSize), 4);
        EXPECT_EQ(planet(f.image(), t).get(PlanetRecord::kClimate), 9);
        // System and orbit are not copied: both targets stay in B, and first keeps orbit 1.
        EXPECT_EQ(planet(f.image(), t).get(PlanetRecord::kSystem), f.bSys);
        EXPECT_EQ(planet(f.image(), t).get(PlanetRecord::kColony), -1);
    }
    EXPECT_EQ(planet(f.image(), f.first).get(PlanetRecord::kOrbit), 1);
    // With neither option the first target's colony goes, the ship in its build list with it, and
    // player 1 loses its capital.
    EXPECT_FALSE(ColonyRecord::inUse(f.image(), f.firstColony));
    EXPECT_FALSE(ShipRecord::inUse(f.image(), f.ship));
    EXPECT_EQ(f.b.record<PlayerRecord>(1).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(planet(f.image(), f.source).get(PlanetRecord::kColony), f.sourceColony);
    // Gold on the targets' planets marks their system.
    EXPECT_EQ(f.b.record<StarRecord>(f.bSys).get(StarRecord::kSpecial), 4);
}

TEST(PlanetCopy, MovedColonyTakesItsCapitalAndNamesItsNewPlanet)
{
    CopyFixture f;
    // {false, true} moves the source colony to the first target and drops the targets' colonies;
    // the second target and the source end up without one.
    ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.first, f.second}, {false, true}));
    EXPECT_EQ(planet(f.image(), f.first).get(PlanetRecord::kColony), f.sourceColony);
    EXPECT_EQ(planet(f.image(), f.second).get(PlanetRecord::kColony), -1);
    EXPECT_EQ(planet(f.image(), f.source).get(PlanetRecord::kColony), -1);
    // The colony record points at its new planet, and player 0's capital follows it there.
    EXPECT_EQ(f.b.record<ColonyRecord>(f.sourceColony).get(ColonyRecord::kPlanet), f.first);
    EXPECT_EQ(f.b.record<PlayerRecord>(0).get(PlayerRecord::kCapital), f.first);
    EXPECT_EQ(f.b.record<PlayerRecord>(1).get(PlayerRecord::kCapital), -1);
}

// What a copy deletes is named before it runs: capitals first, each colony once,
// nothing when the targets keep their colonies or carry none.
TEST(PlanetCopy, AsksBeforeDeletingColoniesCapitalsFirst)
{
    CopyFixture f;
    const int outpost = f.b.colony(0, f.second, ColonyRecord::kOutpost);
    LanguageTable texts;
    texts.build(1);
    // Targets out of order, with the source and a duplicate of first, so the source must be
    // skipped, first counted once, and the capital listed before the outpost.
    const std::vector<int> targets{f.second, f.source, f.first, f.first};
    const std::vector<LostColony> lost = coloniesLostByCopy(f.image(), f.source, targets, {});
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].colony, f.firstColony);
    EXPECT_TRUE(lost[0].capital);
    EXPECT_EQ(lost[1].colony, outpost);
    EXPECT_TRUE(lost[1].outpost);
    // Keeping the targets' colonies, or copying only onto the source, loses nothing.
    EXPECT_TRUE(coloniesLostByCopy(f.image(), f.source, targets, {true, false}).empty());
    EXPECT_TRUE(coloniesLostByCopy(f.image(), f.source, {f.source}, {}).empty());

    // Snapshot used below to show that asking leaves the image unchanged.
    const SaveImage before = f.image();
    // Answered No and then Yes, confirmCopy returns whether the answer was Yes, and the question
    // offers No as its default.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ScriptedAnswers answers{answer};
        EXPECT_EQ(confirmCopy(f.image(), f.source, targets, {}, texts, answers), answer == Answer::Yes);
        ASSERT_EQ(answers.asked().size(), 1u);
        const Question& q = answers.asked()[0];
        EXPECT_EQ(q.textId, text::kCopyDeletes);
        EXPECT_EQ(q.defaultAnswer, Answer::No);
        // The one argument joins the lost colonies with "; ", each as planet name, owner
        // civilization and a tag; orbit 1 is named II, so first shows as "B II".
        const std::string names = std::get<std::string>(q.args.at(0));
        const std::string civ0 = playerNames(f.image(), 0).civilization;
        const std::string civ1 = playerNames(f.image(), 1).civilization;
        EXPECT_EQ(names,
            "B II (" + civ1 + ", Hauptstadt); B III (" + civ0
                + ", Au\xdf"
                  "enposten)");
    }
    EXPECT_TRUE(f.image() == before) << "asking changes nothing";
    // Nothing is lost here, so confirmCopy returns true without asking; NoQuestions is passed
    // where no question is expected.
    NoQuestions none;
    EXPECT_TRUE(confirmCopy(f.image(), f.source, {f.second}, {true, false}, texts, none));
}

// The governor player 0 kept at the source's system when its only colony there moves away.
TEST(PlanetCopy, TheGovernorFollowsAMovedColonyOrGoesToThePool)
{
    struct Case {
        const char* name;
        bool targetGoverned; // player 0 already has a governor at the target's system
        bool stayingColony;  // player 0 keeps another colony at the source's system
    };
    for (const Case c : {Case{"follows", false, false}, Case{"pool", true, false}, Case{"stays", false, true}}) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        // Makes leader a colony leader of player 0, assigned at star, and puts it in that star's
        // first colony-leader slot.
        auto governor = [&](int leader, int star) {
            f.b.leader(leader, LeaderRecord::kColonyLeader, static_cast<std::int16_t>(star));
            f.b.record<LeaderRecord>(leader).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
            f.b.record<LeaderRecord>(leader).set(LeaderRecord::kEmployer, 0);
            f.b.record<StarRecord>(star).set(StarRecord::kColonyLeaders, 0, static_cast<std::uint8_t>(leader));
        };
        // Clears every colony-leader slot of both systems, so only the governors placed below are
        // present.
        for (const int star : {f.a, f.bSys})
            for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p)
                f.b.record<StarRecord>(star).set(StarRecord::kColonyLeaders, p, StarRecord::kNoLeader);
        governor(0, f.a);
        if (c.targetGoverned) {
            // Player 0 needs a colony in B for a governor there; a new planet at orbit 4 carries
            // it.
            f.b.colony(0, f.b.planet(f.bSys, 4));
            governor(1, f.bSys);
        }
        if (c.stayingColony)
            f.b.colony(0, f.b.planet(f.a, 2));
        ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.second}, {false, true}));
        const RecordRef<LeaderRecord> moved = f.b.record<LeaderRecord>(0);
        // Expected place: A when a colony stays there, otherwise B, unless B already has player
        // 0's governor, in which case it goes to the pool at -1.
        const int at = c.stayingColony ? f.a : c.targetGoverned ? -1 : f.bSys;
        EXPECT_EQ(moved.get(LeaderRecord::kLocation), at);
        EXPECT_EQ(moved.get(LeaderRecord::kStatus), at < 0 ? LeaderRecord::kOfficerPool : LeaderRecord::kAssigned);
        // B's first slot holds leader 1 when it was governed, leader 0 when the governor moved
        // there, and 255 otherwise.
        EXPECT_EQ(f.b.record<StarRecord>(f.bSys).get(StarRecord::kColonyLeaders, 0),
            c.targetGoverned   ? 1
                : at == f.bSys ? 0
                               : 255);
        EXPECT_EQ(f.b.record<StarRecord>(f.a).get(StarRecord::kColonyLeaders, 0), c.stayingColony ? 0 : 255);
        for (const int leader : {0, 1}) {
            // Every leader still assigned must pass leaders::referenceHolds after the move.
            if (f.b.record<LeaderRecord>(leader).get(LeaderRecord::kStatus) == LeaderRecord::kAssigned) {
                EXPECT_TRUE(leaders::referenceHolds(f.image(), leader)) << leader;
            }
        }
    }
}

TEST(PlanetCopy, AColonyOfUnknownKindStaysOnTheSource)
{
    CopyFixture f;
    f.b.record<ColonyRecord>(f.sourceColony).set(ColonyRecord::kKind, 7);
    // Kind 7 makes canMoveColony refuse, so the move option is ignored and the colony stays.
    EXPECT_FALSE(canMoveColony(f.image(), f.source));
    ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.second}, {false, true}));
    EXPECT_EQ(planet(f.image(), f.source).get(PlanetRecord::kColony), f.sourceColony);
    EXPECT_EQ(planet(f.image(), f.second).get(PlanetRecord::kColony), -1);
}

TEST(PlanetCopy, KeepingGoesToTheFirstTargetWithoutAColony)
{
    CopyFixture f;
    // {true, true}: first keeps its own colony, so the source colony goes to second, the first
    // target without a colony.
    ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.first, f.second}, {true, true}));
    EXPECT_EQ(planet(f.image(), f.first).get(PlanetRecord::kColony), f.firstColony);
    EXPECT_EQ(planet(f.image(), f.second).get(PlanetRecord::kColony), f.sourceColony);
    EXPECT_EQ(f.b.record<PlayerRecord>(0).get(PlayerRecord::kCapital), f.second);
    EXPECT_EQ(f.b.record<PlayerRecord>(1).get(PlayerRecord::kCapital), f.first);
    // Kept and moved colonies alike hold the climate their planet now has.
    EXPECT_EQ(f.b.record<ColonyRecord>(f.firstColony).get(ColonyRecord::kClimateCopy), 9);
    EXPECT_EQ(f.b.record<ColonyRecord>(f.sourceColony).get(ColonyRecord::kClimateCopy), 9);
}

TEST(PlanetCopy, AGasGiantTurnsKeptColoniesIntoOutposts)
{
    CopyFixture f;
    // A gas giant source makes the target a gas giant and turns its kept colony into an outpost.
    planet(f.image(), f.source).set(PlanetRecord::kKind, PlanetRecord::kGasGiant);
    ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.first}, {true, false}));
    EXPECT_EQ(planet(f.image(), f.first).get(PlanetRecord::kKind), PlanetRecord::kGasGiant);
    EXPECT_EQ(f.b.record<ColonyRecord>(f.firstColony).get(ColonyRecord::kKind), ColonyRecord::kOutpost);
}

TEST(PlanetCopy, TheSplinterMarkStaysOnTheSource)
{
    CopyFixture f;
    // The splinter mark on the source and on A is not carried over: the target and B get 0 while A
    // keeps 7.
    planet(f.image(), f.source).set(PlanetRecord::kSpecial, 7);
    f.b.record<StarRecord>(f.a).set(StarRecord::kSpecial, 7);
    ASSERT_TRUE(copyPlanet(f.image(), f.source, {f.second}, {}));
    EXPECT_EQ(planet(f.image(), f.second).get(PlanetRecord::kSpecial), 0);
    EXPECT_EQ(f.b.record<StarRecord>(f.bSys).get(StarRecord::kSpecial), 0);
    EXPECT_EQ(f.b.record<StarRecord>(f.a).get(StarRecord::kSpecial), 7);
}

TEST(PlanetCopy, NoSourceOfAKindCopiesNothing)
{
    CopyFixture f;
    // Index 359 is not a planet the fixture made, so both functions refuse and nothing is copied.
    EXPECT_FALSE(canCopyFrom(f.image(), 359));
    EXPECT_FALSE(copyPlanet(f.image(), 359, {f.first}, {}));
    EXPECT_TRUE(canCopyFrom(f.image(), f.source));
}

TEST(PlanetCopy, RowsAreSortedWithoutRegardToCaseAndUmlautsByTheirCode)
{
    test::ImageBuilder b;
    // Stars are made out of sorted order and in mixed case, so the order checked below must come
    // from sorting.
    const int z = b.star("zeta");
    const int u = b.star("\xDC"
                         "ber"); // Über
    const int a = b.star("Alpha");
    const int a2 = b.star("alpha b");
    b.planet(z, 0);
    b.planet(u, 0);
    b.planet(a, 3);
    b.planet(a, 1);
    b.planet(a2, 0);
    std::vector<std::string> texts;
    for (const CopyRow& row : copyRows(b.image()))
        texts.push_back(rowText(row));
    // Orbit 1 shows as II and orbit 3 as IV; "alpha b" follows "Alpha" regardless of case, and the
    // non-ASCII first byte sorts after "zeta" by its code.
    EXPECT_EQ(texts,
        (std::vector<std::string>{"Alpha - II", "Alpha - IV", "alpha b - I", "zeta - I",
            "\xDC"
            "ber - I"}));

    // The texts of another language sort as they read.
    texts.clear();
    // The second argument gives one format per orbit, from orbit 0 to 4; Alpha's orbit 3 uses
    // "(b)" and orbit 1 "(d)", so sorting by text reverses their orbit order.
    for (const CopyRow& row : copyRows(b.image(), {"%s (e)", "%s (d)", "%s (c)", "%s (b)", "%s (a)"}))
        texts.push_back(rowText(row));
    EXPECT_EQ(texts,
        (std::vector<std::string>{"Alpha (b)", "Alpha (d)", "alpha b (e)", "zeta (e)",
            "\xDC"
            "ber (e)"}));
}

} // namespace
} // namespace kesr
