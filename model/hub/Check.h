#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/LanguageTable.h"
#include "core/SaveImage.h"
#include "core/UndoHistory.h"

namespace kesr {

// The consistency of a save: references that name a record outside its table or
// one not in use, back references that disagree, and counts that disagree with the
// tables. Reads the image as it is, so it sees what opening would repair.
enum class Severity { Error, Warning };

// What is wrong, one kind per text of the language table; `Finding::values` fills
// its numbers in order (after the word of `Finding::target` where there is one).
enum class Problem {
    OutsideTable,               // target; index, last index of the table
    NotInUse,                   // target; index
    PlayerCountOutside,         // count
    NebulaCountAbove,           // count
    StarCountDiffers,           // stored, in use
    PlanetCountDiffers,         // stored, in use
    ColonyCountDiffers,         // stored, in use
    PlanetInOtherSlot,          // planet, its system, its orbit
    OneWayWormhole,             // partner
    LaneToFreeStar,             // star
    HeroWithoutLeader,          //
    ColonyOnOtherPlanet,        // colony, its planet
    PlayerNotInGame,            // player, player count
    ColonyWithoutPlanet,        //
    PlanetNamesOtherColony,     // planet, its colony
    CapitalNotOwnColony,        // planet, player
    OwnerCodeOutside,           // code
    CommanderNotOfficer,        // leader
    ShipNamesOtherCommander,    // ship
    StarNamesOtherLeader,       // star
    SplinterWithoutMark,        //
    SplinterMarkWithoutSpecial, // system
    SecondSplinterMark,         // the planet that keeps the mark
    CapitalMarkerStray,         // owner
    CapitalMarkerMissing,       // player
    OrphanPlanet,               // system, orbit the record names
};

struct Finding {
    Severity severity = Severity::Error;
    std::string table;   // the record's table, as the headless tool names it
    int index = -1;      // -1 for a field outside the tables
    std::string field;   // snake_case
    std::string message; // what is wrong, in words
    bool repairable = false;
    Problem problem = Problem::OutsideTable;
    std::string target; // the table a reference names (OutsideTable, NotInUse), else empty
    std::vector<std::int64_t> values;
};

struct CheckReport {
    std::vector<Finding> findings;
    int errors() const;
    int warnings() const;
    int repairable() const;
};

// The findings, errors before warnings, each in the order of the tables and records.
CheckReport checkImage(const SaveImage& image);
// Whether checkImage finds nothing, found without writing out any finding.
bool imageIsSound(const SaveImage& image);

enum class RepairKind {
    CapitalCleared,
    CapitalMarkerCleared,
    CapitalMarkerSet,
    SplinterMarkCleared,
    OrphanPlanetCleared,
    TablesCompacted,
};

struct Repair {
    RepairKind kind = RepairKind::TablesCompacted;
    std::string table; // the record repaired, as in Finding; "galaxy" for the tables
    int index = -1;
    std::string text; // "player 1: capital set to none"
};

// Applies the repairs the pages' own rules define for the findings marked
// repairable: a capital that is no colony of its civilization becomes none, the
// capital marker follows the capitals, a splinter mark the star systems page or the
// automatic planet changes would have removed goes, a planet record no system holds
// and nothing names is emptied, and the star and planet counts are rewritten by
// compaction.
std::vector<Repair> applyRepairs(SaveImage& image);
// The same, one line per repair.
std::vector<std::string> repairImage(SaveImage& image);

// The repairs as one step that can be taken back: what they did and the bytes
// they changed.
struct RepairStep {
    std::vector<Repair> repairs;
    std::vector<ByteRun> runs;
};
RepairStep repairWithUndo(SaveImage& image);
// Whether the bytes of `step` still stand as the repairs left them.
bool canUndoRepair(const SaveImage& image, const RepairStep& step);
// Puts back the bytes `step` changed; nothing (false) when they were changed since.
bool undoRepair(SaveImage& image, const RepairStep& step);

// ---- the words of the hub's check window (Windows-1252, from the language table)

// The text of a finding: its problem's text with the target's word and the values.
std::string findingText(const Finding& finding, const LanguageTable& texts);
// A record in words: "Planet 12: Sol II", "Zivilisation 1: Anna", "Spielstand".
std::string recordText(const SaveImage& image, const std::string& table, int index, const LanguageTable& texts);
// The same with the name placed by `namedPattern` (table word, number, name).
std::string recordText(
    const SaveImage& image, const std::string& table, int index, const LanguageTable& texts, int namedPattern);
// A repair in words: "Zivilisation 1: Anna: Regierungssitz entfernt".
std::string repairText(const SaveImage& image, const Repair& repair, const LanguageTable& texts);

namespace checktext {
// Texts of the check window and the hub's menu entry.
inline constexpr int kTitle = 3050; // "%s - Speicherstand prüfen"
inline constexpr int kMenu = 3051;
inline constexpr int kFindingsGroup = 3052;
inline constexpr int kRecordHeader = 3053;
inline constexpr int kFindingHeader = 3054;
inline constexpr int kRepairsGroup = 3055;
inline constexpr int kRepairButton = 3056;
inline constexpr int kUndoButton = 3057;
inline constexpr int kCloseButton = 3058;
inline constexpr int kCounts = 3059; // "Fehler: %i, Warnungen: %i, davon reparierbar: %i"
inline constexpr int kSound = 3060;
inline constexpr int kRepairable = 3061;
inline constexpr int kRepairsWaiting = 3062;
inline constexpr int kNothingToRepair = 3063;
inline constexpr int kUndone = 3064;
inline constexpr int kCannotUndo = 3065;
inline constexpr int kRepaired = 3066; // "Ausgeführte Änderungen: %i ..."
inline constexpr int kError = 3091;
inline constexpr int kWarning = 3092;
// Help bar texts.
inline constexpr int kHelpBackground = 3070;
inline constexpr int kHelpFindings = 3071;
inline constexpr int kHelpRepair = 3072;
inline constexpr int kHelpUndo = 3073;
inline constexpr int kHelpClose = 3074;
inline constexpr int kHelpRepairs = 3075;
inline constexpr int kHubUndone = 3076; // the hub's help bar after Ctrl+Z
inline constexpr int kHubNothingToUndo = 3077;
inline constexpr int kHubErrorsFound = 3078; // the hub's help bar on opening: errors, menu, menu item
} // namespace checktext

} // namespace kesr
