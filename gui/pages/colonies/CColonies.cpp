/*
 * Runs the colonies page: a list of colony rows built from the image, filtered by owner and sorted
 * by a clicked column, beside the galaxy map. m_rows is the one source for the list, the selection
 * and the drawing; fillList rebuilds it together with the list, and selectRow then sets the
 * current record, m_star and the map marker. Clicking a star on the map selects the first of its
 * listed colonies, and the other colonies of that system are tinted. Deletion runs as one edit of
 * the page with questions, and refresh rebuilds everything while keeping the selected colony.
 */
#include "pages/colonies/CColonies.h"

#include <algorithm>
#include <optional>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>

#include "hub/EditorState.h"
#include "core/LanguageTable.h"
#include "core/TextIds.h"
#include "pages/civilizations/CivilizationRow.h"
#include "colonies/ColonyOps.h"
#include "map/MapScene.h"
#include "planets/PlanetOps.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 609;
constexpr int kQuestionText = 614;
constexpr int kQuestionCaption = 615;
constexpr int kPlayerEntryText = 362; // "%s, %s": civilization and leader, as the planets page's filter

// Left edges of the columns within a row, as the headers above the list stand.
constexpr int kColumnLeft[colonies::kColumns + 1] = {0, 110, 214, 314, 434, 536};
// Room a cell's text keeps from its column's edges; the owner's leaves room for the flag.
constexpr int kCellIndent = 4;
constexpr int kOwnerIndent = 20;
// Room a cell's text keeps from its column's right edge.
constexpr int kCellEnd = 4;

// Background of unselected rows in the same star system as the selection.
const QColor kSameSystemColour(236, 244, 255);
// Pen of the capital label on an unselected row.
const QColor kCapitalColour(150, 100, 0);

} // namespace

CColonies::CColonies(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);
    setChecked(kNames, state().showNames);
    // The map as the last page left it; a program that drew none yet draws it now.
    ui::MapSurfaces& surfaces = workspace.surfaces;
    if (!surfaces.sprites.isCreated()) {
        surfaces.create();
        ui::renderMapBackground(surfaces, image(), state().showNames);
        ui::redrawWorkingMap(surfaces, image(), {state().showNames, -2, -1, false});
    }
    setPicture(kMap, surfaces.working.image());
    for (const int id : {kHighlight, kSystems, kPopulation, kBuildings, kProduction, kAuto, kStatistics})
        setItemEnabled(id, false);
    // Rows are drawn from m_rows, so m_rows must match the list's rows whenever it repaints.
    setRowPainter(kColonies, [this](QPainter& painter, const QRect& rect, int row, ui::RowState rowState) {
        drawRow(painter, rect, row, rowState.selected);
    });
    fillFilter();
    fillList(-1);
    // Selects the first row, or nothing for an empty list.
    selectRow(m_rows.empty() ? -1 : 0);
}

int CColonies::selectedColony() const
{
    // Maps the current list row back to its colony through m_rows; -1 when no row is current or
    // the row lies past m_rows.
    const int row = currentRow(kColonies);
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)].colony : -1;
}

void CColonies::fillFilter()
{
    const ui::Context& ctx = context();
    clearRows(kOwnerFilter);
    // Row data -1 stands for every owner, and player p sits at row p + 1, which the setCurrentRow
    // below relies on.
    addRow(kOwnerFilter, ctx.text(colonies::text::kEveryOwner), -1);
    for (int p = 0; p < playerCount(image()); ++p) {
        const PlayerNames names = playerNames(image(), p);
        addRow(kOwnerFilter, ctx.format(kPlayerEntryText, {names.civilization, names.leader}), p);
    }
    setCurrentRow(kOwnerFilter, m_owner + 1);
}

void CColonies::fillList(int keepColony)
{
    // Rebuilds m_rows and the list, keeping the scroll position and reselecting keepColony if it
    // is still listed; otherwise no row is current and delete is disabled.
    m_rows = colonies::colonyRows(image(), m_owner);
    colonies::sortRows(m_rows, m_column, m_descending);
    const int top = topRow(kColonies);
    clearRows(kColonies);
    int outposts = 0;
    int keep = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const colonies::ColonyRow& r = m_rows[i];
        addRow(kColonies, ui::fromCp1252(r.ownerName + ", " + r.planetName), r.colony);
        outposts += r.outpost ? 1 : 0;
        if (r.colony == keepColony)
            keep = static_cast<int>(i);
    }
    // The header of the sorted column shows the direction.
    for (int c = 0; c < colonies::kColumns; ++c) {
        QString caption = context().text(colonies::text::kColumns + c);
        if (c == static_cast<int>(m_column))
            caption += m_descending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2");
        setText(kFirstHeader + c, caption);
    }
    const auto all = static_cast<std::int64_t>(m_rows.size());
    // Colonies and outposts are counted apart: 12 rows with 3 outposts show 9 and 3.
    setText(kCount, context().format(colonies::text::kCount, {all - outposts, static_cast<std::int64_t>(outposts)}));
    setTopRow(kColonies, top);
    setCurrentRow(kColonies, keep);
    setItemEnabled(kDelete, keep >= 0);
}

void CColonies::selectRow(int row)
{
    // An out-of-range row clears the selection, record and marker. Every row is redrawn because
    // the same-system tint depends on m_star.
    const bool valid = row >= 0 && row < static_cast<int>(m_rows.size());
    setCurrentRow(kColonies, valid ? row : -1);
    if (valid)
        scrollToRow(kColonies, row);
    const int colony = valid ? m_rows[static_cast<std::size_t>(row)].colony : -1;
    setCurrentRecord(colony);
    m_star = valid ? m_rows[static_cast<std::size_t>(row)].star : -1;
    setItemEnabled(kDelete, valid);
    redrawRows(kColonies);
    drawMap();
}

void CColonies::drawMap()
{
    ui::MapSurfaces& surfaces = workspace().surfaces;
    // The working surface restarts from the base map, so the previous marker disappears.
    surfaces.working = ui::mapBase(surfaces, image(), state().showNames);
    // Stars come first among the map's rows, so a star's row is its index.
    if (const std::optional<galaxy::map::Point> at = galaxy::map::markerPosition(image(), m_star))
        ui::paintScene(surfaces.working, galaxy::map::marker(*at), surfaces.sprites);
    setPicture(kMap, surfaces.working.image());
}

void CColonies::clickMap(QPoint pixel)
{
    const std::optional<galaxy::map::Hold> hold = galaxy::map::hitTest(image(), {pixel.x(), pixel.y()});
    // Only hits on stars count; other hits and empty space are ignored.
    if (!hold || !isStar(image(), hold->row))
        return;
    // The system's colonies: the first becomes the current row, the others are marked with it.
    const std::vector<int> here = colonies::coloniesAt(m_rows, hold->row);
    // A star without listed colonies still becomes m_star and gets the marker, but no row or
    // record is current.
    if (here.empty()) {
        m_star = hold->row;
        setCurrentRow(kColonies, -1);
        setCurrentRecord(-1);
        setItemEnabled(kDelete, false);
        redrawRows(kColonies);
        drawMap();
        return;
    }
    selectRow(findRow(kColonies, here.front()));
}

bool CColonies::openAt(RecordId record)
{
    // Only colony records open here. A colony hidden by the owner filter resets the filter to
    // every owner and rebuilds the list before a second lookup; false if it still isn't listed.
    if (record.subject != Subject::Colony)
        return false;
    int row = findRow(kColonies, record.index);
    if (row < 0 && m_owner >= 0) {
        m_owner = -1;
        setCurrentRow(kOwnerFilter, 0);
        fillList(record.index);
        row = findRow(kColonies, record.index);
    }
    if (row < 0)
        return false;
    selectRow(row);
    return true;
}

void CColonies::openPlanet()
{
    const int colony = selectedColony();
    if (colony >= 0)
        openElsewhere({Subject::Planet, colonies::planetOf(image(), colony)});
}

void CColonies::deleteSelected()
{
    const int colony = selectedColony();
    if (colony < 0)
        return;
    const int row = currentRow(kColonies);
    ui::WindowQuestions questions(context(), this);
    // A false result from edit leaves the selection as it was.
    if (!edit(EditKey::action(kDelete, colony),
            [&](SaveImage& im) { return colonies::deleteColonyAsking(im, colony, questions); }))
        return;
    // The row below the deleted one moves up into its place.
    selectRow(std::min(row, static_cast<int>(m_rows.size()) - 1));
}

// The change set is ignored; filter and list are rebuilt and the previous colony reselected, or,
// when it is gone, only the rows and the map are redrawn.
void CColonies::refresh(const ui::Changes&)
{
    const int colony = selectedColony();
    fillFilter();
    fillList(colony);
    if (currentRow(kColonies) >= 0)
        selectRow(currentRow(kColonies));
    else {
        redrawRows(kColonies);
        drawMap();
    }
}

void CColonies::onClick(int id)
{
    if (id >= kFirstHeader && id < kFirstHeader + colonies::kColumns) {
        const auto column = static_cast<colonies::Column>(id - kFirstHeader);
        // Clicking the sorted column's header flips the direction; another header sorts ascending
        // by its column.
        m_descending = column == m_column ? !m_descending : false;
        m_column = column;
        const int colony = selectedColony();
        fillList(colony);
        redrawRows(kColonies);
        if (currentRow(kColonies) >= 0)
            scrollToRow(kColonies, currentRow(kColonies));
        return;
    }
    switch (id) {
    case kNames:
        // The flag belongs to the editor, not to the save: it changes no byte of the image.
        state().showNames = checked(kNames);
        drawMap();
        break;
    case kDelete:
        deleteSelected();
        break;
    default:
        break;
    }
}

void CColonies::onSelect(int id)
{
    if (id == kColonies) {
        selectRow(currentRow(kColonies));
    } else if (id == kOwnerFilter) {
        // With no current filter row, row 0, every owner, is read. The selected colony stays
        // selected if it passes the new filter, otherwise the first row is taken.
        m_owner = static_cast<int>(rowData(kOwnerFilter, std::max(0, currentRow(kOwnerFilter))));
        const int colony = selectedColony();
        fillList(colony);
        selectRow(currentRow(kColonies) >= 0 ? currentRow(kColonies) : (m_rows.empty() ? -1 : 0));
    }
}

void CColonies::onDoubleClick(int id)
{
    if (id == kColonies)
        openPlanet();
}

bool CColonies::onInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    // Left clicks on the map are consumed here; all other input goes on to the page's own
    // handling.
    if (input.control == kMap && input.kind == Kind::ButtonDown && input.button == Qt::LeftButton) {
        clickMap(input.pos);
        return true;
    }
    if (input.control == kColonies && input.kind == Kind::KeyDown) {
        if (input.key == Qt::Key_Return || input.key == Qt::Key_Enter) {
            openPlanet();
            return true;
        }
        if (input.key == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
    }
    return ui::Page::onInput(input);
}

int CColonies::cellWidth(int column)
{
    if (column < 0 || column >= colonies::kColumns)
        return 0;
    // The column width less its indents: column 0 gives 110 - 0 - 20 - 4 = 86, column 1 gives 214
    // - 110 - 4 - 4 = 96; an out-of-range column gives 0.
    return kColumnLeft[column + 1] - kColumnLeft[column] - (column == 0 ? kOwnerIndent : kCellIndent) - kCellEnd;
}

void CColonies::drawRow(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const colonies::ColonyRow& r = m_rows[static_cast<std::size_t>(index)];
    const QPalette& palette = item(kColonies)->palette();
    // The selected row takes the highlight colour rather than the same-system tint.
    const bool sameSystem = !selected && m_star >= 0 && r.star == m_star;
    painter.fillRect(rect,
        selected         ? palette.color(QPalette::Highlight)
            : sameSystem ? kSameSystemColour
                         : rows::kRowColour);
    const QColor text = selected ? palette.color(QPalette::HighlightedText) : rows::kTextColour;
    painter.setFont(rows::rowFont(item(kColonies)));
    const auto cell = [&](int column) {
        return QRect(rect.x() + kColumnLeft[column] + (column == 0 ? kOwnerIndent : kCellIndent), rect.y(),
            cellWidth(column), rect.height());
    };
    const auto put = [&](const QRect& box, const QString& s, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(s, Qt::ElideRight, box.width()));
    };

    // The owner with its flag colour.
    const QRect flag(rect.x() + 4, rect.y() + 5, 10, rect.height() - 10);
    // An owner without a flag colour, a negative value, gets a grey box.
    painter.fillRect(flag, r.ownerColour >= 0 ? rows::flagColour(r.ownerColour) : QColor(Qt::gray));
    painter.setPen(QColor(60, 60, 60));
    // Shrunk by one pixel because drawRect with a one-pixel pen reaches one pixel further right
    // and down than the filled box.
    painter.drawRect(flag.adjusted(0, 0, -1, -1));
    put(cell(0), ui::fromCp1252(r.ownerName), text);
    put(cell(1), ui::fromCp1252(r.planetName), text);

    const ui::Context& ctx = context();
    if (r.capital) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        put(cell(2), ctx.text(colonies::text::kCapital), selected ? text : kCapitalColour);
        // Restores the row font so the bold doesn't reach the later cells.
        painter.setFont(rows::rowFont(item(kColonies)));
    } else {
        put(cell(2), ctx.text(r.outpost ? colonies::text::kOutpost : colonies::text::kColony), text);
    }
    // A known climate picks from the climate texts, otherwise the planet kind picks from the kind
    // texts; both pass kKindTexts as the fallback.
    const int what = r.climate >= 0 ? textFor(kClimateTexts, 10, r.climate, kKindTexts)
                                    : textFor(kKindTexts, 4, r.planetKind, kKindTexts);
    put(cell(3), ctx.text(what), text);
    QString ships;
    // Ship names joined with commas, elided like every other cell when too wide.
    for (const std::string& name : r.shipNames)
        ships += (ships.isEmpty() ? QString() : QStringLiteral(", ")) + ui::fromCp1252(name);
    put(cell(4), ships, text);
}

} // namespace kesr
