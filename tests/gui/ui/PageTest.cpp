/*
 * Drives a TestPage over a Workspace bound to an EditorState, whose image bytes at
 * TestPage::kNumber and kChoice the page edits. It checks the page lifecycle: OK, Apply, Cancel,
 * the close box and Escape, with the close-box question answered through the ScriptedPrompt. It
 * also checks undo and redo over whole steps, help bar messages, refreshes while typing,
 * companions sharing the page's history, child windows run with the page disabled and dialog
 * result codes. SetUp resets the two bytes to 7 and 0, and table tests call it again per case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QTest>
#include <QTimer>

#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestPage.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"
#include "ui/Dialog.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr::ui {
namespace {

using test::TestPage;
using test::WindowDriver;

// workspace takes context, state and surfaces, so they must stay declared above it.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.image.data()[TestPage::kNumber] = 7;
        state.image.data()[TestPage::kChoice] = 0;
    }

    // Read straight from the image, so tests see what the page stored rather than what its fields
    // show.
    int number() const { return state.image.data()[TestPage::kNumber]; }
    int choice() const { return state.image.data()[TestPage::kChoice]; }

    test::ScriptedPrompt prompt;
    Context context{test::builtinTexts(), &prompt};
    EditorState state;
    MapSurfaces surfaces;
    Workspace workspace{context, state, surfaces};
};

// OK, Apply, Cancel, the close box and Escape, with and without changes.
TEST_F(PageTest, LifecycleOfAPage)
{
    // Stays marks a page left open after the close-box question is answered Cancel.
    enum class End { Ok, Cancel, CloseBox, Escape, Stays };
    struct Case {
        const char* name;
        std::vector<std::function<void(WindowDriver&)>> steps;
        std::optional<Answer> answer; // the close-box question and its answer
        End end;
        int number; // image byte after the page closed
    };
    // Builds a step that replaces the text of field 1000.
    auto typeNumber
        = [](const char* text) { return [text](WindowDriver& d) { d.replaceText(1000, QString::fromLatin1(text)); }; };
    auto click = [](int id) { return [id](WindowDriver& d) { d.click(id); }; };
    // Going by the case names, 1 is OK, 1024 Apply and 1025 Cancel. Cancel restores the value from
    // when the page opened, or from the last Apply: typing 42, Apply, typing 9, then Cancel ends
    // at 42. An undone change counts as none, so the close box does not ask.
    const Case cases[] = {
        {"OK keeps", {typeNumber("42"), click(1)}, std::nullopt, End::Ok, 42},
        {"Cancel restores", {typeNumber("42"), click(1025)}, std::nullopt, End::Cancel, 7},
        {"Apply then Cancel keeps what was applied", {typeNumber("42"), click(1024), typeNumber("9"), click(1025)},
            std::nullopt, End::Cancel, 42},
        {"Cancel after two steps restores",
            {typeNumber("42"), [](WindowDriver& d) { d.pick(1003, 2); }, typeNumber("9"), click(1025)}, std::nullopt,
            End::Cancel, 7},
        {"Cancel after an undo and a new step restores",
            {typeNumber("42"), [](WindowDriver& d) { d.key(1000, Qt::Key_Z, Qt::ControlModifier); }, typeNumber("9"),
                click(1025)},
            std::nullopt, End::Cancel, 7},
        {"close box without changes closes without asking", {[](WindowDriver& d) { d.window().close(); }}, std::nullopt,
            End::CloseBox, 7},
        {"close box with changes, Yes keeps", {typeNumber("42"), [](WindowDriver& d) { d.window().close(); }},
            Answer::Yes, End::CloseBox, 42},
        {"close box with changes, No restores", {typeNumber("42"), [](WindowDriver& d) { d.window().close(); }},
            Answer::No, End::CloseBox, 7},
        {"close box with changes, Cancel stays", {typeNumber("42"), [](WindowDriver& d) { d.window().close(); }},
            Answer::Cancel, End::Stays, 42},
        {"after Apply the close box still asks",
            {typeNumber("42"), click(1024), [](WindowDriver& d) { d.window().close(); }}, Answer::No, End::CloseBox,
            42},
        {"Escape asks like the close box", {typeNumber("42"), [](WindowDriver& d) { d.key(1003, Qt::Key_Escape); }},
            Answer::Yes, End::Escape, 42},
        {"a change undone is no change",
            {typeNumber("42"), [](WindowDriver& d) { d.key(1000, Qt::Key_Z, Qt::ControlModifier); },
                [](WindowDriver& d) { d.window().close(); }},
            std::nullopt, End::CloseBox, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all cases, so the bytes are reset to 7 and 0 before each new page.
        SetUp();
        TestPage page(workspace);
        WindowDriver driver(page);
        // The answer is scripted before the steps so the question raised by the close box or
        // Escape is answered at once.
        if (c.answer)
            prompt.answer(*c.answer);
        for (const auto& step : c.steps)
            step(driver);
        EXPECT_EQ(page.closed(), c.end != End::Stays);
        EXPECT_EQ(number(), c.number);
        if (c.answer) {
            ASSERT_FALSE(prompt.calls().empty());
            // Escape and the close box raise the same question, text 1541.
            EXPECT_EQ(prompt.calls().back().message.text, context.text(1541));
        }
        EXPECT_TRUE(prompt.finished());
    }
}

TEST_F(PageTest, RunShowsThePageUntilItClosesOrTheSessionEnds)
{
    struct Case {
        const char* what;
        std::function<void(WindowDriver&)> end;
        int code;
    };
    const Case cases[] = {
        {"OK", [](WindowDriver& driver) { driver.click(1); }, 1},
        {"Cancel", [](WindowDriver& driver) { driver.click(1025); }, 1},
        {"session end", [](WindowDriver&) { Window::endSession(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPage page(workspace);
        WindowDriver driver(page);
        // Hidden first, so shown proves that run() made the page visible.
        page.hide();
        bool shown = false;
        // The timer fires inside run's loop: OK and Cancel make run return 1, session end 0, and
        // the page ends hidden either way.
        QTimer::singleShot(0, &page, [&] {
            shown = page.isVisible();
            c.end(driver);
        });
        EXPECT_EQ(page.run(), c.code);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(page.isVisible());
    }
}

// Undo and redo over a table of edit sequences: each step acts and then expects the
// image, the field and the depth of the stacks.
TEST_F(PageTest, UndoAndRedoRestoreWholeSteps)
{
    struct Step {
        const char* what;
        std::function<void(WindowDriver&)> act;
        int number;
        int choice;
        std::size_t undo;
        std::size_t redo;
    };
    auto type
        = [](const char* text) { return [text](WindowDriver& d) { d.replaceText(1000, QString::fromLatin1(text)); }; };
    auto pick = [](int row) { return [row](WindowDriver& d) { d.pick(1003, row); }; };
    // Undo and redo are sent from fields 1001 and 1003, not the typed field, so the shortcuts act
    // page-wide.
    auto undo = [](WindowDriver& d) { d.key(1001, Qt::Key_Z, Qt::ControlModifier); };
    auto redoShift = [](WindowDriver& d) { d.key(1001, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); };
    auto redoY = [](WindowDriver& d) { d.key(1003, Qt::Key_Y, Qt::ControlModifier); };
    // Each sequence starts from number 7, choice 0 and empty stacks, and every step names the
    // number, choice and stack depths it must leave.
    const std::vector<std::vector<Step>> sequences = {
        {
            {"keystrokes of one field are one step", type("123"), 123, 0, 1, 0},
            {"a choice is a step of its own", pick(2), 123, 2, 2, 0},
            {"undo the choice", undo, 123, 0, 1, 1},
            {"undo the typing", undo, 7, 0, 0, 2},
            {"nothing more to undo", undo, 7, 0, 0, 2},
            {"redo with Ctrl+Shift+Z", redoShift, 123, 0, 1, 1},
            {"redo with Ctrl+Y", redoY, 123, 2, 2, 0},
            {"nothing more to redo", redoY, 123, 2, 2, 0},
        },
        {
            {"type", type("73"), 73, 0, 1, 0},
            {"undo", undo, 7, 0, 0, 1},
            {"a new edit drops what could be redone", pick(1), 7, 1, 1, 0},
            {"redo has nothing", redoY, 7, 1, 1, 0},
        },
        {
            {"type in the field", type("74"), 74, 0, 1, 0},
            {"another field closes the step", [](WindowDriver& d) { d.type(1001, QStringLiteral("x")); }, 74, 0, 2, 0},
            {"undo while typing stores the field first, then undoes it",
                [](WindowDriver& d) {
                    // Typing makes a pending change; Ctrl+Z first stores it as its own step, then
                    // undoes it, so 74 stays with undo depth 2 and one step to redo.
                    d.type(1000, QStringLiteral("5"));
                    d.key(1000, Qt::Key_Z, Qt::ControlModifier);
                },
                74, 0, 2, 1},
            {"undo the name", undo, 74, 0, 1, 2},
            {"a value clamped to 255 is one step", type("999"), 255, 0, 2, 0},
            {"undo shows the old value", undo, 74, 0, 1, 1},
        },
    };
    for (const auto& sequence : sequences) {
        SetUp();
        // A new page per sequence starts with an empty history.
        TestPage page(workspace);
        WindowDriver driver(page);
        for (const Step& step : sequence) {
            SCOPED_TRACE(step.what);
            step.act(driver);
            EXPECT_EQ(number(), step.number);
            EXPECT_EQ(choice(), step.choice);
            // The field must show the image byte after every step, including after an undo or redo
            // restored it.
            EXPECT_EQ(driver.text(1000), QString::number(step.number)) << "the field shows the image";
            EXPECT_EQ(page.currentRow(1003), step.choice);
            EXPECT_EQ(page.history().undoDepth(), step.undo);
            EXPECT_EQ(page.history().redoDepth(), step.redo);
        }
    }
}

TEST_F(PageTest, TheHelpBarNamesWhatWasUndoneAndRedone)
{
    TestPage page(workspace);
    WindowDriver driver(page);
    driver.type(1000, QStringLiteral("1"));
    driver.key(1001, Qt::Key_Z, Qt::ControlModifier);
    // The help bar names the undone edit with text 1567 in Page::kUndoneText, then in kRedoneText;
    // a redo with nothing left shows kNothingToRedoText.
    EXPECT_EQ(driver.statusText(), context.format(Page::kUndoneText, {context.texts().text(1567)}));
    driver.key(1001, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(driver.statusText(), context.format(Page::kRedoneText, {context.texts().text(1567)}));
    driver.key(1001, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(driver.statusText(), context.text(Page::kNothingToRedoText));
    EXPECT_TRUE(driver.statusText().startsWith(QLatin1Char(' ')));
}

TEST_F(PageTest, ARefreshKeepsWhatTheUserTypesAndACorrectionShows)
{
    TestPage page(workspace);
    WindowDriver driver(page);
    driver.replaceText(1000, QStringLiteral("007"));
    EXPECT_EQ(number(), 7);
    // "007" parses to 7, and the field keeps the user's leading zeros rather than being rewritten.
    EXPECT_EQ(driver.text(1000), QStringLiteral("007")) << "a refresh does not rewrite the field being typed";
    driver.replaceText(1000, QStringLiteral("300"));
    EXPECT_EQ(number(), 255);
    // 300 is clamped to 255, and that correction is written back into the field.
    EXPECT_EQ(driver.text(1000), QStringLiteral("255"));
    EXPECT_EQ(page.lastSource, 1000);
    const int before = page.refreshes;
    // Shift alone commits field 1000 without changing its value, so no step is made and no refresh
    // happens.
    driver.key(1000, Qt::Key_Shift);
    EXPECT_EQ(page.refreshes, before) << "a commit that changes nothing is no step and refreshes nothing";
}

// ---- companions

// A companion that shows and edits image byte kBase + record in its field 1000.
class NumberCompanion : public Companion {
public:
    // Byte offset of record 0; record r lives at kBase + r.
    static constexpr std::size_t kBase = 5100;
    explicit NumberCompanion(Page& page)
        : Companion(page, 9000)
    {
    }
    int follows = 0;

protected:
    // Called as the page's current record moves; it counts the call and shows the new record's
    // byte.
    void follow(int record) override
    {
        ++follows;
        show(record);
    }
    void refresh(const Changes&) override { show(record()); }
    // Ignores other fields and the no-record state (-1), then stores the typed text as a page edit
    // keyed by field and record, so undo treats it as a step of the page's history; empty text
    // stores 0.
    void commitField(int id) override
    {
        if (id != 1000 || record() < 0)
            return;
        const std::string typed = toCp1252(text(1000));
        const int r = record();
        edit(EditKey::field(1000, r), [&](SaveImage& image) {
            image.data()[kBase + static_cast<std::size_t>(r)]
                = static_cast<std::uint8_t>(std::stoi(typed.empty() ? "0" : typed));
        });
    }

private:
    void show(int record)
    {
        // Leaves the field as is when no record is current.
        if (record >= 0)
            setText(1000, QString::number(image().data()[kBase + static_cast<std::size_t>(record)]));
    }
};

TEST_F(PageTest, ACompanionFollowsTheCurrentRecordAndCommitsToTheRecordItWasTypedFor)
{
    // Allocated with new so the test can delete the page and watch the companion go with it.
    auto* page = new TestPage(workspace);
    WindowDriver driver(*page);
    page->setCurrentRecord(0);
    NumberCompanion& companion = page->companion<NumberCompanion>();
    // companion<T>() creates the companion on the first call and returns the same object
    // afterwards.
    EXPECT_EQ(&companion, &page->companion<NumberCompanion>()) << "created once";
    EXPECT_EQ(companion.record(), 0);
    WindowDriver side(companion);

    // Keys typed, not yet released: the edit is pending when the page moves on.
    side.keyDown(1000, Qt::Key_4);
    QTest::keyClicks(companion.item(1000), QString());
    // The 4 is down but not released, so it is still pending; moving the page to record 3 stores
    // it into record 0 first, and then follow shows record 3.
    page->setCurrentRecord(3);
    EXPECT_EQ(state.image.data()[NumberCompanion::kBase + 0], 4) << "stored into record 0, for which it was typed";
    EXPECT_EQ(state.image.data()[NumberCompanion::kBase + 3], 0);
    EXPECT_EQ(companion.record(), 3);

    // An edit in the companion is a step of the page's history; undo reaches it from either window.
    side.replaceText(1000, QStringLiteral("9"));
    EXPECT_EQ(state.image.data()[NumberCompanion::kBase + 3], 9);
    // Ctrl+Z in the companion undoes its edit through the page's history and refreshes the field
    // to "0".
    side.key(1000, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state.image.data()[NumberCompanion::kBase + 3], 0);
    EXPECT_EQ(companion.text(1000), QStringLiteral("0"));

    // OK commits the companion's pending field first.
    side.keyDown(1000, Qt::Key_6);
    companion.setText(1000, QStringLiteral("6"));
    // The companion's 6 is pending; OK on the page commits it before the page acts.
    driver.click(1);
    EXPECT_EQ(state.image.data()[NumberCompanion::kBase + 3], 6);

    // Destroyed with the page: no dangling pointer is left behind.
    QPointer<NumberCompanion> watch(&companion);
    // Deleting the page deletes the companion as well, so the QPointer becomes null.
    delete page;
    EXPECT_TRUE(watch.isNull());
}

TEST_F(PageTest, CancelDropsTheCompanionsPendingEdit)
{
    TestPage page(workspace);
    WindowDriver driver(page);
    page.setCurrentRecord(1);
    NumberCompanion& companion = page.companion<NumberCompanion>();
    WindowDriver side(companion);
    side.keyDown(1000, Qt::Key_5);
    companion.setText(1000, QStringLiteral("5"));
    // Cancel drops the companion's pending 5, so record 1 stays 0, and the page closes.
    driver.click(1025);
    EXPECT_EQ(state.image.data()[NumberCompanion::kBase + 1], 0);
    EXPECT_TRUE(page.closed());
}

TEST_F(PageTest, MessagesPassBetweenPageAndCompanions)
{
    struct Listening : Companion {
        explicit Listening(Page& page)
            : Companion(page, 9000)
        {
        }
        std::vector<int> heard;
        void onMessage(int message, std::intptr_t, std::intptr_t) override { heard.push_back(message); }
    };
    TestPage page(workspace);
    WindowDriver driver(page);
    Listening& listening = page.companion<Listening>();
    // postToCompanions queues the message; settle lets the loop deliver it so heard holds 5121.
    page.postToCompanions(5121, 1, 2);
    driver.settle();
    EXPECT_EQ(listening.heard, std::vector<int>{5121});
}

// ---- a child window with its own loop

TEST_F(PageTest, AChildRunsItsLoopWhileThePageIsDisabled)
{
    TestPage page(workspace);
    WindowDriver driver(page);
    driver.keyDown(1000, Qt::Key_8);
    // A pending 8 in field 1000 must be stored before the child runs.
    page.setText(1000, QStringLiteral("8"));
    test::RecordingWindow child(context, 9000, &page);
    bool pageWasEnabled = true;
    QTimer::singleShot(0, &child, [&] {
        pageWasEnabled = page.isEnabled();
        child.post(Window::kMessageSwitch);
    });
    // runChild disables the page while the child's loop runs until the switch message, then
    // enables it again and returns kCodeSwitch.
    const int code = page.runChild(child);
    EXPECT_EQ(code, Window::kCodeSwitch);
    EXPECT_FALSE(pageWasEnabled);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(number(), 8) << "the field being typed was stored before the child ran";
    EXPECT_FALSE(child.isVisible());
}

// ---- modal dialogs

class PickDialog : public Dialog {
public:
    explicit PickDialog(Context& context)
        : Dialog(context, 9000, nullptr)
    {
        // Code returned when Escape or the close box cancels the dialog.
        setCancelCode(32769);
    }

protected:
    void onClick(int id) override
    {
        // Only a click on 1 finishes, with 32768.
        if (id == 1)
            finish(32768);
    }
};

TEST_F(PageTest, ADialogEndsWithItsCodesAndEnterNeverPressesADisabledDefault)
{
    struct Case {
        const char* name;
        bool defaultEnabled;
        std::function<void(PickDialog&)> act;
        int code;
    };
    // Enter and a click on default button 1 give 32768, while Escape and the close box give the
    // cancel code. With 1 disabled, Return and Enter do nothing, and a queued finish ends the
    // dialog with 7.
    const Case cases[] = {
        {"Enter presses the default button", true, [](PickDialog& d) { QTest::keyClick(d.item(1003), Qt::Key_Return); },
            32768},
        {"a click on the default button", true, [](PickDialog& d) { QTest::mouseClick(d.item(1), Qt::LeftButton); },
            32768},
        {"Escape is the cancel code", true, [](PickDialog& d) { QTest::keyClick(d.item(1003), Qt::Key_Escape); },
            32769},
        {"the close box is the cancel code", true, [](PickDialog& d) { d.close(); }, 32769},
        {"Enter with the default disabled does nothing", false,
            [](PickDialog& d) {
                QTest::keyClick(d.item(1003), Qt::Key_Return);
                QTest::keyClick(d.item(1003), Qt::Key_Enter);
                // Without this queued finish, exec would never return after Return and Enter were
                // ignored.
                QTimer::singleShot(0, &d, [&d] { d.finish(7); });
            },
            7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickDialog dialog(context);
        dialog.setItemEnabled(1, c.defaultEnabled);
        // The action is queued so it runs inside exec's loop, while the dialog is up to take keys.
        QTimer::singleShot(0, &dialog, [&] { c.act(dialog); });
        EXPECT_EQ(dialog.exec(), c.code);
    }
}

} // namespace
} // namespace kesr::ui
