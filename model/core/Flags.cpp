/*
 * Bit helpers over byte arrays and 32-bit masks; each function checks its index before touching
 * the span and returns a neutral result when the index is out of range.
 */
#include "core/Flags.h"

namespace kesr {

std::uint32_t bitMask(int n, bool inverted)
{
    // Out of range means no bit is set, so the plain mask is 0 and the inverted mask has every bit
    // set.
    if (n < 0 || n > 31)
        return inverted ? 0xFFFFFFFFu : 0u;
    const std::uint32_t mask = 1u << n;
    return inverted ? ~mask : mask;
}

void setFlag(ByteSpan flags, int n, bool clear)
{
    if (n < 0 || static_cast<std::size_t>(n) >= 8 * flags.size())
        return;
    auto& byte = flags[static_cast<std::size_t>(n / 8)];
    const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
    byte = clear ? static_cast<std::uint8_t>(byte & ~bit) : static_cast<std::uint8_t>(byte | bit);
}

bool testFlag(ConstByteSpan flags, int n)
{
    // The 40-flag bound applies even when the span holds more bytes.
    if (n < 0 || n >= 40 || static_cast<std::size_t>(n) >= 8 * flags.size())
        return false;
    return ((flags[static_cast<std::size_t>(n / 8)] >> (n % 8)) & 1) != 0;
}

// Scans from bit 0 of byte 0 upward; n = 3 returns the index of the third set bit.
int findNthSetFlag(ConstByteSpan flags, int n)
{
    if (n < 1)
        n = 1;
    int seen = 0;
    for (std::size_t i = 0; i < 8 * flags.size(); ++i)
        if (((flags[i / 8] >> (i % 8)) & 1) != 0)
            if (++seen == n)
                return static_cast<int>(i);
    return -1;
}

} // namespace kesr
