#pragma once

#include "core/Bytes.h"

namespace kesr {

// One planet (17 bytes).
class PlanetRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 17;
    static constexpr std::size_t kColony = 0;   // int16, -1 for none
    static constexpr std::size_t kSystem = 2;   // signed byte
    static constexpr std::size_t kOrbit = 3;    // signed byte, 0..4
    static constexpr std::size_t kKind = 4;     // 1 asteroid belt, 2 gas giant, 3 planet
    static constexpr std::uint8_t kNoSystem = 255;
    static constexpr std::size_t kPlanetSize = 5;  // 0 tiny .. 4 huge
    static constexpr std::size_t kGravity = 6;     // 0 low, 1 normal, 2 high
    static constexpr std::size_t kClimate = 8;     // 0 toxic .. 9 gaia
    static constexpr std::size_t kLandscape = 9;   // 0..2
    static constexpr std::size_t kMinerals = 10;   // 0 ultra poor .. 4 ultra rich
    static constexpr std::size_t kBaseFood = 11;   // 0..127
    static constexpr std::size_t kSpecial = 15;    // special code, numbered as the star's
    static constexpr std::size_t kFlags = 16;      // bit 1: soil enrichment done

    static constexpr std::uint8_t kAsteroidBelt = 1;
    static constexpr std::uint8_t kGasGiant = 2;
    static constexpr std::uint8_t kPlanet = 3;
    static constexpr int kClimates = 10;

    using RecordView::RecordView;

    std::int16_t colony() const { return i16(kColony); }
    int system() const { return i8(kSystem); }
    std::uint8_t systemByte() const { return u8(kSystem); }
    void setSystem(int system) const { setU8(kSystem, static_cast<std::uint8_t>(system)); }
    int orbit() const { return i8(kOrbit); }
    std::uint8_t kind() const { return u8(kKind); }

    void clear() const
    {
        for (auto& b : bytes())
            b = 0;
    }
};

} // namespace kesr
