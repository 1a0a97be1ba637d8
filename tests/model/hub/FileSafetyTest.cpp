/*
 * Tests that the hub's open, save, export and import paths refuse targets that aren't regular
 * files or aren't the expected kind, and that writes leave backups behind but no stray temporary
 * files. The FileSafety fixture writes a save with a treasury of 100 into a temporary game folder.
 * It then starts an EditorState with a backup folder inside that directory and opens the save in
 * the hub, so each test starts from an unedited image. setMoney and money change and read the
 * first player's treasury. Tests that need a fresh session call start on a second EditorState.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ImageBuilder.h"
#include "NonRegularFiles.h"
#include "TempDir.h"
#include "hub/EditorState.h"
#include "records/ImageRecord.h"
#include "hub/FileTexts.h"
#include "hub/Hub.h"
#include "hub/OpenSave.h"
#include "records/PlayerRecord.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveError = 53;
// Text id that importFrom reports for a source it cannot open; HubTest's missing-file import case
// expects the same 63.
constexpr int kImportOpenError = 63;

// A game folder with one save open in the hub and a backup folder of its own.
class FileSafety : public ::testing::Test {
protected:
    void SetUp() override { start(state); }

    void start(EditorState& s) const
    {
        // Backups go to a folder inside the temporary directory, so no test touches a real backup
        // folder.
        s.backups = BackupKeeper(dir / "backups");
        startUp(s, (dir / "bin" / "kesr").string());
        ASSERT_FALSE(openSaveFile(s, file));
        openInHub(s);
    }
    // Builds a minimal save (one star, one planet, one player) whose first player's treasury is
    // money, so a later read can tell which write a file came from.
    static SaveImage save(std::int32_t money)
    {
        test::ImageBuilder b;
        const int s = b.star("Sol", 0);
        b.planet(s, 0);
        b.player("Anna", "Volk");
        record<PlayerRecord>(b.image(), 0).set(PlayerRecord::kTreasury, money);
        b.setStarDate(35005);
        return b.take();
    }
    static std::int32_t money(const SaveImage& image)
    {
        return record<PlayerRecord>(image, 0).get(PlayerRecord::kTreasury);
    }
    void setMoney(EditorState& s, std::int32_t m) const
    {
        record<PlayerRecord>(s.image, 0).set(PlayerRecord::kTreasury, m);
    }

    // dir must stay declared above file, because file's initializer writes into dir and members
    // are initialized in declaration order.
    test::TempDir dir;
    fs::path file = dir.writeImage("game/save1.gam", save(100));
    EditorState state;
};

TEST_F(FileSafety, NothingThatIsNoRegularFileIsWrittenOver)
{
    test::forEachSpecialFile([&](const fs::path& p) {
        // A device outside our own folder is left out: were the refusal broken, root would replace it.
        if (!p.string().starts_with(fs::temp_directory_path().string()) && p.string().starts_with("/dev"))
            return;
        // symlink_status is used rather than status, so replacing a symlink with a regular file
        // would change the type and fail the check.
        const auto typeBefore = fs::symlink_status(p).type();
        const auto saved = saveImageAs(state, p);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->textId, text::kNotAFile);
        // The third argument forces the export, so even a forced export must refuse anything that
        // isn't a regular file.
        const auto exported = exportTo(state, p, true);
        ASSERT_TRUE(exported);
        EXPECT_EQ(exported->textId, text::kNotAFile);
        EXPECT_EQ(fs::symlink_status(p).type(), typeBefore);
        // A refused write must not leave a backup of the target either.
        EXPECT_TRUE(state.backups.backupsOf(p).empty());
    });
}

TEST_F(FileSafety, ASaveGoesOverASaveOnlyAndAnExportOverAnExchangeFileOnlyUnlessForced)
{
    setMoney(state, 7);
    const fs::path notes = dir.write("game/notes.txt", "the player's notes");
    state.filePath = notes;
    // Without the force flag, writing over a regular file that isn't a save is refused with
    // kNotASave, and the notes keep their text and get no backup.
    const SaveReport report = writeImage(state, false);
    ASSERT_TRUE(report.message);
    EXPECT_EQ(report.message->textId, text::kNotASave);
    EXPECT_EQ(test::TempDir::contents(notes), "the player's notes");
    EXPECT_TRUE(state.backups.backupsOf(notes).empty());

    // An unforced export likewise refuses a file that isn't an exchange file.
    const auto exported = exportTo(state, notes);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->textId, text::kNotAnExchangeFile);
    EXPECT_EQ(test::TempDir::contents(notes), "the player's notes");

    // Another save, or a new file, is written; so is anything with the flag, after its backup.
    const fs::path other = dir.writeImage("game/save2.gam", save(1));
    // An existing valid save is overwritten without force, and reading it back gives treasury 7
    // instead of its own 1.
    EXPECT_FALSE(saveImageAs(state, other));
    EXPECT_EQ(money(test::TempDir::readImage(other)), 7);
    EXPECT_FALSE(saveImageAs(state, dir / "game" / "save3.gam"));
    state.filePath = notes;
    // The third argument forces the write: the notes are replaced by a full-size save, after
    // exactly one backup of them.
    EXPECT_EQ(writeImage(state, false, true).status, SaveStatus::Saved);
    EXPECT_EQ(fs::file_size(notes), SaveImage::kSize);
    EXPECT_EQ(state.backups.backupsOf(notes).size(), 1u);
    EXPECT_FALSE(exportTo(state, dir / "game" / "new.kse"));
    // The second export goes over the exchange file the first one made, so it succeeds without
    // force.
    EXPECT_FALSE(exportTo(state, dir / "game" / "new.kse"));
}

TEST_F(FileSafety, ImportingWhatIsNoRegularFileReturnsAtOnce)
{
    const SaveImage before = state.image;
    test::forEachSpecialFile([&](const fs::path& p) {
        // The image is compared with a copy taken before the loop, so a failed import must leave
        // it untouched for every special file.
        const auto msg = importFrom(state, p, {});
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->textId, kImportOpenError);
        EXPECT_TRUE(state.image == before);
    });
}

TEST_F(FileSafety, ASaveThatIsThereButCannotBeReadSaysSo)
{
    // A regular file whose read fails: the page at address 0 of the process is never mapped.
    const auto msg = openSaveFile(state, "/proc/self/mem");
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->textId, text::kCannotRead);
    // The message text is taken from the state's texts, so it must be in the default language and
    // contain the path it failed on.
    EXPECT_NE(msg->text(state.texts).find("nicht gelesen"), std::string::npos);
    EXPECT_NE(msg->text(state.texts).find("/proc/self/mem"), std::string::npos);
    // The treasury of the save opened in SetUp is still 100, so a failed open keeps the previous
    // image.
    EXPECT_EQ(money(state.image), 100);
}

TEST_F(FileSafety, ALanguageWhoseCharacterTableIsAFolderKeepsTheEdits)
{
    fs::create_directories(dir / "tables");
    // Two language sections, where section 0 names the tables folder as its character table, so
    // loading that language's table must fail on a folder.
    dir.write("bin/Kesr.lng", "[LANG]\n1 = \"eins\"\n[LANG]\n0 = \"" + (dir / "tables").string() + "\"\n");
    EditorState s;
    start(s);
    ASSERT_EQ(s.languageCount(), 2);
    setMoney(s, 4242);
    changeLanguage(s, 1);
    EXPECT_EQ(s.hubLanguage, 1);
    // Switching to the language whose table is a folder must keep the edit and still count it as
    // unsaved.
    EXPECT_TRUE(hasUnsavedChanges(s));
    EXPECT_EQ(money(s.image), 4242);
    changeLanguage(s, 0);
    EXPECT_EQ(money(s.image), 4242);
}

TEST_F(FileSafety, TemporaryFilesOfAKilledWriteGoWithTheNextWrite)
{
    // An hour back, so these files count as left over from a killed write, while running keeps the
    // current time and counts as a write in progress.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const fs::path stale = dir.write("game/.save1.gam.a1B2c3", "half a save");
    fs::last_write_time(stale, old);
    const fs::path running = dir.write("game/.save1.gam.Zz9Yy8", "a write under way");
    // Same random-looking suffix but a different base name, so it belongs to another file and must
    // stay.
    const fs::path foreign = dir.write("game/.notes.txt.a1B2c3", "someone else's");
    fs::last_write_time(foreign, old);
    // An extra suffix after the random part means it doesn't match the temporary-name pattern, so
    // it stays.
    const fs::path unlike = dir.write("game/.save1.gam.a1B2c3.keep", "not ours");
    fs::last_write_time(unlike, old);
    setMoney(state, 5);
    ASSERT_FALSE(saveImage(state));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(unlike));
    // Nothing of the write itself stays behind.
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir / "game"))
        temporaries += entry.path().filename().string().starts_with(".save1.gam.") ? 1 : 0;
    // The two are running and unlike, both still prefixed .save1.gam.; stale is gone, and the
    // save's own temporary has been renamed into place.
    EXPECT_EQ(temporaries, 2);
}

TEST_F(FileSafety, ANewFileGetsThePermissionsTheUmaskAllows)
{
    struct Case {
        mode_t umask;
        fs::perms perms;
    };
    using P = fs::perms;
    // New files get mode 0666 masked by the umask, e.g. 0666 & ~022 = 0644, which is owner read
    // and write plus group and others read.
    const Case cases[] = {
        {022, P::owner_read | P::owner_write | P::group_read | P::others_read},
        {077, P::owner_read | P::owner_write},
        {002, P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        // The old umask is restored before any ASSERT, so a failure can't leave the process with
        // the test's umask.
        const mode_t before = ::umask(c.umask);
        const fs::path out = dir / "game" / ("new" + std::to_string(n++) + ".gam");
        const auto saved = saveImageAs(state, out);
        ::umask(before);
        ASSERT_FALSE(saved);
        EXPECT_EQ(fs::status(out).permissions(), c.perms);
    }
}

TEST_F(FileSafety, BackupsStayFewHoweverOftenAScriptSavesAndIdenticalCopiesAreMadeOnce)
{
    // Each run is a session of its own, as every run of the tool is.
    for (int run = 0; run < 40; ++run) {
        EditorState s;
        start(s);
        setMoney(s, 1000 + run);
        ASSERT_FALSE(saveImage(s));
    }
    const KeepRule rule;
    // However many sessions saved, the folder keeps only as many copies as the default KeepRule's
    // newest allows.
    EXPECT_EQ(state.backups.backupsOf(file).size(), static_cast<std::size_t>(rule.newest));
    // Run 39 wrote 1039 and backed up the file as run 38 left it, so the test expects front() to
    // be the newest copy, holding 1038.
    EXPECT_EQ(money(test::TempDir::readImage(state.backups.backupsOf(file).front().path)), 1038);

    // Two sessions that both back up the file as it is: one copy.
    const fs::path other = dir.writeImage("game/save5.gam", save(5));
    // Two keepers on the same folder stand for two sessions; both backupIfNew calls report
    // success.
    BackupKeeper first(dir / "backups");
    BackupKeeper second(dir / "backups");
    ASSERT_TRUE(first.backupIfNew(other));
    ASSERT_TRUE(second.backupIfNew(other));
    // The file didn't change between the two backups, so only one copy exists.
    EXPECT_EQ(first.backupsOf(other).size(), 1u);
}

TEST(BackupFolder, IsNeverRelativeWhateverTheEnvironment)
{
    struct Case {
        const char* what;
        const char* xdg; // nullptr: unset
        const char* home;
        std::string expected; // empty: only that it is absolute
    };
    // An empty expected value only requires an absolute or empty path, because the home directory
    // then comes from the account rather than the environment.
    const Case cases[] = {
        {"XDG_DATA_HOME", "/data", "/home/a", "/data/kesr/backups"},
        {"HOME", nullptr, "/home/a", "/home/a/.local/share/kesr/backups"},
        {"a relative XDG_DATA_HOME is ignored", "data", "/home/a", "/home/a/.local/share/kesr/backups"},
        {"an empty XDG_DATA_HOME is ignored", "", "/home/a", "/home/a/.local/share/kesr/backups"},
        {"neither: the account's home", nullptr, nullptr, ""},
        {"both relative: the account's home", ".", "games", ""},
    };
    // Both values are copied into strings before the loop, because setenv and unsetenv may
    // invalidate pointers getenv returned.
    const std::optional<std::string> xdgBefore
        = std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
    const std::optional<std::string> homeBefore
        = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        const fs::path folder = BackupKeeper::defaultFolder();
        if (c.expected.empty())
            EXPECT_TRUE(folder.empty() || folder.is_absolute()) << folder;
        else
            EXPECT_EQ(folder, c.expected);
    }
    set("XDG_DATA_HOME", xdgBefore ? xdgBefore->c_str() : nullptr);
    set("HOME", homeBefore ? homeBefore->c_str() : nullptr);

    // A keeper without a folder makes no copy, and so no write that needs one happens.
    test::TempDir dir;
    const fs::path save = dir.write("save1.gam", "x");
    // A keeper with an empty path stands for a system where no backup folder could be found.
    BackupKeeper none{fs::path()};
    EXPECT_FALSE(none.backupIfNew(save));
    WriteOptions options;
    options.backups = &none;
    // The write needs a backup first, so it stops with BackupFailed and the file keeps its x.
    EXPECT_EQ(writeFile(save, ConstByteSpan(), options), WriteResult::BackupFailed);
    EXPECT_EQ(test::TempDir::contents(save), "x");
}

TEST_F(FileSafety, OpeningASaveWithBrokenRecordsNamesTheWayToTheCheck)
{
    // An image fresh from SetUp passes the checks, and the notice is then the empty string.
    EXPECT_EQ(openingCheckNotice(state.image, state.texts), "");
    // A player count of -1 is out of range and so makes the opening check report an error.
    record<ImageRecord>(state.image).set(ImageRecord::kPlayerCount, -1);
    const std::string notice = openingCheckNotice(state.image, state.texts);
    EXPECT_NE(notice.find("Fehler"), std::string::npos) << notice;
    // The literal is split after \xFC because f and e are hex digits and would otherwise be read
    // into the escape.
    EXPECT_NE(notice.find("Datei > Speicherstand pr\xFC"
                          "fen"),
        std::string::npos)
        << notice;
}

} // namespace
} // namespace kesr
