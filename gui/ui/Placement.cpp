#include "ui/Placement.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kesr::ui {

namespace {

constexpr int kGap = 8;

QPoint corner(const QRect& page, QSize size, Beside where)
{
    switch (where) {
    case Beside::RightTop: return {page.right() + 1 + kGap, page.top()};
    case Beside::RightBottom: return {page.right() + 1 + kGap, page.bottom() + 1 - size.height()};
    case Beside::LeftTop: return {page.left() - kGap - size.width(), page.top()};
    case Beside::Below: return {page.left(), page.bottom() + 1 + kGap};
    }
    return page.topLeft();
}

// The places tried after the wished one: the same side level with the other
// edge, then the other sides.
std::array<Beside, 4> order(Beside wished)
{
    switch (wished) {
    case Beside::RightTop: return {Beside::RightTop, Beside::RightBottom, Beside::LeftTop, Beside::Below};
    case Beside::RightBottom: return {Beside::RightBottom, Beside::RightTop, Beside::LeftTop, Beside::Below};
    case Beside::LeftTop: return {Beside::LeftTop, Beside::RightTop, Beside::RightBottom, Beside::Below};
    case Beside::Below: return {Beside::Below, Beside::RightTop, Beside::RightBottom, Beside::LeftTop};
    }
    return {wished, wished, wished, wished};
}

QPoint ontoScreen(QPoint at, QSize size, const QRect& screen)
{
    return {std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())),
        std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()))};
}

} // namespace

QPoint placeBeside(const QRect& page, QSize size, const QRect& screen, const std::vector<QRect>& taken, Beside wished)
{
    const auto freeOf = [&](const QRect& r, bool companionsToo) {
        if (r.intersects(page))
            return false;
        return !companionsToo || std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return r.intersects(t); });
    };
    for (const bool companionsToo : {true, false}) {
        // Beside the page as wished; then pushed along the page's side onto the screen.
        for (const Beside where : order(wished)) {
            const QRect r(corner(page, size, where), size);
            if (screen.contains(r) && freeOf(r, companionsToo))
                return r.topLeft();
        }
        for (const Beside where : order(wished)) {
            const QRect r(ontoScreen(corner(page, size, where), size, screen), size);
            if (freeOf(r, companionsToo))
                return r.topLeft();
        }
    }
    // No room beside the page: the place on the screen, beside the page or in a
    // corner of the screen, that covers least of the page and the other windows.
    const auto coveredArea = [](const QRect& r, const QRect& other) {
        const QRect covered = r.intersected(other);
        return qint64(covered.width()) * covered.height();
    };
    std::vector<QPoint> candidates;
    for (const Beside where : order(wished))
        candidates.push_back(ontoScreen(corner(page, size, where), size, screen));
    for (const QPoint c : {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()})
        candidates.push_back(ontoScreen(c, size, screen));
    QPoint best = candidates.front();
    qint64 least = -1;
    for (const QPoint at : candidates) {
        const QRect r(at, size);
        qint64 area = coveredArea(r, page);
        for (const QRect& t : taken)
            area += coveredArea(r, t);
        if (least < 0 || area < least) {
            least = area;
            best = at;
        }
    }
    return best;
}

} // namespace kesr::ui
