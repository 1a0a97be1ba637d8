#pragma once

#include <array>
#include <cstdint>

namespace kesr::civilizations {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

// The flag colour byte 0..7 of a player record: the colours of the civilizations
// page (boxes in the civilization and flag colour lists). Names are texts 1457 + colour.
inline constexpr int kFlagColours = 8;
inline constexpr std::array<Rgb, kFlagColours> kFlagColourTable{{
    {255, 0, 0},     // red
    {255, 255, 0},   // yellow
    {0, 255, 0},     // green
    {169, 169, 169}, // grey
    {0, 0, 255},     // blue
    {192, 127, 0},   // brown
    {221, 127, 255}, // purple
    {255, 192, 0},   // orange
}};

// The colour of flag colour byte `colour`; black for a byte outside the table.
constexpr Rgb flagColour(int colour)
{
    return colour >= 0 && colour < kFlagColours ? kFlagColourTable[static_cast<std::size_t>(colour)] : Rgb{0, 0, 0};
}

} // namespace kesr::civilizations
