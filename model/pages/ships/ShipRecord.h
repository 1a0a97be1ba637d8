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

    static constexpr std::uint8_t kInOrbit = 0;
    static constexpr std::uint8_t kInHyperspace = 1;
    static constexpr std::uint8_t kLeaving = 2;
    static constexpr std::uint8_t kFreeStatus = 5;
    static constexpr std::uint8_t kStatusWithoutStar = 6;
    static constexpr int kStatusStride = 500;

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
