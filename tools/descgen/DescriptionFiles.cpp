/*
 * Builds the editor's description files, one per language, from the rules tables for abilities,
 * research and leader skills plus hand-written notes. Each key from allKeys is handled in order,
 * and its position decides whether abilityFacts, technologyFacts or skillFacts turns it into
 * sentences. Those sentences come from a Phrases table filled by fill, with names looked up
 * through a Writer over a LanguageTable. The key's notes are appended, and appendDescription
 * writes everything as quoted lines under a [KEY] header. The text is built in UTF-8 and converted
 * to Windows-1252 once at the end, and writeDescriptionFiles checks the sources and the note keys
 * before writing each language.
 */
#include "DescriptionFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "core/Cp1252.h"
#include "core/Descriptions.h"
#include "core/LanguageFile.h"
#include "civilizations/Abilities.h"
#include "records/PlayerRecord.h"
#include "leaders/LeaderSkills.h"
#include "research/DescriptionKeys.h"
#include "research/ResearchOps.h"
#include "records/ResearchTree.h"

namespace kesr::descgen {

namespace {

namespace civ = civilizations;

// Text numbers of the names the descriptions use.
constexpr int kIgnoreLimits = 1367;
// A race's name is text kFirstRace plus the race index, so race 2 is text 1609.
constexpr int kFirstRace = 1607;
constexpr int kFirstFieldName = 1605; // + field id; also the group headers of area 8
constexpr int kFirstArea = 1623;
// Technology n is named by text 1706 + n, so technology 10 is text 1716.
constexpr int kFirstTechnology = 1706;

// The sentences of one language. "{}" marks where a value goes, in order.
struct Phrases {
    std::string_view title;
    std::string_view open, close; // quotation marks around a name
    std::string_view picks;       // "{} Picks" for a cost
    std::string_view costs, costsNothing, givesBack;
    // Its four slots are filled in order with the group name, the listed steps, the listed stored
    // values and the quoted ignore-limits name.
    std::string_view graded; // group: steps; stored values; custom
    std::string_view government;
    std::string_view excludes;
    std::string_view presets;
    std::string_view field, fieldListed, startingField, followedBy, lastField;
    std::string_view group, noTechnology, hyper;
    // The literal "%s" in skill is not a slot of fill and is left for the page. skillFor is
    // indexed by skillFacts: 0 for common skills, 1 for profession 1's own and 2 for the other
    // profession's.
    std::string_view skill, skillFor[3], rising, fixedAmount, ranks;
    std::string_view andWord;
    // Replaces the '.' that Writer::number gets from "%.1f", so 0.5 reads "0,5" in German.
    char decimal;
};

// The table is initialised by position, so its entries must stay in the order of the Phrases
// fields, as must kEnglish.
constexpr Phrases kGerman = {
    "Deutsch",
    "\u201E",
    "\u201C",
    "{} Picks",
    "{}: kostet {}.",
    "{}: kostet keine Picks.",
    "{}: gibt {} frei; alle Abzüge zusammen höchstens 10 Picks.",
    "{}, höchstens eine Stufe: {}. Im Spielstand {}, ohne Stufe 0; mit {} auch ein eigener Wert "
    "von -100 bis 100.",
    "Regierungsform; genau eine ist gewählt.",
    "Schließt {} aus.",
    "Standard bei: {}.",
    "Gebiet {}, Forschungsfeld {} ({} RP); das Feld macht verfügbar: {}.",
    "Als aktuelle Forschung gehört sie zum Feld {}.",
    "Startfeld: die Technologie kommt mit dem ganzen Feld.",
    "Danach folgt im Gebiet {} ({} RP).",
    "Es ist das letzte Feld des Gebiets; danach folgen die hyperfortschrittlichen Stufen.",
    "Gebiet {}, Gruppe {}: ohne Forschungsfeld und ohne Kosten im Forschungsbaum.",
    "Keine Technologie.",
    "Hyperfortschrittliche Forschung im Gebiet {}: die erste Stufe kostet {} RP, jede weitere {} RP mehr.",
    "{} bei %s: {}.",
    {"Für Schiffsoffiziere und Kolonieleiter.", "Nur für Kolonieleiter.", "Nur für Schiffsoffiziere."},
    "Der Wert ist (Rang + 1) × {}, als {} × {}, abgerundet und mindestens 1.",
    "Ein fester Betrag: {}, als {} {}.",
    "Der Rang (0 bis 4) steigt mit der Erfahrung bei {}.",
    "und",
    ',',
};

constexpr Phrases kEnglish = {
    "English",
    "\u201C",
    "\u201D",
    "{} picks",
    "{}: costs {}.",
    "{}: costs no picks.",
    "{}: gives back {}; all drawbacks together at most 10 picks.",
    "{}, at most one step: {}. Stored as {}, without a step 0; with {} also a value of your own "
    "from -100 to 100.",
    "A form of government; exactly one is chosen.",
    "Excludes {}.",
    "Standard set of: {}.",
    "Area {}, research field {} ({} RP); the field makes available: {}.",
    "As current research it belongs to the field {}.",
    "Starting field: the technology comes with the whole field.",
    "The area goes on with {} ({} RP).",
    "It is the last field of the area; the hyper-advanced steps follow.",
    "Area {}, group {}: no research field and no cost in the research tree.",
    "No technology.",
    "Hyper-advanced research in the area {}: the first step costs {} RP, each further one {} RP more.",
    "{} for %s: {}.",
    {"For ship officers and colony leaders.", "For colony leaders only.", "For ship officers only."},
    "The value is (rank + 1) × {}, as {} × {}, rounded down and at least 1.",
    "A fixed amount: {}, as {} {}.",
    "The rank (0 to 4) rises with experience at {}.",
    "and",
    '.',
};

// Any language other than German gets the English sentences.
const Phrases& phrasesOf(Language language) { return language == Language::German ? kGerman : kEnglish; }

// `pattern` with each "{}" replaced by the next value.
std::string fill(std::string_view pattern, std::initializer_list<std::string> values)
{
    // Each "{}" consumes the next value, so fill("{}: costs {}.", {"A", "3 picks"}) gives "A:
    // costs 3 picks.". A lone '{' is copied, placeholders left once the values run out stay
    // literally as "{}", and surplus values are dropped.
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A list joined with commas and the language's "and" before the last member.
std::string listed(const std::vector<std::string>& items, const Phrases& p)
{
    // {"a", "b", "c"} gives "a, b and c", two items give "a and b", one item stands alone and an
    // empty list gives "".
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += i + 1 == items.size() ? " " + std::string(p.andWord) + " " : ", ";
        out += items[i];
    }
    return out;
}

// Builds one file: names come from the language table (Windows-1252), the sentences
// and the notes are UTF-8; everything is UTF-8 until the file is written.
class Writer {
public:
    Writer(Language language, const LanguageTable& names)
        : m_p(phrasesOf(language))
        , m_names(names)
    {
    }

    // Names are stored in Windows-1252 and are converted here so that they join the UTF-8
    // sentences.
    std::string name(int text) const { return cp1252ToUtf8(m_names.text(text)); }
    std::string quoted(const std::string& s) const { return std::string(m_p.open) + s + std::string(m_p.close); }
    std::string number(double v) const
    {
        // A whole value prints without decimals, so 2.0 gives "2"; any other value gets one
        // decimal through "%.1f".
        if (v == std::floor(v))
            return std::to_string(static_cast<long long>(v));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
        std::string s = buffer;
        for (char& c : s)
            if (c == '.')
                c = m_p.decimal;
        return s;
    }
    // As the research tree shows costs: digits only.
    static std::string thousands(long long v) { return std::to_string(v); }

    const Phrases& p() const { return m_p; }

private:
    // Both members are references: the phrases are the static tables, and the LanguageTable passed
    // in must outlive the Writer.
    const Phrases& m_p;
    const LanguageTable& m_names;
};

// The races whose standard set holds `option`.
std::vector<int> racesWith(int option)
{
    // Every race preset is scanned, and a race is added once for each time its preset lists the
    // option.
    std::vector<int> races;
    for (int r = 0; r < PlayerRecord::kRaces; ++r)
        for (int o : civ::racePreset(r))
            if (o == option)
                races.push_back(r);
    return races;
}

std::string costText(const Writer& w, int cost) { return fill(w.p().picks, {std::to_string(cost)}); }

// The facts of description buffer `index` of the abilities dialog, as sentences.
std::vector<std::string> abilityFacts(const Writer& w, int index)
{
    // Graded groups occupy the first kGradedGroups indices. Any other index is matched against
    // every option from kFirstGovernment on, so several options sharing one description index are
    // described one after another.
    const Phrases& p = w.p();
    const auto options = civ::abilityOptions();
    std::vector<std::string> out;
    if (index < civ::kGradedGroups) {
        const int first = index * civ::kGradedPerGroup;
        std::vector<std::string> steps;
        std::vector<std::string> presets;
        // Three steps are read, starting at index × kGradedPerGroup. Each step's cost goes beside
        // its name, and each race whose preset holds the step is named with that step.
        for (int o = first; o < first + 3; ++o) {
            const civ::AbilityOption& option = options[static_cast<std::size_t>(o)];
            steps.push_back(w.name(option.nameText) + " (" + costText(w, option.cost) + ")");
            for (int r : racesWith(o))
                presets.push_back(w.name(kFirstRace + r) + " " + w.name(option.nameText));
        }
        const auto values = civ::gradedValues(index);
        std::vector<std::string> stored;
        for (std::int8_t v : values)
            stored.push_back(std::to_string(v));
        // The group's own name is the text just before the first step's name.
        const std::string group = w.name(options[static_cast<std::size_t>(first)].nameText - 1);
        out.push_back(fill(p.graded, {group, listed(steps, p), listed(stored, p), w.quoted(w.name(kIgnoreLimits))}));
        if (!presets.empty())
            out.push_back(fill(p.presets, {listed(presets, p)}));
        return out;
    }
    for (int o = civ::kFirstGovernment; o < civ::kAbilityOptions; ++o) {
        if (civ::descriptionIndex(o) != index)
            continue;
        const civ::AbilityOption& option = options[static_cast<std::size_t>(o)];
        const std::string name = w.name(option.nameText);
        // The sign of the cost picks the sentence: 4 gives "costs 4 picks", 0 gives "costs no
        // picks" and -3 gives "gives back 3 picks".
        if (option.cost > 0)
            out.push_back(fill(p.costs, {name, costText(w, option.cost)}));
        else if (option.cost == 0)
            out.push_back(fill(p.costsNothing, {name}));
        else
            out.push_back(fill(p.givesBack, {name, costText(w, -option.cost)}));
        if (civ::optionKind(o) == civ::OptionKind::Government)
            out.push_back(std::string(p.government));
        // A negative partner means the option excludes nothing.
        if (const int partner = civ::exclusivePartner(o); partner >= 0)
            out.push_back(fill(p.excludes, {w.quoted(w.name(options[static_cast<std::size_t>(partner)].nameText))}));
        std::vector<std::string> races;
        for (int r : racesWith(o))
            races.push_back(w.name(kFirstRace + r));
        if (!races.empty())
            out.push_back(fill(p.presets, {listed(races, p)}));
    }
    return out;
}

// The facts of technology `n`.
std::vector<std::string> technologyFacts(const Writer& w, int n)
{
    // Technology 0 means none, and numbers above 203 are hyper-advanced steps with one per area
    // from 204. For example, 205 gives area 1, its first-step cost and the rise per step, taken as
    // hyperCost(1) - hyperCost(0). Any other number is looked up in the research tree rows.
    const Phrases& p = w.p();
    if (n == 0)
        return {std::string(p.noTechnology)};
    if (n > 203) {
        const int area = n - 204;
        return {fill(p.hyper,
            {w.name(kFirstArea + area), w.thousands(research::hyperCost(0)),
                w.thousands(research::hyperCost(1) - research::hyperCost(0))})};
    }
    for (int a = 0; a < research::kAreas; ++a) {
        const auto rows = research::areaRows(a);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const research::TreeRow& row = rows[i];
            const bool technology = row.type == research::kTechnology || row.type == research::kStartingTechnology;
            if (!technology || row.id != n)
                continue;
            // The first technology row with this id, in any area, decides the description, and the
            // title is its name with a full stop.
            const std::string title = w.name(kFirstTechnology + n) + ".";
            // The field or group header the row is listed under, and the rows of that field.
            std::size_t head = i;
            // Walks up to the nearest field or group header above the row, stopping at row 0 at
            // the latest.
            while (head > 0 && rows[head].type != research::kField && rows[head].type != research::kGroupHeader)
                --head;
            // A technology under a group header has no field and no cost, so only the area and the
            // group are named.
            if (rows[head].type == research::kGroupHeader)
                return {
                    title, fill(p.group, {w.name(kFirstArea + a), w.quoted(w.name(kFirstFieldName + rows[head].id))})};
            std::vector<std::string> members;
            // The field's members are the technology rows directly after it, up to the first row
            // of another type.
            for (std::size_t k = head + 1; k < rows.size(); ++k) {
                if (rows[k].type != research::kTechnology && rows[k].type != research::kStartingTechnology)
                    break;
                members.push_back(w.name(kFirstTechnology + rows[k].id));
            }
            const research::TreeRow& field = rows[head];
            std::vector<std::string> out = {title,
                fill(p.field,
                    {w.name(kFirstArea + a), w.quoted(w.name(kFirstFieldName + field.id)), w.thousands(field.value),
                        listed(members, p)})};
            // A row's value is the field it counts under as current research. When this differs
            // from the field it is listed under, a further sentence names that field.
            if (row.value != field.id)
                out.push_back(fill(p.fieldListed, {w.quoted(w.name(kFirstFieldName + row.value))}));
            if (row.type == research::kStartingTechnology)
                out.push_back(std::string(p.startingField));
            // The search for the following field starts after the header, so the first later field
            // row of the same area is named with its cost. If there is none, the area's last-field
            // sentence is used instead.
            std::size_t next = head + 1;
            while (next < rows.size() && rows[next].type != research::kField)
                ++next;
            if (next < rows.size())
                out.push_back(fill(
                    p.followedBy, {w.quoted(w.name(kFirstFieldName + rows[next].id)), w.thousands(rows[next].value)}));
            else
                out.push_back(std::string(p.lastField));
            return out;
        }
    }
    // A number found in no tree row gets its title only.
    return {w.name(kFirstTechnology + n) + "."};
}

// The value as the leaders page shows it, with the page's format and unit, "%i" left in.
std::string valueFormat(const Writer& w, leaders::SkillKind kind)
{
    // Each '%' of the unit is doubled so that the page's printf-style formatting prints it as is.
    // A "%" unit is glued to the format, any other non-empty unit follows after a blank, and an
    // empty unit leaves the format alone.
    const int k = static_cast<int>(kind);
    std::string unit;
    for (char c : w.name(leaders::kValueUnits + k))
        unit += c == '%' ? std::string("%%") : std::string(1, c);
    const std::string format = w.name(leaders::kValueFormats + k);
    if (unit.empty())
        return format;
    return unit == "%%" ? format + unit : format + " " + unit;
}

// The facts of leader skill `icon`; "%s" and "%i" stay for the page.
std::vector<std::string> skillFacts(const Writer& w, int icon)
{
    const Phrases& p = w.p();
    // Profession 0's rows are searched before profession 1's. A match needs a skill row with this
    // icon and an even bit, and the row after it is taken as the expert form, which is why i stops
    // one short of the end.
    for (int profession : {0, 1}) {
        const auto rows = leaders::skillRows(profession);
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            const leaders::SkillRow& normal = rows[i];
            if (!normal.isSkill() || normal.icon != icon || normal.bit % 2 != 0)
                continue;
            const leaders::SkillRow& expert = rows[i + 1];
            const std::string name = w.name(normal.nameText);
            std::vector<std::string> out = {fill(p.skill, {w.quoted(name), valueFormat(w, normal.kind)})};
            // Bits below 32 are the common skills; above, each profession's own.
            const int holders = normal.bit < 32 ? 0 : (profession == 1 ? 1 : 2);
            out.push_back(std::string(p.skillFor[holders]));
            const std::string expertName = w.quoted(w.name(expert.nameText));
            // Money skills get a fixed amount in the unit of text kValueUnits + 4. Every other
            // kind rises with rank, and the experience needed for ranks 1 up to kRanks - 1 is
            // listed.
            if (normal.kind == leaders::SkillKind::PlusMoney) {
                out.push_back(fill(p.fixedAmount,
                    {w.number(normal.factor) + " " + w.name(leaders::kValueUnits + 4), expertName,
                        w.number(expert.factor) + " " + w.name(leaders::kValueUnits + 4)}));
            } else {
                out.push_back(fill(p.rising, {w.number(normal.factor), expertName, w.number(expert.factor)}));
                std::vector<std::string> thresholds;
                for (int level = 1; level < leaders::kRanks; ++level)
                    thresholds.push_back(std::to_string(leaders::rankExperience(level)));
                out.push_back(fill(p.ranks, {listed(thresholds, p)}));
            }
            return out;
        }
    }
    // An icon that no skill row carries gives no sentences, and the key then holds only its notes.
    return {};
}

// A description as quoted lines, one per piece (a sentence of facts, a line of a note);
// every line but the last ends in the blank that joins it to the next, since the lines
// are appended without separator.
void appendDescription(std::string& out, const std::vector<std::string>& pieces)
{
    // Trailing blanks are trimmed and a single one is put back on every line but the last. So {"A.
    // ", "B."} gives "A. " and "B." as quoted lines, and an empty list writes no lines at all.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        out += "\"" + std::string(piece) + (i + 1 < pieces.size() ? " " : "") + "\"\n";
    }
}

// The notes by key, each as its quoted lines: the description grammar, with the lines kept apart.
std::map<std::string, std::vector<std::string>> notesByKey(std::string_view notes)
{
    // A "[KEY]" line starts a note, and each later line with two or more double quotes adds the
    // text between the first and the last. Any other line, even a blank one or a line with a
    // single quote, closes the note, so quoted lines after it are ignored until the next key.
    std::map<std::string, std::vector<std::string>> out;
    std::vector<std::string>* current = nullptr;
    forEachLine(notes, std::string_view::npos, [&](std::string_view raw) {
        std::string_view line = raw;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        const auto first = line.find('"');
        const auto last = line.rfind('"');
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos) {
            // The key is the text from after '[' to the first ']', so "[ABC] x" gives "ABC".
            current = &out[std::string(line.substr(1, line.find(']') - 1))];
            current->clear(); // a key written twice keeps its later note, as the pages read it
        } else if (current && first != std::string_view::npos && last > first) {
            current->push_back(std::string(line.substr(first + 1, last - first - 1)));
        } else {
            current = nullptr;
        }
    });
    return out;
}

} // namespace

std::vector<std::string> allKeys()
{
    // The order matters: descriptionFile takes a key's position within its block as the buffer
    // index for the facts functions. Abilities come first, then technologies from number 0, then
    // leader skills.
    std::vector<std::string> keys = civ::abilityDescriptionKeys();
    for (const std::string& key : research::descriptionKeys())
        keys.push_back(key);
    for (const std::string& key : leaders::descriptionKeys())
        keys.push_back(key);
    return keys;
}

std::vector<std::string> unknownNoteKeys(std::string_view notes)
{
    // Keys are compared exactly, and a key noted twice is reported once because the map holds it
    // once.
    const std::vector<std::string> keys = allKeys();
    std::vector<std::string> unknown;
    for (const auto& [key, lines] : notesByKey(notes))
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            unknown.push_back(key);
    return unknown;
}

std::string_view fileName(Language language)
{
    return language == Language::German ? "Kesr_DescGer.lng" : "Kesr_DescEng.lng";
}

std::string_view notesName(Language language) { return language == Language::German ? "notes-de.txt" : "notes-en.txt"; }

std::string descriptionFile(Language language, const LanguageTable& names, std::string_view notes)
{
    // The notes are parsed once here and looked up by key for every description.
    const Writer w(language, names);
    const std::vector<std::string> keys = allKeys();
    const auto noted = notesByKey(notes);

    std::string out = "; Kesr description file, " + std::string(w.p().title)
        + ", Windows-1252.\n"
          "; Written by kesr-descgen from the editor's tables and tools/descgen/"
        + std::string(notesName(language))
        + ";\n; change those and build the target descriptions instead of editing this file.\n"
          "; [KEY] starts a description; the text between the first and the last double quote\n"
          "; of each following line is appended to it, without separator.\n";
    const auto abilities = civ::abilityDescriptionKeys().size();
    const auto technologies = research::descriptionKeys().size();
    // A section comment opens each of the three blocks at its first key. Facts come first, then
    // the notes, so a hand-written note follows the generated sentences.
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k == 0)
            out += "\n; Abilities\n";
        else if (k == abilities)
            out += "\n; Technologies\n";
        else if (k == abilities + technologies)
            out += "\n; Leader skills\n";
        std::vector<std::string> sentences;
        if (k < abilities)
            sentences = abilityFacts(w, static_cast<int>(k));
        else if (k < abilities + technologies)
            sentences = technologyFacts(w, static_cast<int>(k - abilities));
        else
            sentences = skillFacts(w, static_cast<int>(k - abilities - technologies));
        if (const auto note = noted.find(keys[k]); note != noted.end())
            sentences.insert(sentences.end(), note->second.begin(), note->second.end());
        out += "[" + keys[k] + "]\n";
        appendDescription(out, sentences);
    }
    // Sentences, notes and names are all UTF-8 up to here, and the one conversion yields the
    // Windows-1252 file.
    return utf8ToCp1252(out);
}

LanguageTable namesOf(Language language, const std::filesystem::path& languageFile)
{
    const std::string_view code = language == Language::German ? "de" : "en";
    // Each section is first loaded into a throwaway table, so the returned table is touched only
    // by the first section whose code matches. If none matches, it is returned as build left it.
    const int count = countLanguages(languageFile);
    LanguageTable table;
    table.build(count);
    for (int n = 0; n < count; ++n) {
        LanguageTable probe;
        probe.build(count);
        if (probe.loadLanguage(languageFile, n) && probe.traits().code == code) {
            table.loadLanguage(languageFile, n);
            break;
        }
    }
    return table;
}

namespace {

std::string contents(const std::filesystem::path& file)
{
    // Read as binary, so the bytes reach the parser unchanged; writeDescriptionFiles checks that
    // each source is a regular file before this reads it.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string generate(Language language, const std::filesystem::path& sourceDir)
{
    const LanguageTable names = namesOf(language, sourceDir / "resources" / "Kesr.lng");
    return descriptionFile(language, names, contents(sourceDir / "tools" / "descgen" / notesName(language)));
}

std::string writeDescriptionFiles(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir)
{
    // German is written before English, and the loop returns at the first failure, so a German
    // file may already be written when the English one fails.
    for (Language language : {Language::German, Language::English}) {
        for (const std::filesystem::path& source :
            {sourceDir / "resources" / "Kesr.lng", sourceDir / "tools" / "descgen" / notesName(language)}) {
            if (!std::filesystem::is_regular_file(source))
                return "cannot read " + source.string();
        }
        const auto notes = sourceDir / "tools" / "descgen" / notesName(language);
        // A misspelt note key would never be shown, so it stops the run before the file of that
        // language is written.
        if (const auto unknown = unknownNoteKeys(contents(notes)); !unknown.empty())
            return notes.string() + " has a note for " + unknown.front() + ", a key no page reads";
        const std::string text = generate(language, sourceDir);
        const std::filesystem::path file = outDir / fileName(language);
        // Written as binary with truncation, so each "\n" stays one byte and no old content is
        // left behind; the stream state is checked only after close, which also catches a failed
        // flush.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out)
            return "cannot write " + file.string();
    }
    return {};
}

} // namespace kesr::descgen
