#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesr {

// Long descriptions (technologies, leader skills, abilities), one per key of the
// reading page's own key list. Entries without a description stay empty.
struct Descriptions {
    bool opened = false;               // false: the file could not be opened
    std::vector<std::string> texts;    // parallel to the key list
};

inline constexpr std::size_t kDescriptionLinePiece = 1298;
inline constexpr std::size_t kDescriptionCapacity = 1299;

Descriptions readDescriptions(const std::filesystem::path& file, const std::vector<std::string>& keys);
Descriptions parseDescriptions(std::string_view text, const std::vector<std::string>& keys);

} // namespace kesr
