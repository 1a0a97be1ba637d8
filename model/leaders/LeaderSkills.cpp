/*
 * Describes each profession's skill list as rows, turns experience into rank levels and rank
 * levels into shown values, and reads, counts, looks up and describes a leader's skill bits.
 * skillRows builds both lists once, and countSkills, allSkillsPreset and skillBitByName all walk
 * the spans it returns. A list is a header, twenty common rows, a blank, a second header and the
 * profession's own rows: 41 rows for colony leaders, 39 for ship officers. A row's icon picks both
 * its name texts and its description key.
 */
#include "leaders/LeaderSkills.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/LanguageTable.h"
#include "records/Record.h"
#include "records/LeaderRecord.h"

namespace kesr::leaders {

namespace {

constexpr int kHeaderCommon = 2101;
constexpr int kHeaderColonyLeader = 2102;
constexpr int kHeaderShipOfficer = 2103;
// Icon i's normal name is text 2047 + 2i and its expert name the next text; navigator, icon 15,
// takes 2077 and 2078.
constexpr int kFirstSkillName = 2047; // normal and expert names in pairs, by icon

// A normal row and its expert row, bits b and b + 1.
struct Skill {
    int bit;
    int icon;
    SkillKind kind;
    double normal;
    double expert;
};

// Common skills use bits 0 to 19, while both profession tables start at bit 32, so bits 32 and up
// mean different skills for the two professions. In every table the expert factor is half again
// the normal one.
constexpr Skill kCommon[] = {
    {0, 0, SkillKind::Percent, 2, 3},         // assassin
    {2, 1, SkillKind::Plain, 2, 3},           // commando
    {4, 2, SkillKind::Plain, 10, 15},         // diplomat
    {6, 5, SkillKind::MinusMoney, 60, 90},    // famous
    {8, 14, SkillKind::PlusMoney, 10, 15},    // megawealth
    {10, 16, SkillKind::Plain, 2, 3},         // operations
    {12, 18, SkillKind::Plain, 5, 7.5},       // researcher
    {14, 22, SkillKind::PlusPercent, 2, 3},   // spy master
    {16, 24, SkillKind::PlusPercent, 2, 3},   // telepath
    {18, 25, SkillKind::PlusPercent, 10, 15}, // trader
};

constexpr Skill kColonyLeaderSkills[] = {
    {32, 4, SkillKind::MinusPercent, 10, 15}, // environmentalist
    {34, 6, SkillKind::PlusPercent, 10, 15},  // farming leader
    {36, 8, SkillKind::PlusPercent, 10, 15},  // financial leader
    {38, 11, SkillKind::Plain, 1, 1.5},       // instructor
    {40, 12, SkillKind::PlusPercent, 10, 15}, // labour leader
    {42, 13, SkillKind::PlusPercent, 10, 15}, // medicine
    {44, 19, SkillKind::PlusPercent, 10, 15}, // science leader
    {46, 21, SkillKind::PlusPercent, 5, 7.5}, // spiritual leader
    {48, 23, SkillKind::Plain, 2, 3},         // tactics
};

constexpr Skill kShipOfficerSkills[] = {
    {32, 3, SkillKind::Percent, 2, 3},    // engineer
    {34, 7, SkillKind::Plain, 5, 7.5},    // fighter pilot
    {36, 9, SkillKind::Plain, 5, 7.5},    // galactic lore
    {38, 10, SkillKind::Plain, 5, 7.5},   // helmsman
    {40, 15, SkillKind::Plain, 0.6, 0.9}, // navigator
    {42, 17, SkillKind::Plain, 5, 7.5},   // ordnance
    {44, 20, SkillKind::Plain, 2, 3},     // security
    {46, 26, SkillKind::Plain, 5, 7.5},   // weaponry
};

// Each entry gives two rows under one icon: its even bit with the normal factor, then its odd bit
// with the expert factor.
template <std::size_t N>
void addSkills(std::vector<SkillRow>& rows, const Skill (&skills)[N])
{
    for (const Skill& s : skills) {
        rows.push_back({s.bit, kFirstSkillName + 2 * s.icon, s.icon, s.kind, s.normal});
        rows.push_back({s.bit + 1, kFirstSkillName + 2 * s.icon + 1, s.icon, s.kind, s.expert});
    }
}

// countSkills relies on this layout: the profession's rows are the only ones after the second
// header.
std::vector<SkillRow> buildRows(int ownHeader, bool colonyLeader)
{
    std::vector<SkillRow> rows;
    rows.push_back({-1, kHeaderCommon, -1, SkillKind::Header, 0});
    addSkills(rows, kCommon);
    rows.push_back({-1, -1, -1, SkillKind::Blank, 0});
    rows.push_back({-1, ownHeader, -1, SkillKind::Header, 0});
    if (colonyLeader)
        addSkills(rows, kColonyLeaderSkills);
    else
        addSkills(rows, kShipOfficerSkills);
    return rows;
}

// Ascending experience per rank; rank 0 starts at 0, so anything below 60, negative values too, is
// rank 0.
constexpr int kThresholds[kRanks] = {0, 60, 150, 300, 500};

// Bytes pass through unsigned char, so Windows-1252 bytes above 127 reach std::tolower as valid
// values.
std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(
        out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

std::span<const SkillRow> skillRows(int profession)
{
    static const std::vector<SkillRow> colony = buildRows(kHeaderColonyLeader, true);
    static const std::vector<SkillRow> officer = buildRows(kHeaderShipOfficer, false);
    return profession == LeaderRecord::kColonyLeader ? std::span<const SkillRow>(colony)
                                                     : std::span<const SkillRow>(officer);
}

// Keeps the last threshold reached, which is the highest since they ascend. Example: 200 reaches
// 60 and 150 but not 300, giving level 2.
int rankLevel(int experience)
{
    int level = 0;
    for (int k = 1; k < kRanks; ++k) {
        if (experience >= kThresholds[k])
            level = k;
    }
    return level;
}

// Levels are clamped first: 7 gives 500, -1 gives 0.
int rankExperience(int level) { return kThresholds[std::clamp(level, 0, kRanks - 1)]; }

// A money bonus is fixed whatever the rank; every other kind multiplies level + 1, rounds down and
// shows at least 1. Examples: researcher expert (7.5) at level 2 gives floor(22.5) = 22; navigator
// normal (0.6) at level 0 gives 0, raised to 1.
int skillValue(const SkillRow& row, int level)
{
    if (row.kind == SkillKind::PlusMoney)
        return static_cast<int>(row.factor);
    return std::max(1, static_cast<int>(std::floor((level + 1) * row.factor)));
}

// A bit at or past kSkillBits returns false without reading the record.
bool hasSkill(const SaveImage& image, int leader, int bit)
{
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    return bit < LeaderRecord::kSkillBits && rec.bit(LeaderRecord::kSkills, bit);
}

// A missing record gives zero counts. Headers seen so far decide the side: skill rows before the
// second header count as common. A skill with both its normal and expert bits on counts twice.
SkillCounts countSkills(const SaveImage& image, int leader)
{
    SkillCounts counts;
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return counts;
    int headers = 0;
    for (const SkillRow& row : skillRows(rec.get(LeaderRecord::kProfession))) {
        if (row.kind == SkillKind::Header)
            ++headers;
        else if (row.isSkill() && hasSkill(image, leader, row.bit))
            (headers < 2 ? counts.common : counts.special)++;
    }
    return counts;
}

// Sets both bits of every skill in the list, bit b going to byte b / 8 as mask 1 << (b % 8); the
// colony leaders' highest bit, 49, lands in byte 6 as 0x02.
std::array<std::uint8_t, 7> allSkillsPreset(int profession)
{
    std::array<std::uint8_t, 7> bytes{};
    for (const SkillRow& row : skillRows(profession)) {
        if (row.isSkill())
            bytes[static_cast<std::size_t>(row.bit / 8)] |= static_cast<std::uint8_t>(1u << (row.bit % 8));
    }
    return bytes;
}

const std::vector<std::string>& descriptionKeys()
{
    static const std::vector<std::string> keys = {
        "DESC_LEADER_ASSASSINSKILL",
        "DESC_LEADER_COMMANDOSKILL",
        "DESC_LEADER_DIPLOMATSKILL",
        "DESC_LEADER_ENGINEERSKILL",
        "DESC_LEADER_ENVIRONMENTALISTSKILL",
        "DESC_LEADER_FAMOUSSKILL",
        "DESC_LEADER_FARMINGLEADERSKILL",
        "DESC_LEADER_FIGHTERPILOTSKILL",
        "DESC_LEADER_FINANCIALLEADERSKILL",
        "DESC_LEADER_GALACTICLORESKILL",
        "DESC_LEADER_HELMSMANSKILL",
        "DESC_LEADER_INSTRUCTORSKILL",
        "DESC_LEADER_LABORLEADERSKILL",
        "DESC_LEADER_MEDICINESKILL",
        "DESC_LEADER_MEGAWEALTHSKILL",
        "DESC_LEADER_NAVIGATORSKILL",
        "DESC_LEADER_OPERATIONSSKILL",
        "DESC_LEADER_ORDNANCESKILL",
        "DESC_LEADER_RESEARCHERSKILL",
        "DESC_LEADER_SCIENCELEADERSKILL",
        "DESC_LEADER_SECURITYSKILL",
        "DESC_LEADER_SPIRITUALLEADERSKILL",
        "DESC_LEADER_SPYMASTERSKILL",
        "DESC_LEADER_TACTICSSKILL",
        "DESC_LEADER_TELEPATHSKILL",
        "DESC_LEADER_TRADERSKILL",
        "DESC_LEADER_WEAPONRYSKILL",
    };
    return keys;
}

std::optional<int> skillBitByName(int profession, std::string_view name, const LanguageTable& texts)
{
    std::string wanted = lowered(trimmed(name));
    // The star is cut before matching, and only rows whose bit parity agrees with it are tried.
    const bool expert = !wanted.empty() && wanted.back() == '*';
    if (expert)
        wanted.pop_back();
    // The first row in list order that matches wins. Example: "Navigator*" on a ship officer's
    // list skips even bits and returns bit 41; on a colony leader's list nothing matches.
    for (const SkillRow& row : skillRows(profession)) {
        if (!row.isSkill() || (row.bit % 2 == 1) != expert)
            continue;
        // The skill's key ("navigator" from DESC_LEADER_NAVIGATORSKILL) or its shown name.
        std::string_view key = descriptionKeys()[static_cast<std::size_t>(row.icon)];
        key.remove_prefix(std::string_view("DESC_LEADER_").size());
        key.remove_suffix(std::string_view("SKILL").size());
        // A trailing '*' of the shown name is dropped too, so an expert name matches once both
        // stars are gone; an empty shown name never matches.
        std::string shown = lowered(trimmed(texts.text(row.nameText)));
        if (!shown.empty() && shown.back() == '*')
            shown.pop_back();
        if (wanted == lowered(key) || (!shown.empty() && wanted == shown))
            return row.bit;
    }
    return std::nullopt;
}

// After the first '%s' and the first '%i' or '%d' are filled, later ones are copied as two plain
// characters, and a lone '%' at the end stays. Example: "%s gains %i%%" with name L and value 3
// gives "L gains 3%".
std::string describeSkill(std::string_view description, std::string_view leaderName, int value)
{
    std::string out;
    out.reserve(description.size() + leaderName.size() + 8);
    bool nameDone = false;
    bool valueDone = false;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        const char next = i + 1 < description.size() ? description[i + 1] : '\0';
        if (c == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && next == 's' && !nameDone) {
            out += leaderName;
            nameDone = true;
            ++i;
        } else if (c == '%' && (next == 'i' || next == 'd') && !valueDone) {
            out += std::to_string(value);
            valueDone = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace kesr::leaders
