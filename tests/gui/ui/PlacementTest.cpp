#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/Placement.h"
#include "ui/Template.h"

namespace kesr::ui {
namespace {

// A page of 400 x 300 at (500, 200); companions of 200 x 100.
const QRect kPage(500, 200, 400, 300);
const QSize kSize(200, 100);

TEST(Placement, BesideThePageWhereTheScreenHasRoom)
{
    struct Case {
        const char* what;
        QRect screen;
        std::vector<QRect> taken;
        Beside wished;
        QPoint expected;
    };
    const QRect wide(0, 0, 1600, 1000);
    const Case cases[] = {
        {"right, tops level", wide, {}, Beside::RightTop, {908, 200}},
        {"right, bottoms level", wide, {}, Beside::RightBottom, {908, 400}},
        {"left, tops level", wide, {}, Beside::LeftTop, {292, 200}},
        {"below, left edges level", wide, {}, Beside::Below, {500, 508}},
        {"the wished place is taken: the same side, the other edge", wide, {QRect(908, 200, 200, 100)},
            Beside::RightTop, {908, 400}},
        {"no room on the right: the left side", QRect(0, 0, 1000, 1000), {}, Beside::RightTop, {292, 200}},
        {"no room on the left: the right side", QRect(400, 0, 1200, 1000), {}, Beside::LeftTop, {908, 200}},
        {"no room below: the right side", QRect(0, 0, 1600, 560), {}, Beside::Below, {908, 200}},
        // Neither side has room at the page's level: pushed onto the screen along a side.
        {"a page as wide as the screen: below it", QRect(500, 0, 400, 1000), {}, Beside::RightTop, {500, 508}},
        // Covering another companion rather than the page.
        {"every free place taken", QRect(0, 0, 1120, 620),
            {QRect(908, 200, 200, 100), QRect(908, 400, 200, 100), QRect(292, 200, 200, 100),
                QRect(500, 508, 200, 100)},
            Beside::RightTop, {908, 200}},
        // No room anywhere: on the screen where it covers least of the page.
        {"a screen no bigger than the page", QRect(500, 200, 400, 300), {}, Beside::RightTop, {700, 200}},
        {"a little room on the left", QRect(380, 200, 520, 300), {}, Beside::RightTop, {380, 200}},
        // Not stacked on a window there already.
        {"a little room on the left, taken", QRect(380, 200, 520, 300), {QRect(380, 200, 200, 100)}, Beside::RightTop,
            {380, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = placeBeside(kPage, kSize, c.screen, c.taken, c.wished);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(c.screen.contains(QRect(at, kSize)));
    }
}

// A window manager's frame around a template's client area.
constexpr int kBorder = 1;
constexpr int kTitle = 24;

QSize frameSize(int number)
{
    const Template* t = findTemplate(number);
    return t ? t->size + QSize(2 * kBorder, kTitle + kBorder) : QSize();
}

qint64 area(const QRect& r) { return r.isValid() ? qint64(r.width()) * r.height() : 0; }

// The ships page (with its map) and the diplomacy page (without one) centred on the
// screens players have, and their companions opened one after the other as a player
// opens them: each stays on the screen, hides none of the page's lists, combos,
// buttons or help bar where the screen has room; where it has none, it keeps the
// page's list, OK, Apply, Cancel and help bar in sight and stands beside the others
// instead of on them, or at worst partly on one below its title bar.
TEST(Placement, CompanionsOfTheShipsAndDiplomacyPagesOnCommonScreens)
{
    struct Opened {
        int templateNumber;
        Beside wished;
        bool besideThePage;          // clear of the page entirely
        bool overTheMap;             // where it must cover the page: more of the map than of anything else
        bool keepsEssentials = true; // hides none of the controls the case keeps in sight
        bool clearOfOthers = true;   // not on a companion opened before
    };
    struct Case {
        const char* what;
        QSize screen;
        int page;
        int map;                   // 0: the page has none
        int secondary;             // a list that may be covered like a button (the ships' fleet); 0: none
        std::vector<int> mustStay; // controls no companion may hide (12000: the help bar)
        std::vector<Opened> opened;
    };
    // The ships list, OK, Apply, Cancel and the help bar; the diplomacy page's OK, Apply, Cancel and help bar.
    const std::vector<int> kShipsKept = {1555, 1556, 1557, 1558, 12000};
    const std::vector<int> kDiplomacyKept = {1537, 1538, 1539, 12000};
    const Case cases[] = {
        {"ships at 1920x1080", {1920, 1080}, 259, 1561, 1577, kShipsKept,
            {{261, Beside::RightTop, true, false}, {263, Beside::RightBottom, true, false},
                {262, Beside::RightTop, true, false}}},
        {"ships at 1366x768", {1366, 768}, 259, 1561, 1577, kShipsKept,
            // No room beside the page: over the map, the fleet and the other buttons, side by side.
            {{261, Beside::RightTop, false, true}, {263, Beside::RightBottom, false, false},
                {262, Beside::RightTop, false, false}}},
        {"ships at 1366x768, weapons then damage", {1366, 768}, 259, 1561, 1577, kShipsKept,
            // Two big ones: the second stands partly on the first rather than on the page's list or OK.
            {{260, Beside::Below, false, false}, {264, Beside::RightBottom, false, false, true, false}}},
        {"treaties at 1920x1080", {1920, 1080}, 258, 0, 0, kDiplomacyKept, {{267, Beside::RightTop, true, false}}},
        {"treaties at 1366x768", {1366, 768}, 258, 0, 0, kDiplomacyKept, {{267, Beside::RightTop, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Template* page = findTemplate(c.page);
        ASSERT_NE(page, nullptr);
        const QRect screen(QPoint(0, 0), c.screen);
        QRect frame(QPoint(0, 0), frameSize(c.page));
        frame.moveCenter(screen.center());
        ASSERT_TRUE(screen.contains(frame));
        const QPoint client = frame.topLeft() + QPoint(kBorder, kTitle);
        InSight sight;
        const QRect helpBar(client.x(), client.y() + page->size.height() - 22, page->size.width(), 22);
        for (const ControlInfo& control : page->controls) {
            const bool kept = std::find(c.mustStay.begin(), c.mustStay.end(), control.id) != c.mustStay.end();
            if (control.kind == ControlKind::StatusBar)
                sight.essential.push_back(helpBar);
            else if ((control.kind == ControlKind::List && control.id != c.secondary) || kept)
                sight.essential.push_back(control.rect.translated(client));
            else if (control.kind == ControlKind::Combo || control.kind == ControlKind::Button
                || control.kind == ControlKind::List)
                sight.controls.push_back(control.rect.translated(client));
        }
        std::vector<QRect> mustStay;
        for (const int id : c.mustStay)
            mustStay.push_back(id == 12000 ? helpBar : page->control(id)->rect.translated(client));
        if (c.map)
            sight.cover = page->control(c.map)->rect.translated(client);

        std::vector<QRect> taken;
        for (const Opened& o : c.opened) {
            SCOPED_TRACE(o.templateNumber);
            const QSize size = frameSize(o.templateNumber);
            const QRect at(placeBeside(frame, size, screen, taken, o.wished, sight), size);
            EXPECT_TRUE(screen.contains(at));
            EXPECT_EQ(!at.intersects(frame), o.besideThePage);
            // The list with its current row, OK, Apply, Cancel and the help bar stay in sight.
            for (const QRect& kept : mustStay)
                EXPECT_TRUE(!o.keepsEssentials || !at.intersects(kept)) << "hides " << kept.x() << "," << kept.y();
            if (o.overTheMap) {
                const qint64 onMap = area(at.intersected(sight.cover));
                EXPECT_GT(onMap, 0);
                EXPECT_GE(onMap, area(at.intersected(frame)) - onMap);
            }
            for (const QRect& other : taken) {
                EXPECT_TRUE(!o.clearOfOthers || !at.intersects(other)) << "stacked on another companion";
                EXPECT_FALSE(at.intersects(QRect(other.topLeft(), QSize(other.width(), kTitle))))
                    << "hides the title bar of another companion";
            }
            taken.push_back(at);
        }
    }
}

} // namespace
} // namespace kesr::ui
