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
