#include <gtest/gtest.h>

#include "ui/Placement.h"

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
            {QRect(908, 200, 200, 100), QRect(908, 400, 200, 100), QRect(292, 200, 200, 100), QRect(500, 508, 200, 100)},
            Beside::RightTop, {908, 200}},
        // No room anywhere: on the screen where it covers least of the page.
        {"a screen no bigger than the page", QRect(500, 200, 400, 300), {}, Beside::RightTop, {700, 200}},
        {"a little room on the left", QRect(380, 200, 520, 300), {}, Beside::RightTop, {380, 200}},
        // Not stacked on a window there already.
        {"a little room on the left, taken", QRect(380, 200, 520, 300), {QRect(380, 200, 200, 100)}, Beside::RightTop,
            {380, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = placeBeside(kPage, kSize, c.screen, c.taken, c.wished);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(c.screen.contains(QRect(at, kSize)));
    }
}

} // namespace
} // namespace kesr::ui
