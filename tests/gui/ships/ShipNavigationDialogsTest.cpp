/*
 * Checks the ships page's Navigation and Misc companion dialogs on a small save built by
 * ImageBuilder, plus a screenshot run on the demo save. The save holds two stars and one player's
 * two ships. Each test opens CShips and presses the page button that shows a companion. It then
 * gets the dialog through findCompanion, drives it with its own WindowDriver and reads the ship
 * records back from state.image. The dialogs follow the page's current ship, and edits made in
 * them show up in the record at once. They share the page's undo history, so page.undo takes back
 * a dialog edit.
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
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "pages/ships/CShips.h"
#include "pages/ships/CShips_Misc.h"
#include "pages/ships/CShips_Navigation.h"
#include "records/ShipRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using S = ShipRecord;

// Sol (0) at (100, 100) and Tau (1) at (300, 200) in a galaxy of factor 10;
// Anna's Falke in orbit at Sol with drive 2, Kranich in hyperspace to Tau.
class ShipNavigationDialogsTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        // The cast matches the width of the galaxy record field that set writes.
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(10));
        // Tau is added before Sol, so finding Sol in row 0 of the system list shows the list is
        // sorted by name, not by star id.
        b.star("Tau", 1);
        b.star("Sol", 0);
        b.record<StarRecord>(0).set(StarRecord::kX, 100);
        b.record<StarRecord>(0).set(StarRecord::kY, 100);
        b.record<StarRecord>(1).set(StarRecord::kX, 300);
        b.record<StarRecord>(1).set(StarRecord::kY, 200);
        b.player("Anna", "Volk");
        falke = b.ship(0, S::kInOrbit, 0, "Falke");
        kranich = b.ship(0, S::kInHyperspace, 1, "Kranich");
        b.record<S>(falke).set(S::kX, 100);
        b.record<S>(falke).set(S::kY, 100);
        b.record<S>(falke).set(S::kDrive, 2);
        // The Misc dialog turns this date into turn 1 and year 3500.0: turn is the date minus
        // 34999, and year is the date divided by ten.
        b.record<S>(falke).set(S::kDesignDate, 35000);
        // Kranich sits between the two stars so its position can be checked as unchanged when its
        // destination changes.
        b.record<S>(kranich).set(S::kX, 250);
        b.record<S>(kranich).set(S::kY, 150);
        state.image = b.take();
        surfaces.create();
    }

    // Reading through std::as_const keeps the helper from writing into the image.
    const ConstRecordRef<S> ship(int i) const { return record<S>(std::as_const(state.image), i); }

    // -1 until SetUp stores the indices the builder returns.
    int falke = -1, kranich = -1;
};

TEST_F(ShipNavigationDialogsTest, NavigationFollowsTheShipAndWritesTheStatus)
{
    CShips page(workspace);
    WindowDriver driver(page);
    // Navigation must be enabled for the first ship before the button can show the dialog.
    ASSERT_TRUE(driver.enabled(CShips::kNavigation));
    driver.click(CShips::kNavigation);
    auto* dialog = page.findCompanion<CShips_Navigation>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    WindowDriver nav(*dialog);

    // Falke in orbit: Sol chosen in the list sorted by name, the position taken from the star.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Navigation: Falke"));
    EXPECT_EQ(dialog->rowText(CShips_Navigation::kSystem, 0), QStringLiteral("Sol"));
    EXPECT_EQ(dialog->currentRow(CShips_Navigation::kSystem), 0);
    EXPECT_EQ(dialog->currentRow(CShips_Navigation::kStatus), 0);
    EXPECT_EQ(nav.text(CShips_Navigation::kWidth), QStringLiteral(" / 506"));
    EXPECT_TRUE(nav.enabled(CShips_Navigation::kStatus));
    // Position and navigator are locked while the ship is in orbit.
    EXPECT_FALSE(nav.enabled(CShips_Navigation::kX));
    EXPECT_FALSE(nav.enabled(CShips_Navigation::kNavigator));

    // Leaving orbit writes the status; the proposals are what the record now holds.
    const std::vector<ships::MapIcon> before = page.mapIcons();
    // Row 1 of the status list puts the ship into hyperspace, and its place becomes 500 for Sol;
    // Kranich's undo back to 501 for Tau shows the pattern of 500 plus the star id.
    nav.pick(CShips_Navigation::kStatus, 1);
    EXPECT_EQ(ship(falke).get(S::kStatus), S::kInHyperspace);
    EXPECT_EQ(ship(falke).get(S::kPlace), 500);
    EXPECT_EQ(nav.text(CShips_Navigation::kSpeed), QStringLiteral("3"));
    EXPECT_EQ(nav.text(CShips_Navigation::kFlightTime), QStringLiteral("1"));
    EXPECT_EQ(ship(falke).get(S::kSpeed), 3);
    EXPECT_TRUE(nav.enabled(CShips_Navigation::kX));
    EXPECT_TRUE(driver.enabled(CShips::kReset));

    // A position beyond the galaxy is held to its edge, and the page's map follows.
    nav.replaceText(CShips_Navigation::kX, QStringLiteral("9999"));
    EXPECT_EQ(ship(falke).get(S::kX), 506);
    EXPECT_EQ(nav.text(CShips_Navigation::kX), QStringLiteral("506"));
    // Settling lets the page process the queued redraw before its icons are read.
    nav.settle();
    ASSERT_FALSE(page.mapIcons().empty());
    EXPECT_NE(page.mapIcons().front().x, before.front().x);

    // The dialog follows Kranich; choosing Sol sends it there without moving it.
    driver.pick(CShips::kShipList, 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Navigation: Kranich"));
    EXPECT_EQ(dialog->currentRow(CShips_Navigation::kSystem), 1);
    EXPECT_EQ(nav.text(CShips_Navigation::kX), QStringLiteral("250"));
    // Choosing Sol changes only the destination place to 500; the position stays at 250.
    nav.pick(CShips_Navigation::kSystem, 0);
    EXPECT_EQ(ship(kranich).get(S::kPlace), 500);
    EXPECT_EQ(ship(kranich).get(S::kX), 250);

    // Undo from the page takes the choice back and the dialog shows it.
    page.undo();
    EXPECT_EQ(ship(kranich).get(S::kPlace), 501);
    EXPECT_EQ(dialog->currentRow(CShips_Navigation::kSystem), 1);

    // The button hides the dialog again.
    driver.click(CShips::kNavigation);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ShipNavigationDialogsTest, MiscShowsTurnAndYearAndNeverWraps)
{
    CShips page(workspace);
    WindowDriver driver(page);
    driver.click(CShips::kMisc);
    auto* dialog = page.findCompanion<CShips_Misc>();
    ASSERT_NE(dialog, nullptr);
    WindowDriver misc(*dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sonstiges: Falke"));
    EXPECT_EQ(misc.text(CShips_Misc::kTurn), QStringLiteral("1"));
    EXPECT_EQ(misc.text(CShips_Misc::kYear), QStringLiteral(". Runde ( Jahr: 3500.0 )"));

    // Turn 135 stores 135 + 34999 = 35134, shown as year 3513.4.
    misc.replaceText(CShips_Misc::kTurn, QStringLiteral("135"));
    EXPECT_EQ(ship(falke).get(S::kDesignDate), 35134);
    EXPECT_EQ(misc.text(CShips_Misc::kYear), QStringLiteral(". Runde ( Jahr: 3513.4 )"));
    // 40000 + 34999 would pass 65535, so the date is held at 65535 and the turn field shows 65535
    // - 34999 = 30536.
    misc.replaceText(CShips_Misc::kTurn, QStringLiteral("40000"));
    EXPECT_EQ(ship(falke).get(S::kDesignDate), 65535);
    EXPECT_EQ(misc.text(CShips_Misc::kTurn), QStringLiteral("30536"));

    // A lone "-" is the start of a negative turn: the date stays.
    misc.replaceText(CShips_Misc::kTurn, QStringLiteral("-"));
    EXPECT_EQ(ship(falke).get(S::kDesignDate), 65535);

    misc.click(CShips_Misc::kJustCompleted);
    EXPECT_EQ(ship(falke).get(S::kJustCompleted), 1);
    EXPECT_TRUE(misc.checked(CShips_Misc::kJustCompleted));

    // Kranich's date was never set, so its turn reads 0 - 34999 = -34999 and its flag is
    // unchecked.
    driver.pick(CShips::kShipList, 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sonstiges: Kranich"));
    EXPECT_FALSE(misc.checked(CShips_Misc::kJustCompleted));
    EXPECT_EQ(misc.text(CShips_Misc::kTurn), QStringLiteral("-34999"));
}

TEST_F(ShipNavigationDialogsTest, ScreenshotsOnADemoSave)
{
    // Texts are built before the demo save is loaded so the dialogs have their labels.
    state.texts.build(2);
    state.image = demo::makeDemoSave(1);
    CShips page(workspace);
    WindowDriver driver(page);
    driver.click(CShips::kNavigation);
    driver.click(CShips::kMisc);
    auto* nav = page.findCompanion<CShips_Navigation>();
    auto* misc = page.findCompanion<CShips_Misc>();
    ASSERT_TRUE(nav && misc);
    // Following a ship in hyperspace.
    for (int row = 0; row < static_cast<int>(page.listedShips().size()); ++row) {
        if (record<S>(std::as_const(state.image), page.listedShips()[static_cast<std::size_t>(row)]).get(S::kStatus)
            == S::kInHyperspace) {
            driver.pick(CShips::kShipList, row);
            break;
        }
    }
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/ships-for-navigation.png")));
    EXPECT_TRUE(WindowDriver(*nav).grab(kesr::test::buildPath("/screenshots/ships-navigation.png")));
    EXPECT_TRUE(WindowDriver(*misc).grab(kesr::test::buildPath("/screenshots/ships-misc.png")));
}

} // namespace
} // namespace kesr
