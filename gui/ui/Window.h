#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>

#include "core/Bounded.h"
#include "core/Format.h"
#include "ui/Controls.h"
#include "ui/Template.h"

class QAction;
class QEventLoop;
class QMenu;
class QMenuBar;

namespace kesr::ui {

class Context;
class Surface;

// What a control reports: a click (buttons, check boxes, menu items), a new
// selection (lists, combos), a keystroke in a field, a double click in a list.
enum class Notify { Clicked, SelectionChanged, EditChanged, DoubleClicked };

// Called when a window names a control id its template lacks; tests make it a failure.
using MissingIdHandler = void (*)(int templateNumber, int id);
void setMissingIdHandler(MissingIdHandler handler);

// A key or mouse event seen by a window's loop before normal dispatch.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, DoubleClick };
    Kind kind = Kind::MouseMove;
    int control = 0; // the control's id, or Window::kBackground for the window itself
    int key = 0;     // Qt::Key
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButton button = Qt::NoButton;
    QPoint pos; // in the control's own coordinates
};

// The codes a window's loop ends with when it sees the quit message or the end of the session.
struct LoopCodes {
    int quit;
    int session;
};
inline constexpr LoopCodes kChooserLoop{2, 3};
inline constexpr LoopCodes kHubLoop{1, 3};
inline constexpr LoopCodes kPageLoop{1, 0};

// A window built from a dialog template. Controls are reached by their ids; the
// subclass supplies what clicks, selections, edits, posted messages and field
// commits do. Help texts and bold labels come from the template's rows.
//
// Modeless windows run their own loop (runLoop) which ends with a return code:
// posting kMessageEnd gives 2, kMessageSwitch gives 1, postQuit() and the end
// of the session give the codes of the loop. Modal sub-dialogs use runModal()
// and endModal(code). While either runs, key and mouse events reach onInput()
// first, the pending-field commit and the help bar work. The caller shows a
// modeless window before running its loop and destroys it afterwards.
// Captions come from the language table; call applyTexts() after the language changes.
class Window : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMessageEnd = 1026;
    static constexpr int kMessageSwitch = 1027;
    static constexpr int kCodeEnd = 2;
    static constexpr int kCodeSwitch = 1;
    static constexpr int kCommandOk = 1;
    static constexpr int kCommandCancel = 2; // also the close box and Escape
    static constexpr int kHelpBar = 12000;
    static constexpr int kBackground = -1;
    static constexpr int kBoundedTextLength = 29;

    Window(Context& context, int templateNumber, QWidget* parent = nullptr);
    Window(Context& context, const Template& layout, QWidget* parent = nullptr);
    ~Window() override;

    Context& context() const { return m_context; }
    const Template& layout() const { return m_layout; }

    // Controls by id.
    QWidget* item(int id) const;
    template <class T>
    T* itemAs(int id) const
    {
        return qobject_cast<T*>(item(id));
    }
    // The id of a control, kBackground for the window and anything not a control.
    int idOf(const QWidget* widget) const;
    std::vector<int> ids() const;

    // Texts: captions, field contents, a combo's field, a list's current row, the help bar's first part.
    QString text(int id) const;
    void setText(int id, const QString& text);
    void setTitle(const QString& title);
    // Sets the captions, title and menu texts of the template from the language table again.
    void applyTexts();

    bool checked(int id) const;
    void setChecked(int id, bool on);
    Qt::CheckState checkState(int id) const;
    void setCheckState(int id, Qt::CheckState state);
    void setItemEnabled(int id, bool on);
    bool itemEnabled(int id) const;
    void setItemVisible(int id, bool on);

    // Lists and combos. A sorted control inserts each row at its place; rows keep their data.
    void clearRows(int id);
    int addRow(int id, const QString& text, std::int64_t data = 0);
    int rowCount(int id) const;
    QString rowText(int id, int row) const;
    void setRowText(int id, int row, const QString& text);
    std::int64_t rowData(int id, int row) const;
    int findRow(int id, std::int64_t data) const;
    int currentRow(int id) const;
    // Selects a row without reporting a selection change (-1 selects none).
    void setCurrentRow(int id, int row);
    // Scrolls a list just far enough for `row` to show.
    void scrollToRow(int id, int row);
    int topRow(int id) const;
    void setTopRow(int id, int row);
    // The row of a list at a point in the list's coordinates, or -1.
    int rowAt(int id, QPoint pos) const;
    void setRowPainter(int id, RowPainter painter);
    void redrawRows(int id);

    // Scroll bars: the position; setting it reports nothing.
    int scrollPosition(int id) const;
    void setScrollPosition(int id, int position);

    // Pictures.
    void setPicture(int id, const QImage& image);
    void updatePicture(int id, const Surface& surface, const QRect& rect);

    // Menus (by command id; positions count from 0 on the menu bar).
    QMenu* menu(int position) const;
    QAction* menuItem(int command) const;
    QAction* addMenuItem(QMenu* menu, int command, const QString& text);
    void removeMenuItem(int command);
    void setMenuChecked(int command, bool on);
    void setMenuText(int command, const QString& text);

    // The help bar: control id -> text id; kBackground names the window itself.
    // The template's rows fill it; a window may set a text of its own.
    void setHelpText(int id, int textId);
    // The help text id of a control, -1 when it has none.
    int helpText(int id) const;
    QString statusText(int part = 0) const;
    void setStatusText(int part, const QString& text);
    // A notice in the help bar's first part (text `textId` filled with `args`): it
    // stays until the pointer brings a help text, and follows a change of language.
    void showNotice(int textId, std::vector<PlaceholderValue> args);
    void setStatusParts(std::vector<int> rightEdges);

    // Pending-field commit: a field the user changes (typing, pasting by the field's menu
    // or the middle button, dropping, its menu's undo and delete, an input method) is
    // pending; a key's change is committed on key up, any other at once, and a pending
    // field when a key goes down in another control, another field changes, and by
    // commitPending(). A window's own setText() is no change.
    void commitPending();
    int pendingField() const { return m_pendingField; }
    // Whether a refresh leaves the text of `id` as the user typed it (see Page::edit).
    bool keepsText(int id) const { return id == m_keptText; }

    // Reads edit field `id` by the bounded-number rule and rewrites the field when
    // the value was corrected.
    BoundedResult readBounded(int id, std::int64_t current, std::int64_t min, std::int64_t max, bool isSigned = true,
        FieldWidth width = FieldWidth::Int);

    // Loops.
    int runLoop(LoopCodes codes);
    bool loopRunning() const { return m_loop != nullptr; }
    void endLoop(int code);
    void post(int message, std::intptr_t first = 0, std::intptr_t second = 0);
    void postQuit();
    int runModal();
    void endModal(int code);
    // The session is ending: every running loop ends with its session code.
    static void endSession();

    // A modeless window whose key and mouse events this window's loop hands on.
    void addCompanion(Window* companion);
    void removeCompanion(Window* companion);

    // Keeps event routing on while it lives; the loops use it, tests may too.
    class Routing {
    public:
        explicit Routing(Window& window);
        ~Routing();
        Routing(const Routing&) = delete;
        Routing& operator=(const Routing&) = delete;

    private:
        Window& m_window;
    };

    // Routes one event to this window or its companions; true drops it.
    bool route(QObject* receiver, QEvent* event);

protected:
    // The entry points of the controls: each report reaches exactly one of them.
    virtual void onClick(int id);
    virtual void onSelect(int id);
    virtual void onEdit(int id);
    virtual void onDoubleClick(int id);
    // The layer's own window classes take their buttons here first (OK, Cancel,
    // the close box and Escape arrive as kCommandCancel); true when taken.
    virtual bool interceptClick(int id);
    // A key pressed anywhere in the window or its companions, before anything
    // else sees it; true when it was a shortcut the window used.
    virtual bool onShortcut(int key, Qt::KeyboardModifiers modifiers);
    virtual void onMessage(int message, std::intptr_t first, std::intptr_t second);
    // A key or mouse event before dispatch; return true to drop it.
    virtual bool onInput(const InputEvent& input);
    // A press inside a row of list `id`, before the list selects it.
    virtual void onRowClick(int id, int row, QPoint inRow);
    // Stores edit field `id` into the image.
    virtual void commitField(int id);

    bool event(QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Control {
        const ControlInfo* info = nullptr;
        QWidget* widget = nullptr;
        RowDelegate* rows = nullptr;
    };

    void build();
    void layoutFrame();
    // A label right beside a check box or radio button without a caption of its own
    // is its buddy: a click on it clicks the button. Tab walks the controls in
    // reading order: by group box, then row by row, left to right.
    void linkLabelsAndTabOrder();
    static void watchSession();
    void detachFromLoops();
    const Control* find(int id) const;
    QWidget* createControl(const ControlInfo& info, QWidget* parent);
    void dispatch(int id, Notify notify);
    bool routeOwn(QWidget* target, QEvent* event);
    const Control* control(int id) const;
    bool isEditField(int id) const;
    void fieldEdited(int id);
    void updateHelp(int id);
    void retranslateHelpBar();
    int insertPosition(int id, const QString& text) const;

    Context& m_context;
    Template m_layout;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::unordered_map<int, Control> m_controls;
    QHash<const QWidget*, int> m_ids;
    QHash<int, QAction*> m_menuItems;
    std::vector<QMenu*> m_menus;
    std::vector<Window*> m_companions;
    std::unordered_map<int, int> m_helpTexts;
    int m_lastHelpControl = kBackground - 1;
    struct Notice {
        int textId;
        std::vector<PlaceholderValue> args;
        QString shown;
    };
    std::optional<Notice> m_barNotice;
    int m_pendingField = -1;
    int m_keyField = -1;              // the field in which a key is down
    int m_silent = 0;                 // set while the window itself changes a control
    int m_keptText = kBackground - 1; // a field whose typed text a refresh leaves alone
    friend class Page;
    friend class Companion;
    QEventLoop* m_loop = nullptr;
    LoopCodes m_codes{1, 0};
    std::optional<int> m_endCode;
    bool m_quitPending = false;
    bool m_ending = false;
};

// Moves `window` (keeping its size) relative to `dialog`'s frame, by the offsets of
// the window borders; nothing happens without both.
void placeWindow(const QWidget* dialog, QWidget* window, int x, int y);
// Centres a top-level window on its screen.
void centerOnScreen(QWidget* window);

} // namespace kesr::ui
