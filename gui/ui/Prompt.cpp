/*
 * Shows the editor's questions and file choices with Qt's standard message box and file dialog,
 * translating the program's Answer, Buttons and Icon values to Qt's and back. Opening and saving
 * share one dialog routine that differs only in accept mode, file mode and overwrite confirmation,
 * and it returns no path when the dialog is cancelled. message runs its box in a loop, so an extra
 * button's action can run and the same question be asked again. filterString builds the same
 * filter lines the dialog is given, joined by ";;".
 */
#include "ui/Prompt.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kesr::ui {

namespace {

// Maps an answer to the matching Qt button; the return after the switch covers a value outside the
// enumeration and gives Ok.
QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Builds one filter line per FileFilter, appending "(pattern)" unless the description already ends
// with it: "Games" with "*.gam" becomes "Games (*.gam)", while "Games (*.gam)" stays as it is.
QStringList nameFilters(const std::vector<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& filter : filters) {
        // The texts usually name the pattern already ("... (*.gam)"); the dialog reads the last parentheses.
        const QString suffix = QStringLiteral("(%1)").arg(filter.pattern);
        out << (filter.description.endsWith(suffix) ? filter.description
                                                    : QStringLiteral("%1 %2").arg(filter.description, suffix));
    }
    return out;
}

// The desktop's own file dialog where its platform theme offers one; offscreen and on
// a bare X server Qt's dialog, which speaks the editor's language through Qt's catalog.
// So no option here may ask for Qt's dialog everywhere.
std::optional<QString> runFileDialog(QWidget* parent, const FileRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving accepts any name, new or existing.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(request.filters));
    // Hidden files are listed too, on top of what the dialog lists by default.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // A chosen symlink is returned as chosen, not replaced by its target.
    QFileDialog::Options options = QFileDialog::DontResolveSymlinks;
    if (mode == QFileDialog::AcceptSave && !request.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(options);
    // A typed name without extension is used as typed.
    dialog.setDefaultSuffix(QString());
    // A preset containing a wildcard is a pattern rather than a file name, so it is not put into
    // the name field.
    if (!request.presetName.isEmpty() && !request.presetName.contains(QLatin1Char('*')))
        dialog.selectFile(request.presetName);
    // Cancelling, or accepting with nothing selected, gives no path; otherwise the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString filterString(const std::vector<FileFilter>& filters) { return nameFilters(filters).join(QStringLiteral(";;")); }

Answer DesktopPrompt::message(QWidget* parent, const MessageRequest& request)
{
    QMessageBox box(parent);
    // A question is answered, not minimised or maximised: only the close box.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setIcon(request.icon == Icon::Error ? QMessageBox::Critical
            : request.icon == Icon::Warning ? QMessageBox::Warning
                                            : QMessageBox::NoIcon);
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
    case Buttons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    // The default is set only when it belongs to the chosen set, so a default of Ok with YesNo
    // buttons leaves Qt's own default in place.
    if (buttons.testFlag(standardButton(request.defaultButton)))
        box.setDefaultButton(standardButton(request.defaultButton));
    QAbstractButton* extra = nullptr;
    // The extra button is added only when it has both a label and an action.
    if (!request.extraButton.isEmpty() && request.onExtra)
        extra = box.addButton(request.extraButton, QMessageBox::ActionRole);
    int result = box.exec();
    // The extra button closes the box like any other. Its action runs and the box is shown again,
    // so the loop ends only on a standard button, Escape or the close box.
    while (extra && box.clickedButton() == extra) {
        request.onExtra();
        result = box.exec();
    }
    // Cancel has no case of its own and falls to the default branch, which gives Cancel for
    // OkCancel and YesNoCancel as well.
    switch (result) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Escape or the close box: the safe answer of each button set.
        return request.buttons == Buttons::Ok   ? Answer::Ok
            : request.buttons == Buttons::YesNo ? Answer::No
                                                : Answer::Cancel;
    }
}

std::optional<QString> DesktopPrompt::openFile(QWidget* parent, const FileRequest& request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> DesktopPrompt::saveFile(QWidget* parent, const FileRequest& request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<QString> DesktopPrompt::folder(QWidget* parent, const QString& title, const QString& start)
{
    // An empty result from the directory dialog means it was cancelled, and it becomes no value.
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, start);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace kesr::ui
