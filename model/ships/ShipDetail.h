#pragma once

// What the ship operations share among their files; not for use outside model/ships.

#include <algorithm>
#include <cstdint>

#include "core/Bounded.h"
#include "records/LeaderRecord.h"
#include "records/Record.h"
#include "records/ShipRecord.h"
#include "ships/ShipOps.h"

namespace kesr::ships::detail {

using S = ShipRecord;

constexpr int kFirstAbbreviation = 1024; // "SL" .. "HL" for bits 1..14
constexpr int kHeavyMountBit = 1;
constexpr int kPointDefenceBit = 2;
constexpr int kPickReach = 5;
constexpr int kStarReach = 6;
constexpr int kThresholds[kCrewPositions] = {0, 50, 150, 500};

// Picture hint texts.
constexpr int kHintOne = 832;    // "( %i )"
constexpr int kHintRanges = 833; // "( %i - %i, %i - %i )"
constexpr int kHintSizes = 834;  // "( Groß: %i, Klein: %i )"
constexpr int kHintRange = 835;  // "( %i - %i )"

inline bool isCivilization(const SaveImage& image, int owner) { return inRange(owner, civilizations(image)); }

inline int lowestBit(int value, int bits)
{
    for (int b = 0; b < bits; ++b)
        if ((value >> b) & 1)
            return b;
    return -1;
}

inline ByteSpan leaderTable(SaveImage& image)
{
    return image.bytes().subspan(
        LeaderRecord::kLayout.first, LeaderRecord::kSize * static_cast<std::size_t>(LeaderRecord::kLayout.capacity));
}

inline ConstByteSpan leaderTable(const SaveImage& image)
{
    return image.bytes().subspan(
        LeaderRecord::kLayout.first, LeaderRecord::kSize * static_cast<std::size_t>(LeaderRecord::kLayout.capacity));
}

inline int clampCrew(int level) { return std::clamp(level, 0, kMaxCrewLevel); }

} // namespace kesr::ships::detail
