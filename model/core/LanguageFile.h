#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kesr {

class LanguageTable;

// Language and character-table files are read in pieces of at most this many
// characters; a longer line is parsed piece by piece.
inline constexpr std::size_t kLanguageLinePiece = 510;
// A text holds at most this many characters.
inline constexpr std::size_t kTextCapacity = 149;

// One line of the grammar shared by the language file and the character-table file.
struct ParsedLine {
    enum class Kind { Other, Header, Entry };
    Kind kind = Kind::Other;
    std::string name;   // header name
    long key = -1;      // entry key
    std::string value;  // entry value, at most kTextCapacity characters
};

// Values are cut to `capacity` characters.
ParsedLine parseLine(std::string_view line, std::size_t capacity = kTextCapacity);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Calls `visit` for every line of the file, split into pieces of at most
// `piece` characters, without the line end. False if the file cannot be opened.
bool forEachLine(const std::filesystem::path& file, std::size_t piece,
    const std::function<void(std::string_view)>& visit);
// The same over text held in memory.
void forEachLine(std::string_view text, std::size_t piece, const std::function<void(std::string_view)>& visit);

// Number of [LANG] sections in the language file; 1 when it is missing or has none.
int countLanguages(const std::filesystem::path& file);

// The DefaultLanguage value of the [OPTIONS] section, as text; none without the entry.
std::optional<std::string> readDefaultLanguage(const std::filesystem::path& file);

// Turns the DefaultLanguage value into a language index within 0..languageCount-1.
int defaultLanguageIndex(const std::optional<std::string>& value, int languageCount);

// The table as one [LANG] section of a language file: a line `N = "text"` for every
// non-empty text, in the table's Windows-1252 bytes. It reads back through
// loadLanguage to the same texts.
std::string writeLanguageSection(const LanguageTable& table);

} // namespace kesr
