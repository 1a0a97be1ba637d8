// The language file: section counting, the default-language option, loading every
// language section into a table, and the line grammar on text held in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"

using namespace kesr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::ScratchFile scratch("Kesr.lng");
    const std::string_view text = fuzz::textOf(data, size);
    const auto& file = scratch.write(text);

    const int languages = countLanguages(file);
    fuzz::check(languages >= 1, "at least one language");

    const auto value = readDefaultLanguage(file);
    fuzz::check(!value || value->size() < 4096, "default language value fits its buffer");
    const int chosen = defaultLanguageIndex(value, languages);
    fuzz::check(chosen >= 0 && chosen < languages, "default language index within the languages");

    // The table as start-up builds it (empty built-in source: only the slots matter here).
    LanguageTable table;
    table.build(std::string_view(), languages);
    fuzz::check(table.size() == LanguageTable::kFirstLanguageName + languages, "table size");
    const int loads = std::min(languages, 4);
    for (int n = 0; n <= loads; ++n) // n == loads may name no section at all
        fuzz::check(table.loadLanguage(file, n), "a readable file loads");
    for (int k = 0; k < table.size(); ++k)
        fuzz::check(table.text(k).size() <= kTextCapacity, "a text holds at most 149 characters");
    fuzz::check(table.traits().code.empty() || isLanguageCode(table.traits().code), "only a code is taken as one");
    fuzz::check(table.thousandsSeparator().size() <= kSeparatorCapacity, "a separator is short");

    // Written out as a section and read back, the table keeps every text (line ends become blanks).
    static fuzz::ScratchFile written("Kesr-written.lng");
    LanguageTable reread;
    reread.build(std::string_view(), languages);
    fuzz::check(reread.loadLanguage(written.write(writeLanguageSection(table)), 0), "the written file loads");
    for (int k = 0; k < table.size(); ++k) {
        std::string expected = table.text(k);
        std::replace(expected.begin(), expected.end(), '\r', ' ');
        fuzz::check(reread.text(k) == expected, "a written text reads back unchanged");
    }
    LanguageTraits expectedTraits = table.traits();
    std::replace(expectedTraits.thousandsSeparator.begin(), expectedTraits.thousandsSeparator.end(), '\r', ' ');
    fuzz::check(reread.traits() == expectedTraits, "the written settings read back unchanged");

    forEachLine(text, kLanguageLinePiece, [](std::string_view line) {
        fuzz::check(line.size() <= kLanguageLinePiece, "a piece is at most 510 characters");
        const ParsedLine parsed = parseLine(line);
        fuzz::check(parsed.value.size() <= kTextCapacity, "a value holds at most 149 characters");
        fuzz::check(parsed.kind == ParsedLine::Kind::Entry || parsed.value.empty(), "only entries have values");
        fuzz::check(parsed.kind != ParsedLine::Kind::Entry || parsed.key >= 0, "an entry key is a number");
        const auto setting = parseLanguageSetting(line);
        fuzz::check(!setting || parsed.kind == ParsedLine::Kind::Other, "a setting is a comment to the entry grammar");
        fuzz::check(!setting || setting->value.size() <= kTextCapacity, "a setting's value is cut like a text");
    });
    return 0;
}
