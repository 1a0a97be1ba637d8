/*
 * Tests the automatic fleet edit against a fixed fleet. A pick filter selects ships by owner
 * group, hull or civilization, and `applyAuto` then rewrites hull, armour, owner, builder and crew
 * wherever a ship's current value matches the row's from-choice. Damage settings are measured
 * against the ship's new design, and `removePicked` asks one question before freeing the picked
 * ships. Every test builds its own `Fleet`, so edits never carry over from one test to the next.
 * Free records stay out of every pick, even when their owner code would match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ImageBuilder.h"
#include "core/Questions.h"
#include "ships/ShipAuto.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using S = ShipRecord;
using namespace ships;
using test::ImageBuilder;

// Three civilizations and a small fleet of every kind of owner:
// 0 Anna's frigate, 1 Bert's cruiser, 2 and 3 Antaraner (destroyer, cruiser),
// 4 the guardian's doom star, 5 and 6 monsters (owners 10 and 14), 7 an owner
// beyond the codes, 8 a free record that still names a monster.
struct Fleet {
    // Builds the save image that every record reference of this fixture points into.
    ImageBuilder b;

    // Creates three players and one star, then the nine ships in the order the struct comment
    // numbers them. Every ship gets armour 1 and drive 1, which the armour row with
    // `kFromFirstValue + 1` relies on to match the whole fleet.
    Fleet()
    {
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        b.player("Cara", "Bund");
        const int sol = b.star("Sol", 0);
        // Each pair is an owner code and a hull value for one ship; owners 0 and 1 are
        // civilizations, and 8, 9, 10, 14 and 15 are the non-civilization codes the picks sort
        // out.
        const struct {
            int owner, hull;
        } ships[] = {{0, 0}, {1, 2}, {8, 1}, {8, 2}, {9, 5}, {10, 3}, {14, 4}, {15, 3}, {10, 3}};
        for (const auto& s : ships) {
            const int i = b.ship(s.owner, S::kInOrbit, sol);
            ship(i).set(S::kHullSize, static_cast<std::uint8_t>(s.hull));
            ship(i).set(S::kArmour, 1);
            ship(i).set(S::kDrive, 1);
        }
        // Ship 8 is freed only after creation, so its record keeps owner 10 and hull 3. That lets
        // the monster pick prove it skips free records even when the owner code fits.
        ship(8).set(S::kStatus, S::kFreeStatus);
    }
    RecordRef<S> ship(int i) { return b.record<S>(i); }
    SaveImage& image() { return b.image(); }
};

// Walks each filter value to the ship indices it should pick. Free ship 8 appears in none of them,
// and ship 7 (owner 15) appears only under `kPickAll`.
TEST(ShipAutoPick, FilterEntriesPickTheirShips)
{
    Fleet f;
    struct Case {
        int filter;
        std::vector<int> ships;
    };
    // With three civilizations the last civilization entry is `kPickFirstCivilization + 2`, which
    // picks nothing because civilization 2 owns no ship. `kPickFirstCivilization + 3` lies past
    // the last entry and also picks nothing.
    const Case cases[] = {
        {kPickNone, {}}, {kPickAll, {0, 1, 2, 3, 4, 5, 6, 7}}, {kPickCivilizations, {0, 1}},
        {kPickFirstHull + 2, {1, 3}}, {kPickFirstHull + 5, {4}}, {kPickAntaraner, {2, 3}}, {kPickGuardian, {4}},
        {kPickMonsters, {5, 6}}, // owners 10..14 only, as in the page's filter
        {kPickFirstCivilization + 1, {1}}, {kPickFirstCivilization + 2, {}},
        {kPickFirstCivilization + 3, {}}, // no fourth civilization
    };
    // The entry count equals the first civilization entry plus the three civilizations, so it
    // depends on how many players the image holds.
    EXPECT_EQ(pickEntries(f.image()), kPickFirstCivilization + 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(pickShips(f.image(), c.filter), c.ships);
    }
    // The page's monster filter agrees.
    EXPECT_EQ(listShips(f.image(), 3 + 3), (std::vector<int>{5, 6}));
}

// Hull row: any hull on the Antaraner pick becomes 4. It changes ships 2 and 3 and returns 2. Ship
// 6 already had hull 4, so afterwards exactly ships 2, 3 and 6 carry it.
TEST(ShipAutoApply, ChangesOnlyTheValuesTheFromListTakes)
{
    Fleet f;
    AutoSettings everyAntaranerToTitan;
    everyAntaranerToTitan.filter = kPickAntaraner;
    everyAntaranerToTitan.fromOf(AutoRow::Hull) = kFromAll;
    everyAntaranerToTitan.toOf(AutoRow::Hull) = 4;
    EXPECT_EQ(applyAuto(f.image(), everyAntaranerToTitan), 2);
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(f.ship(s).get(S::kHullSize) == 4, s == 2 || s == 3 || s == 6) << s;

    AutoSettings frigateToDestroyer;
    frigateToDestroyer.filter = kPickAll;
    // `kFromFirstValue + n` matches only ships whose stored value is n. The hull row therefore
    // touches ship 0 alone, while the armour row matches armour 1 on all eight listed ships. Each
    // row is tested on its own per ship.
    frigateToDestroyer.fromOf(AutoRow::Hull) = kFromFirstValue + 0;
    frigateToDestroyer.toOf(AutoRow::Hull) = 1;
    frigateToDestroyer.fromOf(AutoRow::Armour) = kFromFirstValue + 1;
    frigateToDestroyer.toOf(AutoRow::Armour) = 0;
    EXPECT_EQ(applyAuto(f.image(), frigateToDestroyer), 8); // every ship loses its titanium armour
    EXPECT_EQ(f.ship(0).get(S::kHullSize), 1);
    EXPECT_EQ(f.ship(1).get(S::kHullSize), 2); // the cruiser stays
    EXPECT_EQ(f.ship(1).get(S::kArmour), 0);
    EXPECT_EQ(f.ship(8).get(S::kArmour), 1); // a free record is never touched
}

// Owner, builder and crew rows index a list of civilizations followed by non-civilization codes,
// and `ownerPosition(code, 3)` gives a code's place in it. Ship 4 (owner 9) does not match the
// owner-8 row, so it keeps its owner.
TEST(ShipAutoApply, OwnerBuilderAndCrew)
{
    Fleet f;
    AutoSettings s;
    s.filter = kPickAll;
    // Every Antaraner ship goes to Cara; positions: civilizations 0..2, then codes 8..14.
    s.fromOf(AutoRow::Owner) = kFromFirstValue + ownerPosition(8, 3);
    // To-position 2 is the third civilization, so ships 2 and 3 get owner 2.
    s.toOf(AutoRow::Owner) = 2;
    s.fromOf(AutoRow::Builder) = kFromAll;
    s.toOf(AutoRow::Builder) = ownerPosition(12, 3);
    s.fromOf(AutoRow::Crew) = kFromAll;
    s.toOf(AutoRow::Crew) = 3;
    // The counts are taken around the edit: the two moved ships join the civilization count and
    // leave the Antaraner count at zero.
    const Counts before = countShips(f.image());
    applyAuto(f.image(), s);
    EXPECT_EQ(f.ship(2).get(S::kOwner), 2);
    EXPECT_EQ(f.ship(3).get(S::kOwner), 2);
    EXPECT_EQ(f.ship(4).get(S::kOwner), 9);
    const Counts after = countShips(f.image());
    EXPECT_EQ(after.civilization, before.civilization + 2);
    EXPECT_EQ(after.antaraner, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.ship(i).get(S::kBuilder), 12);
        EXPECT_EQ(f.ship(i).get(S::kCrewLevel), 3);
        // Setting the crew level also stores crew experience 500 on every listed ship, as the test
        // reads it back.
        EXPECT_EQ(f.ship(i).get(S::kCrewExperience), 500);
    }

    // Owner 15 is outside the monster codes, so ship 7 is not picked and keeps its owner. The crew
    // row wants level 1, but the first edit left every crew at 3, so no crew changes.
    AutoSettings allToBert;
    allToBert.filter = kPickMonsters;
    allToBert.fromOf(AutoRow::Owner) = kFromAll;
    allToBert.toOf(AutoRow::Owner) = 1;
    allToBert.fromOf(AutoRow::Crew) = kFromFirstValue + 1; // only crews of level 1
    allToBert.toOf(AutoRow::Crew) = 0;
    applyAuto(f.image(), allToBert);
    EXPECT_EQ(f.ship(5).get(S::kOwner), 1);
    EXPECT_EQ(f.ship(6).get(S::kOwner), 1);
    EXPECT_EQ(f.ship(7).get(S::kOwner), 15);
    EXPECT_EQ(f.ship(5).get(S::kCrewLevel), 3);
}

// A to-position past the end of its list is ignored rather than wrapped or clamped: hull 6,
// `ownerEntries(3)` and -1. No ship counts as changed, and the image stays byte-for-byte equal.
TEST(ShipAutoApply, ToPositionsOutsideTheListChangeNothing)
{
    Fleet f;
    AutoSettings s;
    s.filter = kPickAll;
    s.fromOf(AutoRow::Hull) = kFromAll;
    s.toOf(AutoRow::Hull) = 6;
    s.fromOf(AutoRow::Owner) = kFromAll;
    s.toOf(AutoRow::Owner) = ownerEntries(3);
    s.fromOf(AutoRow::Crew) = kFromAll;
    s.toOf(AutoRow::Crew) = -1;
    const SaveImage before = f.image();
    EXPECT_EQ(applyAuto(f.image(), s), 0);
    EXPECT_EQ(f.image(), before);
}

// Damage is set after the hull change, so percents and points refer to the doom star's maxima.
// Structure 50 % of 150 leaves 75 damage. Drive 10 of 40 remaining is stored as 75, a percent
// lost. The frigate has no shield, so the shield setting stores 0. Ship 1 lies outside the pick
// and stays undamaged.
TEST(ShipAutoApply, DamageUsesTheMaximaOfTheNewDesign)
{
    Fleet f;
    AutoSettings s;
    s.filter = kPickFirstCivilization; // Anna's frigate
    s.fromOf(AutoRow::Hull) = kFromAll;
    s.toOf(AutoRow::Hull) = 5; // doom star: 150 with titanium
    s.damageOf(Part::Structure) = {DamageMode::Percent, 50};
    s.damageOf(Part::Shield) = {DamageMode::Points, 3}; // no shield: no loss
    s.damageOf(Part::Drive) = {DamageMode::Points, 10}; // 10 of 40
    s.picture = 300;
    applyAuto(f.image(), s);
    EXPECT_EQ(f.ship(0).get(S::kStructureDamage), 75);
    EXPECT_EQ(f.ship(0).get(S::kShieldDamage), 0);
    EXPECT_EQ(f.ship(0).get(S::kDriveDamage), 75);
    EXPECT_EQ(f.ship(0).get(S::kArmourDamage), 0);
    EXPECT_EQ(f.ship(0).get(S::kPicture), 254);
    EXPECT_EQ(f.ship(1).get(S::kStructureDamage), 0);
}

// Removal first asks `kRemoveQuestionText` once, with the pick size (2) as the first argument.
// Answering No leaves the image unchanged and returns 0. Answering Yes frees ships 5 and 6 and
// sets their place to `kNoPlace`, after which they, like free ship 8, are no longer listed.
TEST(ShipAutoRemove, AsksFirstAndRemovesOnlyThePick)
{
    Fleet f;
    const SaveImage before = f.image();
    ScriptedAnswers no{Answer::No};
    EXPECT_EQ(removePicked(f.image(), kPickMonsters, no), 0);
    EXPECT_EQ(f.image(), before);
    ASSERT_EQ(no.asked().size(), 1u);
    EXPECT_EQ(no.asked()[0].textId, kRemoveQuestionText);
    EXPECT_EQ(std::get<std::int64_t>(no.asked()[0].args[0]), 2);

    ScriptedAnswers yes{Answer::Yes};
    EXPECT_EQ(removePicked(f.image(), kPickMonsters, yes), 2);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(isListed(f.image(), i), i != 5 && i != 6 && i != 8) << i;
    EXPECT_EQ(f.ship(5).get(S::kStatus), S::kFreeStatus);
    EXPECT_EQ(f.ship(5).get(S::kPlace), S::kNoPlace);

    // An empty pick asks nothing.
    ScriptedAnswers none;
    // Ships 5 and 6 are already free, so the monster pick is now empty and `removePicked` returns
    // 0 without asking.
    EXPECT_EQ(removePicked(f.image(), kPickMonsters, none), 0);
    EXPECT_EQ(removePicked(f.image(), kPickNone, none), 0);
    EXPECT_TRUE(none.asked().empty());
}

} // namespace
} // namespace kesr
