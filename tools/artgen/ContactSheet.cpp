// The contact sheet: a sheet enlarged with its cells outlined and labelled, so the
// artwork can be checked against the layout at a glance.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "Paint.h"
#include "Sheets.h"

namespace kesr::art {

QImage paintContactSheet(int sheetId, const QImage& sheet, int scale)
{
    constexpr int kHeader = 26;
    constexpr int kMargin = 8;
    // The enlarged sheet plus a margin left, right and below, and a header strip above. A 100 x 50
    // sheet at scale 4 gives a 416 x 234 canvas.
    QImage image(sheet.width() * scale + 2 * kMargin, sheet.height() * scale + kHeader + kMargin, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 46));
    QPainter p(&image);
    const QImage big
        = sheet.scaled(sheet.width() * scale, sheet.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.drawImage(kMargin, kHeader, big);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(235, 235, 240));
    // The title calls the program icon's sheet an icon and any other sheet a bitmap, followed by
    // its id, size and scale.
    p.drawText(kMargin, 18,
        QStringLiteral("%1 %2  (%3 x %4, %5x)")
            .arg(sheetId == kProgramIcon.id ? QStringLiteral("icon") : QStringLiteral("bitmap"))
            .arg(sheetId)
            .arg(sheet.width())
            .arg(sheet.height())
            .arg(scale));

    QFont label(QStringLiteral("DejaVu Sans Condensed"));
    label.setPixelSize(9);
    p.setFont(label);
    const QFontMetrics metrics(label);
    for (const NamedCell& named : sheetCells(sheetId)) {
        const Cell& c = named.cell;
        // One pixel short in each direction so the outline stays inside the cell. A 10-pixel cell
        // at scale 3 spans 30 pixels and is outlined on the first 30, not on the next cell's first
        // pixel.
        const QRect r(kMargin + c.x * scale, kHeader + c.y * scale, c.width * scale - 1, c.height * scale - 1);
        p.setPen(QColor(255, 0, 200));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // At scale 1 the cells get only their outlines, with no labels.
        if (scale == 1)
            continue;
        const QString text = QString::fromStdString(named.name);
        const int w = metrics.horizontalAdvance(text) + 3;
        if (w > r.width() + 1)
            continue; // too small for a label; the grid still shows the cell
        // A dark translucent strip behind the label keeps it readable over bright artwork.
        p.fillRect(QRect(r.left() + 1, r.top() + 1, w, metrics.height()), QColor(0, 0, 0, 170));
        p.setPen(QColor(255, 255, 150));
        p.drawText(r.left() + 2, r.top() + metrics.ascent() + 1, text);
    }
    return image;
}

} // namespace kesr::art

namespace kesr::art {

QImage paintMapPreview(const QImage& galaxy, const QImage& ships)
{
    // A made-up galaxy assembled the way the map page copies its cells: tiles, nebulae, markers,
    // stars, then ship icons; shown at 1:1 and doubled.
    QImage map(388, 269, QImage::Format_RGB32);
    QPainter m(&map);
    const auto blit = [&](const QImage& sheet, const Cell& c, int x, int y) {
        m.drawImage(QPoint(x, y), sheet, QRect(c.x, c.y, c.width, c.height));
    };
    // The tile repeats across the map; the last column and row are cut off at the map's edge.
    for (int y = 0; y < 269; y += kStarfieldTile.height)
        for (int x = 0; x < 388; x += kStarfieldTile.width)
            blit(galaxy, kStarfieldTile, x, y);
    // Each entry gives a nebula form index, then the x and y of its cell's top-left corner.
    const int nebulae[][3] = {{0, 30, 150}, {4, 250, 20}, {10, 160, 190}, {6, 300, 160}, {1, 120, 40}};
    for (const auto& n : nebulae)
        blit(galaxy, kNebulaForms[static_cast<std::size_t>(n[0])], n[1], n[2]);
    // A fixed seed, so the preview shows the same stars on every run.
    Rng rng(9);
    for (int i = 0; i < 34; ++i) {
        const int x = 10 + rng.below(368), y = 10 + rng.below(249);
        const int size = rng.below(3), type = rng.below(6);
        // Every ninth star (i = 0, 9, 18, 27) gets both markers. They are drawn before the star,
        // which then covers their upper rows as on the map page.
        if (i % 9 == 0) {
            blit(galaxy, kMarkerA, x - 9, y + 5);
            blit(galaxy, kMarkerB, x, y + 3);
        }
        const Cell c = starCell(size, type);
        blit(galaxy, c, x - c.width / 2, y - c.height / 2);
        // Every fourth star gets a ship icon up and to its right, the icon chosen by i % 15.
        if (i % 4 == 0)
            blit(ships, shipMapIconCell(i % 15), x + 7, y - 7);
    }
    blit(galaxy, kBlackHole, 200, 110);
    m.setPen(QColor(197, 197, 197));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    m.setFont(font);
    m.drawText(190, 150, QStringLiteral("Sol Nova"));
    m.end();

    // Room for the map at 1:1 and at 2x side by side. The width is 388 + 776 plus three 8-pixel
    // gaps; the height is the doubled map's 538 plus the 26-pixel header and an 8-pixel margin.
    QImage image(388 * 3 + 24, 269 * 2 + 34, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 46));
    QPainter p(&image);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(235, 235, 240));
    p.drawText(8, 18, QStringLiteral("map preview from bitmaps 149 and 168 (1:1 and 2x)"));
    p.drawImage(8, 26, map);
    p.drawImage(16 + 388, 26, map.scaled(776, 538, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return image;
}

} // namespace kesr::art
