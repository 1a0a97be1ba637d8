/*
 * Checks the dialog layer. A RecordingWindow built from a numbered template gives each control by
 * its numeric id and takes its captions from the Context's language table. It appends a Command to
 * commands for each notification, and a WindowDriver plays mouse, key and menu input into it. The
 * tests keep setters called by code apart from user actions: only user actions may reach commands.
 * The missing-id and missing-text handlers are process-wide; MissingNames swaps in recorders for
 * one test. The last tests build a plain Window for every template number and check label buddies
 * and the Tab cycle against the template's rectangles.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "core/LanguageTable.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"
#include "ui/Controls.h"
#include "ui/Texts.h"

namespace kesr::ui {
namespace {

using test::RecordingWindow;
using test::WindowDriver;

// Template whose controls, ids and text ids are what the cases below expect.
constexpr int kTestTemplate = 9000;

// The prompt is declared before context because context is built with its address, and members are
// built in declaration order.
class WindowTest : public ::testing::Test {
protected:
    test::ScriptedPrompt prompt;
    Context context{test::builtinTexts(), &prompt};
};

TEST_F(WindowTest, BuildsEveryControlByIdWithCaptionsFromTheTable)
{
    RecordingWindow window(context, kTestTemplate);
    // The window title comes from text 32, the same id the language-change test rewrites.
    const QString title = context.text(32);
    EXPECT_EQ(window.windowTitle(), title);
    struct Case {
        int id;
        const char* type;
        int textId;
    };
    // Each case gives a control id, the exact class name from Qt's meta-object
    // (namespace-qualified for the layer's own widgets) and the text id of its caption, or -1
    // where the caption is not compared.
    const Case cases[] = {
        {1016, "QGroupBox", 16},
        {1017, "QLabel", 17},
        {1000, "QLineEdit", -1},
        {1002, "QLineEdit", 1},
        {1003, "QComboBox", -1},
        {1005, "kesr::ui::OwnerDrawnCombo", -1},
        {1006, "kesr::ui::CheckBox", 18},
        {1010, "QListWidget", -1},
        {1012, "kesr::ui::RadioButton", 20},
        {1018, "kesr::ui::Picture", -1},
        {1019, "kesr::ui::FlatCheckButton", -1},
        {1022, "QPlainTextEdit", -1},
        {1, "QPushButton", 4},
        {12000, "kesr::ui::StatusBar", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget* widget = window.item(c.id);
        ASSERT_NE(widget, nullptr);
        // className() gives the most derived class, so a subclass of the expected type fails as
        // well.
        EXPECT_STREQ(widget->metaObject()->className(), c.type);
        // idOf must map the widget back to the same id that item() took.
        EXPECT_EQ(window.idOf(widget), c.id);
        if (c.textId >= 0) {
            EXPECT_EQ(window.text(c.id), context.text(c.textId));
        }
    }
    // The template's rectangles are client pixels.
    EXPECT_EQ(window.item(1010)->geometry(), QRect(278, 8, 274, 152));
    // These checks read attributes the template sets per control: a length limit, read-only, an
    // editable combo whose own line edit keeps a limit, and the default button.
    EXPECT_EQ(window.itemAs<QLineEdit>(1001)->maxLength(), 14);
    EXPECT_TRUE(window.itemAs<QLineEdit>(1002)->isReadOnly());
    EXPECT_TRUE(window.itemAs<QComboBox>(1004)->isEditable());
    EXPECT_EQ(window.itemAs<QComboBox>(1004)->lineEdit()->maxLength(), 5);
    EXPECT_TRUE(window.itemAs<QPushButton>(1)->isDefault());
    // menu(0) is the first top-level menu, and menuItem finds a menu action by its command id, as
    // item finds a control.
    EXPECT_EQ(window.menu(0)->title(), context.text(2265));
    EXPECT_EQ(window.menuItem(143)->text(), context.text(2271));
}

TEST_F(WindowTest, ReappliesTextsAfterALanguageChange)
{
    // A copy of the table with its own Context, so changing captions here leaves the fixture's
    // context alone; the test relies on own seeing the later setText calls.
    LanguageTable texts = test::builtinTexts();
    Context own(texts, &prompt);
    RecordingWindow window(own, kTestTemplate);
    texts.setText(17, "Galaxis:");
    texts.setText(2271, "&Ende");
    texts.setText(32, "Titel");
    // A single applyTexts call must re-read the table for labels, menu items and the window title.
    window.applyTexts();
    EXPECT_EQ(window.text(1017), QStringLiteral("Galaxis:"));
    EXPECT_EQ(window.menuItem(143)->text(), QStringLiteral("&Ende"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Titel"));
}

TEST_F(WindowTest, TextsAndStatesByIdDoNotReportAsUserActions)
{
    RecordingWindow window(context, kTestTemplate);
    // Texts with angle brackets and non-ASCII letters must come back unchanged from a line edit, a
    // label, a combo and a multi-line edit.
    window.setText(1001, QStringLiteral("Größe <1>"));
    window.setText(1023, QStringLiteral("<Leer>"));
    window.setText(1004, QStringLiteral("25"));
    window.setText(1022, QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(window.text(1001), QStringLiteral("Größe <1>"));
    EXPECT_EQ(window.itemAs<QLabel>(1023)->text(), QStringLiteral("<Leer>")); // shown as plain text
    EXPECT_EQ(window.text(1004), QStringLiteral("25"));
    EXPECT_EQ(window.text(1022), QStringLiteral("line 1\nline 2"));

    // setChecked and setCheckState serve both the check boxes and the flat check button; 1007 and
    // 1020 take the third, partial state.
    window.setChecked(1006, true);
    window.setCheckState(1007, Qt::PartiallyChecked);
    window.setCheckState(1019, Qt::Checked);
    window.setCheckState(1020, Qt::PartiallyChecked);
    window.setChecked(1013, true);
    EXPECT_TRUE(window.checked(1006));
    EXPECT_EQ(window.checkState(1007), Qt::PartiallyChecked);
    EXPECT_TRUE(window.checked(1019));
    EXPECT_EQ(window.checkState(1020), Qt::PartiallyChecked);
    // 1021 was never set, so it still reads Unchecked.
    EXPECT_EQ(window.checkState(1021), Qt::Unchecked);
    window.setItemEnabled(1024, false);
    EXPECT_FALSE(window.itemEnabled(1024));
    // None of these calls, disabling a control included, appended a command.
    EXPECT_TRUE(window.commands.empty());
}

TEST_F(WindowTest, RadioGroupsAreExclusiveWithinTheirGroupOnly)
{
    RecordingWindow window(context, kTestTemplate);
    WindowDriver driver(window);
    // Clicking 1013 clears 1012, so the two share a radio group; 1014 stays checked, so it is in
    // another. Each click reports once, three in all.
    driver.click(1012);
    driver.click(1014);
    driver.click(1013);
    EXPECT_FALSE(window.checked(1012));
    EXPECT_TRUE(window.checked(1013));
    EXPECT_TRUE(window.checked(1014));
    EXPECT_EQ(window.commands.size(), 3U);
}

TEST_F(WindowTest, SortedListsKeepEachRowsData)
{
    RecordingWindow window(context, kTestTemplate);
    for (int id : {1011, 1003}) {
        SCOPED_TRACE(id);
        if (id == 1011) {
            // 1011 sorts its rows: "Vega", "altair", "Sol" end up as altair, Sol, Vega, so the
            // order ignores case, and each row keeps its data (10, 20, 30) through the reordering.
            window.addRow(id, QStringLiteral("Vega"), 30);
            window.addRow(id, QStringLiteral("altair"), 10);
            window.addRow(id, QStringLiteral("Sol"), 20);
            EXPECT_EQ(window.rowText(id, 0), QStringLiteral("altair"));
            EXPECT_EQ(window.rowData(id, 0), 10);
            EXPECT_EQ(window.rowData(id, 1), 20);
            EXPECT_EQ(window.rowData(id, 2), 30);
            // findRow searches by data: 30 sits at row 2 after sorting.
            EXPECT_EQ(window.findRow(id, 30), 2);
        } else {
            // An unsorted combo keeps the order of adding.
            EXPECT_EQ(window.addRow(id, QStringLiteral("Vega"), 30), 0);
            // addRow returns the row the text went to, and the data may be negative.
            EXPECT_EQ(window.addRow(id, QStringLiteral("altair"), -10), 1);
            EXPECT_EQ(window.rowData(id, 1), -10);
        }
        window.setCurrentRow(id, 1);
        EXPECT_EQ(window.currentRow(id), 1);
        // Row -1 leaves no current row.
        window.setCurrentRow(id, -1);
        EXPECT_EQ(window.currentRow(id), -1);
        window.clearRows(id);
        EXPECT_EQ(window.rowCount(id), 0);
        // A row past the end gives an empty string, also after clearRows.
        EXPECT_EQ(window.rowText(id, 5), QString());
    }
    // Rows and current rows set by code never report.
    EXPECT_TRUE(window.commands.empty());
}

TEST_F(WindowTest, UserChoicesReachTheCommandHandler)
{
    RecordingWindow window(context, kTestTemplate);
    // All three rows carry data 0, so only their texts order them.
    for (const char* name : {"a", "b", "c"})
        window.addRow(1011, QString::fromLatin1(name), 0);
    window.addRow(1003, QStringLiteral("x"), 0);
    window.addRow(1003, QStringLiteral("y"), 0);
    WindowDriver driver(window);
    // Traced into expected: pick gives one SelectionChanged, doubleClickRow first selects row 1 (a
    // second SelectionChanged) and then reports DoubleClicked, the combo pick gives one
    // SelectionChanged, the click one Clicked, typing one character one EditChanged, and the menu
    // item a Clicked under its own id 142.
    driver.pick(1011, 2);
    driver.doubleClickRow(1011, 1);
    driver.pick(1003, 1);
    driver.click(1006);
    driver.type(1001, QStringLiteral("N"));
    driver.menu(142);
    using C = RecordingWindow::Command;
    const std::vector<C> expected{{1011, Notify::SelectionChanged}, {1011, Notify::SelectionChanged},
        {1011, Notify::DoubleClicked}, {1003, Notify::SelectionChanged}, {1006, Notify::Clicked},
        {1001, Notify::EditChanged}, {142, Notify::Clicked}};
    EXPECT_EQ(window.commands, expected);
    // The double-clicked row stays current, and the driver's click really toggled the check box.
    EXPECT_EQ(window.currentRow(1011), 1);
    EXPECT_TRUE(window.checked(1006));
}

// Both the close box and Escape, sent here to a list, report command 2 as a click.
TEST_F(WindowTest, CloseBoxAndEscapeAreCommandTwo)
{
    RecordingWindow window(context, kTestTemplate);
    WindowDriver driver(window);
    window.close();
    driver.key(1011, Qt::Key_Escape);
    EXPECT_EQ(window.commands, (std::vector<RecordingWindow::Command>{{2, Notify::Clicked}, {2, Notify::Clicked}}));
    EXPECT_TRUE(window.isVisible()); // the window decides whether it closes
}

TEST_F(WindowTest, MenuChecksAndTextsSetAtRunTime)
{
    RecordingWindow window(context, kTestTemplate);
    // The template already puts item 10000 in menu(1); adding 10001 makes two actions.
    QMenu* languages = window.menu(1);
    ASSERT_NE(languages, nullptr);
    window.addMenuItem(languages, 10001, QStringLiteral("English"));
    // setMenuChecked and setMenuText find items by command id, also an item added at run time.
    window.setMenuChecked(10001, true);
    window.setMenuText(10000, QStringLiteral("Deutsch"));
    EXPECT_TRUE(window.menuItem(10001)->isChecked());
    EXPECT_FALSE(window.menuItem(10000)->isChecked());
    EXPECT_EQ(window.menuItem(10000)->text(), QStringLiteral("Deutsch"));
    EXPECT_EQ(languages->actions().size(), 2);

    WindowDriver driver(window);
    // Choosing an item does not toggle its mark: the window sets the marks itself.
    driver.menu(10001);
    driver.menu(10000);
    EXPECT_TRUE(window.menuItem(10001)->isChecked());
    EXPECT_FALSE(window.menuItem(10000)->isChecked());
    // Each choice still reports one command.
    EXPECT_EQ(window.commands.size(), 2U);

    // Removing takes the action out of its menu and out of the id lookup.
    window.removeMenuItem(10001);
    EXPECT_EQ(window.menuItem(10001), nullptr);
    EXPECT_EQ(languages->actions().size(), 1);
}

// Records what the layer reports instead of failing the test.
struct MissingNames {
    // The handlers are lambdas without captures, so what they record is kept in static members,
    // emptied by each new MissingNames.
    static inline std::vector<std::pair<int, int>> ids;
    static inline std::vector<int> texts;
    MissingNames()
    {
        ids.clear();
        texts.clear();
        setMissingIdHandler([](int window, int id) { ids.emplace_back(window, id); });
        setMissingTextHandler([](int id) { texts.push_back(id); });
    }
    // The destructor installs handlers that add a failure naming the window and id, or the text
    // id, so a missing name in any later test fails that test.
    ~MissingNames()
    {
        setMissingIdHandler([](int window, int id) { ADD_FAILURE() << "window " << window << " lacks " << id; });
        setMissingTextHandler([](int id) { ADD_FAILURE() << "no text " << id; });
    }
};

TEST_F(WindowTest, MissingControlsAndTextsAreReportedNeverACrash)
{
    // Built first, so the recorders are in place before any window asks for a control.
    MissingNames missing;
    // In the window built from 8999, control 1 does not exist, as item returning null shows.
    RecordingWindow window(context, 8999);
    EXPECT_EQ(window.item(1), nullptr);
    window.setText(1, QStringLiteral("x"));
    window.addRow(1, QStringLiteral("x"));
    EXPECT_EQ(window.rowCount(1), 0);
    // Each of the four calls must report, and every report must name window 8999 and id 1.
    ASSERT_GE(missing.ids.size(), 4u) << "item, setText, addRow and rowCount each report";
    for (const auto& reported : missing.ids)
        EXPECT_EQ(reported, std::make_pair(8999, 1));

    RecordingWindow whole(context, kTestTemplate);
    whole.setChecked(4242, true);
    // A missing id in a full window is reported with that window's number.
    EXPECT_EQ(missing.ids.back(), std::make_pair(kTestTemplate, 4242));
    // Text ids without an entry give an empty string and are recorded in the order asked; 3000
    // does have an entry.
    EXPECT_EQ(context.text(2999), QString());
    EXPECT_EQ(context.text(-1), QString());
    EXPECT_EQ(missing.texts, (std::vector<int>{2999, -1}));
    EXPECT_FALSE(context.text(3000).isEmpty()) << "the texts added since the first release have slots";
}

TEST_F(WindowTest, PlaceWindowMovesByTheDialogsBorders)
{
    RecordingWindow dialog(context, kTestTemplate);
    RecordingWindow other(context, kTestTemplate);
    dialog.move(100, 50);
    dialog.show();
    const QRect frame = dialog.frameGeometry();
    const QRect client = dialog.geometry();
    // border is half the frame's extra width, and top is the extra height less one border: a frame
    // of 816x839 around a client of 800x800 gives border 8 and top 31.
    const int border = (frame.width() - client.width()) / 2;
    const int top = frame.height() - client.height() - border;
    const QSize size = other.size();
    // With those numbers and the dialog's frame at (100, 50), other moves to (30+100-8, 40+50-31)
    // = (122, 59), and its size stays.
    placeWindow(&dialog, &other, 30, 40);
    EXPECT_EQ(other.pos(), QPoint(30 + frame.left() - border, 40 + frame.top() - top));
    EXPECT_EQ(other.size(), size);
    centerOnScreen(&other);
    const QRect screen = other.screen()->availableGeometry();
    // One pixel of slack allows for halving odd sizes.
    EXPECT_LE(std::abs(other.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(other.frameGeometry().center().y() - screen.center().y()), 1);
    // The calls with a null window must leave the position from the first call in place.
    placeWindow(&dialog, &other, 30, 40);
    placeWindow(nullptr, &other, 0, 0);
    placeWindow(&dialog, nullptr, 0, 0);
    EXPECT_EQ(other.pos(), QPoint(30 + frame.left() - border, 40 + frame.top() - top));
}

} // namespace
} // namespace kesr::ui

namespace kesr::ui {
namespace {

// The label left of a field in its row, or just above it, is the field's buddy:
// its mnemonic moves the focus there and a screen reader names the field by it.
TEST(WindowBuddies, AFieldsLabelIsItsBuddyAndItsMnemonicReachesIt)
{
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    Window window(context, kTestTemplate);
    // The window is shown and made active so that the Alt key press reaches it.
    window.show();
    QApplication::setActiveWindow(&window);
    auto* label = qobject_cast<QLabel*>(window.item(1017));
    ASSERT_NE(label, nullptr);
    // The template already makes label 1017 the buddy of edit 1000.
    EXPECT_EQ(label->buddy(), window.item(1000));
    // The new caption carries a mnemonic on G. Focus goes to 1001 first, so focus on 1000
    // afterwards can only come from the shortcut.
    window.setText(1017, QStringLiteral("&Galaxie:"));
    window.item(1001)->setFocus();
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(window.item(1000)->hasFocus());
}

// Over every window: each field, list and combo with a label beside it or above it
// (by the template's geometry) is that label's buddy, unless the label already
// names a check box or another field nearer to it.
TEST(WindowBuddies, EveryLabelledFieldOfEveryTemplateHasItsLabelAsBuddy)
{
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    int linked = 0;
    for (const int number : templateNumbers()) {
        const Template* layout = findTemplate(number);
        ASSERT_NE(layout, nullptr);
        Window window(context, number);
        for (const ControlInfo& field : layout->controls) {
            if (field.kind != ControlKind::Edit && field.kind != ControlKind::List && field.kind != ControlKind::Combo)
                continue;
            for (const ControlInfo& info : layout->controls) {
                if (info.kind != ControlKind::Label || info.textId < 0)
                    continue;
                // A label counts when its right edge ends 0 to 12 pixels before the field's left
                // edge and the two vertical centres differ by at most 4. For example, label right
                // 99 and field left 106 give a gap of 106-99-1 = 6.
                const bool left = field.rect.left() - info.rect.right() - 1 >= 0
                    && field.rect.left() - info.rect.right() - 1 <= 12
                    && std::abs(info.rect.center().y() - field.rect.center().y()) <= 4;
                if (!left)
                    continue;
                const auto* label = qobject_cast<QLabel*>(window.item(info.id));
                ASSERT_NE(label, nullptr);
                // "[x] Abgaben an [ 5 ]": the label is the check box's caption.
                if (qobject_cast<QAbstractButton*>(label->buddy()))
                    continue;
                // The message names the template, field and label so that a failure can be found
                // in the template.
                EXPECT_EQ(label->buddy(), window.item(field.id)) << number << "/" << field.id << " label " << info.id;
                // linked counts the pairs checked; more than 50 shows that the geometry rule
                // matched real fields.
                ++linked;
            }
        }
    }
    EXPECT_GT(linked, 50);
}

// Over every window: every button is at least 16x16 and takes the focus from Tab;
// Tab reaches every control that takes the focus exactly once in one cycle, the controls of a group box follow one another, and inside a group
// box (or among the loose controls) each step goes right in the same row or down.
TEST(WindowTabOrder, EveryTemplateTabsThroughItsControlsInReadingOrder)
{
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    // Centres that fall in the same band of 8 pixels count as one row.
    constexpr int kBand = 8;
    int windows = 0;
    for (const int number : templateNumbers()) {
        SCOPED_TRACE("template " + std::to_string(number));
        const Template* layout = findTemplate(number);
        ASSERT_NE(layout, nullptr);
        Window window(context, number);
        struct Stop {
            int id;
            QRect rect;
            QRect area;
        };
        // A map keyed by widget pointer, so begin() is the lowest address: the walk starts at an
        // arbitrary stop, and the reading start is found afterwards.
        std::map<QWidget*, Stop> stops;
        for (const ControlInfo& info : layout->controls) {
            QWidget* widget = window.item(info.id);
            const bool clickable = info.kind == ControlKind::Button || info.kind == ControlKind::Check
                || info.kind == ControlKind::Radio || info.kind == ControlKind::FlatCheck;
            if (clickable) {
                // Every button is a target of at least 16x16 pixels and is reached with Tab.
                EXPECT_TRUE(info.rect.width() >= 16 && info.rect.height() >= 16) << info.id;
                EXPECT_TRUE(widget && (widget->focusPolicy() & Qt::TabFocus)) << info.id;
            }
            // Labels, group boxes, absent widgets and controls without Tab focus are no stops.
            if (!widget || info.kind == ControlKind::Label || info.kind == ControlKind::Group
                || !(widget->focusPolicy() & Qt::TabFocus))
                continue;
            QRect area; // the innermost group box around it, none for a loose control
            // Of the group boxes that hold the control's centre, a box replaces area only if it
            // lies inside it, so nested boxes end at the innermost.
            for (const ControlInfo& group : layout->controls)
                if (group.kind == ControlKind::Group && group.rect.contains(info.rect.center())
                    && (area.isNull() || area.contains(group.rect)))
                    area = group.rect;
            stops[widget] = {info.id, info.rect, area};
        }
        if (stops.size() < 2)
            continue;
        ++windows;
        std::vector<Stop> cycle;
        QWidget* const first = stops.begin()->first;
        QWidget* w = first;
        // Follows the focus chain from first back to first, collecting stops in Tab order and
        // passing over other widgets. The size bound ends the walk once more entries than stops
        // were collected.
        do {
            if (auto it = stops.find(w); it != stops.end())
                cycle.push_back(it->second);
            w = w->nextInFocusChain();
        } while (w != first && cycle.size() <= stops.size());
        // Fewer entries than stops means a stop lies outside the cycle; more means one was met
        // twice.
        ASSERT_EQ(cycle.size(), stops.size()) << "Tab misses a control or visits one twice";

        // Start where reading starts: the top left group box or loose control, by their middles.
        const auto key = [](const Stop& x) {
            // Orders by the row band and left edge of the control's box, or of the control itself
            // when loose, then by its own band and left edge. Bands are centre y divided by 8, so
            // centres 20 and 23 share band 2 while 24 is band 3.
            const QRect place = x.area.isNull() ? x.rect : x.area;
            return std::make_tuple(
                place.center().y() / kBand, place.left(), x.rect.center().y() / kBand, x.rect.left());
        };
        const std::size_t n = cycle.size();
        const std::size_t start = static_cast<std::size_t>(std::distance(cycle.begin(),
            std::min_element(
                cycle.begin(), cycle.end(), [&](const Stop& x, const Stop& y) { return key(x) < key(y); })));
        std::vector<QRect> seen;
        // Checks the n-1 steps from the reading start onward, not the wrap back to it. Each time
        // Tab leaves a group box, that box goes into seen.
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const Stop& a = cycle[(start + k) % n];
            const Stop& b = cycle[(start + k + 1) % n];
            if (!a.area.isNull() && a.area != b.area)
                seen.push_back(a.area);
            // A step into another box is not checked for direction; only steps inside one box, or
            // among loose controls, are.
            if (a.area != b.area)
                continue;
            // A step fails if it climbs more than a band, or if it stays within a band and moves
            // left. For example, centres 100 then 95 with b left of a fail.
            const int dy = b.rect.center().y() - a.rect.center().y();
            if (dy < -kBand || (std::abs(dy) <= kBand && b.rect.left() < a.rect.left()))
                ADD_FAILURE() << "Tab goes back from " << a.id << " to " << b.id;
        }
        // The box of the last stop is left by the wrap, so it is recorded as well.
        if (const Stop& last = cycle[(start + n - 1) % n]; !last.area.isNull())
            seen.push_back(last.area);
        // After sorting, equal rectangles lie side by side. A box found twice was left twice, so
        // its controls were not consecutive.
        std::sort(seen.begin(), seen.end(), [](const QRect& x, const QRect& y) {
            return std::make_tuple(x.top(), x.left(), x.width(), x.height())
                < std::make_tuple(y.top(), y.left(), y.width(), y.height());
        });
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a group box is entered twice";
    }
    // More than 25 templates had at least two stops to check.
    EXPECT_GT(windows, 25);
}

} // namespace
} // namespace kesr::ui
