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

    using RecordView::RecordView;

    bool inUse() const { return u8(kOwner) != kFree; }
    std::uint8_t owner() const { return u8(kOwner); }
    std::int16_t planet() const { return i16(kPlanet); }
    void setPlanet(std::int16_t planet) const { setI16(kPlanet, planet); }
    std::uint8_t outpostByte() const { return u8(kOutpost); }
};

} // namespace kesr
