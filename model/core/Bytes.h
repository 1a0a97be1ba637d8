#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace kesr {

using ByteSpan = std::span<std::uint8_t>;
using ConstByteSpan = std::span<const std::uint8_t>;

// Little-endian readers and writers. An access that does not fit inside the
// span reads 0 and writes nothing, so a bad offset can never touch memory
// outside the buffer it was given.
inline bool fits(ConstByteSpan b, std::size_t off, std::size_t width)
{
    return off <= b.size() && width <= b.size() - off;
}

inline std::uint8_t readU8(ConstByteSpan b, std::size_t off) { return fits(b, off, 1) ? b[off] : 0; }

inline std::int8_t readI8(ConstByteSpan b, std::size_t off) { return static_cast<std::int8_t>(readU8(b, off)); }

inline std::uint16_t readU16(ConstByteSpan b, std::size_t off)
{
    if (!fits(b, off, 2))
        return 0;
    return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8));
}

inline std::int16_t readI16(ConstByteSpan b, std::size_t off) { return static_cast<std::int16_t>(readU16(b, off)); }

inline std::uint32_t readU32(ConstByteSpan b, std::size_t off)
{
    if (!fits(b, off, 4))
        return 0;
    return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8)
        | (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

inline std::int32_t readI32(ConstByteSpan b, std::size_t off) { return static_cast<std::int32_t>(readU32(b, off)); }

inline void writeU8(ByteSpan b, std::size_t off, std::uint8_t v)
{
    if (fits(b, off, 1))
        b[off] = v;
}

inline void writeU16(ByteSpan b, std::size_t off, std::uint16_t v)
{
    if (!fits(b, off, 2))
        return;
    b[off] = static_cast<std::uint8_t>(v);
    b[off + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeI16(ByteSpan b, std::size_t off, std::int16_t v) { writeU16(b, off, static_cast<std::uint16_t>(v)); }

inline void writeU32(ByteSpan b, std::size_t off, std::uint32_t v)
{
    if (!fits(b, off, 4))
        return;
    for (std::size_t i = 0; i < 4; ++i)
        b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void writeI32(ByteSpan b, std::size_t off, std::int32_t v) { writeU32(b, off, static_cast<std::uint32_t>(v)); }

// The text of a NUL-terminated name field (the whole field when it holds no NUL).
inline std::string fieldText(ConstByteSpan field)
{
    return std::string(field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0}));
}

} // namespace kesr
