/*
 * Adds script commands that change a civilization's abilities the way the abilities dialog does,
 * plus a "creativity" player field built on them. Each command loads the player's picks with
 * loadAbilities, changes them through clickOption, and writes them back with storeAbilities. take
 * and drop wrap single clicks and turn a refused click into a ScriptError that quotes the point
 * budget. editAbilities is the shared path for "set" and creativity: it sets free mode first, then
 * applies option words in the order given, then custom values, then stores. The store is seeded
 * from the program generator instead of the clock.
 */
#include "civilizations/AbilitiesScript.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Random.h"
#include "civilizations/CivilizationOps.h"
#include "records/PlayerRecord.h"
#include "records/ResearchTree.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"

namespace kesr::civilizations {

namespace {

using script::Args;
using script::Outcome;
using script::Region;
using script::ScriptError;

// A random set of abilities is this many clicks on options that can be taken.
constexpr int kRandomClicks = 12;

// The option must be 0..65; the index into abilityOptions() is not checked.
std::string nameOf(int option) { return std::string(abilityOptions()[static_cast<std::size_t>(option)].key); }

// "growth" for the custom value of group 0: the custom option's name without "_custom".
std::string groupName(int group)
{
    // The custom option of group g is option 4g+3, so group 0 gives option 3 and group 2 gives
    // option 11; its key is cut by the length of "_custom".
    const std::string custom = nameOf(kGradedPerGroup * group + 3);
    return custom.substr(0, custom.size() - std::string_view("_custom").size());
}

std::string budget(const AbilitySelection& s)
{
    // For remaining 3, total 10 and negative -4 this reads "3 of 10 points left, negative picks -4
    // of -10".
    return std::to_string(s.remaining()) + " of " + std::to_string(s.total) + " points left, negative picks "
        + std::to_string(s.negative) + " of " + std::to_string(kNegativeLimit);
}

bool selected(const AbilitySelection& s, int option) { return s.selected[static_cast<std::size_t>(option)]; }

// Takes `option` as a click on its control would; refuses what the dialog would not allow.
void take(AbilitySelection& s, int option)
{
    // Returning early keeps a repeated take harmless: drop uses a click on a selected option to
    // deselect it, so clicking again here would undo the pick.
    if (selected(s, option))
        return;
    const std::string name = nameOf(option);
    // A custom option only means something with a value, so it is reached through the GROUP=N
    // parameter instead.
    if (optionKind(option) == OptionKind::Custom)
        throw ScriptError(name + " is taken by its value: " + groupName(gradedGroup(option)) + "=N (with free)");
    // Outside free mode enabled marks the affordable options; in free mode every control is
    // enabled, so this check only bites under the limits.
    if (!s.enabled[static_cast<std::size_t>(option)])
        throw ScriptError(name + " (" + std::to_string(abilityOptions()[static_cast<std::size_t>(option)].cost)
            + " points) is beyond the limits: " + budget(s) + " (free ignores them)");
    clickOption(s, option);
    // The selection is checked after the click rather than trusting an enabled control, because
    // clickOption can still refuse; the message names governments since they stay bound by cost
    // even in free mode.
    if (!selected(s, option))
        throw ScriptError(name + " (" + std::to_string(abilityOptions()[static_cast<std::size_t>(option)].cost)
            + " points) is refused: " + budget(s)
            + (optionKind(option) == OptionKind::Government ? " (a government must be affordable even with free)"
                                                            : ""));
}

void drop(AbilitySelection& s, int option)
{
    if (!selected(s, option))
        return;
    const std::string name = nameOf(option);
    // Exactly one government is always held, so it can only change by taking another one.
    if (optionKind(option) == OptionKind::Government)
        throw ScriptError("a government cannot be dropped, only replaced by another: " + name);
    clickOption(s, option);
    // A drop is refused when it would break the limits, for example dropping a pick that costs
    // less than zero, which lowers the remaining points.
    if (selected(s, option))
        throw ScriptError("dropping " + name + " ("
            + std::to_string(abilityOptions()[static_cast<std::size_t>(option)].cost)
            + " points) is refused: " + budget(s) + " (free ignores the limits)");
}

std::vector<std::string> storeNotes(const StoreResult& r)
{
    std::vector<std::string> notes;
    // The two tree notes exclude each other: asked and declined, or adjusted.
    if (r.treeAsked && !r.treeAdjusted)
        notes.push_back("the research tree was left as it was");
    if (r.treeAdjusted)
        notes.push_back("the research tree was adjusted");
    if (r.technologiesPicked)
        notes.push_back("one technology of each research field stays researchable");
    if (r.crewsChanged > 0)
        notes.push_back(std::to_string(r.crewsChanged) + " ship(s) changed their crew level");
    return notes;
}

StoreResult store(
    SaveImage& image, int player, const AbilitySelection& s, Questions& questions, std::vector<std::string>& notes)
{
    // The dialog seeds the technology pick from the clock; a script continues the
    // program generator instead, so that `seed N` repeats the whole command.
    const StoreResult r = storeAbilities(image, player, s, questions, [] { return programRandom().state(); });
    // The store's notes follow any notes the caller already added.
    for (std::string& n : storeNotes(r))
        notes.push_back(std::move(n));
    return r;
}

int playerOf(const SaveImage& image, const Args& a)
{
    // requirePlayer throws for a number that names no player, so later record access can assume a
    // valid index.
    const int p = a.index("P");
    script::requirePlayer(image, p);
    return p;
}

// The bytes the store may change: the civilization's record and the crews of the ships.
std::vector<Region> storeTouches(const SaveImage&, const Args& a)
{
    // The ship records are listed because storing can change crew levels when "Kriegsherren"
    // changes.
    return {script::regionOf<PlayerRecord>(a.index("P")), script::regionOf<ShipRecord>(-1)};
}

std::vector<std::string> optionWords()
{
    // "free" is accepted beside the 66 option keys, so a word list can turn the limits off.
    std::vector<std::string> words = {"free"};
    for (const AbilityOption& o : abilityOptions())
        words.emplace_back(o.key);
    return words;
}

// The abilities that give each creativity, as options of the abilities dialog.
std::vector<std::string> creativityOptions(research::Creativity c)
{
    switch (c) {
    case research::Creativity::Uncreative:
        return {"uncreative"};
    case research::Creativity::Creative:
        return {"creative"};
    case research::Creativity::Normal:
        break;
    }
    // Normal drops both; drop ignores an option that is not selected, so this works whichever of
    // the two was held.
    return {"-uncreative", "-creative"};
}

} // namespace

StoreResult editAbilities(
    SaveImage& image, int player, const AbilityEdit& edit, Questions& questions, std::vector<std::string>& notes)
{
    script::requirePlayer(image, player);
    AbilitySelection s = loadAbilities(image, player);
    // loadAbilities has already switched free mode on for custom values or a record outside the
    // limits; the note says why the limits do not apply.
    if (s.freeMode && !edit.free)
        notes.push_back("the abilities hold custom values or lie outside the limits: free mode, as in the dialog");
    // Free mode is set before any word, so picks beyond the limits are allowed in the same
    // command.
    if (edit.free)
        setFreeMode(s, true);

    for (const std::string& word : edit.options) {
        if (word == "free")
            continue;
        // A lone "-" is not a drop; it is looked up as a name and fails there.
        const bool dropping = word.size() > 1 && word.front() == '-';
        const int option = optionNamed(dropping ? std::string_view(word).substr(1) : std::string_view(word));
        if (option < 0)
            throw ScriptError("'" + word + "' names no ability (see: kesr-cli edit --list)");
        if (dropping)
            drop(s, option);
        else
            take(s, option);
    }
    // Custom values come after all option words, so a word cannot deselect a custom option that a
    // value has just selected.
    for (int g = 0; g < kGradedGroups; ++g) {
        const auto& value = edit.custom[static_cast<std::size_t>(g)];
        if (!value)
            continue;
        if (!s.freeMode)
            throw ScriptError(groupName(g) + "=" + std::to_string(*value) + ": custom values need free mode (free)");
        const int custom = kGradedPerGroup * g + 3;
        // Selecting the custom option first lets the typed value take effect as the group's
        // choice; the bounds of -100..100 are already enforced by the parameter.
        if (!selected(s, custom))
            clickOption(s, custom);
        setCustomValue(s, g, std::to_string(*value));
    }
    return store(image, player, s, questions, notes);
}

void addAbilitiesScript(script::Registry& registry)
{
    // Players are numbered from 0 to the record layout's capacity minus one.
    const int lastPlayer = PlayerRecord::kLayout.capacity - 1;
    const script::Param player = script::integer("P", 0, lastPlayer, "player");

    registry.add({"abilities P preset",
        "the standard abilities of the civilization's race, stored as the dialog stores", {player},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int p = playerOf(image, a);
            AbilitySelection s = loadAbilities(image, p);
            const int race = record<PlayerRecord>(std::as_const(image), p).get(PlayerRecord::kRace);
            // applyPreset changes nothing on failure, so the record stays as it was when the error
            // is thrown.
            if (!applyPreset(s, race))
                throw ScriptError("race " + std::to_string(race) + " of player " + std::to_string(p)
                    + " has no standard abilities (races are 0.." + std::to_string(PlayerRecord::kRaces - 1) + ")");
            Outcome o;
            store(image, p, s, q, o.notes);
            return o;
        },
        storeTouches});

    registry.add({"abilities P clear", "no abilities but \"Diktatur\", stored as the dialog stores", {player},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int p = playerOf(image, a);
            AbilitySelection s = loadAbilities(image, p);
            clearAbilities(s);
            Outcome o;
            store(image, p, s, q, o.notes);
            return o;
        },
        storeTouches});

    registry.add({"abilities P random", "random abilities within the limits (repeatable with seed N)", {player},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int p = playerOf(image, a);
            AbilitySelection s = loadAbilities(image, p);
            // After clearing, free mode is switched off so that enabled follows affordability and
            // the random picks stay within the limits; the result of setFreeMode is not checked.
            clearAbilities(s);
            setFreeMode(s, false);
            Random& random = programRandom();
            std::vector<int> choices;
            // Each of the 12 clicks picks uniformly among the enabled, unselected, non-custom
            // options; with 20 candidates random.below(20) gives an index 0..19. A click on a
            // government replaces the one held, and the loop ends early when nothing can be taken.
            for (int click = 0; click < kRandomClicks; ++click) {
                choices.clear();
                for (int option = 0; option < kAbilityOptions; ++option)
                    if (optionKind(option) != OptionKind::Custom && s.enabled[static_cast<std::size_t>(option)]
                        && !selected(s, option))
                        choices.push_back(option);
                if (choices.empty())
                    break;
                clickOption(s, choices[static_cast<std::size_t>(random.below(static_cast<int>(choices.size())))]);
            }
            Outcome o;
            std::string taken;
            // The names are listed in option order and noted before the store's own notes.
            for (int option = 0; option < kAbilityOptions; ++option)
                if (selected(s, option))
                    taken += (taken.empty() ? "" : " ") + nameOf(option);
            o.notes.push_back("player " + std::to_string(p) + " takes " + taken);
            store(image, p, s, q, o.notes);
            return o;
        },
        storeTouches});

    std::vector<script::Param> setParams = {player,
        script::wordList("OPTION", optionWords(), true, true,
            "an ability to take, -NAME to drop it; free ignores the limits as the dialog's check box does")};
    // One value parameter per graded group, named by groupName; only the first carries the help
    // text.
    for (int g = 0; g < kGradedGroups; ++g)
        setParams.push_back(script::option(groupName(g), kCustomMin, kCustomMax,
            g == 0 ? "the custom value of a graded group, each NAME=N like this one (with free)" : ""));
    registry.add(
        {"abilities P set", "take or drop abilities as clicks in the dialog would, then store", std::move(setParams),
            [](SaveImage& image, const Args& a, Questions& q) {
                const int p = playerOf(image, a);
                AbilityEdit edit;
                edit.options = a.wordList();
                // "free" also stays in edit.options, where editAbilities skips it as a word.
                edit.free = std::find(edit.options.begin(), edit.options.end(), "free") != edit.options.end();
                for (int g = 0; g < kGradedGroups; ++g)
                    edit.custom[static_cast<std::size_t>(g)] = a.option(groupName(g));
                Outcome o;
                editAbilities(image, p, edit, q, o.notes);
                return o;
            },
            storeTouches});
}

void addCreativityField(script::Registry& registry)
{
    // Creativity is two abilities: it changes through the abilities dialog's store,
    // with its research-tree question and technology pick.
    script::FieldAccess creativityField;
    creativityField.name = "creativity";
    creativityField.type = script::ValueType::Integer;
    creativityField.min = 0;
    creativityField.max = 2;
    creativityField.meaning = "0 uncreative, 1 normal, 2 creative; stored as the abilities dialog stores";
    creativityField.get = [](const SaveImage& image, int p, int) {
        return script::Value{std::int64_t{static_cast<int>(research::creativity(image, p))}};
    };
    creativityField.set = [](SaveImage& image, int p, int, const script::Value& v, Questions& q) {
        AbilityEdit edit;
        // The field's range 0..2 is cast straight to Creativity, so its values must keep the 0
        // uncreative, 1 normal, 2 creative meaning.
        edit.options = creativityOptions(static_cast<research::Creativity>(std::get<std::int64_t>(v)));
        script::SetResult result{std::int64_t{0}, false, {}};
        editAbilities(image, p, edit, q, result.notes);
        // The reported value is read back from the record after the store rather than echoed from
        // the request.
        result.stored = std::int64_t{static_cast<int>(research::creativity(image, p))};
        return result;
    };
    creativityField.touches = [](const SaveImage&, int p) {
        // The same regions as storeTouches: the player's record and the ship records whose crews
        // may move.
        return std::vector{script::regionOf<PlayerRecord>(p), script::regionOf<ShipRecord>(-1)};
    };
    registry.addField("player", std::move(creativityField));
}

} // namespace kesr::civilizations
