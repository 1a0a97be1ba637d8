/*
 * Runs the save check on the open image, lists each finding with a severity icon, and repairs or
 * takes repairs back in place. showReport reruns checkImage and fills the findings list. Each
 * row's data is the finding's index, or kSoundRow when nothing was found, and paintFinding draws
 * from m_report by that index. repair() and undo() change m_state.image directly and keep the undo
 * record in m_lastRepair. That record is a reference to the caller's own, so a repair can be taken
 * back on a later visit. After each action both lists and the buttons are refreshed from the
 * image.
 */
#include "hub/CHub_Check.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "records/ImageOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr QColor kErrorRed{200, 36, 36};
constexpr QColor kWarningAmber{236, 168, 16};
constexpr QColor kSoundGreen{40, 150, 60};
constexpr QColor kTagFill{222, 242, 222};
constexpr QColor kTagText{30, 110, 45};
constexpr QColor kGridLine{200, 200, 200};

constexpr int kIconSize = 14;
constexpr int kIconX = 8;
constexpr int kRecordX = 26;   // the record's words start below the header "Datensatz"
constexpr int kMessageX = 240; // and the finding below "Befund"

// The severity as a small sign: a red disc with "!" for an error, an amber
// triangle with "!" for a warning, a green disc with a tick for a sound save.
void paintIcon(QPainter& p, QRect box, int kind)
{
    // save() and restore() keep the antialiasing, pen and brush from leaking into the row painting
    // that follows. kind 0 draws the error sign, 1 the warning sign, and any other value the sound
    // sign.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset keeps the antialiased 1-pixel edges inside the box.
    const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    const double cx = r.center().x();
    if (kind == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(kErrorRed);
        p.drawEllipse(r);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        // In the 14-pixel box the stroke ends 5.5 pixels above the bottom, which leaves a gap
        // above the dot at 2.8.
        p.drawLine(QPointF(cx, r.top() + 3.0), QPointF(cx, r.bottom() - 5.5));
        p.drawPoint(QPointF(cx, r.bottom() - 2.8));
    } else if (kind == 1) {
        QPainterPath triangle;
        triangle.moveTo(cx, r.top());
        triangle.lineTo(r.right(), r.bottom());
        triangle.lineTo(r.left(), r.bottom());
        triangle.closeSubpath();
        p.setPen(QPen(kWarningAmber.darker(130), 1.0));
        p.setBrush(kWarningAmber);
        p.drawPath(triangle);
        p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx, r.top() + 4.5), QPointF(cx, r.bottom() - 4.5));
        p.drawPoint(QPointF(cx, r.bottom() - 2.2));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kSoundGreen);
        p.drawEllipse(r);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(r.left() + 3.5, r.center().y());
        tick.lineTo(cx - 1.0, r.bottom() - 3.5);
        tick.lineTo(r.right() - 3.0, r.top() + 4.0);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    p.restore();
}

} // namespace

CHub_Check::CHub_Check(ui::Context& context, EditorState& state, RepairStep& lastRepair, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
    , m_state(state)
    , m_lastRepair(lastRepair)
{
    setCancelCode(kClose);
    setTitle(ui::uiFormat(m_state.texts, checktext::kTitle, {saveName(m_state.image)}));
    setRowPainter(kFindings, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        paintFinding(painter, row, index, rowState);
    });
    showReport();
    // Repairs made in an earlier visit that can still be taken back are shown as such.
    if (canUndoRepair(m_state.image, m_lastRepair))
        setText(kRepairState,
            this->context().format(checktext::kRepaired, {static_cast<std::int64_t>(m_lastRepair.repairs.size())}));
    else
        setText(kRepairState, this->context().text(checktext::kRepairsWaiting));
    showRepairs();
}

void CHub_Check::showReport()
{
    // The check runs again on every call, so the findings and counts follow each repair and undo.
    m_report = checkImage(m_state.image);
    const LanguageTable& texts = m_state.texts;
    clearRows(kFindings);
    if (m_report.findings.empty()) {
        addRow(kFindings, context().text(checktext::kSound), kSoundRow);
        setText(kCounts, context().text(checktext::kSound));
    } else {
        for (std::size_t i = 0; i < m_report.findings.size(); ++i) {
            const Finding& f = m_report.findings[i];
            // The row's own text says it all in words, for screen readers and the clipboard.
            const std::string line = texts.text(f.severity == Severity::Error ? checktext::kError : checktext::kWarning)
                + ": " + recordText(m_state.image, f.table, f.index, texts) + ": " + findingText(f, texts);
            addRow(kFindings, ui::fromCp1252(line), static_cast<std::int64_t>(i));
        }
        setText(kCounts,
            context().format(checktext::kCounts,
                {std::int64_t{m_report.errors()}, std::int64_t{m_report.warnings()},
                    std::int64_t{m_report.repairable()}}));
    }
    // Repair is enabled only when some finding is repairable. Undo is enabled only while
    // canUndoRepair accepts m_lastRepair.
    setItemEnabled(kRepair, m_report.repairable() > 0);
    setItemEnabled(kUndo, canUndoRepair(m_state.image, m_lastRepair));
}

void CHub_Check::showRepairs()
{
    clearRows(kRepairs);
    // The repairs list stays empty once the last repair can no longer be taken back.
    if (!canUndoRepair(m_state.image, m_lastRepair))
        return;
    for (const Repair& r : m_lastRepair.repairs)
        addRow(kRepairs, ui::fromCp1252(repairText(m_state.image, r, m_state.texts)));
}

void CHub_Check::repair()
{
    // repairWithUndo changes the image and returns what it did. When it returns no runs, nothing
    // was repaired and the earlier undo record is kept.
    RepairStep step = repairWithUndo(m_state.image);
    if (step.runs.empty()) {
        setText(kRepairState, context().text(checktext::kNothingToRepair));
    } else {
        // A new repair replaces the earlier record, so only the latest repair can be taken back.
        m_lastRepair = std::move(step);
        setText(kRepairState,
            context().format(checktext::kRepaired, {static_cast<std::int64_t>(m_lastRepair.repairs.size())}));
    }
    showReport();
    showRepairs();
}

void CHub_Check::undo()
{
    // After a successful undo the record is cleared, so it cannot be applied twice. After a
    // failure it is left as it was.
    if (undoRepair(m_state.image, m_lastRepair)) {
        m_lastRepair = {};
        setText(kRepairState, context().text(checktext::kUndone));
    } else {
        setText(kRepairState, context().text(checktext::kCannotUndo));
    }
    showReport();
    showRepairs();
}

void CHub_Check::paintFinding(QPainter& painter, const QRect& row, int index, ui::RowState state) const
{
    rows::fillRow(painter, row, state.selected);
    painter.setPen(kGridLine);
    painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    // The icon is centred vertically: in a 24-pixel row it sits (24 - 14) / 2 = 5 pixels below the
    // top.
    const QRect icon(row.left() + kIconX, row.top() + (row.height() - kIconSize) / 2, kIconSize, kIconSize);
    painter.setFont(font());
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = row.top() + (row.height() + metrics.ascent() - metrics.descent()) / 2;
    const std::int64_t data = rowData(kFindings, index);
    // The sound row has no finding behind it, so it is drawn from its data marker alone.
    if (data == kSoundRow) {
        paintIcon(painter, icon, 2);
        painter.setPen(Qt::black);
        painter.drawText(row.left() + kRecordX, baseline, context().text(checktext::kSound));
        return;
    }
    if (data < 0 || static_cast<std::size_t>(data) >= m_report.findings.size())
        return;
    const Finding& f = m_report.findings[static_cast<std::size_t>(data)];
    paintIcon(painter, icon, f.severity == Severity::Error ? 0 : 1);

    const LanguageTable& texts = m_state.texts;
    painter.setPen(Qt::black);
    // The record text ends 8 pixels before the message column, which gives 240 - 26 - 8 = 206
    // pixels.
    const int recordWidth = kMessageX - kRecordX - 8;
    painter.drawText(row.left() + kRecordX, baseline,
        metrics.elidedText(
            ui::fromCp1252(recordText(m_state.image, f.table, f.index, texts)), Qt::ElideRight, recordWidth));

    // The message runs to 6 pixels before the row's right end. On a repairable row it stops 8
    // pixels before the tag instead, and the tag is padded 6 pixels on each side of its text.
    int messageRight = row.right() - 6;
    if (f.repairable) {
        // A small green tag at the right end marks what "Reparieren" takes care of.
        const QString tag = context().text(checktext::kRepairable);
        const int tagWidth = metrics.horizontalAdvance(tag) + 12;
        const QRect tagBox(messageRight - tagWidth, row.top() + 3, tagWidth, row.height() - 6);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(kTagText, 1.0));
        painter.setBrush(kTagFill);
        painter.drawRoundedRect(QRectF(tagBox).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.restore();
        painter.setPen(kTagText);
        painter.drawText(tagBox, Qt::AlignCenter, tag);
        messageRight = tagBox.left() - 8;
    }
    // Error messages are drawn in a darker shade of the icon's red; warnings are drawn in black.
    painter.setPen(f.severity == Severity::Error ? kErrorRed.darker(120) : QColor(Qt::black));
    painter.drawText(row.left() + kMessageX, baseline,
        metrics.elidedText(
            ui::fromCp1252(findingText(f, texts)), Qt::ElideRight, messageRight - (row.left() + kMessageX)));
}

bool CHub_Check::onInput(const ui::InputEvent& input)
{
    // A long finding is cut at the row's end; the pointer over it shows it whole.
    if (input.kind == ui::InputEvent::Kind::MouseMove && input.control == kFindings) {
        const int row = rowAt(kFindings, input.pos);
        // Any row under the pointer, the sound row included, gets its own list text as the tip.
        const QString tip = row >= 0 ? rowText(kFindings, row) : QString();
        if (QWidget* list = item(kFindings); list && list->toolTip() != tip)
            list->setToolTip(tip);
    }
    return false;
}

void CHub_Check::onClick(int id)
{
    switch (id) {
    case kRepair:
        repair();
        break;
    case kUndo:
        undo();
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
