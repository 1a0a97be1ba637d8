/*
 * Shows the lane rows of one star, each with its current blocked flag and its computed flag drawn
 * as icons. The user toggles current flags by clicking the icon area or pressing space, or copies
 * all computed flags over. Changes stay in m_rows until Apply or OK writes them into the save
 * image through the page's edit(); Cancel drops them. Each way out of the window's loop returns a
 * code that the waiting page acts on.
 */
#include "pages/galaxy/CGalaxy_Lanes.h"

#include <QPainter>
#include <QRect>

#include "galaxy/GalaxyOps.h"
#include "map/MapScene.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Page.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr int kTitleText = 136; // "Sternenstraßen von %s"
constexpr int kNameColumn = 21;
constexpr int kCurrentColumn = 170;
constexpr int kComputedColumn = 239;
// Where a click toggles the current flag: the row's full height around the icon
// (17x10), so that the target is larger than the icon itself.
constexpr int kToggleLeft = kCurrentColumn - 4;
// With the current icon at x 170 and 17 pixels wide, clicks from x 166 up to 194 toggle.
constexpr int kToggleRight = kCurrentColumn + 17 + 8;
constexpr int kPlaceX = 100;
constexpr int kPlaceY = 20;

} // namespace

CGalaxy_Lanes::CGalaxy_Lanes(ui::Page& page, int star, QWidget* parent)
    : ui::Window(page.context(), kTemplate, parent)
    , m_page(page)
    , m_star(star)
    , m_rows(galaxy::laneRows(page.image(), star))
{
    setTitle(context().format(kTitleText, {galaxy::starView(page.image(), star).name}));
    // Each list row carries its index into m_rows as data, because the list is ordered by name and
    // m_rows is not.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        addRow(
            kLanes, ui::fromCp1252(galaxy::starView(page.image(), m_rows[i].star).name), static_cast<std::int64_t>(i));
    setRowPainter(
        kLanes, [this](QPainter& painter, const QRect& row, int index, ui::RowState) { drawRow(painter, row, index); });
    ui::placeWindow(&page, this, kPlaceX, kPlaceY);
}

int CGalaxy_Lanes::rowIndex(int listRow) const
{
    // Both the list row and the stored index are range-checked, so a row that no longer matches
    // yields -1 instead of an out-of-range access.
    if (listRow < 0 || listRow >= rowCount(kLanes))
        return -1;
    const std::int64_t i = rowData(kLanes, listRow);
    return i >= 0 && i < static_cast<std::int64_t>(m_rows.size()) ? static_cast<int>(i) : -1;
}

void CGalaxy_Lanes::drawRow(QPainter& painter, const QRect& row, int listRow) const
{
    painter.fillRect(row, rows::kRowColour);
    const int i = rowIndex(listRow);
    if (i < 0)
        return;
    const galaxy::LaneRow* lane = &m_rows[static_cast<std::size_t>(i)];
    painter.setFont(rows::rowFont(painter.font()));
    painter.setPen(rows::kTextColour);
    const int x = row.x();
    painter.drawText(QRect(x + kNameColumn, row.y() + 4, kCurrentColumn - kNameColumn - 4, row.height() - 4),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, rowText(kLanes, listRow));
    const QImage& sprites = m_page.workspace().surfaces.sprites.image();
    const auto icon = [&](int column, bool blocked) {
        const galaxy::map::Cell cell = blocked ? art::kLaneBlocked : art::kLaneFree;
        // The icon is centred vertically; for example, a 10-high cell in a 20-high row starts 5
        // pixels down.
        painter.drawImage(QPoint(x + column, row.y() + (row.height() - cell.height) / 2), sprites, ui::toQRect(cell));
    };
    icon(kCurrentColumn, lane->current);
    icon(kComputedColumn, lane->computed);
}

void CGalaxy_Lanes::onRowClick(int id, int row, QPoint inRow)
{
    // Clicks elsewhere in the row only select it.
    if (id != kLanes || inRow.x() < kToggleLeft || inRow.x() >= kToggleRight)
        return;
    toggle(row);
}

void CGalaxy_Lanes::toggle(int listRow)
{
    if (const int i = rowIndex(listRow); i >= 0) {
        m_rows[static_cast<std::size_t>(i)].current = !m_rows[static_cast<std::size_t>(i)].current;
        // Only the rows on screen change; nothing reaches the image until Apply or OK.
        redrawRows(kLanes);
    }
}

bool CGalaxy_Lanes::onShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Space in the list toggles the current row's lane, as a click on its icon does.
    if (key != Qt::Key_Space || modifiers != Qt::NoModifier || !item(kLanes)->hasFocus()
        || rowIndex(currentRow(kLanes)) < 0)
        return ui::Window::onShortcut(key, modifiers);
    toggle(currentRow(kLanes));
    return true;
}

void CGalaxy_Lanes::write()
{
    // The edit key ties the change to kApply and this star.
    m_page.edit(EditKey::action(kApply, m_star), [&](SaveImage& image) { galaxy::setLaneBits(image, m_star, m_rows); });
}

void CGalaxy_Lanes::onClick(int id)
{
    switch (id) {
    // Copies every computed flag into the current one. Like a toggle, this stays unwritten until
    // Apply or OK.
    case kTakeOver:
        for (galaxy::LaneRow& lane : m_rows)
            lane.current = lane.computed;
        redrawRows(kLanes);
        break;
    case kApply:
        write();
        break;
    case kOk:
        // OK writes first, then closes with kClosed.
        write();
        endLoop(kClosed);
        break;
    case kCancel:
    case kCommandCancel:
        endLoop(kClosed);
        break;
    case kRecomputeAll:
        // Ends the loop without writing, so the caller sees kRecomputeAllCode and handles the
        // recomputing.
        endLoop(kRecomputeAllCode);
        break;
    default:
        break;
    }
}

} // namespace kesr
