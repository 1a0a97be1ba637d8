/*
 * Converts between Windows-1252 and UTF-8 and orders Windows-1252 texts without regard to case.
 * Only 0x80..0x9F differ from Unicode's first 256 code points, so kHigh alone maps both ways:
 * cp1252ToUnicode indexes it and unicodeToCp1252 searches it. cp1252ToUtf8 encodes each byte's
 * code point. utf8ToCp1252 decodes each UTF-8 sequence and narrows it back, writing '?' for
 * anything it cannot read or hold.
 */
#include "core/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kesr {

namespace {

// clang-format off
// 0x80..0x9F; 0xFFFD for the five undefined positions.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
// clang-format on

void appendUtf8(std::string& out, char32_t cp)
{
    // Standard UTF-8 lengths: for example, 0x20AC is at least 0x800 and below 0x10000, so it takes
    // three bytes, E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1252ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80];
    return c;
}

unsigned char unicodeToCp1252(char32_t cp)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // The 0xFFFD holes are skipped, so U+FFFD itself becomes '?' rather than one of the undefined
    // bytes.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp && cp != 0xFFFD)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    // Most texts are plain ASCII, the same bytes in both encodings.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte gives the sequence length and the first payload bits; a continuation byte
        // (10xxxxxx) or an invalid lead found here becomes '?'.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut short, or broken by a byte that is not a continuation, gives one '?'.
        // Decoding resumes at the very next byte, so the characters after it are kept.
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // A code point that decodes but is neither below 0x100 nor in kHigh becomes '?'.
        out += static_cast<char>(unicodeToCp1252(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

// ASCII capitals and 0xC0..0xDE, except 0xD7, lie 32 below their small forms; the capitals in
// 0x80..0x9F are left alone and sort by their code.
unsigned char fold(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    return c;
}

} // namespace

int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = fold(static_cast<unsigned char>(a[i]));
        const int y = fold(static_cast<unsigned char>(b[i]));
        // The difference of the folded codes: "B" against "a" gives 98 - 97 = 1.
        if (x != y)
            return x - y;
    }
    // When one text begins the other, the shorter sorts first: "ab" comes before "abc".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace kesr
