#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <QPointer>

#include "core/RecordId.h"
#include "core/SaveImage.h"
#include "core/UndoHistory.h"
#include "ui/Placement.h"
#include "ui/Texts.h"
#include "ui/Window.h"
#include "ui/Workspace.h"

namespace kesr::ui {

using kesr::EditKey;
class Companion;

// The buttons of a page and the texts of its unsaved-changes question.
struct PageCommands {
    int ok = Window::kCommandOk; // commit, keep the image, close
    int apply = -1;              // commit, copy the image into the backup image
    int cancel = -1;             // restore the backup image, close
    int questionText = -1;       // "Änderungen übernehmen?"
    int questionCaption = -1;
};

// What an edit, an undo or a redo changed, as the page and its companions hear it.
struct Changes {
    const std::vector<ByteRun>& runs;
    int source = -1;       // the control that made the edit; -1 for undo, redo and restoring
    bool restored = false; // undo or redo: every control shows the image anew
};

// An editing page opened from the hub. It edits the save image of the editor state
// in place and keeps a backup image, a full copy taken when the page opens:
// OK keeps the image and closes, Apply copies the image into the backup, Cancel
// copies the backup back and closes. The close box and Escape ask whether to keep
// the changes when the image's checksum differs from the one taken at opening
// (Yes acts as OK, No as Cancel, Cancel stays); without changes they act as Cancel.
//
// Every change goes through edit(): it runs a model operation on the image,
// records an undo step, and tells the page and its companions what changed, so
// that they show the image anew in refresh(). Ctrl+Z undoes a step, Ctrl+Shift+Z
// and Ctrl+Y redo it; the help bar names the step. The page reads the image
// through image(), which gives no way to write it.
//
//     CCivilizations page(workspace);
//     const int code = page.run();  // 1 closed, 0 the session ended
class Page : public Window {
    Q_OBJECT
public:
    // Texts of the help bar after undo and redo: "Rückgängig:%s", "Wiederhergestellt:%s".
    static constexpr int kUndoneText = 3000;
    static constexpr int kRedoneText = 3001;
    static constexpr int kNothingToUndoText = 3002;
    static constexpr int kNothingToRedoText = 3003;

    Page(Workspace& workspace, int templateNumber, QWidget* parent = nullptr);
    ~Page() override;

    // Shows the page and runs its loop until it closes (1) or the session ends (0).
    int run();

    Workspace& workspace() const { return m_workspace; }
    EditorState& state() const { return m_workspace.state; }
    const SaveImage& image() const { return m_workspace.state.image; }
    // The image as it was when the page opened or Apply last kept it.
    const SaveImage& backup() const { return m_backup ? *m_backup : m_shadow; }
    // Whether OK, Cancel or an answer to the question has closed the page.
    bool closed() const { return m_closed; }
    const PageCommands& commands() const { return m_commands; }
    // What of the page its companions leave in sight, in screen coordinates.
    InSight inSight() const;

    // Runs `operation(SaveImage&)` as one step of the page: the image changes, the
    // step is recorded for undo, the page and its companions refresh. Returns what
    // the operation returns. While the page and companions refresh, `key.control`
    // keeps the text the user typed (a correction is the caller's to show).
    template <class Operation>
    decltype(auto) edit(EditKey key, Operation&& operation)
    {
        EditScope scope(*this, *this, key);
        return std::forward<Operation>(operation)(m_workspace.state.image);
    }

    void undo();
    void redo();
    // Ctrl+S and Ctrl+Shift+S: the pending fields and the changes are kept as Apply
    // keeps them, then the hub saves; the page stays open.
    void saveFromPage(bool saveAs);
    const UndoHistory& history() const { return m_history; }

    // The record the page shows; its companions follow it. A field still being
    // typed in a companion is stored into the record it was typed for first.
    int currentRecord() const { return m_currentRecord; }
    void setCurrentRecord(int record);

    // The companion of type C, created on first use and destroyed with the page.
    template <class C>
    C& companion()
    {
        static_assert(std::is_base_of_v<Companion, C>);
        for (const QPointer<Companion>& c : m_companions) {
            if (auto* found = dynamic_cast<C*>(c.data()))
                return *found;
        }
        auto* created = new C(*this);
        adoptCompanion(created);
        return *created;
    }
    // The companion of type C if it exists.
    template <class C>
    C* findCompanion() const
    {
        for (const QPointer<Companion>& c : m_companions) {
            if (auto* found = dynamic_cast<C*>(c.data()))
                return found;
        }
        return nullptr;
    }
    // Posts a message to every companion.
    void postToCompanions(int message, std::intptr_t first = 0, std::intptr_t second = 0);

    // Selects `record` and brings it into view, as if the player had found it by
    // hand; false when this page does not edit such a record or it is not in use.
    // The hub calls it after creating the page, before its loop runs.
    virtual bool openAt(RecordId record);
    // The record another page is to be opened at now that this page closed (see openElsewhere).
    std::optional<RecordId> handOff() const { return m_handOff; }

    // Runs `child` with its own loop while the page is disabled: the pending field is
    // stored first, and the page comes back to the front afterwards. The child
    // changes the image through this page's edit(). Returns the child's loop code.
    int runChild(Window& child);

protected:
    void setCommands(const PageCommands& commands) { m_commands = commands; }
    // The control a companion may cover when the screen has no room beside the page
    // (the map); the page's lists, buttons and help bar stay in sight longest.
    void setCoverable(int id) { m_coverable = id; }
    // A list that shows more of the current record rather than choosing it (the
    // ships' fleet): a companion may cover it before the page's own list.
    void setSecondaryList(int id) { m_secondaryList = id; }
    // Closes the page as OK does and has the hub open the page that edits `record` at it.
    void openElsewhere(RecordId record);
    // Title text `textId` ("%s - ...") filled with the save's name.
    void setSaveTitle(int textId);

    // Shows the image anew after an edit, an undo or a redo; `changes.source` names
    // the control the user is working in (its text stays as typed).
    virtual void refresh(const Changes& changes);
    // Runs after the pending fields are committed and before OK or Apply keeps the
    // image: the place for normalising the image (it goes through edit() too).
    virtual void beforeKeep();
    // Choices the page keeps only on OK or Apply (beforeKeep writes them): while
    // there are any, the close box asks as it does after a change of the image.
    virtual bool hasUnkeptChoices() const;
    // What the page remembers beside the image and its operations change (work still
    // to be done on OK): each undo step takes it along, so that undo and redo put it
    // back as it was with the bytes, before the page refreshes.
    virtual std::any pageState() const;
    virtual void restorePageState(const std::any& state);

    bool interceptClick(int id) override;
    bool onShortcut(int key, Qt::KeyboardModifiers modifiers) override;

private:
    friend class Companion;
    // Records the step when the outermost edit ends; `source` is the window whose
    // control made it (the page or a companion).
    class EditScope {
    public:
        EditScope(Page& page, Window& source, EditKey key);
        ~EditScope();
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;

    private:
        Page& m_page;
        Window& m_source;
        EditKey m_key;
    };

    void adoptCompanion(Companion* companion);
    void finishEdit(Window& source, EditKey key);
    void notify(const Changes& changes);
    void showStep(int textId, int label);
    void replay(bool forward);
    void commitAll();
    void keepAndClose();
    void apply();
    void restoreAndClose();
    void askBeforeClosing();
    void finish();
    void showModified();
    // Gives the backup its own copy before the shadow changes.
    void separateBackup();

    Workspace& m_workspace;
    // Until the shadow moves on from where the page opened (or was last saved), it is
    // the backup too, and the page holds one copy of the image instead of two.
    std::optional<SaveImage> m_backup;
    SaveImage m_shadow; // the image as of the last recorded step
    std::uint16_t m_checksum;
    PageCommands m_commands;
    int m_coverable = 0;
    int m_secondaryList = 0;
    UndoHistory m_history;
    // The page's own state before and after each step, beside the history's stacks.
    struct StateStep {
        std::any before;
        std::any after;
    };
    std::vector<StateStep> m_undoStates;
    std::vector<StateStep> m_redoStates;
    std::any m_stateBefore; // the page's state when the outermost edit began
    std::vector<QPointer<Companion>> m_companions;
    int m_editDepth = 0;
    int m_currentRecord = -1;
    bool m_closed = false;
    std::optional<RecordId> m_handOff;
};

// A modeless window beside a page that follows the page's current record (the
// ships page's design dialogs, the treaties dialog). The page creates it on first
// use, hands it its key and mouse messages and destroys it with itself. Its edits
// go through the page's edit(), so undo covers page and companions alike; its
// pending field is stored into the record it was typed for before it follows
// another record, and before the page's OK and Apply.
class Companion : public Window {
    Q_OBJECT
public:
    // `wished`: where open() puts the companion beside its page the first time.
    Companion(Page& page, int templateNumber, Beside wished = Beside::RightTop);
    ~Companion() override;

    // Shows the companion with its controls filled afresh (reload), placed as
    // showBeside places it; dismiss() stores a field still being typed and hides it;
    // toggle() does the one the companion's state calls for.
    void open();
    virtual void dismiss();
    void toggle();

    Page& page() const { return m_page; }
    const SaveImage& image() const { return m_page.image(); }
    // The record shown, as the page gave it last.
    int record() const { return m_record; }

    template <class Operation>
    decltype(auto) edit(EditKey key, Operation&& operation)
    {
        Page::EditScope scope(m_page, *this, key);
        return std::forward<Operation>(operation)(m_page.m_workspace.state.image);
    }

    // Shows the companion and raises it. A hidden companion goes where the user
    // last moved one of its kind (in this session or an earlier one); else it is
    // placed beside the page, where it covers neither the page nor its other
    // companions if the screen has room, and else least of them and of the page's
    // list, OK, Apply and Cancel (see placeBeside). One already shown stays where it is.
    void showBeside(Beside wished);
    // Throws away a field being typed (the page was cancelled or reset).
    void dropPending();

protected:
    // Fills the controls before the companion is shown by open().
    virtual void reload();
    // The page now shows `record`; show it too.
    virtual void follow(int record);
    // The image changed; show it anew (see Page::refresh).
    virtual void refresh(const Changes& changes);

    bool onShortcut(int key, Qt::KeyboardModifiers modifiers) override;
    bool interceptClick(int id) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class Page;
    void followRecord(int record);
    // The place the user last moved a companion of this kind to, if it is on a screen.
    std::optional<QPoint> rememberedPlace() const;
    void rememberPlace();

    Page& m_page;
    Beside m_wished;
    int m_record = -1;
    std::optional<QPoint> m_placedAt; // where showBeside put it
};

// Stores the text typed into field `id` of `window` (a page or a companion) as one
// edit under `key`: `commit(image, typed)` is the model's commit of that field and
// returns what it stored. Where that differs from what was typed, the field shows it.
template <class Editor, class Commit>
BoundedResult commitTyped(Editor& window, int id, EditKey key, Commit&& commit)
{
    const std::string typed = toCp1252(window.text(id));
    const BoundedResult result = window.edit(key, [&](SaveImage& image) { return commit(image, typed); });
    if (result.text)
        window.setText(id, fromCp1252(*result.text));
    return result;
}

} // namespace kesr::ui
