/*
 * Draws planet sprites from the sprite sheet and lays out a planet's list row: sprite, colony bar,
 * orbit name and a detail line built from language texts. drawPlanetRow uses draw for its sprite
 * and the map colours for its bar.
 */
#include "pages/planets/PlanetSprites.h"

#include <algorithm>
#include <array>

#include <QImage>
#include <QPainter>
#include <QRect>

#include "core/Bounded.h"
#include "core/LanguageTable.h"
#include "map/SheetLayout.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"

namespace kesr::planetsprites {

namespace {

constexpr int kBox = 21;

// List and map colours by flag colour index; the two tables differ only in entries 1 to 4.
constexpr std::array<QRgb, 8> kListColours{qRgb(255, 0, 0), qRgb(175, 175, 0), qRgb(0, 175, 0), qRgb(169, 169, 169),
    qRgb(86, 86, 255), qRgb(192, 127, 0), qRgb(221, 221, 255), qRgb(255, 192, 0)};
constexpr std::array<QRgb, 8> kMapColours{qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(153, 153, 153),
    qRgb(153, 153, 255), qRgb(192, 127, 0), qRgb(221, 221, 255), qRgb(255, 192, 0)};

QColor colourOf(const std::array<QRgb, 8>& table, int colour)
{
    return inRange(colour, 8) ? QColor(table[static_cast<std::size_t>(colour)]) : QColor(Qt::black);
}

} // namespace

void draw(QPainter& painter, const QImage& sheet, QPoint box, const planets::PlanetView& v, bool orbitView)
{
    QRect cell;
    // Kinds 1 and 2 use fixed cells; kind 3 picks its cell by size and climate, and only when both
    // are in range.
    if (v.kind == 1)
        cell = ui::toQRect(orbitView ? art::kAsteroidBeltOrbit : art::kAsteroidBeltList);
    else if (v.kind == 2)
        cell = ui::toQRect(orbitView ? art::kGasGiantOrbit : art::kGasGiantList);
    else if (v.kind == 3 && inRange(v.size, planets::kSizes) && inRange(v.climate, planets::kClimates))
        cell = ui::toQRect(
            art::planetCell(orbitView ? art::PlanetPlace::Orbit : art::PlanetPlace::List, v.size, v.climate));
    else
        return;
    // Centres the cell in the box: a cell 15 pixels wide gets (21 - 15) / 2 = 3 pixels on the
    // left, and an odd remainder rounds down.
    painter.drawImage(QPoint(box.x() + (kBox - cell.width()) / 2, box.y() + (kBox - cell.height()) / 2), sheet, cell);
}

QColor listColour(int flagColour) { return colourOf(kListColours, flagColour); }
QColor mapColour(int flagColour) { return colourOf(kMapColours, flagColour); }

void drawPlanetRow(QPainter& painter, const QImage& sheet, const QRect& row, const planets::PlanetView& v,
    const ui::Context& context, const PlanetRowTexts& texts, QColor ink)
{
    const int x = row.x();
    const int y = row.y();
    auto textAt = [&](int dx, int dy, const QString& text, QColor colour) {
        painter.setPen(colour);
        painter.drawText(QRect(x + dx, y + dy, row.width() - dx, 14), Qt::AlignLeft | Qt::AlignTop, text);
    };
    // A row with a data error shows only the error text, with no sprite or bar.
    if (v.dataError) {
        textAt(2, 12, context.text(texts.dataError), ink);
        return;
    }
    draw(painter, sheet, QPoint(x + 2, y + 1), v, false);
    // The bar uses the map colours. A 19 by 3 outline drawn with a one-pixel pen covers the same
    // 20 by 4 pixels as the filled bar.
    if (v.colony >= 0 && v.ownerColour >= 0) {
        const QColor colour = mapColour(v.ownerColour);
        if (v.outpost) {
            painter.setPen(colour);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(x + 2, y + 25, 19, 3);
        } else {
            painter.fillRect(x + 2, y + 25, 20, 4, colour);
        }
    }
    // The orbit is clamped, so an orbit past the last name uses the last one and a negative orbit
    // uses the first.
    textAt(25, 2, context.format(texts.orbitNames + std::clamp(v.orbit, 0, planets::kOrbits - 1), {v.starName}), ink);
    if (v.kind != 3) {
        textAt(25, 18, context.text(texts.uninhabitable), QColor(255, 0, 0));
        return;
    }
    // An out-of-range gravity or mineral value leaves its part of the detail empty.
    const std::string gravity = inRange(v.gravity, 3) ? context.texts().text(texts.gravity + v.gravity) : std::string();
    const std::string minerals
        = inRange(v.minerals, 5) ? context.texts().text(texts.minerals + v.minerals) : std::string();
    const std::string special = context.texts().text(texts.specials + planets::specialEntry(v.special));
    // The detail line is always blue, whatever the row's ink.
    textAt(25, 18, context.format(texts.detail, {gravity, minerals, special}), QColor(0, 0, 255));
}

} // namespace kesr::planetsprites
