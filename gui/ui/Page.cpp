/*
 * A page edits the workspace's save image in place and keeps a shadow copy of it. When an
 * outermost edit scope ends, the bytes that differ between shadow and image are recorded in the
 * undo history, copied into the shadow and announced to the page and its live companions as
 * changed runs. Next to each undo step the page keeps its own state from before and after the
 * edit, which undo and redo restore. A backup taken from the shadow before the first change, and
 * reset by Apply, is what cancelling works from; the checksum taken when the page opened decides
 * whether closing has to ask. Companions follow the page's current record, receive its refreshes
 * and shortcuts, and are deleted with it.
 */
#include "ui/Page.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>

#include "records/ImageOps.h"
#include "ui/Context.h"
#include "ui/Settings.h"

namespace kesr::ui {

// ---- page

Page::Page(Workspace& workspace, int templateNumber, QWidget* parent)
    : Window(workspace.context, templateNumber, parent)
    , m_workspace(workspace)
    , m_shadow(workspace.state.image)
    , m_checksum(checksum(workspace.state.image))
{
    // A page stands for the editor while the hub is hidden.
    setWindowFlag(Qt::WindowMinimizeButtonHint);
}

// Companions that are already gone leave a null QPointer, and deleting a null pointer does
// nothing.
Page::~Page()
{
    // Companions go first, while the page they refer to is still whole.
    for (const QPointer<Companion>& companion : m_companions)
        delete companion.data();
}

// Blocks until finish posts the quit; the page's companions are hidden together with it.
int Page::run()
{
    show();
    raise();
    activateWindow();
    const int code = runLoop(kPageLoop);
    for (const QPointer<Companion>& companion : m_companions) {
        if (companion)
            companion->hide();
    }
    hide();
    return code;
}

// By default a page cannot open a record itself.
bool Page::openAt(RecordId) { return false; }

// The record is kept for whoever runs the page, and the page closes as with OK, keeping its edits.
void Page::openElsewhere(RecordId record)
{
    m_handOff = record;
    keepAndClose();
}

void Page::setSaveTitle(int textId)
{
    // Qt's mark of unsaved changes, as the hub's title carries it.
    setTitle(context().format(textId, {saveName(image())}) + QStringLiteral("[*]"));
    // Sets the unsaved mark by comparing the image's checksum with the checksum stored for the
    // save.
    showModified();
}

void Page::showModified() { setWindowModified(checksum(image()) != state().storedChecksum); }

void Page::saveFromPage(bool saveAs)
{
    // Without a handler from the hub nothing happens, not even an Apply.
    if (!context().hasSaveHandler())
        return;
    // Apply commits the pending fields and moves the backup to the image before the save reads it.
    apply();
    if (context().save(this, saveAs)) {
        // The save compacted the tables or read the file again: what the page and
        // its history hold no longer matches the image.
        const std::vector<ByteRun> runs = differences(m_shadow, image());
        m_backup.reset();
        m_shadow = image();
        m_checksum = checksum(image());
        m_history.clear();
        notify({runs, -1, true});
    }
    showModified();
}

void Page::refresh(const Changes&) { }
void Page::beforeKeep() { }
std::any Page::pageState() const { return {}; }
void Page::restorePageState(const std::any&) { }

Page::EditScope::EditScope(Page& page, Window& source, EditKey key)
    : m_page(page)
    , m_source(source)
    , m_key(key)
{
    // Only the outermost scope saves the page state, so nested scopes make one edit: depth goes 0,
    // 1, 2, and nothing is recorded until it falls back to 0.
    if (m_page.m_editDepth++ == 0)
        m_page.m_stateBefore = m_page.pageState();
}

Page::EditScope::~EditScope()
{
    if (--m_page.m_editDepth == 0)
        m_page.finishEdit(m_source, m_key);
}

void Page::finishEdit(Window& source, EditKey key)
{
    // Comparing the undo depth before and after tells the three outcomes apart: a new step, a
    // merged step that was cancelled out, or a merge into the last step.
    const std::size_t depth = m_history.undoDepth();
    const std::vector<ByteRun> runs = m_history.record(m_shadow, image(), key, source.helpText(key.control));
    // When no byte changed, nothing is recorded or announced and the saved page state is thrown
    // away.
    if (runs.empty())
        return;
    std::any state = pageState();
    // Any new edit drops the states that redo would have restored.
    m_redoStates.clear();
    if (m_history.undoDepth() > depth)
        m_undoStates.push_back({std::move(m_stateBefore), std::move(state)});
    else if (m_history.undoDepth() < depth && !m_undoStates.empty())
        m_undoStates.pop_back(); // the merged keystrokes came back to where the step began
    else if (!m_undoStates.empty())
        m_undoStates.back().after = std::move(state);
    // Taken before the shadow catches up, so the backup holds the image as it was before this
    // edit.
    separateBackup();
    // Copying the runs makes the shadow equal the image again, ready for the next comparison.
    for (const ByteRun& run : runs)
        std::copy(run.after.begin(), run.after.end(), m_shadow.data() + run.offset);
    // The field the user is typing in keeps its text while everything refreshes.
    source.m_keptText = key.control;
    notify({runs, key.control, false});
    // The kept field lasts only for this notification.
    source.m_keptText = kBackground - 1;
}

void Page::separateBackup()
{
    if (!m_backup)
        m_backup = m_shadow;
}

void Page::notify(const Changes& changes)
{
    // The title mark comes first, then the page, then each companion that is still alive.
    showModified();
    refresh(changes);
    for (const QPointer<Companion>& companion : m_companions) {
        if (companion)
            companion->refresh(changes);
    }
}

void Page::showStep(int textId, int label)
{
    // The label is looked up in the table directly, without the missing-text check that
    // Context::text makes.
    setStatusText(0, context().format(textId, {context().texts().text(label)}));
}

void Page::undo() { replay(false); }

void Page::redo() { replay(true); }

void Page::replay(bool forward)
{
    // Pending fields are written into the image first, so the history works on everything the user
    // has typed.
    commitAll();
    const UndoHistory::Step* step
        = forward ? m_history.redo(m_workspace.state.image) : m_history.undo(m_workspace.state.image);
    // With nothing left to undo or redo, only the status bar changes.
    if (!step) {
        setStatusText(0, context().text(forward ? kNothingToRedoText : kNothingToUndoText));
        return;
    }
    separateBackup();
    // The history has rewritten the image; the shadow follows it so that the next edit is compared
    // against the right bytes.
    m_shadow = image();
    auto& from = forward ? m_redoStates : m_undoStates;
    auto& to = forward ? m_undoStates : m_redoStates;
    // The page-state stacks move together with the history: redo restores a step's after state and
    // undo its before state.
    if (!from.empty()) {
        to.push_back(std::move(from.back()));
        from.pop_back();
        restorePageState(forward ? to.back().after : to.back().before);
    }
    showStep(forward ? kRedoneText : kUndoneText, step->label);
    notify({step->runs, -1, true});
}

bool Page::onShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Control shortcuts are handled, and none once the page has closed.
    const bool control = modifiers & Qt::ControlModifier;
    if (!control || m_closed)
        return false;
    if (key == Qt::Key_S) {
        saveFromPage(modifiers & Qt::ShiftModifier);
        return true;
    }
    if (key == Qt::Key_Z && !(modifiers & Qt::ShiftModifier)) {
        undo();
        return true;
    }
    // Ctrl+Shift+Z and Ctrl+Y both redo, and so does Ctrl+Shift+Y; Ctrl+Shift+S saves under a new
    // name.
    if ((key == Qt::Key_Z && (modifiers & Qt::ShiftModifier)) || key == Qt::Key_Y) {
        redo();
        return true;
    }
    return false;
}

// ---- current record and companions

void Page::adoptCompanion(Companion* companion)
{
    // The new companion follows the current record at once, so it starts on the same record as the
    // page.
    m_companions.push_back(companion);
    addCompanion(companion);
    companion->followRecord(m_currentRecord);
}

void Page::setCurrentRecord(int record)
{
    // A field still being typed belongs to the record shown so far.
    commitAll();
    // The open history step is closed, so edits to the next record do not merge into it.
    m_history.closeStep();
    m_currentRecord = record;
    for (const QPointer<Companion>& companion : m_companions) {
        if (companion)
            companion->followRecord(record);
    }
}

void Page::postToCompanions(int message, std::intptr_t first, std::intptr_t second)
{
    for (const QPointer<Companion>& companion : m_companions) {
        if (companion)
            companion->post(message, first, second);
    }
}

// Pending fields are committed so the child sees them in the image; the page stays disabled until
// the child's loop ends, then takes the focus back.
int Page::runChild(Window& child)
{
    commitAll();
    setEnabled(false);
    child.show();
    child.raise();
    child.activateWindow();
    const int code = child.runLoop(kPageLoop);
    child.hide();
    setEnabled(true);
    raise();
    activateWindow();
    return code;
}

// Companions commit first, the page's own pending field last.
void Page::commitAll()
{
    for (const QPointer<Companion>& companion : m_companions) {
        if (companion)
            companion->commitPending();
    }
    commitPending();
}

// ---- OK, Apply, Cancel and the close box

bool Page::interceptClick(int id)
{
    // A command queued before the page closed must not undo what closing did.
    if (m_closed)
        return true;
    // OK, Apply and Cancel are the template's own ids; kCommandCancel comes from the close box and
    // Escape, and those ask first.
    if (id == m_commands.ok)
        keepAndClose();
    else if (id == m_commands.apply)
        apply();
    else if (id == m_commands.cancel)
        restoreAndClose();
    else if (id == kCommandCancel)
        askBeforeClosing();
    else
        return false;
    return true;
}

// The image stays as edited; beforeKeep lets the page settle its own choices before closing.
void Page::keepAndClose()
{
    commitAll();
    beforeKeep();
    finish();
}

// The backup moves to the current image, so a later Cancel goes back only as far as this Apply.
void Page::apply()
{
    commitAll();
    beforeKeep();
    m_backup = image();
}

// Pending fields are dropped, not committed, so nothing still being typed reaches the image; all
// undo and redo data goes too, as it describes edits that no longer exist.
void Page::restoreAndClose()
{
    for (const QPointer<Companion>& companion : m_companions) {
        if (companion)
            companion->dropPending();
    }
    m_pendingField = -1;
    m_workspace.state.image = backup();
    m_history.clear();
    m_undoStates.clear();
    m_redoStates.clear();
    finish();
}

bool Page::hasUnkeptChoices() const { return false; }

void Page::askBeforeClosing()
{
    commitAll();
    // Nothing changed since opening and no unkept choices: the page closes without asking. Yes
    // keeps, No restores, and Cancel leaves the page open.
    if (checksum(image()) == m_checksum && !hasUnkeptChoices()) {
        restoreAndClose();
        return;
    }
    const Answer answer = context().ask(this, m_commands.questionText, m_commands.questionCaption, {},
        Buttons::YesNoCancel, Icon::Warning, Answer::Yes);
    if (answer == Answer::Yes)
        keepAndClose();
    else if (answer == Answer::No)
        restoreAndClose();
}

// Marked closed before the quit, so commands and shortcuts still queued are ignored.
void Page::finish()
{
    m_closed = true;
    postQuit();
}

InSight Page::inSight() const
{
    InSight sight;
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // The lists with their current rows, OK, Apply, Cancel and the help bar; then
    // the other buttons and the combos.
    for (const ControlInfo& control : layout().controls) {
        const QWidget* w = item(control.id);
        if (!w || !w->isVisible())
            continue;
        const bool command
            = control.id == m_commands.ok || control.id == m_commands.apply || control.id == m_commands.cancel;
        // The secondary list counts only as an ordinary control, not as essential.
        const bool list = control.kind == ControlKind::List && control.id != m_secondaryList;
        if (list || control.kind == ControlKind::StatusBar || command)
            sight.essential.push_back(onScreen(w));
        else if (control.kind == ControlKind::Button || control.kind == ControlKind::Combo
            || control.kind == ControlKind::List)
            sight.controls.push_back(onScreen(w));
    }
    // A coverable control that is visible is reported separately as the area a companion may
    // cover.
    if (m_coverable > 0)
        if (const QWidget* w = item(m_coverable); w && w->isVisible())
            sight.cover = onScreen(w);
    return sight;
}

// ---- companion

Companion::Companion(Page& page, int templateNumber, Beside wished)
    : Window(page.context(), templateNumber, &page)
    , m_page(page)
    , m_wished(wished)
{
}

// Reloaded before showing, so the companion never appears with old data.
void Companion::open()
{
    reload();
    showBeside(m_wished);
}

void Companion::dismiss()
{
    commitPending();
    hide();
}

void Companion::toggle()
{
    if (isVisible())
        dismiss();
    else
        open();
}

void Companion::reload() { }

// Unregisters from the page, which therefore must still exist.
Companion::~Companion() { m_page.removeCompanion(this); }

void Companion::follow(int) { }
void Companion::refresh(const Changes&) { }

void Companion::followRecord(int record)
{
    // A pending field is written to the record it belongs to before the record changes.
    commitPending();
    m_record = record;
    follow(record);
}

void Companion::showBeside(Beside wished)
{
    // A companion is placed only when it is about to appear; a visible one stays where it is.
    if (!isVisible()) {
        std::vector<QRect> taken;
        for (const QPointer<Companion>& other : m_page.m_companions)
            if (other && other != this && other->isVisible())
                taken.push_back(other->frameGeometry());
        const QScreen* screen = m_page.screen();
        // Without a screen the room is 1048576 pixels square, so placement is effectively
        // unconstrained.
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
        if (const auto remembered = rememberedPlace())
            move(*remembered);
        else
            move(placeBeside(m_page.frameGeometry(), frameGeometry().size(), room, taken, wished, m_page.inSight()));
        // The position the editor chose, compared later by rememberPlace.
        m_placedAt = pos();
    }
    show();
    raise();
}

std::optional<QPoint> Companion::rememberedPlace() const
{
    // Keyed by the class name, so every companion of the same class shares one remembered place.
    const auto at = settings::place(QString::fromLatin1(metaObject()->className()));
    if (!at)
        return std::nullopt;
    // Only where the whole title bar is on a screen: a screen may be gone since.
    const QRect frame(*at, frameGeometry().size());
    // Accepted only when both top corners lie within the available area of one screen.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame.topLeft())
            && screen->availableGeometry().contains(frame.topRight()))
            return at;
    return std::nullopt;
}

void Companion::rememberPlace()
{
    // Only a place the user chose; where the editor put it is found again anyway.
    if (m_placedAt && pos() != *m_placedAt)
        settings::setPlace(QString::fromLatin1(metaObject()->className()), pos());
}

void Companion::hideEvent(QHideEvent* event)
{
    // Hides that come from the window system rather than from the program do not store a place.
    if (!event->spontaneous())
        rememberPlace();
    Window::hideEvent(event);
}

void Companion::dropPending() { m_pendingField = -1; }

// Page shortcuts such as save, undo and redo also work while a companion has the focus.
bool Companion::onShortcut(int key, Qt::KeyboardModifiers modifiers) { return m_page.onShortcut(key, modifiers); }

bool Companion::interceptClick(int id)
{
    // The close box and Escape hide a companion; the page decides when it goes.
    if (id != kCommandCancel)
        return false;
    // Committed before hiding, unlike the page's close box, which asks first.
    commitPending();
    hide();
    return true;
}

} // namespace kesr::ui
