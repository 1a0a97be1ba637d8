#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace kesr::ui {

// Where a window beside a page would like to stand: on a side of the page, level
// with one of its edges.
enum class Beside {
    RightTop,     // right of the page, tops level
    RightBottom,  // right of the page, bottoms level
    LeftTop,      // left of the page, tops level
    Below,        // under the page, left edges level
};

// The top-left corner for a window of `size` beside `page` on `screen`. The wished
// place comes first; when it leaves the screen, covers the page or a window in
// `taken`, the other places beside the page are tried (the same side first), then
// the places that only avoid the page, and last the place on the screen (beside
// the page or in a corner) that covers least of the page and of `taken`. So a window covers the page only when the screen has
// no room for it.
QPoint placeBeside(const QRect& page, QSize size, const QRect& screen, const std::vector<QRect>& taken, Beside wished);

} // namespace kesr::ui
