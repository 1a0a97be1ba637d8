#pragma once

#include <QColor>

class QFont;
class QPainter;
class QRect;
class QWidget;

namespace kesr::rows {

// The look shared by every owner-drawn list: white rows, a light cyan current row,
// black text at 12 pixels in the list's own face.
inline const QColor kRowColour(255, 255, 255);
inline const QColor kSelectedRowColour(221, 255, 255);
inline const QColor kTextColour(0, 0, 0);
inline constexpr int kRowFontPixels = 12;

// The font of the rows of `list`: its own face at 12 pixels.
QFont rowFont(const QWidget* list, bool bold = false);
// The same from the face a painter on the list starts with.
QFont rowFont(QFont face, bool bold = false);
// The row's background, current or not.
void fillRow(QPainter& painter, const QRect& row, bool selected);

} // namespace kesr::rows
