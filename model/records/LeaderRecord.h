#pragma once

#include <cstdint>

#include "records/Record.h"

namespace kesr {

// One leader (59 bytes): a ship officer or a colony leader. The walk visits all
// 67 records, every one in use.
struct LeaderRecord : RecordKind<RecordLayout{105115, 59, 67}> {
    static constexpr Name kName{0, 14};
    static constexpr Name kTitle{15, 19};
    static constexpr Field<std::uint8_t> kProfession{35}; // kShipOfficer, kColonyLeader
    static constexpr BoundedField<std::int16_t> kExperience{{36}, 0, 9999};
    static constexpr Bytes kSkills{38, 7}; // bit b: skill b (0..55)
    static constexpr Field<std::uint8_t> kReserved45{45};
    static constexpr Field<std::uint8_t> kPortrait{49};
    static constexpr BoundedField<std::uint8_t> kHireCost{{50}, 0, 127};
    static constexpr Field<std::int16_t> kLocation{53}; // ship of an officer, system of a colony leader; -1 none
    static constexpr Field<std::uint8_t> kTurns{55};
    static constexpr Field<std::int8_t> kStatus{57};   // kDead .. kLost
    static constexpr Field<std::int8_t> kEmployer{58}; // player number, kNoEmployer for none

    // Professions.
    static constexpr std::uint8_t kShipOfficer = 0;
    static constexpr std::uint8_t kColonyLeader = 1;

    // Statuses.
    static constexpr std::int8_t kDead = -2;
    static constexpr std::int8_t kAvailable = -1;
    static constexpr std::int8_t kOfficerPool = 0;
    static constexpr std::int8_t kAssigned = 1;
    static constexpr std::int8_t kWaitingForHire = 4;
    static constexpr std::int8_t kLost = 5; // a hero waiting in a star system

    static constexpr std::int8_t kNoEmployer = -1;
    static constexpr std::int16_t kNoLocation = -1;
    static constexpr int kPortraits = 67;
    static constexpr int kSkillBits = 56;

    static constexpr FieldInfo kFields[] = {
        describe("name", kName, "name of the leader, 14 characters"),
        describe("title", kTitle, "title, 19 characters"),
        describe("profession", kProfession, "0 ship officer, 1 colony leader"),
        describe("experience", kExperience, "experience points"),
        describe("skills", kSkills, "bit b: skill b"),
        describe("reserved_45", kReserved45, "restored together with the skills"),
        describe("portrait", kPortrait, "portrait 0..66"),
        describe("hire_cost", kHireCost, "hire cost in units of 10 MC"),
        describe("location", kLocation, "ship of an officer or system of a colony leader, -1 for none"),
        describe("turns", kTurns, "waiting time or time to arrival"),
        describe("status", kStatus, "-2 dead, -1 available, 0 officer pool, 1 assigned, 4 waiting for hire, 5 lost"),
        describe("employer", kEmployer, "player who employs the leader, -1 for none"),
    };
};

static_assert(fieldsFit<LeaderRecord>());

} // namespace kesr
