#pragma once

#include <cstdint>
#include <vector>

#include "records/Record.h"
#include "records/ShipRecord.h"

namespace kesr {

// One colony or outpost (361 bytes). The walk visits all 250 records; a
// record is in use unless its owner is kFree.
struct ColonyRecord : RecordKind<RecordLayout{605, 361, 250}> {
    static constexpr Field<std::uint8_t> kOwner{0}; // player number; kFree marks a free record
    static constexpr Field<std::uint8_t> kReserved1{1};
    static constexpr Field<std::int16_t> kPlanet{2};
    static constexpr Field<std::int16_t> kReserved4{4};
    static constexpr Field<std::uint8_t> kKind{6}; // kColony, kOutpost; kNotAHome does not count as a home
    static constexpr Field<std::uint8_t> kPopulation{10};
    static constexpr Field<std::uint8_t> kClimateCopy{226};
    static constexpr ArrayField<std::int16_t> kBuildList{277, 8}; // -(kBuildShipBase + n) is ship n, -1 empty
    static constexpr Field<std::uint8_t> kBattleStation{318};
    static constexpr Field<std::uint8_t> kCapitalMarker{319};
    static constexpr Field<std::uint8_t> kPopulationBonus{325}; // 1: two more for the maximum population
    static constexpr Field<std::uint8_t> kStarBase{350};
    static constexpr Field<std::uint8_t> kStarFortress{351};

    static constexpr std::uint8_t kFree = 255;
    static constexpr std::uint8_t kColony = 0;
    static constexpr std::uint8_t kOutpost = 1;
    static constexpr std::uint8_t kNotAHome = 255;
    static constexpr std::int16_t kEmptyEntry = -1;
    static constexpr int kBuildShipBase = 100;

    static bool inUse(const SaveImage& image, int index)
    {
        const ConstRecordRef<ColonyRecord> colony = record<ColonyRecord>(image, index);
        return colony && colony.get(kOwner) != kFree;
    }

    // The empty record: bytes 0..5 are 255 (owner free, planet -1), all others 0.
    static void makeFree(RecordRef<ColonyRecord> colony)
    {
        colony.zero();
        colony.set(kOwner, kFree);
        colony.set(kReserved1, 255);
        colony.set(kPlanet, -1);
        colony.set(kReserved4, -1);
    }

    // The ship a build-list entry names, or -1.
    static int builtShip(std::int16_t entry)
    {
        const int ship = -entry - kBuildShipBase;
        return ship >= 0 && ship < ShipRecord::kLayout.capacity ? ship : -1;
    }
    // The build-list entry that names ship `ship`.
    static std::int16_t buildEntry(int ship) { return static_cast<std::int16_t>(-(kBuildShipBase + ship)); }

    // Empties the entry naming ship `ship`; from the first empty entry on, the
    // others then move up in order. False when no entry names the ship.
    static bool dropFromBuildList(RecordRef<ColonyRecord> colony, int ship)
    {
        const std::int16_t entry = buildEntry(ship);
        const int n = kBuildList.count;
        int found = -1;
        for (int i = 0; i < n && found < 0; ++i)
            if (colony.get(kBuildList, i) == entry)
                found = i;
        if (found < 0)
            return false;
        colony.set(kBuildList, found, kEmptyEntry);
        int firstEmpty = -1;
        for (int i = 0; i < n && firstEmpty < 0; ++i)
            if (colony.get(kBuildList, i) == kEmptyEntry)
                firstEmpty = i;
        std::vector<std::int16_t> kept;
        for (int i = firstEmpty; i < n; ++i)
            if (colony.get(kBuildList, i) != kEmptyEntry)
                kept.push_back(colony.get(kBuildList, i));
        for (int i = firstEmpty; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - firstEmpty);
            colony.set(kBuildList, i, k < kept.size() ? kept[k] : kEmptyEntry);
        }
        return true;
    }

    static constexpr FieldInfo kFields[] = {
        describe("owner", kOwner, "player number; 255 marks a free record"),
        describe("reserved_1", kReserved1, "255 in an empty record"),
        describe("planet", kPlanet, "planet the colony stands on, -1 for none"),
        describe("reserved_4", kReserved4, "-1 in an empty record"),
        describe("kind", kKind, "0 colony, 1 outpost; 255 does not count as a home"),
        describe("population", kPopulation, "population"),
        describe("climate_copy", kClimateCopy, "copy of the planet's climate"),
        describe("build_list", kBuildList, "entries; -(100 + n) is ship n under construction, -1 empty"),
        describe("battle_station", kBattleStation, "1: a battle station"),
        describe("capital_marker", kCapitalMarker, "1 on the colony of the capital"),
        describe("population_bonus", kPopulationBonus, "1: the maximum population grows by two"),
        describe("star_base", kStarBase, "1: a star base"),
        describe("star_fortress", kStarFortress, "1: a star fortress"),
    };
};

static_assert(fieldsFit<ColonyRecord>());

} // namespace kesr
