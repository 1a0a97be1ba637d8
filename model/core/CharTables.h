#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Bytes.h"

namespace kesr {

enum class ConvertDirection { ToDisplay, ToGame };

// The two 256-byte tables between the game's character set and the display set.
class CharTables {
public:
    CharTables(); // the built-in tables

    std::uint8_t toDisplay(std::uint8_t c) const { return m_toDisplay[c]; }
    std::uint8_t toGame(std::uint8_t c) const { return m_toGame[c]; }

    // Converts a field in place. To display every byte is mapped; to the game's
    // set bytes are mapped up to the first NUL and everything after it is zeroed.
    void convert(ByteSpan field, ConvertDirection direction) const;

    // Redefines entries 32..255 from a character-table file; a missing file changes nothing.
    bool load(const std::filesystem::path& file);

    const std::array<std::uint8_t, 256>& gameToDisplay() const { return m_toDisplay; }
    const std::array<std::uint8_t, 256>& displayToGame() const { return m_toGame; }

private:
    std::array<std::uint8_t, 256> m_toDisplay;
    std::array<std::uint8_t, 256> m_toGame;
};

// The form in which names are compared when the player searches: a display
// character goes to the game's set and back (so accents the game cannot show
// become the letter it shows), then to its small letter, and umlauts and accented
// letters to their base letters ("ß" to "ss"). "Zoräx", "ZORAX" and "zòrax" meet.
class SearchFold {
public:
    explicit SearchFold(const CharTables& tables);

    // Appends the folded form of `text` (display characters) to `out`.
    void append(std::string& out, std::string_view text) const;
    std::string operator()(std::string_view text) const
    {
        std::string out;
        append(out, text);
        return out;
    }

private:
    std::array<std::array<char, 2>, 256> m_fold; // a second character of 0: none
};

} // namespace kesr
