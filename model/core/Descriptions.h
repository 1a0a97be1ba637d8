#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesr {

class LanguageTable;
struct ProgramPaths;

// Long descriptions (technologies, leader skills, abilities), one per key of the
// reading page's own key list. Entries without a description stay empty.
struct Descriptions {
    bool opened = false;            // false: the file could not be opened
    std::vector<std::string> texts; // parallel to the key list
};

inline constexpr std::size_t kDescriptionLinePiece = 1298;
inline constexpr std::size_t kDescriptionCapacity = 1299;

Descriptions readDescriptions(const std::filesystem::path& file, const std::vector<std::string>& keys);
Descriptions parseDescriptions(std::string_view text, const std::vector<std::string>& keys);

// The description file of the language `texts` holds: the file its section names
// (DescriptionFile) in the program folder, else the page's path text `pathText`
// ("%sKesr_DescGer.lng") with the program folder put in.
std::string descriptionFilePath(const ProgramPaths& paths, const LanguageTable& texts, int pathText);

// A page's descriptions from that file. When it cannot be opened every description
// is the page's failure text `failureText`; a failure text written for the German
// file names the file that was sought instead.
Descriptions readPageDescriptions(const ProgramPaths& paths, const LanguageTable& texts, int pathText, int failureText,
    const std::vector<std::string>& keys);

// The description file a language reads when its section names none.
inline constexpr std::string_view kGermanDescriptionFile = "Kesr_DescGer.lng";

} // namespace kesr
