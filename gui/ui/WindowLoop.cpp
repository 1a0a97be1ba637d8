/*
 * Routes key and mouse input from one application-wide event filter to the innermost routing
 * window, turns control notifications into calls to virtual handlers, delivers posted messages as
 * custom events, and runs nested event loops that end with codes. A Routing object pushes its
 * window onto the routing stack: the first one installs the filter and the last one to leave
 * removes it. runLoop wraps a QEventLoop in a Routing and lists the window in runningLoops, so
 * endSession can end every running loop with that loop's session code. An endLoop or quit that
 * arrives while no loop runs is stored, and the next runLoop returns it at once.
 */
#include "ui/Window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QSessionManager>

#include "ui/Context.h"

// Commands, routing of input before dispatch, posted messages and loops.

namespace kesr::ui {

namespace {

// Message id that event() turns into ending the loop with the quit code; postQuit posts it.
constexpr int kQuitMessage = -1;

QEvent::Type postedType()
{
    // The function-local static registers the type only once, so every PostedEvent and the type
    // check in event() use the same value.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// A message posted to a window: it arrives after the events already queued.
class PostedEvent final : public QEvent {
public:
    PostedEvent(int message, std::intptr_t first, std::intptr_t second)
        : QEvent(postedType())
        , message(message)
        , first(first)
        , second(second)
    {
    }
    int message;
    std::intptr_t first;
    std::intptr_t second;
};

// Windows whose Routing is alive, innermost last; the Router sends every routed event to the back
// entry.
std::vector<Window*>& routingStack()
{
    static std::vector<Window*> stack;
    return stack;
}

// Windows whose runLoop is inside exec; endSession walks a copy of this list.
std::vector<Window*>& runningLoops()
{
    static std::vector<Window*> loops;
    return loops;
}

// One application-wide filter hands input events to the innermost routing window.
class Router final : public QObject {
public:
    using QObject::QObject;

    // Only key and mouse events are routed; every other event passes through unfiltered. A true
    // result from route consumes the event.
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || routingStack().empty())
            return false;
        // An event a widget ignores travels on to its parents (as a copy for mouse
        // events): it is routed once, where it arrived first.
        const Signature signature = signatureOf(event);
        // The same signature at an ancestor of the last receiver is that event travelling up after
        // being ignored, so it is let through. For example, a key press ignored by an edit reaches
        // its parent with the same type, timestamp and key, and is not routed a second time.
        if (signature == m_last && m_lastReceiver && widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver))
            return false;
        m_last = signature;
        m_lastReceiver = widget;
        return routingStack().back()->route(receiver, event);
    }

private:
    // What stays the same while an event travels to the parents.
    struct Signature {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        int key = 0;
        QPointF global;
        bool operator==(const Signature&) const = default;
    };

    // The casts are valid only because eventFilter calls this for key and mouse types alone. Key
    // events record the key and mouse events the global position, so a fresh event with the same
    // timestamp still differs.
    static Signature signatureOf(QEvent* event)
    {
        Signature signature;
        signature.type = event->type();
        signature.timestamp = static_cast<QInputEvent*>(event)->timestamp();
        if (signature.type == QEvent::KeyPress || signature.type == QEvent::KeyRelease)
            signature.key = static_cast<QKeyEvent*>(event)->key();
        else
            signature.global = static_cast<QMouseEvent*>(event)->globalPosition();
        return signature;
    }

    Signature m_last;
    // QPointer reads as null once the last receiver is destroyed, so the ancestor check then
    // fails.
    QPointer<QWidget> m_lastReceiver;
};

Router* router()
{
    // Created on first use and parented to the application object, which deletes it.
    static Router* instance = new Router(QCoreApplication::instance());
    return instance;
}

} // namespace

// Connects only once, and only once a QGuiApplication exists. A request to commit session data
// then ends every running loop with that loop's session code.
void Window::watchSession()
{
#ifndef QT_NO_SESSIONMANAGER
    static bool connected = false;
    if (connected || !qGuiApp)
        return;
    connected = true;
    QObject::connect(
        qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [](QSessionManager&) { Window::endSession(); });
#endif
}

// Removes every entry for this window from both stacks and from each routing window's companions,
// so no list keeps a pointer to it.
void Window::detachFromLoops()
{
    auto& stack = routingStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    auto& loops = runningLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
    for (Window* window : routingStack())
        window->removeCompanion(this);
}

// ---- commands and routing

void Window::dispatch(int id, Notify notify)
{
    // m_silent is raised while the window changes its own controls (see clearRows and addRow), so
    // notifications those changes emit are dropped.
    if (m_silent > 0)
        return;
    const Control* entry = find(id);
    // A control whose info asks for a commit stores the pending field's text before its handler
    // runs.
    if (entry && entry->info->commit)
        commitPending();
    switch (notify) {
    case Notify::Clicked:
        // An interceptClick that returns true consumes the click, and onClick is not called.
        if (!interceptClick(id))
            onClick(id);
        break;
    case Notify::SelectionChanged:
        onSelect(id);
        break;
    case Notify::EditChanged:
        onEdit(id);
        break;
    case Notify::DoubleClicked:
        onDoubleClick(id);
        break;
    }
}

// The default handlers do nothing; windows override the ones they need.
void Window::onClick(int) { }
void Window::onSelect(int) { }
void Window::onEdit(int) { }
void Window::onDoubleClick(int) { }
bool Window::interceptClick(int) { return false; }
bool Window::onShortcut(int, Qt::KeyboardModifiers) { return false; }
void Window::onMessage(int, std::intptr_t, std::intptr_t) { }
bool Window::onInput(const InputEvent&) { return false; }
void Window::onRowClick(int, int, QPoint) { }
void Window::commitField(int) { }

// Escape and every other reject take the same path as a click on Cancel.
void Window::reject() { dispatch(kCommandCancel, Notify::Clicked); }

void Window::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; the Cancel handler decides whether it closes.
    event->ignore();
    dispatch(kCommandCancel, Notify::Clicked);
}

void Window::addCompanion(Window* companion)
{
    // Null, the window itself and a companion already listed are ignored.
    if (companion && companion != this
        && std::find(m_companions.begin(), m_companions.end(), companion) == m_companions.end())
        m_companions.push_back(companion);
}

void Window::removeCompanion(Window* companion)
{
    m_companions.erase(std::remove(m_companions.begin(), m_companions.end(), companion), m_companions.end());
}

// Handles the event only if the receiver's top-level window is this window or one of its
// companions. Otherwise it returns false, so Qt delivers the event normally.
bool Window::route(QObject* receiver, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    QWidget* top = widget->window();
    if (top == this)
        return routeOwn(widget, event);
    for (Window* companion : m_companions) {
        if (top == companion)
            return companion->routeOwn(widget, event);
    }
    return false;
}

// Builds an InputEvent for the control that owns the target. The background, or an id with no
// entry, uses the client area for mouse positions.
bool Window::routeOwn(QWidget* target, QEvent* event)
{
    InputEvent input;
    input.control = idOf(target);
    const Control* entry = input.control == kBackground ? nullptr : find(input.control);
    QWidget* controlWidget = entry ? entry->widget : m_client;

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        input.kind = InputEvent::Kind::KeyDown;
        input.key = key->key();
        input.modifiers = key->modifiers();
        // A key in a different control first stores the text of the field edited before.
        if (m_pendingField != -1 && m_pendingField != input.control)
            commitPending();
        // An edit field under a key press becomes the pending field and the key field; fieldEdited
        // then leaves the commit to the key release instead of queuing one.
        if (isEditField(input.control)) {
            m_pendingField = input.control;
            m_keyField = input.control;
        }
        // A shortcut that is handled consumes the key, and onInput is not called.
        if (onShortcut(input.key, input.modifiers))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        input.kind = InputEvent::Kind::KeyUp;
        input.key = key->key();
        input.modifiers = key->modifiers();
        // The release clears the key field and commits the pending field, or else the edit field
        // under the key.
        m_keyField = -1;
        const int field = m_pendingField != -1 ? m_pendingField : isEditField(input.control) ? input.control : -1;
        if (field != -1)
            commitField(field);
        break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // Positions are relative to the control's widget, not to the child widget that received
        // the event.
        input.pos = controlWidget->mapFromGlobal(global);
        input.button = mouse->button();
        input.modifiers = mouse->modifiers();
        if (event->type() == QEvent::MouseMove) {
            input.kind = InputEvent::Kind::MouseMove;
            updateHelp(input.control);
        } else if (event->type() == QEvent::MouseButtonPress) {
            input.kind = InputEvent::Kind::ButtonDown;
            // A left press inside a list's viewport also reports the row and the offset from the
            // row's top-left corner. For example, a press 5 pixels right of and 3 below the corner
            // reports (5, 3).
            auto* list = qobject_cast<QListWidget*>(controlWidget);
            if (list && input.button == Qt::LeftButton
                && (list->viewport() == target || list->viewport()->isAncestorOf(target))) {
                const QPoint inView = list->viewport()->mapFromGlobal(global);
                const QModelIndex index = list->indexAt(inView);
                if (index.isValid())
                    onRowClick(input.control, index.row(), inView - list->visualRect(index).topLeft());
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            input.kind = InputEvent::Kind::ButtonUp;
        } else {
            input.kind = InputEvent::Kind::DoubleClick;
        }
        break;
    }
    default:
        // Event types that are not input return false, so Qt handles them.
        return false;
    }
    // onInput decides whether the event is consumed.
    return onInput(input);
}

// ---- loops

bool Window::event(QEvent* event)
{
    // Every event other than a posted message goes to QDialog.
    if (event->type() != postedType())
        return QDialog::event(event);
    const auto* posted = static_cast<PostedEvent*>(event);
    switch (posted->message) {
    case kMessageEnd:
        endLoop(kCodeEnd);
        break;
    case kMessageSwitch:
        endLoop(kCodeSwitch);
        break;
    // A quit that arrives while no loop runs is remembered, so the next runLoop returns the quit
    // code without running.
    case kQuitMessage:
        if (m_loop)
            endLoop(m_codes.quit);
        else
            m_quitPending = true;
        break;
    default:
        onMessage(posted->message, posted->first, posted->second);
        break;
    }
    // Posted messages are always consumed here.
    return true;
}

void Window::post(int message, std::intptr_t first, std::intptr_t second)
{
    // Qt takes ownership of the posted event and deletes it after delivery.
    QCoreApplication::postEvent(this, new PostedEvent(message, first, second));
}

void Window::postQuit() { post(kQuitMessage); }

void Window::endLoop(int code)
{
    // With no loop running, only the first code is kept; the next runLoop returns it.
    if (!m_loop) {
        if (!m_endCode)
            m_endCode = code;
        return;
    }
    // The first ending wins: a loop suspended under another one may be told twice.
    if (m_ending)
        return;
    m_ending = true;
    m_loop->exit(code);
}

int Window::runLoop(LoopCodes codes)
{
    // A second runLoop on a window whose loop is already running returns -1 without running.
    if (m_loop)
        return -1;
    m_codes = codes;
    // A stored end code or pending quit ends the loop before it starts, and each is used up once.
    if (m_endCode) {
        const int code = *m_endCode;
        m_endCode.reset();
        return code;
    }
    if (m_quitPending) {
        m_quitPending = false;
        return codes.quit;
    }
    QEventLoop loop;
    m_loop = &loop;
    // Cleared for each new loop, so the first endLoop of that loop takes effect.
    m_ending = false;
    int code = 0;
    {
        // The Routing scope covers only exec, so routing stops before m_loop is cleared.
        Routing routing(*this);
        runningLoops().push_back(this);
        code = loop.exec();
        auto& loops = runningLoops();
        // Removes every entry for this window, wherever it sits in the list.
        loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
    }
    m_loop = nullptr;
    return code;
}

int Window::runModal()
{
    // QDialog::exec runs its own modal loop; routing to this window holds for its whole length.
    Routing routing(*this);
    return QDialog::exec();
}

// done ends QDialog::exec with the given code.
void Window::endModal(int code) { done(code); }

void Window::endSession()
{
    // Each running window is told to end with its own session code. An outer loop suspended under
    // an inner one has exit called now and returns only after the inner exec returns.
    const std::vector<Window*> loops = runningLoops();
    for (Window* window : loops)
        window->endLoop(window->m_codes.session);
}

Window::Routing::Routing(Window& window)
    : m_window(window)
{
    // The filter is installed only when the first routing window appears.
    auto& stack = routingStack();
    if (stack.empty())
        QCoreApplication::instance()->installEventFilter(router());
    stack.push_back(&window);
}

Window::Routing::~Routing()
{
    auto& stack = routingStack();
    // Removes the last occurrence of this window, since the same window can route more than once
    // while nested. std::next(it).base() gives the forward iterator to that element.
    const auto it = std::find(stack.rbegin(), stack.rend(), &m_window);
    if (it != stack.rend())
        stack.erase(std::next(it).base());
    // The filter is removed when the stack empties, unless the application object is already gone.
    if (stack.empty() && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(router());
}

} // namespace kesr::ui
