#include "ui/Context.h"

#include "core/LanguageTable.h"
#include "ui/Texts.h"

namespace kesr::ui {

Context::Context(const LanguageTable& texts, Prompt* prompt)
    : m_texts(texts)
    , m_prompt(prompt ? prompt : &m_desktop)
{
}

QString Context::text(int id) const
{
    return uiText(m_texts, id);
}

QString Context::format(int id, const std::vector<PlaceholderValue>& args) const
{
    return uiFormat(m_texts, id, args);
}

void Context::setPrompt(Prompt* prompt)
{
    m_prompt = prompt ? prompt : &m_desktop;
}

Answer Context::ask(QWidget* parent, int textId, int captionId, const std::vector<PlaceholderValue>& args,
    Buttons buttons, Icon icon, Answer defaultButton) const
{
    MessageRequest request;
    request.text = format(textId, args);
    request.caption = text(captionId);
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return m_prompt->message(parent, request);
}

FileFilter Context::filter(int textId, const QString& pattern) const
{
    return {text(textId).left(kFilterTextLength), pattern};
}

} // namespace kesr::ui
