#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kesr {

class LanguageTable;

// Language and character-table files are read in pieces of at most this many
// characters; a longer line is parsed piece by piece.
inline constexpr std::size_t kLanguageLinePiece = 510;
// A text holds at most this many characters.
inline constexpr std::size_t kTextCapacity = 149;

// One line of the grammar shared by the language file and the character-table file.
// The name and the value are views into the line parsed: start-up parses every line
// of the language file, and most are taken as they stand or not at all.
struct ParsedLine {
    enum class Kind { Other, Header, Entry };
    Kind kind = Kind::Other;
    std::string_view name;  // header name
    long key = -1;          // entry key
    std::string_view value; // entry value, at most kTextCapacity characters
};

// Values are cut to `capacity` characters. The result refers to `line`.
ParsedLine parseLine(std::string_view line, std::size_t capacity = kTextCapacity);

// What a [LANG] section says about its language besides its texts. A section that
// names neither gets these defaults, so language files written before the settings
// existed read as they always did.
struct LanguageTraits {
    // The language's code ("de", "en", "pt_BR"); empty when the section names none.
    // Qt's own texts (standard buttons, file dialogs, edit menus) follow it.
    std::string code;
    // Between the groups of three digits of money and other large numbers; Windows-1252.
    std::string thousandsSeparator = ".";
    // The description file of the language, a file name beside the program; empty:
    // the one the pages' path texts name (Kesr_DescGer.lng).
    std::string descriptionFile;

    bool operator==(const LanguageTraits&) const = default;
};

// A separator holds at most this many characters; a code at most kLanguageCodeLength.
inline constexpr std::size_t kSeparatorCapacity = 4;
inline constexpr std::size_t kLanguageCodeLength = 16;

// A setting line of a [LANG] section, written like the options: a name of letters,
// "=", and the value, either between the first and the last double quote of the line
// or up to the first blank:
//     LanguageCode = de
//     ThousandsSeparator = ","
//     DescriptionFile = Kesr_DescEng.lng
// To the entry grammar a line that begins with a letter is a comment, so a file with
// settings still loads in editors that know nothing of them.
struct LanguageSetting {
    std::string name;
    std::string value;
};
std::optional<LanguageSetting> parseLanguageSetting(std::string_view line);

// Takes a setting into `traits`: "LanguageCode" (letters, digits, '_' and '-', as
// isLanguageCode), "ThousandsSeparator" (cut to kSeparatorCapacity) and
// "DescriptionFile" (as isPlainFileName), names ignoring letter case. False for any
// other name or a value that is not one; `traits` then stays.
bool applyLanguageSetting(LanguageTraits& traits, const LanguageSetting& setting);

// A language code: two or three letters, then any number of parts of two to eight
// letters or digits, each after '_' or '-'; at most kLanguageCodeLength characters.
bool isLanguageCode(std::string_view code);

// A file name without a folder: not empty, no '/' or '\\', not "." or "..", at most
// kTextCapacity characters. A language file names no file outside the program folder.
bool isPlainFileName(std::string_view name);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The largest language file read; the shipped one is some 125 KB.
inline constexpr std::size_t kMaxLanguageFileBytes = 16u << 20;

// A line without its line end (line feeds and carriage returns at its end).
inline std::string_view trimLineEnd(std::string_view s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Calls `visit` for every line of the file, split into pieces of at most
// `piece` characters, without the line end. False, without a call, if the file
// is no regular file of at most `limit` bytes or cannot be read.
bool forEachLine(const std::filesystem::path& file, std::size_t piece,
    const std::function<void(std::string_view)>& visit, std::size_t limit = kMaxLanguageFileBytes);
// The same over text held in memory. A `visit` that returns a bool ends the walk
// by returning false (a scan that has found what it looks for).
template <class Visit>
void forEachLine(std::string_view text, std::size_t piece, Visit&& visit)
{
    while (!text.empty()) {
        // A piece ends after a line feed or after `piece` characters, whichever comes first.
        const auto nl = text.find('\n');
        const std::size_t lineLen = nl == std::string_view::npos ? text.size() : nl + 1;
        const std::size_t take = std::min(lineLen, piece);
        const std::string_view line = trimLineEnd(text.substr(0, take));
        text.remove_prefix(take);
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, std::string_view>, bool>) {
            if (!visit(line))
                return;
        } else {
            visit(line);
        }
    }
}

// Number of [LANG] sections in the language file; 1 when it is missing or has none.
int countLanguages(const std::filesystem::path& file);
// The same over the file's text held in memory.
int countLanguagesIn(std::string_view text);

// The DefaultLanguage value of the [OPTIONS] section, as text; none without the entry.
std::optional<std::string> readDefaultLanguage(const std::filesystem::path& file);
std::optional<std::string> readDefaultLanguageIn(std::string_view text);

// The language file's text, read once for everything start-up takes from it; empty
// when the file is missing, too large or no regular file.
std::string readLanguageFile(const std::filesystem::path& file);

// Turns the DefaultLanguage value into a language index within 0..languageCount-1.
int defaultLanguageIndex(const std::optional<std::string>& value, int languageCount);

// The table as one [LANG] section of a language file: its settings, then a line
// `N = "text"` for every non-empty text, in the table's Windows-1252 bytes. It reads
// back through loadLanguage to the same texts and settings.
std::string writeLanguageSection(const LanguageTable& table);

} // namespace kesr
