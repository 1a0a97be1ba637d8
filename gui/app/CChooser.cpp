#include "app/CChooser.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include "app/Messages.h"
#include "hub/EditorState.h"
#include "core/Format.h"
#include "hub/Backups.h"
#include "hub/DemoOffer.h"
#include "hub/CHub_Backups.h"
#include "hub/FileTexts.h"
#include "hub/Hub.h"
#include "ui/Context.h"
#include "ui/Resources.h"
#include "ui/Settings.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr QColor kFocusText{0, 0, 255};
constexpr int kTextTop = 6;
constexpr int kNumberX = 5;
constexpr int kNameX = 25;
constexpr int kStarDateX = 270;
constexpr int kMoneyX = 390;
constexpr int kBrowseTitle = 9;
constexpr int kOpenTitle = 10;
constexpr int kGameFilter = 7;
constexpr int kAllFilter = 8;

} // namespace

CChooser::CChooser(ui::Workspace& workspace)
    : ui::Window(workspace.context, kTemplate)
    , m_state(workspace.state)
{
    setTitle(QStringLiteral("Kessarine - Savegame Editor v%1.%2(BETA)").arg(QStringLiteral("0"), QStringLiteral("40")));
    setWindowIcon(ui::programIcon());
    setAcceptDrops(true);
    setRowPainter(
        kSlots, [this](QPainter& p, const QRect& row, int index, ui::RowState s) { paintRow(p, row, index, s); });
    if (auto* list = itemAs<QListWidget>(kSlots)) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            const int row = rowAt(kSlots, pos);
            if (row < 0)
                return;
            QMenu* menu = slotMenu(row);
            menu->exec(list->viewport()->mapToGlobal(pos));
            delete menu;
        });
    }

    if (!m_state.saveFolder.empty()) {
        // Back from the hub: the same folder, its slot selected, "Öffnen" waiting for a new selection.
        m_listedFolder = m_state.saveFolder;
        setText(kFolder, QString::fromStdString(m_state.saveFolder));
        fillSlots();
        if (m_state.selectedSlot >= 0 && m_state.selectedSlot < kSlotCount)
            setCurrentRow(kSlots, m_state.selectedSlot);
    } else {
        // The folder of the last run while it still exists, else the current one.
        const QString last = ui::settings::folder();
        const bool useLast = !last.isEmpty() && QDir(last).exists();
        setText(kFolder, useLast ? last : QDir::toNativeSeparators(QDir::currentPath()));
        rereadFolder();
        offerDemo();
    }
}

void CChooser::offerDemo()
{
    for (const SlotSummary& slot : m_state.slotList)
        if (!slot.empty())
            return;
    const auto demo
        = demoFolderToOffer(shippedDemoFolder(m_state.paths.folder), userDemoFolder(m_state.backups.folder()));
    if (!demo)
        return;
    setText(kFolder, QString::fromStdString(demo->string()));
    rereadFolder();
}

int CChooser::run()
{
    show();
    return runLoop(ui::kChooserLoop);
}

void CChooser::rereadFolder()
{
    const std::string folder = normalizedFolderText(text(kFolder).toStdString());
    if (sameFolderText(folder, m_listedFolder) && !m_listedFolder.empty())
        return;
    m_listedFolder = folder;
    m_state.saveFolder = folder;
    if (QDir(QString::fromStdString(folder)).exists())
        ui::settings::setFolder(QString::fromStdString(folder));
    fillSlots();
}

void CChooser::fillSlots()
{
    clearRows(kSlots);
    setItemEnabled(kOpen, false);
    m_state.slotList = readSlots(m_state.saveFolder, m_state.chars);
    for (int n = 1; n <= kSlotCount; ++n)
        addRow(kSlots, QString(), n);
}

void CChooser::paintRow(QPainter& painter, const QRect& row, int index, ui::RowState state)
{
    if (index < 0 || index >= kSlotCount)
        return;
    const SlotSummary& slot = m_state.slotList[static_cast<std::size_t>(index)];
    painter.fillRect(row, Qt::white);
    QColor textColour = Qt::black;
    if (state.selected || state.selectionChanged) {
        if (state.selected && state.focus)
            textColour = kFocusText;
        painter.fillRect(row.adjusted(1, 0, -2, 0), state.selected ? rows::kSelectedRowColour : QColor(Qt::white));
    }
    painter.setPen(textColour);
    painter.setFont(font());
    const int baseline = row.top() + kTextTop + painter.fontMetrics().ascent();
    auto draw = [&](int x, const QString& text) { painter.drawText(row.left() + x, baseline, text); };
    const SlotRowTexts texts = slotRowTexts(slot, index, m_state.texts);
    draw(kNumberX, ui::fromCp1252(texts.number));
    draw(kNameX, ui::fromCp1252(texts.name));
    if (slot.empty())
        return;
    draw(kStarDateX, ui::fromCp1252(texts.starDate));
    draw(kMoneyX, ui::fromCp1252(texts.money));
}

void CChooser::selectionChanged()
{
    const int row = currentRow(kSlots);
    if (row < 0 || row >= kSlotCount)
        return;
    setItemEnabled(kOpen, !m_state.slotList[static_cast<std::size_t>(row)].empty());
    m_state.selectedSlot = row;
}

void CChooser::openSelectedSlot()
{
    // A slot that changed since the list was filled is silently not opened.
    if (m_handedOver || !openSlot(m_state, m_state.selectedSlot))
        return;
    m_handedOver = true;
    post(kMessageSwitch);
}

bool CChooser::openFile(const QString& path)
{
    if (m_handedOver)
        return false;
    if (auto error = openSaveFile(m_state, path.toStdString())) {
        showMessage(context(), this, *error);
        return false;
    }
    m_handedOver = true;
    post(kMessageSwitch);
    return true;
}

void CChooser::browse()
{
    const auto folder = context().prompt().folder(this, context().text(kBrowseTitle), text(kFolder));
    if (!folder || folder->isEmpty())
        return;
    setText(kFolder, *folder);
    rereadFolder();
}

void CChooser::chooseFile()
{
    ui::FileRequest request;
    request.title = context().text(kOpenTitle);
    request.filters
        = {context().filter(kGameFilter, QStringLiteral("*.gam")), context().filter(kAllFilter, QStringLiteral("*.*"))};
    request.presetName = QStringLiteral("*.gam");
    if (const auto path = context().prompt().openFile(this, request))
        openFile(*path);
}

bool CChooser::interceptClick(int id)
{
    // The close box and Escape end the program.
    if (id != kCommandCancel)
        return false;
    post(kMessageEnd);
    return true;
}

void CChooser::onSelect(int id)
{
    if (id == kSlots)
        selectionChanged();
}

void CChooser::onClick(int id)
{
    switch (id) {
    case kCommandOk:
    case kOpen:
        openSelectedSlot();
        break;
    case kBrowse:
        browse();
        break;
    case kOpenFile:
        chooseFile();
        break;
    default:
        break;
    }
}

bool CChooser::onInput(const ui::InputEvent& input)
{
    if (input.kind == ui::InputEvent::Kind::KeyUp && input.control == kFolder) {
        rereadFolder();
    } else if (input.kind == ui::InputEvent::Kind::KeyUp && input.control == kSlots
        && (input.key == Qt::Key_Return || input.key == Qt::Key_Enter)) {
        openSelectedSlot();
        return true;
    } else if (input.kind == ui::InputEvent::Kind::DoubleClick && input.control == kSlots
        && input.button == Qt::LeftButton) {
        openSelectedSlot();
        return true;
    }
    return false;
}

std::filesystem::path CChooser::slotFile(int row) const
{
    const SlotSummary& slot = m_state.slotList[static_cast<std::size_t>(row)];
    return slot.path.empty() ? slotPath(m_state.saveFolder, row + 1) : slot.path;
}

QMenu* CChooser::slotMenu(int row)
{
    auto* menu = new QMenu(this);
    QAction* backups = menu->addAction(context().text(text::kBackupsMenu));
    // A slot whose file is gone may still have backups: they are what brings it back.
    backups->setEnabled(row >= 0 && row < kSlotCount && !m_state.backups.backupsOf(slotFile(row)).empty());
    connect(backups, &QAction::triggered, this, [this, row] { showBackups(row); });
    return menu;
}

void CChooser::showBackups(int row)
{
    if (row < 0 || row >= kSlotCount || m_handedOver)
        return;
    CHub_Backups backups(context(), m_state, slotFile(row), false, this);
    backups.exec();
    if (!backups.restored())
        return;
    fillSlots();
    setCurrentRow(kSlots, row);
    selectionChanged();
}

bool CChooser::openDropped(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return false;
    openFile(urls.front().toLocalFile());
    return true;
}

void CChooser::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void CChooser::dropEvent(QDropEvent* event)
{
    if (openDropped(*event->mimeData()))
        event->acceptProposedAction();
}

} // namespace kesr
