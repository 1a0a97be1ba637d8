/*
 * Checks owner-drawn list and combo controls of the recording window. A row painter callback gets
 * each row's rectangle, index and RowState. The tests cover fixed row heights, selection and focus
 * marks, a selectionChanged mark that lasts one paint, row clicks with in-row points, key moves
 * reported as SelectionChanged, the scroll position and combo field versus popup painting. The
 * fixture fills the list with ten rows whose data is 100 times their index and records every
 * painter call. repaint() grabs the window and indexes the record by row.
 */
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPainter>

#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"

namespace kesr::ui {
namespace {

using test::RecordingWindow;
using test::WindowDriver;

constexpr int kSlots = 1010;   // owner-drawn list, rows 25 pixels
constexpr int kColours = 1005; // owner-drawn combo, rows 20 pixels

// One recorded call of a row painter.
struct Painted {
    QRect rect;
    int row;
    RowState state;
};

class OwnerDrawnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 0; n < 10; ++n)
            window.addRow(kSlots, QString(), n * 100);
        // The painter records each call before drawing, so tests inspect rect, row and state
        // without reading pixels.
        window.setRowPainter(kSlots, [this](QPainter& painter, const QRect& rect, int row, RowState state) {
            painted.push_back({rect, row, state});
            painter.fillRect(rect, state.selected ? QColor(221, 255, 255) : Qt::white);
            painter.setPen(state.focus ? Qt::blue : Qt::black);
            painter.drawText(rect.adjusted(5, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(row + 1));
        });
    }

    // Rows painted in the last full repaint, by row.
    std::map<int, Painted> repaint()
    {
        painted.clear();
        // grab renders the whole window off-screen, which runs the painter for every visible row.
        window.grab();
        std::map<int, Painted> out;
        for (const Painted& p : painted)
            out[p.row] = p;
        return out;
    }

    test::ScriptedPrompt prompt;
    Context context{test::builtinTexts(), &prompt};
    RecordingWindow window{context, 9000};
    std::vector<Painted> painted;
};

TEST_F(OwnerDrawnTest, TheWindowPaintsFixedHeightRowsWithTheirState)
{
    WindowDriver driver(window);
    window.setCurrentRow(kSlots, 2);
    window.item(kSlots)->setFocus();
    const auto rows = repaint();
    // Row 2 is current and the list has focus, so only row 2 should carry both the selected and
    // the focus mark.
    ASSERT_TRUE(rows.count(0) && rows.count(2));
    EXPECT_EQ(rows.at(0).rect.height(), 25);
    EXPECT_EQ(rows.at(1).rect.top() - rows.at(0).rect.top(), 25);
    EXPECT_FALSE(rows.at(0).state.selected);
    EXPECT_TRUE(rows.at(2).state.selected);
    EXPECT_TRUE(rows.at(2).state.focus);
    EXPECT_FALSE(rows.at(0).state.selectionChanged);
    // Six full rows fit in the 152-pixel list.
    EXPECT_GE(rows.size(), 6U);
}

TEST_F(OwnerDrawnTest, ASelectionChangeRepaintsTheTwoRowsMarkedAsSuch)
{
    WindowDriver driver(window);
    window.setCurrentRow(kSlots, 1);
    // A first repaint consumes any mark left by selecting row 1, so the next one shows only the
    // click's marks.
    repaint();
    driver.clickRow(kSlots, 3);
    const auto rows = repaint();
    EXPECT_TRUE(rows.at(3).state.selectionChanged);
    // Both the newly selected row 3 and the old row 1 are marked; an untouched row is not.
    EXPECT_TRUE(rows.at(1).state.selectionChanged);
    EXPECT_FALSE(rows.at(0).state.selectionChanged);
    // The mark is for one paint only.
    EXPECT_FALSE(repaint().at(3).state.selectionChanged);
}

TEST_F(OwnerDrawnTest, ClicksReportTheRowAndThePointWithinIt)
{
    WindowDriver driver(window);
    driver.clickRow(kSlots, 4, QPoint(17, 9));
    ASSERT_EQ(window.rowClicks.size(), 1U);
    EXPECT_EQ(window.rowClicks[0].id, kSlots);
    EXPECT_EQ(window.rowClicks[0].row, 4);
    // inRow is relative to the clicked row's top-left, so it equals the offset passed to clickRow.
    EXPECT_EQ(window.rowClicks[0].inRow, QPoint(17, 9));
    EXPECT_EQ(window.currentRow(kSlots), 4);
    // Row 4's data is 4 * 100 from SetUp.
    EXPECT_EQ(window.rowData(kSlots, 4), 400);
}

TEST_F(OwnerDrawnTest, TheKeysMoveTheSelectionAndEachMoveIsReported)
{
    WindowDriver driver(window);
    window.setCurrentRow(kSlots, 0);
    // Six rows are in view: a page moves by the rows in view, whatever the style.
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 9}, {Qt::Key_Home, 0},
        {Qt::Key_PageDown, -1}, {Qt::Key_PageUp, 0}, {Qt::Key_Up, 0}};
    int last = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        window.commands.clear();
        driver.key(kSlots, step.key);
        const int row = window.currentRow(kSlots);
        if (step.row >= 0)
            EXPECT_EQ(row, step.row);
        else
            EXPECT_GE(row, 4);
        // std::find compares whole Command values, id and notification code.
        const RecordingWindow::Command selected{kSlots, Notify::SelectionChanged};
        const bool reported
            = std::find(window.commands.begin(), window.commands.end(), selected) != window.commands.end();
        // A report is expected exactly when the row moved, so the final Up at row 0 must report
        // nothing.
        EXPECT_EQ(reported, row != last);
        last = row;
    }
    // The row the keys move from is painted with the focus mark.
    window.item(kSlots)->setFocus();
    // The steps ended on row 0, so Down moves to row 1, which must be painted with both the focus
    // and the selected mark.
    driver.key(kSlots, Qt::Key_Down);
    const auto rows = repaint();
    ASSERT_TRUE(rows.count(1));
    EXPECT_TRUE(rows.at(1).state.focus);
    EXPECT_TRUE(rows.at(1).state.selected);
    EXPECT_FALSE(rows.at(0).state.focus);
}

TEST_F(OwnerDrawnTest, ScrollPositionIsAvailable)
{
    WindowDriver driver(window);
    EXPECT_EQ(window.topRow(kSlots), 0);
    window.setTopRow(kSlots, 3);
    EXPECT_EQ(window.topRow(kSlots), 3);
    // Scrolled rows are still hit at the right row.
    driver.clickRow(kSlots, 5, QPoint(2, 24));
    ASSERT_EQ(window.rowClicks.size(), 1U);
    EXPECT_EQ(window.rowClicks[0].row, 5);
    EXPECT_EQ(window.rowClicks[0].inRow, QPoint(2, 24));
    // (10, 10) in the scrolled list hits the top row, 3.
    EXPECT_EQ(window.rowAt(kSlots, QPoint(10, 10)), 3);
}

TEST_F(OwnerDrawnTest, TheComboPaintsItsFieldAndItsRows)
{
    std::vector<Painted> combo;
    for (int c = 0; c < 8; ++c)
        window.addRow(kColours, QString(), c);
    window.setRowPainter(kColours, [&](QPainter& painter, const QRect& rect, int row, RowState state) {
        combo.push_back({rect, row, state});
        painter.fillRect(rect, QColor::fromHsv(row * 40, 200, 200));
    });
    // Row 5 is current, so the closed combo paints it in its field with comboField set.
    window.setCurrentRow(kColours, 5);
    WindowDriver driver(window);
    combo.clear();
    window.grab();
    ASSERT_FALSE(combo.empty());
    EXPECT_TRUE(combo.back().state.comboField);
    EXPECT_EQ(combo.back().row, 5);

    auto* box = window.itemAs<QComboBox>(kColours);
    box->showPopup();
    combo.clear();
    // The popup is grabbed while open; its rows are painted without comboField and at the 20-pixel
    // row height.
    box->view()->window()->grab();
    box->hidePopup();
    ASSERT_FALSE(combo.empty());
    EXPECT_FALSE(combo.front().state.comboField);
    EXPECT_EQ(combo.front().rect.height(), 20);
}

} // namespace
} // namespace kesr::ui
