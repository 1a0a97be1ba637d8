#pragma once

#include <algorithm>
#include <cstdint>

#include "records/Record.h"

namespace kesr {

// One star system or black hole (113 bytes). The walk visits all 72 records;
// a record is in use unless planet slots 0 and 1 are both zero.
struct StarRecord : RecordKind<RecordLayout{96979, 113, 72}> {
    static constexpr Name kName{0, 14};          // display characters while the hub is open
    static constexpr Field<std::int16_t> kX{15}; // map units, 0..galaxy width
    static constexpr Field<std::int16_t> kY{17}; // map units, 0..galaxy height
    static constexpr Field<std::uint8_t> kStarSize{19};
    static constexpr Field<std::uint8_t> kReserved20{20};
    static constexpr Field<std::uint8_t> kStarType{22}; // 0..5 star colours, kBlackHole
    static constexpr Bytes kBlockedLanes{31, 9};
    static constexpr Field<std::uint8_t> kSpecial{40}; // special code (kSpecial* values)
    static constexpr Field<std::int8_t> kWormhole{41}; // partner system, kNoPartner for none
    static constexpr Field<std::uint8_t> kVisited{51}; // bit p: player p has visited; 255 on a black hole
    static constexpr Field<std::uint8_t> kReserved55{55};
    static constexpr Field<std::uint8_t> kExtraInfo{56};
    static constexpr Field<std::uint8_t> kMarkerB{57};               // not zero: grey ring beside the system
    static constexpr Field<std::uint8_t> kMarkerA{63};               // not zero: red ring beside the system
    static constexpr ArrayField<std::uint8_t> kColonyLeaders{66, 8}; // per player: governing leader, kNoLeader
    static constexpr ArrayField<std::int16_t> kPlanetSlots{74, 5};   // planet in orbit 0..4, -1 for none
    static constexpr Bytes kReserved84{84, 18};                      // not edited; 255 each in a new system
    static constexpr Field<std::int16_t> kFreeMarker{100};
    static constexpr Bytes kReserved103{103, 8}; // not edited; 255 each in a new system

    static constexpr int kOrbits = 5;
    static constexpr std::int8_t kNoPartner = -1;
    static constexpr std::uint8_t kBlackHole = 6;
    static constexpr int kStarTypes = 6; // 0..5 stars, then the black hole
    static constexpr int kStarSizes = 3;
    static constexpr std::uint8_t kNoLeader = 255;
    static constexpr std::int16_t kEmptyOrbit = -1;
    static constexpr int kLaneBits = 72;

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

    static bool inUse(const SaveImage& image, int index);

    // The empty record: zero but for the free marker.
    static void makeFree(RecordRef<StarRecord> star);
    // A new system: zero but for the bytes the game keeps at 255 (no wormhole,
    // five empty orbits, no colony leaders).
    static void makeNew(RecordRef<StarRecord> star);

    static constexpr FieldInfo kFields[] = {
        describe("name", kName, "name of the system, 14 characters"),
        describe("x", kX, "X position in map units"),
        describe("y", kY, "Y position in map units"),
        describe("star_size", kStarSize, "0 large, 1 medium, 2 small"),
        describe("reserved_20", kReserved20, "not edited; 255 in a new system"),
        describe("star_type", kStarType, "0 blue-white .. 5 brown, 6 black hole"),
        describe("blocked_lanes", kBlockedLanes, "bit j: the lane to system j is blocked"),
        describe("special", kSpecial, "special code"),
        describe("wormhole", kWormhole, "system the wormhole leads to, -1 for none"),
        describe("visited", kVisited, "bit p: player p has visited the system"),
        describe("reserved_55", kReserved55, "not edited; 255 in a new system"),
        describe("extra_info", kExtraInfo, "bit p: player p has extra information"),
        describe("marker_b", kMarkerB, "not zero: grey ring on the map"),
        describe("marker_a", kMarkerA, "not zero: red ring on the map"),
        describe("colony_leaders", kColonyLeaders, "leader governing the system for each player, 255 for none"),
        describe("planet_slots", kPlanetSlots, "planet in each orbit, -1 for none"),
        describe("reserved_84", kReserved84, "not edited; 255 in a new system"),
        describe("free_marker", kFreeMarker, "-1 in a free record"),
        describe("reserved_103", kReserved103, "not edited; 255 in a new system"),
    };
};

static_assert(fieldsFit<StarRecord>());

inline bool isBlackHole(ConstRecordRef<StarRecord> star)
{
    return star && star.get(StarRecord::kStarType) == StarRecord::kBlackHole;
}

inline bool StarRecord::inUse(const SaveImage& image, int index)
{
    const ConstRecordRef<StarRecord> star = record<StarRecord>(image, index);
    return star && (star.get(kPlanetSlots, 0) != 0 || star.get(kPlanetSlots, 1) != 0);
}

inline void StarRecord::makeFree(RecordRef<StarRecord> star)
{
    star.zero();
    star.set(kFreeMarker, -1);
}

inline void StarRecord::makeNew(RecordRef<StarRecord> star)
{
    star.zero();
    star.set(kReserved20, 255);
    star.set(kWormhole, kNoPartner);
    star.set(kReserved55, 255);
    for (int p = 0; p < kColonyLeaders.count; ++p)
        star.set(kColonyLeaders, p, kNoLeader);
    for (int orbit = 0; orbit < kOrbits; ++orbit)
        star.set(kPlanetSlots, orbit, kEmptyOrbit);
    star.fill(kReserved84, 255);
    star.fill(kReserved103, 255);
}

} // namespace kesr
