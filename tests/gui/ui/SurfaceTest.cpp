#include <memory>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>

#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "ImageBuilder.h"
#include "records/StarRecord.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/MapSurfaces.h"
#include "ui/PaintBands.h"
#include "ui/Controls.h"
#include "ui/Resources.h"
#include "ui/Surface.h"

namespace kesr::ui {
namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// The pixels of a surface that are not black, as (x, y) pairs.
std::vector<QPoint> litPixels(const Surface& surface)
{
    std::vector<QPoint> out;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) != kBlack)
                out.emplace_back(x, y);
    return out;
}

TEST(Surface, CreateAndRelease)
{
    Surface surface;
    EXPECT_FALSE(surface.isCreated());
    EXPECT_FALSE(surface.release());
    EXPECT_FALSE(surface.create(0, 10));
    EXPECT_FALSE(surface.create(10, -1));
    ASSERT_TRUE(surface.create(388, 269));
    EXPECT_EQ(surface.size(), QSize(388, 269));
    EXPECT_EQ(surface.image().format(), QImage::Format_RGB888);
    EXPECT_TRUE(surface.release());
    EXPECT_FALSE(surface.isCreated());
    // Drawing on a released surface does nothing.
    surface.fill(Qt::red);
    surface.line({0, 0}, {5, 5}, Qt::red);
    surface.text({0, 0}, QStringLiteral("x"), Qt::red);
    EXPECT_FALSE(surface.isCreated());
}

TEST(Surface, LinesAreExactAndStopBeforeTheirEnd)
{
    struct Case {
        QPoint from;
        QPoint to;
        std::vector<QPoint> pixels;
    };
    const Case cases[] = {
        {{1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}},
        {{2, 4}, {2, 1}, {{2, 2}, {2, 3}, {2, 4}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 3}, {3, 3}, {}},
        // Clipped at the edges without writing outside.
        {{-2, 0}, {2, 0}, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.create(6, 6);
        surface.line(c.from, c.to, QColor(kRed));
        std::vector<QPoint> expected = c.pixels;
        std::sort(expected.begin(), expected.end(),
            [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
        EXPECT_EQ(litPixels(surface), expected);
        for (const QPoint& p : litPixels(surface))
            EXPECT_EQ(surface.pixel(p.x(), p.y()), kRed);
    }
}

TEST(Surface, OutlineFillAndBlit)
{
    Surface surface;
    surface.create(8, 6);
    surface.outline(QRect(1, 1, 4, 3), QColor(kRed));
    EXPECT_EQ(litPixels(surface).size(), 10U);
    EXPECT_EQ(surface.pixel(1, 1), kRed);
    EXPECT_EQ(surface.pixel(4, 3), kRed);
    EXPECT_EQ(surface.pixel(2, 2), kBlack);
    EXPECT_EQ(surface.pixel(5, 1), kBlack);

    Surface sheet;
    sheet.create(20, 20);
    sheet.fill(QRect(10, 10, 4, 3), QColor(0, 255, 0));
    Surface target;
    target.create(8, 6);
    target.blit({6, 4}, sheet, QRect(10, 10, 4, 3)); // clipped to 2 x 2
    EXPECT_EQ(litPixels(target), (std::vector<QPoint>{{6, 4}, {7, 4}, {6, 5}, {7, 5}}));
    target.blit({0, 0}, sheet, QRect(18, 18, 10, 10)); // nothing of the source lies there
    EXPECT_EQ(litPixels(target).size(), 4U);
    // A cell with one green pixel and black around it, black in its top-left corner:
    // keyed, the black leaves what lies under it; plain, it covers it.
    target.blitKeyed({5, 3}, sheet, QRect(8, 8, 3, 3));
    EXPECT_EQ(litPixels(target), (std::vector<QPoint>{{6, 4}, {7, 4}, {6, 5}, {7, 5}}));
    // Its other pixels add their light: red over green gives yellow.
    Surface red;
    red.create(2, 1);
    red.fill(QRect(1, 0, 1, 1), QColor(kRed));
    target.blitKeyed({5, 4}, red, QRect(0, 0, 2, 1));
    EXPECT_EQ(target.pixel(6, 4), qRgb(255, 255, 0));
    EXPECT_EQ(target.pixel(5, 4), kBlack);
    target.blit({5, 3}, sheet, QRect(8, 8, 3, 3));
    EXPECT_EQ(litPixels(target), (std::vector<QPoint>{{7, 5}}));

    Surface cell;
    ASSERT_TRUE(cell.createFrom(sheet, QRect(9, 9, 3, 3)));
    EXPECT_EQ(cell.size(), QSize(3, 3));
    EXPECT_EQ(litPixels(cell), (std::vector<QPoint>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // A surface made from a part of itself.
    ASSERT_TRUE(sheet.createFrom(sheet, QRect(10, 10, 2, 2)));
    EXPECT_EQ(litPixels(sheet).size(), 4U);
}

TEST(Surface, TextIsDrawnInItsColourOverWhatIsThere)
{
    Surface surface;
    surface.create(80, 14);
    surface.fill(QRect(0, 0, 80, 14), QColor(10, 20, 30));
    const QString name = QStringLiteral("Sol III");
    const QSize size = Surface::measure(name);
    EXPECT_GT(size.width(), 10);
    EXPECT_LE(size.width(), 4 * name.size() + 8) << "the name font is narrow";
    EXPECT_LE(size.height(), 13);
    surface.text({2, 1}, name, QColor(255, 255, 0));
    int yellowish = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const QRgb pixel = surface.pixel(x, y);
            if (pixel == qRgb(10, 20, 30))
                continue;
            EXPECT_TRUE(QRect(2, 1, size.width() + 1, size.height()).contains(x, y)) << x << "," << y;
            yellowish += qRed(pixel) > 128 && qBlue(pixel) < 128;
        }
    }
    EXPECT_GT(yellowish, 10);
    EXPECT_EQ(surface.pixel(70, 5), qRgb(10, 20, 30)) << "the background stays";
}

TEST(Surface, BitmapsLoadAtTheRequestedSizeWithAPlaceholderWhenMissing)
{
    Surface surface;
    EXPECT_FALSE(surface.loadBitmap(149, 0, 134));
    ASSERT_TRUE(surface.loadBitmap(149, 490, 134));
    EXPECT_EQ(surface.size(), QSize(490, 134));
    ASSERT_TRUE(surface.loadBitmap(4242, 30, 20));
    EXPECT_EQ(surface.size(), QSize(30, 20));
    EXPECT_EQ(surface.pixel(29, 19), placeholderImage({1, 1}).pixel(0, 0));
}

TEST(Picture, ShowsASurfaceAndTakesOnlyChangedRectangles)
{
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    Window window(context, 9000);
    Surface map;
    map.create(254, 110);
    window.setPicture(1018, map.image());
    map.fill(QColor(0, 0, 255));
    window.updatePicture(1018, map, QRect(10, 10, 5, 5));
    const QImage shown = window.itemAs<Picture>(1018)->image();
    EXPECT_EQ(shown.pixel(12, 12), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(15, 12), kBlack);
    EXPECT_EQ(shown.pixel(9, 9), kBlack);
    // What the picture shows on screen.
    window.show();
    const QImage onScreen = window.item(1018)->grab().toImage();
    EXPECT_EQ(onScreen.pixel(12, 12), qRgb(0, 0, 255));
}

TEST(Resources, EveryBitmapAndTheIconExistAtTheirSizes)
{
    const std::pair<int, QSize> sheets[] = {{149, {490, 134}}, {152, {366, 166}}, {163, {754, 64}}, {164, {884, 264}},
        {169, {350, 24}}, {145, bitmapSize(145)}, {168, bitmapSize(168)}};
    for (const auto& [id, size] : sheets) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(size.isEmpty());
        const QImage image = bitmap(id);
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
    }
    EXPECT_FALSE(programIcon().isNull());
    EXPECT_FALSE(history().isEmpty());
}

TEST(Resources, TheProgramIconGivesEachSizeFromItsOwnPicture)
{
    const QIcon icon = programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_EQ(sizes.size(), 5);
    for (const int size : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage picture(QStringLiteral(":/art/icon120-%1.png").arg(size));
        EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Between the sizes, the next larger one scaled down; above them, the largest.
    EXPECT_EQ(icon.pixmap(20, 20).size(), QSize(20, 20));
    EXPECT_EQ(icon.actualSize(QSize(512, 512)), QSize(128, 128));
    EXPECT_FALSE(icon.pixmap(32, 32, QIcon::Disabled).isNull());
}

// A sheet stays decoded while a window holds it and is given back once none does;
// decoded again, it shows the same pixels.
TEST(Resources, SheetsNoWindowHoldsAreReleased)
{
    releaseUnusedBitmaps();
    const QImage portraits = bitmap(163);
    const QImage pristine = portraits.copy();
    bitmap(168);
    EXPECT_EQ(releaseUnusedBitmaps(), 1);                      // the ship sprites: nobody kept them
    EXPECT_EQ(bitmap(163).constBits(), portraits.constBits()); // still shared with the holder
    EXPECT_EQ(bitmap(168), bitmap(168));
    {
        const QImage held = bitmap(168);
        EXPECT_EQ(releaseUnusedBitmaps(), 0);
    }
    EXPECT_EQ(releaseUnusedBitmaps(), 1);
    EXPECT_EQ(bitmap(163), pristine);
}

// A picture drawn band by band shows what one draw of it shows, wherever the part
// drawn starts and however many bands it takes.
TEST(PaintBands, APictureDrawnInBandsMatchesOneDraw)
{
    QImage picture(300, 3 * kPaintBand + 17, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 251, y % 253, (x * y) % 255));
    const struct {
        QPoint to;
        QRect source;
    } draws[] = {
        {{0, 0}, picture.rect()},
        {{5, 9}, {7, 3, 120, kPaintBand}},
        {{20, 1}, {0, 40, 300, 2 * kPaintBand + 1}},
        {{0, 0}, {3, 10, 50, 1}},
    };
    for (const auto& draw : draws) {
        SCOPED_TRACE(testing::Message() << draw.source.y() << "+" << draw.source.height());
        QImage once(340, 260, QImage::Format_ARGB32_Premultiplied);
        once.fill(Qt::darkBlue);
        QImage banded = once;
        {
            QPainter painter(&once);
            painter.drawImage(draw.to, picture, draw.source);
        }
        {
            QPainter painter(&banded);
            drawImageInBands(painter, draw.to, picture, draw.source);
        }
        EXPECT_EQ(banded, once);
    }
}

// The program style reads some of Qt's pictures itself: what it draws must not differ
// from the style it stands in for.
TEST(Resources, TheProgramStyleDrawsAsItsBaseStyle)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    const std::unique_ptr<QStyle> ours(programStyle(QStringLiteral("fusion")));
    ASSERT_TRUE(fusion && ours);
    // Sizes from a box wider than the frame's picture to one too small for its middle.
    const struct {
        const char* title;
        bool checkable;
        QSize size;
    } boxes[] = {
        {" Übersicht ", false, {200, 90}},
        {"", false, {200, 90}},
        {"Auswahl", true, {200, 90}},
        {"", false, {640, 420}},
        {"", false, {60, 30}},
        {"", false, {11, 14}},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.title << " " << box.size.width() << "x" << box.size.height());
        QWidget window;
        auto* group = new QGroupBox(QString::fromUtf8(box.title), &window);
        group->setCheckable(box.checkable);
        group->setGeometry(QRect(QPoint(4, 4), box.size));
        auto grabWith = [&](QStyle* style) {
            group->setStyle(style);
            return group->grab().toImage();
        };
        EXPECT_EQ(grabWith(ours.get()), grabWith(fusion.get()));
    }
    const QIcon theirs = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon mine = ours->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_EQ(mine.availableSizes(), theirs.availableSizes());
    for (const QSize& size : theirs.availableSizes()) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(mine.pixmap(size).toImage(), theirs.pixmap(size).toImage());
    }
}

// A save with Sol at x 100 and Vega at x 300.
struct TwoSystems {
    SaveImage image;
    int vega = 0;
};
TwoSystems twoSystems()
{
    test::ImageBuilder b;
    const int sol = b.star("Sol");
    const int vega = b.star("Vega");
    b.record<StarRecord>(sol).set(StarRecord::kX, std::int16_t{100});
    b.record<StarRecord>(vega).set(StarRecord::kX, std::int16_t{300});
    return {b.take(), vega};
}

// The map surfaces keep what they drew: a render on them after any change must show
// what a render on fresh surfaces shows.
TEST(MapSurfaces, ARenderAfterAChangeShowsWhatAFreshRenderShows)
{
    auto [image, vega] = twoSystems();
    MapSurfaces surfaces;
    surfaces.create();
    const struct {
        const char* what;
        bool names;
        void (*change)(SaveImage&, int);
    } steps[] = {
        {"first render", false, [](SaveImage&, int) {}},
        {"names on", true, [](SaveImage&, int) {}},
        {"a system moves", true,
            [](SaveImage& i, int s) { record<StarRecord>(i, s).set(StarRecord::kX, std::int16_t{180}); }},
        {"a system is renamed", true,
            [](SaveImage& i, int s) {
                record<StarRecord>(i, s).setText(StarRecord::kName, std::string_view("Altair"));
            }},
        {"names off", false, [](SaveImage&, int) {}},
        {"moved while names are off", false,
            [](SaveImage& i, int s) { record<StarRecord>(i, s).set(StarRecord::kX, std::int16_t{240}); }},
        {"names on again", true, [](SaveImage&, int) {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(image, vega);
        const MapOverlay overlay{step.names, -2, 0, false};
        renderMapBackground(surfaces, image, step.names);
        redrawWorkingMap(surfaces, image, overlay);
        EXPECT_EQ(surfaces.working.image(), renderMapPicture(image, overlay, surfaces.sprites));
    }
}

// Between pages only the working map is kept: the plain and named maps are drawn
// again from the save, which may have changed meanwhile, when a page asks for them.
TEST(MapSurfaces, ReleasedBasesAreDrawnAgainAndTheWorkingMapStays)
{
    auto [image, vega] = twoSystems();
    MapSurfaces surfaces;
    surfaces.create();
    const MapOverlay overlay{true, -2, 0, false};
    renderMapBackground(surfaces, image, true);
    redrawWorkingMap(surfaces, image, overlay);
    const QImage left = surfaces.working.image();

    surfaces.releaseBases();
    EXPECT_FALSE(surfaces.plain.isCreated());
    EXPECT_FALSE(surfaces.named.isCreated());
    EXPECT_EQ(surfaces.working.image(), left);

    record<StarRecord>(image, vega).set(StarRecord::kX, std::int16_t{180});
    for (const bool names : {true, false}) {
        SCOPED_TRACE(names);
        MapSurfaces fresh;
        fresh.create();
        EXPECT_EQ(mapBase(surfaces, image, names).image(), mapBase(fresh, image, names).image());
    }
    EXPECT_EQ(surfaces.working.image(), left);
    surfaces.releaseBases();
    redrawWorkingMap(surfaces, image, overlay);
    EXPECT_EQ(surfaces.working.image(), renderMapPicture(image, overlay, surfaces.sprites));
}

} // namespace
} // namespace kesr::ui
