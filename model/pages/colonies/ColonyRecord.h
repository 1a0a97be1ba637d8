#pragma once

#include "core/Bytes.h"

namespace kesr {

// One colony (361 bytes).
class ColonyRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 361;
    static constexpr std::size_t kOwner = 0;     // player index; 255 marks a free record
    static constexpr std::size_t kPlanet = 2;    // int16, -1 for none
    static constexpr std::size_t kOutpost = 6;   // 0 a colony; 255 does not count as a home
    static constexpr std::uint8_t kFree = 255;
    static constexpr std::size_t kReserved1 = 1;       // 255 in an empty record
    static constexpr std::size_t kReserved4 = 4;       // int16, -1 in an empty record
    static constexpr std::size_t kClimateCopy = 226;   // copy of the planet's climate
    static constexpr std::size_t kBuildList = 277;     // 8 x int16; -(100 + n) is ship n, -1 empty
    static constexpr int kBuildListLength = 8;
    static constexpr int kBuildListShipBase = 100;
    static constexpr std::size_t kBattleStation = 318; // 1: a battle station
    static constexpr std::size_t kCapital = 319;       // 1 on the colony of the home planet
    static constexpr std::size_t kStarBase = 350;      // 1: a star base
    static constexpr std::size_t kStarFortress = 351;  // 1: a star fortress
    static constexpr std::uint8_t kKindColony = 0;
    static constexpr std::uint8_t kKindOutpost = 1;

    using RecordView::RecordView;

    bool inUse() const { return u8(kOwner) != kFree; }
    std::uint8_t owner() const { return u8(kOwner); }
    std::int16_t planet() const { return i16(kPlanet); }
    void setPlanet(std::int16_t planet) const { setI16(kPlanet, planet); }
    std::uint8_t outpostByte() const { return u8(kOutpost); }
};

} // namespace kesr
