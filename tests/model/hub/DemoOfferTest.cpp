/*
 * Tests how the hub picks the demo folder to offer and how it recognises an exchange file given on
 * the command line. The fixture makes a read-only shipped folder of three files. demoFolderToOffer
 * copies that folder once into the player's data folder and afterwards leaves the copy alone,
 * falling back to the shipped folder or to nothing. isExchangeFile decides by the file's leading
 * identifier, never by its name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "hub/DemoOffer.h"
#include "hub/Hub.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;

// A shipped demo folder (read-only, as installed) and the player's data folder.
class DemoOfferTest : public ::testing::Test {
protected:
    // The shipped files are made read-only, as an install leaves them; the copy must still come
    // out writable.
    void SetUp() override
    {
        m_dir.write("shipped/save1.gam", "first");
        m_dir.write("shipped/SAVE2.GAM", "second");
        m_dir.write("shipped/notes.txt", "not a save, copied all the same");
        for (const char* name : {"save1.gam", "SAVE2.GAM", "notes.txt"})
            fs::permissions(shipped() / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    fs::path shipped() const { return m_dir / "shipped"; }
    fs::path user() const { return m_dir / "data" / "kesr" / "demo"; }

    test::TempDir m_dir;
};

TEST_F(DemoOfferTest, FirstOfferCopiesTheShippedDemoIntoAWritableFolder)
{
    const auto offered = demoFolderToOffer(shipped(), user());
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, user());
    EXPECT_EQ(test::TempDir::contents(user() / "save1.gam"), "first");
    EXPECT_EQ(test::TempDir::contents(user() / "SAVE2.GAM"), "second");
    EXPECT_TRUE(fs::exists(user() / "notes.txt"));
    EXPECT_NE(fs::status(user() / "save1.gam").permissions() & fs::perms::owner_write, fs::perms::none);
    // No folder named like the target plus .partial may remain next to the copy.
    EXPECT_FALSE(fs::exists(fs::path(user()).concat(".partial")));
}

TEST_F(DemoOfferTest, ThePlayersCopyIsKeptAsTheyLeftIt)
{
    ASSERT_TRUE(demoFolderToOffer(shipped(), user()));
    m_dir.write("data/kesr/demo/save1.gam", "edited by the player");
    fs::remove(user() / "SAVE2.GAM");

    // A second offer returns the existing copy without restoring the edited or deleted files.
    EXPECT_EQ(demoFolderToOffer(shipped(), user()), user());
    EXPECT_EQ(test::TempDir::contents(user() / "save1.gam"), "edited by the player");
    EXPECT_FALSE(fs::exists(user() / "SAVE2.GAM"));
}

TEST_F(DemoOfferTest, WithoutACopyOrAShippedDemo)
{
    // Something else where the copy would go: the shipped folder is offered as it is.
    m_dir.write("data/kesr/demo", "a file, not a folder");
    EXPECT_EQ(demoFolderToOffer(shipped(), user()), shipped());
    EXPECT_EQ(test::TempDir::contents(user()), "a file, not a folder");

    // No demo shipped (a build without it, or a folder with no save): nothing to offer.
    EXPECT_FALSE(demoFolderToOffer(m_dir / "missing", m_dir / "other"));
    m_dir.write("empty/readme.txt", "no saves here");
    // A folder holding only a text file counts as no demo, and no user folder is created for it.
    EXPECT_FALSE(demoFolderToOffer(m_dir / "empty", m_dir / "other"));
    EXPECT_FALSE(fs::exists(m_dir / "other"));
}

TEST_F(DemoOfferTest, FoldersBesideTheProgramAndTheBackups)
{
    // The shipped demo sits in the program folder under the name demo; the user copy sits next to
    // the backups folder under the same name.
    EXPECT_EQ(shippedDemoFolder("/usr/lib/kesr/"), fs::path("/usr/lib/kesr/demo"));
    EXPECT_EQ(userDemoFolder("/home/anna/.local/share/kesr/backups"), fs::path("/home/anna/.local/share/kesr/demo"));
}

TEST(ExchangeFileOnTheCommandLine, ToldByItsIdentifierNotItsName)
{
    test::TempDir dir;
    // The identifier contains zero bytes, so its length of 9 must be given to keep them.
    const std::string id("\0\xff\0KES\0\xff\0", 9);
    struct Case {
        const char* name;
        std::string bytes;
        bool exchange;
    };
    const Case cases[] = {
        {"leaders.kse", id + std::string(100, 'x'), true},
        {"renamed.dat", id, true}, // the identifier alone is enough to say what it is
        {"short.kse", id.substr(0, 8), false},
        {"save1.kse", std::string("\xe0") + std::string(20, '\0'), false},
        {"empty.kse", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isExchangeFile(dir.write(c.name, c.bytes)), c.exchange) << c.name;
    EXPECT_FALSE(isExchangeFile(dir / "missing.kse"));
    EXPECT_FALSE(isExchangeFile(dir.path()));
}

} // namespace
} // namespace kesr
