#pragma once

#include "core/Bytes.h"

namespace kesr {

// One ship (129 bytes).
class ShipRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 129;
    static constexpr std::size_t kName = 0;
    static constexpr std::size_t kNameLength = 14;
    static constexpr std::size_t kOwner = 99;     // 0..7 a civilization, 8..14 the game's own forces
    static constexpr std::size_t kStatus = 100;   // 3, 5 and 7 mark free records
    static constexpr std::size_t kLocation = 101; // int16: status * 500 + star index (not for status 6)
    static constexpr std::size_t kEmptyMarker = 116; // int16, -1 in a free record
    static constexpr std::size_t kNameField = 16;   // the whole name field, 15 characters and NUL
    static constexpr std::size_t kHullSize = 16;    // 0..5
    static constexpr std::size_t kShipType = 17;    // 0 military, 1 colony, 2 transport, 3 guardian, 4 outpost
    static constexpr std::size_t kShield = 18;      // 0..5
    static constexpr std::size_t kDrive = 19;       // 0..6
    static constexpr std::size_t kComputer = 21;    // 0..5
    static constexpr std::size_t kArmour = 22;      // 0..6
    static constexpr std::size_t kSpecialSystems = 23;  // 5 bytes of bits; bit 0 alone: none fitted
    static constexpr std::size_t kSpecialSystemsLength = 5;
    static constexpr std::size_t kWeaponSlots = 28; // 8 slots of 8 bytes
    static constexpr std::size_t kWeaponSlotSize = 8;
    static constexpr int kWeaponSlotCount = 8;
    static constexpr std::size_t kSlotWeapon = 0;        // int16, 0 empty, 1..45
    static constexpr std::size_t kSlotCount = 2;
    static constexpr std::size_t kSlotIntact = 3;        // never more than the count
    static constexpr std::size_t kSlotArc = 4;           // firing arc bits
    static constexpr std::size_t kSlotModifications = 5; // uint16, bits 1..14
    static constexpr std::size_t kSlotAmmunition = 7;
    static constexpr std::size_t kPicture = 92;
    static constexpr std::size_t kBuilder = 93;     // owner code of the builder
    static constexpr std::size_t kBuildCost = 94;   // uint16
    static constexpr std::size_t kDesignDate = 97;  // uint16, star date times ten
    static constexpr std::size_t kDesignSize = 99;  // bytes 0..98 are the design (also held by the player record)
    static constexpr std::size_t kX = 103;          // int16, map units
    static constexpr std::size_t kY = 105;          // int16, map units
    static constexpr std::size_t kNavigatorInGroup = 107;
    static constexpr std::size_t kSpeed = 108;
    static constexpr std::size_t kFlightTime = 109;
    static constexpr std::size_t kCrewLevel = 113;  // 0..4
    static constexpr std::size_t kCrewExperience = 114; // uint16, 0..500
    static constexpr std::size_t kCommander = 116;  // int16, leader index, -1 none
    static constexpr std::size_t kAiMission = 127;  // meaningful for computer players only
    static constexpr std::size_t kJustCompleted = 128;

    static constexpr std::uint8_t kInOrbit = 0;
    static constexpr std::uint8_t kInHyperspace = 1;
    static constexpr std::uint8_t kLeaving = 2;
    static constexpr std::uint8_t kDestroyed = 4;
    static constexpr std::uint8_t kFreeStatus = 5;
    static constexpr std::uint8_t kStatusWithoutStar = 6;
    static constexpr int kStatusStride = 500;

    // Owner codes beyond the civilizations 0..7.
    static constexpr std::uint8_t kOwnerAntaraner = 8;
    static constexpr std::uint8_t kOwnerGuardian = 9;
    static constexpr std::uint8_t kOwnerFirstMonster = 10;
    static constexpr std::uint8_t kOwnerLastMonster = 14;

    using RecordView::RecordView;

    static bool isFreeStatus(std::uint8_t status) { return status == 3 || status == 5 || status == 7; }
    bool inUse() const { return !isFreeStatus(status()); }
    std::uint8_t owner() const { return u8(kOwner); }
    std::uint8_t status() const { return u8(kStatus); }
    void setStatus(std::uint8_t status) const { setU8(kStatus, status); }
    std::int16_t location() const { return i16(kLocation); }
    void setLocation(std::int16_t location) const { setI16(kLocation, location); }
    ByteSpan name() const { return field(kName, kNameLength); }

    // Writes the empty-record template over the whole record.
    void clear() const
    {
        for (auto& b : bytes())
            b = 0;
        setStatus(kFreeStatus);
        setLocation(-1);
        setI16(kEmptyMarker, -1);
    }
};

} // namespace kesr
