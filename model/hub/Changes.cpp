/*
 * Describes the differences between two save images in words for the change list, and works with
 * such changes. describeDifference turns each added or freed record, each changed field and each
 * run of other bytes into a ChangeRow with record words, a label and before and after texts;
 * changeLine makes one line of a row. takeOver writes a row's new value into an image through a
 * one-line set script. The hub steps keep byte runs to undo an applied result, and the script-file
 * helpers read, locate and dry-run scripts on a copy of the image.
 */
#include "hub/Changes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "core/TakeBack.h"
#include "core/Cp1252.h"
#include "core/Format.h"
#include "core/SaveFile.h"
#include "hub/OpenSave.h"
#include "hub/Check.h"

namespace kesr {

namespace {

struct FieldWord {
    std::string_view table;
    std::string_view field;
    int textId;
    int unitId; // 0: the value has no unit
};

// Every field of the script tables in words; a field missing here is named as the tool names it.
constexpr FieldWord kFieldWords[] = {
    {"galaxy", "format", 4400, 0},
    {"galaxy", "save_name", 4401, 0},
    {"galaxy", "star_date", 4402, 0},
    {"galaxy", "colony_count", 4403, 0},
    {"galaxy", "planet_count", 4404, 0},
    {"galaxy", "star_count", 4405, 0},
    {"galaxy", "player_count", 4406, 0},
    {"galaxy", "size_class_copy", 4407, 0},
    {"galaxy", "size_factor", 4408, 0},
    {"galaxy", "size_class", 4409, 0},
    {"galaxy", "width", 4410, 4386},
    {"galaxy", "height", 4411, 4386},
    {"galaxy", "nebula_count", 4412, 0},
    {"galaxy", "size_factor_copy", 4413, 0},
    {"nebula", "x", 4414, 4386},
    {"nebula", "y", 4415, 4386},
    {"nebula", "form", 4416, 0},
    {"star", "name", 4417, 0},
    {"star", "x", 4418, 4386},
    {"star", "y", 4419, 4386},
    {"star", "star_size", 4420, 0},
    {"star", "star_type", 4421, 0},
    {"star", "reserved_20", 4422, 0},
    {"star", "blocked_lanes", 4423, 0},
    {"star", "special", 4424, 0},
    {"star", "wormhole", 4425, 0},
    {"star", "visited", 4426, 0},
    {"star", "reserved_55", 4427, 0},
    {"star", "extra_info", 4428, 0},
    {"star", "marker_b", 4429, 0},
    {"star", "marker_a", 4430, 0},
    {"star", "colony_leaders", 4431, 0},
    {"star", "planet_slots", 4432, 0},
    {"star", "reserved_84", 4433, 0},
    {"star", "free_marker", 4434, 0},
    {"star", "reserved_103", 4435, 0},
    {"planet", "colony", 4436, 0},
    {"planet", "system", 4437, 0},
    {"planet", "orbit", 4438, 0},
    {"planet", "kind", 4439, 0},
    {"planet", "planet_size", 4440, 0},
    {"planet", "gravity", 4441, 0},
    {"planet", "reserved_7", 4442, 0},
    {"planet", "climate", 4443, 0},
    {"planet", "landscape", 4444, 0},
    {"planet", "minerals", 4445, 0},
    {"planet", "base_food", 4446, 0},
    {"planet", "reserved_12", 4447, 0},
    {"planet", "special", 4448, 0},
    {"planet", "flags", 4449, 0},
    {"colony", "owner", 4450, 0},
    {"colony", "reserved_1", 4451, 0},
    {"colony", "planet", 4452, 0},
    {"colony", "reserved_4", 4453, 0},
    {"colony", "kind", 4454, 0},
    {"colony", "population", 4455, 0},
    {"colony", "climate_copy", 4456, 0},
    {"colony", "build_list", 4457, 0},
    {"colony", "battle_station", 4458, 0},
    {"colony", "capital_marker", 4459, 0},
    {"colony", "population_bonus", 4460, 0},
    {"colony", "star_base", 4461, 0},
    {"colony", "star_fortress", 4462, 0},
    {"ship", "name", 4463, 0},
    {"ship", "hull_size", 4464, 0},
    {"ship", "ship_type", 4465, 0},
    {"ship", "shield", 4466, 0},
    {"ship", "drive", 4467, 0},
    {"ship", "reserved_20", 4468, 0},
    {"ship", "computer", 4469, 0},
    {"ship", "armour", 4470, 0},
    {"ship", "special_systems", 4471, 0},
    {"ship", "slot_weapon", 4472, 0},
    {"ship", "slot_count", 4473, 0},
    {"ship", "slot_intact", 4474, 0},
    {"ship", "slot_arc", 4475, 0},
    {"ship", "slot_modifications", 4476, 0},
    {"ship", "slot_ammunition", 4477, 0},
    {"ship", "picture", 4478, 0},
    {"ship", "builder", 4479, 0},
    {"ship", "build_cost", 4480, 4380},
    {"ship", "reserved_96", 4481, 0},
    {"ship", "design_date", 4482, 0},
    {"ship", "owner", 4483, 0},
    {"ship", "status", 4484, 0},
    {"ship", "place", 4485, 0},
    {"ship", "x", 4486, 4386},
    {"ship", "y", 4487, 4386},
    {"ship", "navigator_in_group", 4488, 0},
    {"ship", "speed", 4489, 4385},
    {"ship", "flight_time", 4490, 4384},
    {"ship", "shield_damage", 4491, 4381},
    {"ship", "drive_damage", 4492, 4381},
    {"ship", "computer_damage", 4493, 4383},
    {"ship", "crew_level", 4494, 0},
    {"ship", "crew_experience", 4495, 4383},
    {"ship", "commander", 4496, 0},
    {"ship", "damaged_special_systems", 4497, 0},
    {"ship", "armour_damage", 4498, 4383},
    {"ship", "structure_damage", 4499, 4383},
    {"ship", "ai_mission", 4500, 0},
    {"ship", "just_completed", 4501, 0},
    {"player", "leader_name", 4502, 0},
    {"player", "civilization_name", 4503, 0},
    {"player", "defeated", 4504, 0},
    {"player", "race", 4505, 0},
    {"player", "flag_colour", 4506, 0},
    {"player", "personality", 4507, 0},
    {"player", "objective", 4508, 0},
    {"player", "capital", 4509, 0},
    {"player", "tax_rate", 4510, 4381},
    {"player", "treasury", 4511, 4380},
    {"player", "freighters", 4512, 0},
    {"player", "free_freighters", 4513, 0},
    {"player", "field_status", 4514, 0},
    {"player", "hyper_status", 4515, 0},
    {"player", "tech_status", 4516, 0},
    {"player", "research_points", 4517, 4382},
    {"player", "hyper_level", 4518, 0},
    {"player", "current_field", 4519, 0},
    {"player", "current_tech", 4520, 0},
    {"player", "designs", 4521, 0},
    {"player", "government", 4522, 0},
    {"player", "special_abilities", 4523, 0},
    {"player", "aquatic", 4524, 0},
    {"player", "subterranean", 4525, 0},
    {"player", "home_world", 4526, 0},
    {"player", "lithovore", 4527, 0},
    {"player", "uncreative", 4528, 0},
    {"player", "creative", 4529, 0},
    {"player", "tolerant", 4530, 0},
    {"player", "warlord", 4531, 0},
    {"diplomacy", "trade_amount", 4532, 0},
    {"diplomacy", "research_amount", 4533, 0},
    {"diplomacy", "relation", 4534, 0},
    {"diplomacy", "treaty_status", 4535, 0},
    {"diplomacy", "trade_treaty", 4536, 0},
    {"diplomacy", "research_treaty", 4537, 0},
    {"diplomacy", "tribute", 4538, 0},
    {"diplomacy", "defensive_agents", 4539, 0},
    {"diplomacy", "spies", 4540, 0},
    {"diplomacy", "ignored", 4541, 0},
    {"leader", "name", 4542, 0},
    {"leader", "title", 4543, 0},
    {"leader", "profession", 4544, 0},
    {"leader", "experience", 4545, 4383},
    {"leader", "skills", 4546, 0},
    {"leader", "reserved_45", 4547, 0},
    {"leader", "portrait", 4548, 0},
    {"leader", "hire_cost", 4549, 4387},
    {"leader", "location", 4550, 0},
    {"leader", "turns", 4551, 4384},
    {"leader", "status", 4552, 0},
    {"leader", "employer", 4553, 0},
    {"planet", "soil_enriched", 4554, 0},
    {"planet", "maximum_population", 4555, 0},
    {"ship", "design_turn", 4556, 0},
    {"ship", "structure_left", 4557, 4383},
    {"ship", "armour_left", 4558, 4383},
    {"ship", "shield_left", 4559, 4383},
    {"ship", "computer_left", 4560, 4383},
    {"ship", "drive_left", 4561, 4383},
    {"ship", "special_ready", 4562, 0},
    {"player", "graded_abilities", 4563, 0},
    {"player", "creativity", 4564, 0},
    {"diplomacy", "spy_mission", 4565, 0},
    {"diplomacy", "defensive_agent_bits", 4566, 0},
};

constexpr int kRecordPattern = 3088; // "%s %i"
constexpr int kSaveWord = 3086;      // "Spielstand"
constexpr char kOpenQuote = '\xbb';  // » in Windows-1252
constexpr char kCloseQuote = '\xab'; // «

// A linear search over the table in which the first entry whose table and field names both match
// wins; nullptr means the field keeps its tool name.
const FieldWord* findWord(std::string_view table, std::string_view field)
{
    const auto it = std::find_if(std::begin(kFieldWords), std::end(kFieldWords),
        [&](const FieldWord& w) { return w.table == table && w.field == field; });
    return it == std::end(kFieldWords) ? nullptr : &*it;
}

// The diplomacy table shows the player records' relations: its records are civilizations.
std::string_view recordTable(const script::Table& table)
{
    return table.name == "diplomacy" ? std::string_view("player") : std::string_view(table.name);
}

// The galaxy table is a single record named by the save word. Nebulae have no names, so they get
// the nebula word and their index. Every other table goes through recordText, with diplomacy read
// as the player table.
std::string recordWords(const SaveImage& image, const script::Table& table, int index, const LanguageTable& texts)
{
    if (table.name == "galaxy")
        return texts.text(kSaveWord);
    if (table.name == "nebula")
        return formatText(texts.text(kRecordPattern), {texts.text(changetext::kNebula), std::int64_t{index}});
    return recordText(image, std::string(recordTable(table)), index, texts, changetext::kNamedRecord);
}

std::string valueText(
    const script::Value& value, const script::FieldAccess& field, int unitId, const LanguageTable& texts)
{
    std::string text;
    // Integers are grouped with the language's separator, e.g. 1234567 with '.' gives 1.234.567;
    // text fields are framed by the quote marks, and other string values are shown as they are.
    if (const auto* n = std::get_if<std::int64_t>(&value))
        text = formatThousands(*n, texts.thousandsSeparator());
    else if (field.type == script::ValueType::Text)
        text = kOpenQuote + std::get<std::string>(value) + kCloseQuote;
    else
        text = std::get<std::string>(value);
    // Only integers get a unit, so a string value of a field that has a unit is left bare.
    if (unitId > 0 && std::holds_alternative<std::int64_t>(value))
        return formatText(texts.text(changetext::kValueWithUnit), {text, texts.text(unitId)});
    return text;
}

std::string fieldWords(const script::Table& table, const script::FieldAccess& field, int element,
    const SaveImage& image, const LanguageTable& texts)
{
    const FieldWord* word = findWord(table.name, field.name);
    std::string label = word ? texts.text(word->textId) : field.name;
    // A negative element stands for the whole field, which is named by its label alone.
    if (element < 0)
        return label;
    // The elements of the diplomacy fields are the other civilizations.
    const std::string which = table.name == "diplomacy"
        ? recordText(image, "player", element, texts, changetext::kNamedRecord)
        : "[" + std::to_string(element) + "]";
    // E.g. element 2 of a field outside diplomacy becomes the label with "[2]" in the element
    // pattern.
    return formatText(texts.text(changetext::kElementPattern), {label, which});
}

} // namespace

int fieldTextId(std::string_view table, std::string_view field)
{
    const FieldWord* word = findWord(table, field);
    // 0 tells the caller that the field has no text of its own.
    return word ? word->textId : 0;
}

ChangeList describeDifference(
    const script::Difference& d, const SaveImage& before, const SaveImage& after, const LanguageTable& texts)
{
    ChangeList list;
    // Keys are table and index, with diplomacy folded into player, so a record with several
    // changed fields, or one that was added and also changed, counts once in list.records; byte
    // runs are not counted.
    std::set<std::pair<std::string_view, int>> records;
    list.rows.reserve(d.records.size() + d.fields.size() + d.otherBytes.size());
    for (const script::RecordChange& r : d.records) {
        ChangeRow row;
        row.kind = r.added ? ChangeRow::Kind::Added : ChangeRow::Kind::Removed;
        row.table = r.table;
        row.index = r.index;
        // An added record is named from the image it exists in afterwards, and a freed one from
        // the image before, where it still holds its data.
        row.record = recordWords(r.added ? after : before, *r.table, r.index, texts);
        row.label = texts.text(r.added ? changetext::kAdded : changetext::kFreed);
        row.technical = r.table->name + "[" + std::to_string(r.index) + "]";
        records.emplace(recordTable(*r.table), r.index);
        list.rows.push_back(std::move(row));
    }
    // Rows of one record follow each other: its words are worked out once.
    const script::Table* lastTable = nullptr;
    int lastIndex = -1;
    std::string lastRecord;
    for (const script::FieldChange& f : d.fields) {
        ChangeRow row;
        row.table = f.table;
        row.index = f.index;
        row.field = f.field;
        row.element = f.element;
        // The words are worked out again whenever the table or index changes, so rows in any order
        // still get the right words; only consecutive rows of one record share them.
        if (f.table != lastTable || f.index != lastIndex) {
            lastTable = f.table;
            lastIndex = f.index;
            lastRecord = recordWords(after, *f.table, f.index, texts);
        }
        row.record = lastRecord;
        row.label = fieldWords(*f.table, *f.field, f.element, after, texts);
        // The unit is looked up on its own; a field without an entry shows its values without a
        // unit.
        const FieldWord* word = findWord(f.table->name, f.field->name);
        const int unit = word ? word->unitId : 0;
        row.beforeText = valueText(f.before, *f.field, unit, texts);
        row.afterText = valueText(f.after, *f.field, unit, texts);
        row.before = f.before;
        row.after = f.after;
        // The technical name is what takeOver puts after "set", so it has to stay in the form the
        // script reads.
        row.technical = script::fieldName(*f.table, f.index, *f.field, f.element);
        records.emplace(recordTable(*f.table), f.index);
        ++list.fields;
        list.rows.push_back(std::move(row));
    }
    for (const script::ByteRun& r : d.otherBytes) {
        ChangeRow row;
        row.kind = ChangeRow::Kind::OtherBytes;
        // For byte runs the index holds the byte offset in the image, narrowed to int.
        row.index = static_cast<int>(r.offset);
        row.record = r.where;
        row.label = formatText(texts.text(changetext::kOtherBytes), {static_cast<std::int64_t>(r.length)});
        row.technical = r.where;
        list.rows.push_back(std::move(row));
    }
    list.records = static_cast<int>(records.size());
    return list;
}

ChangeList listChanges(
    const script::Registry& registry, const SaveImage& before, const SaveImage& after, const LanguageTable& texts)
{
    return describeDifference(script::compareImages(registry, before, after), before, after, texts);
}

std::string changeLine(const ChangeRow& row, const LanguageTable& texts)
{
    // Added, freed and other-byte rows have no before and after texts and use the shorter pattern.
    if (row.kind != ChangeRow::Kind::Field)
        return formatText(texts.text(changetext::kRecordEvent), {row.record, row.label});
    return formatText(texts.text(changetext::kLinePattern), {row.record, row.label, row.beforeText, row.afterText});
}

std::optional<SaveImage> readForComparison(
    const EditorState& state, const std::filesystem::path& file, std::optional<Message>& error)
{
    constexpr int kLoadError = 11;
    constexpr int kLoadErrorCaption = 12;
    // A file that fails to read sets `error` with its name in Windows-1252 and returns no image;
    // an image that reads is prepared with the editor's character tables before it is returned.
    ReadResult r = readSaveFile(file, true);
    if (!r.image) {
        error = Message{kLoadError, kLoadErrorCaption, utf8ToCp1252(file.string()), Icon::Error};
        return std::nullopt;
    }
    prepareOpenedImage(*r.image, state.chars);
    return std::move(r.image);
}

// ---- taking a value over

namespace {

std::string quoted(const std::string& utf8)
{
    // Wraps a UTF-8 string in double quotes for a script line and puts a backslash before each
    // quote and backslash, e.g. the text a"b becomes "a\"b".
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

TakeOverResult takeOver(const script::Registry& registry, SaveImage& image, const ChangeRow& row, Questions* questions)
{
    TakeOverResult result;
    // A read-only row is refused before anything runs, and the image is left untouched.
    if (!row.settable()) {
        result.message = "field is read-only";
        return result;
    }
    std::string value;
    // Stored strings are Windows-1252 and the script line is built from UTF-8, so a text value is
    // converted before it is quoted.
    if (const auto* n = std::get_if<std::int64_t>(&row.after))
        value = std::to_string(*n);
    else
        value = quoted(cp1252ToUtf8(std::get<std::string>(row.after)));
    const script::Line line{"set " + row.technical + " " + value, "take over"};
    // A full copy of the image before the run, compared byte for byte afterwards to tell whether
    // the set changed anything.
    const SaveImage before = image;
    // The line runs through the same registry as any script, so the set command's own checks and
    // clamping apply.
    const script::RunResult run = script::runScript(registry, image, std::span(&line, 1), nullptr, questions);
    result.notes = run.notes;
    if (!run.ok()) {
        result.message = run.failure->message;
        return result;
    }
    // taken is true only when the size stayed the same and at least one byte differs; setting a
    // field to the value it already holds gives false.
    result.taken = before.bytes().size() == image.bytes().size()
        && !std::equal(before.bytes().begin(), before.bytes().end(), image.bytes().begin());
    // Whole-field rows have element -1 and are read back at element 0; a stored value that differs
    // from the requested one marks the row as clamped.
    result.stored = row.field->get(image, row.index, std::max(row.element, 0));
    result.clamped = result.stored != row.after;
    return result;
}

// ---- hub steps

HubStep applyAsStep(SaveImage& image, const SaveImage& result)
{
    // The differences are taken before the image is overwritten; in the other order they would
    // compare the result with itself and come out empty.
    HubStep step{differences(image, result)};
    image = result;
    return step;
}

bool canUndoStep(const SaveImage& image, const HubStep& step) { return runsStand(image, step.runs); }

bool undoStep(SaveImage& image, const HubStep& step) { return takeBackRuns(image, step.runs); }

// ---- script files

std::optional<std::vector<script::Line>> readScriptFile(const std::filesystem::path& file)
{
    std::error_code ec;
    // Anything but a regular file, a file whose size cannot be read, or one larger than
    // kMaxScriptBytes is refused before it is read, so the text read in has a fixed upper size.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxScriptBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A bad stream after reading rejects the file instead of splitting a partial text.
    if (in.bad())
        return std::nullopt;
    // Only the file name, not the full path, is passed to splitScript along with the text.
    return script::splitScript(text, file.filename().string());
}

std::optional<std::filesystem::path> exampleScriptFolder(std::string_view programFolder)
{
    // An empty program folder means the current directory.
    const std::filesystem::path folder
        = programFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(programFolder);
    // Two places are tried in order: a scripts folder beside the program, then share/kesr/scripts
    // two levels up. The first that is a directory wins and is returned lexically normalised.
    for (const std::filesystem::path& candidate :
        {folder / "scripts", folder / ".." / ".." / "share" / "kesr" / "scripts"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec))
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

ScriptPreview previewScript(const script::Registry& registry, const SaveImage& image,
    const std::vector<script::Line>& lines, const LanguageTable& texts, Questions* questions)
{
    // The run works on preview.result, a copy of the image, so the caller's image stays unchanged
    // whatever the script does.
    ScriptPreview preview{image, {}};
    preview.run = script::runScript(registry, preview.result, lines, &texts, questions);
    return preview;
}

} // namespace kesr
