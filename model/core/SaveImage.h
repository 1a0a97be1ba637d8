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
    // The first byte names the file's format; the game writes kSaveFormat there.
    static constexpr std::size_t kFormatOffset = 0;
    static constexpr std::uint8_t kSaveFormat = 224;

    SaveImage()
        : m_bytes(kSize, 0)
    {
    }

    ByteSpan bytes() { return m_bytes; }
    ConstByteSpan bytes() const { return m_bytes; }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }

    bool operator==(const SaveImage&) const = default;

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace kesr
