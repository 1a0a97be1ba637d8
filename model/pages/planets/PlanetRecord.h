#pragma once

#include "core/Bytes.h"

namespace kesr {

// One planet (17 bytes).
class PlanetRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 17;
    static constexpr std::size_t kColony = 0;   // int16, -1 for none
    static constexpr std::size_t kSystem = 2;   // signed byte
    static constexpr std::size_t kOrbit = 3;    // signed byte, 0..4
    static constexpr std::size_t kKind = 4;     // 1 asteroid belt, 2 gas giant, 3 planet
    static constexpr std::uint8_t kNoSystem = 255;

    using RecordView::RecordView;

    std::int16_t colony() const { return i16(kColony); }
    int system() const { return i8(kSystem); }
    std::uint8_t systemByte() const { return u8(kSystem); }
    void setSystem(int system) const { setU8(kSystem, static_cast<std::uint8_t>(system)); }
    int orbit() const { return i8(kOrbit); }
    std::uint8_t kind() const { return u8(kKind); }

    void clear() const
    {
        for (auto& b : bytes())
            b = 0;
    }
};

} // namespace kesr
