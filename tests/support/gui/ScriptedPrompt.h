#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QString>

#include "ui/Prompt.h"

namespace kesr::test {

// A prompt that answers from a script. A question the script did not expect fails
// the test at once and gets the safe answer (Cancel, No, OK, or no file), so a
// window under test never blocks. Answers left over when it is destroyed fail the test too.
class ScriptedPrompt final : public ui::Prompt {
public:
    enum class Kind { Message, OpenFile, SaveFile, Folder };

    struct Call {
        Kind kind;
        ui::MessageRequest message; // for Kind::Message
        ui::FileRequest file;       // for the file dialogs (a folder's title is file.title)
    };

    ~ScriptedPrompt() override;

    // The next message box is answered with `answer`.
    ScriptedPrompt& answer(ui::Answer answer);
    // The next message box's own extra button is pressed; the box then asks again and
    // takes the next answer of the script.
    ScriptedPrompt& pressExtra();
    // The next open-file, save-file or folder dialog returns `path` (none: the user cancels).
    ScriptedPrompt& chooseOpen(std::optional<QString> path);
    ScriptedPrompt& chooseSave(std::optional<QString> path);
    ScriptedPrompt& chooseFolder(std::optional<QString> path);

    const std::vector<Call>& calls() const { return m_calls; }
    bool finished() const { return m_script.empty(); }

    ui::Answer message(QWidget* parent, const ui::MessageRequest& request) override;
    std::optional<QString> openFile(QWidget* parent, const ui::FileRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const ui::FileRequest& request) override;
    std::optional<QString> folder(QWidget* parent, const QString& title, const QString& start) override;

private:
    struct Step {
        Kind kind;
        ui::Answer answer = ui::Answer::Cancel;
        std::optional<QString> path;
        bool extra = false;
    };

    std::optional<Step> next(Kind kind, const QString& what);

    std::deque<Step> m_script;
    std::vector<Call> m_calls;
};

const char* kindName(ScriptedPrompt::Kind kind);

} // namespace kesr::test
