/*
 * Tests how a ship's damage is derived, shown, typed and repaired. `maxima` turns a design into
 * maxima, drive kept in tenths, and `damageRow` reports what remains, rounded down, along with a
 * percent. `commitRemaining` and `commitIntact` turn typed remaining values back into stored
 * losses and rewrite the field text when they clamp. As the tests read it, structure, armour and
 * computer losses are stored in points, while shield and drive losses are stored as a percent
 * lost. Free records refuse every edit, and `repairShip` clears each kind of loss in one call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "core/Flags.h"
#include "ships/ShipDamage.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using S = ShipRecord;
using namespace ships;
using test::ImageBuilder;

// One ship of civilization 0 in orbit at Sol with the design given.
struct DamageWorld {
    // `s` is the record index returned by the builder and is passed as the ship number to every
    // damage call.
    ImageBuilder b;
    int s;

    // The defaults make a destroyer with zortrium armour and one level of shield, computer and
    // drive: the design of the first maxima case.
    explicit DamageWorld(int hull = 1, int armour = 3, int shield = 1, int computer = 1, int drive = 1)
    {
        b.player("Anna", "Volk");
        s = b.ship(0, S::kInOrbit, b.star("Sol", 0));
        ship().set(S::kHullSize, static_cast<std::uint8_t>(hull));
        ship().set(S::kArmour, static_cast<std::uint8_t>(armour));
        ship().set(S::kShield, static_cast<std::uint8_t>(shield));
        ship().set(S::kComputer, static_cast<std::uint8_t>(computer));
        ship().set(S::kDrive, static_cast<std::uint8_t>(drive));
    }
    RecordRef<S> ship() { return b.record<S>(s); }
    SaveImage& image() { return b.image(); }
    // Sets the bit numbered `special` in the ship's special-systems field, which is how
    // `maxima(image, s)` and `specialEntries` find fitted systems.
    void fit(int special) { setFlag(ship().bytes(S::kSpecialSystems), special); }
};

// `DamageDesign` fields run hull, armour, shield, computer, drive, heavy armour, reinforced hull.
// Shield and computer maxima can be fractional and are shown rounded down, so 2.5 shows as 2 and
// 7.5 as 7. The drive keeps tenths, so 50 tenths shows as 5. Armour or hull outside the tables, or
// armour 0, give armour and structure maxima of 1 rather than 0.
TEST(ShipDamageMaxima, FollowTheDesignTables)
{
    struct Case {
        const char* what;
        DamageDesign design;
        int armour, structure, shield, computer, drive; // shown maxima
        int driveTenths;
    };
    // Reinforced hull triples structure and drive but not armour. Heavy armour triples armour
    // only. For example, a doom star drive of 400 tenths becomes 1200.
    const Case cases[] = {
        {"destroyer, zortrium", {1, 3, 1, 1, 1, false, false}, 40, 40, 2, 2, 5, 50},
        {"frigate, titanium", {0, 1, 2, 3, 4, false, false}, 4, 4, 1, 1, 2, 20},
        {"battleship, fractional systems", {3, 2, 1, 1, 1, false, false}, 100, 100, 7, 7, 15, 150},
        {"doom star, xentronium", {5, 6, 1, 1, 1, false, false}, 1500, 1500, 20, 20, 40, 400},
        {"heavy armour triples the armour only", {5, 6, 0, 0, 0, true, false}, 4500, 1500, 0, 0, 0, 0},
        {"reinforced hull triples structure and drive", {5, 6, 0, 0, 1, false, true}, 1500, 4500, 0, 0, 120, 1200},
        {"reinforced destroyer drive 2.5 x 2 x 3", {1, 3, 0, 0, 1, false, true}, 40, 120, 0, 0, 15, 150},
        {"no armour", {2, 0, 0, 0, 0, true, true}, 1, 1, 0, 0, 0, 0},
        {"armour beyond the table", {2, 7, 0, 0, 0, false, false}, 1, 1, 0, 0, 0, 0},
        {"hull beyond the table", {6, 3, 1, 1, 1, false, true}, 1, 1, 1, 1, 6, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Maxima m = maxima(c.design);
        EXPECT_EQ(m.armour, c.armour);
        EXPECT_EQ(m.structure, c.structure);
        EXPECT_EQ(shownMaximum(m, Part::Shield), c.shield);
        EXPECT_EQ(shownMaximum(m, Part::Computer), c.computer);
        EXPECT_EQ(shownMaximum(m, Part::Drive), c.drive);
        EXPECT_EQ(m.driveTenths, c.driveTenths);
    }
}

TEST(ShipDamageMaxima, ReadTheFittedSpecialSystems)
{
    DamageWorld w(5, 6, 0, 0, 1);
    w.fit(kHeavyArmour);
    w.fit(kReinforcedHull);
    // Reading the design from the record with both special bits set must give the same figures as
    // the table case with both flags true.
    const Maxima m = maxima(w.image(), w.s);
    EXPECT_EQ(m.armour, 4500);
    EXPECT_EQ(m.structure, 4500);
    EXPECT_EQ(m.driveTenths, 1200);
}

// Remaining is the maximum less the loss, rounded down; the percent is of the exact maximum, also
// rounded down. Structure 40 - 15 gives 25 and 62 % (62.5). Shield damage 10 is a percent, leaving
// 2.25 of 2.5. Computer damage 1 is in points, leaving 1.5 of 2.5.
TEST(ShipDamageRows, ShowWhatRemains)
{
    DamageWorld w; // destroyer: 40 / 40, shield 2.5, computer 2.5, drive 5
    w.ship().set(S::kStructureDamage, 15);
    w.ship().set(S::kShieldDamage, 10);
    w.ship().set(S::kComputerDamage, 1);
    w.ship().set(S::kDriveDamage, 10);
    struct Case {
        Part part;
        int remaining, maximum, percent;
    };
    const Case cases[] = {
        {Part::Structure, 25, 40, 62}, {Part::Armour, 40, 40, 100}, {Part::Shield, 2, 2, 90}, // 90 % of 2.5 is 2.25
        {Part::Computer, 1, 2, 60},                                                           // 2.5 - 1 = 1.5 of 2.5
        {Part::Drive, 4, 5, 90},                                                              // 90 % of 5 is 4.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        const DamageRow row = damageRow(w.image(), w.s, c.part);
        EXPECT_EQ(row.remaining, c.remaining);
        EXPECT_EQ(row.maximum, c.maximum);
        EXPECT_EQ(row.percent, c.percent);
        // Every row of a ship in use with all three systems fitted can be edited.
        EXPECT_TRUE(row.enabled);
    }
}

// With no shield, computer or drive, each row shows maximum 0 and 0 %. Only the drive row stays
// enabled, even with 30 stored drive damage. Commits to the disabled shield and computer rows
// change no byte. Drive points against a drive of 0 convert to no damage.
TEST(ShipDamageRows, WithoutShieldComputerOrDriveShowNothingAndStoreNothing)
{
    DamageWorld w(1, 3, 0, 0, 0);
    w.ship().set(S::kDriveDamage, 30);
    for (const Part part : {Part::Shield, Part::Computer, Part::Drive}) {
        SCOPED_TRACE(static_cast<int>(part));
        const DamageRow row = damageRow(w.image(), w.s, part);
        EXPECT_EQ(row.maximum, 0);
        EXPECT_EQ(row.percent, 0);
        EXPECT_EQ(row.enabled, part == Part::Drive);
    }
    const SaveImage before = w.image();
    commitRemaining(w.image(), w.s, Part::Shield, "5");
    commitRemaining(w.image(), w.s, Part::Computer, "5");
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(damageFromSetting(maxima(w.image(), w.s), Part::Drive, DamageMode::Points, 3), 0);
}

// The typed text is what remains; the stored value is the loss it implies. A titan shield of 10
// with 1 typed stores 90 %. A destroyer shield with 1 of 2.5 stores 60 %. Typing the shown maximum
// of a fractional part (2 for 2.5) repairs it fully. Structure 100 is clamped to 40, leaving 0
// damage, and the field is rewritten to "40". Letters keep the 40 % drive loss and rewrite the
// field to the shown 3.
TEST(ShipDamageCommit, StoresTheLossOfWhatIsTyped)
{
    struct Case {
        const char* what;
        int hull;
        Part part;
        int damageBefore;
        const char* typed;
        int damageAfter;
        const char* rewritten; // "" when the field keeps its text
    };
    const Case cases[] = {
        {"titan shield 1 of 10", 4, Part::Shield, 0, "1", 90, ""},
        {"destroyer shield 1 of 2.5", 1, Part::Shield, 0, "1", 60, ""},
        {"the maximum shown repairs a fractional shield", 1, Part::Shield, 50, "2", 0, ""},
        {"structure above the maximum is clamped", 1, Part::Structure, 30, "100", 0, "40"},
        {"structure 0 loses everything", 1, Part::Structure, 0, "0", 40, ""},
        {"armour", 1, Part::Armour, 0, "15", 25, ""},
        {"computer 0 of 2.5 loses 2", 1, Part::Computer, 0, "0", 2, ""},
        {"computer 2 of 2.5 loses nothing", 1, Part::Computer, 2, "2", 0, ""},
        {"drive 4 of 5", 1, Part::Drive, 0, "4", 20, ""},
        {"letters keep the value", 1, Part::Drive, 40, "abc", 40, "3"},
        {"an empty field keeps the value", 1, Part::Structure, 5, "", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageWorld w(c.hull);
        // Each part's previous damage is written with the width of its field, 16-bit for structure
        // and armour and 8-bit for the rest, before the typed text is committed.
        switch (c.part) {
        case Part::Structure:
            w.ship().set(S::kStructureDamage, static_cast<std::int16_t>(c.damageBefore));
            break;
        case Part::Armour:
            w.ship().set(S::kArmourDamage, static_cast<std::int16_t>(c.damageBefore));
            break;
        case Part::Shield:
            w.ship().set(S::kShieldDamage, static_cast<std::uint8_t>(c.damageBefore));
            break;
        case Part::Computer:
            w.ship().set(S::kComputerDamage, static_cast<std::uint8_t>(c.damageBefore));
            break;
        case Part::Drive:
            w.ship().set(S::kDriveDamage, static_cast<std::uint8_t>(c.damageBefore));
            break;
        }
        // `r.text` holds a value only when the commit rewrote the field's text; otherwise it
        // compares as "".
        const BoundedResult r = commitRemaining(w.image(), w.s, c.part, c.typed);
        EXPECT_EQ(storedDamage(w.image(), w.s, c.part), c.damageAfter);
        EXPECT_EQ(r.text.value_or(""), std::string(c.rewritten));
    }
}

TEST(ShipDamageCommit, AnUnchangedFieldStoresNothing)
{
    // 10 % off a drive of 5 shows 4 (4.5); storing that 4 again would make it 20 %.
    DamageWorld w;
    // Drive loss 10 % of 5 shows 4, and shield loss 30 % of 2.5 shows 1 (1.75). Both shown values
    // are rounded.
    w.ship().set(S::kDriveDamage, 10);
    w.ship().set(S::kShieldDamage, 30);
    const SaveImage before = w.image();
    // Commits, for each part, exactly the text its row shows. The image must stay unchanged, so a
    // commit equal to the shown value must not recompute the loss from the rounded number.
    for (const Part part : {Part::Structure, Part::Armour, Part::Shield, Part::Computer, Part::Drive}) {
        const std::string shown = std::to_string(damageRow(w.image(), w.s, part).remaining);
        commitRemaining(w.image(), w.s, part, shown);
    }
    EXPECT_EQ(w.image(), before);
}

// `makeFree` releases the record. Afterwards remaining, intact, special and repair edits all leave
// the image unchanged, and the structure row is disabled.
TEST(ShipDamageCommit, RefusesAFreeRecord)
{
    DamageWorld w;
    S::makeFree(w.ship());
    const SaveImage before = w.image();
    commitRemaining(w.image(), w.s, Part::Structure, "1");
    commitIntact(w.image(), w.s, 0, "1");
    EXPECT_FALSE(setSpecialReady(w.image(), w.s, 0, false));
    EXPECT_FALSE(repairShip(w.image(), w.s));
    EXPECT_EQ(w.image(), before);
    EXPECT_FALSE(damageRow(w.image(), w.s, Part::Structure).enabled);
}

// Intact weapons are bounded by the slot's count: typing 5 into a slot of 3 keeps 3 and rewrites
// the field to "3". Then 2 of 3 shows 66 %, 66.7 rounded down.
TEST(ShipDamageWeapons, IntactWeaponsStayWithinTheCount)
{
    DamageWorld w;
    w.ship().set(S::kSlotWeapon, 0, 3);
    w.ship().set(S::kSlotCount, 0, 3);
    w.ship().set(S::kSlotIntact, 0, 3);
    const BoundedResult r = commitIntact(w.image(), w.s, 0, "5");
    EXPECT_EQ(w.ship().get(S::kSlotIntact, 0), 3);
    EXPECT_EQ(r.text.value_or(""), "3");
    commitIntact(w.image(), w.s, 0, "2");
    const WeaponDamage slot = weaponDamage(w.image(), w.s, 0);
    EXPECT_EQ(slot.intact, 2);
    EXPECT_EQ(slot.percent, 66);
    EXPECT_TRUE(slot.enabled);
    // An empty slot with count 0 shows 0 % and is not edited.
    w.ship().set(S::kSlotWeapon, 1, -4);
    // A slot with weapon -4 and count 0 shows weapon 0 and 0 %, and is not editable. Slot 8 also
    // reads count 0.
    const WeaponDamage empty = weaponDamage(w.image(), w.s, 1);
    EXPECT_EQ(empty.weapon, 0);
    EXPECT_EQ(empty.percent, 0);
    EXPECT_FALSE(empty.enabled);
    EXPECT_EQ(weaponDamage(w.image(), w.s, 8).count, 0);
}

// The entries list the fitted systems, here 5 and then `kHeavyArmour`, before the `NotPresent`
// entries. Clearing ready on entry 1 sets the heavy-armour bit in the damaged field and shows it
// as `Destroyed`. Clearing an absent entry returns false.
TEST(ShipDamageSpecials, TickingMarksReadyOrDestroyed)
{
    DamageWorld w;
    w.fit(5);
    w.fit(kHeavyArmour);
    auto entries = specialEntries(w.image(), w.s);
    EXPECT_EQ(entries[0].system, 5);
    EXPECT_EQ(entries[1].system, kHeavyArmour);
    EXPECT_EQ(entries[2].state, SpecialState::NotPresent);
    EXPECT_EQ(entries[1].state, SpecialState::Ready);

    EXPECT_TRUE(setSpecialReady(w.image(), w.s, 1, false));
    EXPECT_TRUE(testFlag(w.ship().bytes(S::kDamagedSpecialSystems), kHeavyArmour));
    EXPECT_EQ(specialEntries(w.image(), w.s)[1].state, SpecialState::Destroyed);
    EXPECT_FALSE(setSpecialReady(w.image(), w.s, 2, false));

    // Removed in the weapons dialog, it is no longer marked destroyed.
    chooseSpecial(w.image(), w.s, 1, 0);
    EXPECT_FALSE(testFlag(w.ship().bytes(S::kDamagedSpecialSystems), kHeavyArmour));
}

// System number 0 means no system, so its flag bit does not make a present entry, and it cannot be
// marked destroyed.
TEST(ShipDamageSpecials, TheMarkerOfNoSystemIsNotPresent)
{
    DamageWorld w;
    w.fit(0);
    EXPECT_EQ(specialEntries(w.image(), w.s)[0].state, SpecialState::NotPresent);
    EXPECT_FALSE(setSpecialReady(w.image(), w.s, 0, false));
}

// Percent means the part of the maximum that remains, and points mean remaining points; the result
// is the stored loss, rounded down. Percent above 100 and points beyond the maximum repair fully.
// Shield 3 of 7.5 leaves 40 % and stores 60. Computer 50 % of 7.5 loses 3.75 and stores 3. Drive
// percent is used even with no drive, so 40 stores 60.
TEST(ShipDamageByRule, PercentOrPointsThatRemain)
{
    struct Case {
        const char* what;
        DamageDesign design;
        Part part;
        DamageMode mode;
        int value, damage;
    };
    const DamageDesign battleship{3, 2, 1, 1, 1, false, false}; // 100 / 100, systems 7.5, drive 15
    const DamageDesign bare{3, 2, 0, 0, 0, false, false};
    const Case cases[] = {
        {"structure 50 % of 150", {5, 1, 0, 0, 0, false, false}, Part::Structure, DamageMode::Percent, 50, 75},
        {"structure 4500 points repair", {5, 6, 0, 0, 0, false, true}, Part::Structure, DamageMode::Points, 4500, 0},
        {"structure 0 % loses everything", battleship, Part::Structure, DamageMode::Percent, 0, 100},
        {"percent above 100 repairs", battleship, Part::Armour, DamageMode::Percent, 250, 0},
        {"armour points", battleship, Part::Armour, DamageMode::Points, 30, 70},
        {"shield points without shield", bare, Part::Shield, DamageMode::Points, 20, 0},
        {"shield percent without shield", bare, Part::Shield, DamageMode::Percent, 20, 0},
        {"shield percent", battleship, Part::Shield, DamageMode::Percent, 30, 70},
        {"shield points 3 of 7.5", battleship, Part::Shield, DamageMode::Points, 3, 60},
        {"computer percent 50 of 7.5", battleship, Part::Computer, DamageMode::Percent, 50, 3},
        {"computer points 2 of 7.5", battleship, Part::Computer, DamageMode::Points, 2, 5},
        {"computer without computer", bare, Part::Computer, DamageMode::Points, 0, 0},
        {"drive percent whatever the maximum", bare, Part::Drive, DamageMode::Percent, 40, 60},
        {"drive points without drive", bare, Part::Drive, DamageMode::Points, 0, 0},
        {"drive points 6 of 15", battleship, Part::Drive, DamageMode::Points, 6, 60},
        {"drive points 120 repair", battleship, Part::Drive, DamageMode::Points, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(damageFromSetting(maxima(c.design), c.part, c.mode, c.value), c.damage);
    }
}

// Repair clears structure and computer losses, restores intact weapons to the slot count, and
// marks special entry 0 ready again. Slot 1 has a count but no weapon, so its intact value stays
// 0. A second repair returns false because nothing is left to undo.
TEST(ShipDamageRepair, UndoesEveryLossOnce)
{
    DamageWorld w;
    w.fit(9);
    w.ship().set(S::kStructureDamage, 12);
    w.ship().set(S::kComputerDamage, 1);
    w.ship().set(S::kSlotWeapon, 0, 3);
    w.ship().set(S::kSlotCount, 0, 4);
    w.ship().set(S::kSlotIntact, 0, 1);
    w.ship().set(S::kSlotCount, 1, 2); // an empty slot is left as it is
    setSpecialReady(w.image(), w.s, 0, false);
    ASSERT_TRUE(isDamaged(w.image(), w.s));

    EXPECT_TRUE(repairShip(w.image(), w.s));
    EXPECT_FALSE(isDamaged(w.image(), w.s));
    EXPECT_EQ(w.ship().get(S::kStructureDamage), 0);
    EXPECT_EQ(w.ship().get(S::kComputerDamage), 0);
    EXPECT_EQ(w.ship().get(S::kSlotIntact, 0), 4);
    EXPECT_EQ(w.ship().get(S::kSlotIntact, 1), 0);
    EXPECT_EQ(specialEntries(w.image(), w.s)[0].state, SpecialState::Ready);
    EXPECT_FALSE(repairShip(w.image(), w.s));
}

} // namespace
} // namespace kesr
