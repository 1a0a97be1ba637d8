/*
 * Builds the 12-pixel row font from a list's face or a given one, and fills a row's background
 * with the plain or current-row colour.
 */
#include "ui/RowStyle.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace kesr::rows {

QFont rowFont(const QWidget* list, bool bold) { return rowFont(list ? list->font() : QFont(), bold); }

QFont rowFont(QFont face, bool bold)
{
    face.setPixelSize(kRowFontPixels);
    face.setBold(bold);
    return face;
}

void fillRow(QPainter& painter, const QRect& row, bool selected)
{
    painter.fillRect(row, selected ? kSelectedRowColour : kRowColour);
}

} // namespace kesr::rows
