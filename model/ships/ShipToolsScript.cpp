/*
 * Registers the script side of the ship repair and bulk-change tools: one remaining-strength field
 * per part, the intact weapons of each slot, the readiness of fitted special systems, and the
 * commands "ship auto", "ship repair" and "ship repair all". Field setters and commands pass
 * numbers or settings to the ship operations (commitRemaining, setSpecialReady, applyAuto,
 * removePicked, repairShip) rather than writing bytes here. Each declares which record regions it
 * may change, through ownRecord for a single ship or whole tables for the commands that reach many
 * ships.
 */
#include "ships/ShipToolsScript.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/ColonyRecord.h"
#include "records/LeaderRecord.h"
#include "ships/ShipAuto.h"
#include "ships/ShipDamage.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"
#include "ships/ShipScriptParts.h"
#include "script/RecordFields.h"

namespace kesr::ships {

namespace {

using scriptparts::ownRecord;
using scriptparts::requireShip;
using scriptparts::shipText;

using script::Args;
using script::FieldAccess;
using script::Outcome;
using script::Region;
using script::ScriptError;
using script::SetResult;
using script::Value;

// Owner codes run from 0 to the last monster code, so there is one more code than that last value.
constexpr int kOwnerCodes = ShipRecord::kOwnerLastMonster + 1;
constexpr int kMaxPercent = 999;   // the dialog's three digits
constexpr int kMaxPoints = 9999;   // and four

// One FROM:TO option of "ship auto", naming the dialog row it fills and how many values that row
// takes.
struct RuleRow {
    AutoRow row;
    const char* name;
    int values;       // 0..values-1
    const char* meaning;
};
constexpr RuleRow kRules[] = {
    {AutoRow::Hull, "hull", 6, "FROM:TO hull sizes 0 frigate .. 5 doom star, FROM all for every ship"},
    {AutoRow::Drive, "drive", 7, "FROM:TO drives 0 none .. 6"},
    {AutoRow::Armour, "armour", 7, "FROM:TO armours 0 none .. 6"},
    {AutoRow::Shield, "shield", 6, "FROM:TO shields 0 none .. 5"},
    {AutoRow::Computer, "computer", 6, "FROM:TO computers 0 none .. 5"},
    {AutoRow::Owner, "owner", kOwnerCodes, "FROM:TO owner codes 0..7 civilizations, 8..14 the others"},
    {AutoRow::Builder, "builder", kOwnerCodes, "FROM:TO owner codes of the builder"},
    {AutoRow::Crew, "crew", kCrewPositions, "FROM:TO crew levels 0 recruits .. 3 elite"},
};

constexpr const char* kPartNames[kParts] = {"structure", "armour", "shield", "computer", "drive"};

// Every FROM:TO word a rule accepts: FROM is "all" or 0..values-1, TO is 0..values-1. For 6 values
// this gives 7 × 6 = 42 words, from "all:0" to "5:5".
std::vector<std::string> ruleWords(int values)
{
    std::vector<std::string> words;
    for (int f = -1; f < values; ++f)
        for (int t = 0; t < values; ++t)
            words.push_back((f < 0 ? std::string("all") : std::to_string(f)) + ":" + std::to_string(t));
    return words;
}

// Filter words in the order of the dialog's entries from "Alle Schiffe" on.
std::vector<std::string> filterWords()
{
    std::vector<std::string> words{"all", "civilizations"};
    for (int h = 0; h < 6; ++h)
        words.push_back("hull" + std::to_string(h));
    words.insert(words.end(), {"antaraner", "guardian", "monsters"});
    for (int p = 0; p <= ShipRecord::kLastCivilization; ++p)
        words.push_back("player" + std::to_string(p));
    return words;
}

// The filter is the word's list position offset by kPickAll. For example "player0" sits at
// position 11 (2 + 6 + 3), giving kPickAll + 11. Positions at or past pickEntries, such as player
// words for civilizations the game lacks, are refused.
int filterOf(const SaveImage& image, const std::string& word)
{
    const std::vector<std::string> words = filterWords();
    const int filter = kPickAll + static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
    if (filter >= pickEntries(image))
        throw ScriptError(word + ": there is no such civilization in this game");
    return filter;
}

// List positions of a FROM:TO word; owner codes become the owner lists' positions.
void readRule(const SaveImage& image, const RuleRow& rule, const std::string& word, AutoSettings& s)
{
    // The word comes from ruleWords, so it always holds a colon and numbers or "all" on either
    // side.
    const std::size_t colon = word.find(':');
    const std::string from = word.substr(0, colon);
    const int to = std::stoi(word.substr(colon + 1));
    // Only the owner and builder rows store list positions that differ from the code.
    // ownerPosition maps a code using the game's civilization count, and a negative result means
    // the code has no entry in this game.
    const bool owners = rule.row == AutoRow::Owner || rule.row == AutoRow::Builder;
    const int n = civilizations(image);
    auto position = [&](int value) {
        const int p = owners ? ownerPosition(value, n) : value;
        if (p < 0)
            throw ScriptError(std::string(rule.name) + ": owner " + std::to_string(value) + " is no owner of this game");
        return p;
    };
    // For a drive rule "2:4", FROM becomes kFromFirstValue + 2 and TO becomes 4. "all" uses
    // kFromAll instead.
    s.fromOf(rule.row) = from == "all" ? kFromAll : kFromFirstValue + position(std::stoi(from));
    s.toOf(rule.row) = position(to);
}

// Adds the field "<part>_left" for one part. Values outside 0..4500 are clamped rather than
// refused, and the design's own maximum is applied by commitRemaining.
void addRemaining(script::Registry& registry, Part part)
{
    FieldAccess f;
    f.name = std::string(kPartNames[static_cast<int>(part)]) + "_left";
    f.min = 0;
    f.max = 4500;
    f.clamps = true;
    f.meaning = part == Part::Structure || part == Part::Armour
        ? "points that remain, 0..the maximum of the design; the damage field holds the loss"
        : "strength that remains in whole points, 0..the maximum of the design; the typed maximum repairs";
    f.get = [part](const SaveImage& image, int s, int) -> Value { return damageRow(image, s, part).remaining; };
    f.set = [part](SaveImage& image, int s, int, const Value& v, Questions&) {
        // A part the ship's design lacks (not enabled in its damage row) cannot be set and raises
        // an error instead of being written.
        if (!damageRow(image, s, part).enabled)
            throw ScriptError("ship " + std::to_string(s) + " has no " + kPartNames[static_cast<int>(part)]);
        return script::boundedResult(commitRemaining(image, s, part, script::numberText(v)));
    };
    f.touches = ownRecord;
    registry.addField("ship", f);
}

} // namespace

void addShipToolsScript(script::Registry& registry)
{
    for (int p = 0; p < kParts; ++p)
        addRemaining(registry, static_cast<Part>(p));

    // This changes the already registered slot_intact field through a reference, so it must run
    // after that field has been added. Only its setter, range rule and touched regions are
    // replaced.
    FieldAccess& intact = registry.field("ship", "slot_intact");
    intact.clamps = true;
    intact.meaning = "weapons of each slot not destroyed, 0..the count";
    intact.set = [](SaveImage& image, int s, int slot, const Value& v, Questions&) {
        return script::boundedResult(commitIntact(image, s, slot, script::numberText(v)));
    };
    intact.touches = ownRecord;

    FieldAccess ready;
    ready.name = "special_ready";
    ready.min = 0;
    ready.max = 1;
    // The field has one entry per special-system list, and k selects the k-th fitted system of the
    // ship.
    ready.count = kSpecialLists;
    ready.meaning = "1 while the k-th fitted special system is ready, 0 destroyed (set only where one is fitted)";
    ready.get = [](const SaveImage& image, int s, int k) -> Value {
        return specialEntries(image, s)[static_cast<std::size_t>(k)].state == SpecialState::Ready ? 1 : 0;
    };
    // The getter is copied into the setter so the result reports the state read back after the
    // change, not the value that was asked for.
    ready.set = [get = ready.get](SaveImage& image, int s, int k, const Value& v, Questions&) {
        // setSpecialReady returns false where no system is fitted at k, and the error then counts
        // systems from 1.
        if (!setSpecialReady(image, s, k, std::get<std::int64_t>(v) != 0))
            throw ScriptError("ship " + std::to_string(s) + " has no special system " + std::to_string(k + 1));
        return SetResult{get(image, s, k), false, {}};
    };
    ready.touches = ownRecord;
    registry.addField("ship", ready);

    std::vector<script::Param> params{script::word("FILTER", filterWords(), "the ships to change")};
    for (const RuleRow& rule : kRules)
        params.push_back(script::option(rule.name, ruleWords(rule.values), rule.meaning));
    for (const char* part : kPartNames) {
        // Percent and points share the range 0..kMaxPoints here, and the command body narrows
        // percent to 0..999.
        params.push_back(script::taggedOption(std::string("damage-") + part, {"percent", "points"}, 0, kMaxPoints,
            std::string("what remains of the ") + part + ", in per cent (0..999) or in points"));
    }
    params.push_back(script::option("picture", 0, 254, "picture number of every ship"));
    params.push_back(script::flag("remove", "remove the ships instead (asks first)"));
    registry.add({
        "ship auto", "change or remove many ships at once: from:to rules, damage, picture",
        std::move(params),
        [](SaveImage& image, const Args& a, Questions& q) {
            AutoSettings s;
            s.filter = filterOf(image, a.word("FILTER"));
            // Removal leaves at once, so the rules, damage and picture options are ignored when
            // "remove" is given.
            if (a.flag("remove")) {
                const int removed = removePicked(image, s.filter, q);
                return Outcome{{}, {std::to_string(removed) + " ships removed"}};
            }
            // Only the rules that were given are filled in, and the others keep AutoSettings'
            // defaults.
            for (const RuleRow& rule : kRules)
                if (const std::optional<std::string> w = a.optionWord(rule.name))
                    readRule(image, rule, *w, s);
            for (int p = 0; p < kParts; ++p) {
                const std::string name = std::string("damage-") + kPartNames[p];
                const auto setting = a.tagged(name);
                if (!setting)
                    continue;
                const bool percent = setting->first == "percent";
                if (percent && setting->second > kMaxPercent)
                    throw ScriptError(name + ": per cent takes 0.." + std::to_string(kMaxPercent));
                s.damage[static_cast<std::size_t>(p)] = {percent ? DamageMode::Percent : DamageMode::Points,
                    static_cast<int>(setting->second)};
            }
            if (a.option("picture"))
                s.picture = static_cast<int>(*a.option("picture"));
            // Both result lines report counts returned by the ship operations, not the number of
            // ships the filter matched.
            const int changed = applyAuto(image, s);
            return Outcome{{}, {std::to_string(changed) + " ships changed"}};
        },
        [](const SaveImage&, const Args&) {
            // Declares ship, leader and colony regions, each with -1 rather than one ship's index,
            // because removal and the bulk changes can reach records beyond a single ship.
            return std::vector<Region>{script::regionOf<ShipRecord>(-1), script::regionOf<LeaderRecord>(-1),
                script::regionOf<ColonyRecord>(-1)};
        },
    });
    registry.add({
        "ship repair", "undo every loss of ship S: structure, armour, shield, computer, drive, weapons, special systems",
        {script::integer("S", 0, kShips - 1, "ship")},
        [](SaveImage& image, const Args& a, Questions&) {
            // An unused ship slot is refused before any repair is tried.
            requireShip(image, a.index("S"));
            const bool repaired = repairShip(image, a.index("S"));
            return Outcome{{}, {repaired ? "repaired" : "nothing to repair"}};
        },
        [](const SaveImage& image, const Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship repair all", "undo every loss of every ship",
        {},
        [](SaveImage& image, const Args&, Questions&) {
            int repaired = 0;
            // Unlike "ship repair", this skips the in-use check and tries every slot. It counts
            // only the ships for which repairShip reports a change.
            for (int s = 0; s < kShips; ++s)
                repaired += repairShip(image, s) ? 1 : 0;
            return Outcome{{}, {std::to_string(repaired) + " ships repaired"}};
        },
        [](const SaveImage&, const Args&) { return std::vector<Region>{script::regionOf<ShipRecord>(-1)}; },
    });
}

} // namespace kesr::ships
