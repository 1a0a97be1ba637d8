/*
 * Models a civilization's abilities as a point budget. The options are four steps per graded group
 * (low, mid, high, custom), then the governments, then the special abilities, and each option has
 * a cost. AbilitySelection holds selected and enabled flags plus sums of positive and negative
 * costs. pick keeps those sums in step, clickOption applies one click and undoes it if the budget
 * would overdraw, and updateEnabling recomputes which options can still be clicked. loadAbilities
 * reads a player record into a selection. storeAbilities writes it back, may ask whether to adjust
 * the research tree, and shifts ship crew levels when the warlord ability changes.
 */
#include "civilizations/Abilities.h"

#include <algorithm>
#include <chrono>

#include "core/LanguageFile.h"
#include "records/Record.h"
#include "civilizations/CivilizationOps.h"
#include "records/PlayerRecord.h"
#include "records/ResearchTree.h"
#include "records/ShipRecord.h"

namespace kesr::civilizations {

namespace {

// clang-format off
constexpr AbilityOption kOptions[kAbilityOptions] = {
    {"growth_low", -4, 1370}, {"growth_mid", 3, 1371}, {"growth_high", 6, 1372}, {"growth_custom", 0, -1},
    {"farming_low", -3, 1374}, {"farming_mid", 4, 1375}, {"farming_high", 7, 1376}, {"farming_custom", 0, -1},
    {"industry_low", -3, 1378}, {"industry_mid", 3, 1379}, {"industry_high", 6, 1380}, {"industry_custom", 0, -1},
    {"science_low", -3, 1382}, {"science_mid", 3, 1383}, {"science_high", 6, 1384}, {"science_custom", 0, -1},
    {"money_low", -4, 1386}, {"money_mid", 5, 1387}, {"money_high", 8, 1388}, {"money_custom", 0, -1},
    {"ship_defence_low", -2, 1390}, {"ship_defence_mid", 3, 1391}, {"ship_defence_high", 7, 1392},
    {"ship_defence_custom", 0, -1},
    {"ship_attack_low", -2, 1394}, {"ship_attack_mid", 2, 1395}, {"ship_attack_high", 4, 1396},
    {"ship_attack_custom", 0, -1},
    {"ground_combat_low", -2, 1398}, {"ground_combat_mid", 2, 1399}, {"ground_combat_high", 4, 1400},
    {"ground_combat_custom", 0, -1},
    {"spying_low", -3, 1402}, {"spying_mid", 3, 1403}, {"spying_high", 6, 1404}, {"spying_custom", 0, -1},
    // Governments in record order 0..7.
    {"feudalism", -4, 1406}, {"confederation", -4, 1433}, {"dictatorship", 0, 1407}, {"imperium", 0, 1434},
    {"democracy", 7, 1408}, {"federation", 7, 1435}, {"unification", 6, 1409}, {"galactic_unification", 6, 1436},
    // Special abilities; 49 and 50 share the home-world byte.
    {"low_g", -5, 1411}, {"high_g", 6, 1412}, {"aquatic", 5, 1413}, {"subterranean", 6, 1414},
    {"large_home_world", 1, 1415}, {"rich_home_world", 2, 1416}, {"poor_home_world", -1, 1417},
    {"artifacts", 3, 1418}, {"cybernetic", 4, 1419}, {"lithovore", 10, 1420}, {"repulsive", -6, 1421},
    {"charismatic", 3, 1422}, {"uncreative", -4, 1423}, {"creative", 8, 1424}, {"tolerant", 10, 1425},
    {"fantastic_traders", 4, 1426}, {"telepathic", 6, 1427}, {"lucky", 3, 1428}, {"omniscient", 3, 1429},
    {"stealthy_ships", 4, 1430}, {"transdimensional", 5, 1431}, {"warlord", 4, 1432},
};
// clang-format on

// Stored values of the low, mid and high step of each graded group.
constexpr std::int8_t kGradedValues[kGradedGroups][3] = {
    {-50, 50, 100}, // growth in per cent
    {-1, 2, 4},     // farming in half units of food
    {-1, 1, 2},     // industry
    {-1, 1, 2},     // science
    {-1, 1, 2},     // money in half MC
    {-20, 25, 50},  // ship defence
    {-20, 20, 50},  // ship attack
    {-10, 10, 20},  // ground combat
    {-10, 10, 20},  // spying
};

// Special options of which at most one may be selected; clickOption drops the partner when the
// other is picked.
constexpr int kPairs[][2] = {{44, 45}, {46, 47}, {49, 50}, {52, 53}, {54, 55}, {56, 57}};

// Standard sets by race 0..12 (Alkari .. Trilarianer).
constexpr int kPresetAlkari[] = {26, 38, 51};
constexpr int kPresetBulrathi[] = {25, 29, 38, 45};
constexpr int kPresetDarloks[] = {34, 38, 63};
constexpr int kPresetElerianer[] = {21, 25, 36, 60, 62};
constexpr int kPresetGnolams[] = {18, 38, 44, 59, 61};
constexpr int kPresetMenschen[] = {40, 55};
constexpr int kPresetKlackons[] = {5, 9, 42, 48, 56};
constexpr int kPresetMeklars[] = {10, 38, 52};
constexpr int kPresetMrrshan[] = {26, 38, 49, 65};
constexpr int kPresetPsilons[] = {14, 38, 44, 48, 57};
constexpr int kPresetSakkra[] = {2, 5, 32, 36, 47, 48};
constexpr int kPresetSilicoiden[] = {0, 38, 53, 54, 58};
constexpr int kPresetTrilarianer[] = {38, 46, 64};

// Option indices per race. applyPreset starts from a cleared selection, and a government index in
// the list replaces the default dictatorship.
const std::span<const int> kPresets[PlayerRecord::kRaces] = {
    kPresetAlkari,
    kPresetBulrathi,
    kPresetDarloks,
    kPresetElerianer,
    kPresetGnolams,
    kPresetMenschen,
    kPresetKlackons,
    kPresetMeklars,
    kPresetMrrshan,
    kPresetPsilons,
    kPresetSakkra,
    kPresetSilicoiden,
    kPresetTrilarianer,
};

// Description buffer of each government option 36..43.
constexpr int kGovernmentDescriptions[kGovernments] = {31, 35, 32, 36, 33, 37, 34, 38};

// Technology the evolutionary mutation bonus depends on.
constexpr int kEvolutionaryMutation = 62;

// Technologies of the research-tree adjustment.
constexpr int kFirstTechnology = 1;
// Technologies 1..203, except the advanced governments, are reset to researchable when the
// uncreative state needs a fresh pick.
constexpr int kLastTechnology = 203;
constexpr int kAdvancedGovernments[] = {42, 65, 77, 92};
constexpr int kFoodTechnologies[] = {29, 68, 87, 162, 178};
constexpr int kEnvironmentTechnologies[] = {19, 50, 113, 142};
// Basic fields whose technologies an uncreative civilization keeps all of.
constexpr int kUnpickedFields[] = {48, 49, 54, 55, 81, 83, 32};

// Status values written by the tree adjustment; setUnlessResearched never overwrites a researched
// technology.
constexpr std::uint8_t kNotResearchable = 0;
constexpr std::uint8_t kResearchable = 1;
// Crew levels run from 0 to this value, and the warlord shift clamps to that range.
constexpr int kMaxCrewLevel = 4;

int costOf(int option) { return kOptions[option].cost; }

bool validOption(int option) { return option >= 0 && option < kAbilityOptions; }

// Does nothing when the state is unchanged, so the sums never count an option twice. Positive
// costs go to positive and all others to negative. For example, picking a cost of -4 makes
// negative -4, and dropping it adds the 4 back.
void pick(AbilitySelection& s, int option, bool on)
{
    auto index = static_cast<std::size_t>(option);
    if (s.selected[index] == on)
        return;
    s.selected[index] = on;
    const int change = on ? costOf(option) : -costOf(option);
    if (costOf(option) > 0)
        s.positive += change;
    else
        s.negative += change;
}

bool isSelected(const AbilitySelection& s, int option) { return s.selected[static_cast<std::size_t>(option)]; }

void enable(AbilitySelection& s, int option, bool on) { s.enabled[static_cast<std::size_t>(option)] = on; }

// A graded group's three steps or an exclusive pair: at most one member selected.
template <std::size_t N>
void enableMembers(AbilitySelection& s, const int (&members)[N])
{
    // b is the cost of the selected member, or 0 when none is selected.
    int b = 0;
    for (int m : members)
        if (isSelected(s, m))
            b = costOf(m);
    for (int m : members) {
        const int q = costOf(m);
        // s.total + b - s.positive - s.negative is the budget left once the selected member is
        // dropped. With a negative member selected, the positive members are enabled only if
        // swapping to them still fits. Example: total 10, positive 6, negative -4 with b = -4
        // leaves 4, so a member costing 3 is enabled.
        if (b < 0) {
            // Members with a negative cost keep their state.
            if (q >= 0)
                enable(s, m, s.total + b - s.positive - s.negative - q >= 0);
        } else if (q < 0) {
            // A negative member is enabled while adding its cost keeps the negative sum at or
            // above kNegativeLimit.
            enable(s, m, s.negative + q >= kNegativeLimit);
        } else {
            // A positive member is enabled if it costs no more than the selected one, or if
            // swapping fits the budget. Example: mid costs 3 and is selected, high costs 6, and 2
            // points remain: 2 + 3 - 6 = -1, so high is disabled.
            enable(s, m, q - b < 1 || s.total + b - s.positive - s.negative - q >= 0);
        }
    }
}

std::uint8_t status(ConstRecordRef<PlayerRecord> rec, int technology)
{
    return rec.get(PlayerRecord::kTechStatus, technology);
}

// A technology that is not researched becomes `value`.
void setUnlessResearched(RecordRef<PlayerRecord> rec, int technology, std::uint8_t value)
{
    // Researched technologies keep their status.
    if (status(rec, technology) != PlayerRecord::kResearched)
        rec.set(PlayerRecord::kTechStatus, technology, value);
}

template <std::size_t N>
bool contains(const int (&list)[N], int value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool held(ConstRecordRef<PlayerRecord> rec, int specialIndex)
{
    // Only a byte of exactly 1 counts as held.
    return rec.get(PlayerRecord::kSpecialAbilities, specialIndex) == 1;
}

// The special-ability byte 0..20 of option 44..65 (49 and 50 share byte 5).
int specialIndex(int option) { return option < kPoorHomeWorld ? option - kFirstSpecial : option - kFirstSpecial - 1; }

} // namespace

std::span<const AbilityOption> abilityOptions() { return kOptions; }

OptionKind optionKind(int option)
{
    // In the graded range every fourth option is the custom step; for example, option 7 is the
    // custom farming option.
    if (option < kFirstGovernment)
        return option % kGradedPerGroup == 3 ? OptionKind::Custom : OptionKind::Graded;
    if (option < kFirstSpecial)
        return OptionKind::Government;
    return OptionKind::Special;
}

// Four options per group, so option 9 is in group 2; -1 outside the graded range.
int gradedGroup(int option) { return option >= 0 && option < kFirstGovernment ? option / kGradedPerGroup : -1; }

std::array<std::int8_t, 3> gradedValues(int group)
{
    // Groups out of range give zeros.
    if (group < 0 || group >= kGradedGroups)
        return {0, 0, 0};
    const auto& v = kGradedValues[group];
    return {v[0], v[1], v[2]};
}

int exclusivePartner(int option)
{
    // -1 for an option that is in no pair.
    for (const auto& pair : kPairs) {
        if (pair[0] == option)
            return pair[1];
        if (pair[1] == option)
            return pair[0];
    }
    return -1;
}

int optionNamed(std::string_view key)
{
    // Case-insensitive match on the key; the first match wins, and -1 means none.
    for (int o = 0; o < kAbilityOptions; ++o)
        if (equalsIgnoreCase(kOptions[o].key, key))
            return o;
    return -1;
}

std::span<const int> racePreset(int race)
{
    // An invalid race gives an empty span, which makes applyPreset return false.
    if (race < 0 || race >= PlayerRecord::kRaces)
        return {};
    return kPresets[race];
}

int AbilitySelection::government() const
{
    // Returns the first selected government 0..7, or -1.
    for (int g = 0; g < kGovernments; ++g)
        if (selected[static_cast<std::size_t>(kFirstGovernment + g)])
            return g;
    return -1;
}

int AbilitySelection::gradedChoice(int group) const
{
    if (group < 0 || group >= kGradedGroups)
        return -1;
    // Returns the option index of the selected step, not the step 0..3; -1 when the group has
    // none.
    for (int k = 0; k < kGradedPerGroup; ++k)
        if (selected[static_cast<std::size_t>(kGradedPerGroup * group + k)])
            return kGradedPerGroup * group + k;
    return -1;
}

void updateEnabling(AbilitySelection& s)
{
    // Free mode enables every option, the custom steps included.
    if (s.freeMode) {
        s.enabled.fill(true);
        return;
    }
    for (int g = 0; g < kGradedGroups; ++g) {
        const int first = kGradedPerGroup * g;
        const int steps[] = {first, first + 1, first + 2};
        enableMembers(s, steps);
        // Outside free mode the custom step can never be clicked.
        enable(s, first + 3, false);
    }
    for (const auto& pair : kPairs)
        enableMembers(s, pair);

    const int current = s.government();
    // a is the cost of the current government, or 0 without one; a swap frees that much.
    const int a = current >= 0 ? costOf(kFirstGovernment + current) : 0;
    // Governments are checked two at a time, and both members of a pair share one enabled state. A
    // pair holding the current government always stays enabled.
    for (int first = kFirstGovernment; first < kFirstSpecial; first += 2) {
        bool on = isSelected(s, first) || isSelected(s, first + 1);
        if (!on) {
            const int q = costOf(first);
            // Only a negative current government frees room below the negative limit.
            on = q < 0 ? s.negative - std::min(a, 0) + q >= kNegativeLimit
                       : s.total + a - s.positive - s.negative - q >= 0;
        }
        enable(s, first, on);
        enable(s, first + 1, on);
    }

    for (int o = kFirstSpecial; o < kAbilityOptions; ++o) {
        // Paired specials were already handled by enableMembers.
        if (exclusivePartner(o) >= 0)
            continue;
        const int q = costOf(o);
        bool on = isSelected(s, o);
        // A selected special stays enabled so it can be cleared. A special of zero cost is always
        // enabled; any other needs room in the negative limit or in the remaining budget.
        if (!on)
            on = q < 0 ? s.negative + q >= kNegativeLimit : q == 0 || s.remaining() - q >= 0;
        enable(s, o, on);
    }
}

AbilitySelection loadAbilities(const SaveImage& image, int player)
{
    AbilitySelection s;
    // A slot that is not a player gives a cleared selection holding dictatorship.
    if (!isPlayer(image, player)) {
        clearAbilities(s);
        return s;
    }
    const ConstRecordRef<PlayerRecord> rec = record<PlayerRecord>(image, player);
    bool custom = false;
    for (int g = 0; g < kGradedGroups; ++g) {
        const std::int8_t value = rec.get(PlayerRecord::kGradedAbilities, g);
        const int first = kGradedPerGroup * g;
        // A stored 0 selects no step in the group.
        if (value == 0)
            continue;
        const auto* steps = kGradedValues[g];
        const auto* at = std::find(steps, steps + 3, value);
        // A stored value equal to a step's value selects that step. Any other value selects the
        // custom step and is kept in custom.
        if (at != steps + 3) {
            pick(s, first + static_cast<int>(at - steps), true);
        } else {
            pick(s, first + 3, true);
            s.custom[static_cast<std::size_t>(g)] = value;
            custom = true;
        }
    }
    // A government outside 0..7 selects none; storing keeps the byte then.
    const int government = rec.get(PlayerRecord::kGovernment);
    // A government byte of 8 or more selects no government.
    if (government < kGovernments)
        pick(s, kFirstGovernment + government, true);
    for (int o = kFirstSpecial; o < kAbilityOptions; ++o) {
        const std::int8_t value = rec.get(PlayerRecord::kSpecialAbilities, specialIndex(o));
        // The shared home-world byte holds 1 for rich and -1 for poor; every other special counts
        // only at 1.
        if (o == kPoorHomeWorld ? value == -1 : value == 1)
            pick(s, o, true);
    }
    // The budget is the base points plus a bonus when the evolutionary mutation technology is
    // researched.
    s.total = kBasePoints + (status(rec, kEvolutionaryMutation) == PlayerRecord::kResearched ? kEvolutionBonus : 0);
    // Custom values, or a loaded state over the limits, start in free mode, so the loaded state is
    // not rejected.
    s.freeMode = custom || !s.withinLimits();
    updateEnabling(s);
    return s;
}

bool clickOption(AbilitySelection& s, int option)
{
    if (!validOption(option))
        return false;
    // Kept to report whether the click changed anything.
    const auto before = s.selected;
    switch (optionKind(option)) {
    case OptionKind::Graded:
    case OptionKind::Custom: {
        const int current = s.gradedChoice(gradedGroup(option));
        // The current step is dropped first; if that would overdraw in strict mode, it is restored
        // and the click has no effect. Example: low growth costs -4 with 2 points left, so
        // dropping it leaves -2 and it is put back.
        if (current >= 0) {
            pick(s, current, false);
            if (!s.freeMode && s.remaining() < 0) {
                pick(s, current, true);
                break;
            }
        }
        // Clicking the selected option clears the group.
        if (current != option)
            pick(s, option, true);
        break;
    }
    case OptionKind::Government: {
        const int current = s.government() >= 0 ? kFirstGovernment + s.government() : -1;
        if (current == option)
            break;
        // Swapping governments must fit the budget after trading the current cost for the new one,
        // even in free mode.
        const int a = current >= 0 ? costOf(current) : 0;
        // Free mode does not lift this rule.
        if (s.total + a - costOf(option) - s.positive - s.negative >= 0) {
            if (current >= 0)
                pick(s, current, false);
            pick(s, option, true);
        }
        break;
    }
    case OptionKind::Special: {
        auto allowed = [&] { return s.freeMode || s.remaining() >= 0; };
        // Clearing a special is undone in strict mode if it would overdraw, as clearing a
        // negative-cost special can.
        if (isSelected(s, option)) {
            pick(s, option, false);
            if (!allowed())
                pick(s, option, true);
            break;
        }
        pick(s, option, true);
        const int partner = exclusivePartner(option);
        // Picking a special drops its partner; if the result still overdraws, the pick is undone
        // and a partner that was selected is restored.
        const bool partnerWasSelected = partner >= 0 && isSelected(s, partner);
        if (partner >= 0)
            pick(s, partner, false);
        if (!allowed()) {
            pick(s, option, false);
            if (partnerWasSelected)
                pick(s, partner, true);
        }
        break;
    }
    }
    updateEnabling(s);
    // True only if the set of selected options changed.
    return s.selected != before;
}

bool setFreeMode(AbilitySelection& s, bool on)
{
    // Leaving free mode is refused while the selection is over the limits.
    if (!on && !s.withinLimits())
        return false;
    s.freeMode = on;
    updateEnabling(s);
    return true;
}

void clearAbilities(AbilitySelection& s)
{
    s.selected.fill(false);
    s.custom.fill(0);
    s.positive = 0;
    s.negative = 0;
    // A cleared selection holds dictatorship as its government. total and freeMode are left as
    // they were.
    pick(s, kDictatorship, true);
    updateEnabling(s);
}

bool applyPreset(AbilitySelection& s, int race)
{
    const std::span<const int> preset = racePreset(race);
    if (preset.empty())
        return false;
    clearAbilities(s);
    for (int option : preset) {
        // A government in the preset replaces dictatorship; dropping dictatorship again does
        // nothing.
        if (optionKind(option) == OptionKind::Government)
            pick(s, kDictatorship, false);
        pick(s, option, true);
    }
    updateEnabling(s);
    return true;
}

BoundedResult setCustomValue(AbilitySelection& s, int group, std::string_view text)
{
    // An invalid group returns zero with no text and leaves every value as it was.
    if (group < 0 || group >= kGradedGroups)
        return {0, false, std::nullopt};
    std::int32_t& value = s.custom[static_cast<std::size_t>(group)];
    // The typed text is parsed and bounded to kCustomMin..kCustomMax, and the result's value
    // becomes the stored custom value.
    const BoundedResult r = applyBoundedNumber(text, value, kCustomMin, kCustomMax, true, FieldWidth::Int);
    value = static_cast<std::int32_t>(r.value);
    return r;
}

std::uint32_t clockSeconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Seconds since the epoch, truncated to 32 bits.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

bool pickUncreativeTechnologies(SaveImage& image, int player, Random& random)
{
    const RecordRef<PlayerRecord> rec = record<PlayerRecord>(image, player);
    if (!isPlayer(image, player))
        return false;
    bool picked = false;
    std::vector<int> collected;
    for (int area = 0; area < research::kResearchAreas; ++area) {
        const std::span<const research::TreeRow> rows = research::areaRows(area);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // For each field row not in kUnpickedFields, collects the technology rows that
            // directly follow it, up to the next row of another type.
            if (rows[r].type != research::kField || contains(kUnpickedFields, rows[r].id))
                continue;
            collected.clear();
            for (std::size_t k = r + 1; k < rows.size()
                 && (rows[k].type == research::kTechnology || rows[k].type == research::kStartingTechnology);
                 ++k) {
                const int technology = rows[k].id;
                // Only ids inside the status array whose status is not already not-researchable
                // take part.
                if (technology >= 0 && technology < PlayerRecord::kTechStatus.count
                    && status(rec, technology) != kNotResearchable)
                    collected.push_back(technology);
            }
            if (collected.empty())
                continue;
            picked = true;
            // random.below picks one collected technology, which becomes researchable while the
            // rest become not researchable; researched ones stay as they are. Example: with 3
            // collected and chosen 1, only the second becomes researchable.
            const int chosen = random.below(static_cast<int>(collected.size()));
            for (std::size_t i = 0; i < collected.size(); ++i)
                setUnlessResearched(
                    rec, collected[i], static_cast<int>(i) == chosen ? kResearchable : kNotResearchable);
        }
    }
    // True if at least one field had candidates.
    return picked;
}

StoreResult storeAbilities(SaveImage& image, int player, const AbilitySelection& s, Questions& questions,
    const Clock& clock, std::map<int, std::vector<int>>* crewsAtBound)
{
    StoreResult result;
    if (!isPlayer(image, player))
        return result;
    const RecordRef<PlayerRecord> rec = record<PlayerRecord>(image, player);
    // Set once the slot is a player, whether or not any byte changes.
    result.stored = true;

    for (int g = 0; g < kGradedGroups; ++g) {
        const std::int8_t current = rec.get(PlayerRecord::kGradedAbilities, g);
        const int choice = s.gradedChoice(g);
        const int step = choice >= 0 ? choice - kGradedPerGroup * g : -1;
        std::int32_t value = 0;
        // Steps 0..2 store the table value. The custom step stores its value only in free mode and
        // stores 0 otherwise.
        if (step >= 0 && step < 3)
            value = kGradedValues[g][step];
        else if (step == 3 && s.freeMode)
            value = s.custom[static_cast<std::size_t>(g)];
        // A loaded value outside the typed range stays as it is unless it changed.
        if (value != current)
            rec.set(
                PlayerRecord::kGradedAbilities, g, static_cast<std::int8_t>(std::clamp(value, kCustomMin, kCustomMax)));
    }

    // With no government selected, the stored byte is kept.
    if (s.government() >= 0)
        rec.set(PlayerRecord::kGovernment, static_cast<std::uint8_t>(s.government()));

    const bool wasLithovore = held(rec, specialIndex(kLithovore));
    const bool wasUncreative = held(rec, specialIndex(kUncreative));
    const bool wasTolerant = held(rec, specialIndex(kTolerant));
    const bool lithovore = isSelected(s, kLithovore);
    const bool uncreative = isSelected(s, kUncreative);
    const bool tolerant = isSelected(s, kTolerant);
    // The research-tree question is asked only when lithovore, uncreative or tolerant changes, and
    // Yes is its default answer.
    if (lithovore != wasLithovore || uncreative != wasUncreative || tolerant != wasTolerant) {
        result.treeAsked = true;
        const Answer answer = questions.ask(
            Question{kTreeQuestionText, kTreeQuestionCaption, {}, Buttons::YesNo, Icon::Warning, Answer::Yes});
        result.treeAdjusted = answer == Answer::Yes;
    }
    if (result.treeAdjusted) {
        const bool newlyLithovore = lithovore && !wasLithovore;
        const bool newlyTolerant = tolerant && !wasTolerant;
        // A full reset to researchable comes first when uncreative is toggled, or when an
        // uncreative civilization newly gains lithovore or tolerant, so a fresh pick starts from
        // researchable technologies.
        if (uncreative != wasUncreative || (uncreative && (newlyLithovore || newlyTolerant))) {
            for (int t = kFirstTechnology; t <= kLastTechnology; ++t)
                if (!contains(kAdvancedGovernments, t))
                    setUnlessResearched(rec, t, kResearchable);
        }
        // Food technologies follow lithovore and environment technologies follow tolerant on every
        // adjusted store.
        for (int t : kFoodTechnologies)
            setUnlessResearched(rec, t, lithovore ? kNotResearchable : kResearchable);
        for (int t : kEnvironmentTechnologies)
            setUnlessResearched(rec, t, tolerant ? kNotResearchable : kResearchable);
        // The fresh pick is seeded from the given clock when there is one, and from the wall clock
        // otherwise.
        if (uncreative && (!wasUncreative || newlyLithovore || newlyTolerant)) {
            Random& random = programRandom();
            random.seed(clock ? clock() : clockSeconds());
            result.technologiesPicked = pickUncreativeTechnologies(image, player, random);
        }
    }

    const bool wasWarlord = held(rec, specialIndex(kWarlord));
    const bool warlord = isSelected(s, kWarlord);
    if (warlord != wasWarlord) {
        // Ships the previous, opposite change could not move stay where they are.
        std::vector<int> leave;
        std::vector<int> atBound;
        // crewsAtBound lists, per player, the ships the previous change left at a bound; they are
        // taken out and the entry erased.
        if (crewsAtBound) {
            if (const auto it = crewsAtBound->find(player); it != crewsAtBound->end())
                leave = std::move(it->second);
            crewsAtBound->erase(player);
        }
        // Gaining warlord raises every crew of the player's ships by one level, and losing it
        // lowers them by one, clamped to 0..kMaxCrewLevel.
        const int oppositeBound = warlord ? 0 : kMaxCrewLevel;
        for (RecordRef<ShipRecord> ship : inUse<ShipRecord>(image)) {
            if (ship.get(ShipRecord::kOwner) != player)
                continue;
            const int level = ship.get(ShipRecord::kCrewLevel);
            // A ship the previous change left at a bound is skipped, so toggling back returns it
            // to its level. Example: a crew at 4 stays at 4 when warlord is gained and is
            // recorded; when warlord is lost, it is skipped and stays at 4 rather than dropping to
            // 3.
            if (level == oppositeBound && std::find(leave.begin(), leave.end(), ship.index()) != leave.end())
                continue;
            const int moved = std::clamp(level + (warlord ? 1 : -1), 0, kMaxCrewLevel);
            if (moved == level) {
                atBound.push_back(ship.index());
                continue;
            }
            ship.set(ShipRecord::kCrewLevel, static_cast<std::uint8_t>(moved));
            ++result.crewsChanged;
        }
        // Ships left at a bound now are recorded for the next opposite change.
        if (crewsAtBound && !atBound.empty())
            (*crewsAtBound)[player] = std::move(atBound);
    }

    for (int o = kFirstSpecial; o < kAbilityOptions; ++o) {
        // Poor home world is written together with rich home world through their shared byte.
        if (o == kPoorHomeWorld)
            continue;
        const int index = specialIndex(o);
        const std::int8_t current = rec.get(PlayerRecord::kSpecialAbilities, index);
        if (o == kRichHomeWorld) {
            // The shared byte is 1 for rich, -1 for poor and 0 for neither. Other stored values
            // read as 0 and are rewritten only if the selection differs.
            const std::int8_t value = isSelected(s, kRichHomeWorld) ? 1 : isSelected(s, kPoorHomeWorld) ? -1 : 0;
            const std::int8_t shown = current == 1 || current == -1 ? current : 0;
            if (value != shown)
                rec.set(PlayerRecord::kSpecialAbilities, index, value);
            continue;
        }
        // Bytes other than 0 and 1 read as "not held" and stay unless the ability is taken.
        if (isSelected(s, o) != (current == 1))
            rec.set(PlayerRecord::kSpecialAbilities, index, static_cast<std::int8_t>(isSelected(s, o) ? 1 : 0));
    }
    return result;
}

const std::vector<std::string>& abilityDescriptionKeys()
{
    // Graded groups come first (0..8), then the special abilities (9..30), then the governments
    // (31..38); descriptionIndex maps options into this list.
    static const std::vector<std::string> keys = {
        "DESC_CIVPROP_GROWTH",
        "DESC_CIVPROP_FARMING",
        "DESC_CIVPROP_INDUSTRY",
        "DESC_CIVPROP_SCIENCE",
        "DESC_CIVPROP_MONEY",
        "DESC_CIVPROP_SHIPDEFENSE",
        "DESC_CIVPROP_SHIPATTACK",
        "DESC_CIVPROP_GROUNDCOMBAT",
        "DESC_CIVPROP_SPYING",
        "DESC_CIVPROP_LOWG",
        "DESC_CIVPROP_HIGHG",
        "DESC_CIVPROP_AQUATIC",
        "DESC_CIVPROP_SUBTERRANEAN",
        "DESC_CIVPROP_LARGEWORLD",
        "DESC_CIVPROP_RICHWORLD",
        "DESC_CIVPROP_POORWORLD",
        "DESC_CIVPROP_ARTIFACTS",
        "DESC_CIVPROP_CYBERNETIC",
        "DESC_CIVPROP_LITHOVORE",
        "DESC_CIVPROP_REPULSIVE",
        "DESC_CIVPROP_CHARISMATIC",
        "DESC_CIVPROP_UNCREATIVE",
        "DESC_CIVPROP_CREATIVE",
        "DESC_CIVPROP_ENVTOLERANT",
        "DESC_CIVPROP_TRADERS",
        "DESC_CIVPROP_TELEPATHIC",
        "DESC_CIVPROP_LUCKY",
        "DESC_CIVPROP_OMNISCIENT",
        "DESC_CIVPROP_STEALTHYSHIPS",
        "DESC_CIVPROP_TRANSDIMENSIONAL",
        "DESC_CIVPROP_WARLORD",
        "DESC_CIVPROP_FEUDAL",
        "DESC_CIVPROP_DICTATORSHIP",
        "DESC_CIVPROP_DEMOCRACY",
        "DESC_CIVPROP_UNIFICATION",
        "DESC_CIVPROP_CONFEDERATION",
        "DESC_CIVPROP_IMPERIUM",
        "DESC_CIVPROP_FEDERATION",
        "DESC_CIVPROP_GALUNIFICATION",
    };
    return keys;
}

int descriptionIndex(int option)
{
    if (!validOption(option))
        return -1;
    switch (optionKind(option)) {
    case OptionKind::Graded:
    case OptionKind::Custom:
        return gradedGroup(option);
    case OptionKind::Government:
        // Governments map through kGovernmentDescriptions; for example, option 37, confederation,
        // maps to key 35.
        return kGovernmentDescriptions[option - kFirstGovernment];
    case OptionKind::Special:
        // Special k maps to key 9 + k, so options 49 and 50 each have their own key even though
        // they share a byte.
        return kGradedGroups + option - kFirstSpecial;
    }
    return -1;
}

} // namespace kesr::civilizations
