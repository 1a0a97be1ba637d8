/*
 * Checks the language texts: case-insensitive comparison of Windows-1252 names, the built-in text
 * table, the shipped language file with its German and English sections, and writing a section and
 * loading it again. readSections reads a file with the program's own line parser, and placeholders
 * lists a text's format conversions, so sections can be compared entry by entry. TextsTempFolder
 * gives each test that writes files a folder of its own, removed after the test. The LanguageTable
 * tests first build a table for a count of languages, then load one section over it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Printers.h"
#include "core/Cp1252.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"

namespace kesr {
namespace {

// One entry of QuotedTexts.inc: a text number and its wording in UTF-8, which the test converts to
// Windows-1252 before comparing.
struct QuotedText {
    int number;
    const char* utf8;
};

// The texts the windows must show word for word, written down apart from the built-in table.
const QuotedText kQuotedTexts[] = {
#include "QuotedTexts.inc"
};

const std::filesystem::path kShippedLanguageFile = kesr::test::sourceDir() / "resources" / "Kesr.lng";

// The entries of every [LANG] section of a language file, read with the program's own line parser.
std::vector<std::map<long, std::string>> readSections(const std::filesystem::path& file)
{
    std::vector<std::map<long, std::string>> sections;
    // Entries count only while the latest header is LANG. Any other header, such as OPTIONS, turns
    // them off until the next LANG header.
    bool inLanguage = false;
    const bool opened = forEachLine(file, kLanguageLinePiece, [&](std::string_view raw) {
        const ParsedLine line = parseLine(raw);
        if (line.kind == ParsedLine::Kind::Header) {
            // Each LANG header opens a new map, so sections[0] is the file's first language. A key
            // repeated within a section keeps its last value.
            inLanguage = equalsIgnoreCase(line.name, "LANG");
            if (inLanguage)
                sections.emplace_back();
        } else if (line.kind == ParsedLine::Kind::Entry && inLanguage) {
            sections.back()[line.key] = line.value;
        }
    });
    // A file that cannot be opened fails the calling test and gives no sections.
    EXPECT_TRUE(opened) << file;
    return sections;
}

// Printf conversions (%s, %i, %02i, %2.1f, %%) and named placeholders (%KEY%), in order.
std::vector<std::string> placeholders(const std::string& text)
{
    // For "%2.1f of %s (%%)" the result is "%2.1f", "%s", "%%". A % followed by anything not
    // matched below adds nothing.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            found.emplace_back("%%");
            i = j;
            continue;
        }
        std::size_t k = j;
        // A run of capitals closed by % is a named placeholder. Without the closing %, as in
        // "%KEY", the letters fail the printf checks and nothing is added.
        while (k < text.size() && text[k] >= 'A' && text[k] <= 'Z')
            ++k;
        if (k > j && k < text.size() && text[k] == '%') {
            found.push_back(text.substr(i, k - i + 1));
            i = k;
            continue;
        }
        // Skips flags, width and precision; the conversion counts only if one of the listed
        // letters follows.
        while (j < text.size() && std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos)
            ++j;
        if (j < text.size() && std::string_view("sidufc").find(text[j]) != std::string_view::npos) {
            found.push_back(text.substr(i, j - i + 1));
            i = j;
        }
    }
    return found;
}

class TextsTempFolder : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& content)
    {
        // The folder name joins the run's random seed and the test's name, so the tests of one run
        // use separate folders. Writing the same name again replaces the file.
        m_dir = std::filesystem::temp_directory_path()
            / ("kesr-texts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        const auto file = m_dir / name;
        // Binary mode writes the bytes as given, with no line-end conversion.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    void TearDown() override
    {
        // m_dir stays empty when a test wrote no file, and then nothing is removed.
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST(Cp1252, NamesCompareWithoutRegardToCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"a", "B", -1},
        {"Alpha", "alpha", 0},
        {"\xC4rger", "\xE4rger", 0}, // Ä and ä
        {"\xD7", "\xF7", -1},        // × has no small letter
        {"Zeta",
            "\xDC"
            "ber",
            -1}, // umlauts after z, by their code
        {"Alpha", "Alpha b", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int order = compareIgnoringCase(c.a, c.b);
        // Turns any negative or positive result into -1 or 1, so only the sign is compared.
        EXPECT_EQ((order > 0) - (order < 0), c.sign);
    }
}

TEST(BuiltinTexts, HoldEveryQuotedTextExactly)
{
    LanguageTable table;
    // Built for one language, the table holds just the built-in texts.
    table.build(1);
    ASSERT_EQ(table.size(), LanguageTable::kBuiltinCount);
    for (const QuotedText& quoted : kQuotedTexts) {
        SCOPED_TRACE("text " + std::to_string(quoted.number) + " \"" + quoted.utf8 + "\"");
        EXPECT_EQ(table.text(quoted.number), utf8ToCp1252(quoted.utf8));
    }
}

TEST(BuiltinTexts, LastSlotNamesTheBuiltinLanguage)
{
    LanguageTable table;
    // Built for three languages, slot 2275 holds the built-in language's name and the next two
    // slots stay empty.
    table.build(3);
    EXPECT_EQ(table.text(2275), "De&utsch");
    // The names of further languages come only from the language file.
    EXPECT_EQ(table.text(2276), "");
    EXPECT_EQ(table.text(2277), "");
}

TEST(ShippedLanguageFile, NamesGermanByDefaultAndHasTwoLanguages)
{
    EXPECT_EQ(countLanguages(kShippedLanguageFile), 2);
    const auto value = readDefaultLanguage(kShippedLanguageFile);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, "1");
    // The file's value "1" gives index 0, so the file counts languages from one and the index
    // counts from zero.
    EXPECT_EQ(defaultLanguageIndex(value, 2), 0);
}

TEST(ShippedLanguageFile, BothSectionsAreCompleteAndTheGermanOneIsTheBuiltinTable)
{
    LanguageTable builtin;
    builtin.build(2);
    const auto sections = readSections(kShippedLanguageFile);
    ASSERT_EQ(sections.size(), 2u);
    const auto& german = sections[0];
    const auto& english = sections[1];
    // Wording the German section corrects; the built-in table keeps the old one,
    // which older language files override anyway.
    const std::set<int> corrected
        = {44, 45, 46, 47, 48, 90, 179, 180, 345, 551, 667, 686, 762, 1303, 1313, 1368, 1478, 1966, 2159, 2217, 2241};

    // Texts the built-in table leaves empty are skipped. Every other text must be in the German
    // section, and must equal the built-in wording unless its number is in corrected. It must also
    // be in the English section.
    for (int n = 0; n < LanguageTable::kBuiltinCount; ++n) {
        if (builtin.text(n).empty())
            continue;
        SCOPED_TRACE("text " + std::to_string(n));
        ASSERT_TRUE(german.count(n));
        if (corrected.count(n))
            EXPECT_NE(german.at(n), builtin.text(n));
        else
            EXPECT_EQ(german.at(n), builtin.text(n));
        EXPECT_TRUE(english.count(n));
    }
    for (const auto* section : {&german, &english}) {
        // Both sections carry both language names, worded the same.
        ASSERT_TRUE(section->count(2275) && section->count(2276));
        EXPECT_EQ(section->at(2275), "De&utsch");
        EXPECT_EQ(section->at(2276), "&English");
        for (const auto& [key, value] : *section)
            EXPECT_FALSE(value.empty()) << "text " << key << " is listed without a value";
    }
}

TEST(ShippedLanguageFile, EnglishIsATranslationWithTheGermanPlaceholders)
{
    const auto sections = readSections(kShippedLanguageFile);
    ASSERT_EQ(sections.size(), 2u);
    const auto& german = sections[0];
    const auto& english = sections[1];

    int differing = 0;
    for (const auto& [key, text] : english) {
        const auto it = german.find(key);
        ASSERT_NE(it, german.end()) << "text " << key << " only in English";
        SCOPED_TRACE("text " + std::to_string(key) + ": " + cp1252ToUtf8(it->second) + " / " + cp1252ToUtf8(text));
        // placeholders keeps the order, so a translation may neither reorder nor drop a
        // conversion.
        EXPECT_EQ(placeholders(text), placeholders(it->second));
        // Help-bar texts and framed captions keep their leading blank.
        EXPECT_EQ(text.front() == ' ', it->second.front() == ' ');
        if (text != it->second)
            ++differing;
    }
    // Names, numbers and pure formats ("%s, %s", "OK", race names) stay the same.
    EXPECT_GT(differing * 4, static_cast<int>(english.size()) * 3);
}

TEST(ShippedLanguageFile, LoadsOverTheBuiltinTexts)
{
    LanguageTable table;
    table.build(countLanguages(kShippedLanguageFile));
    // English is loaded first and German after, so the German values must replace the English
    // ones.
    ASSERT_TRUE(table.loadLanguage(kShippedLanguageFile, 1));
    EXPECT_EQ(table.text(12), "Load error");
    EXPECT_EQ(table.text(70), " Edit star systems");
    EXPECT_EQ(table.text(2275), "De&utsch");
    EXPECT_EQ(table.text(2276), "&English");
    ASSERT_TRUE(table.loadLanguage(kShippedLanguageFile, 0));
    EXPECT_EQ(table.text(12), "Ladefehler");
    EXPECT_EQ(table.text(4),
        "\xD6"
        "ffnen"); // Windows-1252 bytes, as the file holds them
}

TEST(ShippedLanguageFile, NamesEachLanguageItsThousandsSeparatorAndDescriptionFile)
{
    LanguageTable table;
    table.build(countLanguages(kShippedLanguageFile));
    const LanguageTraits expected[] = {{"de", ".", "Kesr_DescGer.lng"}, {"en", ",", "Kesr_DescEng.lng"}};
    // English is loaded before German, so German's traits must replace the English ones instead of
    // being left over.
    for (int n : {1, 0}) {
        SCOPED_TRACE("language " + std::to_string(n));
        ASSERT_TRUE(table.loadLanguage(kShippedLanguageFile, n));
        EXPECT_EQ(table.traits(), expected[n]);
    }
}

TEST(ShippedLanguageFile, EveryLineFitsOneReadPiece)
{
    std::ifstream in(kShippedLanguageFile, std::ios::binary);
    ASSERT_TRUE(in);
    std::string line;
    int number = 0;
    // getline drops the '\n', so a size below kLanguageLinePiece leaves room for the line end in
    // one read piece.
    while (std::getline(in, line)) {
        ++number;
        EXPECT_LT(line.size(), kLanguageLinePiece) << "line " << number;
    }
}

class LanguageSection : public TextsTempFolder { };

TEST_F(LanguageSection, ReadsBackToTheSameTable)
{
    LanguageTable table;
    table.build(countLanguages(kShippedLanguageFile));
    // Starting from the English section means most texts hold real wording, not only the five set
    // below.
    table.loadLanguage(kShippedLanguageFile, 1);
    // Values that test the delimiters: inner quotes, trailing blanks, the full 149 characters, high bytes.
    table.setText(5, "say \"hi\" now");
    table.setText(6, "  two blanks  ");
    table.setText(7, std::string(149, 'w'));
    table.setText(8, "\xC4\xD6\xDC\xDF \x80 \xFF");
    table.setText(9, "");

    // A separator that tests the delimiters as well.
    table.setTraits({"pt_BR", "\"", "Meine Beschreibungen.lng"});

    // The section must open with its [LANG] header and leave empty texts out.
    const std::string section = writeLanguageSection(table);
    EXPECT_EQ(section.rfind("[LANG]\n", 0), 0u);
    EXPECT_EQ(section.find("\n9 = "), std::string::npos) << "empty texts are left out";

    LanguageTable readBack;
    // readBack is built from an empty view with the same language count. Text 9 is missing from
    // the section, yet the loop below still compares it.
    readBack.build(std::string_view(), table.languageCount());
    ASSERT_TRUE(readBack.loadLanguage(write("Kesr.lng", section), 0));
    ASSERT_EQ(readBack.size(), table.size());
    for (int n = 0; n < table.size(); ++n)
        EXPECT_EQ(readBack.text(n), table.text(n)) << "text " << n;
    EXPECT_EQ(readBack.traits(), table.traits());

    // A language without a code reads back without one.
    table.setTraits({"", "", ""});
    // Writes over the same Kesr.lng and loads it into readBack again.
    ASSERT_TRUE(readBack.loadLanguage(write("Kesr.lng", writeLanguageSection(table)), 0));
    EXPECT_EQ(readBack.traits(), table.traits());
}

class DamagedLanguageFile : public TextsTempFolder { };

TEST_F(DamagedLanguageFile, LoadsWhatParsesAndKeepsTheRest)
{
    // Each line of content tests one case. 13 is longer than a text holds, 14 has inner quotes and
    // 15 only an opening quote. Two lines of binary junk follow, then '[LANG' without its bracket
    // and an [OPTIONS] section. The last [LANG] starts language 1.
    const std::string overlong(300, 'x');
    // The junk line is built with its length, 17, because it starts with a NUL byte that would end
    // a plain C string at once.
    const std::string content = std::string("[LANG]\n") + "12 = \"Fehler beim Laden\"\n" + "13 = \"" + overlong + "\"\n"
        + "14 = \"say \"hi\" now\"\n" + "15 = \"stray quote\n" + std::string("\x00\xFF\xFE\x01 binary junk\n", 17)
        + "\x80\x81\x82\n" + "16 = \"after the junk \xE4\"\n" + "[LANG\n" // a broken header ends the section
        + "17 = \"not loaded\"\n" + "[OPTIONS]\n" + "18 = \"not loaded either\"\n" + "[LANG]\n"
        + "19 = \"second language\"\n";
    const auto file = write("Kesr.lng", content);

    LanguageTable table;
    // countLanguages finds two sections, so the broken '[LANG' is not counted as one.
    table.build(countLanguages(file));
    ASSERT_EQ(table.languageCount(), 2);
    // The texts that must not load are read before loading, so they are checked against whatever
    // the build put there.
    const std::string before17 = table.text(17);
    const std::string before18 = table.text(18);
    const std::string before19 = table.text(19);
    ASSERT_TRUE(table.loadLanguage(file, 0));

    struct Expect {
        int number;
        std::string text;
    };
    // 13 is cut to kTextCapacity characters. 14 keeps its inner quotes, since only the outer ones
    // are delimiters. 16 still loads after the junk lines.
    const Expect expected[] = {
        {12, "Fehler beim Laden"},
        {13, std::string(kTextCapacity, 'x')},
        {14, "say \"hi\" now"},
        {15, ""}, // a single quote gives an empty value, which empties the text
        {16, "after the junk \xE4"},
        {17, before17},
        {18, before18},
        {19, before19},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(table.text(e.number), e.text) << "text " << e.number;

    // The second section names only 19, so the table keeps 12 from the load of language 0.
    ASSERT_TRUE(table.loadLanguage(file, 1));
    EXPECT_EQ(table.text(19), "second language");
    EXPECT_EQ(table.text(12), "Fehler beim Laden") << "texts the section does not name stay";
}

} // namespace
} // namespace kesr
