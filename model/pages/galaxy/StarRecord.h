#pragma once

#include "core/Bytes.h"

namespace kesr {

// One star system (113 bytes).
class StarRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 113;
    static constexpr std::size_t kName = 0;
    static constexpr std::size_t kNameLength = 14;
    static constexpr std::size_t kKind = 22;           // 6 is a black hole
    static constexpr std::size_t kLinkedStar = 41;     // 255 for none
    static constexpr std::size_t kPlanetSlots = 74;    // five int16, -1 for an empty orbit
    static constexpr std::size_t kEmptyMarker = 100;   // int16, -1 in a free record
    static constexpr int kOrbits = 5;
    static constexpr std::uint8_t kNoStar = 255;
    static constexpr std::uint8_t kBlackHole = 6;

    using RecordView::RecordView;

    // Planet slots 0 and 1 both zero mark a free record.
    bool inUse() const { return u16(kPlanetSlots) != 0 || u16(kPlanetSlots + 2) != 0; }
    std::int16_t planetSlot(int orbit) const { return i16(kPlanetSlots + 2 * static_cast<std::size_t>(orbit)); }
    void setPlanetSlot(int orbit, std::int16_t planet) const { setI16(kPlanetSlots + 2 * static_cast<std::size_t>(orbit), planet); }
    std::uint8_t linkedStar() const { return u8(kLinkedStar); }
    void setLinkedStar(std::uint8_t star) const { setU8(kLinkedStar, star); }
    std::uint8_t kind() const { return u8(kKind); }
    ByteSpan name() const { return field(kName, kNameLength); }

    // Writes the empty-record template over the whole record.
    void clear() const;
};

inline void StarRecord::clear() const
{
    for (auto& b : bytes())
        b = 0;
    setI16(kEmptyMarker, -1);
}

} // namespace kesr
