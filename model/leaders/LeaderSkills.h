#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveImage.h"

namespace kesr {
class LanguageTable;
}

namespace kesr::leaders {

// How a row of the skill list shows its value; also picks the value's format
// (text kValueFormats + kind) and unit (text kValueUnits + kind).
enum class SkillKind : int {
    Blank = -2,
    Header = -1,
    Plain = 0,        // "%i"
    Percent = 1,      // "%i" "%"
    PlusPercent = 2,  // "+%i" "%"
    MinusPercent = 3, // "-%i" "%"
    PlusMoney = 4,    // "+%i" "MC", a fixed amount
    MinusMoney = 5,   // "-%i" "MC"
};

// One row of a profession's skill list. A skill row names one bit of the skill
// set; the even bit of a pair is the normal form, the odd one the expert form.
struct SkillRow {
    int bit = -1;      // -1 for headers and blank rows
    int nameText = -1; // header or skill name
    int icon = -1;     // icon cell and description index, 0..26
    SkillKind kind = SkillKind::Blank;
    double factor = 0.0;

    bool isSkill() const { return bit >= 0; }
};

inline constexpr int kSkillIcons = 27;
inline constexpr int kColonyLeaderRows = 41;
inline constexpr int kShipOfficerRows = 39;
inline constexpr int kValueFormats = 2105;
inline constexpr int kValueUnits = 2111;

// The rows of the skill list of `profession` (0 ship officer, 1 colony leader);
// the ship officers' list for any other byte.
std::span<const SkillRow> skillRows(int profession);

// Rank level of an experience: how many of the thresholds 60, 150, 300, 500 it reaches.
int rankLevel(int experience);
// The experience that rank `level` (0..4) sets.
int rankExperience(int level);
inline constexpr int kRanks = 5;

// The value a skill row shows at rank `level`.
int skillValue(const SkillRow& row, int level);

// Whether bit `bit` (0..55) of a leader's skill set is on.
bool hasSkill(const SaveImage& image, int leader, int bit);

// Selected skills of a profession's list: before its second header the common
// skills, after it the profession's own.
struct SkillCounts {
    int common = 0;
    int special = 0;
    int total() const { return common + special; }
};
SkillCounts countSkills(const SaveImage& image, int leader);

// The seven skill bytes a preset stores: every skill of the profession, or none.
std::array<std::uint8_t, 7> allSkillsPreset(int profession);

// The row of `profession`'s list whose normal or expert name is `name` (as the
// language table gives it, Windows-1252), by its bit; none for an unknown name.
std::optional<int> skillBitByName(int profession, std::string_view name, const LanguageTable& texts);

// The keys of the skill descriptions in the description file, by icon.
const std::vector<std::string>& descriptionKeys();

// A description with the leader's name and the row's value put in: the first
// "%s" takes the name, the first "%i" the value, "%%" is a percent sign; every
// other character, another "%" too, stays as it stands. The text comes from a
// file beside the program and is never used as a format.
std::string describeSkill(std::string_view description, std::string_view leaderName, int value);

} // namespace kesr::leaders
