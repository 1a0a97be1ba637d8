/*
 * Checks the bundled sprite sheets against the cell layout in SheetLayout. Each sheet must have
 * its listed size. Every cell must lie inside its sheet and not be a single colour, and cells on
 * one sheet must not overlap. Selected cells must sit at fixed coordinates, and the corners of map
 * cells must match the starfield background. Each portrait or icon in a strip must be a different
 * picture. Sheets are loaded from the Qt resource tree, while program icons are read from files in
 * the source tree.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "TestPaths.h"
#include "map/SheetLayout.h"

// The artwork lives in kesr_gui's resources; a static library needs them pulled in by name.
static void initArtResources() { Q_INIT_RESOURCE(art); }

namespace kesr::art {
namespace {

QImage loadSheet(std::string_view file)
{
    initArtResources();
    // The name is converted with an explicit length because a string_view need not end in a
    // terminator.
    return QImage(QStringLiteral(":/art/") + QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size())));
}

QImage cellImage(const QImage& sheet, const Cell& cell) { return sheet.copy(cell.x, cell.y, cell.width, cell.height); }

bool isFlat(const QImage& image)
{
    // Every pixel is compared with the top-left pixel, so an image counts as flat only when it is
    // one colour throughout.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

bool overlap(const Cell& a, const Cell& b)
{
    // Rectangles are half-open, so cells that only share an edge do not overlap. For example, x 0
    // with width 15 against x 15 gives 15 < 15, which is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(Artwork, EverySheetHasItsSizeAndEveryCellIsInsideAndPainted)
{
    for (const SheetInfo& info : kSheets) {
        SCOPED_TRACE(std::string(info.file));
        const QImage sheet = loadSheet(info.file);
        ASSERT_FALSE(sheet.isNull());
        EXPECT_EQ(sheet.width(), info.width);
        EXPECT_EQ(sheet.height(), info.height);
        const std::vector<NamedCell> cells = sheetCells(info.id);
        EXPECT_FALSE(cells.empty());
        for (const NamedCell& named : cells) {
            SCOPED_TRACE(named.name);
            const Cell& c = named.cell;
            // ASSERT ends the test at the first bad rectangle, before the flatness check copies
            // pixels from outside the sheet.
            ASSERT_GT(c.width, 0);
            ASSERT_GT(c.height, 0);
            ASSERT_GE(c.x, 0);
            ASSERT_GE(c.y, 0);
            ASSERT_LE(c.x + c.width, info.width);
            ASSERT_LE(c.y + c.height, info.height);
            EXPECT_FALSE(isFlat(cellImage(sheet, c))) << "blank cell";
        }
    }
}

TEST(Artwork, CellsOfASheetDoNotOverlap)
{
    for (const SheetInfo& info : kSheets) {
        const std::vector<NamedCell> cells = sheetCells(info.id);
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_FALSE(overlap(cells[i].cell, cells[j].cell))
                    << info.id << ": " << cells[i].name << " overlaps " << cells[j].name;
    }
}

TEST(Artwork, KnownCellPositions)
{
    // Positions the map and the list pages copy from.
    struct Case {
        Cell actual;
        Cell expected;
    };
    const Case cases[] = {
        {starCell(0, 0), {0, 119, 15, 15}},
        {starCell(0, 5), {75, 119, 15, 15}},
        {starCell(1, 2), {116, 119, 13, 13}},
        {starCell(2, 5), {55, 108, 11, 11}},
        {planetCell(PlanetPlace::List, 4, 0), {189, 21, 21, 21}},
        {planetCell(PlanetPlace::Orbit, 0, 9), {0, 144, 11, 11}},
        {planetCell(PlanetPlace::List, 2, 3), {102, 99, 17, 17}},
        {leaderPortraitCell(67), {832, 186, 52, 62}},
        {skillIconCell(26), {416, 248, 16, 16}},
        {racePortraitCell(12), {696, 0, 58, 64}},
        {spyIconCell(12), {288, 0, 24, 24}},
        {shipMapIconCell(7), {42, kMapIconStripY, 5, 5}},
        {shipMapIconCell(14), {84, kMapIconStripY, 6, 6}},
    };
    // Each field is compared separately, so a failure names the coordinate that differs.
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.x, c.expected.x);
        EXPECT_EQ(c.actual.y, c.expected.y);
        EXPECT_EQ(c.actual.width, c.expected.width);
        EXPECT_EQ(c.actual.height, c.expected.height);
    }
}

TEST(Artwork, MapCellsBlendIntoTheStarfield)
{
    // The map copies stars, black holes and markers opaque over the starfield, so their corners
    // must be the starfield's background colour.
    const QImage sheet = loadSheet(kGalaxySheet.file);
    ASSERT_FALSE(sheet.isNull());
    std::map<QRgb, int> counts;
    const QImage tile = cellImage(sheet, kStarfieldTile);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            ++counts[tile.pixel(x, y)];
    // The background is the most frequent colour in the starfield tile. Because the comparison is
    // strictly greater, a tie keeps the colour that comes first in map order.
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            background = colour;
        }
    std::vector<Cell> mapCells{kBlackHole, kMarkerA, kMarkerB};
    for (int s = 0; s < kStarSizeCount; ++s)
        for (int t = 0; t < kStarTypeCount; ++t)
            mapCells.push_back(starCell(s, t));
    for (const Cell& c : mapCells) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Only the four corner pixels of each cell are checked against the background.
        for (const auto& [x, y] : {std::pair{c.x, c.y}, std::pair{c.x + c.width - 1, c.y},
                 std::pair{c.x, c.y + c.height - 1}, std::pair{c.x + c.width - 1, c.y + c.height - 1}})
            EXPECT_EQ(sheet.pixel(x, y), background);
    }
}

TEST(Artwork, PortraitsAreAllDifferent)
{
    struct Strip {
        const SheetInfo& sheet;
        int count;
        Cell (*cell)(int);
    };
    const Strip strips[]
        = {{kRaceSheet, kRaceCount, racePortraitCell}, {kLeaderSheet, kLeaderPortraitCount, leaderPortraitCell},
            {kLeaderSheet, kSkillIconCount, skillIconCell}, {kSpySheet, kRaceCount, spyIconCell}};
    for (const Strip& strip : strips) {
        const QImage sheet = loadSheet(strip.sheet.file);
        ASSERT_FALSE(sheet.isNull());
        std::vector<QImage> cells;
        for (int i = 0; i < strip.count; ++i)
            cells.push_back(cellImage(sheet, strip.cell(i)));
        // Every pair in a strip is compared. QImage equality compares pixel contents, so two cells
        // pointing at identical art fail.
        for (int i = 0; i < strip.count; ++i)
            for (int j = i + 1; j < strip.count; ++j)
                EXPECT_NE(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)])
                    << strip.sheet.id << ": cells " << i << " and " << j << " are the same picture";
    }
}

TEST(Artwork, ProgramIconComesInEveryDesktopSize)
{
    // The desktop's icon theme gets every size from the installed files; the program
    // embeds only those its windows use.
    for (const int size : kProgramIconSizes) {
        SCOPED_TRACE(size);
        // The icon is read from the source tree's resources/art folder and not from the
        // compiled-in resources.
        const QImage icon(
            QString::fromStdString((test::sourceDir() / "resources" / "art" / programIconFile(size)).string()));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        EXPECT_FALSE(isFlat(icon));
    }
}

} // namespace
} // namespace kesr::art
