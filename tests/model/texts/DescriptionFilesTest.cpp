/*
 * Checks the German and English description files shipped in resources against the generator and
 * the key tables that read them. One test regenerates each file with descgen::generate, compares
 * it whole and checks the generator's notes for unknown keys. The others parse every key of the
 * abilities, research and leaders pages, check the placeholders of leader descriptions, check each
 * line's length and quoting, and look for expected phrases in chosen descriptions. Every test
 * reads the files through shipped().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "DescriptionFiles.h"
#include "TempDir.h"
#include "core/Descriptions.h"
#include "core/LanguageFile.h"
#include "civilizations/Abilities.h"
#include "leaders/LeaderSkills.h"
#include "research/DescriptionKeys.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using descgen::Language;

// Taken once when the program starts; every path below is built from it.
const fs::path kSourceDir = kesr::test::sourceDir();

struct Shipped {
    Language language;
    const char* name;
};
// German comes first, so the facts test below uses index 0 for German and 1 for English.
const Shipped kShipped[] = {{Language::German, "Kesr_DescGer.lng"}, {Language::English, "Kesr_DescEng.lng"}};

// An empty result is what the first test treats as a missing file.
std::string shipped(const Shipped& file) { return test::TempDir::contents(kSourceDir / "resources" / file.name); }

// The key lists of the three pages that read the files.
struct Page {
    const char* name;
    std::vector<std::string> keys;
};
// Each page pairs its key list with a name for the traces, and each call builds the lists anew.
std::vector<Page> pages()
{
    return {{"abilities", civilizations::abilityDescriptionKeys()}, {"research", research::descriptionKeys()},
        {"leaders", leaders::descriptionKeys()}};
}

TEST(DescriptionFiles, TheShippedFilesAreWhatTheTablesAndNotesMake)
{
    for (const Shipped& file : kShipped) {
        SCOPED_TRACE(file.name);
        const std::string text = shipped(file);
        ASSERT_FALSE(text.empty()) << "resources/" << file.name << " is missing";
        // EXPECT_TRUE on == keeps the two whole files out of the failure output, which shows only
        // the hint to rebuild.
        EXPECT_TRUE(text == descgen::generate(file.language, kSourceDir))
            << "resources/" << file.name << " is stale: build the target `descriptions` and commit the result";
        const std::string notes
            = test::TempDir::contents(kSourceDir / "tools" / "descgen" / descgen::notesName(file.language));
        ASSERT_FALSE(notes.empty());
        // An empty list means every note names a key the generator knows.
        EXPECT_EQ(descgen::unknownNoteKeys(notes), std::vector<std::string>());
        // A probe with one known key and one near miss: only DESC_RES_HYPERDRIVES is reported, so
        // a key must match whole and not as a prefix.
        EXPECT_EQ(descgen::unknownNoteKeys("[DESC_RES_HYPERDRIVE]\n\"x\"\n[DESC_RES_HYPERDRIVES]\n\"y\"\n"),
            std::vector<std::string>{"DESC_RES_HYPERDRIVES"});
    }
}

TEST(DescriptionFiles, EveryKeyOfTheThreePagesHasADescriptionInBothFiles)
{
    for (const Shipped& file : kShipped) {
        const std::string text = shipped(file);
        for (const Page& page : pages()) {
            SCOPED_TRACE(std::string(file.name) + ", " + page.name);
            // Asking with the page's keys gives one text per key in the same order, so texts[k]
            // belongs to keys[k]. The size assert guards that index.
            const Descriptions d = parseDescriptions(text, page.keys);
            ASSERT_EQ(d.texts.size(), page.keys.size());
            for (std::size_t k = 0; k < page.keys.size(); ++k) {
                EXPECT_FALSE(d.texts[k].empty()) << page.keys[k];
                EXPECT_LE(d.texts[k].size(), kDescriptionCapacity) << page.keys[k];
            }
        }
    }
    // Fixed sizes of the three key lists, so a key added or dropped in any table also fails here.
    EXPECT_EQ(civilizations::abilityDescriptionKeys().size(), 39u);
    EXPECT_EQ(research::descriptionKeys().size(), 212u);
    EXPECT_EQ(leaders::descriptionKeys().size(), 27u);
}

TEST(DescriptionFiles, EveryLeaderDescriptionTakesANameAndAValue)
{
    const std::vector<std::string>& keys = leaders::descriptionKeys();
    for (const Shipped& file : kShipped) {
        const Descriptions d = parseDescriptions(shipped(file), keys);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(std::string(file.name) + ", " + keys[k]);
            const std::string& description = d.texts[k];
            // Exactly one name and one value; any other percent sign is written doubled.
            EXPECT_EQ(description.find("%s"), description.rfind("%s"));
            EXPECT_NE(description.find("%s"), std::string::npos);
            EXPECT_NE(description.find("%i"), std::string::npos);
            // describeSkill fills in the name and the value. The checks after it need both to show
            // and no %s, %i or %% to remain, so doubled percent signs must come out single.
            const std::string shown = leaders::describeSkill(description, "Zaphira", 47);
            EXPECT_NE(shown.find("Zaphira"), std::string::npos);
            EXPECT_NE(shown.find("47"), std::string::npos);
            EXPECT_EQ(shown.find("%s"), std::string::npos);
            EXPECT_EQ(shown.find("%i"), std::string::npos);
            EXPECT_EQ(shown.find("%%"), std::string::npos);
        }
    }
}

TEST(DescriptionFiles, NoLineExceedsTheGrammarsLimits)
{
    for (const Shipped& file : kShipped) {
        SCOPED_TRACE(file.name);
        const std::string text = shipped(file);
        // Lines are counted from 1 for the failure messages.
        int number = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            ++number;
            const std::size_t end = text.find('\n', start);
            // A file whose last line has no line end fails here and stops the scan.
            ASSERT_NE(end, std::string::npos) << "the last line ends with a line end";
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            // A line with its line end is read in one piece of kDescriptionLinePiece characters.
            EXPECT_LT(line.size(), kDescriptionLinePiece) << "line " << number;
            EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << number;
            // Text lines hold no quote but their two delimiters, so no editor can read them differently.
            if (!line.empty() && line.front() == '"') {
                EXPECT_EQ(line.back(), '"') << "line " << number;
                // The search from position 1 must land on the last character, so the line holds
                // exactly two quotes. A line of one lone quote fails, since nothing is found after
                // position 0.
                EXPECT_EQ(line.find('"', 1), line.size() - 1) << "line " << number;
            } else {
                // Any other line is blank, a header starting with '[' or a line starting with ';'.
                EXPECT_TRUE(line.empty() || line.front() == '[' || line.front() == ';') << "line " << number;
                EXPECT_EQ(line.find('"'), std::string::npos) << "line " << number;
            }
        }
    }
}

TEST(DescriptionFiles, TheFactsFollowTheTablesAndTheNamesOfEachLanguage)
{
    // Each case gives a language, a key and phrases that must occur in that description. Literals
    // are split after an escape such as \x84 because a hex escape takes in every following hex
    // digit, and the next letters C, F and A are hex digits.
    const struct {
        Language language;
        const char* key;
        std::vector<const char*> parts; // Windows-1252, in this order
    } cases[] = {
        // A technology: its area, field with cost, the field's technologies and the field after it.
        {Language::German, "DESC_RES_HYPERDRIVE",
            {"Hyperantrieb.", "Gebiet Energie, Forschungsfeld \x84Hyperdimensionale Spaltung\x93 (4500 RP)",
                "Hyperantrieb, Hyper-X Kondensatoren und Protonentorpedos", "\x84Interphasenspaltung\x93 (10000 RP)"}},
        {Language::English, "DESC_RES_HYPERDRIVE", {"Hyperdrive.", "(4500 RP)", "(10000 RP)"}},
        // Listed under one field, belonging to another; a starting technology.
        {Language::German, "DESC_RES_TITANIUMARMOR",
            {"Forschungsfeld \x84"
             "Chemie\x93 (50 RP)",
                "zum Feld \x84"
                "Fortschrittliche Metallurgie\x93",
                "Startfeld"}},
        {Language::German, "DESC_RES_HYPERSOCIOLOGY", {"Soziologie", "25000 RP"}},
        {Language::German, "DESC_RES_DEATHRAY",
            {"Todesstrahl.",
                "Gruppe \x84"
                "Antaranertechnologie\x93"}},
        // The last field of its area.
        {Language::German, "DESC_RES_STARGATE", {"letzte Feld des Gebiets"}},
        // Abilities: costs, exclusive partners, presets, the note after the facts.
        {Language::German, "DESC_CIVPROP_CYBERNETIC",
            {"Kybernetisch: kostet 4 Picks.", "Schlie\xDFt \x84Lithovoren\x93 aus.", "Standard bei: Meklars."}},
        {Language::English, "DESC_CIVPROP_LOWG", {"gives back 5 picks", "Gnolams and Psilons"}},
        {Language::German, "DESC_CIVPROP_GROWTH",
            {"-50% Zuwachs (-4 Picks)", "-50, 50 und 100", "Silicoiden -50% Zuwachs", "Sakkra +100% Zuwachs",
                "Zuwachs in Prozent."}},
        {Language::German, "DESC_CIVPROP_DICTATORSHIP", {"kostet keine Picks", "Regierungsform"}},
        {Language::English, "DESC_CIVPROP_WARLORD", {"costs 4 picks", "Mrrshan", "crew level"}},
        // Leader skills: the value as the page shows it and the rule behind it.
        {Language::German, "DESC_LEADER_MEGAWEALTHSKILL", {"%s: +%i MC.", "10 MC", "15 MC"}},
        {Language::English, "DESC_LEADER_NAVIGATORSKILL", {"for %s: %i.", "For ship officers only.", "0.6", "0.9"}},
        {Language::German, "DESC_LEADER_ASSASSINSKILL",
            {"\x84M\xF6rder\x93 bei %s: %i%%.", "Schiffsoffiziere und Kolonieleiter", "60, 150, 300 und 500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // kShipped[0] is the German file and kShipped[1] the English one.
        const std::string text = shipped(kShipped[c.language == Language::German ? 0 : 1]);
        // Asking for one key gives a texts vector of one element.
        const Descriptions d = parseDescriptions(text, {c.key});
        std::size_t at = 0;
        for (const char* part : c.parts) {
            // Each search starts at the last hit, not after it, so the parts must come in order
            // but may overlap. A missing part leaves at unchanged, so the later parts are still
            // searched.
            const std::size_t found = d.texts[0].find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' in '" << d.texts[0] << "'";
            if (found != std::string::npos)
                at = found;
        }
    }
}

} // namespace
} // namespace kesr
