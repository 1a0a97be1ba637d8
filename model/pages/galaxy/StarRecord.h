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
    static constexpr std::size_t kX = 15;              // int16, map units 0..galaxy width
    static constexpr std::size_t kY = 17;              // int16, map units 0..galaxy height
    static constexpr std::size_t kStarSize = 19;       // 0 large, 1 medium, 2 small
    static constexpr std::size_t kReserved20 = 20;     // not edited; 255 in a new system
    static constexpr std::size_t kBlockedLanes = 31;   // bit j: the lane to system j is blocked by a black hole
    static constexpr std::size_t kBlockedLanesLength = 9;
    static constexpr std::size_t kSpecial = 40;        // special code (kSpecial* values)
    static constexpr std::size_t kVisited = 51;        // bit p: player p has visited; 255 on a black hole
    static constexpr std::size_t kReserved55 = 55;     // not edited; 255 in a new system
    static constexpr std::size_t kExtraInfo = 56;      // bit p: player p has extra information
    static constexpr std::size_t kMarkerB = 57;        // not zero: grey ring on the map
    static constexpr std::size_t kMarkerA = 63;        // not zero: red ring on the map
    static constexpr std::size_t kColonyLeaders = 66;  // byte per player: governing leader, 255 for none
    static constexpr std::size_t kReserved84 = 84;     // 18 bytes, not edited; 255 each in a new system
    static constexpr std::size_t kReserved84Length = 18;
    static constexpr std::size_t kReserved103 = 103;   // 8 bytes, not edited; 255 each in a new system
    static constexpr std::size_t kReserved103Length = 8;
    static constexpr int kOrbits = 5;
    static constexpr std::uint8_t kNoStar = 255;
    static constexpr std::uint8_t kBlackHole = 6;
    static constexpr int kStarTypes = 6;               // 0..5 stars, then the black hole
    static constexpr std::uint8_t kNoLeader = 255;

    // Special codes, shared with the planet record's special.
    static constexpr std::uint8_t kSpecialNone = 0;
    static constexpr std::uint8_t kSpecialWreck = 2;
    static constexpr std::uint8_t kSpecialPirateTreasure = 3;
    static constexpr std::uint8_t kSpecialGold = 4;
    static constexpr std::uint8_t kSpecialGems = 5;
    static constexpr std::uint8_t kSpecialNatives = 6;
    static constexpr std::uint8_t kSpecialSplinterColony = 7;
    static constexpr std::uint8_t kSpecialHero = 8;
    static constexpr std::uint8_t kSpecialArtefacts = 10;
    static constexpr std::uint8_t kSpecialSystem = 11;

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
