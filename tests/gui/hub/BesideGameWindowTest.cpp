/*
 * Runs the hub and the slot chooser against a temporary game folder whose save1.gam is also
 * written from outside, as the game would write it. A file-system watch in the hub reports a
 * changed or missing file in the help bar, and Speichern or leaving then asks before overwriting.
 * The tests queue prompt answers and compare the treasury stored on disk with the one in memory;
 * the treasury value is what tells the versions apart. Each new BackupKeeper starts a session
 * whose first save keeps a copy of the old file, and the backups window lists these copies newest
 * first and restores one over the slot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "gui/BuildPath.h"
#include "ImageBuilder.h"
#include "TempDir.h"
#include "app/CChooser.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/WindowDriver.h"
#include "hub/CHub.h"
#include "hub/CHub_Backups.h"
#include "hub/Hub.h"
#include "records/PlayerRecord.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;

// The editor with slot 1 of a game folder open, a backup folder of its own.
class BesideGameWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Backups go to a folder inside the temporary directory.
        state.backups = BackupKeeper(dir / "backups");
        // startUp is given a program path inside the temporary directory, and the save folder is
        // set to its game subfolder.
        startUp(state, (dir / "bin" / "kesr").string());
        state.saveFolder = (dir / "game").string();
        ASSERT_TRUE(QDir().mkpath(shots()));
    }
    // Builds a one-player save whose treasury marks the version being written or read.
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
    static std::int32_t moneyIn(const fs::path& f)
    {
        // Reads the treasury from the file on disk, independent of the editor's image.
        return record<PlayerRecord>(test::TempDir::readImage(f), 0).get(PlayerRecord::kTreasury);
    }
    std::int32_t money() const { return record<PlayerRecord>(state.image, 0).get(PlayerRecord::kTreasury); }
    void setMoney(std::int32_t m) { record<PlayerRecord>(state.image, 0).set(PlayerRecord::kTreasury, m); }
    // Writes the slot as the game would, without going through the editor.
    void gameSaves(const std::string& name, std::int32_t m) { dir.writeImage("game/save1.gam", save(name, m)); }
    // Three sessions that each saved the slot once: three backups (100, 200, 300), the file at 400.
    void threeSessions()
    {
        for (std::int32_t m : {200, 300, 400}) {
            // A new keeper on each pass makes each save the first of a session, so it backs up the
            // previous file: 100, then 200, then 300.
            state.backups = BackupKeeper(dir / "backups");
            ASSERT_FALSE(openSaveFile(state, file));
            openInHub(state);
            setMoney(m);
            ASSERT_FALSE(saveImage(state));
        }
        // A last fresh keeper, so the test's own actions also start a new session.
        state.backups = BackupKeeper(dir / "backups");
    }
    // Waits for the file-system watch to report, as the event loop would.
    static bool waitFor(const std::function<bool()>& done, int ms = 4000)
    {
        QElapsedTimer t;
        t.start();
        // qWait processes events while waiting, which lets the watch deliver its report; done() is
        // checked once more after the timeout.
        while (!done() && t.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }
    static QString shots() { return kesr::test::buildPath("/screenshots/"); }

    test::TempDir dir;
    // Members are initialised in declaration order: dir exists before file is written, and state,
    // prompt and context exist before the workspace that uses them.
    fs::path file = dir.writeImage("game/save1.gam", save("Runde", 100));
    EditorState state;
    test::ScriptedPrompt prompt;
    ui::Context context{state.texts, &prompt};
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
};

TEST_F(BesideGameWindow, TheHubNoticesTheGameSavingAndAsksBeforeSpeichern)
{
    struct Case {
        const char* what;
        std::vector<ui::Answer> answers;
        std::int32_t fileMoney;
        std::int32_t imageMoney;
        bool noticeAfter;
    };
    // Each case gives the answers queued for the Speichern question, the treasury expected on disk
    // and in memory, and whether the change notice remains afterwards.
    const Case cases[] = {
        {"Yes: the newer file is overwritten", {ui::Answer::Yes}, 5, 5, false},
        {"No, Yes: the newer file is loaded", {ui::Answer::No, ui::Answer::Yes}, 777, 777, false},
        {"Cancel: the newer file is kept", {ui::Answer::Cancel}, 777, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the file to 100 before opening it, so each case starts with the disk unchanged.
        gameSaves("Runde", 100);
        ASSERT_FALSE(openSaveFile(state, file));
        CHub hub(workspace);
        WindowDriver driver(hub);
        setMoney(5);
        EXPECT_EQ(hub.diskNotice(), DiskChange::None);

        // The game then writes 777 while the editor holds 5 in memory.
        gameSaves("Autosave", 777);
        // The watch sees it by itself; the help bar says so at once.
        ASSERT_TRUE(waitFor([&] { return hub.diskNotice() == DiskChange::Changed; }));
        EXPECT_EQ(driver.statusText(1), QString::fromUtf8(" Datei geändert!"));
        EXPECT_EQ(driver.statusText(0), QString::fromUtf8(" Die Datei wurde außerhalb des Editors geändert"));

        for (ui::Answer a : c.answers)
            prompt.answer(a);
        const std::size_t before = prompt.calls().size();
        driver.menu(CHub::kMenuSave);
        // One prompt per queued answer: No leads to a second question before loading, while Yes
        // and Cancel end after one question.
        ASSERT_EQ(prompt.calls().size(), before + c.answers.size());
        const auto& question = prompt.calls()[before].message;
        EXPECT_EQ(question.caption, QString::fromUtf8("Datei geändert"));
        EXPECT_EQ(question.buttons, ui::Buttons::YesNoCancel);
        // The question names the file's full path.
        EXPECT_TRUE(question.text.contains(QString::fromStdString(file.string())));
        EXPECT_EQ(moneyIn(file), c.fileMoney);
        EXPECT_EQ(money(), c.imageMoney);
        EXPECT_EQ(hub.diskNotice() != DiskChange::None, c.noticeAfter);
        if (!c.noticeAfter) {
            EXPECT_EQ(driver.statusText(1), QString());
        }
    }
}

TEST_F(BesideGameWindow, LeavingWithYesButKeepingTheNewerFileStaysInTheHub)
{
    ASSERT_FALSE(openSaveFile(state, file));
    CHub hub(workspace);
    WindowDriver driver(hub);
    setMoney(5);
    gameSaves("Autosave", 777);
    EXPECT_EQ(hub.checkDisk(), DiskChange::Changed);
    prompt.answer(ui::Answer::Yes).answer(ui::Answer::Cancel); // save first? yes; overwrite? cancel
    prompt.answer(ui::Answer::Yes).answer(ui::Answer::Yes);    // then: save and overwrite
    // The first Back stays in the hub because the overwrite was cancelled, leaving 777 on disk;
    // the second Back saves 5 and ends the loop.
    const int code = driver.runLoop(ui::kHubLoop, [&] {
        driver.click(CHub::kBack);
        EXPECT_TRUE(hub.loopRunning());
        EXPECT_EQ(moneyIn(file), 777);
        driver.click(CHub::kBack);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(moneyIn(file), 5);
}

TEST_F(BesideGameWindow, AMissingFileIsReportedAndSpeichernWritesItAgain)
{
    ASSERT_FALSE(openSaveFile(state, file));
    CHub hub(workspace);
    WindowDriver driver(hub);
    // Deleting the open file makes the watch report Missing.
    fs::remove(file);
    ASSERT_TRUE(waitFor([&] { return hub.diskNotice() == DiskChange::Missing; }));
    EXPECT_EQ(driver.statusText(1), QString::fromUtf8(" Datei fehlt!"));
    // Speichern asks nothing here: it writes the unchanged image with 100 and clears the notice.
    driver.menu(CHub::kMenuSave);
    EXPECT_TRUE(prompt.calls().empty());
    EXPECT_EQ(moneyIn(file), 100);
    EXPECT_EQ(hub.diskNotice(), DiskChange::None);
}

TEST_F(BesideGameWindow, TheBackupsWindowListsNewestFirstAndRestoresOverTheOpenSave)
{
    // The file now holds 400, and the three backups hold 300, 200 and 100.
    threeSessions();
    ASSERT_FALSE(openSaveFile(state, file));
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    ASSERT_TRUE(hub.menuItem(CHub::kMenuBackups));
    EXPECT_EQ(hub.menuItem(CHub::kMenuBackups)->text(), QStringLiteral("&Sicherungen..."));

    CHub_Backups window(context, state, state.filePath, true, &hub);
    WindowDriver driver(window);
    ASSERT_EQ(window.rowCount(CHub_Backups::kList), 3);
    // Row 0 is the newest backup, 300; row 2 is the oldest, 100.
    EXPECT_EQ(window.rows()[0].save.money, 300);
    EXPECT_EQ(window.rows()[2].save.money, 100);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sicherungen von save1.gam"));
    EXPECT_TRUE(driver.enabled(CHub_Backups::kRestore));
    EXPECT_TRUE(driver.grab(shots() + QStringLiteral("backups.png")));

    // No to the question: nothing happens.
    driver.pick(CHub_Backups::kList, 1);
    prompt.answer(ui::Answer::No);
    driver.click(CHub_Backups::kRestore);
    EXPECT_EQ(moneyIn(file), 400);
    EXPECT_FALSE(window.restored());

    prompt.answer(ui::Answer::Yes);
    driver.click(CHub_Backups::kRestore);
    EXPECT_EQ(prompt.calls().back().message.caption, QStringLiteral("Sicherung wiederherstellen"));
    // Yes writes that backup over the slot and reloads it into the hub, leaving nothing unsaved.
    EXPECT_EQ(moneyIn(file), 200);
    EXPECT_EQ(money(), 200) << "the hub works on the restored file";
    EXPECT_FALSE(hasUnsavedChanges(state));
    EXPECT_TRUE(window.restored());
    // The restore first backs up the 400 file, so the list grows to four with that copy on top.
    ASSERT_EQ(window.rowCount(CHub_Backups::kList), 4);
    EXPECT_EQ(window.rows()[0].save.money, 400) << "the file as it was, so the restore can be undone";
    EXPECT_TRUE(driver.statusText().startsWith(QString::fromUtf8(" Zurückgeschrieben")));
    EXPECT_TRUE(driver.grab(shots() + QStringLiteral("backups-restored.png")));
}

TEST_F(BesideGameWindow, TheChoosersSlotMenuOpensTheBackupsAndTheRestoredSlotIsListed)
{
    threeSessions();
    CChooser chooser(workspace);
    WindowDriver driver(chooser);
    // The chooser shows each slot's treasury; the first slot shows the last save, 400.
    EXPECT_EQ(state.slotList[0].money, 400);

    // The test owns the returned menus; index 1 is the second slot, which has no backups, so its
    // one action is disabled.
    std::unique_ptr<QMenu> empty(chooser.slotMenu(1));
    ASSERT_EQ(empty->actions().size(), 1);
    EXPECT_FALSE(empty->actions()[0]->isEnabled()) << "slot 2 has no backups";
    std::unique_ptr<QMenu> menu(chooser.slotMenu(0));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Sicherungen..."));
    ASSERT_TRUE(menu->actions()[0]->isEnabled());

    // The window opens modally: restore the oldest from inside it, then close it.
    prompt.answer(ui::Answer::Yes);
    // The backups window runs modally inside trigger(); this timer acts from its event loop and
    // restores row 2, the oldest backup, with 100.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<CHub_Backups*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        WindowDriver inner(*window);
        inner.pick(CHub_Backups::kList, 2);
        inner.click(CHub_Backups::kRestore);
        inner.click(CHub_Backups::kClose);
    });
    menu->actions()[0]->trigger();
    EXPECT_EQ(moneyIn(file), 100);
    EXPECT_EQ(state.slotList[0].money, 100) << "the list shows the restored slot";
    // The restored slot's row stays current in the chooser.
    EXPECT_EQ(chooser.currentRow(CChooser::kSlots), 0);
    EXPECT_TRUE(driver.grab(shots() + QStringLiteral("chooser-restored.png")));
}

TEST_F(BesideGameWindow, ScreenshotOfTheHelpBarNotice)
{
    ASSERT_FALSE(openSaveFile(state, file));
    CHub hub(workspace);
    WindowDriver driver(hub);
    gameSaves("Autosave", 777);
    // checkDisk is called directly instead of waiting for the watch, so the notice is already
    // showing when the grab is taken.
    EXPECT_EQ(hub.checkDisk(), DiskChange::Changed);
    EXPECT_TRUE(driver.grab(shots() + QStringLiteral("hub-file-changed.png")));
}

} // namespace
} // namespace kesr
