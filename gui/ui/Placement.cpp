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
    case Beside::RightTop:
        return {page.right() + 1 + kGap, page.top()};
    case Beside::RightBottom:
        return {page.right() + 1 + kGap, page.bottom() + 1 - size.height()};
    case Beside::LeftTop:
        return {page.left() - kGap - size.width(), page.top()};
    case Beside::Below:
        return {page.left(), page.bottom() + 1 + kGap};
    }
    return page.topLeft();
}

// The places tried after the wished one: the same side level with the other
// edge, then the other sides.
std::array<Beside, 4> order(Beside wished)
{
    switch (wished) {
    case Beside::RightTop:
        return {Beside::RightTop, Beside::RightBottom, Beside::LeftTop, Beside::Below};
    case Beside::RightBottom:
        return {Beside::RightBottom, Beside::RightTop, Beside::LeftTop, Beside::Below};
    case Beside::LeftTop:
        return {Beside::LeftTop, Beside::RightTop, Beside::RightBottom, Beside::Below};
    case Beside::Below:
        return {Beside::Below, Beside::RightTop, Beside::RightBottom, Beside::LeftTop};
    }
    return {wished, wished, wished, wished};
}

QPoint ontoScreen(QPoint at, QSize size, const QRect& screen)
{
    return {std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())),
        std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()))};
}

} // namespace

QPoint placeBeside(const QRect& page, QSize size, const QRect& screen, const std::vector<QRect>& taken, Beside wished,
    const InSight& sight)
{
    const auto freeOf = [&](const QRect& r, bool companionsToo) {
        if (r.intersects(page))
            return false;
        return !companionsToo
            || std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return r.intersects(t); });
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
    // No room beside the page. Candidates: beside the page pushed onto the screen,
    // on the area that may be covered, beside each window already there, and the
    // corners of the screen.
    std::vector<QPoint> candidates;
    for (const Beside where : order(wished))
        candidates.push_back(corner(page, size, where));
    const QRect cover = sight.cover.isValid() ? sight.cover.intersected(page) : QRect();
    if (cover.isValid()) {
        candidates.push_back(cover.topLeft());
        candidates.push_back({cover.right() + 1 - size.width(), cover.top()});
        candidates.push_back({cover.left(), cover.bottom() + 1 - size.height()});
        candidates.push_back({cover.center().x() - size.width() / 2, cover.top()});
    }
    for (const QRect& t : taken) {
        const int tops[] = {t.top(), cover.isValid() ? cover.top() : t.top(), t.bottom() + 1 - size.height()};
        for (const int top : tops) {
            candidates.push_back({t.right() + 1, top});
            candidates.push_back({t.left() - size.width(), top});
        }
        candidates.push_back({t.left(), t.bottom() + 1});
    }
    for (const QPoint c : {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()})
        candidates.push_back(c);
    // Then everywhere else on the screen, coarsely: the places above win a tie.
    constexpr int kStep = 16;
    for (int y = screen.top(); y + size.height() <= screen.bottom() + 1; y += kStep)
        for (int x = screen.left(); x + size.width() <= screen.right() + 1; x += kStep)
            candidates.push_back({x, y});

    const auto coveredArea = [](const QRect& r, const QRect& other) {
        const QRect covered = r.intersected(other);
        return covered.isValid() ? qint64(covered.width()) * covered.height() : 0;
    };
    // Hiding the list, OK or the help bar weighs most; then standing on another
    // window, though never on its title bar, by which it is raised and moved; then
    // another control; then the page beside the map.
    constexpr qint64 kEssentialWeight = 4096;
    constexpr qint64 kWindowWeight = 1024;
    constexpr qint64 kControlWeight = 16;
    constexpr int kTitleBar = 28;
    QPoint best;
    qint64 least = -1;
    for (const QPoint candidate : candidates) {
        const QRect r(ontoScreen(candidate, size, screen), size);
        qint64 cost = coveredArea(r, page) - coveredArea(r, cover);
        for (const QRect& c : sight.essential)
            cost += kEssentialWeight * coveredArea(r, c);
        for (const QRect& c : sight.controls)
            cost += kControlWeight * coveredArea(r, c);
        for (const QRect& t : taken) {
            cost += kWindowWeight * coveredArea(r, t);
            cost += kEssentialWeight * coveredArea(r, QRect(t.topLeft(), QSize(t.width(), kTitleBar)));
        }
        if (least < 0 || cost < least) {
            least = cost;
            best = r.topLeft();
        }
    }
    return best;
}

} // namespace kesr::ui
