#pragma once

#include "core/Bytes.h"

namespace kesr {

// One civilization (3753 bytes).
class PlayerRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 3753;
    static constexpr std::size_t kLeaderName = 1;      // 19 bytes
    static constexpr std::size_t kLeaderNameLength = 19;
    static constexpr std::size_t kRaceName = 21;       // 14 bytes
    static constexpr std::size_t kRaceNameLength = 14;
    static constexpr std::size_t kDefeated = 36;       // not zero: defeated
    static constexpr std::size_t kRace = 37;           // 0..12
    static constexpr std::size_t kFlagColour = 38;     // 0..7
    static constexpr std::size_t kPersonality = 39;    // 0..6
    static constexpr std::size_t kObjective = 40;      // 0..5, kHumanObjective for a human player
    static constexpr std::size_t kTaxRate = 49;        // percent
    static constexpr std::size_t kFreighters = 54;     // int16
    static constexpr std::size_t kFreeFreighters = 56; // int16
    static constexpr std::size_t kFieldStatus = 170;   // + field id 27..99
    static constexpr std::size_t kTechStatus = 279;    // + technology number 0..211
    static constexpr std::size_t kResearchPoints = 491; // int32
    static constexpr std::size_t kCurrentField = 801;  // field id - 26, 0 for none
    static constexpr std::size_t kCurrentTech = 802;
    static constexpr std::size_t kUncreative = 2228;
    static constexpr std::size_t kCreative = 2229;
    static constexpr std::size_t kWarlord = 2237;
    static constexpr std::size_t kRelations = 1559;    // signed byte per player, -100..100
    static constexpr std::size_t kTreatyStatus = 1575; // byte per player, 0..6
    static constexpr std::size_t kGovernment = 2207;   // 0..7
    static constexpr std::uint8_t kHumanObjective = 100;
    static constexpr int kRaces = 13;
    static constexpr std::size_t kHomePlanet = 41;     // int16, -1 for none
    static constexpr std::size_t kTreasury = 50;       // int32
    static constexpr std::size_t kNamedEntries = 806;  // five 99-byte entries with a 14-byte name each
    static constexpr std::size_t kNamedEntryStride = 99;
    static constexpr std::size_t kNamedEntryNameLength = 14;
    static constexpr int kNamedEntryCount = 5;

    using RecordView::RecordView;

    std::int16_t homePlanet() const { return i16(kHomePlanet); }
    void setHomePlanet(std::int16_t planet) const { setI16(kHomePlanet, planet); }
    std::int32_t treasury() const { return i32(kTreasury); }
};

} // namespace kesr
