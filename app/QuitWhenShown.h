#pragma once

#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// For start-up timings: when the environment names KESR_QUIT_WHEN_SHOWN, the
// program ends as soon as its first window has painted itself, without tearing
// anything down (the editor and the empty dialog it is measured against alike).
class QuitWhenShown final : public QObject {
public:
    static void installIfAsked()
    {
        if (qEnvironmentVariableIsSet("KESR_QUIT_WHEN_SHOWN"))
            QCoreApplication::instance()->installEventFilter(new QuitWhenShown);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                m_done = true;
                // After the paint that is under way has reached the screen.
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
        }
        return false;
    }

private:
    bool m_done = false;
};
