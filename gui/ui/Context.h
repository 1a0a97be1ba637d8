#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "core/Format.h"
#include "ui/Prompt.h"
#include "ui/QtTexts.h"

class QWidget;

namespace kesr {
class LanguageTable;
}

namespace kesr::ui {

// Called when a window asks for a text number the language table lacks; tests make it a failure.
using MissingTextHandler = void (*)(int id);
void setMissingTextHandler(MissingTextHandler handler);

// What every window of the editor shares: the language table (changed in place
// when the user switches the language; windows re-apply their texts afterwards),
// Qt's own texts in the same language, and the prompt that asks the user.
class Context {
public:
    // A file-dialog filter description holds at most this many characters.
    static constexpr int kFilterTextLength = 29;

    explicit Context(const LanguageTable& texts, Prompt* prompt = nullptr);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const LanguageTable& texts() const { return m_texts; }
    QString text(int id) const;
    QString format(int id, const std::vector<PlaceholderValue>& args) const;
    // A number with the thousands separator of the language in use, in Windows-1252
    // like the texts, ready to fill a placeholder.
    std::string thousands(std::int64_t value) const;

    // Qt's own texts (standard buttons, file dialogs, edit menus) in the language the
    // table holds now: at start and after every language change. True when Qt has a
    // catalog for it; otherwise Qt speaks English.
    bool followLanguage();
    const QtTexts& qtTexts() const { return m_qtTexts; }

    // The prompt in use; the desktop's dialogs unless a test installs its own.
    Prompt& prompt() const { return *m_prompt; }
    void setPrompt(Prompt* prompt);

    // A message box with text and caption from the table.
    Answer ask(QWidget* parent, int textId, int captionId, const std::vector<PlaceholderValue>& args, Buttons buttons,
        Icon icon, Answer defaultButton = Answer::Ok) const;
    // A file filter whose description is text `textId` cut to its length.
    FileFilter filter(int textId, const QString& pattern) const;

    // Answers a rule's question with a message box over `parent`.
    Answer ask(QWidget* parent, const Question& question) const;

    // "Speichern" (false) and "Speichern unter" (true) from any window: the hub
    // installs them while it is open. The handler tells whether the save put other
    // bytes into the image than the window holds (compaction, a reload).
    using SaveHandler = std::function<bool(QWidget* from, bool saveAs)>;
    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    bool hasSaveHandler() const { return static_cast<bool>(m_save); }
    bool save(QWidget* from, bool saveAs) const { return m_save && m_save(from, saveAs); }

private:
    SaveHandler m_save;
    const LanguageTable& m_texts;
    QtTexts m_qtTexts;
    DesktopPrompt m_desktop;
    Prompt* m_prompt;
};

// The questions of an operation, answered with message boxes over a window.
class WindowQuestions final : public Questions {
public:
    WindowQuestions(const Context& context, QWidget* parent)
        : m_context(context)
        , m_parent(parent)
    {
    }
    Answer ask(const Question& question) override { return m_context.ask(m_parent, question); }

private:
    const Context& m_context;
    QWidget* m_parent;
};

} // namespace kesr::ui
