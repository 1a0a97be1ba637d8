#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace kesr::ui {

// Where a window beside a page would like to stand: on a side of the page, level
// with one of its edges.
enum class Beside {
    RightTop,    // right of the page, tops level
    RightBottom, // right of the page, bottoms level
    LeftTop,     // left of the page, tops level
    Below,       // under the page, left edges level
};

// What of a page a window beside it leaves in sight, in screen coordinates.
struct InSight {
    std::vector<QRect> essential; // its lists with their current rows, OK, Apply, Cancel, help bar: covered last
    std::vector<QRect> controls;  // its other buttons, combos and secondary lists
    QRect cover;                  // what may be covered first when nothing else is free (the map)
};

// The top-left corner for a window of `size` beside `page` on `screen`. The wished
// place comes first; when it leaves the screen, covers the page or a window in
// `taken`, the other places beside the page are tried (the same side first), then
// the places that only avoid the page. Where the screen has no room beside the
// page, the window goes where it hides least of `sight.essential`, then of the
// windows in `taken` (side by side, not stacked) and of `sight.controls`, then of
// the page outside `sight.cover`: over the map, beside the others. Where even that
// fails, a window rather stands partly on another (leaving its title bar free) than
// on the page's essentials.
QPoint placeBeside(const QRect& page, QSize size, const QRect& screen, const std::vector<QRect>& taken, Beside wished,
    const InSight& sight = {});

} // namespace kesr::ui
