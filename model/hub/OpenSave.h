#pragma once

#include <cstdint>

#include "core/CharTables.h"
#include "core/SaveImage.h"

namespace kesr {

// What the hub does to a freshly read image before anyone edits it: names to
// display form, the save name cleaned, both tables compacted with force.
// Returns the checksum of the prepared image (the reference for unsaved changes).
std::uint16_t prepareOpenedImage(SaveImage& image, const CharTables& tables);

// What a save writes: the tables compacted without force (this may change the
// image itself), then a copy with its names back in the game's set.
SaveImage imageForSaving(SaveImage& image, const CharTables& tables);

} // namespace kesr
