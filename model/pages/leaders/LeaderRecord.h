#pragma once

#include "core/Bytes.h"

namespace kesr {

// One leader (59 bytes): a ship officer or a colony leader.
class LeaderRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 59;
    static constexpr std::size_t kName = 0;
    static constexpr std::size_t kNameLength = 14;
    static constexpr std::size_t kTitle = 15;
    static constexpr std::size_t kTitleLength = 19;
    static constexpr std::size_t kProfession = 35;  // 0 ship officer, 1 colony leader
    static constexpr std::size_t kPost = 53;        // int16: star index of a colony leader, ship index of an officer
    static constexpr std::size_t kExperience = 36;  // int16, 0..9999
    static constexpr std::size_t kSkills = 38;      // 7 bytes of skill bits
    static constexpr std::size_t kSkillsLength = 7;
    static constexpr std::size_t kPortrait = 49;    // 0..66
    static constexpr std::size_t kHireCost = 50;    // units of 10 MC, 0..127
    static constexpr std::size_t kTurns = 55;       // waiting time or time to arrival
    static constexpr std::size_t kStatus = 57;      // signed (kStatus* values)
    static constexpr std::size_t kOwner = 58;       // player number, 255 for none
    static constexpr std::int8_t kStatusDead = -2;
    static constexpr std::int8_t kStatusAvailable = -1;
    static constexpr std::int8_t kStatusOfficerPool = 0;
    static constexpr std::int8_t kStatusAssigned = 1;
    static constexpr std::int8_t kStatusWaitingForHire = 4;
    static constexpr std::int8_t kStatusLost = 5;
    static constexpr std::uint8_t kNoOwner = 255;
    static constexpr std::uint8_t kShipOfficer = 0;
    static constexpr std::uint8_t kColonyLeader = 1;

    using RecordView::RecordView;

    std::uint8_t profession() const { return u8(kProfession); }
    std::int16_t post() const { return i16(kPost); }
    void setPost(std::int16_t post) const { setI16(kPost, post); }
};

} // namespace kesr
