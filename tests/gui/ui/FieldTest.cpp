/*
 * Checks how a recording test window remembers the field a key went down in and when it commits
 * that field. Each key-up commits it. A key in another control, or a click on certain buttons,
 * commits the remembered field first. Bounded numbers are clamped and written back, and typed text
 * is cut to a limit. A WindowDriver feeds keys, clicks and mouse moves through the window's
 * routing hooks. The window records commits, stored numbers, correction flags and raw input events
 * for the assertions.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"

namespace kesr::ui {
namespace {

using test::RecordingWindow;
using test::WindowDriver;

// Template every test here builds its RecordingWindow from; the control ids below belong to it.
constexpr int kTestTemplate = 9000;
constexpr int kNumber = 1000; // bounded 0..255 in the recording window
constexpr int kName = 1001;
// An editable combo box, expected to be committed like a line edit.
constexpr int kTaxCombo = 1004;

// Members are constructed in declaration order: the context takes the prompt's address and the
// window takes the context, so reordering them would hand on an object not yet built.
class FieldTest : public ::testing::Test {
protected:
    test::ScriptedPrompt prompt;
    Context context{test::builtinTexts(), &prompt};
    RecordingWindow window{context, kTestTemplate};
};

TEST_F(FieldTest, EachKeyUpCommitsTheFieldItWentDownIn)
{
    WindowDriver driver(window);
    // Typing "12" makes two key-down/key-up pairs in the number field, and each key-up commits it,
    // so two commits are recorded.
    driver.type(kNumber, QStringLiteral("12"));
    EXPECT_EQ(window.commits, (std::vector<int>{kNumber, kNumber}));
    EXPECT_EQ(window.number, 12);
    // After its commit the field stays remembered; the next test shows a key elsewhere commits it
    // again.
    EXPECT_EQ(window.pendingField(), kNumber);
}

TEST_F(FieldTest, AKeyInAnotherControlCommitsTheRememberedFieldFirst)
{
    WindowDriver driver(window);
    // The key goes down in the number field and comes up after the focus moved on.
    driver.keyDown(kNumber, Qt::Key_5);
    window.item(kName)->setFocus();
    // The key-up arrives in the name field, yet the commit goes to the number field, where the key
    // went down.
    driver.keyUp(kName, Qt::Key_5);
    EXPECT_EQ(window.commits, std::vector<int>{kNumber});
    window.commits.clear();

    // A key-down in a different control first commits the still-remembered number field, then
    // remembers the name field.
    driver.keyDown(kName, Qt::Key_A);
    EXPECT_EQ(window.commits, std::vector<int>{kNumber}) << "the number field is committed before the name";
    EXPECT_EQ(window.pendingField(), kName);
    driver.keyUp(kName, Qt::Key_A);
    EXPECT_EQ(window.commits, (std::vector<int>{kNumber, kName}));

    // A key in a list commits the field and remembers no new one.
    window.commits.clear();
    // Control 1011 takes Down as a list key: it commits the pending name field and leaves
    // pendingField at -1, meaning nothing is remembered.
    driver.key(1011, Qt::Key_Down);
    EXPECT_EQ(window.commits, (std::vector<int>{kName}));
    EXPECT_EQ(window.pendingField(), -1);
}

TEST_F(FieldTest, TheEditableComboCountsAsAField)
{
    WindowDriver driver(window);
    driver.type(kTaxCombo, QStringLiteral("7"));
    EXPECT_EQ(window.commits, std::vector<int>{kTaxCombo});
    EXPECT_EQ(window.text(kTaxCombo), QStringLiteral("7"));
}

TEST_F(FieldTest, OkAndApplyCommitTheRememberedFieldBeforeTheyAct)
{
    WindowDriver driver(window);
    // Typed without key-up (as when the mouse clicks OK while a key is held).
    driver.keyDown(kNumber, Qt::Key_9);
    EXPECT_TRUE(window.commits.empty());
    // Clicking 1024 while the key is still held commits the number field before the command is
    // recorded, and clears the remembered field.
    driver.click(1024);
    EXPECT_EQ(window.commits, std::vector<int>{kNumber});
    EXPECT_EQ(window.number, 9);
    EXPECT_EQ(window.pendingField(), -1);
    ASSERT_FALSE(window.commands.empty());
    EXPECT_EQ(window.commands.back().id, 1024);

    // "Zurück" (2) carries no commit mark.
    window.commits.clear();
    driver.keyDown(kNumber, Qt::Key_1);
    driver.click(2);
    EXPECT_TRUE(window.commits.empty());
    driver.keyUp(kNumber, Qt::Key_1);
}

TEST_F(FieldTest, BoundedFieldStoresClampsAndRewrites)
{
    struct Case {
        const char* typed;
        std::int64_t stored;
        const char* shown;
        bool corrected;
    };
    // Each row starts from number 7 and an empty field. "300" is clamped to 255 and "-5" to 0, and
    // the field is rewritten. Unparsable "abc" keeps 7 and shows 7. A lone "-" or empty text keeps
    // 7 and leaves the field as typed. "007" stores 7 without a rewrite.
    const Case cases[] = {
        {"42", 42, "42", false},
        {"300", 255, "255", true},
        {"-5", 0, "0", true},
        {"-", 7, "-", false},
        {"", 7, "", false},
        {"abc", 7, "7", true},
        {"007", 7, "007", false},
    };
    WindowDriver driver(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset per case so a kept value (7) is told apart from a newly stored one.
        window.number = 7;
        window.setText(kNumber, QString());
        // Empty text cannot be typed, so Backspace on the cleared field gives the "" row its key
        // event and commit.
        if (*c.typed) {
            driver.type(kNumber, QString::fromLatin1(c.typed));
        } else {
            driver.key(kNumber, Qt::Key_Backspace);
        }
        EXPECT_EQ(window.number, c.stored);
        EXPECT_EQ(window.text(kNumber), QString::fromLatin1(c.shown));
        EXPECT_EQ(window.lastCorrected, c.corrected);
    }
}

TEST_F(FieldTest, TextLimitHoldsForTypedText)
{
    WindowDriver driver(window);
    // Twenty letters are typed; only the first fourteen stay in the field.
    driver.type(kName, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(window.text(kName), QStringLiteral("ABCDEFGHIJKLMN"));
}

TEST_F(FieldTest, RoutingHooksSeeKeysAndMouseWithControlAndPosition)
{
    WindowDriver driver(window);
    driver.key(kName, Qt::Key_B);
    driver.clickAt(1018, QPoint(30, 40));
    driver.moveMouse(1018, QPoint(31, 41));
    using K = InputEvent::Kind;
    std::vector<K> kinds;
    for (const InputEvent& input : window.inputs)
        kinds.push_back(input.kind);
    // key() gives a down/up pair, clickAt a button down/up and moveMouse one move, so five events
    // arrive in this order.
    EXPECT_EQ(kinds, (std::vector<K>{K::KeyDown, K::KeyUp, K::ButtonDown, K::ButtonUp, K::MouseMove}));
    EXPECT_EQ(window.inputs[0].control, kName);
    EXPECT_EQ(window.inputs[0].key, Qt::Key_B);
    EXPECT_EQ(window.inputs[2].control, 1018);
    EXPECT_EQ(window.inputs[2].pos, QPoint(30, 40));
    EXPECT_EQ(window.inputs[2].button, Qt::LeftButton);
    EXPECT_EQ(window.inputs[4].pos, QPoint(31, 41));

    // A handler that takes an event keeps it from the control.
    window.swallow = K::KeyDown;
    // With key-downs swallowed, "x" never reaches the line edit; the field still shows the "b"
    // typed above.
    driver.type(kName, QStringLiteral("x"));
    EXPECT_EQ(window.text(kName), QStringLiteral("b"));
}

TEST_F(FieldTest, NothingIsRoutedWithoutALoopOrDriver)
{
    window.show();
    // Keys clicked straight into the widget bypass the driver, and with no loop running no hook
    // records them and nothing is committed.
    QTest::keyClicks(window.item(kNumber), QStringLiteral("3"));
    EXPECT_TRUE(window.inputs.empty());
    EXPECT_TRUE(window.commits.empty());
}

} // namespace
} // namespace kesr::ui
