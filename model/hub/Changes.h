#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageTable.h"
#include "core/Questions.h"
#include "core/SaveImage.h"
#include "core/UndoHistory.h"
#include "hub/Hub.h"
#include "script/Compare.h"
#include "script/Registry.h"
#include "script/Runner.h"

namespace kesr {

// What differs between two images, row by row, in the words of the language in use
// (Windows-1252): the same fields as `compareImages`, each named by its record
// ("Raumschiff 12: Adler"), its meaning ("Strukturschaden") and its unit.
struct ChangeRow {
    enum class Kind { Field, Added, Removed, OtherBytes };
    Kind kind = Kind::Field;
    const script::Table* table = nullptr;
    int index = 0;
    const script::FieldAccess* field = nullptr; // Kind::Field only
    int element = -1;                           // -1 for a single value
    script::Value before;
    script::Value after;

    std::string record;     // the record in words
    std::string label;      // the field in words; for the other kinds what happened
    std::string beforeText; // the values with their unit
    std::string afterText;
    std::string technical; // "ship[12].structure_damage", as `kesr-cli diff` names it

    // A field whose value can be taken from one image into the other through the
    // setter of `kesr-cli set` (the page's own operation).
    bool settable() const { return kind == Kind::Field && field && field->set; }
};

struct ChangeList {
    std::vector<ChangeRow> rows; // records added or freed first, then fields, then other bytes
    int fields = 0;              // field rows
    int records = 0;             // different records those rows and the added or freed ones touch
    bool empty() const { return rows.empty(); }
};

// The changes from `before` to `after`; records are named from the image in which
// they are in use (`after` first).
ChangeList listChanges(
    const script::Registry& registry, const SaveImage& before, const SaveImage& after, const LanguageTable& texts);
// The same rows from a comparison already made.
ChangeList describeDifference(
    const script::Difference& difference, const SaveImage& before, const SaveImage& after, const LanguageTable& texts);

// One row as a line: "Raumschiff 12: Adler: Strukturschaden 120 Punkte -> 60 Punkte".
std::string changeLine(const ChangeRow& row, const LanguageTable& texts);

// The text id that names a field of a table in words, 0 when the field has none.
int fieldTextId(std::string_view table, std::string_view field);

// Another save as the hub would open it (names in display characters, tables
// compacted), to compare the open one with; the load error when it is no save.
std::optional<SaveImage> readForComparison(
    const EditorState& state, const std::filesystem::path& file, std::optional<Message>& error);

// ---- taking a value over from another image

struct TakeOverResult {
    bool taken = false;             // the image changed
    bool clamped = false;           // the value stored is not the one asked for (the rule brought it into range)
    script::Value stored;           // the value the field holds now
    std::string message;            // why nothing was taken (UTF-8, as the tool says it)
    std::vector<std::string> notes; // what the rule did besides (UTF-8)
};

// Stores the `after` value of `row` into `image` through the field's setter, as
// `kesr-cli edit 'set ...'` does (the same checks, the same clamping); a refused
// value leaves the image as it was.
TakeOverResult takeOver(
    const script::Registry& registry, SaveImage& image, const ChangeRow& row, Questions* questions = nullptr);

// ---- one step of the hub that Ctrl+Z takes back

// The bytes an action of the hub changed (taking over a value, applying a script).
struct HubStep {
    std::vector<ByteRun> runs;
    bool empty() const { return runs.empty(); }
};
// Puts `result` into `image` as one step.
HubStep applyAsStep(SaveImage& image, const SaveImage& result);
// Whether the bytes of `step` still stand as it left them.
bool canUndoStep(const SaveImage& image, const HubStep& step);
// Puts back what `step` changed; nothing (false) when its bytes were changed since.
bool undoStep(SaveImage& image, const HubStep& step);

// ---- script files

// A script larger than this is no script of commands.
inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

// The commands of a script file, each with its line number; none when the file
// cannot be read or is too large.
std::optional<std::vector<script::Line>> readScriptFile(const std::filesystem::path& file);

// Where the example scripts lie: beside the program in the build tree, under the
// data folder once installed (share/kesr/scripts beside lib/kesr). The first that exists.
std::optional<std::filesystem::path> exampleScriptFolder(std::string_view programFolder);

// What a script would make of an image: the image after it (unchanged on a
// failure) and what it printed. Questions the script leaves unanswered go to
// `questions` when given, and fail the script otherwise.
struct ScriptPreview {
    SaveImage result;
    script::RunResult run;
};
ScriptPreview previewScript(const script::Registry& registry, const SaveImage& image,
    const std::vector<script::Line>& lines, const LanguageTable& texts, Questions* questions = nullptr);

namespace changetext {
inline constexpr int kMenuChanges = 4300;
inline constexpr int kMenuCompare = 4301;
inline constexpr int kMenuScript = 4302;
inline constexpr int kChangesTitle = 4303; // "%s - Änderungen"
inline constexpr int kCompareTitle = 4304; // "%s - Vergleich mit %s"
inline constexpr int kScriptTitle = 4305;  // "%s - Vorschau des Skripts %s"
inline constexpr int kRecordHeader = 4306;
inline constexpr int kFieldHeader = 4307;
inline constexpr int kInFile = 4308;
inline constexpr int kInEditor = 4309;
inline constexpr int kThisSave = 4310;
inline constexpr int kOtherSave = 4311;
inline constexpr int kNow = 4312;
inline constexpr int kAfterScript = 4313;
inline constexpr int kTakeOver = 4314;
inline constexpr int kApply = 4315;
inline constexpr int kCancel = 4316;
inline constexpr int kClose = 4317;
inline constexpr int kCounts = 4318; // "Geänderte Felder: %i in %i Datensätzen"
inline constexpr int kNoDifferences = 4319;
inline constexpr int kAdded = 4320;
inline constexpr int kFreed = 4321;
inline constexpr int kOtherBytes = 4322; // "%i Bytes außerhalb bekannter Felder"
inline constexpr int kReadOnly = 4323;
inline constexpr int kTaken = 4324; // "Übernommen: %s"
inline constexpr int kTakenClamped = 4325;
inline constexpr int kNotTaken = 4326; // "Nicht übernommen: %s"
inline constexpr int kMessagesLabel = 4327;
inline constexpr int kScriptErrorCaption = 4328;
inline constexpr int kScriptError = 4329; // "Das Skript wurde nicht ausgeführt ...: %s"
inline constexpr int kScriptFilter = 4330;
inline constexpr int kScriptDialogTitle = 4331;
inline constexpr int kCompareDialogTitle = 4332;
inline constexpr int kUnsavedNotice = 4333; // " Ungespeichert: %i Felder in %i Datensätzen"
inline constexpr int kCompareButton = 4334;
inline constexpr int kShowChanges = 4335;
inline constexpr int kListHelp = 4336;
inline constexpr int kTakeOverHelp = 4337;
inline constexpr int kApplyHelp = 4338;
inline constexpr int kCancelHelp = 4339;
inline constexpr int kCloseHelp = 4340;
inline constexpr int kHubUndone = 4341;
inline constexpr int kHubScriptApplied = 4342;
inline constexpr int kLinePattern = 4343;   // "%s: %s %s -> %s"
inline constexpr int kValueWithUnit = 4344; // "%s %s"
inline constexpr int kRecordEvent = 4345;   // "%s: %s"
inline constexpr int kNoMessages = 4346;
inline constexpr int kScriptChangesNothing = 4347;
inline constexpr int kCompareBackupHelp = 4348;
inline constexpr int kNebula = 4349;
inline constexpr int kElementPattern = 4350; // "%s %s": a field and the element it names
inline constexpr int kNamedRecord = 4355;    // "%s %i »%s«": a record by its word, number and name
inline constexpr int kSaveFilter = 4351;
inline constexpr int kAllFilter = 4352;
inline constexpr int kMessagesHelp = 4353;
inline constexpr int kScriptUnreadable = 4354;
} // namespace changetext

} // namespace kesr
