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
    static constexpr std::uint8_t kShipOfficer = 0;
    static constexpr std::uint8_t kColonyLeader = 1;

    using RecordView::RecordView;

    std::uint8_t profession() const { return u8(kProfession); }
    std::int16_t post() const { return i16(kPost); }
    void setPost(std::int16_t post) const { setI16(kPost, post); }
};

} // namespace kesr
