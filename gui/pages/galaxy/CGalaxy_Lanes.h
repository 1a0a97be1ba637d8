#pragma once

#include <vector>

#include "map/Lanes.h"
#include "ui/Window.h"

class QPainter;
class QRect;

namespace kesr {

namespace ui {
class Page;
}

// The star lanes of one system: for every other system whether its lane is
// marked blocked now and whether the black holes block it. It runs its own loop
// while the star systems page waits, and writes through the page's edit().
class CGalaxy_Lanes : public ui::Window {
    Q_OBJECT
public:
    static constexpr int kTemplate = 252;

    // Control ids of the template.
    enum : int {
        kRecomputeAll = 1100,
        kTakeOver = 1101,
        kApply = 1205,
        kCancel = 1206,
        kLanes = 1207,
        kOk = 1209,
    };

    // Loop codes: closed (with or without writing), or "work out every lane" asked.
    static constexpr int kClosed = 1;
    static constexpr int kRecomputeAllCode = kRecomputeAll;

    CGalaxy_Lanes(ui::Page& page, int star, QWidget* parent = nullptr);

    const std::vector<galaxy::LaneRow>& rows() const { return m_rows; }

protected:
    void onClick(int id) override;
    void onRowClick(int id, int row, QPoint inRow) override;
    bool onShortcut(int key, Qt::KeyboardModifiers modifiers) override;

private:
    void drawRow(QPainter& painter, const QRect& row, int listRow) const;
    // The index into rows() of a list row (the list is sorted by name), -1 for none.
    int rowIndex(int listRow) const;
    void toggle(int listRow);
    void write();

    ui::Page& m_page;
    int m_star;
    std::vector<galaxy::LaneRow> m_rows;
};

} // namespace kesr
