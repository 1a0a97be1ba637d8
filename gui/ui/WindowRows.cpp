/*
 * Exposes list widgets and combo boxes by control id: rows with text and 64-bit data stored under
 * Qt::UserRole, the current row, scrolling and owner-drawn painting, plus scroll bar positions and
 * picture controls. Each method resolves the id with itemAs to one widget type and does nothing,
 * or returns 0, -1 or an empty string, when the id matches no such widget. Methods that change a
 * widget raise m_silent around the change, so dispatch drops the notifications the widgets emit.
 */
#include "ui/Window.h"

#include <algorithm>

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>

#include "ui/Controls.h"
#include "ui/Surface.h"

// Rows of lists and combos, and pictures.

namespace kesr::ui {

// ---- lists and combos

int Window::insertPosition(int id, const QString& text) const
{
    // The first row that sorts after the new one, ignoring case like the system's sorted lists.
    int low = 0;
    // Binary search for the first row whose text sorts after the new text, so equal texts go after
    // the rows already there. For example, with rows "a", "B", "c" and new text "b": mid 1
    // compares equal, so low becomes 2; mid 2 is greater, so high becomes 2; the result is 2.
    int high = rowCount(id);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(rowText(id, mid), text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void Window::clearRows(int id)
{
    // Raised so that clearing emits no selection notifications to the window's handlers.
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id))
        list->clear();
    else if (auto* combo = itemAs<QComboBox>(id))
        combo->clear();
    --m_silent;
}

int Window::addRow(int id, const QString& text, std::int64_t data)
{
    const Control* entry = control(id);
    // An unknown id adds nothing and returns -1.
    if (!entry)
        return -1;
    // Sorted controls insert at the sorted position and others append; the returned row is where
    // the text went.
    const int row = entry->info->sorted ? insertPosition(id, text) : rowCount(id);
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id)) {
        auto* item = new QListWidgetItem(text);
        // The data is stored as qint64 under Qt::UserRole, where rowData and findRow read it.
        item->setData(Qt::UserRole, QVariant::fromValue<qint64>(data));
        list->insertItem(row, item);
    } else if (auto* combo = itemAs<QComboBox>(id)) {
        combo->insertItem(row, text, QVariant::fromValue<qint64>(data));
    }
    --m_silent;
    return row;
}

int Window::rowCount(int id) const
{
    if (auto* list = itemAs<QListWidget>(id))
        return list->count();
    if (auto* combo = itemAs<QComboBox>(id))
        return combo->count();
    return 0;
}

QString Window::rowText(int id, int row) const
{
    if (auto* list = itemAs<QListWidget>(id)) {
        const QListWidgetItem* item = list->item(row);
        // A row out of range gives an empty string for both widget types.
        return item ? item->text() : QString();
    }
    if (auto* combo = itemAs<QComboBox>(id))
        return row >= 0 && row < combo->count() ? combo->itemText(row) : QString();
    return {};
}

void Window::setRowText(int id, int row, const QString& text)
{
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id)) {
        if (QListWidgetItem* item = list->item(row))
            item->setText(text);
    } else if (auto* combo = itemAs<QComboBox>(id)) {
        if (row >= 0 && row < combo->count())
            combo->setItemText(row, text);
    }
    --m_silent;
}

std::int64_t Window::rowData(int id, int row) const
{
    if (auto* list = itemAs<QListWidget>(id)) {
        const QListWidgetItem* item = list->item(row);
        // A missing row reads as data 0.
        return item ? item->data(Qt::UserRole).toLongLong() : 0;
    }
    if (auto* combo = itemAs<QComboBox>(id))
        return row >= 0 && row < combo->count() ? combo->itemData(row).toLongLong() : 0;
    return 0;
}

int Window::findRow(int id, std::int64_t data) const
{
    const int count = rowCount(id);
    for (int row = 0; row < count; ++row) {
        // Linear scan: the first row with equal data wins, and -1 means none.
        if (rowData(id, row) == data)
            return row;
    }
    return -1;
}

int Window::currentRow(int id) const
{
    if (auto* list = itemAs<QListWidget>(id))
        return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    if (auto* combo = itemAs<QComboBox>(id))
        return combo->currentIndex();
    return -1;
}

void Window::setCurrentRow(int id, int row)
{
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id)) {
        if (row >= 0 && row < list->count()) {
            // A valid row becomes the only selected row. Any other value clears both the selection
            // and the current item; a combo gets -1.
            list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        } else {
            list->clearSelection();
            list->setCurrentItem(nullptr);
        }
    } else if (auto* combo = itemAs<QComboBox>(id)) {
        combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
    }
    --m_silent;
}

int Window::topRow(int id) const
{
    if (auto* list = itemAs<QListWidget>(id)) {
        // Takes the row at the viewport's top-left corner; an empty list gives -1, which is
        // clamped to 0.
        const int row = list->indexAt(QPoint(0, 0)).row();
        return std::max(row, 0);
    }
    return 0;
}

void Window::scrollToRow(int id, int row)
{
    if (auto* list = itemAs<QListWidget>(id)) {
        // EnsureVisible scrolls only as far as needed, while setTopRow puts the row at the top.
        // Invalid rows are ignored by both.
        if (QListWidgetItem* item = list->item(row))
            list->scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}

void Window::setTopRow(int id, int row)
{
    if (auto* list = itemAs<QListWidget>(id)) {
        if (QListWidgetItem* item = list->item(row))
            list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
}

int Window::rowAt(int id, QPoint pos) const
{
    // pos is in list coordinates and is mapped into the viewport before the lookup; -1 when no row
    // is there.
    if (auto* list = itemAs<QListWidget>(id))
        return list->indexAt(list->viewport()->mapFrom(list, pos)).row();
    return -1;
}

void Window::setRowPainter(int id, RowPainter painter)
{
    const Control* entry = control(id);
    // Only controls that carry a rows object take a painter.
    if (!entry || !entry->rows)
        return;
    entry->rows->setPainter(std::move(painter));
    // Redraws at once, so the new painter shows without waiting for another change.
    redrawRows(id);
}

void Window::redrawRows(int id)
{
    if (auto* list = itemAs<QListWidget>(id))
        list->viewport()->update();
    else if (auto* combo = itemAs<OwnerDrawnCombo>(id))
        combo->redrawRows();
}

// ---- scroll bars

int Window::scrollPosition(int id) const
{
    auto* bar = itemAs<QScrollBar>(id);
    return bar ? bar->value() : 0;
}

void Window::setScrollPosition(int id, int position)
{
    auto* bar = itemAs<QScrollBar>(id);
    if (!bar)
        return;
    // Raised so the value change is not dispatched to the window's handlers.
    ++m_silent;
    bar->setValue(position);
    --m_silent;
}

// ---- pictures

void Window::setPicture(int id, const QImage& image)
{
    // Ids that are not picture controls are ignored here and in updatePicture.
    if (auto* picture = itemAs<Picture>(id))
        picture->setImage(image);
}

void Window::updatePicture(int id, const Surface& surface, const QRect& rect)
{
    // Passes the surface's whole image together with the rectangle to update.
    if (auto* picture = itemAs<Picture>(id))
        picture->updateRect(surface.image(), rect);
}

} // namespace kesr::ui
