/*
 * Turns what a player types into a number field into the value to store, following the rule
 * Bounded.h describes. applyBoundedNumber first cuts the text to the longest a field can hold and
 * parses it with parseWhole. It then clamps the number to min..max, reduces it with stored to the
 * field's width, and, when the field must be rewritten, formats it with shown the way the field's
 * type reads it. wholeNumber and percentNumber reuse the same parsing and trimming for callers
 * that need only the number.
 */
#include "core/Bounded.h"

#include <limits>

namespace kesr {

namespace {

// Longest text that is parsed; anything after it is ignored, so a long paste is cut rather than
// read whole.
constexpr std::size_t kMaxFieldText = 29;

// A whole number: optional sign and at least one digit, nothing else.
// Saturates far beyond any field's range.
std::optional<std::int64_t> parseWhole(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    std::int64_t v = 0;
    // Pinning v at max/16 keeps v * 10 + 9 from overflowing: a twenty-digit entry reads as about
    // 5.7e17, still far outside any field's range, so it is clamped later.
    constexpr std::int64_t kCap = std::numeric_limits<std::int64_t>::max() / 16;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > kCap)
            v = kCap;
    }
    return negative ? -v : v;
}

// The value is cast to the field's width and signedness, so stored bits read back as the type
// holds them: a stored word 65535 shows "-1" in a signed field and "65535" in an unsigned one.
std::string shown(std::int64_t value, bool isSigned, FieldWidth width)
{
    switch (width) {
    case FieldWidth::Byte:
        if (isSigned)
            return std::to_string(static_cast<std::int8_t>(value));
        return std::to_string(static_cast<std::uint8_t>(value));
    case FieldWidth::Word:
        if (isSigned)
            return std::to_string(static_cast<std::int16_t>(value));
        return std::to_string(static_cast<std::uint16_t>(value));
    case FieldWidth::Int:
        if (!isSigned)
            return std::to_string(static_cast<std::uint32_t>(value));
        return std::to_string(static_cast<std::int32_t>(value));
    }
    return std::to_string(value);
}

// Word and byte fields keep their bits unsigned, as the current value is passed: -1 in a byte
// field is stored as 255. Int values pass unchanged.
std::int64_t stored(std::int64_t value, FieldWidth width)
{
    switch (width) {
    case FieldWidth::Byte:
        return static_cast<std::uint8_t>(value);
    case FieldWidth::Word:
        return static_cast<std::uint16_t>(value);
    case FieldWidth::Int:
        break;
    }
    return value;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string_view percentNumber(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    return trimmed(text);
}

std::optional<std::int64_t> wholeNumber(std::string_view text) { return parseWhole(text.substr(0, kMaxFieldText)); }

BoundedResult applyBoundedNumber(
    std::string_view text, std::int64_t current, std::int64_t min, std::int64_t max, bool isSigned, FieldWidth width)
{
    text = text.substr(0, kMaxFieldText);
    // A lone "-" is a negative entry still being typed, so neither it nor empty text touches the
    // value or the field.
    if (text.empty() || text == "-")
        return {current, false, std::nullopt};
    const std::optional<std::int64_t> number = parseWhole(text);
    if (!number)
        return {current, true, shown(current, isSigned, width)};
    // An unsigned field takes no sign: a negative number is simply below its minimum.
    std::int64_t v = *number;
    if (v < min || v > max) {
        // For example, 300 in a field of 0..255 becomes 255; both the stored value and the
        // rewritten text are the clamped one.
        v = v < min ? min : max;
        return {stored(v, width), true, shown(v, isSigned, width)};
    }
    return {stored(v, width), false, std::nullopt};
}

} // namespace kesr
