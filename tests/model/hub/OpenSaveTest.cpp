/*
 * Tests the layers under the hub: converting and compacting a save on open and back on save, the
 * summary counts and their lines of text, reading save files with size and format checks, the slot
 * list and its row texts, folder text comparison, and atomic file writes with one backup per
 * keeper. TempFolder gives each test a temporary directory, with helpers that write raw filled
 * files or built images. gameSave builds a save used by several tests, with game-character names,
 * a hole in the star table, a black hole, three ships, two colonies and three nebulae.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestPaths.h"
#include "ImageBuilder.h"
#include "TempDir.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "core/SafeWrite.h"
#include "core/SaveFile.h"
#include "hub/SlotList.h"
#include "hub/OpenSave.h"
#include "hub/Summary.h"
#include "records/PlayerRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
protected:
    // Writes size copies of fill, for files whose size or content matters but which needn't be
    // valid saves.
    fs::path writeFile(const std::string& name, std::size_t size, std::uint8_t fill = 0)
    {
        return m_dir.write(name, std::string(size, static_cast<char>(fill)));
    }
    fs::path writeImage(const std::string& name, const SaveImage& image) { return m_dir.writeImage(name, image); }
    static std::string contents(const fs::path& p) { return test::TempDir::contents(p); }

    test::TempDir m_dir;
    const fs::path& dir() const { return m_dir.path(); }
};

// A save as the game writes it: names in the game's set, a hole in the star
// table, a dirty save name.
SaveImage gameSave()
{
    test::ImageBuilder b;
    b.star("K{ln", 2);
    const int s = b.star("Sol", 5, StarRecord::kBlackHole);
    const int t = b.star("Tau", 9);
    b.planet(t, 0, 3, 4);
    b.planet(t, 1, 1, 8);
    b.planet(s, 4, 2, 11);
    b.player("M#ller", "Volk");
    b.ship(0, 0, t, "Sch#tz");
    b.ship(12, 1, t, "Wurm");
    b.ship(9, 0, s, "Hüter");
    b.colony(0, 4, 0);
    b.colony(0, 8, 1);
    b.setSaveName("Mein\x01Spiel\x90");
    b.setStarDate(35005);
    SaveImage image = b.take();
    record<GalaxyRecord>(image).set(GalaxyRecord::kNebulaCount, 3);
    return image;
}

TEST(OpenSave, OpeningConvertsCleansAndCompactsAndSavingGoesBack)
{
    SaveImage image = gameSave();
    // Default CharTables convert names to display characters, drop the stray bytes from the save
    // name, and compact the tables to three stars and three planets.
    prepareOpenedImage(image, CharTables());
    const std::uint16_t stored = checksum(image);
    EXPECT_EQ(record<StarRecord>(image, 0).text(StarRecord::kName), "K\xD6ln");
    EXPECT_EQ(test::nameOf(image.bytes().subspan(4, 37)), "MeinSpiel");
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kStarCount), 3);
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kPlanetCount), 3);

    // Opening again changes nothing more: leaving without edits asks nothing.
    SaveImage again = image;
    // Compacting an already compacted image leaves its checksum unchanged, which is why an
    // unedited open shows no changes.
    compactStars(again, false);
    compactPlanets(again, false);
    EXPECT_EQ(checksum(again), stored);

    // imageForSaving converts names back into a copy; the checksum check after it shows the open
    // image itself is unchanged.
    const SaveImage written = imageForSaving(image, CharTables());
    EXPECT_EQ(record<StarRecord>(written, 0).text(StarRecord::kName), "K{ln");
    EXPECT_EQ(record<PlayerRecord>(written, 0).text(PlayerRecord::kLeaderName), "M#ller");
    EXPECT_EQ(checksum(image), stored); // the open image keeps display names
}

TEST(OpenSave, SummaryCountsAndLines)
{
    SaveImage image = gameSave();
    prepareOpenedImage(image, CharTables());
    const HubSummary s = summarize(image);
    // Three stars are in the table, but the black hole is counted apart from the two stars.
    EXPECT_EQ(s.stars, 2);
    EXPECT_EQ(s.blackHoles, 1);
    EXPECT_EQ(s.nebulae, 3);
    EXPECT_EQ(s.planets, 1);
    EXPECT_EQ(s.asteroidBelts, 1);
    EXPECT_EQ(s.gasGiants, 1);
    EXPECT_EQ(s.monsters, 1);
    EXPECT_EQ(s.guardians, 1);
    EXPECT_EQ(s.antaraner, 0);
    EXPECT_EQ(s.civilizationShips, 1);
    EXPECT_EQ(s.colonies, 1);
    EXPECT_EQ(s.outposts, 1);
    LanguageTable texts;
    texts.build(1);
    const auto lines = summaryLines(s, texts);
    // Literals are split after \xF6 and \xE4 because the c that follows is a hex digit and would
    // otherwise be read into the escape.
    EXPECT_EQ(lines[0],
        "2 Sternensysteme, 1 Schwarze L\xF6"
        "cher, 3 Nebel");
    EXPECT_EQ(lines[2],
        "1 Monster, 1 W\xE4"
        "chter, 0 Antaraner, 1 V\xF6lkerschiffe");
    EXPECT_EQ(lines[4], "1 Zivilisationen");
    // The last line joins the star date with the round it falls in.
    EXPECT_EQ(lines[5], "3500.5 (6. Runde)");
}

TEST(HubSummaryLines, TheShippedLanguagesCountInTheSingularForOne)
{
    HubSummary s;
    s.stars = 1;
    s.blackHoles = 2;
    s.planets = 1;
    s.gasGiants = 1;
    s.monsters = 1;
    s.guardians = 1;
    s.antaraner = 1;
    s.civilizationShips = 1;
    s.colonies = 1;
    s.outposts = 2;
    s.players = 1;
    // The shipped language file from the source tree, so the test checks the real texts rather
    // than built-in ones.
    const fs::path file = kesr::test::sourceDir() / "resources" / "Kesr.lng";
    struct Case {
        int language;
        std::array<std::string, 5> lines;
    };
    const Case cases[] = {
        {0,
            {"1 Sternensystem, 2 Schwarze L\xF6"
             "cher, 0 Nebel",
                "1 Planet, 0 Asteroideng\xFCrtel, 1 Gasriese",
                "1 Monster, 1 W\xE4"
                "chter, 1 Antaraner, 1 V\xF6lkerschiff",
                "1 Kolonie, 2 Au\xDF"
                "enposten",
                "1 Zivilisation"}},
        {1,
            {"1 star system, 2 black holes, 0 nebulae", "1 planet, 0 asteroid belts, 1 gas giant",
                "1 monster, 1 guardian, 1 Antaran, 1 civilization ship", "1 colony, 2 outposts", "1 civilization"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageTable texts;
        texts.build(2);
        // Each section is loaded into a table built for two languages; the first shipped section
        // is German, the second English.
        ASSERT_TRUE(texts.loadLanguage(file, c.language));
        const auto lines = summaryLines(s, texts);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]);
    }
}

TEST_F(TempFolder, ReadingChecksTheSizeFirst)
{
    SaveImage image = gameSave();
    const auto good = writeImage("good.gam", image);
    // The second argument turns on the content check, so a changed first byte gives WrongFormat
    // with it and None without it.
    EXPECT_EQ(readSaveFile(good, true).error, ReadError::None);
    image.bytes()[0] = 7;
    EXPECT_EQ(readSaveFile(writeImage("other.gam", image), true).error, ReadError::WrongFormat);
    EXPECT_EQ(readSaveFile(writeImage("other.gam", image), false).error, ReadError::None);
    // The fill byte doesn't matter: the size check comes first, so files of the wrong size never
    // reach the format check.
    EXPECT_EQ(readSaveFile(writeFile("long.gam", 208001, 224), true).error, ReadError::WrongSize);
    EXPECT_EQ(readSaveFile(writeFile("short.gam", 207999, 224), true).error, ReadError::WrongSize);
    EXPECT_EQ(readSaveFile(writeFile("empty.gam", 0), true).error, ReadError::WrongSize);
    EXPECT_EQ(readSaveFile(dir() / "missing.gam", true).error, ReadError::CannotOpen);
    // A folder can't be opened as a file and reports CannotOpen, like a missing path.
    EXPECT_EQ(readSaveFile(dir(), true).error, ReadError::CannotOpen);
}

TEST_F(TempFolder, SlotRows)
{
    SaveImage image = gameSave();
    writeI32(image.bytes(), 109120, 1234567); // the chooser shows the first civilization's treasury
    writeImage("save1.gam", image);
    // An upper-case name still fills slot 3, and the row keeps the name as found on disk.
    writeImage("SAVE3.GAM", image);
    // Slots 2 and 4 have files of the wrong size, so their rows read as empty.
    writeFile("save2.gam", 208001);
    writeFile("save4.gam", 100);
    const auto slots = readSlots(dir(), CharTables());
    EXPECT_EQ(slots[0].slotNumber, 1);
    EXPECT_EQ(slots[0].nameText(), "MeinSpiel");
    EXPECT_EQ(slots[0].money, 1234567);
    EXPECT_EQ(slots[0].starDate, 35005);
    EXPECT_TRUE(slots[1].empty());
    EXPECT_EQ(slots[2].slotNumber, 3);
    EXPECT_EQ(slots[2].path.filename(), "SAVE3.GAM");
    EXPECT_TRUE(slots[3].empty());
    EXPECT_TRUE(slots[9].empty());
    // A row for slot 10 exists with its expected path even though no such file was written.
    EXPECT_EQ(slots[9].path.filename(), "save10.gam");

    // The row texts: star date 35005 reads 3500.5, money 1234567 reads 1.234.567.
    LanguageTable texts;
    texts.build(1);
    const SlotRowTexts row = slotRowTexts(slots[0], 0, texts);
    // Row numbers are the index plus one, padded to two digits.
    EXPECT_EQ(row.number, "01:");
    EXPECT_EQ(row.name, "MeinSpiel");
    EXPECT_EQ(row.starDate, "Sternzeit:   3500.5");
    EXPECT_EQ(row.money, "MC:   1.234.567");
    // The money follows the separator of the language in use.
    texts.setTraits({"en", ",", ""});
    EXPECT_EQ(slotRowTexts(slots[0], 0, texts).money, "MC:   1,234,567");
    const SlotRowTexts empty = slotRowTexts(slots[9], 9, texts);
    EXPECT_EQ(empty.number, "10:");
    // An empty slot shows the placeholder name and no star date.
    EXPECT_EQ(empty.name, "<Leer>");
    EXPECT_EQ(empty.starDate, "");

    // The name is shown in display characters.
    test::ImageBuilder b;
    b.setSaveName("Gr#n");
    writeImage("save5.gam", b.image());
    // readSlotSummary converts the stored name to display characters, so Gr#n reads as Gr\xFCn.
    EXPECT_EQ(readSlotSummary(dir() / "save5.gam", 5, CharTables()).nameText(), "Gr\xFCn");
}

TEST(SlotList, FolderTextsCompareExactlyWithoutTrailingSeparator)
{
    // Only a trailing separator is ignored; case and any other difference count, so kesr2 doesn't
    // match kesr.
    EXPECT_TRUE(sameFolderText("/games/kesr/", "/games/kesr"));
    EXPECT_FALSE(sameFolderText("/games/Kesr/", "/games/kesr"));
    EXPECT_FALSE(sameFolderText("C:\\Games\\", "c:\\games"));
    EXPECT_FALSE(sameFolderText("/games/kesr2", "/games/kesr"));
    EXPECT_EQ(normalizedFolderText("/a/b/"), "/a/b");
    // A folder longer than the old Windows limit is kept whole.
    const std::string deep = "/" + std::string(300, 'd') + "/" + std::string(300, 'e');
    EXPECT_EQ(normalizedFolderText(deep + "/"), deep);
    // The full text is compared, so a path cut to 259 characters doesn't match the whole one.
    EXPECT_FALSE(sameFolderText(deep, deep.substr(0, 259)));
}

TEST_F(TempFolder, AtomicWriteReplacesWholeAndBacksUpOnce)
{
    const auto target = writeFile("save1.gam", 10, 'o');
    BackupKeeper keeper(dir() / "backups");
    const std::vector<std::uint8_t> first(20, 'a');
    ASSERT_TRUE(writeFileAtomically(target, first, &keeper));
    EXPECT_EQ(contents(target), std::string(20, 'a'));
    ASSERT_FALSE(keeper.lastBackup().empty());
    // The first write backs up the old ten o bytes before replacing the file.
    EXPECT_EQ(contents(keeper.lastBackup()), std::string(10, 'o'));

    // The second save of the session makes no second backup.
    const std::vector<std::uint8_t> second(5, 'b');
    ASSERT_TRUE(writeFileAtomically(target, second, &keeper));
    EXPECT_EQ(contents(target), "bbbbb");
    // A keeper backs up a file once, so the second write keeps the single copy from before the
    // first.
    EXPECT_EQ(keeper.backupsOf(target).size(), 1u);

    // A new session backs up again without touching the older copy.
    BackupKeeper later(dir() / "backups");
    ASSERT_TRUE(writeFileAtomically(target, first, &later));
    // A new keeper is a new session, so it adds a second copy and leaves the first unchanged.
    EXPECT_EQ(later.backupsOf(target).size(), 2u);
    EXPECT_EQ(contents(keeper.lastBackup()), std::string(10, 'o'));

    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir()))
        EXPECT_NE(e.path().filename().string().front(), '.');
}

TEST_F(TempFolder, AFailedWriteKeepsTheOldFile)
{
    // Root ignores folder permissions, so the write would succeed and the test would mean nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    const auto target = writeFile("save1.gam", 10, 'o');
    fs::permissions(dir(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(writeFileAtomically(target, std::vector<std::uint8_t>(3, 'x')));
    // Write permission comes back before the check, so the temporary directory can still be
    // removed afterwards.
    fs::permissions(dir(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(contents(target), std::string(10, 'o'));
}

TEST_F(TempFolder, AWriteIntoAMissingFolderFails)
{
    EXPECT_FALSE(writeFileAtomically(dir() / "nope" / "save1.gam", std::vector<std::uint8_t>(3, 'x')));
    BackupKeeper keeper(dir() / "backups");
    EXPECT_TRUE(writeFileAtomically(dir() / "fresh.gam", std::vector<std::uint8_t>(3, 'x'), &keeper));
    // A new file has nothing to back up, so the keeper records no backup.
    EXPECT_TRUE(keeper.lastBackup().empty()); // nothing to back up for a new file

    // A rename that cannot replace its target leaves neither a change nor a temporary file.
    fs::create_directories(dir() / "taken.gam" / "inside");
    EXPECT_FALSE(writeFileAtomically(dir() / "taken.gam", std::vector<std::uint8_t>(3, 'x')));
    EXPECT_TRUE(fs::is_directory(dir() / "taken.gam" / "inside"));
    for (const auto& e : fs::directory_iterator(dir()))
        EXPECT_NE(e.path().filename().string().front(), '.');
}

} // namespace
} // namespace kesr
