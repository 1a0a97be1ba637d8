#pragma once

#include <QColor>
#include <QPoint>

#include "pages/planets/PlanetOps.h"

class QImage;
class QPainter;

namespace kesr::planetsprites {

// Bitmap 152: planet sprites, icons and the orbit view.
inline constexpr int kSheet = 152;
inline constexpr int kSheetWidth = 366;
inline constexpr int kSheetHeight = 166;

// Draws the sprite of `v` centred in the 21 x 21 box at `box`: the list cells,
// or the orbit-view cells. Nothing for a kind or size outside the sheet.
void draw(QPainter& painter, const QImage& sheet, QPoint box, const planets::PlanetView& v, bool orbitView);

// Colours by flag colour 0..7; black outside the table.
QColor listColour(int flagColour);
QColor mapColour(int flagColour);

} // namespace kesr::planetsprites
