/*
 * Parses and writes the language file format: section headers in brackets, numbered entries with
 * quoted text, and name = value settings. Files are read whole through readRegularText with a byte
 * cap, then split into lines by forEachLine. Counting languages and finding the default language
 * both scan that text line by line. applyLanguageSetting checks a parsed setting before storing it
 * in LanguageTraits, and writeLanguageSection produces a [LANG] section in the syntax that
 * parseLine and parseLanguageSetting read.
 */
#include "core/LanguageFile.h"

#include <algorithm>
#include <cctype>

#include "core/FileRead.h"

#include "core/LanguageTable.h"

namespace kesr {

namespace {

std::string_view skipBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Leading decimal digits as a number; saturates so that an absurd key is simply out of range.
long leadingNumber(std::string_view s)
{
    long v = 0;
    for (char c : s) {
        if (!isDigit(c))
            break;
        // Example: "12abc" gives 12, and a run of eleven nines stops at 1000000000.
        v = std::min(v * 10 + (c - '0'), 1000000000L);
    }
    return v;
}

} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // Strings of different lengths never match; bytes are compared after std::tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

ParsedLine parseLine(std::string_view raw, std::size_t capacity)
{
    ParsedLine out;
    // Leading blanks and the line end are removed before the first character decides the kind of
    // line.
    const std::string_view line = skipBlanks(trimLineEnd(raw));
    if (line.empty())
        return out;
    // A header without ']' is still a header, with an empty name.
    if (line.front() == '[') {
        out.kind = ParsedLine::Kind::Header;
        const auto close = line.find(']');
        if (close != std::string_view::npos)
            out.name = line.substr(1, close - 1);
        return out;
    }
    // Lines that do not start with a digit, and entries without '=', keep the default kind of
    // ParsedLine.
    if (!isDigit(line.front()))
        return out;

    const auto stop = line.find_first_of("(=");
    if (stop == std::string_view::npos)
        return out;
    std::size_t equals = stop;
    // An optional parenthesised part may sit between the number and '=', and the key is read only
    // from the digits before it. Example: 12(x) = "Hi" gives key 12 and text Hi.
    if (line[stop] == '(') {
        equals = line.find('=', stop);
        if (equals == std::string_view::npos)
            return out;
    }
    out.kind = ParsedLine::Kind::Entry;
    out.key = leadingNumber(line.substr(0, stop));

    const std::string_view rest = line.substr(equals + 1);
    const auto first = rest.find('"');
    const auto last = rest.rfind('"');
    // The text lies between the first and the last quote of the rest, so inner quotes need no
    // escape; it is cut to capacity. With one quote or none, the value stays empty.
    if (first != std::string_view::npos && last != first)
        out.value = rest.substr(first + 1, std::min(last - first - 1, capacity));
    return out;
}

std::optional<LanguageSetting> parseLanguageSetting(std::string_view raw)
{
    std::string_view line = skipBlanks(trimLineEnd(raw));
    std::size_t nameEnd = 0;
    // The name is a run of ASCII letters, and an '=' must follow it after any blanks.
    while (nameEnd < line.size() && isLetter(line[nameEnd]))
        ++nameEnd;
    if (nameEnd == 0)
        return std::nullopt;
    LanguageSetting setting;
    setting.name = std::string(line.substr(0, nameEnd));
    line = skipBlanks(line.substr(nameEnd));
    if (line.empty() || line.front() != '=')
        return std::nullopt;
    line = skipBlanks(line.substr(1));
    if (!line.empty() && line.front() == '"') {
        // As in an entry: the value's own quotes need no escape.
        const auto last = line.rfind('"');
        // A lone opening quote with no closing quote is refused.
        if (last == 0)
            return std::nullopt;
        line = line.substr(1, last - 1);
    } else {
        // An unquoted value ends at the first blank or tab.
        line = line.substr(0, line.find_first_of(" \t"));
    }
    setting.value = std::string(line.substr(0, kTextCapacity));
    return setting;
}

bool isLanguageCode(std::string_view code)
{
    // Accepts two or three letters, then any number of '_' or '-' parts of 2 to 8 letters or
    // digits, within kLanguageCodeLength. Example: en, deu and pt_BR pass; e and en_ fail.
    if (code.size() > kLanguageCodeLength)
        return false;
    std::size_t i = 0;
    while (i < code.size() && isLetter(code[i]))
        ++i;
    if (i < 2 || i > 3)
        return false;
    while (i < code.size()) {
        if (code[i] != '_' && code[i] != '-')
            return false;
        const std::size_t start = ++i;
        while (i < code.size() && (isLetter(code[i]) || isDigit(code[i])))
            ++i;
        if (i - start < 2 || i - start > 8)
            return false;
    }
    return true;
}

bool isPlainFileName(std::string_view name)
{
    // Refuses empty names, . and .., and any slash or backslash, so the value is one name and
    // never a path.
    return !name.empty() && name.size() <= kTextCapacity && name != "." && name != ".."
        && name.find_first_of("/\\") == std::string_view::npos;
}

bool applyLanguageSetting(LanguageTraits& traits, const LanguageSetting& setting)
{
    if (equalsIgnoreCase(setting.name, "LanguageCode")) {
        // The code ends up in the name of a catalog file: nothing but a code is taken.
        if (!isLanguageCode(setting.value))
            return false;
        traits.code = setting.value;
        return true;
    }
    if (equalsIgnoreCase(setting.name, "ThousandsSeparator")) {
        // Any value, even an empty one, is taken as the separator, cut to kSeparatorCapacity
        // bytes.
        traits.thousandsSeparator = setting.value.substr(0, kSeparatorCapacity);
        return true;
    }
    if (equalsIgnoreCase(setting.name, "DescriptionFile")) {
        if (!isPlainFileName(setting.value))
            return false;
        traits.descriptionFile = setting.value;
        return true;
    }
    // Unknown names give false, as rejected values do.
    return false;
}

bool forEachLine(const std::filesystem::path& file, std::size_t piece,
    const std::function<void(std::string_view)>& visit, std::size_t limit)
{
    // Language files are small; reading the whole file keeps the piece rule in one place.
    std::string text;
    // A file that is missing, not regular or over the limit makes the call fail without calling
    // visit.
    if (readRegularText(file, limit, text) != FileReadError::None)
        return false;
    forEachLine(std::string_view(text), piece, visit);
    return true;
}

std::string readLanguageFile(const std::filesystem::path& file)
{
    std::string text;
    if (readRegularText(file, kMaxLanguageFileBytes, text) != FileReadError::None)
        text.clear();
    return text;
}

int countLanguages(const std::filesystem::path& file) { return countLanguagesIn(readLanguageFile(file)); }

int countLanguagesIn(std::string_view text)
{
    int count = 0;
    forEachLine(text, kLanguageLinePiece, [&](std::string_view raw) {
        // Only a header counts; most lines are entries and need no closer look.
        const std::string_view start = skipBlanks(raw);
        if (start.empty() || start.front() != '[')
            return;
        const ParsedLine line = parseLine(raw);
        if (line.kind == ParsedLine::Kind::Header && equalsIgnoreCase(line.name, "LANG"))
            ++count;
    });
    // A file with no [LANG] header still counts as one language.
    return std::max(count, 1);
}

std::optional<std::string> readDefaultLanguage(const std::filesystem::path& file)
{
    return readDefaultLanguageIn(readLanguageFile(file));
}

std::optional<std::string> readDefaultLanguageIn(std::string_view text)
{
    std::optional<std::string> result;
    bool inOptions = false;
    forEachLine(text, kLanguageLinePiece, [&](std::string_view raw) {
        const ParsedLine parsed = parseLine(raw);
        // Lines before the [OPTIONS] header are skipped, and the header line itself only switches
        // the state; returning false ends the scan.
        if (!inOptions) {
            inOptions = parsed.kind == ParsedLine::Kind::Header && equalsIgnoreCase(parsed.name, "OPTIONS");
            return true;
        }
        // The options end at the first language.
        if (parsed.kind == ParsedLine::Kind::Header && equalsIgnoreCase(parsed.name, "LANG"))
            return false;
        std::string_view line = skipBlanks(trimLineEnd(raw));
        // A setting here needs a space after its name, because the key is everything before the
        // first space.
        const auto space = line.find(' ');
        if (space == std::string_view::npos)
            return true;
        const std::string_view key = line.substr(0, space);
        std::string_view rest = line.substr(space);
        const auto equals = rest.find('=');
        if (equals == std::string_view::npos)
            return true;
        rest.remove_prefix(equals + 1);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        if (key != "DefaultLanguage")
            return true;
        const auto end = rest.find_first_of(" \t");
        // The value ends at a blank or tab and keeps at most 4095 characters; the scan stops at
        // the first DefaultLanguage line.
        result = std::string(rest.substr(0, std::min<std::size_t>(end, 4095)));
        return false;
    });
    return result;
}

int defaultLanguageIndex(const std::optional<std::string>& value, int languageCount)
{
    if (!value)
        return 0;
    // Converted like atoi: optional sign and leading digits, anything else gives 0.
    std::string_view s = skipBlanks(*value);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The stored value counts from 1; it becomes an index from 0 and is clamped to the languages
    // present. Example: "3" with 2 languages gives min(2, 1) = 1, while "0", "-5" or "abc" give 0.
    const long n = (negative ? -leadingNumber(s) : leadingNumber(s)) - 1;
    if (n < 0)
        return 0;
    return static_cast<int>(std::min<long>(n, std::max(languageCount, 1) - 1));
}

std::string writeLanguageSection(const LanguageTable& table)
{
    std::string out = "[LANG]\n";
    const LanguageTraits& traits = table.traits();
    if (!traits.code.empty())
        out += "LanguageCode = " + traits.code + "\n";
    // A line end would split the line; the value's own quotes need no escape,
    // because only the first and the last quote of a line delimit it.
    auto quoted = [&out](std::string_view value) {
        out += '"';
        for (char c : value)
            out += (c == '\n' || c == '\r') ? ' ' : c;
        out += "\"\n";
    };
    out += "ThousandsSeparator = ";
    quoted(traits.thousandsSeparator);
    if (!traits.descriptionFile.empty()) {
        out += "DescriptionFile = ";
        quoted(traits.descriptionFile);
    }
    // Only numbers with non-empty text are written, so an empty entry is left out of the section.
    table.forEachNumber([&](int n) {
        const std::string& text = table.text(n);
        if (text.empty())
            return;
        out += std::to_string(n);
        out += " = ";
        quoted(text);
    });
    return out;
}

} // namespace kesr
