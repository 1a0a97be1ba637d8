/*
 * Builds the shared list of a fixed number of empty rows whose data is the row index, and hands
 * their painting to the subclass. The pick button stays enabled only while the selected row is
 * eligible, and a pick ends the dialog with the accepted or the cancelled code.
 */
#include "pages/galaxy/GalaxyPicker.h"

#include <QPainter>
#include <QRect>

namespace kesr {

GalaxyPicker::GalaxyPicker(ui::Context& context, int templateNumber, QWidget* parent, Ids ids, Codes codes, int rows)
    : ui::Dialog(context, templateNumber, parent)
    , m_ids(ids)
    , m_codes(codes)
    , m_rows(rows)
{
    setCancelCode(codes.cancelled);
    for (int row = 0; row < rows; ++row)
        addRow(ids.list, QString(), row);
    setRowPainter(ids.list, [this](QPainter& painter, const QRect& rect, int row, ui::RowState state) {
        drawRow(painter, rect, row, state.selected);
    });
    setItemEnabled(ids.pick, false);
}

void GalaxyPicker::onSelect(int id)
{
    if (id != m_ids.list)
        return;
    const int row = currentRow(m_ids.list);
    // A selection outside the rows keeps the previous choice.
    if (row < 0 || row >= m_rows)
        return;
    m_chosen = row;
    setItemEnabled(m_ids.pick, eligible(m_chosen));
}

void GalaxyPicker::onClick(int id)
{
    if (id == m_ids.pick)
        finish(eligible(m_chosen) ? m_codes.accepted : m_codes.cancelled);
    else if (id == m_ids.cancel)
        finish(m_codes.cancelled);
}

} // namespace kesr
