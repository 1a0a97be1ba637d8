/*
 * Exercises the language-file reader at three levels. parseLine sorts one line into a header, a
 * numbered entry or anything else. forEachLine cuts text or a file into pieces of at most
 * kLanguageLinePiece characters. LanguageTable starts from the program's built-in texts and then
 * overlays one [LANG] section of a file, chosen by zero-based index. Switching sections overwrites
 * only the keys the new section names, while that section's LanguageCode, ThousandsSeparator and
 * DescriptionFile settings replace the previous ones as a whole; each fixture test writes into its
 * own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Printers.h"
#include "TempDir.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"

namespace kesr {
namespace {

// A language file written into a temporary folder for one test.
class LanguageFileTest : public ::testing::Test {
protected:
    // Writes content as Kesr.lng inside the test's folder and returns the full path, which the
    // tests hand to countLanguages, loadLanguage and readDefaultLanguage.
    std::filesystem::path write(const std::string& content) { return m_dir.write("Kesr.lng", content); }
    test::TempDir m_dir;
};

// A header is trimmed and loses its brackets, and "[LANG" without ']' is still a header, but one
// with an empty name. An entry's key is its leading digits, so 7abc gives 7, and a parenthesised
// part between the key and '=' is skipped even if it holds '='. The value runs from the first
// quote to the last, so inner quotes survive. With no quotes or only one quote the line is still
// an entry, but its value is empty; a missing '=' or an unclosed '(' makes the line Other.
TEST(LineGrammar, HeadersEntriesAndEverythingElse)
{
    using K = ParsedLine::Kind;
    struct Case {
        const char* line;
        K kind;
        const char* name;
        // Compared only for entries; -1 fills the cases where no key is checked.
        long key;
        const char* value;
    };
    const Case cases[] = {
        {"[LANG]", K::Header, "LANG", -1, ""},
        {"  \t[Options]  ", K::Header, "Options", -1, ""},
        {"[LANG", K::Header, "", -1, ""},
        {"12=\"Ladefehler\"", K::Entry, "", 12, "Ladefehler"},
        {"12 \t = \"Ladefehler\"\r\n", K::Entry, "", 12, "Ladefehler"},
        {"12(%s)=\"x\"", K::Entry, "", 12, "x"},
        {"12 (a = b) = \"y\"", K::Entry, "", 12, "y"},
        {"7abc = \"z\"", K::Entry, "", 7, "z"},
        {"5 = \"say \"hi\" now\"", K::Entry, "", 5, "say \"hi\" now"},
        {"5 = no quotes", K::Entry, "", 5, ""},
        {"5 = \"only one", K::Entry, "", 5, ""},
        {"5 = \"\"", K::Entry, "", 5, ""},
        {"5 \"no equals\"", K::Other, "", -1, ""},
        {"5(never closed", K::Other, "", -1, ""},
        {"; comment", K::Other, "", -1, ""},
        {"", K::Other, "", -1, ""},
        {"DefaultLanguage = 2", K::Other, "", -1, ""},
        // A language's settings are comments to the entry grammar: older files load alike.
        {"LanguageCode = de", K::Other, "", -1, ""},
        {"ThousandsSeparator = \",\"", K::Other, "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedLine p = parseLine(c.line);
        EXPECT_EQ(p.kind, c.kind);
        // The name is compared only for headers, and key and value only for entries, so the filler
        // fields of other kinds never take part.
        if (c.kind == K::Header) {
            EXPECT_EQ(p.name, c.name);
        }
        if (c.kind == K::Entry) {
            EXPECT_EQ(p.key, c.key);
            EXPECT_EQ(p.value, c.value);
        }
    }
}

TEST(LineGrammar, ValuesAreCutTo149Characters)
{
    // A 5-character prefix, 200 'a's and a closing quote; the parsed value keeps only the first
    // 149 characters.
    const std::string line = "3 = \"" + std::string(200, 'a') + "\"";
    EXPECT_EQ(parseLine(line).value, std::string(149, 'a'));
}

TEST(LineGrammar, LongLinesAreReadInPiecesOf510)
{
    // The second piece of an overlong line is parsed as a line of its own.
    const std::string text = "1 = \"" + std::string(505, 'x') + "2 = \"yes\"\n";
    std::vector<std::string> pieces;
    // "1 = \"" is 5 characters, and with 505 x's the first piece is exactly 510, so the cut falls
    // right before "2 = ..." and the second piece parses as an entry with key 2.
    forEachLine(std::string_view(text), kLanguageLinePiece, [&](std::string_view l) { pieces.emplace_back(l); });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 510u);
    EXPECT_EQ(parseLine(pieces[1]).key, 2);
    EXPECT_EQ(parseLine(pieces[1]).value, "yes");
}

// Three sections give 2278 slots (keys 0 to 2277), since the lowercase [lang] counts too; a
// missing file, counted as one language, gives 2276. Key 2278 in section 1 therefore lies outside
// the table, its value is dropped, and text(2278) reads empty.
TEST_F(LanguageFileTest, ThreeLanguagesGive2278SlotsAndAcceptKey2277)
{
    const auto file = write("[LANG]\n12 = \"Eins\"\n2277 = \"Drei\"\n"
                            "[LANG]\n12 = \"Zwei\"\n2278 = \"nope\"\n"
                            "[lang]\n2275 = \"Deutsch\"\n2277 = \"Third\"\n");
    EXPECT_EQ(countLanguages(file), 3);
    LanguageTable t;
    t.build(countLanguages(file));
    EXPECT_EQ(t.size(), 2278);
    // Before any load, key 2275 holds its built-in text; loading section 2 replaces it.
    EXPECT_EQ(t.text(2275), "De&utsch");
    ASSERT_TRUE(t.loadLanguage(file, 2));
    EXPECT_EQ(t.text(2277), "Third");
    EXPECT_EQ(t.text(2275), "Deutsch");
    // Section 2 names no key 12, so the built-in text remains.
    EXPECT_EQ(t.text(12), "Ladefehler");
    ASSERT_TRUE(t.loadLanguage(file, 1));
    EXPECT_EQ(t.text(12), "Zwei");
    EXPECT_EQ(t.text(2278), "");
}

TEST_F(LanguageFileTest, SwitchingKeepsTextsTheNewSectionDoesNotName)
{
    // The [OPTIONS] header between the two [LANG] headers is not a language, so index 1 reaches
    // the second [LANG].
    const auto file = write("[LANG]\n12 = \"Load error\"\n13 = \"\"\n[OPTIONS]\n[LANG]\n11 = \"Autre\"\n");
    LanguageTable t;
    t.build(countLanguages(file));
    t.loadLanguage(file, 0);
    EXPECT_EQ(t.text(12), "Load error");
    EXPECT_EQ(t.text(13), ""); // an empty value empties the text
    t.loadLanguage(file, 1);
    // Section 1 does not name 12, so the text loaded from section 0 carries over rather than
    // returning to the built-in one.
    EXPECT_EQ(t.text(12), "Load error");
    EXPECT_EQ(t.text(11), "Autre");
}

TEST(LanguageTable, EveryBuildStartsFromTheSameProgramTexts)
{
    // The table made from the program's source when it was built reads as a parse of the
    // source does: a second build, one after a text was changed, and builds for more
    // languages all read the same.
    for (const int languages : {1, 2, 5}) {
        SCOPED_TRACE(languages);
        LanguageTable parsed;
        // For each count, three tables are made: one parsed from builtinLanguageSource, one
        // changed by setText after its build, and one built after that change. The last must equal
        // the parse, so a change to one table does not reach the texts a later build starts from.
        parsed.build(builtinLanguageSource(), languages);
        LanguageTable first;
        first.build(languages);
        first.setText(12, "changed");
        LanguageTable copy;
        copy.build(languages);
        ASSERT_EQ(copy.size(), parsed.size());
        for (int k = 0; k < parsed.size(); ++k)
            EXPECT_EQ(copy.text(k), parsed.text(k)) << k;
        // The keys from kFirstAdded over kAddedCapacity are compared on their own, both for
        // presence and for text.
        for (int k = LanguageTable::kFirstAdded; k < LanguageTable::kFirstAdded + LanguageTable::kAddedCapacity; ++k) {
            EXPECT_EQ(copy.has(k), parsed.has(k)) << k;
            EXPECT_EQ(copy.text(k), parsed.text(k)) << k;
        }
        EXPECT_EQ(copy.traits(), parsed.traits());
    }
}

TEST_F(LanguageFileTest, AHeaderWithoutBracketEndsTheSection)
{
    // "[broken" parses as a header with an empty name, which ends the [LANG] section, so key 13
    // keeps its built-in text.
    const auto file = write("[LANG]\n12 = \"a\"\n[broken\n13 = \"b\"\n");
    LanguageTable t;
    t.build(1);
    t.loadLanguage(file, 0);
    EXPECT_EQ(t.text(12), "a");
    EXPECT_EQ(t.text(13), "%02i:");
}

TEST_F(LanguageFileTest, JunkAndMissingFilesChangeNothing)
{
    std::string junk = "[LANG]\n";
    // Because 131 is odd, each run of 256 values of i yields every byte value once, so the junk
    // holds newlines, brackets, quotes and zero bytes; the load must still succeed and read the
    // final unterminated line.
    for (int i = 0; i < 4000; ++i)
        junk += static_cast<char>((i * 131) % 256);
    junk += "\n12 = \"ok\""; // no final newline
    const auto file = write(junk);
    LanguageTable t;
    t.build(countLanguages(file));
    EXPECT_TRUE(t.loadLanguage(file, 0));
    EXPECT_EQ(t.text(12), "ok");

    LanguageTable missing;
    // An unreadable file counts as one language, which gives the built-in 2276 slots; the load
    // then fails and the built-in text stays.
    missing.build(countLanguages("/nonexistent/Kesr.lng"));
    EXPECT_EQ(missing.size(), 2276);
    EXPECT_FALSE(missing.loadLanguage("/nonexistent/Kesr.lng", 0));
    EXPECT_EQ(missing.text(12), "Ladefehler");
}

// The value is one-based: with three languages, 2 gives index 1; a value past the count gives the
// last index, so 3 with two languages gives 1; and 0, negatives, non-numbers or no value give 0.
// Only the first DefaultLanguage counts, only inside [OPTIONS] up to the next [LANG]. Text may
// follow the number, and the key must be followed by a space.
TEST_F(LanguageFileTest, DefaultLanguageRule)
{
    struct Case {
        const char* file;
        int languages;
        int index;
    };
    const Case cases[] = {
        {"[OPTIONS]\nDefaultLanguage = 3\n", 2, 1},
        {"[OPTIONS]\nDefaultLanguage = 0\n", 2, 0},
        {"[OPTIONS]\nDefaultLanguage =2 trailing\n", 3, 1},
        {"[OPTIONS]\n  DefaultLanguage    =    2\t\n", 3, 1},
        {"[OPTIONS]\nDefaultLanguage= 2\n", 3, 0}, // the key must be followed by a space
        {"[OPTIONS]\nDefaultLanguage = abc\n", 3, 0},
        {"[OPTIONS]\nDefaultLanguage = -4\n", 3, 0},
        {"[LANG]\n[OPTIONS]\n[LANG]\nDefaultLanguage = 2\n", 3, 0}, // after the next [LANG]: not options
        {"DefaultLanguage = 2\n", 3, 0},                            // no options section
        {"[OPTIONS]\nOther = 1\nDefaultLanguage = 2\n", 3, 1},
        // Of two, the first counts.
        {"[OPTIONS]\nDefaultLanguage = 2\nDefaultLanguage = 3\n", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = write(c.file);
        EXPECT_EQ(defaultLanguageIndex(readDefaultLanguage(file), c.languages), c.index);
    }
    EXPECT_EQ(defaultLanguageIndex(std::nullopt, 3), 0);
}

// A setting is one word, then '=', then a value. An unquoted value is trimmed and ends at ';'. A
// quoted value runs from the first quote to the last, so three quotes give one quote and two give
// an empty value. A lone quote, a missing '=', a two-word name, a comment, an entry line or an
// empty name is not a setting, and names keep their case.
TEST(LanguageSettings, SettingLines)
{
    struct Case {
        const char* line;
        bool setting;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"LanguageCode = de", true, "LanguageCode", "de"},
        {"  \tlanguagecode=pt_BR   ; Brazil\r\n", true, "languagecode", "pt_BR"},
        {"ThousandsSeparator = \",\"", true, "ThousandsSeparator", ","},
        {"ThousandsSeparator = \" \"", true, "ThousandsSeparator", " "},
        {"ThousandsSeparator = \"\"\"", true, "ThousandsSeparator", "\""},
        {"ThousandsSeparator = \"\"", true, "ThousandsSeparator", ""},
        {"ThousandsSeparator = .", true, "ThousandsSeparator", "."},
        {"ThousandsSeparator = \"", false, "", ""}, // an unclosed quote
        {"ThousandsSeparator ,", false, "", ""},    // no equals sign
        {"Language code = de", false, "", ""},      // a name is one word
        {"; LanguageCode = de", false, "", ""},
        {"12 = \"Ladefehler\"", false, "", ""},
        {"= de", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto setting = parseLanguageSetting(c.line);
        ASSERT_EQ(setting.has_value(), c.setting);
        if (setting) {
            EXPECT_EQ(setting->name, c.name);
            EXPECT_EQ(setting->value, c.value);
        }
    }
}

// Setting names match regardless of case. A code is taken only in the tested shapes: two or three
// letters, optionally followed by subtags joined by '-' or '_', and the 17-character case is
// refused. A separator is cut to its first four characters and may be empty. DescriptionFile must
// be a bare, non-empty file name with no slash, backslash or "..", and a 150-character name is
// refused. Each refusal returns false and leaves the traits as they were.
TEST(LanguageSettings, OnlyARealCodeAndAShortSeparatorAreTaken)
{
    struct Case {
        const char* name;
        std::string value;
        bool taken;
        LanguageTraits after; // starting from {"fr", "."}
    };
    const Case cases[] = {
        {"LanguageCode", "de", true, {"de", ".", ""}},
        {"LANGUAGECODE", "zh-Hant-TW", true, {"zh-Hant-TW", ".", ""}},
        {"LanguageCode", "pt_BR", true, {"pt_BR", ".", ""}},
        {"LanguageCode", "deu", true, {"deu", ".", ""}},
        // The code ends up naming a file: nothing else gets through.
        {"LanguageCode", "../../etc/x", false, {"fr", ".", ""}},
        {"LanguageCode", "de/..", false, {"fr", ".", ""}},
        {"LanguageCode", "d", false, {"fr", ".", ""}},
        {"LanguageCode", "deutsch", false, {"fr", ".", ""}},
        {"LanguageCode", "de_", false, {"fr", ".", ""}},
        {"LanguageCode", "de__DE", false, {"fr", ".", ""}},
        {"LanguageCode", "", false, {"fr", ".", ""}},
        {"LanguageCode", "de_" + std::string(8, 'x') + "_" + std::string(5, 'y'), false, {"fr", ".", ""}}, // 17
        {"thousandsseparator", ",", true, {"fr", ",", ""}},
        {"ThousandsSeparator", "", true, {"fr", "", ""}},
        {"ThousandsSeparator", "abcdef", true, {"fr", "abcd", ""}},
        {"DecimalSeparator", ",", false, {"fr", ".", ""}},
        {"DescriptionFile", "Kesr_DescEng.lng", true, {"fr", ".", "Kesr_DescEng.lng"}},
        {"descriptionfile", "Beschreibung 2.lng", true, {"fr", ".", "Beschreibung 2.lng"}},
        // A file beside the program, never one elsewhere.
        {"DescriptionFile", "../Kesr_DescEng.lng", false, {"fr", ".", ""}},
        {"DescriptionFile", "/etc/passwd", false, {"fr", ".", ""}},
        {"DescriptionFile", "C:\\Kesr\\Desc.lng", false, {"fr", ".", ""}},
        {"DescriptionFile", "..", false, {"fr", ".", ""}},
        {"DescriptionFile", "", false, {"fr", ".", ""}},
        {"DescriptionFile", std::string(150, 'd'), false, {"fr", ".", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        // Every case starts from the same traits, so "after" shows exactly what one setting
        // changed.
        LanguageTraits traits{"fr", ".", ""};
        EXPECT_EQ(applyLanguageSetting(traits, {c.name, c.value}), c.taken);
        EXPECT_EQ(traits, c.after);
    }
}

TEST(LanguageSettings, TheBuiltinTextsAreGerman)
{
    LanguageTable t;
    t.build(1);
    // The built-in source's own settings give code "de", separator '.' and no description file.
    EXPECT_EQ(t.traits(), (LanguageTraits{"de", ".", ""}));
    // A built-in source that names no settings gives the defaults.
    t.build(std::string_view("[LANG]\n12 = \"x\"\n"), 1);
    EXPECT_EQ(t.traits(), (LanguageTraits{"", ".", ""}));
}

TEST_F(LanguageFileTest, EachSectionBringsItsOwnSettings)
{
    // Section 0 sets de; 1 sets en, ',' and a description file; 2 has no settings; 3 has a bad
    // code and ' '; 4 sets it and then hits a broken header. The LanguageCode under [OPTIONS] does
    // not apply. Step 2 falls back to the defaults, step 3 keeps the accepted separator while
    // dropping the code, step 4 ignores the separator after "[broken", and index 9 loads
    // successfully yet changes nothing.
    const auto file
        = write("[OPTIONS]\nDefaultLanguage = 1\nLanguageCode = xx\n"
                "[LANG]\nLanguageCode = de\n12 = \"Ladefehler\"\n"
                "[LANG]\n  LanguageCode = en\nThousandsSeparator = \",\"\nDescriptionFile = Kesr_DescEng.lng\n"
                "12 = \"Load error\"\n"
                "[LANG]\n12 = \"Erreur\"\n" // written before the settings existed
                "[LANG]\nLanguageCode = ../x\nThousandsSeparator = \" \"\n"
                "[LANG]\nLanguageCode = it\n[broken\nThousandsSeparator = \"'\"\n");
    struct Step {
        int section;
        LanguageTraits traits;
        const char* text12;
    };
    // In this order: every switch replaces the settings, while texts carry over.
    const Step steps[] = {
        {1, {"en", ",", "Kesr_DescEng.lng"}, "Load error"}, {2, {"", ".", ""}, "Erreur"},
        {0, {"de", ".", ""}, "Ladefehler"}, {3, {"", " ", ""}, "Ladefehler"}, // a bad code is no code
        {4, {"it", ".", ""}, "Ladefehler"},                                   // a broken header ends the section
        {9, {"it", ".", ""}, "Ladefehler"},                                   // no such section: nothing changes
    };
    LanguageTable t;
    t.build(countLanguages(file));
    // Five [LANG] headers; neither [OPTIONS] nor "[broken" is counted.
    ASSERT_EQ(t.languageCount(), 5);
    for (const Step& step : steps) {
        SCOPED_TRACE("section " + std::to_string(step.section));
        ASSERT_TRUE(t.loadLanguage(file, step.section));
        EXPECT_EQ(t.traits(), step.traits);
        EXPECT_EQ(t.text(12), step.text12);
    }
    // A missing file fails the load and leaves the settings from section 4 in place.
    EXPECT_FALSE(t.loadLanguage(m_dir.path() / "missing.lng", 1));
    EXPECT_EQ(t.traits(), (LanguageTraits{"it", ".", ""}));
}

TEST_F(LanguageFileTest, SettingsLeaveTheTextsAndOptionsAsAFileWithoutThem)
{
    const std::string plain = "[OPTIONS]\nDefaultLanguage = 2\n[LANG]\n12 = \"a\"\n13 = \"b\"\n[LANG]\n12 = \"c\"\n";
    // Settings lines, including a quoted separator that itself reads "12 = ", are Other to the
    // entry grammar. Both files must therefore give the same language count, the same
    // DefaultLanguage and identical texts in each section.
    const std::string withSettings
        = "[OPTIONS]\nDefaultLanguage = 2\n[LANG]\nLanguageCode = de\n12 = \"a\"\n"
          "ThousandsSeparator = \"12 = \"\n13 = \"b\"\n[LANG]\nLanguageCode = en\n12 = \"c\"\n";
    const auto a = m_dir.write("plain.lng", plain);
    const auto b = m_dir.write("settings.lng", withSettings);
    EXPECT_EQ(countLanguages(a), countLanguages(b));
    EXPECT_EQ(readDefaultLanguage(a), readDefaultLanguage(b));
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE("section " + std::to_string(n));
        LanguageTable x;
        LanguageTable y;
        x.build(2);
        y.build(2);
        ASSERT_TRUE(x.loadLanguage(a, n));
        ASSERT_TRUE(y.loadLanguage(b, n));
        for (int k = 0; k < x.size(); ++k)
            ASSERT_EQ(x.text(k), y.text(k)) << "text " << k;
    }
}

} // namespace
} // namespace kesr
