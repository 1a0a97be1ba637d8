#pragma once

#include <string>
#include <string_view>

namespace kesr {

// Windows-1252 <-> UTF-8. Texts and files are Windows-1252; terminals and the
// toolkit speak Unicode. A character Windows-1252 cannot hold becomes '?'.
std::string cp1252ToUtf8(std::string_view text);
std::string utf8ToCp1252(std::string_view text);
// The Unicode code point of one Windows-1252 byte (undefined bytes map to U+FFFD).
char32_t cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point, or '?' when there is none.
unsigned char unicodeToCp1252(char32_t cp);

// The order of two Windows-1252 texts for lists sorted by name: letter by letter,
// capitals as their small letters (A-Z and the accented capitals, but the
// multiplication sign), every other character by its code; negative, 0 or positive.
int compareIgnoringCase(std::string_view a, std::string_view b);

} // namespace kesr
