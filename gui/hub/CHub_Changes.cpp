/*
 * Lists the field-by-field differences between two save images in an owner-drawn list, in one of
 * three modes set by the constructor. left() and right() pick the pair. In Changes mode they are
 * the saved image and the working one; in Compare and Script mode they are the working image and
 * m_other. fill() rebuilds m_list through listChanges, and each list row keeps its index into
 * m_list.rows as data, which rowOf maps back. Every change to the working image goes through
 * applyAsStep and is pushed onto the caller's steps vector. The finish code, with openTable and
 * openIndex, tells the caller what to do next.
 */
#include "hub/CHub_Changes.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/Format.h"
#include "hub/Commands.h"
#include "records/ImageOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr QColor kGridLine{214, 214, 214};
constexpr QColor kRecordText{40, 40, 110};
constexpr QColor kBeforeText{150, 40, 40};
constexpr QColor kAfterText{20, 110, 40};
constexpr QColor kAddedText{20, 110, 40};
constexpr QColor kFreedText{170, 40, 40};
constexpr QColor kQuietText{128, 128, 128};
constexpr QColor kLockFill{236, 236, 236};

// Columns below the headers, in list coordinates.
constexpr int kRecordX = 8;
// These are column offsets from the row's left edge. Each text is elided to end 6 to 10 pixels
// before the next column, so the label gets 490 - 250 - 10 = 230 pixels.
constexpr int kFieldX = 250;
constexpr int kLeftX = 490;
constexpr int kArrowX = 650;
constexpr int kRightX = 670;

// This is the data of the lone message row of an empty list. rowOf turns it into nullptr, so
// paintRow draws that row as plain grey text.
constexpr int kNoRow = -1;

} // namespace

CHub_Changes::CHub_Changes(ui::Context& context, EditorState& state, std::vector<HubStep>& steps, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
    , m_state(state)
    , m_steps(steps)
    , m_mode(Mode::Changes)
{
    setUp();
}

CHub_Changes::CHub_Changes(ui::Context& context, EditorState& state, std::vector<HubStep>& steps, SaveImage other,
    const QString& otherName, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
    , m_state(state)
    , m_steps(steps)
    , m_mode(Mode::Compare)
    , m_other(std::move(other))
    , m_otherName(otherName)
{
    setUp();
}

// The script's result image becomes m_other, and its output and notes are kept for the messages
// list.
CHub_Changes::CHub_Changes(ui::Context& context, EditorState& state, std::vector<HubStep>& steps, ScriptPreview preview,
    const QString& scriptName, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
    , m_state(state)
    , m_steps(steps)
    , m_mode(Mode::Script)
    , m_other(std::move(preview.result))
    , m_run(std::move(preview.run))
    , m_otherName(scriptName)
{
    setUp();
}

void CHub_Changes::setUp()
{
    setCancelCode(kClose);
    const ui::Context& ctx = context();
    const QString save = ui::fromCp1252(saveName(m_state.image));
    const bool script = m_mode == Mode::Script;
    switch (m_mode) {
    case Mode::Changes:
        setTitle(ctx.format(changetext::kChangesTitle, {ui::toCp1252(save)}));
        break;
    case Mode::Compare:
        setTitle(ctx.format(changetext::kCompareTitle, {ui::toCp1252(save), ui::toCp1252(m_otherName)}));
        setText(kLeftHeader, ctx.text(changetext::kThisSave));
        setText(kRightHeader, ctx.text(changetext::kOtherSave));
        break;
    case Mode::Script:
        setTitle(ctx.format(changetext::kScriptTitle, {ui::toCp1252(save), ui::toCp1252(m_otherName)}));
        setText(kLeftHeader, ctx.text(changetext::kNow));
        setText(kRightHeader, ctx.text(changetext::kAfterScript));
        setText(kAction, ctx.text(changetext::kApply));
        setText(kClose, ctx.text(changetext::kCancel));
        setHelpText(kAction, changetext::kApplyHelp);
        setHelpText(kClose, changetext::kCancelHelp);
        break;
    }
    // The script's messages have a list of their own; the other windows use its room for the changes.
    setItemVisible(kMessagesLabel, script);
    setItemVisible(kMessages, script);
    // Without the messages list, the info line is placed 6 pixels above the action button and the
    // list grows down to 4 pixels above the info line.
    if (!script) {
        QWidget* list = item(kList);
        QWidget* info = item(kInfo);
        info->move(info->x(), item(kAction)->y() - info->height() - 6);
        list->resize(list->width(), info->y() - 4 - list->y());
    }
    // Changes mode has nothing to take over or apply, so it shows no action button.
    setItemVisible(kAction, m_mode != Mode::Changes);
    if (script) {
        for (const std::string& line : m_run.output)
            addRow(kMessages, QString::fromStdString(line));
        for (const std::string& line : m_run.notes)
            addRow(kMessages, QString::fromStdString(line));
        // A run with neither output nor notes still shows one row saying so.
        if (rowCount(kMessages) == 0)
            addRow(kMessages, ctx.text(changetext::kNoMessages));
    }
    setRowPainter(kList, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        paintRow(painter, row, index, rowState);
    });
    fill();
}

const SaveImage& CHub_Changes::left() const { return m_mode == Mode::Changes ? m_state.savedImage : m_state.image; }

const SaveImage& CHub_Changes::right() const { return m_mode == Mode::Changes ? m_state.image : m_other; }

void CHub_Changes::fill()
{
    // The current row is kept so that a refill after a take-over leaves the selection where it
    // was, as long as the new list is still that long.
    const int keep = currentRow(kList);
    m_list = listChanges(script::registry(), left(), right(), m_state.texts);
    clearRows(kList);
    for (std::size_t i = 0; i < m_list.rows.size(); ++i)
        addRow(kList, ui::fromCp1252(changeLine(m_list.rows[i], m_state.texts)), static_cast<std::int64_t>(i));
    // An empty list still gets one message row with kNoRow as data, so that rowOf and the painter
    // treat it as no change.
    if (m_list.empty()) {
        addRow(kList,
            context().text(m_mode == Mode::Script ? changetext::kScriptChangesNothing : changetext::kNoDifferences),
            kNoRow);
        setText(kCounts, QString());
    } else {
        setText(kCounts,
            context().format(changetext::kCounts, {std::int64_t{m_list.fields}, std::int64_t{m_list.records}}));
    }
    if (keep >= 0 && keep < rowCount(kList))
        setCurrentRow(kList, keep);
    // In Script mode Apply is offered only when the script changes something. Compare mode sets
    // the button row by row in showSelection.
    if (m_mode == Mode::Script)
        setItemEnabled(kAction, !m_list.empty());
    showSelection();
}

// A list row is mapped to its change through the row's data, not its position. Rows out of range
// and kNoRow give nullptr.
const ChangeRow* CHub_Changes::rowOf(int listRow) const
{
    if (listRow < 0 || listRow >= rowCount(kList))
        return nullptr;
    const std::int64_t data = rowData(kList, listRow);
    if (data < 0 || static_cast<std::size_t>(data) >= m_list.rows.size())
        return nullptr;
    return &m_list.rows[static_cast<std::size_t>(data)];
}

void CHub_Changes::showSelection()
{
    // Only Compare mode enables the action per row. When a settable row is chosen, the info line
    // keeps its last text.
    if (m_mode != Mode::Compare)
        return;
    const ChangeRow* row = rowOf(currentRow(kList));
    setItemEnabled(kAction, row && row->settable());
    if (row && !row->settable())
        setText(kInfo, context().text(changetext::kReadOnly));
}

void CHub_Changes::takeOverRow(int listRow)
{
    const ChangeRow* row = rowOf(listRow);
    if (m_mode != Mode::Compare || !row)
        return;
    if (!row->settable()) {
        setText(kInfo, context().text(changetext::kReadOnly));
        return;
    }
    // The row is copied because fill() below replaces m_list, and this pointer points into it.
    const ChangeRow chosen = *row;
    // The take-over works on a copy, so a refusal leaves the open image as it was. Only on success
    // is the copy handed to applyAsStep together with the open image.
    SaveImage work = m_state.image;
    ui::WindowQuestions questions(context(), this);
    const TakeOverResult r = takeOver(script::registry(), work, chosen, &questions);
    // The row's words are taken before fill(), so the success notice shows the values as they were
    // offered.
    const std::string line = changeLine(chosen, m_state.texts);
    if (!r.message.empty()) {
        setText(kInfo, context().format(changetext::kNotTaken, {ui::toCp1252(QString::fromStdString(r.message))}));
        return;
    }
    HubStep step = applyAsStep(m_state.image, work);
    // Only a non-empty step goes onto the shared list that Ctrl+Z works through.
    if (!step.empty())
        m_steps.push_back(std::move(step));
    // The words of the row as it stands now: a clamped value still differs.
    fill();
    // When the setter clamped the value, the notice shows what was actually stored. Integers get
    // the language's thousands separator, so 1234567 becomes 1.234.567 with a dot; strings are
    // shown as they are.
    if (r.clamped) {
        const std::string stored = std::holds_alternative<std::int64_t>(r.stored)
            ? formatThousands(std::get<std::int64_t>(r.stored), m_state.texts.thousandsSeparator())
            : std::get<std::string>(r.stored);
        setText(
            kInfo, context().format(changetext::kTakenClamped, {chosen.record + ": " + chosen.label + " " + stored}));
    } else {
        setText(kInfo, context().format(changetext::kTaken, {line}));
    }
}

void CHub_Changes::paintRow(QPainter& painter, const QRect& row, int index, ui::RowState state) const
{
    rows::fillRow(painter, row, state.selected);
    painter.setPen(kGridLine);
    painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    painter.setFont(font());
    const QFontMetrics metrics = painter.fontMetrics();
    // This centres the text vertically. For a 20-pixel row with ascent 12 and descent 3, the
    // baseline lands (20 + 12 - 3) / 2 = 14 pixels below the top.
    const int baseline = row.top() + (row.height() + metrics.ascent() - metrics.descent()) / 2;
    const ChangeRow* change = rowOf(index);
    auto draw = [&](int x, int width, const QString& text, QColor colour) {
        painter.setPen(colour);
        painter.drawText(row.left() + x, baseline, metrics.elidedText(text, Qt::ElideRight, width));
    };
    // Rows without a change, such as the empty-list message, draw their own list text across the
    // whole row.
    if (!change) {
        draw(kRecordX, row.width() - 2 * kRecordX, rowText(kList, index), kQuietText);
        return;
    }
    draw(kRecordX, kFieldX - kRecordX - 10, ui::fromCp1252(change->record), kRecordText);
    // Added, removed and other-bytes rows show only a label after the record. Only Field rows get
    // the before and after columns.
    switch (change->kind) {
    case ChangeRow::Kind::Added:
        draw(kFieldX, row.width() - kFieldX, ui::fromCp1252(change->label), kAddedText);
        return;
    case ChangeRow::Kind::Removed:
        draw(kFieldX, row.width() - kFieldX, ui::fromCp1252(change->label), kFreedText);
        return;
    case ChangeRow::Kind::OtherBytes:
        draw(kFieldX, row.width() - kFieldX, ui::fromCp1252(change->label), kQuietText);
        return;
    case ChangeRow::Kind::Field:
        break;
    }
    draw(kFieldX, kLeftX - kFieldX - 10, ui::fromCp1252(change->label), Qt::black);
    draw(kLeftX, kArrowX - kLeftX - 6, ui::fromCp1252(change->beforeText), kBeforeText);
    // A read-only field of a comparison has nothing to take over: its other value is shown greyed.
    const bool locked = m_mode == Mode::Compare && !change->settable();
    if (locked)
        painter.fillRect(
            QRect(row.left() + kRightX - 4, row.top() + 2, row.width() - kRightX, row.height() - 5), kLockFill);
    painter.setPen(kQuietText);
    painter.drawText(row.left() + kArrowX, baseline, QStringLiteral("\u2192"));
    draw(kRightX, row.width() - kRightX - 6, ui::fromCp1252(change->afterText), locked ? kQuietText : kAfterText);
}

bool CHub_Changes::onInput(const ui::InputEvent& input)
{
    // A long row is cut at the list's end; the pointer over it shows it whole.
    if (input.kind == ui::InputEvent::Kind::MouseMove && input.control == kList) {
        // For a position past the rows, rowOf gives nullptr, and the empty tip clears the old one.
        const int row = rowAt(kList, input.pos);
        QString tip;
        if (const ChangeRow* change = rowOf(row))
            tip = rowText(kList, row) + QStringLiteral("\n") + QString::fromStdString(change->technical);
        // The tip is set only when it differs, so moving within one row does not reset it on every
        // move.
        if (QWidget* list = item(kList); list && list->toolTip() != tip)
            list->setToolTip(tip);
    }
    return false;
}

void CHub_Changes::onSelect(int id)
{
    if (id == kList)
        showSelection();
}

void CHub_Changes::onDoubleClick(int id)
{
    if (id != kList)
        return;
    const ChangeRow* row = rowOf(currentRow(kList));
    // Rows without a table have no page to open. Removed records and the other modes are left out
    // as well.
    if (!row || !row->table)
        return;
    if (m_mode != Mode::Changes || row->kind == ChangeRow::Kind::Removed)
        return;
    // The record goes back to the caller through openTable and openIndex along with the
    // kOpenRecord code.
    m_openTable = row->table->name;
    m_openIndex = row->index;
    finish(kOpenRecord);
}

void CHub_Changes::onClick(int id)
{
    switch (id) {
    case kAction:
        if (m_mode == Mode::Compare) {
            takeOverRow(currentRow(kList));
        } else if (m_mode == Mode::Script && !m_list.empty()) {
            // Applying takes the whole script result as one step, and then the dialog ends with
            // kApplied.
            HubStep step = applyAsStep(m_state.image, m_other);
            if (!step.empty())
                m_steps.push_back(std::move(step));
            finish(kApplied);
        }
        break;
    case kClose:
    case kCommandOk:
        finish(kClose);
        break;
    default:
        break;
    }
}

} // namespace kesr
