#pragma once

#include <cstdint>

#include "core/Bytes.h"

namespace kesr {

// Flag n of an array is bit n % 8 of byte n / 8.

// 1 << n, or every bit but n when inverted.
std::uint32_t bitMask(int n, bool inverted);
// Sets or clears flag n; nothing happens outside the array.
void setFlag(ByteSpan flags, int n, bool clear = false);
// State of flag n for the 40-flag arrays; false for n outside 0..39 or the array.
bool testFlag(ConstByteSpan flags, int n);
// Number of the n-th set flag (from 1; n <= 0 means the first), or -1.
int findNthSetFlag(ConstByteSpan flags, int n);

} // namespace kesr
