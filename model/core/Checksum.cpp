#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Checksum.h"

namespace kesr {

namespace {

// CRC-16/GENIBUS: polynomial 0x1021, most significant bit first, start 0xFFFF,
// final exclusive-or 0xFFFF.
constexpr std::uint16_t kPolynomial = 0x1021;

// Table k gives the remainder of a byte followed by k zero bytes, so eight
// bytes are folded in with eight independent lookups (slicing by eight).
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ kPolynomial : crc << 1);
        t[0][i] = crc;
    }
    for (std::size_t k = 1; k < t.size(); ++k)
        for (unsigned i = 0; i < 256; ++i) {
            const std::uint16_t prev = t[k - 1][i];
            t[k][i] = static_cast<std::uint16_t>((prev << 8) ^ t[0][prev >> 8]);
        }
    return t;
}

constexpr Tables kTables = makeTables();

inline std::uint16_t step(std::uint16_t crc, std::uint8_t b)
{
    return static_cast<std::uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ b) & 0xFF]);
}

} // namespace

std::uint16_t checksumBytewise(ConstByteSpan bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes)
        crc = step(crc, b);
    return static_cast<std::uint16_t>(crc ^ 0xFFFF);
}

std::uint16_t checksum(ConstByteSpan bytes)
{
    std::uint16_t crc = 0xFFFF;
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    // Plain pointers into the tables: an instrumented build does not always inline
    // the arrays' operator[], and this loop runs over every byte of every save.
    const std::uint16_t* t[8];
    for (std::size_t k = 0; k < 8; ++k)
        t[k] = kTables[k].data();
    for (; n >= 8; n -= 8, p += 8) {
        // The register's two bytes meet the first two of the eight.
        crc = static_cast<std::uint16_t>(t[7][p[0] ^ (crc >> 8)] ^ t[6][p[1] ^ (crc & 0xFF)] ^ t[5][p[2]] ^ t[4][p[3]]
            ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
    }
    for (; n > 0; --n, ++p)
        crc = step(crc, *p);
    return static_cast<std::uint16_t>(crc ^ 0xFFFF);
}

} // namespace kesr
