/*
 * Maps characters between the game's set and the display set, and builds the search folding on top
 * of that mapping. CharTables starts from identity tables that the built-in ranges overwrite; load
 * can then replace entries from a sectioned table file, and convert applies one table to a name
 * field. SearchFold copies its view of the tables when it is constructed, passing each character
 * through both tables, then to its small letter and its base letters. A SearchFold therefore
 * reflects only the tables loaded before it was made.
 */
#include "core/CharTables.h"

#include "core/LanguageFile.h"

namespace kesr {

namespace {

// An inclusive span of codes, from..to, that all map to value.
struct Range {
    int from;
    int to;
    std::uint8_t value;
};

// clang-format off
// Display characters the game cannot show, and their nearest game character.
constexpr Range kDisplayToGame[] = {
    {1, 31, 32}, {35, 35, 32}, {64, 64, 32}, {127, 144, 32}, {147, 160, 32}, {175, 175, 32},
    {188, 190, 32}, {247, 247, 32},
    {36, 36, 83}, {167, 167, 83}, {91, 91, 40}, {123, 123, 40}, {93, 93, 41}, {125, 125, 41},
    {124, 124, 58}, {166, 166, 58}, {126, 126, 64}, {145, 146, 39}, {180, 180, 39}, {161, 161, 33},
    {162, 162, 99}, {231, 231, 99}, {163, 163, 69}, {164, 164, 94}, {176, 176, 94}, {183, 183, 94},
    {186, 186, 94}, {165, 165, 86}, {168, 168, 34}, {169, 169, 67}, {199, 199, 67}, {170, 170, 97},
    {171, 171, 60}, {172, 173, 45}, {174, 174, 82}, {177, 177, 43}, {178, 178, 50}, {179, 179, 51},
    {181, 181, 117}, {182, 182, 113}, {184, 184, 44}, {185, 185, 49}, {187, 187, 62}, {191, 191, 63},
    {192, 198, 93}, {200, 203, 69}, {204, 207, 73}, {208, 208, 68}, {209, 209, 78}, {210, 214, 123},
    {215, 215, 42}, {216, 216, 48}, {248, 248, 48}, {217, 220, 36}, {221, 221, 89}, {253, 253, 121},
    {255, 255, 121}, {222, 222, 112}, {223, 223, 124}, {224, 230, 91}, {232, 235, 101},
    {236, 239, 105}, {240, 240, 111}, {241, 241, 110}, {242, 246, 125}, {249, 252, 35},
    {254, 254, 80},
};
// clang-format on

// clang-format off
// The game's umlauts sit on ASCII punctuation.
constexpr Range kGameToDisplay[] = {
    {1, 31, 32}, {126, 255, 32}, {35, 35, 252}, {36, 36, 220}, {64, 64, 126}, {91, 91, 228},
    {93, 93, 196}, {94, 94, 176}, {123, 123, 214}, {124, 124, 223}, {125, 125, 246},
};
// clang-format on

template <std::size_t N>
void apply(std::array<std::uint8_t, 256>& table, const Range (&ranges)[N])
{
    // Ranges are written in list order; codes that no range names keep the identity the
    // constructor set.
    for (const Range& r : ranges)
        for (int c = r.from; c <= r.to; ++c)
            table[static_cast<std::size_t>(c)] = r.value;
}

} // namespace

CharTables::CharTables()
{
    for (int c = 0; c < 256; ++c) {
        m_toDisplay[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        m_toGame[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    }
    apply(m_toDisplay, kGameToDisplay);
    apply(m_toGame, kDisplayToGame);
}

void CharTables::convert(ByteSpan field, ConvertDirection direction) const
{
    if (direction == ConvertDirection::ToDisplay) {
        for (auto& b : field)
            b = m_toDisplay[b];
        return;
    }
    // Once a byte maps to 0 the text has ended, and every later byte is zeroed. A character loaded
    // with an empty value maps to 0, so it also ends the text at that point.
    bool ended = false;
    for (auto& b : field) {
        if (ended) {
            b = 0;
            continue;
        }
        b = m_toGame[b];
        ended = b == 0;
    }
}

bool CharTables::load(const std::filesystem::path& file)
{
    // Two tables of 224 lines: a file of more than a megabyte is none.
    constexpr std::size_t kMaxBytes = 1u << 20;
    // Points at the table the current section fills; lines under an unknown header, or before any
    // header, change nothing.
    std::array<std::uint8_t, 256>* table = nullptr;
    return forEachLine(
        file, kLanguageLinePiece,
        [&](std::string_view raw) {
            const ParsedLine line = parseLine(raw);
            if (line.kind == ParsedLine::Kind::Header) {
                // Section names match regardless of case. Entries below 32 are skipped, so control
                // codes keep the built-in mapping, and an entry with an empty value maps its key
                // to 0.
                if (equalsIgnoreCase(line.name, "KESR_to_PC"))
                    table = &m_toDisplay;
                else if (equalsIgnoreCase(line.name, "PC_to_KESR"))
                    table = &m_toGame;
                else
                    table = nullptr;
            } else if (line.kind == ParsedLine::Kind::Entry && table && line.key >= 32 && line.key <= 255) {
                (*table)[static_cast<std::size_t>(line.key)]
                    = line.value.empty() ? 0 : static_cast<std::uint8_t>(line.value.front());
            }
        },
        kMaxBytes);
}

namespace {

// Windows-1252 capitals to small letters: ASCII capitals and 0xC0..0xDE lie 32 below their small
// forms, except the multiplication sign 0xD7. The four capitals in 0x80..0x9F are mapped one by
// one.
unsigned char smallLetter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A; // S caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z caron
    case 0x9F:
        return 0xFF; // Y diaeresis
    default:
        return c;
    }
}

// The base letters of the small accented letters of Windows-1252; 0 for none.
std::array<char, 2> baseLetter(unsigned char c)
{
    if (c >= 0xE0 && c <= 0xE5)
        return {'a', 0};
    if (c >= 0xE8 && c <= 0xEB)
        return {'e', 0};
    if (c >= 0xEC && c <= 0xEF)
        return {'i', 0};
    if ((c >= 0xF2 && c <= 0xF6) || c == 0xF8)
        return {'o', 0};
    if (c >= 0xF9 && c <= 0xFC)
        return {'u', 0};
    switch (c) {
    case 0xE6:
        return {'a', 'e'};
    case 0xE7:
        return {'c', 0};
    case 0xF0:
        return {'d', 0};
    case 0xF1:
        return {'n', 0};
    case 0xFD:
    case 0xFF:
        return {'y', 0};
    case 0xDF:
        return {'s', 's'};
    case 0x9A:
        return {'s', 0};
    case 0x9C:
        return {'o', 'e'};
    case 0x9E:
        return {'z', 0};
    default:
        return {static_cast<char>(c), 0};
    }
}

} // namespace

SearchFold::SearchFold(const CharTables& tables)
{
    for (int c = 0; c < 256; ++c) {
        // The round trip through the game's set comes first, so two display characters that the
        // game stores as the same character fold to the same result.
        const std::uint8_t shown = tables.toDisplay(tables.toGame(static_cast<std::uint8_t>(c)));
        // Small letter before base letter, so a capital and its small form give the same base
        // letters.
        m_fold[static_cast<std::size_t>(c)] = baseLetter(smallLetter(shown));
    }
}

void SearchFold::append(std::string& out, std::string_view text) const
{
    for (const char c : text) {
        const std::array<char, 2>& f = m_fold[static_cast<unsigned char>(c)];
        // Characters with two base letters (ß, æ, œ) add both, so the folded text can be longer
        // than the input.
        out.push_back(f[0]);
        if (f[1] != 0)
            out.push_back(f[1]);
    }
}

} // namespace kesr
