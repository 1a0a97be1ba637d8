/*
 * Checks that each reader refuses paths that exist but are not regular files, as supplied by
 * test::forEachSpecialFile, and that startUp then falls back to its built-in texts and default
 * character table. The FileRead tests pin the error codes of readRegularFile and the exact-size
 * rule of readRegularFileParts on ordinary files.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "NonRegularFiles.h"
#include "TempDir.h"
#include "core/CharTables.h"
#include "core/Descriptions.h"
#include "hub/EditorState.h"
#include "core/FileRead.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "core/SafeWrite.h"
#include "core/SaveFile.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;

TEST(NonRegularFiles, NoReaderOpensThemAsFiles)
{
    test::forEachSpecialFile([](const fs::path& p) {
        const FileRead read = readRegularFile(p, 1 << 20);
        EXPECT_EQ(read.error, FileReadError::NotAFile);
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(readSaveFile(p, false).error, ReadError::CannotOpen);
        std::uint8_t byte = 0;
        const FilePart part{0, {&byte, 1}};
        EXPECT_FALSE(readRegularFileParts(p, 1, {&part, 1}));
        int lines = 0;
        EXPECT_FALSE(forEachLine(p, kLanguageLinePiece, [&](std::string_view) { ++lines; }));
        EXPECT_EQ(lines, 0);
        // Counting falls back to one language rather than zero, so a table built from this count
        // still has the built-in slots.
        EXPECT_EQ(countLanguages(p), 1);
        EXPECT_FALSE(readDefaultLanguage(p));
        CharTables tables;
        EXPECT_FALSE(tables.load(p));
        EXPECT_FALSE(readDescriptions(p, {"a"}).opened);
        EXPECT_FALSE(FileStamp::ofFile(p).exists);
    });
}

TEST(NonRegularFiles, AProgramWhoseLanguageFileOrCharacterTableIsNoFileStartsOnTheBuiltInTexts)
{
    test::forEachSpecialFile([](const fs::path& p) {
        test::TempDir dir;
        fs::create_directories(dir / "bin");
        // Kesr.lng itself is the file that is not a regular file ...
        fs::create_symlink(p, dir / "bin" / "Kesr.lng");
        EditorState state;
        // startUp looks for Kesr.lng beside the program path it is given, here the symlink inside
        // bin.
        startUp(state, (dir / "bin" / "kesr").string());
        EXPECT_EQ(state.languageCount(), 1);
        EXPECT_EQ(state.texts.text(12), "Ladefehler");
        // ... or the character table its text 0 names.
        test::TempDir other;
        // Text 0 of this file names the special path as the character table. Text 0 reads back, so
        // the language file did load, yet the character table keeps its default mapping of '#'.
        other.write("bin/Kesr.lng", "[LANG]\n0 = \"" + p.string() + "\"\n");
        EditorState second;
        startUp(second, (other / "bin" / "kesr").string());
        EXPECT_EQ(second.texts.text(0), p.string());
        EXPECT_EQ(second.chars.toDisplay(static_cast<std::uint8_t>('#')), CharTables().toDisplay('#'));
    });
}

TEST(FileRead, ReadsWhatFitsAndRefusesWhatIsTooLargeOrUnreadable)
{
    test::TempDir dir;
    const fs::path small = dir.write("small", "abc");
    // The limit is inclusive: three bytes fit a limit of 3 but not a limit of 2, and an empty file
    // fits a limit of 0.
    FileRead read = readRegularFile(small, 3);
    EXPECT_EQ(read.error, FileReadError::None);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "abc");
    EXPECT_EQ(readRegularFile(small, 2).error, FileReadError::TooLarge);
    EXPECT_EQ(readRegularFile(dir.write("empty", ""), 0).error, FileReadError::None);
    EXPECT_EQ(readRegularFile(dir / "missing", 10).error, FileReadError::Missing);
    // A regular file whose read fails (the page at address 0 of the process is never mapped).
    EXPECT_EQ(readRegularFile("/proc/self/mem", 10).error, FileReadError::CannotRead);
    EXPECT_EQ(readSaveFile("/proc/self/mem", false).error, ReadError::CannotRead);
    // A language file far larger than any is refused without reading it.
    const fs::path huge = dir / "huge.lng";
    // The file is grown to one byte past kMaxLanguageFileBytes, and that size alone makes
    // forEachLine refuse it.
    fs::resize_file(dir.write("huge.lng", ""), kMaxLanguageFileBytes + 1);
    EXPECT_FALSE(forEachLine(huge, kLanguageLinePiece, [](std::string_view) {}));
}

TEST(FileRead, PartsOfAFileOfTheExactSize)
{
    test::TempDir dir;
    const fs::path file = dir.write("ten", "0123456789");
    std::array<std::uint8_t, 2> head{};
    std::array<std::uint8_t, 3> tail{};
    // Offsets 1 and 7 with buffers of 2 and 3 bytes read "12" and "789"; the size argument must
    // equal the file's actual size.
    const FilePart parts[] = {{1, head}, {7, tail}};
    ASSERT_TRUE(readRegularFileParts(file, 10, parts));
    EXPECT_EQ(std::string(head.begin(), head.end()), "12");
    EXPECT_EQ(std::string(tail.begin(), tail.end()), "789");
    const struct {
        const char* what;
        std::size_t size;
        std::size_t offset;
        fs::path file;
    } refused[] = {
        {"a shorter file", 11, 0, file},
        {"a longer file", 9, 0, file},
        {"a part past the end", 10, 8, file},
        {"a part beyond the file", 10, 20, file},
        {"a missing file", 10, 0, dir / "missing"},
        {"a folder", 10, 0, dir.path()},
    };
    // Each case reuses the 3-byte tail buffer. At offset 8 the read would end at byte 11 of a
    // 10-byte file, and an expected size of 11 or 9 misses the real 10.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const FilePart part{c.offset, tail};
        EXPECT_FALSE(readRegularFileParts(c.file, c.size, {&part, 1}));
    }
}

} // namespace
} // namespace kesr
