#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/CharTables.h"

namespace kesr {

inline constexpr int kSlotCount = 10;

// One row of the save-slot chooser.
struct SlotSummary {
    std::filesystem::path path;
    int slotNumber = -1;                // 1..10, or -1 for an empty slot
    std::array<std::uint8_t, 37> name{}; // cleaned, in display characters
    std::string money;                  // with thousands separators
    std::int32_t starDate = 0;

    bool empty() const { return slotNumber < 0; }
    std::string nameText() const;       // the name up to its terminator
};

class LanguageTable;

// The pieces of a chooser row, in Windows-1252: "01:", the name (or "<Leer>"),
// the star date and the money; the last two are empty for an empty slot.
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

// A folder text as the chooser compares it: without a trailing separator.
std::string normalizedFolderText(std::string text);
// Whether two folder texts name the same folder for the chooser (letter case ignored).
bool sameFolderText(const std::string& a, const std::string& b);

} // namespace kesr
