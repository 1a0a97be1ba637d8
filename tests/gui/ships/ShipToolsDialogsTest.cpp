/*
 * Checks the ships page's Damage and Automate companion dialogs on a small save with two of one
 * player's ships and a ship of owner 10. One of the player's ships is damaged and one is intact.
 * Each test opens CShips, shows a companion with its page button, finds it with findCompanion and
 * drives it through its own WindowDriver. It reads the ship records back from state.image. Damage
 * follows the page's current ship and stores typed values and repairs as undoable steps. Automate
 * keeps its own settings when the current ship changes, applies to every ship its filter selects
 * and asks before removing ships.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "DemoGame.h"
#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "hub/Hub.h"
#include "pages/ships/CShips.h"
#include "pages/ships/CShips_Auto.h"
#include "pages/ships/CShips_Damage.h"
#include "ships/ShipDamage.h"
#include "records/ShipRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using S = ShipRecord;

// Anna's damaged destroyer Falke with a shield and a laser slot, her undamaged
// cruiser Adler without shield, and an amoeba (owner 10).
class ShipToolsDialogsTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        b.star("Sol", 0);
        b.player("Anna", "Volk");
        falke = b.ship(0, S::kInOrbit, 0, "Falke");
        adler = b.ship(0, S::kInOrbit, 0, "Adler");
        qualle = b.ship(10, S::kInOrbit, 0, "Qualle");
        // Falke gets a shield, drive damage, structure damage and one weapon slot so every part of
        // the Damage dialog has something to show.
        RecordRef<S> f = b.record<S>(falke);
        f.set(S::kHullSize, 1);
        f.set(S::kArmour, 3);
        f.set(S::kShield, 1);
        f.set(S::kDrive, 2);
        f.set(S::kStructureDamage, 30);
        f.set(S::kDriveDamage, 10);
        f.set(S::kSlotWeapon, 0, 3);
        // Slot 0 holds 4 weapons of which 1 is intact; the other slots stay empty, so their intact
        // fields are disabled.
        f.set(S::kSlotCount, 0, 4);
        f.set(S::kSlotIntact, 0, 1);
        f.bytes(S::kSpecialSystems)[0] = 0x20;        // special system 5
        f.bytes(S::kDamagedSpecialSystems)[0] = 0x20; // destroyed
        // Adler has no shield and no damage, so both the shield row and the Repair button turn off
        // for it.
        b.record<S>(adler).set(S::kHullSize, 2);
        b.record<S>(adler).set(S::kArmour, 1);
        state.image = b.take();
    }

    ConstRecordRef<S> ship(int i) const { return record<S>(std::as_const(state.image), i); }

    int falke = -1, adler = -1, qualle = -1;
};

TEST_F(ShipToolsDialogsTest, DamageFollowsTheShipAndStoresWhatIsTyped)
{
    CShips page(workspace);
    WindowDriver driver(page);
    ASSERT_EQ(page.currentShip(), falke);
    driver.click(CShips::kDamage);
    auto* damage = page.findCompanion<CShips_Damage>();
    ASSERT_NE(damage, nullptr);
    WindowDriver d(*damage);
    // Structure shows what is left: maximum 40 minus damage 30 gives 10.
    EXPECT_EQ(d.text(CShips_Damage::kStructure), "10");
    EXPECT_EQ(d.text(CShips_Damage::kStructureMax), " / 40");
    EXPECT_EQ(d.text(CShips_Damage::kDrive), "4");
    EXPECT_EQ(d.text(CShips_Damage::kDriveMax), " / 5 ( 90% )");
    EXPECT_TRUE(d.enabled(CShips_Damage::kShield));
    EXPECT_TRUE(d.enabled(CShips_Damage::kFirstIntact));
    EXPECT_FALSE(d.enabled(CShips_Damage::kFirstIntact + 1));
    // The first special box is unchecked because the system is marked destroyed, and only that box
    // is enabled because Falke has only this one system.
    EXPECT_FALSE(d.checked(CShips_Damage::kFirstSpecialBox));
    EXPECT_TRUE(d.enabled(CShips_Damage::kFirstSpecialBox));
    EXPECT_FALSE(d.enabled(CShips_Damage::kFirstSpecialBox + 1));

    // A key in the unchanged drive field stores nothing; typing stores the loss.
    const SaveImage before = state.image;
    // A key without any text change must not store anything.
    d.key(CShips_Damage::kDrive, Qt::Key_Shift);
    EXPECT_TRUE(state.image == before);
    // Typing 35 remaining structure stores a loss of 40 - 35 = 5; the record is checked after a
    // key event on the field.
    d.replaceText(CShips_Damage::kStructure, "35");
    d.key(CShips_Damage::kStructure, Qt::Key_Shift);
    EXPECT_EQ(ship(falke).get(S::kStructureDamage), 5);
    EXPECT_TRUE(page.itemEnabled(CShips::kReset));
    // Checking the box clears the destroyed bit of the system.
    d.click(CShips_Damage::kFirstSpecialBox);
    EXPECT_EQ(ship(falke).bytes(S::kDamagedSpecialSystems)[0], 0);
    EXPECT_NE(d.statusText().indexOf("Bereit"), -1);

    // The next ship: the shield row goes without a shield.
    driver.pick(CShips::kShipList, 1);
    EXPECT_EQ(page.currentShip(), adler);
    // Adler's maximum structure is 30, against Falke's 40.
    EXPECT_FALSE(d.enabled(CShips_Damage::kShield));
    EXPECT_FALSE(d.enabled(CShips_Damage::kRepair));
    EXPECT_EQ(d.text(CShips_Damage::kStructureMax), " / 30");
}

TEST_F(ShipToolsDialogsTest, RepairIsOneClickAndOneUndoStep)
{
    // Texts are built so the screenshots carry their labels.
    state.texts.build(2);
    CShips page(workspace);
    WindowDriver driver(page);
    driver.click(CShips::kDamage);
    auto* damage = page.findCompanion<CShips_Damage>();
    ASSERT_NE(damage, nullptr);
    WindowDriver d(*damage);
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(d.grab(kesr::test::buildPath("/screenshots/ships-damage-before.png")));
    const SaveImage before = state.image;
    // One click clears every kind of damage: structure back to its maximum of 40, all 4 slot
    // weapons intact and the special system back.
    d.click(CShips_Damage::kRepair);
    EXPECT_FALSE(ships::isDamaged(state.image, falke));
    EXPECT_EQ(d.text(CShips_Damage::kStructure), "40");
    EXPECT_EQ(d.text(CShips_Damage::kFirstIntact), "4");
    EXPECT_TRUE(d.checked(CShips_Damage::kFirstSpecialBox));
    // With nothing left to repair, the button turns off.
    EXPECT_FALSE(d.enabled(CShips_Damage::kRepair));
    EXPECT_TRUE(d.grab(kesr::test::buildPath("/screenshots/ships-damage-repaired.png")));
    // A single undo restores the whole image, so the repair is one history step.
    page.undo();
    EXPECT_TRUE(state.image == before);
    EXPECT_EQ(d.text(CShips_Damage::kStructure), "10");
}

TEST_F(ShipToolsDialogsTest, AutoDoesNotFollowAndAsksBeforeRemoving)
{
    CShips page(workspace);
    WindowDriver driver(page);
    driver.click(CShips::kAutomate);
    auto* automate = page.findCompanion<CShips_Auto>();
    ASSERT_NE(automate, nullptr);
    WindowDriver a(*automate);
    // Apply, the target lists and the percent fields stay disabled until a source choice is made.
    EXPECT_FALSE(a.enabled(CShips_Auto::kApply));
    EXPECT_FALSE(a.enabled(CShips_Auto::kToLists[0]));
    EXPECT_FALSE(a.enabled(CShips_Auto::kFirstPercent));

    // Every ship becomes a titan with half its structure left, in one step.
    a.pick(CShips_Auto::kFilter, 1);
    a.pick(CShips_Auto::kFromLists[0], 1);
    EXPECT_TRUE(a.enabled(CShips_Auto::kToLists[0]));
    a.pick(CShips_Auto::kToLists[0], 4);
    // The percent field is enabled only after its button is clicked.
    a.click(CShips_Auto::kFirstPercentButton);
    EXPECT_TRUE(a.enabled(CShips_Auto::kFirstPercent));
    a.replaceText(CShips_Auto::kFirstPercent, "50");
    // Automate does not follow the page, so changing the current ship keeps the typed percentage.
    driver.pick(CShips::kShipList, 1); // the current ship changes nothing here
    EXPECT_EQ(a.text(CShips_Auto::kFirstPercent), "50");
    const SaveImage before = state.image;
    a.click(CShips_Auto::kApply);
    for (const int s : {falke, adler, qualle}) {
        EXPECT_EQ(ship(s).get(S::kHullSize), 4) << s;
        // Structure damage is set to half of each ship's maximum, computed per ship.
        EXPECT_EQ(ship(s).get(S::kStructureDamage), ships::maxima(state.image, s).structure / 2) << s;
    }
    // One undo takes back the change made to all three ships.
    page.undo();
    EXPECT_TRUE(state.image == before);

    // "Alle Monster": a No keeps the amoeba, a Yes removes it and the list follows.
    a.pick(CShips_Auto::kFilter, 11);
    prompt.answer(ui::Answer::No);
    a.click(CShips_Auto::kRemove);
    EXPECT_TRUE(ships::isListed(state.image, qualle));
    prompt.answer(ui::Answer::Yes);
    a.click(CShips_Auto::kRemove);
    // Both windows settle so the page rebuilds its list after the removal.
    a.settle();
    driver.settle();
    EXPECT_FALSE(ships::isListed(state.image, qualle));
    EXPECT_EQ(page.listedShips(), (std::vector<int>{falke, adler}));
    EXPECT_EQ(page.currentShip(), falke);
    // finished confirms that both scripted answers were used.
    EXPECT_TRUE(prompt.finished());
}

TEST_F(ShipToolsDialogsTest, ScreenshotsBesideTheShipsPage)
{
    state.texts.build(2);
    state.image = demo::makeDemoSave(1);
    // The demo save is opened in the hub before the page is built.
    openInHub(state);
    surfaces.create();
    CShips page(workspace);
    WindowDriver driver(page);
    driver.click(CShips::kDamage);
    driver.click(CShips::kAutomate);
    auto* damage = page.findCompanion<CShips_Damage>();
    auto* automate = page.findCompanion<CShips_Auto>();
    ASSERT_TRUE(damage && automate);
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(WindowDriver(*damage).grab(kesr::test::buildPath("/screenshots/ships-damage.png")));
    EXPECT_TRUE(WindowDriver(*automate).grab(kesr::test::buildPath("/screenshots/ships-auto.png")));
}

} // namespace
} // namespace kesr
