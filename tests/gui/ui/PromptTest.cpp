/*
 * Tests how message boxes, file dialogs and file filters are assembled from the text table, and
 * how the two prompt kinds answer them. Context builds message requests and filters from text ids,
 * and ScriptedPrompt replays a queue of scripted answers, recording each call and failing the test
 * on a missing, mismatched or unused entry. The DesktopPrompt tests arm a timer before the
 * blocking call, so the modal dialog's own event loop runs the callback that inspects and closes
 * it. The last test covers conversion between Windows-1252 bytes and QString.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/LanguageTable.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr::ui {
namespace {

TEST(Prompt, MessageTextsComeFromTheTableWithTheirArguments)
{
    test::ScriptedPrompt prompt;
    prompt.answer(Answer::Yes);
    Context context(test::builtinTexts(), &prompt);
    // Text 11, with the path inserted, becomes the message, and text 12 becomes the caption. The
    // scripted Yes is returned even though No is the default button.
    const Answer answer
        = context.ask(nullptr, 11, 12, {std::string("C:\\x.gam")}, Buttons::YesNoCancel, Icon::Error, Answer::No);
    EXPECT_EQ(answer, Answer::Yes);
    ASSERT_EQ(prompt.calls().size(), 1U);
    const MessageRequest& shown = prompt.calls()[0].message;
    EXPECT_EQ(shown.text, QStringLiteral("Es handelt sich bei C:\\x.gam nicht um ein gültigen Kessarine Spielstand."));
    EXPECT_EQ(shown.caption, QStringLiteral("Ladefehler"));
    EXPECT_EQ(shown.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(shown.icon, Icon::Error);
    EXPECT_EQ(shown.defaultButton, Answer::No);
}

TEST(Prompt, FileFiltersAreCutToTheirLength)
{
    LanguageTable texts = test::builtinTexts();
    texts.setText(7, "Kesr Spielstand (*.gam)");
    texts.setText(8, "A description that is far too long for its field");
    // This Context has no prompt because only filters are used.
    Context context(texts);
    EXPECT_EQ(context.filter(7, "*.gam").description, QStringLiteral("Kesr Spielstand (*.gam)"));
    // The description at text 8 comes back as its first 29 characters, while the 23-character one
    // at text 7 is unchanged.
    EXPECT_EQ(context.filter(8, "*.*").description, QStringLiteral("A description that is far too"));
    // "Alle" gets its pattern appended in parentheses, but the first description, which already
    // ends in "(*.gam)", is not given it again.
    EXPECT_EQ(filterString({context.filter(7, "*.gam"), {QStringLiteral("Alle"), QStringLiteral("*.*")}}),
        QStringLiteral("Kesr Spielstand (*.gam);;Alle (*.*)"));
}

TEST(Prompt, ScriptedDialogsReturnTheirScriptedPaths)
{
    test::ScriptedPrompt prompt;
    // Scripting std::nullopt for the save dialog stands for the user cancelling it.
    prompt.chooseOpen(QStringLiteral("/games/save3.gam")).chooseSave(std::nullopt).chooseFolder(QStringLiteral("/g"));
    FileRequest request;
    request.title = QStringLiteral("Open");
    EXPECT_EQ(prompt.openFile(nullptr, request), QStringLiteral("/games/save3.gam"));
    EXPECT_EQ(prompt.saveFile(nullptr, request), std::nullopt);
    EXPECT_EQ(prompt.folder(nullptr, QStringLiteral("Pfad"), QString()), QStringLiteral("/g"));
    // finished reports that every scripted entry was used.
    EXPECT_TRUE(prompt.finished());
}

TEST(Prompt, AScriptThatRunsOutFailsTheTestInsteadOfBlocking)
{
    // EXPECT_NONFATAL_FAILURE passes only if the block reports a failure containing the given
    // text. With an empty script the prompt returns Cancel for a Yes/No/Cancel box rather than
    // waiting.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompt prompt;
            MessageRequest request;
            request.text = QStringLiteral("Änderungen übernehmen?");
            request.buttons = Buttons::YesNoCancel;
            EXPECT_EQ(prompt.message(nullptr, request), Answer::Cancel);
        },
        "no answer left for the message box \"Änderungen übernehmen?\"");
    // A scripted message answer met by an open-file request fails, and the dialog yields
    // std::nullopt.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompt prompt;
            prompt.answer(Answer::Yes);
            EXPECT_EQ(prompt.openFile(nullptr, {}), std::nullopt);
        },
        "expected the message box but the window showed the open-file dialog");
    // Nothing asks for the answer, so the failure comes from the prompt's destructor at the end of
    // the block.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompt prompt;
            prompt.answer(Answer::No);
        },
        "1 answer(s) never asked for");
}

TEST(DesktopPrompt, MessageBoxShowsTheRequestAndReturnsTheButton)
{
    MessageRequest request;
    request.text = QStringLiteral("Alle Änderungen gehen verloren");
    request.caption = QStringLiteral("Warnung");
    request.buttons = Buttons::YesNoCancel;
    request.icon = Icon::Warning;
    request.defaultButton = Answer::Cancel;
    bool seen = false;
    // A zero-delay single shot fires only once message() has entered the box's modal event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT only leaves the lambda, and seen then stays false, so the check after
        // message() still catches it.
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->text(), request.text);
        EXPECT_EQ(box->windowTitle(), request.caption);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // defaultButton returns a QPushButton*, so it is cast before being compared with button().
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Cancel));
        box->button(QMessageBox::No)->click();
    });
    DesktopPrompt prompt;
    EXPECT_EQ(prompt.message(nullptr, request), Answer::No);
    EXPECT_TRUE(seen);
}

TEST(DesktopPrompt, AnExtraButtonRunsItsActionAndTheSameQuestionComesBack)
{
    MessageRequest request;
    request.text = QStringLiteral("Alle Änderungen gehen verloren");
    request.buttons = Buttons::YesNoCancel;
    request.extraButton = QStringLiteral("Änderungen an&zeigen");
    int shown = 0;
    int ran = 0;
    request.onExtra = [&] { ++ran; };
    // A repeating timer is used because the box appears twice. Ticks that find no visible modal
    // box do nothing.
    QTimer clicker;
    clicker.setInterval(10);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QAbstractButton* extra = nullptr;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == request.extraButton)
                extra = button;
        ASSERT_NE(extra, nullptr);
        // The extra button must have ActionRole, which does not close the box with an answer.
        EXPECT_EQ(box->buttonRole(extra), QMessageBox::ActionRole);
        // The first time the extra button, then No: the answer is a standard one.
        if (++shown == 1) {
            extra->click();
        } else {
            EXPECT_EQ(box->text(), request.text);
            box->button(QMessageBox::No)->click();
            // Stopping here keeps later ticks from acting on other dialogs.
            clicker.stop();
        }
    });
    clicker.start();
    DesktopPrompt prompt;
    EXPECT_EQ(prompt.message(nullptr, request), Answer::No);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(ran, 1);
}

TEST(Prompt, AScriptedExtraButtonRunsItsActionOnlyWhereTheBoxHasOne)
{
    test::ScriptedPrompt prompt;
    // Each scripted extra press runs onExtra and counts as a call, so two presses and the answer
    // make three calls.
    prompt.pressExtra().pressExtra().answer(Answer::Yes);
    MessageRequest request;
    request.text = QStringLiteral("Speichern?");
    request.buttons = Buttons::YesNoCancel;
    request.extraButton = QStringLiteral("Änderungen anzeigen");
    int ran = 0;
    request.onExtra = [&] { ++ran; };
    EXPECT_EQ(prompt.message(nullptr, request), Answer::Yes);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(prompt.calls().size(), 3U);
    // Pressing an extra button on a box without one fails with "has none", and No comes back.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompt other;
            other.pressExtra();
            MessageRequest plain;
            plain.text = QStringLiteral("Ohne");
            plain.buttons = Buttons::YesNo;
            EXPECT_EQ(other.message(nullptr, plain), Answer::No);
        },
        "has none");
}

TEST(DesktopPrompt, SaveDialogOffersTheFiltersAndThePresetName)
{
    FileRequest request;
    request.title = QStringLiteral("Speichern unter");
    request.filters = {{QStringLiteral("Kesr Spielstand (*.gam)"), QStringLiteral("*.gam")},
        {QStringLiteral("Alle Dateien"), QStringLiteral("*.*")}};
    request.presetName = QStringLiteral("/tmp/save3.gam");
    request.confirmOverwrite = true;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), request.title);
        EXPECT_EQ(dialog->nameFilters(),
            (QStringList{QStringLiteral("Kesr Spielstand (*.gam)"), QStringLiteral("Alle Dateien (*.*)")}));
        // The first filter starts selected.
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Kesr Spielstand (*.gam)"));
        // confirmOverwrite = true must leave DontConfirmOverwrite unset.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << "a desktop's own dialog is welcome";
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Rejecting the dialog makes saveFile return std::nullopt.
        dialog->reject();
    });
    DesktopPrompt prompt;
    EXPECT_EQ(prompt.saveFile(nullptr, request), std::nullopt);
    EXPECT_TRUE(seen);
}

TEST(Texts, Windows1252AtTheWidgetBoundary)
{
    EXPECT_EQ(fromCp1252("\xC4nderung \x80 \x96"), QStringLiteral("Änderung € –"));
    // Characters outside the code page become '?', as the two CJK characters show. The literal is
    // split so the 'e' is not read as part of the preceding hex escape.
    EXPECT_EQ(toCp1252(QStringLiteral("Größe € 日本")),
        std::string("Gr\xF6\xDF"
                    "e \x80 ??"));
    EXPECT_EQ(uiText(test::builtinTexts(), 4), QStringLiteral("Öffnen"));
    // Text 13 formats the integer argument 7 as "07:".
    EXPECT_EQ(uiFormat(test::builtinTexts(), 13, {std::int64_t{7}}), QStringLiteral("07:"));
}

} // namespace
} // namespace kesr::ui
