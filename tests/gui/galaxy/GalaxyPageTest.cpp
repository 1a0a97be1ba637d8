/*
 * Drives the galaxy page through a WindowDriver against a small fixture image, then checks both
 * the widgets and the shared state.image they edit. Each test builds a fresh page on the fixture's
 * workspace, and edits made through fields, the map or dialogs are read back from the image
 * records. Undo is expected to restore those edits. The system list holds the stars first and the
 * nebulae after them, and the tests rely on that order when they pick rows by index. Modal dialogs
 * are answered either by a queued prompt answer or by a zero-delay timer that fires once the
 * dialog's event loop is running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "records/ImageRecord.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "hub/Hub.h"
#include "pages/galaxy/CGalaxy.h"
#include "pages/galaxy/CGalaxy_Add.h"
#include "galaxy/GalaxyOps.h"
#include "records/GalaxyRecord.h"
#include "map/MapScene.h"
#include "records/StarRecord.h"
#include "ui/Context.h"
#include "ui/Controls.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CGalaxy;

// Sol at (506, 400) in a factor-20 galaxy (pixel 194, 134), Tau at (100, 100), one nebula.
class GalaxyPageTest : public test::PageFixture {
protected:
    // Builds two stars and one nebula, and writes the star and nebula counts separately from their
    // records, so the page sees 2 systems plus 1 nebula, 3 rows in all.
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        // Size factor 20 is what the page later reports as a 1012x800 galaxy, and that size also
        // bounds typed coordinates.
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, 20);
        b.star("Sol", 0);
        b.star("Tau", 1);
        // Sol's 506 and 400 are exactly half of 1012 and 800, the centre of the galaxy.
        place(b.image(), 0, 506, 400);
        place(b.image(), 1, 100, 100);
        b.fields().set(ImageRecord::kStarCount, 2);
        record<NebulaRecord>(b.image(), 0).set(NebulaRecord::kX, 700);
        record<NebulaRecord>(b.image(), 0).set(NebulaRecord::kY, 100);
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kNebulaCount, 1);
        state.image = b.take();
    }

    // Coordinates are stored as 16-bit values, hence the narrowing cast; every number the fixture
    // uses fits.
    static void place(SaveImage& image, int star, int x, int y)
    {
        record<StarRecord>(image, star).set(StarRecord::kX, static_cast<std::int16_t>(x));
        record<StarRecord>(image, star).set(StarRecord::kY, static_cast<std::int16_t>(y));
    }
    // Reads star coordinates straight from the image rather than from the page's fields, so
    // assertions see what was actually written.
    int x(int star) const { return record<StarRecord>(state.image, star).get(StarRecord::kX); }
    int y(int star) const { return record<StarRecord>(state.image, star).get(StarRecord::kY); }

    // Builds the text tables before opening demo save n, for tests that use a demo save instead of
    // the two-star fixture.
    void useDemoSave(int n)
    {
        state.texts.build(2);
        openDemo(n);
    }
};

TEST_F(GalaxyPageTest, OpensOnTheFirstSystemWithItsValuesAndTheGalaxy)
{
    Page page(workspace);
    WindowDriver driver(page);
    // The trailing [*] is Qt's placeholder for the window-modified mark.
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Testspiel - Sternensysteme[*]"));
    // Three rows: Sol and Tau, then the nebula.
    EXPECT_EQ(page.rowCount(Page::kSystems), 3);
    EXPECT_EQ(page.selectedRow(), 0);
    EXPECT_EQ(driver.text(Page::kName), QStringLiteral("Sol"));
    EXPECT_EQ(driver.text(Page::kX), QStringLiteral("506"));
    EXPECT_EQ(driver.text(Page::kSizeText), QStringLiteral("1012x800 (Groß)"));
    EXPECT_EQ(driver.text(Page::kSystemCount), QStringLiteral("2"));
    EXPECT_EQ(driver.text(Page::kNebulaCount), QStringLiteral("1"));
    // The wormhole list has one row more than there are stars; row 1 is star 0, as the rename test
    // shows.
    EXPECT_EQ(page.rowCount(Page::kWormhole), 3);
    EXPECT_TRUE(driver.checked(Page::kAdjustPartner));
    EXPECT_FALSE(driver.enabled(Page::kSpecialButton)) << "until the pickers exist";
    // The marker's white corner brackets frame Sol on the map.
    const QImage shown = page.itemAs<ui::Picture>(Page::kMap)->image();
    // (189, 129) lies 5 pixels up and left of Sol's map pixel (194, 134), where a corner bracket
    // is drawn.
    EXPECT_EQ(shown.pixel(189, 129), qRgb(255, 255, 255));

    // Row 2 is the nebula, which relabels the type field, disables the name and wormhole, offers
    // 12 types and shows the nebula's X of 700.
    driver.pick(Page::kSystems, 2);
    EXPECT_EQ(driver.text(Page::kTypeLabel), QStringLiteral("Nebelform:"));
    EXPECT_FALSE(driver.enabled(Page::kName));
    EXPECT_FALSE(driver.enabled(Page::kWormhole));
    EXPECT_EQ(page.rowCount(Page::kType), 12);
    EXPECT_EQ(driver.text(Page::kX), QStringLiteral("700"));
}

TEST_F(GalaxyPageTest, OpensUpAndLeftOfTheHub)
{
    QWidget hub;
    hub.resize(600, 400);
    hub.move(400, 300);
    hub.show();
    Page page(workspace, &hub);
    page.show();
    // The offset counts from the hub's frame, less the frame's border and title bar.
    const int border = (hub.frameGeometry().width() - hub.geometry().width()) / 2;
    const int title = hub.frameGeometry().height() - hub.geometry().height() - border;
    // The page's frame therefore lands at the hub frame's top left plus kPlaceX and kPlaceY,
    // corrected for those decorations.
    EXPECT_EQ(page.pos() - hub.frameGeometry().topLeft(), QPoint(Page::kPlaceX - border, Page::kPlaceY - title));
}

TEST_F(GalaxyPageTest, TypedFieldsGoIntoTheRecordAndCorrectionsShow)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Renaming writes the record at once and refreshes the wormhole list's entry for star 0.
    driver.replaceText(Page::kName, QStringLiteral("Beteigeuze"));
    EXPECT_EQ(galaxy::starView(state.image, 0).name, "Beteigeuze");
    EXPECT_EQ(page.rowText(Page::kWormhole, 1), QStringLiteral("Beteigeuze"));
    // 5000 lies outside the 1012-wide galaxy, so the stored value becomes 1012 and the field shows
    // that corrected value.
    driver.replaceText(Page::kX, QStringLiteral("5000"));
    EXPECT_EQ(x(0), 1012);
    EXPECT_EQ(driver.text(Page::kX), QStringLiteral("1012"));
    // Moving star 0 adds it, and only it, to the page's lane list.
    EXPECT_EQ(page.laneList().stars(), std::vector<int>{0});
}

TEST_F(GalaxyPageTest, ClickingTheMapSelectsAndDraggingMovesOnlyOnRelease)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Starts on the nebula, so the press must be what selects Sol.
    driver.pick(Page::kSystems, 2);
    QWidget* map = page.item(Page::kMap);
    // (194, 134) is Sol's pixel: 506 × 388 / 1012 = 194 and 400 × 269 / 800 = 134.5, truncated.
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(194, 134));
    EXPECT_EQ(page.selectedRow(), 0);
    QTest::mouseMove(map, QPoint(197, 136)); // within 8 pixels: no drag yet
    // This move passes the threshold, so a drag starts, but nothing is written until release.
    QTest::mouseMove(map, QPoint(100, 60));
    EXPECT_EQ(x(0), 506) << "dragging leaves the image alone";
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(100, 60));
    // 100 / (388 / 1012) = 260.8, 60 / (269 / 800) = 178.4
    EXPECT_EQ(x(0), 260);
    EXPECT_EQ(y(0), 178);
    EXPECT_EQ(driver.text(Page::kX), QStringLiteral("260"));
    // The drop was one undo step, and undoing it brings x back to 506.
    page.undo();
    EXPECT_EQ(x(0), 506);

    // A short drag does not move.
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(194, 134));
    // From (194, 134) to (198, 136) is only 4 by 2 pixels, so the release moves nothing.
    QTest::mouseMove(map, QPoint(198, 136));
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(198, 136));
    EXPECT_EQ(x(0), 506);
}

TEST_F(GalaxyPageTest, AddRemoveAndTheArrows)
{
    Page page(workspace);
    WindowDriver driver(page);
    // click() on kAdd blocks inside the dialog's modal loop; this zero-delay timer fires from that
    // loop and fills the dialog in.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CGalaxy_Add*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        WindowDriver d(*dialog);
        d.click(CGalaxy_Add::kBlackHole);
        d.click(CGalaxy_Add::kAdd);
    });
    driver.click(Page::kAdd);
    EXPECT_EQ(starCount(state.image), 3);
    // The new star takes row 2, after the existing stars and ahead of the nebula.
    EXPECT_EQ(page.selectedRow(), 2);
    EXPECT_EQ(driver.text(Page::kName), QStringLiteral("Neues System"));
    EXPECT_EQ(driver.text(Page::kBlackHoleCount), QStringLiteral("1"));
    EXPECT_FALSE(driver.enabled(Page::kWormhole)) << "black-hole mode";
    EXPECT_TRUE(page.laneList().all());

    driver.click(Page::kNext);
    EXPECT_EQ(page.selectedRow(), 0) << "wraps past the last record; nebulae are skipped";

    prompt.answer(ui::Answer::Yes);
    driver.click(Page::kRemove);
    EXPECT_EQ(starCount(state.image), 2);
    // Removing Sol shifts Tau down to index 0; both lists keep 3 rows, because 2 stars remain
    // beside the nebula and the wormhole list keeps its extra row.
    EXPECT_EQ(galaxy::starView(state.image, 0).name, "Tau");
    EXPECT_EQ(page.rowCount(Page::kSystems), 3);
    EXPECT_EQ(page.rowCount(Page::kWormhole), 3);
}

TEST_F(GalaxyPageTest, DecliningTheBlackHoleQuestionShowsTheOldType)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Picking type 6 raises the black-hole question; answering No must put the combo back on Sol's
    // type 0 and leave the record unchanged.
    prompt.answer(ui::Answer::No);
    driver.pick(Page::kType, 6);
    EXPECT_EQ(page.currentRow(Page::kType), 0);
    EXPECT_EQ(record<StarRecord>(state.image, 0).get(StarRecord::kStarType), 0);
}

TEST_F(GalaxyPageTest, FlagsToggleFromTheirBoxes)
{
    record<ImageRecord>(state.image).set(ImageRecord::kPlayerCount, 2);
    Page page(workspace);
    WindowDriver driver(page);
    // Row 1 is player 1, and the first box near x 10 sets bit 1 of kVisited, giving 2.
    driver.clickRow(Page::kPlayerFlags, 1, QPoint(10, 10));
    EXPECT_EQ(record<StarRecord>(state.image, 0).get(StarRecord::kVisited), 2);
    // The box near x 30 sets bit 0 of kExtraInfo for player 0, giving 1.
    driver.clickRow(Page::kPlayerFlags, 0, QPoint(30, 10));
    EXPECT_EQ(record<StarRecord>(state.image, 0).get(StarRecord::kExtraInfo), 1);
    // x 60 lies beside the boxes; a hit there would have toggled the bit back to 0.
    driver.clickRow(Page::kPlayerFlags, 0, QPoint(60, 10));
    EXPECT_EQ(record<StarRecord>(state.image, 0).get(StarRecord::kExtraInfo), 1) << "beside the boxes";
}

TEST_F(GalaxyPageTest, ScreenshotsOfEveryState)
{
    useDemoSave(2);
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    // Settles the window before grabbing it to screenshots/galaxy-<name>.png in the build folder.
    auto shot = [](WindowDriver& driver, const char* name) {
        driver.settle();
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/galaxy-%1.png").arg(QLatin1String(name))));
    };
    Page page(workspace);
    WindowDriver driver(page);
    shot(driver, "system");
    driver.click(Page::kNames);
    shot(driver, "names");
    driver.pick(Page::kHighlight, 1);
    driver.click(Page::kNames);
    shot(driver, "highlight-occupied");
    driver.pick(Page::kHighlight, 2);
    shot(driver, "highlight-player");
    driver.click(Page::kShowLanes);
    shot(driver, "lanes");
    // Shoots the first black-hole system, if the demo has one; without one, that shot is skipped.
    for (int row = 0; row < page.rowCount(Page::kSystems); ++row) {
        const galaxy::Element e = galaxy::elementOfRow(state.image, row);
        if (e.isStar() && galaxy::starView(state.image, e.index).blackHole()) {
            driver.pick(Page::kSystems, row);
            shot(driver, "black-hole");
            break;
        }
    }
    // Nebula rows start right after the last star row, so the first nebula's row equals the star
    // count.
    const int nebulaRow = starCount(state.image);
    if (nebulaRow < page.rowCount(Page::kSystems)) {
        driver.pick(Page::kSystems, nebulaRow);
        shot(driver, "nebula");
    }
    driver.pick(Page::kSystems, 0);
    // The marker position is Sol's map pixel, where a press grabs the system.
    const std::optional<galaxy::map::Point> at = galaxy::map::markerPosition(state.image, 0);
    ASSERT_TRUE(at);
    QWidget* map = page.item(Page::kMap);
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(at->x, at->y));
    // A 40 by 30 move is well past the drag threshold, so the shot shows the drag before release
    // drops it.
    QTest::mouseMove(map, QPoint(at->x + 40, at->y + 30));
    shot(driver, "dragging");
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(at->x + 40, at->y + 30));
}

} // namespace
} // namespace kesr
