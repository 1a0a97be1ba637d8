#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "core/Questions.h"

class QWidget;

namespace kesr::ui {

// Messages of the windows and questions of the rules share one vocabulary.
using kesr::Answer;
using kesr::Buttons;
using kesr::Icon;

struct MessageRequest {
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultButton = Answer::Ok;
    // A button of the editor's own beside the standard ones ("Änderungen anzeigen"):
    // pressing it runs `onExtra` and then asks the same question again, so the
    // answer is always one of the standard buttons. None when empty.
    QString extraButton;
    std::function<void()> onExtra;
};

struct FileFilter {
    QString description; // shown to the user
    QString pattern;     // "*.gam"
};

struct FileRequest {
    QString title;
    std::vector<FileFilter> filters; // the first one is selected
    QString presetName;              // file name field, or a full path
    bool confirmOverwrite = false;   // save dialogs: ask before replacing a file
};

// Every question the editor asks the user goes through one Prompt, so that a test
// can answer from a script. Texts arrive ready to show.
class Prompt {
public:
    virtual ~Prompt() = default;
    virtual Answer message(QWidget* parent, const MessageRequest& request) = 0;
    // The chosen path, or none when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QString> folder(QWidget* parent, const QString& title, const QString& start) = 0;
};

// The desktop's own message boxes and file dialogs.
class DesktopPrompt final : public Prompt {
public:
    Answer message(QWidget* parent, const MessageRequest& request) override;
    std::optional<QString> openFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> folder(QWidget* parent, const QString& title, const QString& start) override;
};

// "Description (*.ext)" filter lines for a file dialog.
QString filterString(const std::vector<FileFilter>& filters);

} // namespace kesr::ui
