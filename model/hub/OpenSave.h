#pragma once

#include <cstdint>
#include <string>

#include "core/CharTables.h"
#include "core/LanguageTable.h"
#include "core/SaveImage.h"

namespace kesr {

// What the hub does to a freshly read image before anyone edits it: names to
// display form, the save name cleaned, both tables compacted with force.
void prepareOpenedImage(SaveImage& image, const CharTables& tables);

// What a save writes: the tables compacted without force (this may change the
// image itself), then a copy with its names back in the game's set.
SaveImage imageForSaving(SaveImage& image, const CharTables& tables);
// The same into an image the caller keeps (no new 208000-byte block).
void copyForSaving(SaveImage& image, const CharTables& tables, SaveImage& into);

// What the hub's help bar says when it opens a save whose records the check finds
// errors in ("-1 civilizations" on the summary would otherwise go unexplained):
// how many, and the menu that leads to the check window. Empty for a sound save.
std::string openingCheckNotice(const SaveImage& image, const LanguageTable& texts);

} // namespace kesr
