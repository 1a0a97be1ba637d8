#include "ui/Window.h"

#include "ui/Context.h"
#include "ui/Controls.h"

// The help bar: a text per control, shown while the pointer is over it.

namespace kesr::ui {

void Window::setHelpText(int id, int textId)
{
    if (id != kBackground)
        control(id);
    m_helpTexts[id] = textId;
    m_lastHelpControl = kBackground - 1;
}

int Window::helpText(int id) const
{
    const auto it = m_helpTexts.find(id);
    return it == m_helpTexts.end() ? -1 : it->second;
}

QString Window::statusText(int part) const
{
    const Control* entry = find(kHelpBar);
    auto* bar = entry ? qobject_cast<StatusBar*>(entry->widget) : nullptr;
    return bar ? bar->text(part) : QString();
}

void Window::setStatusText(int part, const QString& text)
{
    const Control* entry = find(kHelpBar);
    if (auto* bar = entry ? qobject_cast<StatusBar*>(entry->widget) : nullptr)
        bar->setText(part, text);
}

void Window::setStatusParts(std::vector<int> rightEdges)
{
    const Control* entry = find(kHelpBar);
    if (auto* bar = entry ? qobject_cast<StatusBar*>(entry->widget) : nullptr)
        bar->setParts(std::move(rightEdges));
}

void Window::showNotice(int textId, std::vector<PlaceholderValue> args)
{
    const QString shown = m_context.format(textId, args);
    setStatusText(0, shown);
    m_barNotice = Notice{textId, std::move(args), shown};
}

void Window::retranslateHelpBar()
{
    // What the bar shows was written in the language before: a notice is written
    // anew, else the help of the control last under the pointer.
    if (m_barNotice && statusText(0) == m_barNotice->shown) {
        showNotice(m_barNotice->textId, m_barNotice->args);
        return;
    }
    m_barNotice.reset();
    if (const auto it = m_helpTexts.find(m_lastHelpControl); it != m_helpTexts.end())
        setStatusText(0, m_context.text(it->second));
}

void Window::updateHelp(int id)
{
    // The text changes only when the pointer reaches another control and the text differs.
    if (id == m_lastHelpControl)
        return;
    m_lastHelpControl = id;
    const auto it = m_helpTexts.find(id);
    if (it == m_helpTexts.end())
        return;
    const QString help = m_context.text(it->second);
    if (statusText(0) != help)
        setStatusText(0, help);
}

} // namespace kesr::ui
