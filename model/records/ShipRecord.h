#pragma once

#include <cstdint>
#include <string_view>

#include "records/Record.h"

namespace kesr {

// One ship with its whole design (129 bytes). The walk visits all 500 records;
// the statuses 3, 5 and 7 mark free records.
struct ShipRecord : RecordKind<RecordLayout{139096, 129, 500}> {
    static constexpr Name kName{0, 15}; // all 15 characters are converted
    static constexpr Field<std::uint8_t> kHullSize{16};
    static constexpr Field<std::uint8_t> kShipType{17}; // kMilitary .. kOutpostShip
    static constexpr Field<std::uint8_t> kShield{18};
    static constexpr Field<std::uint8_t> kDrive{19};
    static constexpr Field<std::uint8_t> kReserved20{20};
    static constexpr Field<std::uint8_t> kComputer{21};
    static constexpr Field<std::uint8_t> kArmour{22};
    static constexpr Bytes kSpecialSystems{23, 5}; // bit n: special system n; bit 0 alone: none

    // The eight weapon slots of 8 bytes from 28.
    static constexpr ArrayField<std::int16_t> kSlotWeapon{28, 8, 8}; // 0 empty, 1..45
    static constexpr BoundedArrayField<std::uint8_t> kSlotCount{{30, 8, 8}, 0, 99};
    static constexpr ArrayField<std::uint8_t> kSlotIntact{31, 8, 8};         // never more than the count
    static constexpr ArrayField<std::uint8_t> kSlotArc{32, 8, 8};            // lowest set bit names the arc
    static constexpr ArrayField<std::uint16_t> kSlotModifications{33, 8, 8}; // bit m (1..14): modification m
    static constexpr BoundedArrayField<std::uint8_t> kSlotAmmunition{{35, 8, 8}, 0, 100}; // 0: none used

    static constexpr BoundedField<std::uint8_t> kPicture{{92}, 0, 254};
    static constexpr Field<std::uint8_t> kBuilder{93};
    static constexpr BoundedField<std::uint16_t> kBuildCost{{94}, 0, 65535};
    static constexpr Field<std::uint8_t> kReserved96{96};
    static constexpr Field<std::uint16_t> kDesignDate{97}; // star date times ten
    static constexpr Field<std::int8_t> kOwner{99};        // owner code
    static constexpr Field<std::uint8_t> kStatus{100};     // kInOrbit .. kBeingBuilt; 3, 5, 7 free
    static constexpr Field<std::int16_t> kPlace{101};      // star + kStatusStride x status, -1 for none
    static constexpr Field<std::int16_t> kX{103};          // map units, 0..galaxy width
    static constexpr Field<std::int16_t> kY{105};          // map units, 0..galaxy height
    static constexpr Field<std::uint8_t> kNavigatorInGroup{107};
    static constexpr BoundedField<std::uint8_t> kSpeed{{108}, 0, 255};
    static constexpr BoundedField<std::uint8_t> kFlightTime{{109}, 1, 255};
    static constexpr Field<std::uint8_t> kShieldDamage{110};
    static constexpr Field<std::uint8_t> kDriveDamage{111};
    static constexpr Field<std::uint8_t> kComputerDamage{112};
    static constexpr Field<std::uint8_t> kCrewLevel{113};
    static constexpr BoundedField<std::uint16_t> kCrewExperience{{114}, 0, 500};
    static constexpr Field<std::int16_t> kCommander{116};  // leader, kNoCommander for none
    static constexpr Bytes kDamagedSpecialSystems{118, 5}; // bit n: special system n is destroyed
    static constexpr Field<std::int16_t> kArmourDamage{123};
    static constexpr Field<std::int16_t> kStructureDamage{125};
    static constexpr BoundedField<std::uint8_t> kAiMission{{127}, 0, 255}; // for computer players' ships
    static constexpr Field<std::uint8_t> kJustCompleted{128};              // 1: just completed

    static constexpr std::size_t kConvertedNameLength = 15;
    static constexpr std::size_t kDesignSize = 99; // bytes 0..98 are the design
    static constexpr int kWeaponSlots = 8;
    static constexpr int kSpecialSystemBits = 39; // bit 0 marker, systems 1..38

    // Statuses.
    static constexpr std::uint8_t kInOrbit = 0;
    static constexpr std::uint8_t kInHyperspace = 1;
    static constexpr std::uint8_t kLeaving = 2;
    static constexpr std::uint8_t kDestroyed = 4;
    static constexpr std::uint8_t kFreeStatus = 5;
    static constexpr std::uint8_t kBeingBuilt = 6;
    static constexpr int kStatusStride = 500;

    // Ship types.
    static constexpr std::uint8_t kMilitary = 0;
    static constexpr std::uint8_t kColonyShip = 1;
    static constexpr std::uint8_t kTransport = 2;
    static constexpr std::uint8_t kGuardianShip = 3;
    static constexpr std::uint8_t kOutpostShip = 4;

    // Owner codes beyond the civilizations 0..7.
    static constexpr int kLastCivilization = 7;
    static constexpr int kOwnerAntaraner = 8;
    static constexpr int kOwnerGuardian = 9;
    static constexpr int kOwnerFirstMonster = 10;
    static constexpr int kOwnerLastMonster = 14;

    static constexpr std::int16_t kNoCommander = -1;
    static constexpr std::int16_t kNoPlace = -1;

    // Free records by the walk's rule.
    static constexpr bool isFreeStatus(int status) { return status == 3 || status == 5 || status == 7; }
    // Whether a status holds a ship when a free record is looked for (every other one is free).
    static constexpr bool holdsShip(int status)
    {
        return status == kInOrbit || status == kInHyperspace || status == kLeaving || status == kDestroyed
            || status == kBeingBuilt;
    }

    static bool inUse(const SaveImage& image, int index)
    {
        const ConstRecordRef<ShipRecord> ship = record<ShipRecord>(image, index);
        return ship && !isFreeStatus(ship.get(kStatus));
    }

    // The empty record: zero but for the free status, no place and no commander.
    static void makeFree(RecordRef<ShipRecord> ship)
    {
        ship.zero();
        ship.set(kStatus, kFreeStatus);
        ship.set(kPlace, kNoPlace);
        ship.set(kCommander, kNoCommander);
    }

    // A new ship: "Schiff 000", a battleship with a nuclear drive and titanium armour, owner 0 in orbit at system 0.
    static void makeNew(RecordRef<ShipRecord> ship)
    {
        ship.zero();
        ship.setText(kName, std::string_view("Schiff 000"));
        ship.set(kHullSize, 3);
        ship.set(kDrive, 1);
        ship.set(kArmour, 1);
        ship.set(kCommander, kNoCommander);
    }

    static constexpr FieldInfo kFields[] = {
        describe("name", kName, "name of the ship, 15 characters"),
        describe("hull_size", kHullSize, "0 frigate .. 5 doom star"),
        describe("ship_type", kShipType, "0 military, 1 colony, 2 transport, 3 guardian, 4 outpost"),
        describe("shield", kShield, "0 none .. 5 class X"),
        describe("drive", kDrive, "0 none .. 6 interphased"),
        describe("reserved_20", kReserved20, "not used"),
        describe("computer", kComputer, "0 none .. 5 molecular"),
        describe("armour", kArmour, "0 none .. 6 xentronium"),
        describe("special_systems", kSpecialSystems, "bit n: special system n fitted; bit 0 alone: none"),
        describe("slot_weapon", kSlotWeapon, "weapon of each slot, 0 empty"),
        describe("slot_count", kSlotCount, "weapons mounted in each slot"),
        describe("slot_intact", kSlotIntact, "weapons of each slot not destroyed"),
        describe("slot_arc", kSlotArc, "firing arc bits of each slot"),
        describe("slot_modifications", kSlotModifications, "bit m: modification m of each slot"),
        describe("slot_ammunition", kSlotAmmunition, "shots carried by each slot, 0 none used"),
        describe("picture", kPicture, "appearance number"),
        describe("builder", kBuilder, "owner code of the builder"),
        describe("build_cost", kBuildCost, "cost last paid for building or refitting"),
        describe("reserved_96", kReserved96, "not used"),
        describe("design_date", kDesignDate, "star date of the design times ten"),
        describe("owner", kOwner, "0..7 a civilization, 8 Antaraner, 9 guardian, 10..14 monsters"),
        describe("status", kStatus, "0 orbit, 1 hyperspace, 2 leaving, 4 destroyed, 6 being built; 3, 5, 7 free"),
        describe("place", kPlace, "star system + 500 x status, -1 for none"),
        describe("x", kX, "X position in map units"),
        describe("y", kY, "Y position in map units"),
        describe("navigator_in_group", kNavigatorInGroup, "1: a navigator travels with the fleet"),
        describe("speed", kSpeed, "parsecs per turn of the fleet"),
        describe("flight_time", kFlightTime, "turns to arrival"),
        describe("shield_damage", kShieldDamage, "per cent of the shield lost"),
        describe("drive_damage", kDriveDamage, "per cent of the drive lost"),
        describe("computer_damage", kComputerDamage, "points of computer strength lost"),
        describe("crew_level", kCrewLevel, "0 recruits .. 4 ultra elite"),
        describe("crew_experience", kCrewExperience, "experience of the crew"),
        describe("commander", kCommander, "leader commanding the ship, -1 for none"),
        describe("damaged_special_systems", kDamagedSpecialSystems, "bit n: special system n destroyed"),
        describe("armour_damage", kArmourDamage, "armour points lost"),
        describe("structure_damage", kStructureDamage, "structure points lost"),
        describe("ai_mission", kAiMission, "mission type of a computer player's ship"),
        describe("just_completed", kJustCompleted, "1: the ship has just been completed"),
    };
};

static_assert(fieldsFit<ShipRecord>());

} // namespace kesr
