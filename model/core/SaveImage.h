#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Bytes.h"

namespace kesr {

// The whole save file held in memory. Every page edits it in place.
class SaveImage {
public:
    static constexpr std::size_t kSize = 208000;
    static constexpr std::uint8_t kFormatByte = 224;

    // Fixed fields outside the record tables.
    static constexpr std::size_t kFormat = 0;
    static constexpr std::size_t kSaveName = 4;
    static constexpr std::size_t kSaveNameLength = 37;   // 36 characters and the terminator
    static constexpr std::size_t kStarDate = 41;         // star date times ten
    static constexpr std::size_t kColonyCount = 603;
    static constexpr std::size_t kPlanetCount = 90855;
    static constexpr std::size_t kStarCount = 96977;
    static constexpr std::size_t kPlayerCount = 109068;
    static constexpr std::int32_t kFirstStarDate = 34999; // turn = star date value - this

    SaveImage() : m_bytes(kSize, 0) { }

    ByteSpan bytes() { return m_bytes; }
    ConstByteSpan bytes() const { return m_bytes; }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }

    // Player count as stored; records() clamps it to the table before use.
    int playerCount() const { return readI16(m_bytes, kPlayerCount); }
    std::int32_t starDate() const { return readI32(m_bytes, kStarDate); }

    bool operator==(const SaveImage&) const = default;

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace kesr
