/*
 * Lists the backups of one save in an owner-drawn list and lets the user write one back or pick
 * one to compare with the open save. fill() rebuilds m_rows through listBackups, and each list row
 * carries only its index into m_rows. paintRow draws that entry's columns from backupRowTexts.
 * Restore and Compare are enabled only for a readable row, and both actions check the row again
 * before acting. A successful restore sets m_restored and refills the list. Compare leaves the
 * path in m_compareFile and ends the dialog with kCompare.
 */
#include "hub/CHub_Backups.h"

#include <QPainter>

#include "app/Messages.h"
#include "hub/FileTexts.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr QColor kFocusText{0, 0, 255};
constexpr QColor kUnreadableText{128, 128, 128};
constexpr int kTextTop = 6;
constexpr int kMadeX = 5;
// These are column offsets from the row's left edge. The name is elided to end 8 pixels before the
// star-date column: 370 - 150 - 8 = 212 pixels.
constexpr int kNameX = 150;
constexpr int kStarDateX = 370;
constexpr int kMoneyX = 495;

} // namespace

CHub_Backups::CHub_Backups(
    ui::Context& context, EditorState& state, std::filesystem::path save, bool isOpenSave, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
    , m_state(state)
    , m_save(std::move(save))
    , m_isOpenSave(isOpenSave)
{
    setCancelCode(kClose);
    setTitle(ui::uiFormat(m_state.texts, text::kBackupsTitle, {m_save.filename().string()}));
    setRowPainter(
        kList, [this](QPainter& p, const QRect& row, int index, ui::RowState s) { paintRow(p, row, index, s); });
    // The chooser has no open save to compare a backup with.
    setItemVisible(kCompare, m_isOpenSave);
    fill();
}

void CHub_Backups::fill()
{
    // Rows get empty text and their index into m_rows as data, because paintRow draws all the
    // visible text from m_rows.
    m_rows = listBackups(m_state.backups, m_save, m_state.chars);
    clearRows(kList);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        addRow(kList, QString(), static_cast<std::int64_t>(i));
    if (m_rows.empty())
        setText(kLabel, context().text(text::kNoBackups));
    else
        setCurrentRow(kList, 0);
    // Only the first row is selected after a fill, so the buttons follow its readability. An empty
    // list or an unreadable first backup disables both buttons.
    setItemEnabled(kRestore, !m_rows.empty() && m_rows.front().readable());
    setItemEnabled(kCompare, itemEnabled(kRestore));
}

void CHub_Backups::paintRow(QPainter& painter, const QRect& row, int index, ui::RowState state)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size())
        return;
    const BackupRow& backup = m_rows[static_cast<std::size_t>(index)];
    painter.fillRect(row, Qt::white);
    if (state.selected)
        painter.fillRect(row.adjusted(1, 0, -2, 0), rows::kSelectedRowColour);
    QColor colour = state.selected && state.focus ? kFocusText : QColor(Qt::black);
    if (!backup.readable())
        colour = kUnreadableText;
    painter.setPen(colour);
    painter.setFont(font());
    // The text starts kTextTop pixels below the row top whatever the font, because the font's
    // ascent is added to reach the baseline.
    const int baseline = row.top() + kTextTop + painter.fontMetrics().ascent();
    auto draw = [&](int x, const QString& text) { painter.drawText(row.left() + x, baseline, text); };
    const BackupRowTexts texts = backupRowTexts(backup, m_state.texts);
    draw(kMadeX, ui::fromCp1252(texts.made));
    draw(kNameX, painter.fontMetrics().elidedText(ui::fromCp1252(texts.name), Qt::ElideRight, kStarDateX - kNameX - 8));
    draw(kStarDateX, ui::fromCp1252(texts.starDate));
    draw(kMoneyX, ui::fromCp1252(texts.money));
}

void CHub_Backups::onSelect(int id)
{
    if (id != kList)
        return;
    const int row = currentRow(kList);
    setItemEnabled(kRestore,
        row >= 0 && static_cast<std::size_t>(row) < m_rows.size() && m_rows[static_cast<std::size_t>(row)].readable());
    setItemEnabled(kCompare, itemEnabled(kRestore));
}

void CHub_Backups::restoreSelected()
{
    const int index = currentRow(kList);
    // The button's state is checked again, so the OK command or a double click on an unreadable
    // row does nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size() || !itemEnabled(kRestore))
        return;
    // The row is copied because fill() below replaces m_rows, and the notice after it still needs
    // this row's texts.
    const BackupRow row = m_rows[static_cast<std::size_t>(index)];
    ui::WindowQuestions questions(context(), this);
    std::optional<Message> error;
    // restoreAsked asks its questions in this window. A false result without an error ends
    // quietly.
    if (!restoreAsked(m_state, m_save, m_isOpenSave, row, questions, error)) {
        if (error)
            showMessage(context(), this, *error);
        return;
    }
    m_restored = true;
    fill();
    setStatusText(0, ui::uiFormat(m_state.texts, text::kRestoredNotice, {backupRowTexts(row, m_state.texts).made}));
}

void CHub_Backups::onClick(int id)
{
    switch (id) {
    case kRestore:
    case kCommandOk:
        restoreSelected();
        break;
    case kClose:
        finish(kClose);
        break;
    case kCompare: {
        const int row = currentRow(kList);
        // The button is hidden for the chooser's saves, and this check keeps it from acting in
        // that case as well.
        if (!m_isOpenSave || row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
            break;
        m_compareFile = m_rows[static_cast<std::size_t>(row)].file.path;
        finish(kCompare);
        break;
    }
    default:
        break;
    }
}

bool CHub_Backups::onInput(const ui::InputEvent& input)
{
    if (input.kind == ui::InputEvent::Kind::DoubleClick && input.control == kList && input.button == Qt::LeftButton) {
        restoreSelected();
        return true;
    }
    return false;
}

} // namespace kesr
