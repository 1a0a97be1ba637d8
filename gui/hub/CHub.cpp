/*
 * Runs the editor's main window for one open save. It shows a summary of the save image, opens the
 * editing pages, and drives saving, backups, comparison, scripts, import and export, the save
 * check and a record search. The shared EditorState holds both the current image and the last
 * saved image. Each action that may change the image ends by refreshing the summary, title and
 * unsaved count. Two undo sources are kept: m_steps, a stack of hub steps that Ctrl+Z takes first,
 * and m_lastRepair, a single repair or import; changes made elsewhere clear one or both. A watcher
 * on the save and its folder starts a delayed disk check, and its notice holds the help bar's
 * second part until the file matches again.
 */
#include "hub/CHub.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>

#include "hub/Commands.h"
#include "ui/MapSurfaces.h"
#include "app/Messages.h"
#include "core/Cp1252.h"
#include "hub/EditorState.h"
#include "core/Cp1252.h"
#include "records/ImageOps.h"
#include "core/Random.h"
#include "hub/CHub_Backups.h"
#include "hub/CHub_Changes.h"
#include "hub/CHub_Check.h"
#include "hub/CHub_Import.h"
#include "hub/FileTexts.h"
#include "hub/CAbout.h"
#include "hub/Hub.h"
#include "hub/OpenSave.h"
#include "hub/Pages.h"
#include "hub/Summary.h"
#include "script/Compare.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Settings.h"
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
// Filter names for the exchange files are cut to this many characters before they reach the file
// dialog.
constexpr int kExchangeFilterLength = 39;
constexpr int kFirstLanguageName = 2275;
constexpr int kNoticeWidth = 150; // the help bar's second part while it shows a notice
constexpr int kPlainWidth = 100;
// Each watcher signal restarts the single-shot timer, so a burst of signals gives one disk check
// this long after the last signal.
constexpr int kRecheckDelayMs = 250;
constexpr int kUnsavedWidth = 300; // the help bar's second part while it counts unsaved changes

// Export and import offer the same two filters: exchange files first, then all files.
std::vector<ui::FileFilter> exchangeFilters(const ui::Context& context)
{
    return {{context.text(kExportFilter).left(kExchangeFilterLength), QStringLiteral("*.kse")},
        {context.text(kExportAllFilter).left(kExchangeFilterLength), QStringLiteral("*.*")}};
}

} // namespace

CHub::CHub(ui::Workspace& workspace)
    : ui::Window(workspace.context, kTemplate)
    , m_workspace(workspace)
    , m_state(workspace.state)
{
    openInHub(m_state);
    setWindowIcon(ui::programIcon());
    // A page button stays disabled until its page is built.
    for (const PageEntry& page : pageTable())
        setItemEnabled(page.button, page.run != nullptr);
    // These two open nothing: they stay disabled, and their help says why.
    for (const int button : {kMisc, kPoints}) {
        setItemEnabled(button, false);
        setHelpText(button, text::kNoPageHelp);
    }
    // Rows of the search list are painted by drawHit, which finds the hit through the row's index
    // into m_hits.
    setRowPainter(kSearchList, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        drawHit(painter, row, index, rowState.selected);
    });
    // The list starts hidden. updateSearch shows it only while the search field holds more than
    // spaces.
    showSearchList(false);
    applyLanguageTexts();
    // Pages save through the hub: the handler runs save or saveAs with the page as dialog parent.
    // The destructor clears the handler again, so no page can call into a hub that is gone.
    context().setSaveHandler([this](QWidget* page, bool saveAs) { return saveForPage(page, saveAs); });
    // The menu names the keys that save from the hub and from every page.
    for (const auto& [command, keys] : {std::pair{kMenuSave, QKeySequence(QKeySequence::Save)},
             std::pair{kMenuSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}}) {
        if (QAction* action = menuItem(command)) {
            action->setShortcut(keys);
            // With WidgetShortcut the key works only while the action's own widget has focus. The
            // save keys themselves are handled in onShortcut.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
    }
    ui::centerOnScreen(this);

    m_watch = new QFileSystemWatcher(this);
    // Single-shot, so a restart from the watcher postpones the check instead of queueing a second
    // one.
    m_recheck.setSingleShot(true);
    m_recheck.setInterval(kRecheckDelayMs);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        checkDisk();
        watchFile(); // a rename over the file ends the watch of the old one
    });
    connect(m_watch, &QFileSystemWatcher::fileChanged, this, [this] { m_recheck.start(); });
    connect(m_watch, &QFileSystemWatcher::directoryChanged, this, [this] { m_recheck.start(); });
    // Only paths that exist now are watched. A file that is missing now is picked up by a later
    // call once it appears.
    watchFile();
    // A save with broken records shows odd numbers in the summary: the help bar says why.
    showOpeningNotice();
}

// The notice text is kept in m_openingNotice. applyLanguageTexts compares it with the help bar to
// tell whether it is still shown.
void CHub::showOpeningNotice()
{
    if (const std::string notice = openingCheckNotice(m_state.image, m_state.texts); !notice.empty()) {
        m_openingNotice = ui::fromCp1252(notice);
        setStatusText(0, m_openingNotice);
    }
}

CHub::~CHub() { context().setSaveHandler({}); }

// Keeps the watcher on exactly the save file and its folder. Every other watched path is dropped,
// for example the old file after a Save As under a new name. Wanted paths are added only when they
// exist and are not watched yet, so calling this again is harmless.
void CHub::watchFile()
{
    // The file itself for writes in place, its folder for a rename over it or its removal.
    const QString file = QString::fromStdString(m_state.stampPath.string());
    const QString folder = QString::fromStdString(m_state.stampPath.parent_path().string());
    const QStringList wanted{file, folder};
    QStringList stale;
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

// Returns the change so that callers can act on it. The notice is redrawn only when the change
// differs from the one on screen.
DiskChange CHub::checkDisk()
{
    const DiskChange change = diskChange(m_state);
    showDiskNotice(change);
    return change;
}

void CHub::showDiskNotice(DiskChange change)
{
    // The change already on screen is not drawn again. applyLanguageTexts resets m_notice first to
    // force a redraw.
    if (change == m_notice)
        return;
    m_notice = change;
    // Back to no change: the bar gets its plain layout and both parts are emptied. The unsaved
    // count then takes the second part again.
    if (change == DiskChange::None) {
        setStatusParts({-kPlainWidth, 0});
        setStatusText(0, QString());
        setStatusText(1, QString());
        showUnsaved();
        return;
    }
    const bool missing = change == DiskChange::Missing;
    const int notice = missing ? text::kMissingNotice : text::kChangedNotice;
    // The first part is the help text's and changes with the mouse; the second keeps the notice.
    setStatusParts({-kNoticeWidth, 0});
    showNotice(notice, {});
    setStatusText(1, context().text(missing ? text::kMissingShort : text::kChangedShort));
    // While a page is open the hub is hidden: the page's help bar says it at once too.
    if (auto* page = qobject_cast<ui::Window*>(QApplication::activeWindow()); page && page != this)
        page->showNotice(notice, {});
}

// Only stored here; run starts the import once the window is on the screen.
void CHub::importOnOpen(const QString& file) { m_importOnOpen = file; }

int CHub::run()
{
    show();
    if (m_importOnOpen) {
        // Once the hub stands on the screen, so that the import dialog has it as its parent.
        QTimer::singleShot(0, this, [this] {
            // std::exchange empties the member before the import starts, so the import runs at
            // most once.
            const QString file = *std::exchange(m_importOnOpen, std::nullopt);
            importData(file);
        });
    }
    // Blocks in the hub's loop until something ends it, and hands back that loop's result.
    return runLoop(ui::kHubLoop);
}

void CHub::renderGalaxyMap()
{
    // The pages that show the galaxy start from the map of the save as opened. The hub
    // shows no map itself: it is drawn when the first page is opened, not before the
    // hub's first paint.
    if (!m_mapDue)
        return;
    // Drawn once for each image. afterSave sets m_mapDue again after a reload, and showBackups
    // does so after a restore.
    m_mapDue = false;
    ui::renderMapBackground(m_workspace.surfaces, m_state.image, false);
    ui::redrawWorkingMap(m_workspace.surfaces, m_state.image, {false, -2, -1, false});
}

void CHub::buildLanguageMenu()
{
    QMenu* languages = menu(kLanguageMenu);
    if (!languages)
        return;
    // Entry 0 is never added or removed here. Entries 1 to 99 left by an earlier build are removed
    // first, so a rebuild does not add them twice.
    for (int k = 1; k < 100; ++k)
        if (menuItem(kMenuLanguage + k))
            removeMenuItem(kMenuLanguage + k);
    for (int k = 1; k < m_state.languageCount(); ++k)
        addMenuItem(languages, kMenuLanguage + k, context().text(kFirstLanguageName + k));
    // Every entry, the first included, gets its name in the current language, and only the hub's
    // language is checked.
    for (int k = 0; k < m_state.languageCount(); ++k) {
        setMenuText(kMenuLanguage + k, context().text(kFirstLanguageName + k));
        setMenuChecked(kMenuLanguage + k, k == m_state.hubLanguage);
    }
}

void CHub::applyLanguageTexts()
{
    applyTexts();
    // The menu names the search's key in the toolkit's own words.
    if (QAction* find = menuItem(kMenuFind))
        find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    buildLanguageMenu();
    // Summary lines, title and unsaved count are rebuilt from the new texts.
    refreshSummary();
    // The notices of the file on disk and of the opening check in the new language.
    if (m_notice != DiskChange::None) {
        // m_notice is cleared first because showDiskNotice ignores the change already shown. For
        // example, Changed is redrawn by going Changed, then None, then Changed.
        const DiskChange shown = m_notice;
        m_notice = DiskChange::None;
        showDiskNotice(shown);
    } else if (!m_openingNotice.isEmpty() && statusText(0) == m_openingNotice) {
        showOpeningNotice();
    }
    // The hits name their records in the language of the table.
    if (searchListShown())
        updateSearch();
}

void CHub::showTitle()
{
    const QString file = QString::fromStdString(m_state.filePath.filename().string());
    // [*] is Qt's mark for a modified window; setWindowModified shows it while there are unsaved
    // changes.
    setTitle(
        QStringLiteral("%1 (%2)[*]").arg(ui::uiFormat(m_state.texts, kTitleText, {saveName(m_state.image)}), file));
    setWindowModified(hasUnsavedChanges(m_state));
}

void CHub::refreshSummary()
{
    const auto lines = summaryLines(summarize(m_state.image), m_state.texts);
    // Line i goes to item kFirstSummary + i, so the order of summaryLines decides which item shows
    // which line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        setText(kFirstSummary + static_cast<int>(i), ui::fromCp1252(lines[i]));
    showTitle();
    showUnsaved();
}

void CHub::showUnsaved()
{
    // A notice of the file on disk keeps the second part.
    if (m_notice != DiskChange::None)
        return;
    // Equal images need no comparison, and the second part goes back to its plain width, empty.
    if (m_state.savedImage == m_state.image) {
        setStatusParts({-kPlainWidth, 0});
        setStatusText(1, QString());
        return;
    }
    // Otherwise the images are compared, and the wider second part shows how many fields and how
    // many records differ.
    const script::Difference d = script::compareImages(script::registry(), m_state.savedImage, m_state.image);
    const ChangeList list = describeDifference(d, m_state.savedImage, m_state.image, m_state.texts);
    setStatusParts({-kUnsavedWidth, 0});
    setStatusText(
        1, context().format(changetext::kUnsavedNotice, {std::int64_t{list.fields}, std::int64_t{list.records}}));
}

void CHub::openPage(int button, std::optional<RecordId> at)
{
    const PageEntry* page = findPage(button);
    // A button with no entry or no built page opens nothing.
    if (!page || !page->run)
        return;
    renderGalaxyMap();
    // The hub stays hidden while any page runs, and comes back only after the last hand-over.
    hide();
    // The hidden hub's pixels: Qt keeps them with the window, and paints the whole
    // hub again at its size when it next shows.
    if (QBackingStore* store = backingStore())
        store->resize(QSize(1, 1));
    // The checksums before and after the pages tell whether any of them changed the image.
    const std::uint16_t before = checksum(m_state.image);
    std::optional<RecordId> next;
    int code = page->run(m_workspace, this, at, &next);
    // A page may hand over to the page that edits another record (a colony's planet).
    for (int hops = 0; code == 1 && next && hops < 4; ++hops) {
        const PageEntry* other = pageFor(next->subject);
        if (!other || !other->run)
            break;
        const RecordId record = *next;
        next.reset();
        code = other->run(m_workspace, this, record, &next);
    }
    if (checksum(m_state.image) != before) {
        m_lastRepair = {}; // the page's own undo history is gone with it; so are the hub's steps
        m_steps.clear();
    }
    refreshSummary();
    // The page may have renamed, moved or deleted what the hits name.
    if (searchListShown())
        updateSearch();
    // The file may have changed on disk while the page was open, so it is checked before the hub
    // shows again.
    checkDisk();
    show();
    // Code 0 from the last page ends the session once the hub is back.
    if (code == 0)
        endSession();
}

SaveOutcome CHub::save()
{
    // While a page saves through the hub, the questions and messages are parented to that page.
    QWidget* parent = m_saveParent ? m_saveParent : this;
    ui::WindowQuestions questions(context(), parent);
    std::optional<Message> error;
    const SaveOutcome outcome = saveBesideGame(m_state, questions, error);
    afterSave(outcome, error);
    return outcome;
}

void CHub::showFileNotice(int textId, const std::vector<PlaceholderValue>& args)
{
    showNotice(textId, args);
    // While a page is open the hub is hidden: the page that asked says it too.
    if (auto* page = qobject_cast<ui::Window*>(m_saveParent); page && page != this)
        page->showNotice(textId, args);
}

void CHub::afterSave(SaveOutcome outcome, const std::optional<Message>& error)
{
    QWidget* parent = m_saveParent ? m_saveParent : this;
    if (error)
        showMessage(context(), parent, *error);
    // A reload replaces the image: the map is due again, and texts, menu and summary are redone.
    if (outcome == SaveOutcome::Reloaded) {
        m_mapDue = true;
        applyLanguageTexts();
    }
    // The file name is converted to Cp1252 for the notice's placeholder.
    const std::string file = utf8ToCp1252(m_state.filePath.filename().string());
    if (outcome == SaveOutcome::Saved)
        showFileNotice(text::kSavedNotice, {file});
    else if (outcome == SaveOutcome::Failed)
        showFileNotice(text::kNotSavedNotice, {error ? error->text(m_state.texts) : file});
    showTitle();
    showUnsaved();
    // Save As may have moved the file, so the watcher follows the new path and the disk is checked
    // again.
    watchFile();
    checkDisk();
}

bool CHub::saveForPage(QWidget* page, bool saveAs)
{
    // A copy of the image before the save lets the result tell whether the save left a different
    // image.
    const SaveImage before = m_state.image;
    // m_saveParent is set only for this call, so that save, saveAs and afterSave use the page as
    // their parent.
    m_saveParent = page;
    if (saveAs)
        this->saveAs();
    else
        save();
    m_saveParent = nullptr;
    return !(m_state.image == before);
}

void CHub::showBackups()
{
    CHub_Backups backups(context(), m_state, m_state.filePath, true, this);
    const int code = backups.exec();
    // A restored backup replaces the image. Both undo sources are dropped, and the map and texts
    // are redone.
    if (backups.restored()) {
        m_steps.clear();
        m_lastRepair = {};
        m_mapDue = true;
        applyLanguageTexts();
    }
    watchFile();
    checkDisk();
    // The backups window may close asking for a comparison with one of the backup files.
    if (code == CHub_Backups::kCompare && backups.compareFile())
        compareWith(*backups.compareFile());
}

void CHub::openPageAt(const std::string& table, int index)
{
    // The script tables' records by the subject of the page that edits them; the
    // diplomacy of a civilization is shown with the civilization.
    struct TableSubject {
        std::string_view table;
        Subject subject;
    };
    static constexpr TableSubject kSubjects[]
        = {{"star", Subject::System}, {"planet", Subject::Planet}, {"colony", Subject::Colony}, {"ship", Subject::Ship},
            {"leader", Subject::Leader}, {"player", Subject::Civilization}, {"diplomacy", Subject::Civilization}};
    // Table names must match exactly. A listed table whose subject has no page opens nothing and
    // does not fall back.
    for (const TableSubject& t : kSubjects) {
        if (t.table == table) {
            if (const PageEntry* page = pageFor(t.subject))
                openPage(page->button, RecordId{t.subject, index});
            return;
        }
    }
    // Nebulae and the save's own fields are on the star systems page.
    openPage(kStars, std::nullopt);
}

void CHub::showChanges()
{
    // The changes window opens again after each record it opens, so the user comes back to the
    // list. Any other way of closing it ends the loop.
    for (;;) {
        CHub_Changes window(context(), m_state, m_steps, this);
        if (window.exec() != CHub_Changes::kOpenRecord)
            break;
        const std::string table = window.openTable();
        const int index = window.openIndex();
        openPageAt(table, index);
        // The session may be ending: then no window comes back.
        if (!isVisible())
            break;
    }
    refreshSummary();
}

void CHub::chooseAndCompare()
{
    ui::FileRequest request;
    request.title = context().text(changetext::kCompareDialogTitle);
    request.filters = {context().filter(changetext::kSaveFilter, QStringLiteral("*.gam")),
        context().filter(changetext::kAllFilter, QStringLiteral("*.*"))};
    // The other slots of the game's folder come first.
    request.presetName = QString::fromStdString(m_state.filePath.parent_path().string());
    if (const auto path = context().prompt().openFile(this, request))
        compareWith(path->toStdString());
}

void CHub::compareWith(const std::filesystem::path& file)
{
    std::optional<Message> error;
    std::optional<SaveImage> other = readForComparison(m_state, file, error);
    // No image and no error means there is nothing to report, so the call just returns.
    if (!other) {
        if (error)
            showMessage(context(), this, *error);
        return;
    }
    const std::size_t stepsBefore = m_steps.size();
    CHub_Changes window(
        context(), m_state, m_steps, std::move(*other), QString::fromStdString(file.filename().string()), this);
    window.exec();
    // Steps applied in the window grow m_steps. The single repair can then no longer be undone
    // safely, so it is dropped.
    if (m_steps.size() != stepsBefore)
        m_lastRepair = {};
    refreshSummary();
}

void CHub::chooseAndRunScript()
{
    ui::FileRequest request;
    request.title = context().text(changetext::kScriptDialogTitle);
    request.filters = {context().filter(changetext::kScriptFilter, QStringLiteral("*.txt")),
        context().filter(changetext::kAllFilter, QStringLiteral("*.*"))};
    // The examples that come with the editor are offered first.
    if (const auto examples = exampleScriptFolder(m_state.paths.folder))
        request.presetName = QString::fromStdString(examples->string() + "/");
    if (const auto path = context().prompt().openFile(this, request))
        runScriptFile(path->toStdString());
}

void CHub::runScriptFile(const std::filesystem::path& file)
{
    const auto lines = readScriptFile(file);
    if (!lines) {
        context().ask(this, changetext::kScriptUnreadable, changetext::kScriptErrorCaption,
            {utf8ToCp1252(file.string())}, ui::Buttons::Ok, ui::Icon::Error, ui::Answer::Ok);
        return;
    }
    // A preview that is dropped leaves the program's random generator as it was.
    const Random randomBefore = programRandom();
    ui::WindowQuestions questions(context(), this);
    ScriptPreview preview = previewScript(script::registry(), m_state.image, *lines, m_state.texts, &questions);
    // A failing preview is reported with its text, and no changes window opens.
    if (!preview.run.ok()) {
        context().ask(this, changetext::kScriptError, changetext::kScriptErrorCaption,
            {utf8ToCp1252(preview.run.failure->text())}, ui::Buttons::Ok, ui::Icon::Error, ui::Answer::Ok);
        return;
    }
    CHub_Changes window(
        context(), m_state, m_steps, std::move(preview), QString::fromStdString(file.filename().string()), this);
    // Only kApplied keeps the script's changes and its random draws. Every other close puts the
    // generator back as it was.
    if (window.exec() == CHub_Changes::kApplied) {
        m_lastRepair = {};
        showNotice(changetext::kHubScriptApplied, {});
    } else {
        programRandom() = randomBefore;
    }
    refreshSummary();
}

SaveOutcome CHub::saveAs()
{
    ui::FileRequest request;
    request.title = context().text(kSaveAsTitle);
    request.filters = {context().filter(kSaveAsFilter, QStringLiteral("*.gam")),
        context().filter(kSaveAsAllFilter, QStringLiteral("*.*"))};
    // The dialog starts at the current file's full path.
    request.presetName = QString::fromStdString(m_state.filePath.string());
    request.confirmOverwrite = true;
    QWidget* parent = m_saveParent ? m_saveParent : this;
    const auto path = context().prompt().saveFile(parent, request);
    if (!path)
        return SaveOutcome::Cancelled;
    // The name is used as typed: no extension is added.
    ui::WindowQuestions questions(context(), parent);
    std::optional<Message> error;
    const SaveOutcome outcome = saveBesideGameAs(m_state, path->toStdString(), questions, error);
    afterSave(outcome, error);
    return outcome;
}

void CHub::leave(int message)
{
    if (hasUnsavedChanges(m_state)) {
        ui::MessageRequest request;
        request.text = context().text(kUnsavedQuestion);
        request.caption = context().text(kWarningCaption);
        request.buttons = ui::Buttons::YesNoCancel;
        request.icon = ui::Icon::Warning;
        request.defaultButton = ui::Answer::Yes;
        // What would be lost, before the user decides; the question comes back after.
        request.extraButton = context().text(changetext::kShowChanges);
        request.onExtra = [this] { showChanges(); };
        // Yes saves first, No leaves without saving, and Cancel or closing the box stays.
        switch (context().prompt().message(this, request)) {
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
    // The message is posted only once the unsaved question, if any, has allowed leaving.
    post(message);
}

void CHub::exportData()
{
    ui::FileRequest request;
    request.title = context().text(kExportTitle);
    request.filters = exchangeFilters(context());
    request.presetName = QStringLiteral("*.kse");
    request.confirmOverwrite = true;
    const auto path = context().prompt().saveFile(this, request);
    if (!path)
        return;
    const std::string file = utf8ToCp1252(std::filesystem::path(path->toStdString()).filename().string());
    // exportTo returns an error or nothing. Either way the help bar names the file afterwards.
    if (auto error = exportTo(m_state, path->toStdString())) {
        showMessage(context(), this, *error);
        showFileNotice(text::kNotExportedNotice, {file});
    } else {
        showFileNotice(text::kExportedNotice, {file});
    }
}

void CHub::importData(const std::optional<QString>& file)
{
    CHub_Import dialog(context(), this);
    // Cancelling the choice of parts stops before any file is asked for.
    const auto choice = dialog.choose();
    if (!choice)
        return;
    std::optional<QString> path = file;
    // A file set by importOnOpen skips the file dialog.
    if (!path) {
        ui::FileRequest request;
        request.title = context().text(kImportTitle);
        request.filters = exchangeFilters(context());
        request.presetName = QStringLiteral("*.kse");
        path = context().prompt().openFile(this, request);
    }
    if (!path)
        return;
    const std::string fileName = utf8ToCp1252(std::filesystem::path(path->toStdString()).filename().string());
    ui::WindowQuestions questions(context(), this);
    const ImportReport report = importAsking(m_state, path->toStdString(), *choice, questions);
    if (report.error) {
        showMessage(context(), this, *report.error);
        showFileNotice(text::kNotImportedNotice, {fileName});
        return;
    }
    // When the user declined a question there is no message, only the not-imported notice.
    if (report.declined) {
        showFileNotice(text::kNotImportedNotice, {fileName});
        return;
    }
    // One step of the hub, which Ctrl+Z takes back as it does the check window's repairs.
    m_steps.clear();
    // Empty repairs mark this step as an import, and undoRepair picks its notice by that.
    m_lastRepair = {{}, report.runs};
    showFileNotice(text::kImportedNotice, {report.parts, fileName});
    showTitle();
    showUnsaved();
}

void CHub::changeLanguage(int n)
{
    kesr::changeLanguage(m_state, n);
    context().followLanguage();
    applyLanguageTexts();
    // The setting is stored only when the change took effect, that is, when the hub's language is
    // now n.
    if (m_state.hubLanguage == n)
        ui::settings::setLanguage(n);
}

void CHub::checkSave()
{
    const std::uint16_t before = checksum(m_state.image);
    // The check window may set m_lastRepair. A changed checksum makes the hub steps stale, so they
    // are dropped.
    CHub_Check check(context(), m_state, m_lastRepair, this);
    check.exec();
    if (checksum(m_state.image) != before)
        m_steps.clear();
    refreshSummary();
}

void CHub::undoRepair()
{
    // The newest hub step goes first, and only while its bytes still allow it. For example, with
    // two steps, two Ctrl+Z undo them in reverse order, and a third reaches m_lastRepair.
    if (!m_steps.empty() && canUndoStep(m_state.image, m_steps.back())) {
        undoStep(m_state.image, m_steps.back());
        m_steps.pop_back();
        refreshSummary();
        showNotice(changetext::kHubUndone, {});
        return;
    }
    m_steps.clear(); // steps whose bytes were changed since cannot come back
    // An import's step has bytes but no repairs.
    const int undone = m_lastRepair.repairs.empty() ? text::kImportUndone : checktext::kHubUndone;
    // kesr::undoRepair reports whether anything came back. Only then is the repair forgotten and
    // the summary redone.
    if (kesr::undoRepair(m_state.image, m_lastRepair)) {
        m_lastRepair = {};
        refreshSummary();
        showNotice(undone, {});
    } else {
        showNotice(checktext::kHubNothingToUndo, {});
    }
}

// ---- the search

bool CHub::searchListShown() const { return item(kSearchList) && !item(kSearchList)->isHidden(); }

void CHub::showSearchList(bool on)
{
    setItemVisible(kSearchList, on);
    if (on)
        item(kSearchList)->raise(); // over the summary and the buttons
}

void CHub::focusSearch()
{
    if (auto* field = itemAs<QLineEdit>(kSearchField)) {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    }
    // An existing query is run again, so that the list shows hits for the image as it is now.
    if (!text(kSearchField).trimmed().isEmpty())
        updateSearch();
}

void CHub::updateSearch(bool keepRow)
{
    const std::string query = ui::toCp1252(text(kSearchField));
    m_hits = search::find(m_state.image, m_state.texts, m_state.chars, query);
    // keepRow keeps the current row, raised to 0 when none is current. Typing passes false and
    // starts at the top.
    const int current = keepRow ? std::max(0, currentRow(kSearchList)) : 0;
    clearRows(kSearchList);
    for (std::size_t i = 0; i < m_hits.size(); ++i)
        addRow(kSearchList, ui::fromCp1252(m_hits[i].text), static_cast<std::int64_t>(i));
    const bool any = !m_hits.empty();
    // With no hits, one row with the no-hit text and data -1 is added. It is left unselected, and
    // drawHit paints it greyed.
    if (!any)
        addRow(kSearchList, context().text(search::text::kNoHit), -1);
    // The kept row is clamped to the new list. For example, row 7 kept with 5 hits becomes row 4.
    setCurrentRow(kSearchList, any ? std::min(current, rowCount(kSearchList) - 1) : -1);
    showSearchList(!text(kSearchField).trimmed().isEmpty());
    // While a disk notice is shown, the first part keeps it and the hit count is not written.
    if (m_notice == DiskChange::None)
        setStatusText(0,
            searchListShown() ? context().format(search::text::kHitCount, {static_cast<std::int64_t>(m_hits.size())})
                              : QString());
}

void CHub::openHit(int row)
{
    // Rows outside the hits open nothing, and that includes the lone no-hit row, whose row 0 is
    // past an empty m_hits.
    if (row < 0 || row >= static_cast<int>(m_hits.size()))
        return;
    const RecordId record = m_hits[static_cast<std::size_t>(row)].record;
    if (const PageEntry* page = pageFor(record.subject))
        openPage(page->button, record);
}

bool CHub::searchKey(const ui::InputEvent& input)
{
    const bool inField = input.control == kSearchField;
    const bool enter = input.key == Qt::Key_Return || input.key == Qt::Key_Enter;
    // Escape first closes the list, and a second Escape empties the field. Otherwise it goes on to
    // the window.
    if (input.key == Qt::Key_Escape) {
        if (searchListShown()) {
            showSearchList(false);
            item(kSearchField)->setFocus();
            return true;
        }
        if (inField && !text(kSearchField).isEmpty()) {
            setText(kSearchField, QString());
            return true;
        }
        return false;
    }
    // In the list only Enter is taken: it opens the current hit.
    if (!inField) {
        if (!enter)
            return false;
        openHit(currentRow(kSearchList));
        return true;
    }
    // Enter in the field runs the search if the list is hidden, then opens the current hit, or the
    // first hit when none is current.
    if (enter) {
        if (!searchListShown())
            updateSearch();
        openHit(std::max(0, currentRow(kSearchList)));
        return true;
    }
    const int rows = rowCount(kSearchList);
    int step = 0;
    switch (input.key) {
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_PageDown:
        step = 10;
        break;
    case Qt::Key_PageUp:
        step = -10;
        break;
    default:
        return false;
    }
    // With the list hidden, a downward key with a query runs the search and shows the list. Other
    // moves are swallowed.
    if (!searchListShown()) {
        if (step > 0 && !text(kSearchField).trimmed().isEmpty())
            updateSearch();
        return true;
    }
    if (!m_hits.empty()) {
        // For example, current row 3 with 8 rows: PageDown gives 13, clamped to 7.
        const int row = std::clamp(currentRow(kSearchList) + step, 0, rows - 1);
        setCurrentRow(kSearchList, row);
        scrollToRow(kSearchList, row);
    }
    return true;
}

void CHub::drawHit(QPainter& painter, const QRect& row, int index, bool selected) const
{
    const QPalette& palette = item(kSearchList)->palette();
    painter.fillRect(row, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const QColor textColour = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect inner = row.adjusted(6, 0, -6, 0);
    // An index outside the hits is the no-hit row: its text, from row 0, is drawn in the
    // placeholder colour.
    if (index < 0 || index >= static_cast<int>(m_hits.size())) {
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rowText(kSearchList, 0));
        return;
    }
    const search::Hit& hit = m_hits[static_cast<std::size_t>(index)];
    // The record's number at the right, as "#12" finds it.
    const QString number = QStringLiteral("#%1").arg(hit.record.index);
    // The number column is as wide as "#000" plus 4 pixels on every row, so the names line up.
    const int numberWidth = painter.fontMetrics().horizontalAdvance(QStringLiteral("#000")) + 4;
    painter.setPen(selected ? textColour : palette.color(QPalette::PlaceholderText));
    painter.drawText(QRect(inner.right() - numberWidth, inner.top(), numberWidth, inner.height()),
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, number);
    painter.setPen(textColour);
    // The name gets the rest, 6 pixels short of the number, and is cut with an ellipsis to fit.
    const QRect words = inner.adjusted(0, 0, -numberWidth - 6, 0);
    painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(ui::fromCp1252(hit.text), Qt::ElideRight, words.width()));
}

void CHub::onEdit(int id)
{
    // Each edit of the field searches again from the first row.
    if (id == kSearchField)
        updateSearch(false);
}

void CHub::onDoubleClick(int id)
{
    if (id == kSearchList)
        openHit(currentRow(kSearchList));
}

bool CHub::onShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // The modifiers must match exactly; for example, Ctrl+Alt+F does not focus the search.
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        focusSearch();
        return true;
    }
    if (key == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        undoRepair();
        return true;
    }
    if (key == Qt::Key_S
        && (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (modifiers & Qt::ShiftModifier)
            saveAs();
        else
            save();
        return true;
    }
    if (key == Qt::Key_D && modifiers == Qt::ControlModifier) {
        showChanges();
        return true;
    }
    return false;
}

bool CHub::interceptClick(int id)
{
    // The close box and Escape end the program, as "&Beenden" does.
    if (id != kCommandCancel)
        return false;
    leave(kMessageEnd);
    return true;
}

void CHub::onClick(int id)
{
    // Language entries are kMenuLanguage plus the language number; for example, the third language
    // is kMenuLanguage + 2.
    if (id >= kMenuLanguage && id < kMenuLanguage + m_state.languageCount()) {
        changeLanguage(id - kMenuLanguage);
        return;
    }
    // Page buttons are tried before the named commands.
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
    case kMenuChanges:
        showChanges();
        break;
    case kMenuCompare:
        chooseAndCompare();
        break;
    case kMenuScript:
        chooseAndRunScript();
        break;
    case kMenuFind:
        focusSearch();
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

bool CHub::onInput(const ui::InputEvent& input)
{
    const bool searching = input.control == kSearchField || input.control == kSearchList;
    // Keys in the field or the list go to searchKey first. What it does not take goes on.
    if (input.kind == ui::InputEvent::Kind::KeyDown && searching && searchKey(input))
        return true;
    // A click anywhere else closes the list, as a drop-down list closes.
    if (input.kind == ui::InputEvent::Kind::ButtonDown && !searching && searchListShown())
        showSearchList(false);
    // Enter not taken by the search stops here, and shows the hub again if it is hidden.
    if (input.kind == ui::InputEvent::Kind::KeyDown && (input.key == Qt::Key_Return || input.key == Qt::Key_Enter)) {
        if (isHidden())
            show();
        return true;
    }
    return false;
}

} // namespace kesr
