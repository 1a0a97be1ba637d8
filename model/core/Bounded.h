#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesr {

// Whether `value` indexes a table of `count` entries.
constexpr bool inRange(int value, int count) { return value >= 0 && value < count; }

// Width of the value behind a bounded number field.
enum class FieldWidth { Int, Word, Byte };

struct BoundedResult {
    std::int64_t value;              // the value to store (the old one when nothing changes)
    bool corrected = false;          // the text was not accepted as typed
    std::optional<std::string> text; // the field's new text when it must be rewritten
};

// The rule behind every number field: empty text or a lone "-" keeps the value;
// text that is not a whole number keeps the value and rewrites the field; a
// number outside min..max is clamped and rewrites the field.
// `current` is the stored value (for word and byte fields its stored bits);
// the rewritten text shows the value as the field's type holds it, so a signed
// byte clamped to -100 reads "-100", an unsigned one 255 "255".
BoundedResult applyBoundedNumber(
    std::string_view text, std::int64_t current, std::int64_t min, std::int64_t max, bool isSigned, FieldWidth width);

// The number a per-cent field shows: blanks around it and one trailing per-cent sign
// are no part of it (" 30 %", "30%" and "30" all read 30).
std::string_view percentNumber(std::string_view text);

// A whole number (an optional sign and digits, nothing else), none for any other text.
std::optional<std::int64_t> wholeNumber(std::string_view text);

} // namespace kesr
