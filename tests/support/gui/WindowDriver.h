#pragma once

// Drives a window in a test the way a user would, offscreen.
//
// Two ways to use it:
// - Without the window's loop (most tests): `WindowDriver driver(window);` shows the
//   window and switches on what its loop would (key and mouse routing, the
//   pending-field commit, the help bar); act with type/click/pick..., then check
//   controls and the image right away. Posted messages arrive on `driver.settle()`.
// - With the loop: `int code = driver.runLoop(ui::kPageLoop, [&] { ...steps... });`
//   runs the window's own loop, performs the steps from inside it and returns the
//   code the loop ended with. A loop still running after the time limit fails the
//   test and is ended, so a test never hangs.
// Prompts are answered by a ScriptedPrompt installed in the window's context.

#include <functional>
#include <memory>
#include <optional>

#include <QPoint>
#include <QString>

#include "ui/Window.h"

namespace kesr::test {

class WindowDriver {
public:
    explicit WindowDriver(ui::Window& window);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    ui::Window& window() { return m_window; }

    // Types into control `id` with real key presses and releases (the field keeps its text; see replaceText).
    void type(int id, const QString& text);
    // Selects the field's whole text, then types: the field holds exactly `text`.
    void replaceText(int id, const QString& text);
    // One key pressed and released in control `id`.
    void key(int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void keyDown(int id, Qt::Key key);
    void keyUp(int id, Qt::Key key);

    // A left click in the middle of control `id` (buttons, check boxes, radio buttons).
    void click(int id);
    // A left click at a point of control `id` (pictures, lists), in the control's coordinates.
    void clickAt(int id, QPoint pos);
    void doubleClickAt(int id, QPoint pos);
    void moveMouse(int id, QPoint pos = {2, 2});
    // A drag with the left button as the window system delivers it (through the
    // top-level window, so the widget under the press keeps the mouse): press at
    // `pos` of control `id`, move with the button held, release.
    void pressAt(int id, QPoint pos);
    void dragTo(int id, QPoint pos);
    void releaseAt(int id, QPoint pos);
    // A click at `inRow` inside row `row` of a list (scrolled into view first).
    void clickRow(int id, int row, QPoint inRow = {4, 4});
    void doubleClickRow(int id, int row);
    // Chooses a row as the user would: a click for a list, the combo's choice for a combo.
    void pick(int id, int row);
    // Chooses a menu command.
    void menu(int command);

    QString text(int id) const { return m_window.text(id); }
    bool checked(int id) const { return m_window.checked(id); }
    bool enabled(int id) const { return m_window.itemEnabled(id); }
    QString statusText(int part = 0) const { return m_window.statusText(part); }

    // Delivers posted messages and pending paints.
    void settle();
    // Saves a picture of the window; false if it cannot be written.
    bool grab(const QString& path);

    int runLoop(ui::LoopCodes codes, const std::function<void()>& steps, int timeoutMs = 5000);

private:
    QWidget* keyTarget(int id) const;
    QWidget* mouseTarget(int id, QPoint& pos) const;
    // `pos` of control `id` in the top-level window's coordinates, or nullopt without such a control.
    std::optional<QPoint> inWindow(int id, QPoint pos) const;

    ui::Window& m_window;
    std::unique_ptr<ui::Window::Routing> m_routing;
};

} // namespace kesr::test
