/*
 * Builds display text from patterns that come from language files. formatThousands groups digits.
 * formatPlaceholders first turns a semicolon-separated type list into key/text pairs, taking
 * values in list order, then replaces %KEY% names case-insensitively. formatText walks a
 * printf-style pattern itself: it matches each conversion to the next argument and hands snprintf
 * only a rebuilt spec with capped width and precision. It also remembers the last integer printed,
 * so that a following {one|other} can pick a word form.
 */
#include "core/Format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <cstring>

#include "core/LanguageFile.h"

namespace kesr {

// Example: 1234567 gives the digits "1234567"; a separator goes before index 1 (6 digits left) and
// index 4 (3 left), which gives 1.234.567 with ".".
std::string formatThousands(std::int64_t value, std::string_view separator)
{
    // Work on the magnitude as unsigned so that the most negative value is safe.
    const bool negative = value < 0;
    // 0 - value in unsigned arithmetic gives the magnitude even for the most negative int64, whose
    // negation does not fit in a signed integer.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

namespace {

// Limits on the type list: at most 50 items are read, a key keeps its first 49 characters, a
// string value its first 49, and the result is cut to 4095 bytes.
constexpr std::size_t kMaxItems = 50;
constexpr std::size_t kMaxKey = 49;
constexpr std::size_t kMaxString = 49;
constexpr std::size_t kResultCapacity = 4095;
// The widest field and the most digits after the point a format text may ask for.
constexpr std::size_t kMaxFieldWidth = 64;

// An int placeholder truncates a double toward zero, and a float placeholder accepts an integer. A
// string given to an int or float placeholder, or a number given to a string placeholder, yields
// empty text for int and string, and 0.00 for float.
std::string toText(const PlaceholderValue& v, char type)
{
    if (type == 'i') {
        if (auto p = std::get_if<std::int64_t>(&v))
            return std::to_string(*p);
        if (auto d = std::get_if<double>(&v))
            return std::to_string(static_cast<std::int64_t>(*d));
        return {};
    }
    if (type == 'f') {
        double d = 0;
        if (auto p = std::get_if<double>(&v))
            d = *p;
        else if (auto q = std::get_if<std::int64_t>(&v))
            d = static_cast<double>(*q);
        char buf[64];
        // Two decimals, at least four characters wide: 3.14159 gives 3.14, and 1 gives 1.00.
        std::snprintf(buf, sizeof buf, "%4.2f", d);
        return buf;
    }
    if (auto s = std::get_if<std::string>(&v))
        return s->substr(0, kMaxString);
    return {};
}

} // namespace

std::optional<std::string> formatPlaceholders(
    std::string_view pattern, std::string_view typeList, const std::vector<PlaceholderValue>& values)
{
    // A list of fewer than five characters is refused outright instead of being read as empty.
    if (typeList.size() < 5)
        return std::nullopt;

    struct Item {
        std::string key;
        std::string text;
    };
    std::vector<Item> items;
    std::size_t next = 0;
    // Items past the 50th are ignored. An item without '=' or with an unknown type is skipped and
    // does not use up a value.
    while (!typeList.empty() && items.size() < kMaxItems) {
        const auto semi = typeList.find(';');
        const std::string_view item = typeList.substr(0, semi);
        typeList = semi == std::string_view::npos ? std::string_view{} : typeList.substr(semi + 1);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = item.substr(0, std::min(eq, kMaxKey));
        const std::string_view type = item.substr(eq + 1);
        char kind = 0;
        if (equalsIgnoreCase(type, "int"))
            kind = 'i';
        else if (equalsIgnoreCase(type, "string"))
            kind = 's';
        else if (equalsIgnoreCase(type, "float"))
            kind = 'f';
        if (!kind)
            continue; // an unknown type takes no value
        // A known item with no value left still gets an entry with empty text, so its placeholder
        // is replaced by nothing.
        std::string text = next < values.size() ? toText(values[next], kind) : std::string();
        ++next;
        items.push_back({std::string(key), std::move(text)});
    }

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        // %% is a literal percent sign; it is checked before looking for a closing %.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const auto close = pattern.find('%', i + 1);
        // An unmatched % copies the rest of the pattern unchanged.
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string_view key = pattern.substr(i + 1, close - i - 1);
        // The first item whose key matches wins; with no match, the placeholder is dropped.
        for (const Item& item : items)
            if (equalsIgnoreCase(item.key, key)) {
                out += item.text;
                break;
            }
        i = close + 1;
    }
    if (out.size() > kResultCapacity)
        out.resize(kResultCapacity);
    return out;
}

std::string formatText(std::string_view pattern, const std::vector<PlaceholderValue>& args)
{
    std::string out;
    std::size_t next = 0;
    std::size_t i = 0;
    std::optional<std::int64_t> lastNumber;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // A plural choice is made only after an integer conversion, and only when the brace closes
        // before any other brace and holds a bar. Example: after 1, "{Kolonie|Kolonien}" gives
        // Kolonie; after 0 or 2 it gives Kolonien.
        if (c == '{' && lastNumber) {
            const auto close = pattern.find_first_of("{}", i + 1);
            const auto bar = pattern.find('|', i + 1);
            if (close != std::string_view::npos && pattern[close] == '}' && bar < close) {
                const bool one = *lastNumber == 1 || *lastNumber == -1;
                out += one ? pattern.substr(i + 1, bar - i - 1) : pattern.substr(bar + 1, close - bar - 1);
                i = close + 1;
                continue;
            }
        }
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // %[flags][width][.precision]conversion. Width and precision come from a
        // language text: they are capped, so that no text can ask for a gigabyte.
        std::size_t j = i + 1;
        std::string spec = "%";
        // The '\0' test is needed because strchr also matches the terminator of its own string.
        while (j < pattern.size() && pattern[j] != '\0' && std::strchr("-+ 0#", pattern[j]))
            spec += pattern[j++];
        auto number = [&] {
            std::size_t n = 0;
            while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
                n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(pattern[j++] - '0'), kMaxFieldWidth);
            return n;
        };
        const std::size_t widthStart = j;
        const std::size_t width = number();
        if (j > widthStart)
            spec += std::to_string(width);
        if (j < pattern.size() && pattern[j] == '.') {
            ++j;
            spec += '.' + std::to_string(number());
        }
        // A spec that runs to the end of the pattern has no conversion character and is copied as
        // written.
        if (j >= pattern.size()) {
            out += pattern.substr(i);
            break;
        }
        const char conv = pattern[j];
        // snprintf cuts any output longer than this buffer, and only its return value decides
        // whether anything is appended.
        char buf[kMaxFieldWidth + 64];
        if (conv == '%') {
            out += '%';
        } else if (conv == 'i' || conv == 'd' || conv == 'u' || conv == 'x' || conv == 'X') {
            if (next < args.size()) {
                std::int64_t v = 0;
                if (auto p = std::get_if<std::int64_t>(&args[next]))
                    v = *p;
                else if (auto d = std::get_if<double>(&args[next])) {
                    // A number the integer cannot hold is written at its bound (NaN as 0).
                    constexpr double kLimit = 9.2e18;
                    // NaN is found by comparing unequal to itself. 9.2e18 is just under the int64
                    // maximum of about 9.22e18, so larger magnitudes are clamped before the cast.
                    v = *d != *d        ? 0
                        : *d >= kLimit  ? std::numeric_limits<std::int64_t>::max()
                        : *d <= -kLimit ? std::numeric_limits<std::int64_t>::min()
                                        : static_cast<std::int64_t>(*d);
                }
                lastNumber = v;
                // The ll length makes the vararg a long long for each integer conversion, and %i
                // is written as %d. Example: "%02i" becomes "%02lld".
                const std::string f = spec + "ll" + (conv == 'i' ? 'd' : conv);
                if (std::snprintf(buf, sizeof buf, f.c_str(), static_cast<long long>(v)) >= 0)
                    out += buf;
            }
            // An argument slot is used up even when it is missing or of the wrong kind, which
            // keeps later conversions aligned with their arguments.
            ++next;
        } else if (conv == 'f' || conv == 'g' || conv == 'e') {
            if (next < args.size()) {
                double v = 0;
                if (auto p = std::get_if<double>(&args[next]))
                    v = *p;
                else if (auto q = std::get_if<std::int64_t>(&args[next]))
                    v = static_cast<double>(*q);
                const std::string f = spec + conv;
                if (std::snprintf(buf, sizeof buf, f.c_str(), v) >= 0)
                    out += buf;
            }
            ++next;
        } else if (conv == 's') {
            // Only a string argument prints; it is appended whole, with no width or precision
            // applied.
            if (next < args.size())
                if (auto s = std::get_if<std::string>(&args[next]))
                    out += *s;
            ++next;
        } else {
            // Not a conversion we know: keep it as written.
            out += pattern.substr(i, j - i + 1);
        }
        i = j + 1;
    }
    return out;
}

} // namespace kesr
