#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/CharTables.h"

namespace kesr {

inline constexpr int kSlotCount = 10;

// One row of the save-slot chooser, as read from the file; slotRowTexts words it in
// the language in use.
struct SlotSummary {
    std::filesystem::path path;
    int slotNumber = -1;                 // 1..10, or -1 for an empty slot
    std::array<std::uint8_t, 37> name{}; // cleaned, in display characters
    std::int32_t money = 0;              // treasury of the first player
    std::int32_t starDate = 0;

    bool empty() const { return slotNumber < 0; }
    std::string nameText() const; // the name up to its terminator
};

class LanguageTable;

// The pieces of a chooser row, in Windows-1252: "01:", the name (or "<Leer>"),
// the star date and the money with the language's thousands separator; the last two
// are empty for an empty slot.
struct SlotRowTexts {
    std::string number;
    std::string name;
    std::string starDate;
    std::string money;
};
SlotRowTexts slotRowTexts(const SlotSummary& slot, int index, const LanguageTable& texts);

// The file of slot n (1..10) in a folder: save<n>.gam in any letter case;
// save<n>.gam itself when no such file exists.
std::filesystem::path slotPath(const std::filesystem::path& folder, int n);

// Reads one slot; empty unless the file is exactly one save long.
SlotSummary readSlotSummary(const std::filesystem::path& file, int n, const CharTables& tables);

std::array<SlotSummary, kSlotCount> readSlots(const std::filesystem::path& folder, const CharTables& tables);

// The longest folder text the chooser takes: a path as long as the system allows
// (4096 bytes with the terminating zero on Linux).
inline constexpr std::size_t kMaxFolderText = 4095;

// A folder text as the chooser compares it: without a trailing separator.
std::string normalizedFolderText(std::string text);
// Whether two folder texts name the same folder for the chooser: exactly, as folders
// that differ in letter case are different folders here (the slot files in it are
// still found in any letter case).
bool sameFolderText(const std::string& a, const std::string& b);

} // namespace kesr
