/*
 * Drives the civilizations page with a window driver on a save of two civilizations and checks
 * both what the controls show and what reaches the save image. SetUp builds the image and keeps a
 * copy in `original`. Each test then opens a fresh page on the fixture's workspace and reads the
 * player and colony records back out of `state.image`. The tests cover the first fill and the
 * refill on selection, numbers committed on key release and clamped, OK, Apply and Cancel, undo
 * and redo, the owner-drawn rows painted into images, and screenshots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "gui/WindowDriver.h"
#include "pages/civilizations/CCivilizations.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "ui/Controls.h"
#include "ui/Resources.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CCivilizations;

// Shorthand for a colony record of the image, to match the fixture's `player()` helper.
RecordRef<ColonyRecord> colony(SaveImage& image, int c) { return record<ColonyRecord>(image, c); }

// Two civilizations: Anna's Volk (colonies at Sol I, its capital, and Tau II) and Bert's Horde (Sol III).
class CivilizationPageTest : public test::PageFixture {
protected:
    // Stars come before their planets and planets before their colonies, because each call takes
    // indices returned by an earlier one. The capital marker is written after `take()`, directly
    // into `state.image`. `original` is copied last, so it holds every `set()` made here; tests
    // compare against it to show that nothing else changed.
    void SetUp() override
    {
        test::ImageBuilder b = twoCivilizations();
        // Planet orbits count from 0: `planet(sol, 0)` is listed as " Sol - I", `planet(sol, 2)`
        // as Sol III and `planet(tau, 1)` as " Tau - II" in the capital combo.
        const int sol = b.star("Sol", 0);
        const int tau = b.star("Tau", 1);
        solOne = b.planet(sol, 0);
        const int solThree = b.planet(sol, 2);
        tauTwo = b.planet(tau, 1);
        // Player 0 gets two colonies and player 1 gets one, which is where the colony counts 2 and
        // 1 in the first test come from.
        capitalColony = b.colony(0, solOne);
        tauColony = b.colony(0, tauTwo);
        b.colony(1, solThree);
        b.setHomePlanet(0, solOne);
        state.image = b.take();
        colony(state.image, capitalColony).set(ColonyRecord::kCapitalMarker, 1);
        const RecordRef<PlayerRecord> anna = player(state.image, 0);
        anna.set(PlayerRecord::kTreasury, 1000);
        anna.set(PlayerRecord::kTaxRate, 30);
        anna.set(PlayerRecord::kFreighters, 10);
        anna.set(PlayerRecord::kFreeFreighters, 7);
        // Colour 2 for player 0 and colour 5 for player 1 become the current rows of the flag
        // combo. Picking 5 for player 0 later swaps the two colours.
        anna.set(PlayerRecord::kFlagColour, 2);
        const RecordRef<PlayerRecord> bert = player(state.image, 1);
        // A seven-digit treasury exercises the thousands dots: 2500000 is shown as "2.500.000 MC".
        // The tax rate is never set for this player, so the money line shows "( 0% )".
        bert.set(PlayerRecord::kTreasury, 2500000);
        bert.set(PlayerRecord::kFlagColour, 5);
        bert.set(PlayerRecord::kRace, 4);
        // The human objective is shown as the last objective entry, row 6. The defeated flag makes
        // this civilization's first line red in the owner-drawn test.
        bert.set(PlayerRecord::kObjective, PlayerRecord::kHumanObjective);
        bert.set(PlayerRecord::kDefeated, 1);
        original = state.image;
    }

    // Reads the treasury from the image, not from the control, so a test can tell a shown value
    // from a stored one.
    std::int32_t treasury(int p) { return player(state.image, p).get(PlayerRecord::kTreasury); }

    // Record indices filled in by SetUp; -1 until then.
    int solOne = -1;
    int tauTwo = -1;
    int capitalColony = -1;
    int tauColony = -1;
};

TEST_F(CivilizationPageTest, OpensOnTheFirstCivilizationAndSelectingAnotherFillsThePage)
{
    Page page(workspace);
    WindowDriver driver(page);
    // "[*]" is Qt's placeholder for the window-modified marker, so it stays in the title text.
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Testspiel - Zivilisationen[*]"));
    EXPECT_EQ(page.rowCount(Page::kCivilizations), 2);
    EXPECT_EQ(page.selectedPlayer(), 0);
    EXPECT_EQ(driver.text(Page::kCivilizationName), QStringLiteral("Volk"));
    EXPECT_EQ(driver.text(Page::kLeaderName), QStringLiteral("Anna"));
    EXPECT_EQ(driver.text(Page::kTreasury), QStringLiteral("1000"));
    EXPECT_EQ(driver.text(Page::kTaxRate), QStringLiteral("30%"));
    EXPECT_EQ(driver.text(Page::kFreighters), QStringLiteral("10"));
    EXPECT_EQ(driver.text(Page::kFreeFreighters), QStringLiteral("7"));
    // The money line joins the treasury with thousands dots and the tax rate: 1000 and 30 give
    // "1.000 MC ( 30% )".
    EXPECT_EQ(driver.text(Page::kMoney), QStringLiteral("1.000 MC ( 30% )"));
    EXPECT_EQ(driver.text(Page::kFood), QStringLiteral("--Disabled--"));
    EXPECT_EQ(driver.text(Page::kColonies), QStringLiteral("2"));
    EXPECT_EQ(driver.text(Page::kCommunicationLabel), QStringLiteral("Keine-Kommunikation"));
    EXPECT_EQ(driver.text(Page::kAvailable), QStringLiteral("5 (5)"));
    EXPECT_EQ(driver.text(Page::kGovernment), QStringLiteral("Feudalismus"));
    // ASSERT rather than EXPECT, because rowText below reads rows 0 to 2. The capital combo holds
    // the "no capital" entry plus one row per colony of the selected civilization: 1 + 2 = 3 here,
    // and 1 + 1 = 2 for player 1.
    ASSERT_EQ(page.rowCount(Page::kCapital), 3);
    EXPECT_EQ(page.rowText(Page::kCapital, 0), QStringLiteral(" Keine Regierungssitz"));
    EXPECT_EQ(page.rowText(Page::kCapital, 1), QStringLiteral(" Sol - I"));
    EXPECT_EQ(page.rowText(Page::kCapital, 2), QStringLiteral(" Tau - II"));
    EXPECT_EQ(page.currentRow(Page::kCapital), 1);
    EXPECT_EQ(page.currentRow(Page::kFlagColour), 2);
    EXPECT_EQ(page.currentRow(Page::kObjective), 0);

    // Picking row 1 refills every control from player 1's record, including the capital combo,
    // which shrinks to two rows.
    driver.pick(Page::kCivilizations, 1);
    EXPECT_EQ(page.selectedPlayer(), 1);
    EXPECT_EQ(driver.text(Page::kCivilizationName), QStringLiteral("Horde"));
    EXPECT_EQ(driver.text(Page::kLeaderName), QStringLiteral("Bert"));
    EXPECT_EQ(driver.text(Page::kTreasury), QStringLiteral("2500000"));
    EXPECT_EQ(driver.text(Page::kMoney), QStringLiteral("2.500.000 MC ( 0% )"));
    EXPECT_EQ(driver.text(Page::kColonies), QStringLiteral("1"));
    EXPECT_EQ(page.currentRow(Page::kRace), 4);
    EXPECT_EQ(page.currentRow(Page::kObjective), 6) << "the human player is the last entry";
    EXPECT_EQ(page.currentRow(Page::kFlagColour), 5);
    EXPECT_EQ(page.rowCount(Page::kCapital), 2);
    EXPECT_EQ(page.currentRow(Page::kCapital), 0) << "Bert has no capital";

    // The help bar names what is under the pointer; a label shares the hint of its value.
    driver.moveMouse(Page::kTreasury);
    // Control 1390 is expected to show the same hint text as the treasury field. The hint is
    // compared by text number, not by its wording.
    EXPECT_EQ(driver.statusText(), text(1567));
    driver.moveMouse(1390);
    EXPECT_EQ(driver.statusText(), text(1567));
    driver.moveMouse(Page::kAbilities);
    EXPECT_EQ(driver.statusText(), text(1549));
    // Selecting a civilization and hovering happened above, so this comparison shows that display
    // alone writes no byte.
    EXPECT_TRUE(state.image == original) << "showing a civilization changes nothing";
}

TEST_F(CivilizationPageTest, TypedNumbersReachTheImageOnKeyReleaseAndAreClamped)
{
    Page page(workspace);
    WindowDriver driver(page);

    // replaceText commits at once (12). A lone keyDown changes only the control; the image catches
    // up on keyUp.
    driver.replaceText(Page::kTreasury, QStringLiteral("12"));
    EXPECT_EQ(treasury(0), 12);
    driver.keyDown(Page::kTreasury, Qt::Key_3);
    EXPECT_EQ(driver.text(Page::kTreasury), QStringLiteral("123"));
    EXPECT_EQ(treasury(0), 12) << "the key is still down";
    driver.keyUp(Page::kTreasury, Qt::Key_3);
    EXPECT_EQ(treasury(0), 123);
    EXPECT_EQ(driver.text(Page::kMoney), QStringLiteral("123 MC ( 30% )"));

    // Each case types into one field and then checks the shown text and the free freighters, both
    // in the control and in the image. Changing the freighters moves the free freighters by the
    // same difference.
    struct Case {
        int field;
        const char* typed;
        const char* shown;
        int freeFreighters;
    };
    // The cases run in order and each one starts from the state the previous one left. The
    // treasury goes to 2147483647, the largest int32, and "abc" brings that value back. Freighters
    // 10 → 4 drops the free count from 7 to 1, and 4 → 0 drops it to -3.
    const Case cases[] = {
        {Page::kTreasury, "99999999999", "2147483647", 7}, // the field takes 10 characters, still too many MC
        {Page::kTaxRate, "150", "100", 7}, {Page::kFreighters, "4", "4", 1}, // 7 free - (10 - 4) = 1
        {Page::kFreighters, "-5", "0", -3},         // clamped to 0: free 1 - 4 = -3, not clamped
        {Page::kTreasury, "abc", "2147483647", -3}, // not a number: the stored value comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.replaceText(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(driver.text(c.field), QString::fromLatin1(c.shown));
        EXPECT_EQ(driver.text(Page::kFreeFreighters), QString::number(c.freeFreighters));
        EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kFreeFreighters), c.freeFreighters);
    }
    // The final state after all cases: the clamped treasury, the tax rate clamped from 150 to 100,
    // and freighters clamped from -5 to 0.
    EXPECT_EQ(treasury(0), 2147483647);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kTaxRate), 100);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kFreighters), 0);
    EXPECT_EQ(driver.text(Page::kMoney), QStringLiteral("2.147.483.647 MC ( 100% )"));

    // Names are stored as typed; a tax entry stores ten times its number.
    driver.replaceText(Page::kLeaderName, QStringLiteral("Zora"));
    EXPECT_EQ(civilizations::profile(state.image, 0).leaderName, "Zora");
    // The tax combo stores ten times its row: row 4 stores 40 and is shown as "40%".
    driver.pick(Page::kTaxRate, 4);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kTaxRate), 40);
    EXPECT_EQ(driver.text(Page::kTaxRate), QStringLiteral("40%"));
    EXPECT_EQ(driver.text(Page::kMoney), QStringLiteral("2.147.483.647 MC ( 40% )"));
    EXPECT_EQ(treasury(1), 2500000) << "only the selected civilization changes";
}

// Two page instances in separate blocks. Each is destroyed at the end of its block before the next
// one opens on the same workspace and image.
TEST_F(CivilizationPageTest, OkCommitsTheFieldStillBeingTypedApplyAndCancelUseTheBackup)
{
    {
        Page page(workspace);
        WindowDriver driver(page);
        driver.replaceText(Page::kTreasury, QStringLiteral("12"));
        driver.keyDown(Page::kTreasury, Qt::Key_3);
        // OK while the key is still down still commits the pending "123"; without that, the
        // earlier test shows the image would hold 12.
        driver.click(Page::kOk);
        EXPECT_EQ(treasury(0), 123);
        EXPECT_TRUE(page.closed());
    }
    {
        Page page(workspace);
        WindowDriver driver(page);
        driver.replaceText(Page::kTreasury, QStringLiteral("500"));
        driver.pick(Page::kFlagColour, 5);
        // Apply takes the backup that Cancel returns to, and it leaves the page open.
        driver.click(Page::kApply);
        EXPECT_FALSE(page.closed());
        const SaveImage applied = state.image;
        driver.replaceText(Page::kTreasury, QStringLiteral("900"));
        driver.pick(Page::kCivilizations, 1);
        driver.replaceText(Page::kCivilizationName, QStringLiteral("Schwarm"));
        // Edits made after Apply still reach the image at once. Cancel must then undo them all,
        // including the rename of player 1.
        EXPECT_EQ(treasury(0), 900);
        driver.click(Page::kCancel);
        EXPECT_TRUE(page.closed());
        EXPECT_TRUE(state.image == applied) << "Abbrechen goes back to the state of the last Apply";
        EXPECT_EQ(treasury(0), 500);
        EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kFlagColour), 5);
    }
}

// Four edits, then four Ctrl+Z presses that undo them in reverse order, one edit per press,
// checking the image and the controls after each.
TEST_F(CivilizationPageTest, UndoRestoresNamesCombosAndTheColourSwapAndTheControlsShowIt)
{
    Page page(workspace);
    WindowDriver driver(page);
    driver.replaceText(Page::kCivilizationName, QStringLiteral("Schwarm"));
    driver.pick(Page::kFlagColour, 5);
    driver.pick(Page::kCapital, 2);
    driver.replaceText(Page::kTreasury, QStringLiteral("777"));
    // Choosing colour 5 for player 0 handed player 1 the old colour 2; that swap is what the third
    // undo must reverse as a single step.
    EXPECT_EQ(civilizations::profile(state.image, 1).flagColour, 2);

    // Undo is sent as Ctrl+Z to an edit field; the checks below show that it takes back page
    // steps, not only text typed in that field.
    auto undo = [&] { driver.key(Page::kLeaderName, Qt::Key_Z, Qt::ControlModifier); };
    undo();
    EXPECT_EQ(treasury(0), 1000);
    EXPECT_EQ(driver.text(Page::kTreasury), QStringLiteral("1000"));
    EXPECT_EQ(driver.text(Page::kMoney), QStringLiteral("1.000 MC ( 30% )"));
    undo();
    // Undoing the capital restores both the stored capital planet and the combo row 1 (Sol I).
    EXPECT_EQ(civilizations::profile(state.image, 0).capitalPlanet, solOne);
    EXPECT_EQ(page.currentRow(Page::kCapital), 1);
    undo();
    EXPECT_EQ(civilizations::profile(state.image, 0).flagColour, 2);
    EXPECT_EQ(civilizations::profile(state.image, 1).flagColour, 5) << "the colour swap is one step";
    EXPECT_EQ(page.currentRow(Page::kFlagColour), 2);
    undo();
    EXPECT_EQ(driver.text(Page::kCivilizationName), QStringLiteral("Volk"));
    // After the fourth undo the image equals `original` byte for byte.
    EXPECT_TRUE(state.image == original);

    // Ctrl+Y reapplies only the first step, the rename. The help bar names it through the
    // redone-text format, filled with text 1561.
    driver.key(Page::kLeaderName, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(civilizations::profile(state.image, 0).civilizationName, "Schwarm");
    EXPECT_EQ(driver.statusText(), context.format(ui::Page::kRedoneText, {context.texts().text(1561)}));
}

TEST_F(CivilizationPageTest, FlagColourAndCapitalThroughTheirCombos)
{
    Page page(workspace);
    WindowDriver driver(page);

    driver.pick(Page::kFlagColour, 5);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kFlagColour), 5);
    // Taking a colour another civilization holds swaps the two colours rather than letting both
    // civilizations share one.
    EXPECT_EQ(player(state.image, 1).get(PlayerRecord::kFlagColour), 2) << "Bert gets Anna's former colour";

    // Capital row 2 is Tau II. The player's capital becomes that planet, and the capital marker
    // moves from the Sol colony to the Tau colony.
    driver.pick(Page::kCapital, 2);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kCapital), tauTwo);
    EXPECT_EQ(colony(state.image, capitalColony).get(ColonyRecord::kCapitalMarker), 0);
    EXPECT_EQ(colony(state.image, tauColony).get(ColonyRecord::kCapitalMarker), 1);
    // Row 0 clears the capital: it is stored as -1 and no colony keeps the marker.
    driver.pick(Page::kCapital, 0);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(colony(state.image, tauColony).get(ColonyRecord::kCapitalMarker), 0);

    // Race, personality and objective write their bytes; entry 6 is the human player.
    driver.pick(Page::kRace, 12);
    driver.pick(Page::kPersonality, 3);
    driver.pick(Page::kObjective, 6);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kRace), 12);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kPersonality), 3);
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kObjective), PlayerRecord::kHumanObjective);
}

// Paints row `row` of owner-drawn combo `id` into an image of the row's size.
QImage paintRow(ui::Window& window, int id, int row, QSize size, bool selected)
{
    // Returns an all-black image if the control is not an owner-drawn combo or has no row painter,
    // so the pixel checks fail on colours instead of crashing.
    auto* combo = window.itemAs<ui::OwnerDrawnCombo>(id);
    auto* rows = combo ? combo->rows() : nullptr;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (!rows || !rows->painter())
        return image;
    QPainter painter(&image);
    ui::RowState state;
    state.selected = selected;
    // Calls the combo's row painter directly on the image, with no popup shown.
    rows->painter()(painter, image.rect(), row, state);
    return image;
}

// QRect's right() and bottom() are inclusive, so the loops use <=. For example, QRect(70, 5, 290,
// 16) covers x 70 to 359 and y 5 to 20.
int countPixels(const QImage& image, const QRect& area, bool (*match)(QColor))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

TEST_F(CivilizationPageTest, OwnerDrawnRowsShowColourPortraitAndState)
{
    Page page(workspace);
    WindowDriver driver(page);
    // The portrait sheet that the row portraits are compared against, pixel by pixel.
    const QImage portraits = ui::bitmap(163);

    const QImage anna = paintRow(page, Page::kCivilizations, 0, {364, 74}, false);
    const QImage bert = paintRow(page, Page::kCivilizations, 1, {364, 74}, true);
    // Pixel (300, 70) lies outside the text and portrait: white for a plain row, light cyan for
    // the selected one.
    EXPECT_EQ(anna.pixelColor(300, 70), QColor(255, 255, 255));
    EXPECT_EQ(bert.pixelColor(300, 70), QColor(221, 255, 255)) << "the selected row is light cyan";
    // The flag colour frames the portrait from x 3 to 64 and y 3 to 70.
    EXPECT_EQ(anna.pixelColor(3, 40), QColor(0, 255, 0));
    EXPECT_EQ(anna.pixelColor(64, 70), QColor(0, 255, 0));
    EXPECT_EQ(anna.pixelColor(65, 40), QColor(255, 255, 255));
    EXPECT_EQ(bert.pixelColor(4, 4), QColor(192, 127, 0));
    // Portrait cell of the race at (5, 5).
    EXPECT_EQ(anna.pixelColor(5 + 30, 5 + 40), portraits.pixelColor(30, 40));
    EXPECT_EQ(bert.pixelColor(5 + 30, 5 + 40), portraits.pixelColor(58 * 4 + 30, 40));
    // The first line is blue, or red for a defeated civilization.
    const QRect firstLine(70, 5, 290, 16);
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    auto red = [](QColor c) { return c.red() > 200 && c.blue() < 80 && c.green() < 80; };
    EXPECT_GT(countPixels(anna, firstLine, blue), 10);
    EXPECT_EQ(countPixels(anna, firstLine, red), 0);
    EXPECT_GT(countPixels(bert, firstLine, red), 10);
    EXPECT_EQ(countPixels(bert, firstLine, blue), 0);

    // Flag colours: a box from x 2 to 39; "(belegt)" at x 105 only for a colour another civilization holds.
    const QRect taken(105, 0, 80, 20);
    auto ink = [](QColor c) { return c.lightness() < 128; };
    const QImage green = paintRow(page, Page::kFlagColour, 2, {200, 20}, false);
    const QImage brown = paintRow(page, Page::kFlagColour, 5, {200, 20}, false);
    // Colour 0 is held by neither civilization, so its row must have no mark.
    const QImage free = paintRow(page, Page::kFlagColour, 0, {200, 20}, false);
    EXPECT_EQ(brown.pixelColor(20, 10), QColor(192, 127, 0));
    EXPECT_EQ(brown.pixelColor(45, 10), QColor(255, 255, 255));
    EXPECT_GT(countPixels(brown, taken, ink), 10) << "Bert holds brown";
    // Green is colour 2, held by the selected civilization itself, so it is not marked as taken.
    EXPECT_EQ(countPixels(green, taken, ink), 0) << "green is the colour selected";
    EXPECT_EQ(countPixels(free, taken, ink), 0);
}

TEST_F(CivilizationPageTest, ScreenshotWithTheDemoSave)
{
    // The demo save replaces the fixture's two-civilization image before the page opens.
    openDemo();
    // The longest communication label: hyperspace communications researched.
    player(state.image, 1).set(PlayerRecord::kTechStatus, 91, 3);
    Page page(workspace);
    WindowDriver driver(page);
    driver.pick(Page::kCivilizations, 1);
    EXPECT_EQ(driver.text(Page::kCommunicationLabel), text(1539));
    driver.moveMouse(Page::kTreasury);
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/civilizations.png")));
    // Each combo's popup is opened, left to settle, grabbed from its own top-level window and
    // closed again. The file name carries the control id.
    for (const int id : {Page::kCivilizations, Page::kFlagColour}) {
        auto* combo = page.itemAs<QComboBox>(id);
        combo->showPopup();
        driver.settle();
        EXPECT_TRUE(
            combo->view()->window()->grab().save(kesr::test::buildPath("/screenshots/civilizations-%1.png").arg(id)));
        combo->hidePopup();
    }
}

} // namespace
} // namespace kesr
