/*
 * Tests saving an edited save while the game may have rewritten, deleted or protected the same
 * file, along with the backups kept for it. The fixture writes a save with treasury 100 into a
 * temporary game folder and gives the editor state a backup keeper inside the same temporary
 * directory. Each saving test first calls openAndEdit, which opens that file as the chooser and
 * hub do and changes the money in memory. Writing the file again mid-test plays the game saving
 * into the slot. The tests then check what detection, questions, refusals, pruning and restoring
 * do to the file, the image and the backup folder.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "TempDir.h"
#include "hub/EditorState.h"
#include "core/Questions.h"
#include "hub/Backups.h"
#include "hub/FileTexts.h"
#include "hub/Hub.h"
#include "records/PlayerRecord.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;

// Text id carried by saveImage's error when the save file itself cannot be written, as the
// protected-save test expects.
constexpr int kSaveError = 53;

// A game folder with one save open in the editor, and a backup folder of its own.
class BesideGame : public ::testing::Test {
protected:
    // The keeper is replaced before startUp runs, and the program path startUp receives also lies
    // inside the temporary directory.
    void SetUp() override
    {
        state.backups = BackupKeeper(dir / "backups");
        startUp(state, (dir / "bin" / "kesr").string());
    }

    // Builds the smallest save the tests need: one star "Sol" with one planet and one player,
    // whose record 0 holds the treasury. The star date 35005 shows up in the backup list as
    // "Sternzeit:   3500.5".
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
    // Treasury of player record 0, the one value these tests edit and compare.
    static std::int32_t money(const SaveImage& image)
    {
        return record<PlayerRecord>(image, 0).get(PlayerRecord::kTreasury);
    }
    // Reads the file from disk afresh, so it shows what was written rather than the image in
    // memory.
    static std::int32_t moneyIn(const fs::path& file) { return money(test::TempDir::readImage(file)); }

    // Opens `file` as the chooser and the hub do, then edits the money in memory.
    void openAndEdit(const fs::path& file, std::int32_t newMoney)
    {
        // openSaveFile yields an error only on failure, so false means the file was opened; an
        // ASSERT inside this void helper leaves only the helper, and the calling test goes on.
        ASSERT_FALSE(openSaveFile(state, file));
        openInHub(state);
        record<PlayerRecord>(state.image, 0).set(PlayerRecord::kTreasury, newMoney);
        // Later checks of hasUnsavedChanges rely on this edit counting as unsaved.
        ASSERT_TRUE(hasUnsavedChanges(state));
    }
    // Backup paths of the fixture's file, in the order backupsOf gives them, which the session
    // test shows to be newest first.
    std::vector<fs::path> backupFiles() const
    {
        std::vector<fs::path> files;
        for (const BackupFile& b : state.backups.backupsOf(file))
            files.push_back(b.path);
        return files;
    }

    // Must stay declared before `file`: members are built in declaration order, and the
    // initializer of `file` writes through `dir`.
    test::TempDir dir;
    EditorState state;
    // Written before SetUp runs, so every test starts with save1.gam holding "Runde" and 100 on
    // disk.
    fs::path file = dir.writeImage("game/save1.gam", save("Runde", 100));
};

TEST_F(BesideGame, AFileTheGameRewroteIsNoticedAndTheThreeAnswersDoWhatTheySay)
{
    // Each case scripts the answers to the changed-file question and gives the expected outcome,
    // the money in file and image, and whether some backup holds the game's newer file of 777.
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        SaveOutcome outcome;
        std::int32_t fileMoney;  // the file afterwards
        std::int32_t imageMoney; // the image afterwards
        bool backupOfTheNewerFile;
    };
    const Case cases[] = {
        {"Yes overwrites the newer file after its backup", {Answer::Yes}, SaveOutcome::Saved, 5, 5, true},
        {"No and Yes reload the newer file", {Answer::No, Answer::Yes}, SaveOutcome::Reloaded, 777, 777, false},
        {"No and No keep both", {Answer::No, Answer::No}, SaveOutcome::Cancelled, 777, 5, false},
        {"Cancel keeps both", {Answer::Cancel}, SaveOutcome::Cancelled, 777, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the slot to 100, because the previous case may have left 5 or 777 in it.
        dir.writeImage("game/save1.gam", save("Runde", 100));
        // A fresh keeper per case, named by the case's index (&c - cases is 0 for the first case,
        // so "backups-0" up to "backups-3"), so a backup from an earlier case cannot count for
        // this one.
        state.backups = BackupKeeper(dir / ("backups-" + std::to_string(&c - cases)));
        openAndEdit(file, 5);
        // Right after opening, the file on disk matches what was opened.
        EXPECT_EQ(diskChange(state), DiskChange::None);

        dir.writeImage("game/save1.gam", save("Autosave", 777)); // the game saves into the slot
        EXPECT_EQ(diskChange(state), DiskChange::Changed);

        // Answers are handed out in the order they were added, and unused() then proves that
        // exactly as many questions were asked as were scripted.
        ScriptedAnswers answers;
        for (Answer a : c.answers)
            answers.add(a);
        std::optional<Message> error;
        EXPECT_EQ(saveBesideGame(state, answers, error), c.outcome);
        EXPECT_FALSE(error);
        EXPECT_EQ(answers.unused(), 0u);
        ASSERT_FALSE(answers.asked().empty());
        EXPECT_EQ(answers.asked()[0].textId, text::kChangedQuestion);
        EXPECT_EQ(answers.asked()[0].buttons, Buttons::YesNoCancel);
        // Traced through the table: Yes writes 5 over 777 after backing up 777; No then Yes drops
        // the edit and loads 777; No then No, or Cancel alone, leaves 777 on disk and 5 in memory.
        EXPECT_EQ(moneyIn(file), c.fileMoney);
        EXPECT_EQ(money(state.image), c.imageMoney);
        // A backup of the newer file is recognized by its money of 777; a backup of the opened
        // file holds 100 and never matches.
        bool backedUp = false;
        for (const fs::path& b : backupFiles())
            backedUp = backedUp || moneyIn(b) == 777;
        EXPECT_EQ(backedUp, c.backupOfTheNewerFile);
        // After a save or a reload the editor and the file agree again.
        if (c.outcome != SaveOutcome::Cancelled) {
            EXPECT_EQ(diskChange(state), DiskChange::None);
            EXPECT_FALSE(hasUnsavedChanges(state));
        }
    }
}

TEST_F(BesideGame, TheToolsSaveRefusesAChangedFileUnlessForced)
{
    openAndEdit(file, 5);
    dir.writeImage("game/save1.gam", save("Autosave", 777));
    // The game's bytes, kept to prove that the refused save left them alone.
    const std::string newer = test::TempDir::contents(file);

    // Without force, writeImage refuses once the file on disk differs from what was opened.
    const SaveReport refused = writeImage(state, false);
    EXPECT_EQ(refused.status, SaveStatus::ChangedOnDisk);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->textId, text::kChangedRefused);
    EXPECT_EQ(test::TempDir::contents(file), newer);
    EXPECT_TRUE(backupFiles().empty()) << "a refused save makes no backup";
    EXPECT_TRUE(hasUnsavedChanges(state));

    // Another file is never held back; the same file through a link is.
    const fs::path other = dir / "game" / "other.gam";
    // The link resolves to the changed file, so a write through it is refused as well; other.gam
    // does not exist yet and is written plainly.
    fs::create_symlink(file, dir / "game" / "link.gam");
    state.filePath = dir / "game" / "link.gam";
    EXPECT_EQ(writeImage(state, false).status, SaveStatus::ChangedOnDisk);
    state.filePath = other;
    EXPECT_EQ(writeImage(state, false).status, SaveStatus::Saved);
    EXPECT_EQ(moneyIn(other), 5);

    // --force: overwritten, and the newer file is in the backups.
    state.filePath = file;
    dir.writeImage("game/save1.gam", save("Autosave", 778));
    // Gives the state a stamp for save1.gam built from the bytes just saved to other.gam, so the
    // 778 now on disk counts as changed and only force writes over it.
    state.fileStamp = FileStamp::ofBytes(file, test::TempDir::readImage(other).bytes());
    EXPECT_EQ(writeImage(state, true).status, SaveStatus::Saved);
    EXPECT_EQ(moneyIn(file), 5);
    // Exactly one backup: the refused saves made none, and the save to other.gam is not listed
    // under save1.gam.
    ASSERT_EQ(backupFiles().size(), 1u);
    EXPECT_EQ(moneyIn(backupFiles()[0]), 778);
}

TEST_F(BesideGame, AFileThatDisappearedIsReportedAndSavingRecreatesIt)
{
    openAndEdit(file, 5);
    fs::remove(file);
    // A deleted file is reported as Missing, not as Changed.
    EXPECT_EQ(diskChange(state), DiskChange::Missing);
    // With NoQuestions, the recreating save must get through without asking anything.
    NoQuestions none;
    std::optional<Message> error;
    EXPECT_EQ(saveBesideGame(state, none, error), SaveOutcome::Saved);
    EXPECT_EQ(moneyIn(file), 5);
    EXPECT_EQ(diskChange(state), DiskChange::None);
}

TEST_F(BesideGame, ASecondSaveOfTheSessionMakesNoBackupButAGameSaveBetweenDoes)
{
    openAndEdit(file, 5);
    // The first save backs up the opened file (100); the second, in the same session with nothing
    // rewritten on disk, adds no backup.
    ASSERT_FALSE(saveImage(state));
    ASSERT_FALSE(saveImage(state));
    EXPECT_EQ(backupFiles().size(), 1u);
    dir.writeImage("game/save1.gam", save("Autosave", 777));
    // After the game's save of 777, the next save backs that up too, so the list reads 777 then
    // 100.
    ASSERT_FALSE(saveImage(state));
    const auto files = backupFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(moneyIn(files[0]), 777); // newest first
    EXPECT_EQ(moneyIn(files[1]), 100);
}

TEST_F(BesideGame, AProtectedSaveIsRefusedEvenForRootAndKeepsItsBytes)
{
    openAndEdit(file, 5);
    const std::string before = test::TempDir::contents(file);
    // Read-only for everyone, so the write must fail without touching the bytes.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = saveImage(state);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->textId, kSaveError);
    EXPECT_EQ(test::TempDir::contents(file), before);
    // The mode bits are still exactly as set above after the failed save.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A save that fails makes no backup, and the edit stays unsaved.
    EXPECT_TRUE(backupFiles().empty());
    EXPECT_TRUE(hasUnsavedChanges(state));
    // The exchange file the same way.
    const fs::path kse = dir.write("game/daten.kse", "old");
    // exportTo returns an error for the read-only exchange file and leaves its content "old".
    fs::permissions(kse, fs::perms::owner_read);
    ASSERT_TRUE(exportTo(state, kse));
    EXPECT_EQ(test::TempDir::contents(kse), "old");
}

TEST_F(BesideGame, AnUnwritableBackupFolderRefusesTheSaveAndLosesNothing)
{
    // A file where the folder should be: no one, root included, can create the backup.
    dir.write("blocked", "a file");
    // The keeper's folder would lie under a plain file, so it cannot be created.
    state.backups = BackupKeeper(dir / "blocked" / "backups");
    openAndEdit(file, 5);
    const std::string before = test::TempDir::contents(file);
    // Copy of the edited image, kept to prove that a refused save leaves memory as it was.
    const SaveImage edited = state.image;
    const auto error = saveImage(state);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->textId, text::kBackupFailed);
    EXPECT_EQ(test::TempDir::contents(file), before);
    EXPECT_TRUE(state.image == edited);
    EXPECT_TRUE(hasUnsavedChanges(state));
    // This check counts names starting with '.' as temporary files; none may remain in the game
    // folder.
    for (const auto& e : fs::directory_iterator(dir / "game"))
        EXPECT_NE(e.path().filename().string().front(), '.') << "no temporary file is left";
}

TEST_F(BesideGame, ALinkIntoAnotherFolderIsWrittenThroughAndStaysALink)
{
    const fs::path synced = dir.writeImage("synced/save2.gam", save("Wolke", 300));
    const fs::path link = dir / "game" / "save2.gam";
    // A relative link, ../synced/save2.gam, from the game folder to a file in another folder.
    fs::create_symlink(fs::relative(synced, link.parent_path()), link);
    openAndEdit(link, 9);
    ASSERT_FALSE(saveImage(state));
    // The link is still a link after the save, and the new money went into its target.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(moneyIn(synced), 9);
    // One backup, holding the target's earlier 300; the same list is found from the link and from
    // the target.
    const auto backups = state.backups.backupsOf(link);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(moneyIn(backups[0].path), 300);
    EXPECT_EQ(backups, state.backups.backupsOf(synced)) << "the link and its target share their backups";
    for (const fs::path& folder : {dir / "game", dir / "synced"})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().filename().string().front(), '.') << "no temporary file is left";

    // A link whose file was deleted gets its file back, and stays a link.
    fs::remove(synced);
    // With the target deleted the link dangles; saving through it writes the target again, and the
    // link stays.
    ASSERT_FALSE(saveImage(state));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(moneyIn(synced), 9);
}

TEST(BackupNames, OnlyTheKeepersOwnNamesAreBackupsOfTheFile)
{
    struct Case {
        const char* name;
        bool parsed;
        int sequence;
    };
    const Case cases[] = {
        {"save1.gam.20240305-141516.bak", true, 1},
        {"save1.gam.20240305-141516-3.bak", true, 3},
        {"save1.gam.20240305-141516-1.bak", false, 0},
        {"save1.gam.20241305-141516.bak", false, 0},
        {"save1.gam.20240305-251516.bak", false, 0},
        {"save1.gam.2024030-5141516.bak", false, 0},
        {"save10.gam.20240305-141516.bak", false, 0},
        {"save1.gam.20240305-141516.bak.tmp", false, 0},
        {"save1.gam.20240305-141516-x.bak", false, 0},
        {"save1.gam..bak", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed against the file name save1.gam, so the backup of save10.gam belongs to another
        // file.
        const auto b = parseBackupName(fs::path("/b") / c.name, "save1.gam");
        ASSERT_EQ(b.has_value(), c.parsed);
        if (!b)
            continue;
        EXPECT_EQ(b->sequence, c.sequence);
        std::tm tm{};
        // The stamp is read back in local time, matching the year, month, day, hour and second
        // written in the name.
        localtime_r(&b->made, &tm);
        EXPECT_EQ(tm.tm_year + 1900, 2024);
        EXPECT_EQ(tm.tm_mon + 1, 3);
        EXPECT_EQ(tm.tm_mday, 5);
        EXPECT_EQ(tm.tm_hour, 14);
        EXPECT_EQ(tm.tm_sec, 16);
    }
}

TEST(BackupRule, KeepsTheNewestTwentyAndTheNewestOfEachOfTheLastSevenDays)
{
    // A fixed now, so each age gives an exact time.
    const std::time_t now = 1'700'000'000;
    constexpr std::time_t kDay = 86400;
    // Builds backups b0, b1, … with time now minus each age and sequence 1; ages run newest first,
    // so b0 is the newest.
    auto backups = [&](std::vector<std::time_t> ages) {
        std::vector<BackupFile> list;
        for (std::size_t i = 0; i < ages.size(); ++i)
            list.push_back({fs::path("b" + std::to_string(i)), now - ages[i], 1});
        return list;
    };
    struct Case {
        const char* what;
        std::vector<std::time_t> ages; // newest first
        KeepRule rule;
        std::vector<std::string> dropped;
    };
    std::vector<std::time_t> thirty(30);
    for (std::size_t i = 0; i < thirty.size(); ++i)
        thirty[i] = static_cast<std::time_t>(i) * kDay; // one a day
    // Thirty backups, all one minute old.
    std::vector<std::time_t> thirtyToday(30, 60);
    // One every six hours for ten days: past the newest two, the first of each of days 0..6 stays.
    std::vector<std::time_t> hourly(40);
    std::vector<std::string> hourlyDropped;
    for (std::size_t i = 0; i < hourly.size(); ++i) {
        // Ages of i*6h+60s put four backups in each 24-hour span, so b0, b4, …, b24 open spans 0
        // to 6; besides b0 and b1 only those stay, and every backup from b28 on is older than the
        // week.
        hourly[i] = static_cast<std::time_t>(i) * 6 * 3600 + 60;
        if (i >= 2 && (i % 4 != 0 || i >= 28))
            hourlyDropped.push_back("b" + std::to_string(i));
    }
    // The default rule keeps twenty whether the backups span thirty days or one hour; {3, 7} on
    // one a day keeps b0 to b6; {0, 0} still keeps the newest; an empty list drops nothing.
    const Case cases[] = {
        {"one a day: the newest twenty stay", thirty, {},
            {"b20", "b21", "b22", "b23", "b24", "b25", "b26", "b27", "b28", "b29"}},
        {"however many of today: the newest twenty", thirtyToday, {},
            {"b20", "b21", "b22", "b23", "b24", "b25", "b26", "b27", "b28", "b29"}},
        {"past the newest, one a day for the week", hourly, {2, 7}, hourlyDropped},
        {"the week counts too", thirty, {3, 7},
            {"b7", "b8", "b9", "b10", "b11", "b12", "b13", "b14", "b15", "b16", "b17", "b18", "b19", "b20", "b21",
                "b22", "b23", "b24", "b25", "b26", "b27", "b28", "b29"}},
        {"the newest stays even when the rule keeps nothing", {100 * kDay, 200 * kDay}, {0, 0}, {"b1"}},
        {"no backups, nothing to drop", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> dropped;
        // Compared in the order backupsToDrop returns them, which the cases list from newer to
        // older.
        for (const BackupFile& b : backupsToDrop(backups(c.ages), now, c.rule))
            dropped.push_back(b.path.string());
        EXPECT_EQ(dropped, c.dropped);
    }
}

TEST_F(BesideGame, PruningAfterASaveDropsOnlyTheOldOnesOfThatSave)
{
    // 25 old backups of save1.gam made one a day a month ago, one of another save, one of unknown origin.
    const fs::path own = state.backups.folderFor(file);
    // Forty days back, so all 25 daily backups, 40 down to 16 days old, lie outside the last seven
    // days.
    const std::time_t monthAgo = std::time(nullptr) - 40 * 86400;
    std::vector<fs::path> old;
    for (int i = 0; i < 25; ++i) {
        const std::time_t t = monthAgo + i * 86400;
        std::tm tm{};
        localtime_r(&t, &tm);
        char name[64];
        // Names in the keeper's own format and in local time, as parseBackupName reads them.
        std::strftime(name, sizeof name, "save1.gam.%Y%m%d-%H%M%S.bak", &tm);
        // dir.write takes a path relative to the temporary directory.
        old.push_back(dir.write(fs::relative(own / name, dir.path()), "x"));
    }
    // A backup of save2.gam in the same folder, which pruning save1.gam must not touch.
    const fs::path otherSave = dir.write(fs::relative(own / "save2.gam.20000101-000000.bak", dir.path()), "x");
    // Same name format, but lying directly in the backups folder instead of the folder for this
    // file.
    const fs::path unknown = dir.write("backups/save1.gam.20000101-000000.bak", "x");

    openAndEdit(file, 5);
    ASSERT_FALSE(saveImage(state));
    // Today's backup and the newest 19 old ones stay.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(fs::exists(old[static_cast<std::size_t>(i)]), i >= 6) << i;
    EXPECT_TRUE(fs::exists(otherSave));
    EXPECT_TRUE(fs::exists(unknown));
    // backupsOf counts the backup of unknown origin, yet pruning left it: 20 of its own plus that
    // one.
    EXPECT_EQ(state.backups.backupsOf(file).size(), 21u) << "20 of its own and the one of unknown origin";
}

TEST_F(BesideGame, BackupsOfTwoGamesWithTheSameSlotNeverMix)
{
    const fs::path second = dir.writeImage("game2/save1.gam", save("Zweites", 2));
    // Both files are named save1.gam, in different game folders; each gets one backup.
    ASSERT_TRUE(state.backups.backupIfNew(file));
    ASSERT_TRUE(state.backups.backupIfNew(second));
    ASSERT_EQ(state.backups.backupsOf(file).size(), 1u);
    ASSERT_EQ(state.backups.backupsOf(second).size(), 1u);
    // The second game's list holds its own save, with money 2, not the first game's.
    EXPECT_EQ(moneyIn(state.backups.backupsOf(second)[0].path), 2);
}

TEST_F(BesideGame, ThreeBackupsAreListedNewestFirstAndOneIsRestoredUndoably)
{
    // Three sessions, each saving the slot once: three backups.
    for (std::int32_t m : {200, 300, 400}) {
        // A new keeper per loop starts a new session, so each first save backs up again: the
        // backups hold 100, 200 and 300, and the file ends at 400.
        state.backups = BackupKeeper(dir / "backups");
        openAndEdit(file, m);
        ASSERT_FALSE(saveImage(state));
    }
    const auto rows = listBackups(state.backups, file, state.chars);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].save.money, 300);
    EXPECT_EQ(rows[1].save.money, 200);
    EXPECT_EQ(rows[2].save.money, 100);
    const BackupRowTexts t = backupRowTexts(rows[0], state.texts);
    EXPECT_EQ(t.name, "Runde");
    // Money and star date as listed, with 35005 shown as 3500.5; the creation-time text is 19
    // characters long.
    EXPECT_EQ(t.money, "MC:   300");
    EXPECT_EQ(t.starDate, "Sternzeit:   3500.5");
    EXPECT_EQ(t.made.size(), 19u);

    // Restoring the oldest backup (100) first backs up the current file (400), so the list grows
    // to four with 400 as the newest.
    ASSERT_FALSE(restoreBackup(state.backups, file, rows[2].file.path));
    EXPECT_EQ(moneyIn(file), 100);
    const auto after = listBackups(state.backups, file, state.chars);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].save.money, 400) << "the file as it was before the restore";

    // Undo the restore with the backup it made.
    ASSERT_FALSE(restoreBackup(state.backups, file, after[0].file.path));
    EXPECT_EQ(moneyIn(file), 400);
}

TEST_F(BesideGame, ARestoreIsRefusedForAProtectedSaveOrACopyThatIsNoSave)
{
    ASSERT_TRUE(state.backups.backupIfNew(file));
    const fs::path good = state.backups.lastBackup();
    // Five bytes with a backup's name, too short to be a save.
    const fs::path shortCopy = dir.write("backups/x/save1.gam.20240101-000000.bak", "short");
    const std::string before = test::TempDir::contents(file);

    auto error = restoreBackup(state.backups, file, shortCopy);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->textId, text::kBadBackup);

    // A read-only save refuses even a good backup; the file keeps its bytes, and no backup of it
    // is made first.
    fs::permissions(file, fs::perms::owner_read);
    error = restoreBackup(state.backups, file, good);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->textId, text::kRestoreError);
    EXPECT_EQ(test::TempDir::contents(file), before);
    EXPECT_EQ(state.backups.backupsOf(file).size(), 1u) << "no copy is made for a refused restore";
}

TEST_F(BesideGame, TheHubsRestoreAsksAndReadsTheRestoredFileIntoTheImage)
{
    openAndEdit(file, 5);
    // The save backs up 100 and leaves 5 on disk; the image is then edited to 6 and left unsaved.
    ASSERT_FALSE(saveImage(state)); // backup of 100
    const auto rows = listBackups(state.backups, file, state.chars);
    ASSERT_EQ(rows.size(), 1u);
    record<PlayerRecord>(state.image, 0).set(PlayerRecord::kTreasury, 6);

    struct Case {
        std::vector<Answer> answers;
        bool restored;
        std::size_t questions;
    };
    // Cases run in order on the same state: No stops at the first question; Yes then No stops at
    // the second and keeps the unsaved 6; only Yes twice restores 100 into both file and image.
    const Case cases[] = {
        {{Answer::No}, false, 1},
        {{Answer::Yes, Answer::No}, false, 2}, // the unsaved edits stay
        {{Answer::Yes, Answer::Yes}, true, 2},
    };
    for (const Case& c : cases) {
        ScriptedAnswers answers;
        for (Answer a : c.answers)
            answers.add(a);
        std::optional<Message> error;
        EXPECT_EQ(restoreAsked(state, file, true, rows[0], answers, error), c.restored);
        EXPECT_FALSE(error);
        EXPECT_EQ(answers.asked().size(), c.questions);
        EXPECT_EQ(answers.asked()[0].textId, text::kRestoreQuestion);
        // Until the restore happens, the image keeps 6 and the file keeps 5.
        EXPECT_EQ(money(state.image), c.restored ? 100 : 6);
        EXPECT_EQ(moneyIn(file), c.restored ? 100 : 5);
    }
    // After the last case's restore, image and file agree and nothing is unsaved.
    EXPECT_FALSE(hasUnsavedChanges(state));
    EXPECT_EQ(diskChange(state), DiskChange::None);
}

} // namespace
} // namespace kesr
