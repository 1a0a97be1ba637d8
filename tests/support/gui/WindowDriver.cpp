/*
 * Drives a ui::Window with Qt test events the way a user would: typing, clicks, drags, picking
 * rows and combo entries, and menu commands. The constructor shows and activates the window, keeps
 * a Window::Routing for the driver's lifetime, and settles pending events. Most actions look up
 * the control by its template id and fail the test when no widget is found. runLoop runs the
 * window's own loop with the test's steps queued inside it and a timer that ends a hung loop.
 */
#include "gui/WindowDriver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace kesr::test {

WindowDriver::WindowDriver(ui::Window& window)
    : m_window(window)
    , m_routing(std::make_unique<ui::Window::Routing>(window))
{
    m_window.show();
    m_window.activateWindow();
    settle();
}

WindowDriver::~WindowDriver() = default;

QWidget* WindowDriver::keyTarget(int id) const
{
    QWidget* widget = m_window.item(id);
    // An editable combo takes keys in its line edit, so key events go there rather than to the
    // combo itself.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        return combo->lineEdit();
    return widget;
}

QWidget* WindowDriver::mouseTarget(int id, QPoint& pos) const
{
    QWidget* widget = m_window.item(id);
    // Item views receive mouse events on their viewport, so pos is mapped from the view's
    // coordinates into the viewport's, and the viewport is returned.
    if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
        pos = list->viewport()->mapFrom(list, pos);
        return list->viewport();
    }
    return widget;
}

void WindowDriver::type(int id, const QString& text)
{
    QWidget* target = keyTarget(id);
    if (!target) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(target, text);
}

void WindowDriver::replaceText(int id, const QString& text)
{
    QWidget* target = keyTarget(id);
    if (!target) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects the existing text so that typing replaces it; for an empty text, Delete
    // removes the selection.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else
        QTest::keyClicks(target, text);
}

void WindowDriver::key(int id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* target = keyTarget(id)) {
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, key, modifiers);
    } else {
        ADD_FAILURE() << "no control " << id;
    }
}

void WindowDriver::keyDown(int id, Qt::Key key)
{
    // Unlike key, this ignores a missing control without failing the test.
    if (QWidget* target = keyTarget(id)) {
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyPress(target, key);
    }
}

void WindowDriver::keyUp(int id, Qt::Key key)
{
    if (QWidget* target = keyTarget(id))
        QTest::keyRelease(target, key);
}

void WindowDriver::click(int id)
{
    QWidget* widget = m_window.item(id);
    if (!widget) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void WindowDriver::clickAt(int id, QPoint pos)
{
    QWidget* target = mouseTarget(id, pos);
    if (!target) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
}

void WindowDriver::doubleClickAt(int id, QPoint pos)
{
    QWidget* target = mouseTarget(id, pos);
    if (!target) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    // A double click arrives as press, release, double click, release.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, pos);
}

void WindowDriver::moveMouse(int id, QPoint pos)
{
    if (id == ui::Window::kBackground) {
        // The window's own background: `pos` in window coordinates, away from every control.
        QWidget* under = m_window.childAt(pos);
        QWidget* target = under ? under : &m_window;
        QTest::mouseMove(target, target->mapFrom(&m_window, pos));
        return;
    }
    QWidget* target = mouseTarget(id, pos);
    if (!target) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    QTest::mouseMove(target, pos);
}

std::optional<QPoint> WindowDriver::inWindow(int id, QPoint pos) const
{
    QWidget* target = mouseTarget(id, pos);
    // Press, drag and release are sent to the window handle rather than to a widget, which needs
    // the point in window coordinates and an existing handle.
    if (!target || !m_window.windowHandle()) {
        ADD_FAILURE() << "no control " << id;
        return std::nullopt;
    }
    return target->mapTo(&m_window, pos);
}

void WindowDriver::pressAt(int id, QPoint pos)
{
    if (const auto at = inWindow(id, pos))
        QTest::mousePress(m_window.windowHandle(), Qt::LeftButton, Qt::NoModifier, *at);
}

void WindowDriver::dragTo(int id, QPoint pos)
{
    if (const auto at = inWindow(id, pos))
        QTest::mouseMove(m_window.windowHandle(), *at);
}

void WindowDriver::releaseAt(int id, QPoint pos)
{
    if (const auto at = inWindow(id, pos))
        QTest::mouseRelease(m_window.windowHandle(), Qt::LeftButton, Qt::NoModifier, *at);
}

void WindowDriver::clickRow(int id, int row, QPoint inRow)
{
    auto* list = m_window.itemAs<QListWidget>(id);
    if (!list || !list->item(row)) {
        ADD_FAILURE() << "no row " << row << " in list " << id;
        return;
    }
    // The row is scrolled into view first because visualItemRect gives the row's drawn position;
    // inRow is an offset from that rect's top-left corner.
    list->scrollToItem(list->item(row));
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.topLeft() + inRow);
}

void WindowDriver::doubleClickRow(int id, int row)
{
    auto* list = m_window.itemAs<QListWidget>(id);
    if (!list || !list->item(row)) {
        ADD_FAILURE() << "no row " << row << " in list " << id;
        return;
    }
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // As in doubleClickAt, a plain click comes before the double click so that the sequence
    // matches a real one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void WindowDriver::pick(int id, int row)
{
    // A list gets a real click on the row; a combo is set directly below.
    if (qobject_cast<QListWidget*>(m_window.item(id))) {
        clickRow(id, row);
        return;
    }
    auto* combo = m_window.itemAs<QComboBox>(id);
    if (!combo || row < 0 || row >= combo->count()) {
        ADD_FAILURE() << "no row " << row << " in combo " << id;
        return;
    }
    // What choosing from the drop-down list does: the index changes and the choice is reported.
    combo->setFocus(Qt::OtherFocusReason);
    combo->setCurrentIndex(row);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    emit combo->activated(row);
}

void WindowDriver::menu(int command)
{
    QAction* action = m_window.menuItem(command);
    if (!action) {
        ADD_FAILURE() << "no menu command " << command;
        return;
    }
    action->trigger();
}

void WindowDriver::settle()
{
    // Posted events are delivered first; then one pass of the event loop handles what they and the
    // platform queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool WindowDriver::grab(const QString& path)
{
    // Settling first lets pending layout and paint events take effect before the image is taken.
    settle();
    return m_window.grab().save(path);
}

int WindowDriver::runLoop(ui::LoopCodes codes, const std::function<void()>& steps, int timeoutMs)
{
    bool timedOut = false;
    // The zero-delay timer runs the steps only once the window's own loop has started processing
    // events.
    QTimer::singleShot(0, &m_window, [&steps] { steps(); });
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop outlives timeoutMs, the guard ends it with code -1 and the test fails, so a
    // window that never closes does not hang the run.
    QObject::connect(&guard, &QTimer::timeout, &m_window, [&] {
        timedOut = true;
        m_window.endLoop(-1);
    });
    guard.start(timeoutMs);
    const int code = m_window.runLoop(codes);
    if (timedOut)
        ADD_FAILURE() << "the window's loop was still running after " << timeoutMs << " ms";
    return code;
}

} // namespace kesr::test
