#pragma once

#include <array>
#include <cstdint>

#include "records/Record.h"
#include "records/StarRecord.h"

namespace kesr {

// One planet, gas giant or asteroid belt (17 bytes). The walk visits all 360
// records; a record is in use when its system's slot for its orbit names it.
struct PlanetRecord : RecordKind<RecordLayout{90857, 17, 360}> {
    static constexpr Field<std::int16_t> kColony{0};
    static constexpr Field<std::int8_t> kSystem{2}; // star system, -1 for none
    static constexpr Field<std::int8_t> kOrbit{3};  // 0..4, the system's slot holding the planet
    static constexpr Field<std::uint8_t> kKind{4};  // kEmpty, kAsteroidBelt, kGasGiant, kPlanet
    static constexpr Field<std::uint8_t> kPlanetSize{5};
    static constexpr Field<std::uint8_t> kGravity{6};
    static constexpr Field<std::uint8_t> kReserved7{7}; // not edited; 0 in a new planet
    static constexpr Field<std::uint8_t> kClimate{8};
    static constexpr BoundedField<std::uint8_t> kLandscape{{9}, 0, 2}; // background of a colony
    static constexpr Field<std::uint8_t> kMinerals{10};
    static constexpr BoundedField<std::uint8_t> kBaseFood{{11}, 0, 127};
    static constexpr Bytes kReserved12{12, 3};         // not edited; 0 in a new planet
    static constexpr Field<std::uint8_t> kSpecial{15}; // special code, numbered as the star's
    static constexpr Field<std::uint8_t> kFlags{16};   // kSoilEnriched; other bits are kept

    static constexpr std::int16_t kNoColony = -1;
    static constexpr std::int8_t kNoSystem = -1;
    static constexpr std::uint8_t kEmpty = 0;
    static constexpr std::uint8_t kAsteroidBelt = 1;
    static constexpr std::uint8_t kGasGiant = 2;
    static constexpr std::uint8_t kPlanet = 3;
    static constexpr std::uint8_t kSoilEnriched = 2; // bit of kFlags
    static constexpr int kPlanetSizes = 5;
    static constexpr int kClimates = 10;
    static constexpr std::array<std::uint8_t, kClimates> kBaseFoodOfClimate{0, 0, 0, 1, 1, 2, 2, 1, 2, 3};

    // Only a planet whose system and orbit lie in their tables can be named by a slot.
    static bool inUse(const SaveImage& image, int index);

    static constexpr FieldInfo kFields[] = {
        describe("colony", kColony, "colony on the planet, -1 for none"),
        describe("system", kSystem, "star system of the planet, -1 for none"),
        describe("orbit", kOrbit, "orbit 0..4 within the system"),
        describe("kind", kKind, "0 empty, 1 asteroid belt, 2 gas giant, 3 planet"),
        describe("planet_size", kPlanetSize, "0 tiny .. 4 huge"),
        describe("gravity", kGravity, "0 low, 1 normal, 2 high"),
        describe("reserved_7", kReserved7, "not edited"),
        describe("climate", kClimate, "0 toxic .. 9 gaia"),
        describe("landscape", kLandscape, "which of three landscapes a colony shows"),
        describe("minerals", kMinerals, "mineral richness 0 ultra poor .. 4 ultra rich"),
        describe("base_food", kBaseFood, "base food"),
        describe("reserved_12", kReserved12, "not edited"),
        describe("special", kSpecial, "special code"),
        describe("flags", kFlags, "bit 1: soil enrichment done"),
    };
};

static_assert(fieldsFit<PlanetRecord>());

inline bool PlanetRecord::inUse(const SaveImage& image, int index)
{
    const ConstRecordRef<PlanetRecord> planet = record<PlanetRecord>(image, index);
    if (!planet)
        return false;
    // An orbit outside 0..4 names no slot of the system: such a planet is not in use.
    const int orbit = planet.get(kOrbit);
    if (orbit < 0 || orbit >= StarRecord::kOrbits)
        return false;
    // A free star record names no planet, even where its zeroed slots read 0.
    const int system = planet.get(kSystem);
    const ConstRecordRef<StarRecord> star = record<StarRecord>(image, system);
    return star && StarRecord::inUse(image, system) && star.get(StarRecord::kPlanetSlots, orbit) == index;
}

} // namespace kesr
