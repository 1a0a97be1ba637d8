#pragma once

#include <cstdint>

#include "core/Bytes.h"
#include "core/SaveImage.h"

namespace kesr {

// CRC-16/GENIBUS; only used to learn whether an image changed, never stored.
std::uint16_t checksum(ConstByteSpan bytes);
// The same value one byte at a time, through the single 256-entry table: the
// reference the faster form is held against.
std::uint16_t checksumBytewise(ConstByteSpan bytes);
inline std::uint16_t checksum(const SaveImage& image) { return checksum(image.bytes()); }

} // namespace kesr
