/*
 * Runs the editor's hub window. It shows the summary and galaxy map of the open save, hides itself
 * while a page runs, and handles saving, backups, export, import, the language menu and the
 * consistency check. A file-system watch on the save and its folder restarts a short single-shot
 * timer; when the timer fires, checkDisk compares the file with the state and keeps a notice in
 * the help bar's second part while they differ. The step that Ctrl+Z takes back is shared with the
 * check dialog and is cleared after any import, or when a page leaves the image checksum changed.
 */
#include "hub/COverview.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>

#include "ui/MapSurfaces.h"
#include "app/Messages.h"
#include "core/EditorState.h"
#include "core/ImageOps.h"
#include "hub/COverview_Backups.h"
#include "hub/COverview_Check.h"
#include "hub/COverview_Import.h"
#include "hub/FileTexts.h"
#include "hub/CAbout.h"
#include "hub/Hub.h"
#include "hub/OpenSave.h"
#include "hub/Pages.h"
#include "hub/Summary.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 32;
constexpr int kSaveAsTitle = 52;
constexpr int kSaveAsFilter = 50;
constexpr int kSaveAsAllFilter = 51;
constexpr int kWarningCaption = 55;
constexpr int kUnsavedQuestion = 56;
constexpr int kExportFilter = 57;
constexpr int kExportAllFilter = 58;
constexpr int kExportTitle = 59;
constexpr int kImportTitle = 60;
// exchangeFilters cuts both of its filter texts to this many characters.
constexpr int kExchangeFilterLength = 39;
constexpr int kFirstLanguageName = 2275;
constexpr int kNoticeWidth = 150;   // the help bar's second part while it shows a notice
constexpr int kPlainWidth = 100;
// Wait after the latest watch event before the disk is looked at. Each event restarts it, so a
// burst of writes leads to a single check.
constexpr int kRecheckDelayMs = 250;

// Exchange files first, then every file, as the two entries of the open and save dialogs.
std::vector<ui::FileFilter> exchangeFilters(const ui::Context& context)
{
    return {{context.text(kExportFilter).left(kExchangeFilterLength), QStringLiteral("*.kse")},
        {context.text(kExportAllFilter).left(kExchangeFilterLength), QStringLiteral("*.*")}};
}

} // namespace

// The timer and both watch signals are connected before watchFile adds any path, so the first
// event already has its handler. The opening check's notice is written last, after the texts are
// applied.
COverview::COverview(ui::Workspace& workspace)
    : ui::Window(workspace.context, kTemplate)
    , m_workspace(workspace)
    , m_state(workspace.state)
{
    openInHub(m_state);
    setWindowIcon(ui::programIcon());
    renderGalaxyMap();
    // A page button stays disabled until its page is built.
    for (const PageEntry& page : pageTable())
        setItemEnabled(page.button, page.run != nullptr);
    applyLanguageTexts();
    ui::centerOnScreen(this);

    // Owned by the window as its Qt parent.
    m_watch = new QFileSystemWatcher(this);
    m_recheck.setSingleShot(true);
    m_recheck.setInterval(kRecheckDelayMs);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        checkDisk();
        watchFile();  // a rename over the file ends the watch of the old one
    });
    // Both signals only restart the timer. With a 250 ms delay, events at 0, 100 and 200 ms lead
    // to one check at about 450 ms.
    connect(m_watch, &QFileSystemWatcher::fileChanged, this, [this] { m_recheck.start(); });
    connect(m_watch, &QFileSystemWatcher::directoryChanged, this, [this] { m_recheck.start(); });
    watchFile();
    // A save with broken records shows odd numbers in the summary: the help bar says why.
    if (const std::string notice = openingCheckNotice(m_state.image, m_state.texts); !notice.empty())
        setStatusText(0, ui::fromCp1252(notice));
}

// Brings the watch in line with the current stamp path. Paths no longer wanted are dropped, and
// each wanted path that is not yet watched is added only if it exists, since Qt refuses to watch a
// missing path. After a save as, the old file and folder leave the watch here. An empty stamp path
// adds nothing.
void COverview::watchFile()
{
    // The file itself for writes in place, its folder for a rename over it or its removal.
    const QString file = QString::fromStdString(m_state.stampPath.string());
    const QString folder = QString::fromStdString(m_state.stampPath.parent_path().string());
    const QStringList wanted{file, folder};
    QStringList stale;
    // Files and folders are listed apart by the watcher, so both lists are searched.
    for (const QString& path : m_watch->files() + m_watch->directories())
        if (!wanted.contains(path))
            stale << path;
    if (!stale.isEmpty())
        m_watch->removePaths(stale);
    for (const QString& path : wanted)
        if (!path.isEmpty() && !m_watch->files().contains(path) && !m_watch->directories().contains(path)
            && QFileInfo::exists(path))
            m_watch->addPath(path);
}

// Returns the change as well as showing it, so callers and tests can act on it.
DiskChange COverview::checkDisk()
{
    const DiskChange change = diskChange(m_state);
    showDiskNotice(change);
    return change;
}

void COverview::showDiskNotice(DiskChange change)
{
    // A repeated check with the same result leaves the help bar alone, so the mouse's help text is
    // not overwritten each time.
    if (change == m_notice)
        return;
    m_notice = change;
    // Back to one plain part and empty texts once the file agrees with the state again.
    if (change == DiskChange::None) {
        setStatusParts({-kPlainWidth, 0});
        setStatusText(0, QString());
        setStatusText(1, QString());
        return;
    }
    // Missing picks the missing texts; any other change picks the changed texts.
    const bool missing = change == DiskChange::Missing;
    const QString notice = context().text(missing ? text::kMissingNotice : text::kChangedNotice);
    // The first part is the help text's and changes with the mouse; the second keeps the notice.
    setStatusParts({-kNoticeWidth, 0});
    setStatusText(0, notice);
    setStatusText(1, context().text(missing ? text::kMissingShort : text::kChangedShort));
    // While a page is open the hub is hidden: the page's help bar says it at once too.
    if (auto* page = qobject_cast<ui::Window*>(QApplication::activeWindow()); page && page != this)
        page->setStatusText(0, notice);
}

// Shows the hub and blocks in the hub loop; the loop's code is the run result.
int COverview::run()
{
    show();
    return runLoop(ui::kHubLoop);
}

void COverview::renderGalaxyMap()
{
    // The pages that show the galaxy start from the map of the save as opened.
    ui::renderMapBackground(m_workspace.surfaces, m_state.image, false);
    ui::redrawWorkingMap(m_workspace.surfaces, m_state.image, {false, -2, -1, false});
}

// Rebuilds the language menu. Items 1..99 are removed and items 1..count-1 are added anew. Then
// every item gets its name, and only the hub language is checked. Item 0 is never removed or added
// here, only renamed and checked.
void COverview::buildLanguageMenu()
{
    QMenu* languages = menu(kLanguageMenu);
    if (!languages)
        return;
    // Clears any leftover item up to 99, so a state with fewer languages than before leaves no
    // stale entries.
    for (int k = 1; k < 100; ++k)
        if (menuItem(kMenuLanguage + k))
            removeMenuItem(kMenuLanguage + k);
    for (int k = 1; k < m_state.languageCount(); ++k)
        addMenuItem(languages, kMenuLanguage + k, context().text(kFirstLanguageName + k));
    for (int k = 0; k < m_state.languageCount(); ++k) {
        setMenuText(kMenuLanguage + k, context().text(kFirstLanguageName + k));
        setMenuChecked(kMenuLanguage + k, k == m_state.hubLanguage);
    }
}

// Used at start, after a reload and after a language change: the texts, the menu, the title and
// the summary all depend on the current language.
void COverview::applyLanguageTexts()
{
    applyTexts();
    buildLanguageMenu();
    setTitle(ui::uiFormat(m_state.texts, kTitleText, {saveName(m_state.image)}));
    refreshSummary();
}

// Summary lines fill consecutive controls from kFirstSummary, line i going to kFirstSummary + i.
void COverview::refreshSummary()
{
    const auto lines = summaryLines(summarize(m_state.image), m_state.texts);
    for (std::size_t i = 0; i < lines.size(); ++i)
        setText(kFirstSummary + static_cast<int>(i), ui::fromCp1252(lines[i]));
}

// Hides the hub while the page runs and compares the image checksum before and after. A page whose
// edits leave the checksum equal keeps the repair step. An unknown or unbuilt button does nothing.
void COverview::openPage(int button)
{
    const PageEntry* page = findPage(button);
    if (!page || !page->run)
        return;
    hide();
    const std::uint16_t before = checksum(m_state.image);
    const int code = page->run(m_workspace, this);
    if (checksum(m_state.image) != before)
        m_lastRepair = {}; // the page's own undo history is gone with it; so is the repair's
    // Refreshed before showing again, since the page may have edited or saved the file.
    refreshSummary();
    checkDisk();
    show();
    // 0 from a page means that the session is ending.
    if (code == 0)
        endSession();
}

// Saves beside the game. Any error is shown, and the watch and the disk notice are brought up to
// date through afterSave.
SaveOutcome COverview::save()
{
    ui::WindowQuestions questions(context(), this);
    std::optional<Message> error;
    const SaveOutcome outcome = saveBesideGame(m_state, questions, error);
    afterSave(outcome, error);
    return outcome;
}

// Shared by save and save as. A reload means the image was replaced, so the map and the texts are
// rebuilt. The watch is always re-aimed, since the file path may have changed.
void COverview::afterSave(SaveOutcome outcome, const std::optional<Message>& error)
{
    if (error)
        showMessage(context(), this, *error);
    if (outcome == SaveOutcome::Reloaded) {
        renderGalaxyMap();
        applyLanguageTexts();
    }
    watchFile();
    checkDisk();
}

// A restored backup replaces the image, so the map and the texts are rebuilt as after a reload;
// the watch and notice follow either way.
void COverview::showBackups()
{
    COverview_Backups backups(context(), m_state, m_state.filePath, true, this);
    backups.exec();
    if (backups.restored()) {
        renderGalaxyMap();
        applyLanguageTexts();
    }
    watchFile();
    checkDisk();
}

void COverview::saveAs()
{
    ui::FileRequest request;
    request.title = context().text(kSaveAsTitle);
    request.filters = {context().filter(kSaveAsFilter, QStringLiteral("*.gam")),
        context().filter(kSaveAsAllFilter, QStringLiteral("*.*"))};
    // Presets the current file in the dialog.
    request.presetName = QString::fromStdString(m_state.filePath.string());
    request.confirmOverwrite = true;
    const auto path = context().prompt().saveFile(this, request);
    if (!path)
        return;
    // The name is used as typed: no extension is added.
    ui::WindowQuestions questions(context(), this);
    std::optional<Message> error;
    afterSave(saveBesideGameAs(m_state, path->toStdString(), questions, error), error);
}

// Asks about unsaved changes before posting the message. Yes saves first, No leaves without
// saving, and Cancel or closing the question stays in the hub.
void COverview::leave(int message)
{
    if (hasUnsavedChanges(m_state)) {
        switch (context().ask(this, kUnsavedQuestion, kWarningCaption, {}, ui::Buttons::YesNoCancel, ui::Icon::Warning,
            ui::Answer::Yes)) {
        case ui::Answer::Yes:
            // Leaves also when the save reported an error; stays when the user kept
            // a file the game changed and saved nothing.
            if (save() == SaveOutcome::Cancelled)
                return;
            break;
        case ui::Answer::No:
            break;
        default:
            return;
        }
    }
    post(message);
}

// Export asks only for a file name. A failed write is shown as a message and changes nothing in
// the hub.
void COverview::exportData()
{
    ui::FileRequest request;
    request.title = context().text(kExportTitle);
    request.filters = exchangeFilters(context());
    request.presetName = QStringLiteral("*.kse");
    request.confirmOverwrite = true;
    const auto path = context().prompt().saveFile(this, request);
    if (!path)
        return;
    if (auto error = exportTo(m_state, path->toStdString()))
        showMessage(context(), this, *error);
}

// Asks for the parts first, then for the file. Leaving either question returns before the image or
// the repair step is touched.
void COverview::importData()
{
    COverview_Import dialog(context(), this);
    const auto choice = dialog.choose();
    if (!choice)
        return;
    ui::FileRequest request;
    request.title = context().text(kImportTitle);
    request.filters = exchangeFilters(context());
    request.presetName = QStringLiteral("*.kse");
    const auto path = context().prompt().openFile(this, request);
    if (!path)
        return;
    // The summary is not recomputed: the next leave finds the change and asks.
    if (auto error = importFrom(m_state, path->toStdString(), *choice))
        showMessage(context(), this, *error);
    // The repair step is dropped after any import attempt, whether it reported an error or not.
    m_lastRepair = {};
}

// The state switches language first, the context follows it, and then the window's texts are
// redone from both.
void COverview::changeLanguage(int n)
{
    kesr::changeLanguage(m_state, n);
    context().followLanguage();
    applyLanguageTexts();
}

// The dialog may repair or undo on the image through the shared step, so the summary is redrawn
// once it closes.
void COverview::checkSave()
{
    COverview_Check check(context(), m_state, m_lastRepair, this);
    check.exec();
    refreshSummary();
}

// Takes back the last repair only while its bytes stand. On success the step is cleared, so a
// second Ctrl+Z reports nothing to undo.
void COverview::undoRepair()
{
    if (kesr::undoRepair(m_state.image, m_lastRepair)) {
        m_lastRepair = {};
        refreshSummary();
        setStatusText(0, context().text(checktext::kHubUndone));
    } else {
        setStatusText(0, context().text(checktext::kHubNothingToUndo));
    }
}

bool COverview::onShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Ctrl+Z with no other modifier; Ctrl+Shift+Z is passed on.
    if (key == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        undoRepair();
        return true;
    }
    return false;
}

bool COverview::interceptClick(int id)
{
    // The close box and Escape end the program, as "&Beenden" does.
    if (id != kCommandCancel)
        return false;
    leave(kMessageEnd);
    return true;
}

void COverview::onClick(int id)
{
    // Language items come first: ids from kMenuLanguage map to language numbers, so 10002 selects
    // language 2.
    if (id >= kMenuLanguage && id < kMenuLanguage + m_state.languageCount()) {
        changeLanguage(id - kMenuLanguage);
        return;
    }
    // Page buttons next. kMisc and kPoints are no page and fall through to the switch, where they
    // do nothing.
    if (findPage(id)) {
        openPage(id);
        return;
    }
    switch (id) {
    case kMisc:
    case kPoints:
        break; // these two have no page
    case kMenuSave:
        save();
        break;
    case kMenuSaveAs:
        saveAs();
        break;
    case kMenuBackups:
        showBackups();
        break;
    case kBack:
        leave(kMessageSwitch);
        break;
    case kMenuEnd:
        leave(kMessageEnd);
        break;
    case kMenuInfo: {
        CAbout about(context(), m_state, this);
        about.exec();
        break;
    }
    case kMenuCheck:
        checkSave();
        break;
    case kMenuExport:
        exportData();
        break;
    case kMenuImport:
        importData();
        break;
    default:
        break;
    }
}

// Enter and Return never reach the default handling. A hidden hub is shown again instead.
bool COverview::onInput(const ui::InputEvent& input)
{
    if (input.kind == ui::InputEvent::Kind::KeyDown && (input.key == Qt::Key_Return || input.key == Qt::Key_Enter)) {
        if (isHidden())
            show();
        return true;
    }
    return false;
}

} // namespace kesr
