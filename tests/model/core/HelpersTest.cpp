/*
 * Tests the shared helpers beneath the editor: entry of bounded numbers, the SaveImage byte
 * buffer, text id lookup, number and text formatting, bit flags, the program-wide random
 * generator, splitting the command line into paths, and reading description files. Most tests are
 * table driven, feeding one row at a time to a single function while SCOPED_TRACE names the
 * failing row. The last test writes description files into a TempDir and needs a LanguageTable
 * whose path and failure texts name them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Bounded.h"
#include "core/Descriptions.h"
#include "core/Flags.h"
#include "core/Format.h"
#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "core/Random.h"
#include "core/SaveImage.h"
#include "core/TextIds.h"
#include "TempDir.h"

namespace kesr {
namespace {

TEST(BoundedNumber, TheSharedRuleInAllWidths)
{
    struct Case {
        const char* text;
        std::int64_t current;
        std::int64_t min;
        std::int64_t max;
        bool isSigned;
        FieldWidth width;
        std::int64_t value;
        bool corrected;
        const char* shown; // nullptr: the field keeps the user's text
    };
    // An empty text or a lone minus keeps the current value without rewriting the field; text
    // outside min..max is clamped and shown clamped, e.g. 300 for a byte in 0..255 stores and
    // shows 255; text that is not a whole number keeps the current value and shows it.
    const Case cases[] = {
        {"", 7, 0, 255, false, FieldWidth::Byte, 7, false, nullptr},
        {"-", 7, -5, 5, true, FieldWidth::Int, 7, false, nullptr},
        {"300", 7, 0, 255, false, FieldWidth::Byte, 255, true, "255"},
        {"abc", 7, 0, 255, false, FieldWidth::Byte, 7, true, "7"},
        {"12abc", 9, 0, 100, true, FieldWidth::Int, 9, true, "9"},
        {"42", 7, 0, 255, false, FieldWidth::Byte, 42, false, nullptr},
        {"-3", 0, -10, 10, true, FieldWidth::Int, -3, false, nullptr},
        {"-30", 0, -10, 10, true, FieldWidth::Int, -10, true, "-10"},
        {"-5", 3, 0, 255, false, FieldWidth::Byte, 0, true, "0"},
        {"99999999999999999999999", 1, 0, 2000000000, true, FieldWidth::Int, 2000000000, true, "2000000000"},
        {"70000", 1, 0, 65535, false, FieldWidth::Word, 65535, true, "65535"},
        // A word field shows its stored bits unsigned when it rewrites them.
        {"x", 0xFFFF, 0, 65535, false, FieldWidth::Word, 0xFFFF, true, "65535"},
        {"x", 0xFF, 0, 255, false, FieldWidth::Byte, 0xFF, true, "255"},
        {"-1", 0, -1, 100, true, FieldWidth::Word, 0xFFFF, false, nullptr},
        // Signed byte and word fields show their values signed: stored bits, rewritten text.
        {"-150", 0, -100, 100, true, FieldWidth::Byte, 0x9C, true, "-100"},
        {"150", 0, -100, 100, true, FieldWidth::Byte, 100, true, "100"},
        {"x", 0xFF, -100, 100, true, FieldWidth::Byte, 0xFF, true, "-1"},
        {"-40000", 0, -32768, 32767, true, FieldWidth::Word, 0x8000, true, "-32768"},
        {"x", 0xFF80, -128, 127, true, FieldWidth::Word, 0xFF80, true, "-128"},
        {"300", 0, -128, 127, true, FieldWidth::Word, 127, true, "127"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // value holds the stored bits at the field's width, so a signed word -1 is 0xFFFF, a
        // signed byte clamped to -100 is 0x9C and a word clamped to -32768 is 0x8000.
        const BoundedResult r = applyBoundedNumber(c.text, c.current, c.min, c.max, c.isSigned, c.width);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.corrected, c.corrected);
        if (c.shown) {
            ASSERT_TRUE(r.text);
            EXPECT_EQ(*r.text, c.shown);
        } else {
            EXPECT_FALSE(r.text);
        }
    }
}

// Copies own their bytes; an image moved away from holds none until it is assigned again.
TEST(SaveImage, CopiesAreIndependentAndAMovedFromImageCanBeAssignedAgain)
{
    SaveImage a;
    EXPECT_EQ(a.bytes().size(), SaveImage::kSize);
    EXPECT_TRUE(std::all_of(a.bytes().begin(), a.bytes().end(), [](std::uint8_t b) { return b == 0; }));
    a.bytes()[0] = 224;
    a.bytes()[SaveImage::kSize - 1] = 7;

    SaveImage copy = a;
    EXPECT_EQ(copy, a);
    copy.bytes()[1] = 1;
    EXPECT_NE(copy, a);
    EXPECT_EQ(a.bytes()[1], 0);

    SaveImage moved = std::move(copy);
    EXPECT_EQ(moved.bytes()[1], 1);
    EXPECT_TRUE(copy.bytes().empty()); // NOLINT(bugprone-use-after-move): the state after a move is the point
    EXPECT_NE(copy, a);
    copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.bytes()[SaveImage::kSize - 1], 7);
    const SaveImage& same = copy;
    // Assigning an image to itself through a reference must leave its bytes intact.
    copy = same;
    EXPECT_EQ(copy, a);
}

TEST(TextIds, AByteOutsideItsListGivesTheFallback)
{
    struct Case {
        int first;
        int count;
        int value;
        int fallback;
        int text;
    };
    // textFor gives first plus value when value lies in 0..count-1 and the fallback otherwise:
    // 1495 + 12 is 1507, while 13, 255 and -1 lie outside a list of 13.
    const Case cases[] = {
        {1495, 13, 0, 0, 1495},                            // the first race
        {1495, 13, 12, 0, 1507},                           // the last race
        {1495, 13, 13, 0, 0},                              // one past the list would name an unrelated text
        {1495, 13, 255, 1543, 1543}, {1495, 13, -1, 0, 0}, // a signed byte read as -1
        {1528, 8, 7, 0, 1535}, {1528, 0, 0, 9, 9},         // an empty list names nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.value);
        EXPECT_EQ(textFor(c.first, c.count, c.value, c.fallback), c.text);
    }
}

TEST(Format, ThousandsSeparators)
{
    struct Case {
        std::int64_t value;
        const char* separator;
        const char* text;
    };
    // The separator goes between groups of three digits counted from the right, whole even when it
    // is several bytes, with the minus kept in front; INT64_MIN, whose magnitude int64 cannot
    // hold, still prints every digit.
    const Case cases[]
        = {{0, ".", "0"}, {999, ".", "999"}, {1000, ".", "1.000"}, {-1000, ".", "-1.000"}, {1234567, ".", "1.234.567"},
            {1000000, ".", "1.000.000"}, {-999, ".", "-999"}, {INT64_MIN, ".", "-9.223.372.036.854.775.808"},
            // The English section's separator, a non-breaking space, a longer one and none.
            {6432, ",", "6,432"}, {-1234567, ",", "-1,234,567"}, {999, ",", "999"},
            {1234567, "\xA0",
                "1\xA0"
                "234\xA0"
                "567"},
            {1000, "' ", "1' 000"}, {1234567, "", "1234567"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with '" + c.separator + "'");
        EXPECT_EQ(formatThousands(c.value, c.separator), c.text);
    }
}

TEST(Format, Placeholders)
{
    // Keys and type names are matched regardless of case, and the values are taken in the order
    // the key list names them.
    EXPECT_EQ(
        formatPlaceholders("%COUNT% %WEAPON%", "COUNT=int;WEAPON=string", {std::int64_t{3}, std::string("Laser")}),
        "3 Laser");
    EXPECT_EQ(formatPlaceholders("%count% %Weapon% [%MUNITION%]", "COUNT=INT;WEAPON=String;MUNITION=int",
                  {std::int64_t{2}, std::string("Rakete"), std::int64_t{12}}),
        "2 Rakete [12]");
    EXPECT_EQ(formatPlaceholders(
                  "%SELECTED% von %MAX% ausgew\xE4hlt", "SELECTED=int;MAX=int", {std::int64_t{4}, std::int64_t{10}}),
        "4 von 10 ausgew\xE4hlt");
    // "%%" is a percent sign, an unknown key vanishes, an unknown type takes no value.
    EXPECT_EQ(formatPlaceholders("100%% %NOPE%%A%", "X=bool;A=float", {1.5}), "100% 1.50");
    // The 80-character name is cut to its first 49 characters before the following value is added.
    EXPECT_EQ(formatPlaceholders(
                  "%NAME%%STATE%", "NAME=string;STATE=string", {std::string(80, 'n'), std::string(" (besiegt)")}),
        std::string(49, 'n') + " (besiegt)");
    // The key list A=in makes the whole call return nothing, unlike the unknown type bool above,
    // which only takes no value.
    EXPECT_FALSE(formatPlaceholders("%A%", "A=in", {std::int64_t{1}}));
    EXPECT_EQ(formatPlaceholders("%A%", "A=int", {}), ""); // a missing value shows nothing
}

TEST(Format, PrintfStyleTextsAreCheckedAgainstTheirArguments)
{
    // Width flags such as 04 and 01 behave as in printf, and each %i takes the next argument in
    // order.
    EXPECT_EQ(formatText("Sternzeit:   %04i.%01i", {std::int64_t{3500}, std::int64_t{5}}), "Sternzeit:   3500.5");
    EXPECT_EQ(formatText("%02i:", {std::int64_t{7}}), "07:");
    EXPECT_EQ(
        formatText("%i.%i (%i. Runde)", {std::int64_t{3500}, std::int64_t{5}, std::int64_t{6}}), "3500.5 (6. Runde)");
    // A translated text asking for more than it gets, or for the wrong kind, stays harmless.
    EXPECT_EQ(formatText("%s und %s %n", {std::string("a")}), "a und  %n");
    // A %s given an integer prints nothing rather than reading the integer as text.
    EXPECT_EQ(formatText("%s", {std::int64_t{5}}), "");
    // A lone trailing percent sign is copied unchanged.
    EXPECT_EQ(formatText("100%", {}), "100%");
}

TEST(Format, AWordAfterANumberTakesTheFormForThatNumber)
{
    using V = std::int64_t;
    struct Case {
        const char* pattern;
        std::vector<PlaceholderValue> args;
        std::string expected;
    };
    // Values 1 and -1 pick the word before the bar; 0, 2 and 11 pick the word after it.
    const Case cases[] = {
        {"%i {guardian|guardians}", {V{1}}, "1 guardian"},
        {"%i {guardian|guardians}", {V{0}}, "0 guardians"},
        {"%i {guardian|guardians}", {V{2}}, "2 guardians"},
        {"%i {Punkt|Punkte}", {V{-1}}, "-1 Punkt"},
        {"%i {Punkt|Punkte}", {V{11}}, "11 Punkte"},
        // Each word follows the integer just before it, not the first or the last one.
        {"%i {monster|monsters}, %i {guardian|guardians}", {V{1}, V{3}}, "1 monster, 3 guardians"},
        {"Fields: %i in %i {record|records}", {V{5}, V{1}}, "Fields: 5 in 1 record"},
        // A float or a text in between does not count as the number.
        {"%i %s {ship|ships}", {V{1}, std::string("x")}, "1 x ship"},
        // Not a choice: braces before any number, without a bar, nested or unclosed.
        {"{a|b} %i", {V{1}}, "{a|b} 1"},
        {"%i {ab}", {V{1}}, "1 {ab}"},
        {"%i {a{b|c}", {V{2}}, "2 {ac"},
        {"%i {a|b", {V{2}}, "2 {a|b"},
        // A missing argument prints nothing and leaves the word to the number before.
        {"%i {a|b} %i {c|d}", {V{1}}, "1 a  c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatText(c.pattern, c.args), c.expected);
    }
}

TEST(Format, WidthAndPrecisionOfATextAreCapped)
{
    // A language text asking for a gigabyte of digits or a width printf cannot hold
    // gets a field of at most 64 characters, at once.
    const std::string capped64(63, ' ');
    struct Case {
        const char* pattern;
        PlaceholderValue value;
        std::string expected;
    };
    // A precision of 999999999 keeps 64 digits after the point; widths beyond int, even ones too
    // long for int64, pad to 64 characters; a minus flag pads on the right; and a requested width
    // of exactly 64 is kept.
    const Case cases[] = {
        {"%.999999999f", 1.5, "1." + std::string("5") + std::string(63, '0')},
        {"%2147483648i", std::int64_t{7}, capped64 + "7"},
        {"%99999999999999999999i", std::int64_t{7}, capped64 + "7"},
        {"%-2147483648i|", std::int64_t{7}, "7" + capped64 + "|"},
        {"%.2147483648i", std::int64_t{7}, std::string(63, '0') + "7"},
        {"%064.2f", 2.0, std::string(60, '0') + "2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatText(c.pattern, {c.value}), c.expected);
    }
}

TEST(Flags, MasksSetClearTestAndFind)
{
    // With true, bitMask gives the complement of the bit, the form used to clear it.
    EXPECT_EQ(bitMask(3, false), 8u);
    EXPECT_EQ(bitMask(3, true), ~8u);

    std::vector<std::uint8_t> flags(6, 0);
    // Flag n is bit n % 8 of byte n / 8: flag 9 sets 2 in byte 1, flag 39 sets 0x80 in byte 4, and
    // flag 40 sets 1 in byte 5; 48 and -1 are ignored.
    setFlag(flags, 0);
    setFlag(flags, 9);
    setFlag(flags, 39);
    setFlag(flags, 40);
    setFlag(flags, 48); // outside 6 bytes: nothing
    setFlag(flags, -1);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 2, 0, 0, 0x80, 1}));
    EXPECT_TRUE(testFlag(flags, 9));
    EXPECT_TRUE(testFlag(flags, 39));
    EXPECT_FALSE(testFlag(flags, 40)); // only 40 flags are tested, even with a byte behind them
    EXPECT_FALSE(testFlag(flags, -1));
    setFlag(flags, 9, true);
    EXPECT_FALSE(testFlag(flags, 9));

    // Set flags are counted from 1, with 0 treated as 1; after clearing 9 they are 0, 39 and 40,
    // so the fourth is -1, and unlike testFlag the search reaches flag 40.
    EXPECT_EQ(findNthSetFlag(flags, 1), 0);
    EXPECT_EQ(findNthSetFlag(flags, 0), 0);
    EXPECT_EQ(findNthSetFlag(flags, 2), 39);
    EXPECT_EQ(findNthSetFlag(flags, 3), 40);
    EXPECT_EQ(findNthSetFlag(flags, 4), -1);
    EXPECT_EQ(findNthSetFlag(std::vector<std::uint8_t>(5, 0), 1), -1);
}

TEST(Random, TheProgramWideGeneratorStartsAtOne)
{
    Random r;
    // state 1 -> 1 * 214013 + 2531011 = 2745024, bits 16..30 = 41
    EXPECT_EQ(r.next(), 41);
    EXPECT_EQ(r.next(), 18467);
    EXPECT_EQ(r.next(), 6334);
    // Seeding with 1 restarts the sequence, so 41 comes first again.
    r.seed(1);
    EXPECT_EQ(r.next(), 41);
    // Only bits 16 to 30 of the state are returned, so every value lies in 0..32767.
    for (int i = 0; i < 1000; ++i) {
        const int v = r.next();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    // The local generator is separate, and nothing here called the program-wide one, so its state
    // is still 1.
    EXPECT_EQ(programRandom().state(), 1u);
}

TEST(ProgramPaths, CommandLines)
{
    struct Case {
        const char* commandLine;
        const char* path;
        const char* folder;
        const char* name;
        const char* languageFile;
    };
    // A quoted path ends at its closing quote, or at the end if unclosed; an unquoted one ends at
    // the first space, so the Program Files path yields C:\Program. The folder keeps its trailing
    // separator, and the language file is the folder plus Kesr.lng, empty when there is no path.
    const Case cases[] = {
        {"\"C:\\Games\\Editor\\ed.exe\" save3.gam", "C:\\Games\\Editor\\ed.exe", "C:\\Games\\Editor\\", "ed.exe",
            "C:\\Games\\Editor\\Kesr.lng"},
        {"C:\\Program Files\\ed.exe", "C:\\Program", "C:\\", "Program", "C:\\Kesr.lng"},
        {"/opt/kesr/bin/kesr --x", "/opt/kesr/bin/kesr", "/opt/kesr/bin/", "kesr", "/opt/kesr/bin/Kesr.lng"},
        {"\"/home/a b/kesr", "/home/a b/kesr", "/home/a b/", "kesr", "/home/a b/Kesr.lng"},
        {"kesr", "kesr", "", "kesr", "Kesr.lng"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const ProgramPaths p = parseCommandLine(c.commandLine);
        EXPECT_EQ(p.programPath, c.path);
        EXPECT_EQ(p.folder, c.folder);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.languageFile, c.languageFile);
    }
    // The %s in the pattern is filled with the folder, separator included.
    EXPECT_EQ(
        inProgramFolder(parseCommandLine("/opt/k/kesr"), "%sKesr_CharTableGer.lng"), "/opt/k/Kesr_CharTableGer.lng");
}

TEST(Descriptions, CollectsQuotedLinesPerKnownKey)
{
    const std::vector<std::string> keys = {"LASER", "SHIELD", "DRIVE", "LONG"};
    // Headers match keys regardless of case after leading blanks; each following line contributes
    // the text from its first to its last quote, inner quotes kept, joined straight to the line
    // before. A line without quotes ends the section, a repeated section replaces the earlier
    // text, an unknown one is skipped, a text stops at 1299 characters, and the unclosed [LASER at
    // the end does not restart a section.
    const std::string file = "  [laser]\n"
                             "\"Ein \"Strahl\" \"\n"
                             "\t\"aus Licht.\"\n"
                             "[UNKNOWN]\n"
                             "\"ignored\"\n"
                             "[SHIELD]\n"
                             "\"Schild\"\n"
                             "no quote here\n"
                             "\"after the stop\"\n"
                             "[DRIVE]\n"
                             "\"old\"\n"
                             "[DRIVE]\n"
                             "\"new\"\n"
                             "[LONG]\n"
        + std::string("\"") + std::string(1000, 'a') + "\"\n" + "\"" + std::string(1000, 'b') + "\"\n" + "\"more\"\n"
        + "[LASER\n";
    const Descriptions d = parseDescriptions(file, keys);
    ASSERT_TRUE(d.opened);
    EXPECT_EQ(d.texts[0], "Ein \"Strahl\" aus Licht.");
    EXPECT_EQ(d.texts[1], "Schild");
    EXPECT_EQ(d.texts[2], "new");
    EXPECT_EQ(d.texts[3], std::string(1000, 'a') + std::string(299, 'b'));

    // A file that cannot be opened still yields one text slot per key, with opened false.
    const Descriptions missing = readDescriptions("/nonexistent/Kesr_DescGer.lng", keys);
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.texts.size(), keys.size());
}

TEST(Descriptions, ALanguageReadsTheFileItsSectionNames)
{
    test::TempDir dir;
    dir.write("Kesr_DescGer.lng", "[LASER]\n\"Strahl\"\n");
    dir.write("Kesr_DescEng.lng", "[LASER]\n\"Beam\"\n");
    ProgramPaths paths;
    paths.folder = dir.path().string() + "/";
    LanguageTable texts;
    texts.build(1);
    constexpr int kPath = 1937;    // "%sKesr_DescGer.lng"
    constexpr int kFailure = 1938; // "... Kesr_DescGer.lng konnte nicht geöffnet werden."
    struct Case {
        const char* descriptionFile; // of the language's section
        bool opened;
        std::string shown;
    };
    const std::string failure = texts.text(kFailure);
    std::string englishFailure = failure;
    // Kesr_DescGer.lng is 16 characters long, so replace swaps exactly that file name for the one
    // the language asks for.
    englishFailure.replace(englishFailure.find("Kesr_DescGer.lng"), 16, "Kesr_DescEsp.lng");
    const Case cases[] = {
        {"", true, "Strahl"}, // a section written before the setting: the path text's file
        {"Kesr_DescEng.lng", true, "Beam"}, {"Kesr_DescGer.lng", true, "Strahl"},
        {"Kesr_DescEsp.lng", false, englishFailure}, // the failure names the file that is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptionFile);
        // The third trait is the language's description file; an empty one falls back to the file
        // named by the kPath text.
        texts.setTraits({"", ".", c.descriptionFile});
        const Descriptions d = readPageDescriptions(paths, texts, kPath, kFailure, {"LASER", "SHIELD"});
        EXPECT_EQ(d.opened, c.opened);
        // On failure each key shows the failure text; on success SHIELD, which is absent from the
        // file, stays empty.
        EXPECT_EQ(d.texts, (std::vector<std::string>{c.shown, c.opened ? "" : c.shown}));
    }
    // Without a description file and without the setting the page's own failure text stands.
    texts.setTraits({});
    paths.folder = (dir.path() / "elsewhere").string() + "/";
    EXPECT_EQ(readPageDescriptions(paths, texts, kPath, kFailure, {"LASER"}).texts.front(), failure);
}

} // namespace
} // namespace kesr
