#pragma once

#include <QColor>
#include <QPoint>

#include "planets/PlanetOps.h"

class QImage;
class QPainter;
class QRect;

namespace kesr::ui {
class Context;
}

namespace kesr::planetsprites {

// Bitmap 152: planet sprites, icons and the orbit view.
inline constexpr int kSheet = 152;
inline constexpr int kSheetWidth = 366;
inline constexpr int kSheetHeight = 166;

// Draws the sprite of `v` centred in the 21 x 21 box at `box`: the list cells,
// or the orbit-view cells. Nothing for a kind or size outside the sheet.
void draw(QPainter& painter, const QImage& sheet, QPoint box, const planets::PlanetView& v, bool orbitView);

// The texts of a planet's row in a list; the planets page and the copy dialog each
// have their own set (short and long gravity and mineral names).
struct PlanetRowTexts {
    int orbitNames; // "%s - I" .. "%s - V"
    int dataError;
    int detail;   // "%s, %s%s": gravity, minerals, special
    int gravity;  // 3 names
    int minerals; // 5 names
    int specials; // by special entry
    int uninhabitable;
};

// A planet's row of 32 pixels in `row`: the sprite, a colony bar in the owner's
// colour (an outline for an outpost), the name in `ink` and the detail line.
void drawPlanetRow(QPainter& painter, const QImage& sheet, const QRect& row, const planets::PlanetView& v,
    const ui::Context& context, const PlanetRowTexts& texts, QColor ink);

// Colours by flag colour 0..7; black outside the table.
QColor listColour(int flagColour);
QColor mapColour(int flagColour);

} // namespace kesr::planetsprites
