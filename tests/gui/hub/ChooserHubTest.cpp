/*
 * Covers the slot chooser and the hub it leads to: listing and opening saves, the folder field,
 * saving and Save As, language switching, export and import of exchange files, the info window,
 * and dropped files. The fixture keeps backups in a temp folder. start() loads an optional
 * language file and points the save folder at game. save() builds a one-star, one-civilization
 * image whose name and treasury tell saves apart. Modal windows are driven from zero-delay timers
 * or runLoop, while ScriptedPrompt answers questions and file dialogs in the order they were
 * queued.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "gui/BuildPath.h"
#include "ImageBuilder.h"
#include "TempDir.h"
#include "app/CChooser.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "hub/CAbout.h"
#include "hub/CHub.h"
#include "hub/CHub_Import.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"
#include "hub/Hub.h"
#include "hub/Exchange.h"
#include "hub/FileTexts.h"
#include "pages/civilizations/CCivilizations.h"
#include "records/PlayerRecord.h"
#include "ui/Context.h"
#include "ui/Resources.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;

// A program folder, a game folder and the editor's state started in them.
class ChooserHubTest : public ::testing::Test {
protected:
    // Backups are pointed into the temp folder before any test can save.
    void SetUp() override
    {
        fs::create_directories(m_dir / "game");
        state.backups = BackupKeeper(m_dir / "backups");
    }

    // A non-empty `languageFile` is written as bin/Kesr.lng before startUp reads the program
    // folder; an empty one writes no file. saveFolder is set after startUp, so it overrides
    // whatever startUp chose.
    void start(const std::string& languageFile = {})
    {
        if (!languageFile.empty())
            m_dir.write("bin/Kesr.lng", languageFile);
        startUp(state, (m_dir / "bin" / "kesr").string());
        state.saveFolder = (m_dir / "game").string();
    }
    // One star with one planet and one civilization. `name` and `money` make each save
    // recognisable, and the star date is fixed for the summary checks.
    static SaveImage save(const std::string& name, std::int32_t money)
    {
        test::ImageBuilder b;
        const int s = b.star("Sol", 0);
        b.planet(s, 0);
        b.player("Anna", "Volk");
        record<PlayerRecord>(b.image(), 0).set(PlayerRecord::kTreasury, money);
        b.setSaveName(name);
        b.setStarDate(35005);
        return b.take();
    }
    // `size` defaults to the exact image size; a larger size writes a file that the chooser lists
    // as an empty slot.
    fs::path write(const std::string& name, const SaveImage& image, std::size_t size = SaveImage::kSize)
    {
        return m_dir.writeImage(fs::path("game") / name, image, size);
    }
    // The editor started with one save open, as the chooser leaves it for the hub.
    void startWithSave()
    {
        start();
        ASSERT_FALSE(openSaveFile(state, write("save1.gam", save("Runde", 9))));
    }
    // Path as a QString for the prompt's file answers.
    static QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }
    QString gameFolder() const { return QString::fromStdString((m_dir / "game").string()); }

    test::TempDir m_dir;
    EditorState state;
    test::ScriptedPrompt prompt;
    ui::Context context{state.texts, &prompt};
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
};

TEST_F(ChooserHubTest, ChooserListsTheSlotsAndOpensADoubleClickedOne)
{
    start();
    write("save1.gam", save("Erste", 1234567));
    // One byte too long, so slot 2 is listed as empty.
    write("save2.gam", save("Zu lang", 1), SaveImage::kSize + 1);
    // An upper-case file name still fills slot 3.
    write("SAVE3.GAM", save("Gross", 5));
    CChooser chooser(workspace);
    WindowDriver driver(chooser);
    EXPECT_EQ(chooser.text(CChooser::kFolder), gameFolder());
    // Ten slot rows, even though only three files exist.
    EXPECT_EQ(chooser.rowCount(CChooser::kSlots), 10);
    EXPECT_EQ(state.slotList[0].money, 1234567);
    EXPECT_TRUE(state.slotList[1].empty());
    EXPECT_EQ(state.slotList[2].nameText(), "Gross");
    EXPECT_FALSE(driver.enabled(CChooser::kOpen));
    // The chooser shows no map: the map's surfaces wait for the first window that draws one.
    EXPECT_FALSE(surfaces.sprites.isCreated());

    // Row 1 is the empty slot, so Open stays disabled.
    driver.pick(CChooser::kSlots, 1);
    EXPECT_FALSE(driver.enabled(CChooser::kOpen)); // an empty slot
    driver.pick(CChooser::kSlots, 2);
    EXPECT_TRUE(driver.enabled(CChooser::kOpen));
    EXPECT_EQ(state.selectedSlot, 2);

    // runLoop enters the chooser's loop and runs the lambda inside it. Double-clicking a filled
    // row opens that slot and leaves the loop with code 1.
    const int code = driver.runLoop(ui::kChooserLoop, [&] { driver.doubleClickRow(CChooser::kSlots, 2); });
    EXPECT_EQ(code, 1);
    // Slot numbers count from 1, so row index 2 is slot 3.
    EXPECT_EQ(state.slotNumber, 3);
    EXPECT_EQ(state.filePath.filename(), "SAVE3.GAM");
    EXPECT_TRUE(state.image == save("Gross", 5));
    EXPECT_EQ(state.highlighted, -99);
}

TEST_F(ChooserHubTest, FolderFieldIsReadOnEveryKeyButOnlyARealChangeRefills)
{
    start();
    fs::create_directories(m_dir / "other");
    write("save1.gam", save("Eins", 1));
    CChooser chooser(workspace);
    WindowDriver driver(chooser);
    ASSERT_FALSE(state.slotList[0].empty());

    // A file that appears now is only seen when the list is really refilled.
    write("save2.gam", save("Zwei", 2));
    // The field is read on every key, but an appended separator names the same folder, so no
    // refill runs and save2 is not seen yet.
    driver.type(CChooser::kFolder, QStringLiteral("/")); // trailing separator: the same folder
    EXPECT_TRUE(state.slotList[1].empty());
    EXPECT_FALSE(state.slotList[0].empty());
    driver.replaceText(CChooser::kFolder, gameFolder().toUpper()); // another letter case: another folder
    // The refill ran, and under the upper-case name slot 0 is empty.
    EXPECT_TRUE(state.slotList[0].empty());

    driver.replaceText(CChooser::kFolder, QString::fromStdString((m_dir / "other").string()));
    EXPECT_TRUE(state.slotList[0].empty());
    // Back to the real folder, a real change: the list refills and now sees save2.
    driver.replaceText(CChooser::kFolder, gameFolder());
    EXPECT_EQ(state.slotList[1].nameText(), "Zwei");
    EXPECT_EQ(state.saveFolder, gameFolder().toStdString());

    // A folder beyond the old limit of 259 characters is taken whole.
    const fs::path deep = m_dir / std::string(200, 'd') / std::string(200, 'e');
    // Two parts of 200 characters each make the path longer than 400 characters.
    fs::create_directories(deep);
    // save4.gam fills slot index 3.
    fs::copy_file(m_dir / "game" / "save2.gam", deep / "save4.gam");
    driver.replaceText(CChooser::kFolder, QString::fromStdString(deep.string()));
    EXPECT_EQ(state.saveFolder, deep.string());
    EXPECT_EQ(state.slotList[3].nameText(), "Zwei");
}

TEST_F(ChooserHubTest, OpenFileRefusesABadFileWithTheLoadError)
{
    start();
    SaveImage wrong = save("X", 1);
    // A different first byte makes the file one that opening refuses.
    wrong.bytes()[0] = 7;
    const fs::path bad = write("bad.gam", wrong);
    const SaveImage before = state.image;
    CChooser chooser(workspace);
    WindowDriver driver(chooser);
    // Queued answers: the file dialog picks bad.gam, then the load error is answered with Ok. The
    // two prompt calls are checked in that order.
    prompt.chooseOpen(QString::fromStdString(bad.string())).answer(ui::Answer::Ok);
    driver.click(CChooser::kOpenFile);
    ASSERT_EQ(prompt.calls().size(), 2u);
    EXPECT_EQ(prompt.calls()[0].file.presetName, "*.gam");
    EXPECT_EQ(prompt.calls()[1].message.caption, "Ladefehler");
    EXPECT_EQ(prompt.calls()[1].message.icon, ui::Icon::Error);
    EXPECT_TRUE(prompt.calls()[1].message.text.contains(QString::fromStdString(bad.string())));
    EXPECT_TRUE(state.image == before);
}

TEST_F(ChooserHubTest, HubShowsTheSummaryAndLeavesWithoutAQuestionWhenNothingChanged)
{
    start();
    ASSERT_FALSE(openSaveFile(state, write("save1.gam", save("Meine Runde", 9))));
    CHub hub(workspace);
    WindowDriver driver(hub);
    // "[*]" is Qt's placeholder for the modified mark, hidden while nothing has changed.
    EXPECT_EQ(hub.windowTitle(), "Kessarine - Meine Runde (save1.gam)[*]");
    EXPECT_EQ(driver.text(1023), QString::fromUtf8("1 Sternensysteme, 0 Schwarze Löcher, 0 Nebel"));
    EXPECT_EQ(driver.text(1027), "1 Zivilisationen");
    // The star date 35005 set in save() is shown as 3500.5.
    EXPECT_EQ(driver.text(1028), "3500.5 (6. Runde)");
    // The two buttons without a page are disabled, and their help says so.
    for (const int button : {CHub::kMisc, CHub::kPoints}) {
        // Misc and Points have no page, so both stay disabled and share one help text.
        EXPECT_FALSE(driver.enabled(button));
        EXPECT_EQ(hub.helpText(button), text::kNoPageHelp);
    }
    // Back with nothing changed leaves the hub loop with code 1 and asks nothing.
    EXPECT_EQ(driver.runLoop(ui::kHubLoop, [&] { driver.click(CHub::kBack); }), 1);
    EXPECT_TRUE(prompt.calls().empty());
}

TEST_F(ChooserHubTest, LeavingWithChangesAsksAndCancelStays)
{
    start();
    const fs::path file = write("save1.gam", save("Runde", 9));
    ASSERT_FALSE(openSaveFile(state, file));
    CHub hub(workspace);
    WindowDriver driver(hub);
    // Changing the treasury directly makes the state unsaved.
    record<PlayerRecord>(state.image, 0).set(PlayerRecord::kTreasury, 100);

    // One answer for each question: Cancel for Back, then Yes for End.
    prompt.answer(ui::Answer::Cancel).answer(ui::Answer::Yes);
    const int code = driver.runLoop(ui::kHubLoop, [&] {
        driver.click(CHub::kBack); // Cancel: the hub stays
        EXPECT_TRUE(hub.loopRunning());
        driver.menu(CHub::kMenuEnd); // Yes: save, then end
    });
    // End leaves with code 2; Back would leave with 1.
    EXPECT_EQ(code, 2);
    ASSERT_EQ(prompt.calls().size(), 2u);
    EXPECT_EQ(prompt.calls()[0].message.caption, "Warnung");
    EXPECT_EQ(prompt.calls()[0].message.buttons, ui::Buttons::YesNoCancel);
    EXPECT_FALSE(hasUnsavedChanges(state));
    // Yes saved to the opened file before ending, so the file holds 100.
    SaveImage written = test::TempDir::readImage(file);
    EXPECT_EQ(record<PlayerRecord>(written, 0).get(PlayerRecord::kTreasury), 100);
}

TEST_F(ChooserHubTest, SaveAsKeepsTheNameAsTypedAndAFailureKeepsTheQuestion)
{
    startWithSave();
    CHub hub(workspace);
    WindowDriver driver(hub);
    // A name without an extension is kept as typed; the file is written at the full image size.
    const fs::path target = m_dir / "game" / "kopie";
    prompt.chooseSave(qpath(target));
    driver.menu(CHub::kMenuSaveAs);
    EXPECT_EQ(fs::file_size(target), SaveImage::kSize);
    EXPECT_TRUE(prompt.calls()[0].file.confirmOverwrite);

    record<PlayerRecord>(state.image, 0).set(PlayerRecord::kTreasury, 1);
    // A folder that does not exist makes the write fail. The error is answered with Ok and the
    // change stays unsaved.
    prompt.chooseSave(QString::fromStdString((m_dir / "missing" / "x.gam").string())).answer(ui::Answer::Ok);
    driver.menu(CHub::kMenuSaveAs);
    EXPECT_EQ(prompt.calls().back().message.caption, "Dateifehler");
    EXPECT_TRUE(hasUnsavedChanges(state));
}

TEST_F(ChooserHubTest, LanguageMenuSwitchesTextsWithoutAnUnsavedChange)
{
    // Two language sections. Both give the second menu entry's label, and the second one also sets
    // the stars button text and a summary format with three %i placeholders.
    start("[OPTIONS]\nDefaultLanguage = 1\n[LANG]\n2276 = \"&English\"\n[LANG]\n23 = \"Star systems\"\n2276 = "
          "\"&English\"\n"
          "44 = \"%i systems, %i black holes, %i nebulae\"\n");
    ASSERT_EQ(state.languageCount(), 2);
    ASSERT_FALSE(openSaveFile(state, write("save1.gam", save("Runde", 9))));
    CHub hub(workspace);
    WindowDriver driver(hub);
    ASSERT_TRUE(hub.menuItem(CHub::kMenuLanguage + 1));
    EXPECT_EQ(hub.menuItem(CHub::kMenuLanguage + 1)->text(), "&English");
    EXPECT_TRUE(hub.menuItem(CHub::kMenuLanguage)->isChecked());

    driver.menu(CHub::kMenuLanguage + 1);
    EXPECT_EQ(driver.text(CHub::kStars), "Star systems");
    // The %i placeholders are filled in order: 1 system, 0 black holes, 0 nebulae.
    EXPECT_EQ(driver.text(1023), "1 systems, 0 black holes, 0 nebulae");
    EXPECT_TRUE(hub.menuItem(CHub::kMenuLanguage + 1)->isChecked());
    EXPECT_FALSE(hub.menuItem(CHub::kMenuLanguage)->isChecked());
    EXPECT_EQ(state.hubLanguage, 1);
    // Switching the language is not an unsaved change, so Back asks nothing.
    EXPECT_EQ(driver.runLoop(ui::kHubLoop, [&] { driver.click(CHub::kBack); }), 1);
    EXPECT_TRUE(prompt.calls().empty());
}

TEST_F(ChooserHubTest, AfterALanguageSwitchTheHelpBarSpeaksTheNewLanguage)
{
    // The stars button's help id is read from the hub's template, so the language file below can
    // set that text in both sections.
    const ui::Template* layout = ui::findTemplate(CHub::kTemplate);
    ASSERT_TRUE(layout && layout->control(CHub::kStars));
    const int help = layout->control(CHub::kStars)->helpId;
    ASSERT_GE(help, 0);
    // A language section sets only what it lists: each lists both texts.
    const std::string id = std::to_string(help);
    // Both sections list both texts, so switching the language replaces each of them.
    start("[OPTIONS]\nDefaultLanguage = 1\n[LANG]\n2276 = \"&English\"\n3240 = \"Gespeichert: %s\"\n" + id
        + " = \"Sternensysteme bearbeiten\"\n[LANG]\n2276 = \"&English\"\n3240 = \"Saved: %s\"\n" + id
        + " = \"Edit the star systems\"\n");
    ASSERT_FALSE(openSaveFile(state, write("save1.gam", save("Runde", 9))));
    CHub hub(workspace);
    WindowDriver driver(hub);
    ASSERT_EQ(hub.helpText(CHub::kStars), help);

    // A notice is written anew in the other language, and again on the way back.
    driver.key(CHub::kStars, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S saves and writes its notice in the current language; each menu switch writes the
    // notice again with the other section's format.
    EXPECT_EQ(driver.statusText().trimmed(), "Gespeichert: save1.gam");
    driver.menu(CHub::kMenuLanguage + 1);
    EXPECT_EQ(driver.statusText().trimmed(), "Saved: save1.gam");
    driver.menu(CHub::kMenuLanguage);
    EXPECT_EQ(driver.statusText().trimmed(), "Gespeichert: save1.gam");

    // A control's help follows the language while the pointer stays on it.
    driver.moveMouse(CHub::kStars);
    // While the pointer stays on the stars button, its help is rewritten on each language switch.
    EXPECT_EQ(driver.statusText(), "Sternensysteme bearbeiten");
    driver.menu(CHub::kMenuLanguage + 1);
    EXPECT_EQ(driver.statusText(), "Edit the star systems");
}

TEST_F(ChooserHubTest, ExportWritesTheExchangeFile)
{
    startWithSave();
    CHub hub(workspace);
    WindowDriver driver(hub);
    const fs::path target = m_dir / "game" / "daten.kse";
    prompt.chooseSave(qpath(target));
    driver.menu(CHub::kMenuExport);
    // The written exchange file has exactly this many bytes.
    EXPECT_EQ(fs::file_size(target), 33992u);
    // The save dialog offers the exchange file's pattern both as the preset name and as the first
    // filter.
    EXPECT_EQ(prompt.calls()[0].file.presetName, "*.kse");
    EXPECT_EQ(prompt.calls()[0].file.filters[0].pattern, "*.kse");
}

TEST_F(ChooserHubTest, InfoWindowShowsHistoryTxtUnlessTheTextSaysIntern)
{
    start();
    {
        // Scoped, so the info window is gone before the checks below.
        CAbout about(context, state, nullptr);
        EXPECT_EQ(about.text(CAbout::kHistory), ui::history());
        EXPECT_EQ(about.text(CAbout::kProgramLine), "Kesr - Spielstandeditor v0.40");
    }
    // Every page the hub opens is marked as built; only the hub's two buttons without an action are not.
    QStringList notBuilt;
    // A history line ending in " nicht integriert" names a part that is not built, in its first
    // word.
    for (const QString& line : ui::history().split(QLatin1Char('\n')))
        if (line.endsWith(QStringLiteral(" nicht integriert")))
            notBuilt << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(notBuilt, (QStringList{QStringLiteral("Sonstiges"), QStringLiteral("Punkte")}));
    m_dir.write("bin/History.txt", "Version 9 \xE4nderte alles");
    // A History.txt beside the program replaces the built-in history, and its single-byte text is
    // shown as the UTF-8 string expected.
    EXPECT_EQ(releaseInformation(state), QString::fromUtf8("Version 9 änderte alles"));
    state.texts.setText(2264, "<INTERN>");
    // With that text set to <INTERN>, releaseInformation falls back to the built-in history.
    EXPECT_EQ(releaseInformation(state), ui::history());
}

TEST_F(ChooserHubTest, ScreenshotsOfTheChooserAndTheHub)
{
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    start();
    write("save1.gam", save("Erste Runde", 1234567));
    write("save4.gam", save("Vierte", 42));
    {
        // Scoped, so the chooser is gone before the save is opened for the hub.
        CChooser chooser(workspace);
        WindowDriver driver(chooser);
        driver.pick(CChooser::kSlots, 0);
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/chooser.png")));
    }
    ASSERT_FALSE(openSaveFile(state, m_dir / "game" / "save1.gam"));
    CHub hub(workspace);
    WindowDriver driver(hub);
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/hub.png")));
    // The import dialog and the info window are only built and grabbed, never run.
    CHub_Import import(context, &hub);
    EXPECT_TRUE(WindowDriver(import).grab(kesr::test::buildPath("/screenshots/import.png")));
    CAbout about(context, state, &hub);
    EXPECT_TRUE(WindowDriver(about).grab(kesr::test::buildPath("/screenshots/about.png")));
}

// What the user sees of saving: the file and the mark of unsaved changes in the
// title, what was written in the help bar, Ctrl+S and Ctrl+Shift+S.
TEST_F(ChooserHubTest, TitleAndHelpBarShowWhatWasSavedWhere)
{
    startWithSave();
    CHub hub(workspace);
    WindowDriver driver(hub);
    EXPECT_FALSE(hub.isWindowModified());
    record<PlayerRecord>(state.image, 0).set(PlayerRecord::kTreasury, 77);
    // The edit bypasses the hub, so the summary is refreshed to set the modified mark.
    hub.refreshSummary();
    EXPECT_TRUE(hub.isWindowModified());

    driver.key(CHub::kStars, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(hub.isWindowModified());
    EXPECT_EQ(driver.statusText(), " Gespeichert: save1.gam");
    EXPECT_EQ(
        record<PlayerRecord>(test::TempDir::readImage(m_dir / "game" / "save1.gam"), 0).get(PlayerRecord::kTreasury),
        77);

    // "Speichern unter" into slot 4 of another folder: the title and the chooser follow the new file.
    fs::create_directories(m_dir / "other");
    // Ctrl+Shift+S is Save As. SAVE4.GAM in another folder becomes slot 4, shown as row index 3,
    // and the save folder moves to that folder as an absolute path.
    prompt.chooseSave(qpath(m_dir / "other" / "SAVE4.GAM"));
    driver.key(CHub::kStars, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(hub.windowTitle().contains("(SAVE4.GAM)"));
    EXPECT_EQ(driver.statusText(), " Gespeichert: SAVE4.GAM");
    EXPECT_EQ(fs::path(state.saveFolder), fs::absolute(m_dir / "other"));
    EXPECT_EQ(state.slotNumber, 4);
    EXPECT_EQ(state.selectedSlot, 3);

    // A file that is not a slot leaves no slot chosen; a failed save says so in the help bar too.
    prompt.chooseSave(qpath(m_dir / "other" / "kopie.gam"));
    // kopie.gam is not a slot name, so slotNumber becomes -1.
    driver.menu(CHub::kMenuSaveAs);
    EXPECT_EQ(state.slotNumber, -1);
    prompt.chooseSave(qpath(m_dir / "missing" / "x.gam")).answer(ui::Answer::Ok);
    driver.menu(CHub::kMenuSaveAs);
    EXPECT_TRUE(driver.statusText().startsWith(" Nicht gespeichert: ")) << driver.statusText().toStdString();
}

TEST_F(ChooserHubTest, CtrlSOnAPageKeepsTheTypedFieldSavesAndStaysOpen)
{
    startWithSave();
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    hub.hide(); // as while a page is open
    CCivilizations page(workspace, &hub);
    WindowDriver driver(page);
    EXPECT_FALSE(page.isWindowModified());
    // Replacing the text marks the page modified before anything is committed.
    driver.replaceText(CCivilizations::kTreasury, QStringLiteral("432"));
    EXPECT_TRUE(page.isWindowModified());
    // A key pressed but not yet released: "432" becomes "4321" while Ctrl+S arrives.
    driver.keyDown(CCivilizations::kTreasury, Qt::Key_1); // still being typed when Ctrl+S comes

    // Ctrl+S on the page commits the typed 4321 and saves it, and the page stays open.
    driver.key(CCivilizations::kTreasury, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(page.closed());
    EXPECT_FALSE(page.isWindowModified());
    EXPECT_FALSE(hasUnsavedChanges(state));
    EXPECT_EQ(
        record<PlayerRecord>(test::TempDir::readImage(m_dir / "game" / "save1.gam"), 0).get(PlayerRecord::kTreasury),
        4321);
    EXPECT_EQ(driver.statusText(), " Gespeichert: save1.gam");

    // "Abbrechen" now goes back to what was saved, not to the state of opening.
    driver.click(CCivilizations::kCancel);
    // Cancel closes the page and goes back to the saved 4321.
    EXPECT_TRUE(page.closed());
    EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kTreasury), 4321);
}

// Runs `steps` on the modal dialog of type D once it is up.
template <class D>
void onModal(std::function<void(WindowDriver&)> steps)
{
    // `steps` is captured by value because onModal returns before the timer fires.
    QTimer::singleShot(0, [steps] {
        // The dialog is the active modal widget only once its exec loop runs, so the timer has to
        // be set before the call that opens it.
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        WindowDriver d(*dialog);
        steps(d);
    });
}

TEST_F(ChooserHubTest, ImportAsksWhatItOverwritesAndIsOneUndoStep)
{
    startWithSave();
    // An exchange file made from a save whose treasury is 5555.
    const std::vector<std::uint8_t> exchange = exportExchange(save("Andere", 5555));
    const fs::path kse
        = m_dir.write("daten.kse", std::string_view(reinterpret_cast<const char*>(exchange.data()), exchange.size()));
    CHub hub(workspace);
    WindowDriver driver(hub);
    const SaveImage opened = state.image; // as the hub holds it after opening
    // Each run queues the file dialog's answer and the overwrite question's `answer`, and confirms
    // the parts dialog with OK as soon as it comes up.
    const auto runImport = [&](ui::Answer answer) {
        prompt.chooseOpen(qpath(kse)).answer(answer);
        onModal<CHub_Import>([](WindowDriver& d) { d.click(CHub_Import::kOk); });
        driver.menu(CHub::kMenuImport);
    };

    runImport(ui::Answer::No);
    // No leaves the image as it was opened, and the help bar names the file that was not imported.
    EXPECT_TRUE(state.image == opened);
    EXPECT_EQ(driver.statusText(), " Nicht importiert: daten.kse");
    const ui::MessageRequest question = prompt.calls().back().message;
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    // The question lists what the import would overwrite.
    EXPECT_TRUE(question.text.contains(QString::fromUtf8("67 Anführer, 1 Zivilisationen")))
        << question.text.toStdString();

    runImport(ui::Answer::Yes);
    EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kTreasury), 5555);
    EXPECT_TRUE(hub.isWindowModified());
    EXPECT_TRUE(driver.statusText().startsWith(QString::fromUtf8(" Importiert: 67 Anführer")));

    // The import is one undo step: Ctrl+Z restores the opened image and clears the modified mark.
    driver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == opened);
    EXPECT_EQ(driver.statusText(), " Import zurückgenommen");
    EXPECT_FALSE(hub.isWindowModified());
}

TEST_F(ChooserHubTest, ClickingTheLabelBesideACheckBoxTogglesIt)
{
    start();
    CHub_Import dialog(context, nullptr);
    WindowDriver driver(dialog);
    ASSERT_TRUE(driver.checked(CHub_Import::kLeaders));
    driver.click(1532); // "Anführer"
    EXPECT_FALSE(driver.checked(CHub_Import::kLeaders));
    EXPECT_FALSE(dialog.choice().leaders);
    driver.click(1532);
    EXPECT_TRUE(dialog.choice().leaders);
    // Tab walks the check boxes top to bottom, then OK and Abbrechen.
    std::vector<int> order;
    QWidget* w = dialog.item(CHub_Import::kLeaders);
    // Six focus stops starting at the leaders box. Widgets without focus and the background are
    // skipped, so only the tab-reachable controls are listed.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus || dialog.idOf(w) == ui::Window::kBackground)
            w = w->nextInFocusChain();
        order.push_back(dialog.idOf(w));
    }
    EXPECT_EQ(order,
        (std::vector<int>{CHub_Import::kLeaders, CHub_Import::kCivilizations, CHub_Import::kAbilities,
            CHub_Import::kResearch, CHub_Import::kOk, CHub_Import::kCancel}));
}
} // namespace
} // namespace kesr

namespace kesr {
namespace {

} // namespace
} // namespace kesr

namespace kesr {
namespace {

TEST_F(ChooserHubTest, ImportDialogStartsWithEverythingAndReportsTheChoice)
{
    start();
    // Each case unticks some boxes, then ends with a button or, when `button` is empty, closes the
    // window.
    struct Case {
        std::vector<int> untick;
        std::optional<int> button; // none: the close box
        std::optional<ImportChoice> want;
    };
    const Case cases[] = {
        {{}, CHub_Import::kOk, ImportChoice{true, true, true, true}},
        {{CHub_Import::kLeaders, CHub_Import::kResearch}, CHub_Import::kOk, ImportChoice{false, true, true, false}},
        {{CHub_Import::kCivilizations}, CHub_Import::kCancel, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        CHub_Import dialog(context, nullptr);
        WindowDriver driver(dialog);
        for (int id :
            {CHub_Import::kLeaders, CHub_Import::kCivilizations, CHub_Import::kAbilities, CHub_Import::kResearch})
            EXPECT_TRUE(driver.checked(id));
        // Scheduled before choose(), whose loop then runs the clicks.
        QTimer::singleShot(0, &dialog, [&] {
            for (int id : c.untick)
                driver.click(id);
            if (c.button)
                driver.click(*c.button);
            else
                dialog.close();
        });
        // nullopt on Cancel or on the close box, otherwise the four ticks as they were left.
        const auto choice = dialog.choose();
        ASSERT_EQ(choice.has_value(), c.want.has_value());
        if (choice) {
            EXPECT_EQ(choice->leaders, c.want->leaders);
            EXPECT_EQ(choice->civilizations, c.want->civilizations);
            EXPECT_EQ(choice->abilities, c.want->abilities);
            EXPECT_EQ(choice->research, c.want->research);
        }
    }
}

} // namespace
} // namespace kesr

namespace kesr {
namespace {

TEST_F(ChooserHubTest, ASaveDroppedOnTheChooserOpensLikeDateiOeffnen)
{
    start();
    const fs::path good = write("elsewhere.gam", save("Abgelegt", 3));
    SaveImage wrong = save("X", 1);
    wrong.bytes()[0] = 0;
    const fs::path bad = write("broken.gam", wrong);
    CChooser chooser(workspace);
    WindowDriver driver(chooser);

    auto drop = [&](const fs::path& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        return chooser.openDropped(data);
    };
    // A drop carrying two files is refused.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(QStringLiteral("/a.gam")), QUrl::fromLocalFile(QStringLiteral("/b.gam"))});
    EXPECT_FALSE(chooser.openDropped(two));
    // A URL that is not a local file is refused.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.invalid/save1.gam"))});
    EXPECT_FALSE(chooser.openDropped(remote));

    // A broken file shows the load error once and opens nothing.
    prompt.answer(ui::Answer::Ok);
    drop(bad);
    ASSERT_EQ(prompt.calls().size(), 1u);
    EXPECT_EQ(prompt.calls()[0].message.caption, "Ladefehler");

    // A good file opens and leaves the chooser loop with code 1. It is not named as a slot, so no
    // slot number is set.
    const int code = driver.runLoop(ui::kChooserLoop, [&] { drop(good); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(state.filePath, good);
    EXPECT_EQ(state.slotNumber, -1);
}

} // namespace
} // namespace kesr

namespace kesr {
namespace {

TEST_F(ChooserHubTest, AnExchangeFileTheEditorWasStartedOnIsImportedOnceTheHubOpens)
{
    startWithSave();
    const auto bytes = exportExchange(save("Andere", 777));
    const fs::path file = m_dir.write("leaders.kse", std::string(bytes.begin(), bytes.end()));
    // The file written from the export is recognised as an exchange file.
    ASSERT_TRUE(isExchangeFile(file));

    CHub hub(workspace);
    // Only hands the path over; nothing is imported until the hub runs.
    hub.importOnOpen(qpath(file));
    // The import names what it overwrites and asks first.
    prompt.answer(ui::Answer::Yes);
    // The overwrite question is answered Yes in advance.
    bool askedParts = false;
    // The parts are chosen as always; no file dialog comes (the scripted prompt would fail it).
    QTimer::singleShot(100, &hub, [&] {
        // After 100 ms the parts dialog should be up, and it is confirmed with OK. At 400 ms the
        // hub's loop is ended so that run() returns.
        auto* dialog = dynamic_cast<CHub_Import*>(QApplication::activeModalWidget());
        askedParts = dialog != nullptr;
        if (dialog)
            WindowDriver(*dialog).click(CHub_Import::kOk);
    });
    QTimer::singleShot(400, &hub, [&] { hub.endLoop(1); });
    hub.run();
    EXPECT_TRUE(askedParts);
    EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kTreasury), 777);
    ASSERT_EQ(prompt.calls().size(), 1u);
    // Only the overwrite question reaches the prompt; no file dialog is asked for.
    EXPECT_EQ(prompt.calls()[0].message.buttons, ui::Buttons::YesNo);
}

TEST_F(ChooserHubTest, AChooserInAFolderWithoutSavesOffersTheDemoGame)
{
    start();
    // With saveFolder cleared, the chooser picks its folder from the current folder.
    state.saveFolder.clear();
    m_dir.write("empty/readme.txt", "no saves");
    m_dir.writeImage("bin/demo/save2.gam", save("Demo", 5));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(qpath(m_dir / "empty")));
    {
        CChooser chooser(workspace);
        // The player's copy beside the backups folder, listed in place of the empty folder.
        EXPECT_EQ(chooser.text(CChooser::kFolder), qpath(m_dir / "demo"));
        // The demo save's name shows in slot 2.
        EXPECT_EQ(state.slotList[1].nameText(), "Demo");
    }
    // A folder with a save is listed as it is.
    write("save1.gam", save("Eigene", 1));
    // A folder that holds a save is listed as it is, in place of the demo.
    ASSERT_TRUE(QDir::setCurrent(gameFolder()));
    state.saveFolder.clear();
    {
        CChooser chooser(workspace);
        EXPECT_EQ(chooser.text(CChooser::kFolder), gameFolder());
    }
    // Restores the current folder for the tests that follow.
    QDir::setCurrent(before);
}

} // namespace
} // namespace kesr
