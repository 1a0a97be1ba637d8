#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/SaveImage.h"

namespace kesr::demo {

// The demo game folder holds save1.gam .. save4.gam.
inline constexpr int kSlotCount = 4;
inline constexpr std::uint32_t kDefaultSeed = 1;
// The slot whose star and planet tables have gaps for the editor to close.
inline constexpr int kSlotWithGaps = 3;

// Number of civilizations in a slot (1..kSlotCount).
int playerCountOfSlot(int slot);

// The save of demo slot `slot` (1..kSlotCount) as the game would write it, names in
// the game's character set. The same slot and seed always give the same bytes.
SaveImage makeDemoSave(int slot, std::uint32_t seed = kDefaultSeed);

// A galaxy with every table full, as the hub holds it (names in display
// characters): 8 civilizations, 72 systems with 5 planets each, 250 colonies,
// 500 ships and 67 named leaders. For measuring what walks every table.
SaveImage makeFullGalaxy();

// "save1.gam" .. for slot 1 ..
std::string slotFileName(int slot);

// Writes every slot into `folder` (created if missing). Returns an error text, empty on success.
std::string writeDemoFolder(const std::filesystem::path& folder, std::uint32_t seed = kDefaultSeed);

} // namespace kesr::demo
