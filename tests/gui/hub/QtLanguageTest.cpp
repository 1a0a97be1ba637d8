#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include "gui/BuildPath.h"
#include "DemoGame.h"
#include "TempDir.h"
#include "app/CKesrApp.h"
#include "app/CChooser.h"
#include "records/ImageRecord.h"
#include "core/SafeWrite.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "hub/CHub.h"
#include "hub/Hub.h"
#include "pages/civilizations/CCivilizations.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;

// A text as the user reads it: without the mnemonic marks.
QString shown(QString text) { return text.remove(QLatin1Char('&')); }

// Runs `open`, which shows one of Qt's modal dialogs of type D and returns when it
// closes; `answer` reads the dialog while it is up and closes it. A dialog of another
// kind, or none within three seconds, fails the test and is rejected, so a test
// never hangs. Returns whether `answer` ran.
template <class D>
bool whileShown(const std::function<void()>& open, const std::function<void(D&)>& answer)
{
    bool answered = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<D*>(modal)) {
            timer.stop();
            answered = true;
            answer(*dialog);
        } else if (++ticks > 300) {
            timer.stop();
            ADD_FAILURE() << "the expected dialog did not show";
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    });
    timer.start();
    open();
    timer.stop();
    return answered;
}

struct Question {
    std::array<QString, 3> buttons; // Yes, No, Cancel as shown
    QString text;
};

// Reads a Yes/No/Cancel message box, saves a picture of it when `picture` is set, and presses `press`.
std::function<void(QMessageBox&)> readQuestion(
    Question& seen, QMessageBox::StandardButton press, const QString& picture)
{
    return [&seen, press, picture](QMessageBox& box) {
        seen.text = box.text();
        int i = 0;
        for (auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            QAbstractButton* button = box.button(which);
            seen.buttons[static_cast<std::size_t>(i++)] = button ? shown(button->text()) : QString();
        }
        if (!picture.isEmpty()) {
            EXPECT_TRUE(box.grab().save(picture)) << picture.toStdString();
        }
        if (QAbstractButton* button = box.button(press))
            button->click();
        else
            box.reject();
    };
}

// The editor started from a program folder that holds the shipped language file with
// two more languages: one Qt has no catalog for, and one written before languages
// named their code. The game folder holds the demo game.
class QtLanguageTest : public ::testing::Test {
protected:
    // The languages of the menu.
    static constexpr int kGerman = 0;
    static constexpr int kEnglish = 1;
    static constexpr int kEsperanto = 2; // Qt has no catalog for it
    static constexpr int kWithoutCode = 3;

    void SetUp() override
    {
        const std::string shipped = test::TempDir::contents(kesr::test::sourceDir() / "resources" / "Kesr.lng");
        ASSERT_FALSE(shipped.empty());
        m_dir.write(
            "bin/Kesr.lng", shipped + "\n[LANG]\nLanguageCode = eo\n2277 = \"Esperanto\"\n[LANG]\n2278 = \"Alt\"\n");
        ASSERT_EQ(demo::writeDemoFolder(m_dir / "game"), "");
        app = std::make_unique<CKesrApp>((m_dir / "bin" / "kesr").string());
        app->state().backups = BackupKeeper(m_dir / "backups");
        app->state().saveFolder = (m_dir / "game").string();
        ASSERT_EQ(app->state().languageCount(), 4);
        ASSERT_TRUE(QDir().mkpath(screenshots()));
    }

    static QString screenshots() { return kesr::test::buildPath("/screenshots"); }
    static QString picture(const char* what, const char* language)
    {
        return language
            ? QStringLiteral("%1/%2-%3.png").arg(screenshots(), QLatin1String(what), QLatin1String(language))
            : QString();
    }

    test::TempDir m_dir;
    std::unique_ptr<CKesrApp> app;
};

TEST_F(QtLanguageTest, QuestionsDialogsAndNumbersSpeakTheLanguageOfTheMenu)
{
    struct Case {
        int language;
        const char* picture;                   // screenshots of this step, named after the language
        std::array<const char*, 3> buttons;    // Yes, No, Cancel
        std::array<const char*, 5> fileLabels; // look in, file name, file type, accept, reject
        const char* undo;                      // the first entry of a field's edit menu
        const char* money;                     // 1234567 on the civilizations page
    };
    const std::array<const char*, 3> englishButtons = {"Yes", "No", "Cancel"};
    const std::array<const char*, 5> englishLabels = {"Look in:", "File name:", "Files of type:", "Open", "Cancel"};
    const std::array<const char*, 3> germanButtons = {"Ja", "Nein", "Abbrechen"};
    const std::array<const char*, 5> germanLabels
        = {"Suchen in:", "Dateiname:", "Dateien des Typs:", "Öffnen", "Abbrechen"};
    // In this order, switching languages in the hub's menu.
    const Case cases[] = {
        {kGerman, "de", germanButtons, germanLabels, "Rückgängig", "1.234.567 MC"},
        {kEnglish, "en", englishButtons, englishLabels, "Undo", "1,234,567 MC"},
        {kEsperanto, nullptr, englishButtons, englishLabels, "Undo", "1.234.567 MC"},
        {kGerman, nullptr, germanButtons, germanLabels, "Rückgängig", "1.234.567 MC"},
        {kWithoutCode, nullptr, englishButtons, englishLabels, "Undo", "1.234.567 MC"},
    };

    ASSERT_FALSE(openSaveFile(app->state(), m_dir / "game" / demo::slotFileName(2)));
    CHub hub(app->workspace());
    WindowDriver hubDriver(hub);
    // A change of the hub's own, so that leaving asks first.
    app->state().image.data()[ImageRecord::kStarDate.offset] ^= 1;

    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        hubDriver.menu(CHub::kMenuLanguage + c.language);
        ASSERT_EQ(app->state().hubLanguage, c.language);
        ASSERT_TRUE(hasUnsavedChanges(app->state()));

        // The hub's close box asks before the changes are lost; Cancel stays.
        Question hubQuestion;
        EXPECT_TRUE(whileShown<QMessageBox>(
            [&] { hub.close(); }, readQuestion(hubQuestion, QMessageBox::Cancel, picture("question-hub", c.picture))));
        EXPECT_EQ(hubQuestion.text, app->context().text(56));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(hubQuestion.buttons[i], QString::fromUtf8(c.buttons[i])) << "button " << i;
        EXPECT_FALSE(hub.isHidden());

        // A page's close box with a change; No restores the image and closes the page.
        {
            const SaveImage before = app->state().image;
            CCivilizations page(app->workspace());
            WindowDriver pageDriver(page);
            pageDriver.replaceText(CCivilizations::kTreasury, QStringLiteral("1234567"));
            EXPECT_TRUE(pageDriver.text(CCivilizations::kMoney).startsWith(QString::fromUtf8(c.money)))
                << pageDriver.text(CCivilizations::kMoney).toStdString();
            if (c.picture) {
                EXPECT_TRUE(pageDriver.grab(picture("civilizations", c.picture)));
            }
            Question pageQuestion;
            EXPECT_TRUE(whileShown<QMessageBox>([&] { page.close(); },
                readQuestion(pageQuestion, QMessageBox::No, picture("question-page", c.picture))));
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(pageQuestion.buttons[i], QString::fromUtf8(c.buttons[i])) << "button " << i;
            EXPECT_TRUE(page.closed());
            EXPECT_TRUE(app->state().image == before);
        }

        // The chooser, as "Zurück" shows it: "Datei öffnen" and the edit menu of the folder field.
        {
            CChooser chooser(app->workspace());
            WindowDriver chooserDriver(chooser);
            std::array<QString, 5> labels;
            EXPECT_TRUE(whileShown<QFileDialog>([&] { chooserDriver.click(CChooser::kOpenFile); },
                [&](QFileDialog& dialog) {
                    int i = 0;
                    for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                             QFileDialog::Accept, QFileDialog::Reject})
                        labels[static_cast<std::size_t>(i++)] = shown(dialog.labelText(label));
                    if (c.picture) {
                        EXPECT_TRUE(dialog.grab().save(picture("open-file", c.picture)));
                    }
                    dialog.reject();
                }));
            for (std::size_t i = 0; i < 5; ++i)
                EXPECT_EQ(labels[i], QString::fromUtf8(c.fileLabels[i])) << "label " << i;

            auto* folder = qobject_cast<QLineEdit*>(chooser.item(CChooser::kFolder));
            ASSERT_NE(folder, nullptr);
            const std::unique_ptr<QMenu> menu(folder->createStandardContextMenu());
            ASSERT_FALSE(menu->actions().isEmpty());
            EXPECT_EQ(shown(menu->actions().constFirst()->text().section(QLatin1Char('\t'), 0, 0)),
                QString::fromUtf8(c.undo));
        }
    }
}

TEST_F(QtLanguageTest, TheDefaultLanguageSpeaksFromTheStart)
{
    // The shipped file names German as the default language.
    EXPECT_EQ(app->state().texts.traits().code, "de");
    EXPECT_TRUE(app->context().qtTexts().catalog().endsWith(QStringLiteral("qtbase_de.qm")));
    Question question;
    EXPECT_TRUE(whileShown<QMessageBox>(
        [&] { app->context().ask(nullptr, 56, 55, {}, ui::Buttons::YesNoCancel, ui::Icon::Warning, ui::Answer::Yes); },
        readQuestion(question, QMessageBox::Cancel, QString())));
    EXPECT_EQ(question.buttons, (std::array<QString, 3>{"Ja", "Nein", "Abbrechen"}));

    // A program folder whose language file says English from the start.
    std::string english = test::TempDir::contents(m_dir / "bin" / "Kesr.lng");
    const auto option = english.find("DefaultLanguage = 1");
    ASSERT_NE(option, std::string::npos);
    english.replace(option, 19, "DefaultLanguage = 2");
    m_dir.write("en/Kesr.lng", english);
    app.reset(); // one editor at a time, as in a real run
    CKesrApp englishApp((m_dir / "en" / "kesr").string());
    EXPECT_EQ(englishApp.state().texts.thousandsSeparator(), ",");
    EXPECT_TRUE(whileShown<QMessageBox>(
        [&] {
            englishApp.context().ask(nullptr, 56, 55, {}, ui::Buttons::YesNoCancel, ui::Icon::Warning, ui::Answer::Yes);
        },
        readQuestion(question, QMessageBox::Cancel, QString())));
    EXPECT_EQ(question.buttons, (std::array<QString, 3>{"Yes", "No", "Cancel"}));
}

} // namespace
} // namespace kesr
