/*
 * Tests the hub's handling of whole saves: refusing files that aren't saves, noticing edits,
 * writing a byte-exact compacted save with a backup, Save As, switching languages with their name
 * conversion, and the export and import messages. Each test gets a temporary program folder with
 * its own backup folder. start optionally writes a Kesr.lng beside the program before startUp
 * reads it, so a language file must be passed to start rather than written later. gameSave builds
 * a save with names in the game's characters, a star and a planet away from the start of their
 * tables, and a save name with stray bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageBuilder.h"
#include "TempDir.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "hub/Hub.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;

// A program folder with an optional Kesr.lng, a save folder, and an editor state started in it.
class HubTest : public ::testing::Test {
protected:
    void SetUp() override { m_state.backups = BackupKeeper(m_dir / "backups"); }

    // An empty languageFile writes no Kesr.lng, so the texts are the built-in ones.
    void start(const std::string& languageFile = {})
    {
        if (!languageFile.empty())
            m_dir.write("bin/Kesr.lng", languageFile);
        startUp(m_state, (m_dir / "bin" / "kesr").string());
    }
    // size lets a test write a truncated or padded image to check the size refusal.
    fs::path write(const std::string& name, const SaveImage& image, std::size_t size = SaveImage::kSize)
    {
        return m_dir.writeImage(fs::path("game") / name, image, size);
    }
    static std::string read(const fs::path& p) { return test::TempDir::contents(p); }
    static SaveImage gameSave()
    {
        test::ImageBuilder b;
        const int s = b.star("K{ln", 3);
        b.planet(s, 0, 3, 7);
        b.player("M#ller", "Volk");
        b.setSaveName("Run\x01"
                      "de\x02 eins");
        return b.take();
    }

    test::TempDir m_dir;
    EditorState m_state;
};

TEST_F(HubTest, OpenFileRefusesWhatIsNotASaveAndKeepsTheImage)
{
    start();
    SaveImage good = gameSave();
    SaveImage notOurs = good;
    // Only the first byte differs from a good save, so the refusal comes from the content, not the
    // size.
    notOurs.bytes()[0] = 223;
    const SaveImage previous = m_state.image;
    // Too long, too short, wrong content, missing, and a folder all give the same message (text
    // 11, caption 12) and keep the image.
    const fs::path bad[] = {write("long.gam", good, SaveImage::kSize + 1), write("short.gam", good, 100),
        write("other.gam", notOurs), m_dir / "game" / "missing.gam", m_dir / "game"};
    for (const fs::path& p : bad) {
        SCOPED_TRACE(p);
        const auto msg = openSaveFile(m_state, p);
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->textId, 11);
        EXPECT_EQ(msg->captionId, 12);
        EXPECT_EQ(msg->icon, Icon::Error);
        // The message is built with the offending path inserted into the default German text.
        EXPECT_EQ(msg->text(m_state.texts),
            "Es handelt sich bei " + p.string() + " nicht um ein g\xFCltigen Kessarine Spielstand.");
        EXPECT_TRUE(m_state.image == previous);
    }
    const fs::path p = write("save7.gam", good);
    m_state.highlighted = 3;
    m_state.showNames = true;
    // openSaveFile returns an empty optional on success; the checks after it show that opening by
    // path resets the slot to -1, the highlight to -99 and the names display to off.
    ASSERT_FALSE(openSaveFile(m_state, p));
    EXPECT_TRUE(m_state.image == good);
    EXPECT_EQ(m_state.filePath, p);
    EXPECT_EQ(m_state.slotNumber, -1);
    EXPECT_EQ(m_state.highlighted, -99);
    EXPECT_FALSE(m_state.showNames);
}

TEST_F(HubTest, OpenAndLeaveWithoutEditsIsNoChangeButAnEditIs)
{
    start();
    ASSERT_FALSE(openSaveFile(m_state, write("save1.gam", gameSave())));
    openInHub(m_state);
    // After openInHub nothing counts as changed, so leaving without edits asks nothing.
    EXPECT_FALSE(hasUnsavedChanges(m_state));
    record<PlayerRecord>(m_state.image, 0).set(PlayerRecord::kTreasury, 5);
    EXPECT_TRUE(hasUnsavedChanges(m_state));
}

TEST_F(HubTest, SaveWritesTheGameCharactersAndRenewsTheChecksum)
{
    start();
    const fs::path file = write("save1.gam", gameSave());
    ASSERT_FALSE(openSaveFile(m_state, file));
    openInHub(m_state);
    record<PlayerRecord>(m_state.image, 0).set(PlayerRecord::kTreasury, 777);
    ASSERT_FALSE(saveImage(m_state));
    EXPECT_FALSE(hasUnsavedChanges(m_state));

    // What was written is what the game expects: game characters, compacted tables, the clean name.
    ASSERT_EQ(fs::file_size(file), SaveImage::kSize);
    SaveImage written = test::TempDir::readImage(file);
    EXPECT_EQ(record<StarRecord>(written, 0).text(StarRecord::kName), "K{ln");
    EXPECT_EQ(record<PlayerRecord>(written, 0).text(PlayerRecord::kLeaderName), "M#ller");
    // Bytes 4 to 40 hold the save name; the two stray bytes of Run\x01de\x02 eins are dropped on
    // save.
    EXPECT_EQ(test::nameOf(written.bytes().subspan(4, 37)), "Runde eins");
    EXPECT_EQ(record<PlayerRecord>(written, 0).get(PlayerRecord::kTreasury), 777);
    // The file it replaced is kept as a backup.
    ASSERT_FALSE(m_state.backups.lastBackup().empty());
    // lastBackup holds the file as it was before this save, the unedited gameSave.
    EXPECT_TRUE(test::TempDir::readImage(m_state.backups.lastBackup()) == gameSave());
}

// Opening and saving a save with holes and names in the game's own letters writes
// exactly the compacted save the game expects, byte for byte.
TEST_F(HubTest, OpenThenSaveIsByteExact)
{
    start();
    const fs::path file = write("save1.gam", gameSave());
    ASSERT_FALSE(openSaveFile(m_state, file));
    openInHub(m_state);
    ASSERT_FALSE(saveImage(m_state));

    // The expected image puts the star and planet where compaction leaves them, with 0 in the
    // builder arguments that were 3 and 7 in gameSave.
    test::ImageBuilder b;
    const int s = b.star("K{ln", 0);
    b.planet(s, 0, 3, 0);
    b.player("M#ller", "Volk");
    b.setSaveName("Runde eins");
    SaveImage expected = b.take();
    // The original name Run\x01de\x02 eins is 12 bytes; cleaning moves Runde eins to bytes 0 to 9
    // with the terminator at 10, so byte 11 keeps the old s.
    record<ImageRecord>(expected).bytes(ImageRecord::kSaveName)[11]
        = 's'; // behind the new terminator the old bytes stay
    // Each table holds one entry after compaction, so both counts are 1.
    record<ImageRecord>(expected).set(ImageRecord::kStarCount, 1);
    record<ImageRecord>(expected).set(ImageRecord::kPlanetCount, 1);
    const SaveImage written = test::TempDir::readImage(file);
    // Comparing byte by byte with ASSERT stops at the first mismatch and names its offset.
    for (std::size_t i = 0; i < SaveImage::kSize; ++i)
        ASSERT_EQ(written.bytes()[i], expected.bytes()[i]) << "byte " << i;
}

TEST_F(HubTest, SaveAsWithoutExtensionAndAFailedSave)
{
    start();
    ASSERT_FALSE(openSaveFile(m_state, write("save1.gam", gameSave())));
    openInHub(m_state);
    // A name without an extension is written as given, with no extension added.
    ASSERT_FALSE(saveImageAs(m_state, m_dir / "game" / "mysave"));
    EXPECT_TRUE(fs::exists(m_dir / "game" / "mysave"));
    EXPECT_EQ(fs::file_size(m_dir / "game" / "mysave"), SaveImage::kSize);

    record<PlayerRecord>(m_state.image, 0).set(PlayerRecord::kTreasury, 1);
    // The parent folder nowhere doesn't exist, so the write fails with text 53 and caption 54.
    const auto failed = saveImageAs(m_state, m_dir / "nowhere" / "save.gam");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->textId, 53);
    EXPECT_EQ(failed->captionId, 54);
    EXPECT_TRUE(hasUnsavedChanges(m_state)); // leaving still warns
}

TEST_F(HubTest, LanguageChangeConvertsNamesAndLeavesNoChangeBehind)
{
    // Language 1 names its own character table, which shows the game's '{' as 'Ö' too but 'K' as 'C'.
    start("[LANG]\n12 = \"Ladefehler\"\n[LANG]\n0 = \"%sOther.lng\"\n12 = \"Load error\"\n");
    // The two maps turn one game code into C and the code of C back into K, so the name still
    // saves as K{ln.
    m_dir.write("bin/Other.lng", "[KESR_to_PC]\n75 = \"C\"\n[PC_to_KESR]\n67 = \"K\"\n");
    ASSERT_EQ(m_state.languageCount(), 2);
    ASSERT_FALSE(openSaveFile(m_state, write("save1.gam", gameSave())));
    openInHub(m_state);
    // With the default table the game's { shows as \xD6, so K{ln opens as K\xD6ln.
    EXPECT_EQ(record<StarRecord>(m_state.image, 0).text(StarRecord::kName), "K\xD6ln");

    changeLanguage(m_state, 1);
    EXPECT_EQ(m_state.hubLanguage, 1);
    EXPECT_EQ(m_state.texts.text(12), "Load error");
    EXPECT_EQ(record<StarRecord>(m_state.image, 0).text(StarRecord::kName), "C\xD6ln");
    // Re-converting names on a language change doesn't count as an edit.
    EXPECT_FALSE(hasUnsavedChanges(m_state));

    // With an edit pending, the change stays visible.
    record<PlayerRecord>(m_state.image, 0).set(PlayerRecord::kTreasury, 1);
    // The treasury edit stays pending across the switch back to language 0.
    changeLanguage(m_state, 0);
    EXPECT_TRUE(hasUnsavedChanges(m_state));
    EXPECT_EQ(m_state.texts.text(12), "Ladefehler");
}

TEST_F(HubTest, TheHubsLanguageStaysForTheNextCycle)
{
    start("[LANG]\n[LANG]\n");
    const struct {
        int hub;
        int language;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hub);
        m_state.language = 1 - c.language;
        m_state.hubLanguage = c.hub;
        adoptHubLanguage(m_state);
        EXPECT_EQ(m_state.language, c.language);
    }
}

TEST_F(HubTest, StartingInARememberedLanguageReadsTheFileOnceToTheSameTexts)
{
    // The default is the first section; the second lacks text 2, the third must not count.
    m_dir.write("bin/Kesr.lng",
        "[OPTIONS]\nDefaultLanguage = 0\n[LANG]\nThousandsSeparator = \",\"\n"
        "1 = \"One\"\n2 = \"Two\"\n[LANG]\n1 = \"Eins\"\n[LANG]\n1 = \"Un\"\n2 = \"Deux\"\n");
    const std::string program = (m_dir / "bin" / "kesr").string();
    // 2, 3 and -1 are not valid choices here, so both ways of starting must agree on the fallback
    // too.
    for (const int language : {1, 0, 2, 3, -1}) {
        SCOPED_TRACE(language);
        EditorState stepwise;
        startUp(stepwise, program);
        const bool known = startInLanguage(stepwise, language);
        EditorState once;
        // Passing the language to startUp must give the same texts, separator and languages as
        // startUp followed by startInLanguage.
        startUp(once, program, language);
        EXPECT_EQ(once.language, stepwise.language);
        EXPECT_EQ(once.hubLanguage, stepwise.hubLanguage);
        EXPECT_EQ(once.texts.thousandsSeparator(), stepwise.texts.thousandsSeparator());
        for (int n = 0; n < LanguageTable::kBuiltinCount; ++n)
            ASSERT_EQ(once.texts.text(n), stepwise.texts.text(n)) << n;
        if (language == 1) {
            EXPECT_TRUE(known);
            EXPECT_EQ(once.texts.text(1), "Eins");
            // Text 2 is missing from the second section, so it falls back to Two from the first
            // section.
            EXPECT_EQ(once.texts.text(2), "Two");
        }
    }
}

TEST_F(HubTest, ExportAndImportMessages)
{
    start();
    ASSERT_FALSE(openSaveFile(m_state, write("save1.gam", gameSave())));
    openInHub(m_state);
    const fs::path kse = m_dir / "game" / "data.kse";
    ASSERT_FALSE(exportTo(m_state, kse));
    // The export of gameSave has this fixed size, which the import's length check compares
    // against.
    EXPECT_EQ(fs::file_size(kse), 33992u);
    const auto exportFailed = exportTo(m_state, m_dir / "nowhere" / "x.kse");
    ASSERT_TRUE(exportFailed);
    EXPECT_EQ(exportFailed->textId, 61);

    const SaveImage before = m_state.image;
    struct Case {
        std::string name;
        std::string content;
        int text;
        int caption;
    };
    std::string wrongLength = read(kse);
    // One byte of a valid export is changed so the id check still passes and the length check
    // fails with 67 rather than 65.
    wrongLength[9] = static_cast<char>(0x47); // 33991
    const Case cases[] = {
        {"missing.kse", "", 63, 64},
        {"id.kse", std::string(100, 'x'), 65, 66},
        {"length.kse", wrongLength, 67, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty content means the file is never written, so missing.kse tests the open failure.
        if (!c.content.empty())
            m_dir.write(c.name, c.content);
        const auto msg = importFrom(m_state, m_dir / c.name, {});
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->textId, c.text);
        EXPECT_EQ(msg->captionId, c.caption);
        EXPECT_TRUE(m_state.image == before);
    }
    // The untouched export imports without a message, so the earlier failures came from the cases
    // and not from the file.
    EXPECT_FALSE(importFrom(m_state, kse, {}));
}

} // namespace
} // namespace kesr
