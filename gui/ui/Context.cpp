/*
 * Gives every window its texts, formatted messages, thousands-separated numbers, file filters and
 * message boxes, all drawn from one language table and one prompt. Each lookup by number first
 * checks that the table has the number and reports a missing one to a process-wide handler, which
 * by default logs a warning; the text is still produced afterwards. A null prompt, at construction
 * or later, falls back to the desktop prompt, so a prompt is always there to ask.
 */
#include "ui/Context.h"

#include "core/LanguageTable.h"
#include "ui/Texts.h"

#include <QtGlobal>

namespace kesr::ui {

namespace {

void warnMissingText(int id) { qWarning("no text %d in the language table", id); }

// A function-local static, so the handler exists before any Context is built and
// setMissingTextHandler can replace it at any time.
MissingTextHandler& missingTextHandler()
{
    static MissingTextHandler handler = warnMissingText;
    return handler;
}

void checkText(const LanguageTable& texts, int id)
{
    if (!texts.has(id))
        missingTextHandler()(id);
}

} // namespace

// A null handler restores the default warning instead of leaving nothing to call.
void setMissingTextHandler(MissingTextHandler handler) { missingTextHandler() = handler ? handler : warnMissingText; }

Context::Context(const LanguageTable& texts, Prompt* prompt)
    : m_texts(texts)
    , m_prompt(prompt ? prompt : &m_desktop)
{
}

// The check only reports; uiText is called whether or not the number was found.
QString Context::text(int id) const
{
    checkText(m_texts, id);
    return uiText(m_texts, id);
}

QString Context::format(int id, const std::vector<PlaceholderValue>& args) const
{
    checkText(m_texts, id);
    return uiFormat(m_texts, id, args);
}

std::string Context::thousands(std::int64_t value) const
{
    return formatThousands(value, m_texts.thousandsSeparator());
}

bool Context::followLanguage() { return m_qtTexts.follow(m_texts.traits().code); }

void Context::setPrompt(Prompt* prompt) { m_prompt = prompt ? prompt : &m_desktop; }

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

Answer Context::ask(QWidget* parent, const Question& question) const
{
    return ask(parent, question.textId, question.captionId, question.args, question.buttons, question.icon,
        question.defaultAnswer);
}

FileFilter Context::filter(int textId, const QString& pattern) const
{
    // Only the description is cut: a 40-character text keeps its first 29 characters, while the
    // pattern is passed whole.
    return {text(textId).left(kFilterTextLength), pattern};
}

} // namespace kesr::ui
