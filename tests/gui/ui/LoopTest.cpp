/*
 * Checks the window message loop. It verifies which code runLoop returns for each ending under
 * each LoopCodes preset, and that an ending posted before the loop starts ends it at once. Private
 * messages must arrive in order with both parameters. A session end must unwind a page and the hub
 * under it. Modal dialogs and companion windows must get their input routed. WindowDriver::runLoop
 * runs a callback from inside the loop so endings can be posted while it runs.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"

namespace kesr::ui {
namespace {

using test::RecordingWindow;
using test::WindowDriver;

constexpr int kTestTemplate = 9000;

class LoopTest : public ::testing::Test {
protected:
    test::ScriptedPrompt prompt;
    Context context{test::builtinTexts(), &prompt};
};

TEST_F(LoopTest, EndingMessagesGiveTheWindowReturnCodes)
{
    struct Case {
        const char* name;
        LoopCodes codes;
        std::function<void(Window&)> end;
        int expected;
    };
    // The same ending maps to different codes per preset: postQuit gives 2 in the chooser loop but
    // 1 in the hub and page loops, and endSession gives 3 for the hub but 0 for a page.
    const Case cases[] = {
        {"1027 goes to the other window", kChooserLoop, [](Window& w) { w.post(Window::kMessageSwitch); }, 1},
        {"1026 ends the program", kHubLoop, [](Window& w) { w.post(Window::kMessageEnd); }, 2},
        {"quit in the chooser ends the program", kChooserLoop, [](Window& w) { w.postQuit(); }, 2},
        {"quit in the hub goes back", kHubLoop, [](Window& w) { w.postQuit(); }, 1},
        {"quit closes a page", kPageLoop, [](Window& w) { w.postQuit(); }, 1},
        {"session end, top window", kHubLoop, [](Window&) { Window::endSession(); }, 3},
        {"session end, page", kPageLoop, [](Window&) { Window::endSession(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window(context, kTestTemplate);
        WindowDriver driver(window);
        EXPECT_EQ(driver.runLoop(c.codes, [&] { c.end(window); }), c.expected);
        // Each window must report its loop as ended once runLoop returns.
        EXPECT_FALSE(window.loopRunning());
    }
}

TEST_F(LoopTest, AnEndingPostedBeforeTheLoopRunsEndsItAtOnce)
{
    RecordingWindow window(context, kTestTemplate);
    window.post(Window::kMessageSwitch);
    // sendPostedEvents delivers the posted switch before runLoop starts; the loop still returns 1
    // at once instead of blocking.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.runLoop(kChooserLoop), 1);
    window.postQuit();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.runLoop(kHubLoop), 1);
}

TEST_F(LoopTest, PrivateMessagesArriveInOrderWithBothParameters)
{
    RecordingWindow window(context, kTestTemplate);
    WindowDriver driver(window);
    const int code = driver.runLoop(kPageLoop, [&] {
        window.post(2305, 4, -1);
        window.post(5121, 0, 77);
        window.post(5122);
        // Nothing is delivered while the poster is still busy.
        EXPECT_TRUE(window.messages.empty());
        window.postQuit();
    });
    EXPECT_EQ(code, 1);
    using M = RecordingWindow::Message;
    // A post without parameters arrives with both as zero, as the 5122 entry shows.
    EXPECT_EQ(window.messages, (std::vector<M>{{2305, 4, -1}, {5121, 0, 77}, {5122, 0, 0}}));
}

TEST_F(LoopTest, SessionEndEndsAPageAndTheHubUnderIt)
{
    RecordingWindow hub(context, kTestTemplate);
    RecordingWindow page(context, kTestTemplate);
    WindowDriver hubDriver(hub);
    int pageCode = -1;
    const int hubCode = hubDriver.runLoop(kHubLoop, [&] {
        page.show();
        // The single shot fires inside the page's nested loop; endSession ends the page with 0 and
        // then the hub loop under it with 3.
        QTimer::singleShot(0, [] { Window::endSession(); });
        pageCode = page.runLoop(kPageLoop);
    });
    EXPECT_EQ(pageCode, 0);
    EXPECT_EQ(hubCode, 3);
}

TEST_F(LoopTest, ModalDialogsEndWithTheirResult)
{
    RecordingWindow dialog(context, kTestTemplate);
    QTimer::singleShot(0, &dialog, [&] {
        // Routing is on while the dialog runs: a key in the field is committed.
        WindowDriver driver(dialog);
        driver.type(1000, QStringLiteral("9"));
        dialog.endModal(32770);
    });
    // runModal returns the code given to endModal, and number 9 shows the typed digit was
    // committed before the end.
    EXPECT_EQ(dialog.runModal(), 32770);
    EXPECT_EQ(dialog.number, 9);
}

TEST_F(LoopTest, TheLoopHandsInputOfCompanionsToThem)
{
    RecordingWindow page(context, kTestTemplate);
    RecordingWindow companion(context, kTestTemplate);
    WindowDriver driver(page);
    companion.show();
    QWidget* field = companion.item(1000);
    field->setFocus();

    // Before addCompanion nobody routes the companion's keys, so the "4" lands in the field
    // uncommitted.
    QTest::keyClicks(field, QStringLiteral("4"));
    EXPECT_TRUE(companion.commits.empty()) << "not a companion yet: nobody routes its input";

    page.addCompanion(&companion);
    QTest::keyClicks(field, QStringLiteral("2"));
    // Once added, the page's loop routes the companion's input to it: the field now reads "42"
    // (the earlier 4 plus the new 2) and the commit goes to the companion, not the page.
    EXPECT_EQ(companion.commits, std::vector<int>{1000});
    EXPECT_EQ(companion.number, 42);
    EXPECT_TRUE(page.commits.empty());
    EXPECT_TRUE(page.inputs.empty());
}

} // namespace
} // namespace kesr::ui
