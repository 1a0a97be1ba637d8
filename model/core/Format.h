#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kesr {

// The digits in groups of three with `separator` between them, the separator of the
// language in use (LanguageTable::thousandsSeparator()): 1234567 and "." give
// "1.234.567", -1000 and "," give "-1,000"; an empty separator groups nothing.
std::string formatThousands(std::int64_t value, std::string_view separator);

using PlaceholderValue = std::variant<std::int64_t, std::string, double>;

// Fills %KEY% placeholders of `pattern` from a type list such as
// "COUNT=int;WEAPON=string" and the values in order. "%%" is a percent sign and an
// unknown key becomes nothing. A type list shorter than 5 characters gives no result.
std::optional<std::string> formatPlaceholders(
    std::string_view pattern, std::string_view typeList, const std::vector<PlaceholderValue>& values);

// printf-style formatting of a text from the language table ("%i", "%s", "%02i" ...).
// Texts come from outside the program, so the pattern is checked against the
// arguments instead of being handed to the C library: a conversion without a
// matching argument prints nothing. A field is at most 64 characters wide and has
// at most 64 digits after the point, whatever the text asks for.
// "{one|other}" after an integer conversion picks the word for that number: the
// first form for 1 and -1, the second for every other number ("%i {Kolonie|Kolonien}").
// Braces before any integer, or without a bar, are kept as written.
std::string formatText(std::string_view pattern, const std::vector<PlaceholderValue>& args);

} // namespace kesr
