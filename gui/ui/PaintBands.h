#pragma once

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

namespace kesr::ui {

// Qt's raster engine shares a blend of more than 96 rows out to a pool of threads. For
// the pictures and frames of a window that costs far more than it saves: starting the
// threads and handing them the rows takes longer than the blend (at start-up, a third
// of the first window's time). Drawn in bands of at most kPaintBand rows, a blend
// stays on the painting thread.
inline constexpr int kPaintBand = 64;

// Calls draw(band) for each band of `area`, top to bottom.
template <class Draw>
void forEachBand(const QRect& area, Draw&& draw)
{
    for (int top = area.top(); top <= area.bottom(); top += kPaintBand)
        draw(QRect(area.left(), top, area.width(), std::min(kPaintBand, area.bottom() + 1 - top)));
}

// `source` of the image with its top-left at `to`.
inline void drawImageInBands(QPainter& painter, QPoint to, const QImage& image, const QRect& source)
{
    forEachBand(
        source, [&](const QRect& band) { painter.drawImage(to + (band.topLeft() - source.topLeft()), image, band); });
}

} // namespace kesr::ui
