/*
 * Checks the help bar of the recording window. Help text ids registered per control are shown as
 * the pointer moves over a control. The text is written only when the pointer enters a different
 * control. The status bar's parts are laid out from its right edge.
 */
#include <gtest/gtest.h>

#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"
#include "ui/Controls.h"

namespace kesr::ui {
namespace {

using test::RecordingWindow;
using test::WindowDriver;

class HelpBarTest : public ::testing::Test {
protected:
    test::ScriptedPrompt prompt;
    Context context{test::builtinTexts(), &prompt};
    RecordingWindow window{context, 9000};
};

TEST_F(HelpBarTest, ShowsTheTextOfTheControlUnderThePointer)
{
    // Maps the background and three controls to distinct text ids; the assertions compare against
    // context.text of the same ids.
    for (const auto& [id, textId] :
        std::vector<std::pair<int, int>>{{Window::kBackground, 69}, {1, 70}, {1010, 71}, {1024, 72}})
        window.setHelpText(id, textId);
    WindowDriver driver(window);
    driver.moveMouse(1);
    EXPECT_EQ(driver.statusText(), context.text(70));
    driver.moveMouse(1010, {40, 30});
    EXPECT_EQ(driver.statusText(), context.text(71));
    // A disabled control still names itself.
    window.setItemEnabled(1024, false);
    // Control 1024 is disabled yet still sets its own text.
    driver.moveMouse(1024);
    EXPECT_EQ(driver.statusText(), context.text(72));
    // A control without a help text leaves the bar as it is.
    driver.moveMouse(1017);
    EXPECT_EQ(driver.statusText(), context.text(72));
    driver.moveMouse(Window::kBackground, {270, 300});
    EXPECT_EQ(driver.statusText(), context.text(69));
}

TEST_F(HelpBarTest, SetsTheTextOnlyWhenTheControlChanges)
{
    window.setHelpText(1, 70);
    window.setHelpText(2, 70);
    WindowDriver driver(window);
    driver.moveMouse(1, {3, 3});
    // Text the window writes after the pointer entered control 1 must survive later moves inside
    // that same control.
    window.setStatusText(0, QStringLiteral("set by the window"));
    // Moving within the same control leaves what the window wrote.
    driver.moveMouse(1, {10, 5});
    EXPECT_EQ(driver.statusText(), QStringLiteral("set by the window"));
    driver.moveMouse(2);
    EXPECT_EQ(driver.statusText(), context.text(70));
}

TEST_F(HelpBarTest, PartsAreLaidOutFromTheRightEdge)
{
    auto* bar = window.itemAs<StatusBar>(Window::kHelpBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->partCount(), 2);
    EXPECT_EQ(bar->partRect(0), QRect(0, 0, 460, 20));
    // With a 100-wide second part at x 460, the first part takes the remaining 460 pixels from the
    // left.
    EXPECT_EQ(bar->partRect(1), QRect(460, 0, 100, 20));
    window.setStatusText(1, QStringLiteral("second"));
    EXPECT_EQ(window.statusText(1), QStringLiteral("second"));
    // Cutting the bar to one part makes part 1 read back empty.
    window.setStatusParts({0});
    EXPECT_EQ(bar->partCount(), 1);
    EXPECT_EQ(window.statusText(1), QString());
}

} // namespace
} // namespace kesr::ui
