/*
 * Checks the abilities model on raw save-image bytes. It covers the option table of costs and
 * names, loading a player record into an AbilitySelection and storing it back, and the click and
 * enabling rules that keep the points within limits. It also covers race presets, and what storing
 * does to the research tree and to the crews of warlord ships. Tests write record bytes through
 * the offset helpers, run loadAbilities, clickOption and storeAbilities in that order, and read
 * the bytes again. From the cases, byte 2207 holds the government as option 36 plus its value (2
 * is 38, 4 is 40), and byte 2208 plus g holds graded group g.
 */
#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "civilizations/Abilities.h"
#include "records/PlayerRecord.h"
#include "records/ResearchTree.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using civilizations::AbilitySelection;

// Bytes of a player record by their offsets in the record.
constexpr std::size_t kPlayerBase = 109070;
// Records follow one another: player p's starts at kPlayerBase + kPlayerSize * p, so offset 2207
// of player 1 is byte 109070 + 3753 + 2207 = 115030.
constexpr std::size_t kPlayerSize = 3753;

// Returns a reference, so the same helper both reads and writes.
std::uint8_t& at(SaveImage& image, int player, std::size_t offset)
{
    return image.data()[kPlayerBase + kPlayerSize * static_cast<std::size_t>(player) + offset];
}

void put(SaveImage& image, int player, std::size_t offset, int value)
{
    at(image, player, offset) = static_cast<std::uint8_t>(value);
}

// Reads the byte as signed: 255 gives -1.
int signedAt(SaveImage& image, int player, std::size_t offset)
{
    return static_cast<std::int8_t>(at(image, player, offset));
}

// One status byte per technology from offset 279. The tests use 0 for closed, 1 for open and 3 for
// researched.
std::uint8_t& tech(SaveImage& image, int player, int technology)
{
    return at(image, player, 279 + static_cast<std::size_t>(technology));
}

struct Civilizations {
    test::ImageBuilder b;
    Civilizations()
    {
        b.player("Anna");
        b.player("Bert");
        put(image(), 0, 2207, 2); // Diktatur
        put(image(), 1, 2207, 2);
    }
    SaveImage& image() { return b.image(); }
};

std::vector<int> selectedOptions(const AbilitySelection& s)
{
    // Held options in ascending order, the form every expectation below is sorted into.
    std::vector<int> out;
    for (int o = 0; o < civilizations::kAbilityOptions; ++o)
        if (s.selected[static_cast<std::size_t>(o)])
            out.push_back(o);
    return out;
}

// Clicks are made in free mode so points never refuse them, and a government already held is not
// clicked again. setFreeMode's result is not checked, so a selection beyond the limits stays in
// free mode even when freeMode is false.
AbilitySelection selectionOf(std::initializer_list<const char*> keys, bool freeMode = false)
{
    AbilitySelection s;
    civilizations::clearAbilities(s);
    civilizations::setFreeMode(s, true);
    for (const char* key : keys) {
        const int o = civilizations::optionNamed(key);
        EXPECT_GE(o, 0) << key;
        if (civilizations::optionKind(o) != civilizations::OptionKind::Government
            || !s.selected[static_cast<std::size_t>(o)])
            civilizations::clickOption(s, o);
    }
    civilizations::setFreeMode(s, freeMode);
    return s;
}

// ---- the option table

TEST(AbilityOptions, CostsAndStoredValuesOfEveryOption)
{
    // 66 costs in option order: nine graded groups of four steps (low, mid, high, and custom at
    // 0), eight governments, then 22 specials.
    const int costs[civilizations::kAbilityOptions] = {
        -4, 3, 6, 0, -3, 4, 7, 0, -3, 3, 6, 0, -3, 3, 6, 0, -4, 5, 8, 0, -2, 3, 7, 0, -2, 2, 4, 0, -2, 2, 4, 0, -3, 3,
        6, 0,                                                                   // graded groups
        -4, -4, 0, 0, 7, 7, 6, 6,                                               // governments
        -5, 6, 5, 6, 1, 2, -1, 3, 4, 10, -6, 3, -4, 8, 10, 4, 6, 3, 3, 4, 5, 4, // specials
    };
    const auto options = civilizations::abilityOptions();
    ASSERT_EQ(options.size(), static_cast<std::size_t>(civilizations::kAbilityOptions));
    std::set<std::string> keys;
    for (int o = 0; o < civilizations::kAbilityOptions; ++o) {
        SCOPED_TRACE(o);
        EXPECT_EQ(options[static_cast<std::size_t>(o)].cost, costs[o]);
        // Keys must be unique, and optionNamed must map each one back to its index.
        EXPECT_TRUE(keys.insert(std::string(options[static_cast<std::size_t>(o)].key)).second) << "unique names";
        EXPECT_EQ(civilizations::optionNamed(options[static_cast<std::size_t>(o)].key), o);
    }
    // gradedValues gives the stored byte of each group's low, mid and high step.
    const int values[9][3] = {{-50, 50, 100}, {-1, 2, 4}, {-1, 1, 2}, {-1, 1, 2}, {-1, 1, 2}, {-20, 25, 50},
        {-20, 20, 50}, {-10, 10, 20}, {-10, 10, 20}};
    for (int g = 0; g < civilizations::kGradedGroups; ++g) {
        const auto v = civilizations::gradedValues(g);
        EXPECT_EQ((std::vector<int>{v[0], v[1], v[2]}), (std::vector<int>{values[g][0], values[g][1], values[g][2]}))
            << "group " << g;
    }
    // Lookup ignores case, and an unknown name gives -1.
    EXPECT_EQ(civilizations::optionNamed("WARLORD"), 65);
    EXPECT_EQ(civilizations::optionNamed("nonsense"), -1);
}

TEST(AbilityOptions, DescriptionsFollowTheKeyOrder)
{
    const auto& keys = civilizations::abilityDescriptionKeys();
    // 39 keys: one per graded group (9), per government (8) and per special (22). All steps of a
    // group share one, as options 0 and 3 show.
    ASSERT_EQ(keys.size(), 39u);
    const struct {
        int option;
        const char* key;
    } cases[] = {
        {0, "DESC_CIVPROP_GROWTH"},
        {3, "DESC_CIVPROP_GROWTH"},
        {35, "DESC_CIVPROP_SPYING"},
        {36, "DESC_CIVPROP_FEUDAL"},
        {37, "DESC_CIVPROP_CONFEDERATION"},
        {38, "DESC_CIVPROP_DICTATORSHIP"},
        {39, "DESC_CIVPROP_IMPERIUM"},
        {40, "DESC_CIVPROP_DEMOCRACY"},
        {41, "DESC_CIVPROP_FEDERATION"},
        {42, "DESC_CIVPROP_UNIFICATION"},
        {43, "DESC_CIVPROP_GALUNIFICATION"},
        {44, "DESC_CIVPROP_LOWG"},
        {50, "DESC_CIVPROP_POORWORLD"},
        {58, "DESC_CIVPROP_ENVTOLERANT"},
        {65, "DESC_CIVPROP_WARLORD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys[static_cast<std::size_t>(civilizations::descriptionIndex(c.option))], c.key) << c.option;
    // An index past the last option has no description.
    EXPECT_EQ(civilizations::descriptionIndex(66), -1);
}

// ---- opening

TEST(AbilitiesLoad, ReadsTheRecord)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, int>> bytes;
        std::vector<int> selected;
        int remaining;
        bool freeMode;
    };
    // Growth byte 100 is group 0's high step (option 2, cost 6) and government 4 is democracy (40,
    // cost 7), leaving 10-6-7 = -3, which turns free mode on. Negative picks add back: warlord 4,
    // low_g -5 and poor home world -1 leave 10-4+5+1 = 12. A byte matching no step value, 30 here,
    // selects custom step 3. Researched technology 62 raises the budget to 14.
    const Case cases[] = {
        {"nothing but the government", {}, {38}, 10, false},
        {"growth +100% and democracy", {{2208, 100}, {2207, 4}}, {2, 40}, 10 - 6 - 7 + 0, true},
        {"poor home world keeps the other specials", {{2222, -1}, {2217, 1}, {2237, 1}}, {38, 44, 50, 65},
            10 - 4 + 5 + 1, false},
        {"rich home world", {{2222, 1}}, {38, 49}, 8, false},
        {"a custom value turns free mode on", {{2208, 30}}, {3, 38}, 10, true},
        {"every step value of a group", {{2209, -1}, {2210, 1}, {2211, 2}}, {4, 9, 14, 38}, 10 + 3 - 3 - 6, false},
        {"evolutionary mutation gives 14 points", {{279 + 62, 3}}, {38}, 14, false},
        {"a special byte other than 1 is not held", {{2229, 2}}, {38}, 10, false},
        {"a government outside 0..7 selects none", {{2207, 9}}, {}, 10, false},
        {"below the negative limit", {{2217, 1}, {2226, 1}}, {38, 44, 54}, 21, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Civilizations civs;
        // Bytes go into player 1's record. In the last case low_g (-5) and option 54 (-6) leave
        // 10+5+6 = 21 points, yet the record loads in free mode because the negatives pass a limit
        // of their own.
        for (auto [offset, value] : c.bytes)
            put(civs.image(), 1, offset, value);
        const AbilitySelection s = civilizations::loadAbilities(civs.image(), 1);
        EXPECT_EQ(selectedOptions(s), c.selected);
        EXPECT_EQ(s.remaining(), c.remaining);
        EXPECT_EQ(s.freeMode, c.freeMode);
    }
}

// Group 5's byte 2213 reads as -35, not 221, and selects that group's custom step 23 (5*4+3).
TEST(AbilitiesLoad, CustomValueReadsSigned)
{
    Civilizations civs;
    put(civs.image(), 0, 2213, -35);
    const AbilitySelection s = civilizations::loadAbilities(civs.image(), 0);
    EXPECT_TRUE(s.selected[23]);
    EXPECT_EQ(s.custom[5], -35);
}

// Only players 0 and 1 exist. Any other number, negative or past the end, gives a selection that
// holds only dictatorship.
TEST(AbilitiesLoad, MissingPlayerGivesAClearedSelection)
{
    Civilizations civs;
    for (int player : {-1, 2, 8, 200}) {
        const AbilitySelection s = civilizations::loadAbilities(civs.image(), player);
        EXPECT_EQ(selectedOptions(s), std::vector<int>{38}) << player;
    }
}

// ---- storing what was opened

TEST(AbilitiesStore, OpeningAndStoringUnchangedKeepsEveryByte)
{
    // The records hold values beyond the typed custom range, bytes whose values the dialog does
    // not know, and abilities that touch the research tree. Storing an unchanged selection must
    // rewrite none of them and ask nothing.
    const std::vector<std::vector<std::pair<std::size_t, int>>> records = {
        {}, {{2222, -1}, {2217, 1}, {2223, 1}, {2237, 1}, {2207, 5}}, {{2208, 30}, {2216, -100}, {2209, 4}},
        {{2208, 120}, {2210, -128}},        // custom values beyond the typed range
        {{2229, 2}, {2222, 5}, {2207, 11}}, // bytes the dialog does not know
        {{2228, 1}, {2225, 1}, {2230, 1}},  // the abilities that touch the research tree
    };
    for (const auto& bytes : records) {
        Civilizations civs;
        for (auto [offset, value] : bytes)
            put(civs.image(), 0, offset, value);
        const SaveImage before = civs.image();
        NoQuestions none;
        const civilizations::StoreResult r
            = civilizations::storeAbilities(civs.image(), 0, civilizations::loadAbilities(civs.image(), 0), none);
        EXPECT_TRUE(r.stored);
        EXPECT_FALSE(r.treeAsked);
        EXPECT_TRUE(civs.image() == before) << "record with " << bytes.size() << " bytes set";
    }
}

TEST(AbilitiesStore, WritesGradedGovernmentAndSpecials)
{
    Civilizations civs;
    put(civs.image(), 0, 2229, 1); // Kreativ, dropped below
    // Free mode lets this selection past the points. The bytes below follow gradedValues: growth
    // high 100 at 2208, farming low -1 at 2209, money mid 1 at 2212, ship defence high 50 at 2213,
    // spying low -10 at 2216, and 0 for unpicked group 2. Federation writes government 5.
    AbilitySelection s = selectionOf({"federation", "growth_high", "farming_low", "money_mid", "ship_defence_high",
                                         "spying_low", "poor_home_world", "transdimensional", "aquatic"},
        true);
    NoQuestions none;
    civilizations::storeAbilities(civs.image(), 0, s, none);
    EXPECT_EQ(signedAt(civs.image(), 0, 2208), 100);
    EXPECT_EQ(signedAt(civs.image(), 0, 2209), -1);
    EXPECT_EQ(signedAt(civs.image(), 0, 2212), 1);
    EXPECT_EQ(signedAt(civs.image(), 0, 2213), 50);
    EXPECT_EQ(signedAt(civs.image(), 0, 2216), -10);
    EXPECT_EQ(signedAt(civs.image(), 0, 2210), 0);
    EXPECT_EQ(at(civs.image(), 0, 2207), 5);
    // Both home-world options share byte 2222, poor as -1 and rich as 1. The other specials are
    // bytes set to 1 when held and 0 when not.
    EXPECT_EQ(signedAt(civs.image(), 0, 2222), -1);
    EXPECT_EQ(at(civs.image(), 0, 2236), 1);
    EXPECT_EQ(at(civs.image(), 0, 2219), 1);
    EXPECT_EQ(at(civs.image(), 0, 2229), 0);
    EXPECT_EQ(signedAt(civs.image(), 1, 2208), 0) << "the other civilization is untouched";
}

TEST(AbilitiesStore, CustomValueOnlyInFreeMode)
{
    // A loaded custom value turns free mode on. Leaving free mode before storing writes 0 to the
    // group's byte instead of 30.
    for (bool freeMode : {true, false}) {
        Civilizations civs;
        put(civs.image(), 0, 2208, 30);
        AbilitySelection s = civilizations::loadAbilities(civs.image(), 0);
        ASSERT_TRUE(s.freeMode);
        ASSERT_TRUE(civilizations::setFreeMode(s, freeMode));
        NoQuestions none;
        civilizations::storeAbilities(civs.image(), 0, s, none);
        EXPECT_EQ(signedAt(civs.image(), 0, 2208), freeMode ? 30 : 0) << freeMode;
    }
}

TEST(AbilitiesStore, TypedCustomValuesAreBoundedAndRedisplayedSigned)
{
    const struct {
        const char* typed;
        int value;
        const char* shown; // nullptr: the text stays as typed
    } cases[] = {{"42", 42, nullptr}, {"-150", -100, "-100"}, {"150", 100, "100"}, {"x", 7, "7"}, {"", 7, nullptr}};
    // Typed values are clamped to -100..100 and shown again. Text that is no number keeps the old
    // 7 and shows it; empty text keeps 7 without showing anything. r.text is set only when the
    // field must show something other than what was typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AbilitySelection s;
        s.custom[4] = 7;
        const BoundedResult r = civilizations::setCustomValue(s, 4, c.typed);
        EXPECT_EQ(s.custom[4], c.value);
        EXPECT_EQ(r.text.has_value(), c.shown != nullptr);
        if (c.shown && r.text) {
            EXPECT_EQ(*r.text, c.shown);
        }
    }
    Civilizations civs;
    AbilitySelection s = selectionOf({"money_custom"}, true);
    // Group 4's custom step stores the typed value as the signed byte -77 at 2212.
    civilizations::setCustomValue(s, 4, "-77");
    NoQuestions none;
    civilizations::storeAbilities(civs.image(), 0, s, none);
    EXPECT_EQ(signedAt(civs.image(), 0, 2212), -77);
}

// ---- clicks

TEST(AbilitiesClick, SelectionRules)
{
    struct Case {
        const char* what;
        std::vector<const char*> start;
        bool freeMode;
        const char* click;
        std::vector<const char*> expected; // selected afterwards, governments included
    };
    const Case cases[] = {
        {"a graded step replaces the group's other step", {"growth_mid"}, false, "growth_high",
            {"growth_high", "dictatorship"}},
        {"clicking the selected step clears the group", {"growth_mid"}, false, "growth_mid", {"dictatorship"}},
        {"dropping a negative step that pays for others is refused", {"growth_low", "money_high", "artifacts", "lucky"},
            false, "growth_low", {"growth_low", "money_high", "dictatorship", "artifacts", "lucky"}},
        {"Unkreativ while Kreativ is held drops Kreativ", {"creative"}, false, "uncreative",
            {"dictatorship", "uncreative"}},
        {"a refused special restores a partner picked before",
            {"low_g", "industry_high", "science_high", "charismatic"}, false, "high_g",
            {"industry_high", "science_high", "dictatorship", "low_g", "charismatic"}},
        {"a refused special without partner picked before restores none", {"industry_high", "science_high"}, false,
            "high_g", {"industry_high", "science_high", "dictatorship"}},
        {"free mode accepts a special beyond the points", {"industry_high", "science_high"}, true, "high_g",
            {"industry_high", "science_high", "dictatorship", "high_g"}},
        {"a government within the points", {}, false, "democracy", {"democracy"}},
        {"a government beyond the points is refused", {"money_high", "ship_attack_mid"}, false, "democracy",
            {"money_high", "ship_attack_mid", "dictatorship"}},
        {"free mode does not lift the government rule", {"money_high", "ship_attack_mid"}, true, "democracy",
            {"money_high", "ship_attack_mid", "dictatorship"}},
        {"clicking the current government keeps it", {"money_high", "lithovore", "telepathic"}, true, "dictatorship",
            {"money_high", "dictatorship", "lithovore", "telepathic"}},
        {"dropping a held special that pays nothing back", {"lithovore"}, false, "lithovore", {"dictatorship"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbilitySelection s;
        civilizations::clearAbilities(s);
        // The start picks are clicked in free mode so none is refused. freeMode is then set
        // directly, bypassing setFreeMode's checks, for the one click under test.
        ASSERT_TRUE(civilizations::setFreeMode(s, true));
        for (const char* key : c.start)
            civilizations::clickOption(s, civilizations::optionNamed(key));
        s.freeMode = c.freeMode;
        // Clicking high_g replaces its partner low_g. When losing low_g leaves the points short,
        // the click is refused and low_g is restored. A government beyond the points is refused
        // even in free mode.
        civilizations::clickOption(s, civilizations::optionNamed(c.click));
        std::vector<int> expected;
        for (const char* key : c.expected)
            expected.push_back(civilizations::optionNamed(key));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selectedOptions(s), expected);
        // The sums always match the selection.
        int positive = 0;
        int negative = 0;
        // Options of cost 0 fall into the negative sum and add nothing.
        for (int o : selectedOptions(s))
            (civilizations::abilityOptions()[static_cast<std::size_t>(o)].cost > 0 ? positive : negative)
                += civilizations::abilityOptions()[static_cast<std::size_t>(o)].cost;
        EXPECT_EQ(s.positive, positive);
        EXPECT_EQ(s.negative, negative);
    }
}

// ---- enabling by affordability

TEST(AbilitiesEnabling, ByAffordability)
{
    struct Case {
        const char* what;
        std::vector<const char*> picks;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    const Case cases[] = {
        {"all ten points free", {}, {"lithovore", "tolerant", "money_high", "democracy", "feudalism"},
            {"growth_custom"}},
        {"two points left", {"money_high"},
            {"money_low", "money_mid", "rich_home_world", "ship_attack_mid", "large_home_world"},
            {"money_custom", "lithovore", "democracy", "artifacts", "science_mid"}},
        {"the selected step's cost counts back", {"science_mid", "growth_mid", "ship_attack_mid"},
            {"ship_attack_high", "growth_low", "science_low"}, {"science_high", "ship_defence_mid", "growth_high"}},
        {"negative limit reached", {"repulsive", "uncreative"}, {"creative", "charismatic", "uncreative"},
            {"feudalism", "poor_home_world", "growth_low", "low_g"}},
        {"negative government pair counts only negative picks", {"democracy", "spying_low"},
            {"feudalism", "confederation"}, {}},
        {"a pair with its member selected stays usable", {"imperium"}, {"dictatorship", "imperium"}, {}},
    };
    // For example, money_high costs 8 of the 10 points, leaving 2. money_mid (5) stays enabled
    // because the held step's 8 counts back: 2+8-5 = 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A cleared selection that holds dictatorship, out of free mode.
        AbilitySelection s = selectionOf(std::initializer_list<const char*>{}, false);
        for (const char* key : c.picks) {
            // Each pick must itself be enabled when its turn comes, so the cases follow reachable
            // selections.
            ASSERT_TRUE(s.enabled[static_cast<std::size_t>(civilizations::optionNamed(key))]) << key;
            civilizations::clickOption(s, civilizations::optionNamed(key));
        }
        for (const char* key : c.enabled)
            EXPECT_TRUE(s.enabled[static_cast<std::size_t>(civilizations::optionNamed(key))]) << key;
        for (const char* key : c.disabled)
            EXPECT_FALSE(s.enabled[static_cast<std::size_t>(civilizations::optionNamed(key))]) << key;
    }
}

TEST(AbilitiesEnabling, EveryEnabledClickStaysWithinTheLimits)
{
    // From many reachable selections, no enabled option may lead outside the limits.
    for (int seed = 1; seed <= 40; ++seed) {
        // A local generator, so the program-wide one is left as it is.
        Random random;
        random.seed(static_cast<std::uint32_t>(seed));
        AbilitySelection s = selectionOf({}, false);
        // Sixty clicks on random enabled options. After each one the points must stay within
        // limits and a government must be held.
        for (int step = 0; step < 60; ++step) {
            std::vector<int> usable;
            for (int o = 0; o < civilizations::kAbilityOptions; ++o)
                if (s.enabled[static_cast<std::size_t>(o)])
                    usable.push_back(o);
            ASSERT_FALSE(usable.empty());
            const int o = usable[static_cast<std::size_t>(random.below(static_cast<int>(usable.size())))];
            civilizations::clickOption(s, o);
            ASSERT_TRUE(s.withinLimits()) << "seed " << seed << " step " << step << " option " << o << " remaining "
                                          << s.remaining() << " negative " << s.negative;
            ASSERT_EQ(s.government() >= 0, true);
        }
    }
}

TEST(AbilitiesFreeMode, LeavingIsRefusedOutsideTheLimits)
{
    // Lithovore and tolerant together exceed the points, so leaving free mode is refused and free
    // mode stays on.
    AbilitySelection s = selectionOf({"lithovore", "tolerant"}, true);
    EXPECT_FALSE(civilizations::setFreeMode(s, false));
    EXPECT_TRUE(s.freeMode);
    EXPECT_TRUE(s.enabled[3]) << "custom options are usable in free mode";
    civilizations::clickOption(s, civilizations::optionNamed("tolerant"));
    // With tolerant dropped, leaving works, and custom steps such as option 3 are disabled again;
    // tolerant then costs more than remains.
    EXPECT_TRUE(civilizations::setFreeMode(s, false));
    EXPECT_FALSE(s.enabled[3]);
    EXPECT_FALSE(s.enabled[static_cast<std::size_t>(civilizations::optionNamed("tolerant"))]) << "no points left";
}

// ---- clearing and the race presets

TEST(AbilitiesPresets, EveryRace)
{
    struct Case {
        int race;
        std::vector<const char*> options;
        int remaining;
    };
    const Case cases[] = {
        {0, {"ship_attack_high", "dictatorship", "artifacts"}, 3},
        {1, {"ship_attack_mid", "ground_combat_mid", "dictatorship", "high_g"}, 0},
        {2, {"spying_high", "dictatorship", "stealthy_ships"}, 0},
        {3, {"ship_defence_mid", "ship_attack_mid", "feudalism", "telepathic", "omniscient"}, 0},
        {4, {"money_high", "dictatorship", "low_g", "fantastic_traders", "lucky"}, 0},
        {5, {"democracy", "charismatic"}, 0},
        {6, {"farming_mid", "industry_mid", "unification", "large_home_world", "uncreative"}, 0},
        {7, {"industry_high", "dictatorship", "cybernetic"}, 0},
        {8, {"ship_attack_high", "dictatorship", "rich_home_world", "warlord"}, 0},
        {9, {"science_high", "dictatorship", "low_g", "large_home_world", "creative"}, 0},
        {10, {"growth_high", "farming_mid", "spying_low", "feudalism", "subterranean", "large_home_world"}, 0},
        {11, {"growth_low", "dictatorship", "lithovore", "repulsive", "tolerant"}, 0},
        {12, {"dictatorship", "aquatic", "transdimensional"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        // The start holds options the presets do not set and a growth custom value of 55. Each
        // preset replaces the whole selection and resets that value.
        AbilitySelection s = selectionOf({"warlord", "growth_custom"}, true);
        s.custom[0] = 55;
        ASSERT_TRUE(civilizations::applyPreset(s, c.race));
        std::vector<int> expected;
        for (const char* key : c.options)
            expected.push_back(civilizations::optionNamed(key));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selectedOptions(s), expected);
        EXPECT_EQ(s.remaining(), c.remaining);
        EXPECT_TRUE(s.withinLimits());
        EXPECT_EQ(s.custom[0], 0);
    }
    AbilitySelection s = selectionOf({"warlord"}, false);
    // Races outside 0..12 are refused.
    for (int race : {-1, 13, 255})
        EXPECT_FALSE(civilizations::applyPreset(s, race));
    EXPECT_TRUE(s.selected[65]) << "a refused preset changes nothing";
}

// ---- the research tree

struct TreeCase : Civilizations {
    // Every technology 0..211 of player 0 starts open.
    TreeCase()
    {
        for (int t = 0; t < 212; ++t)
            tech(image(), 0, t) = 1;
    }
};

TEST(AbilitiesResearchTree, FoodAndEnvironmentTechnologies)
{
    struct Case {
        const char* what;
        const char* take;
        Answer answer;
        std::vector<int> closed; // become 0
    };
    const Case cases[] = {
        {"Lithovoren, answered Yes", "lithovore", Answer::Yes, {29, 68, 162, 178}},
        {"Widerstandsfähig, answered Yes", "tolerant", Answer::Yes, {19, 50, 113, 142}},
        {"answered No", "lithovore", Answer::No, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeCase t;
        tech(t.image(), 0, 87) = 3; // Hydroponische Farm researched
        tech(t.image(), 0, 100) = 0;
        // before keeps every status, so technologies the ability does not close must keep theirs,
        // 3 and 0 included.
        const SaveImage before = t.image();
        AbilitySelection s = civilizations::loadAbilities(t.image(), 0);
        civilizations::clickOption(s, civilizations::optionNamed(c.take));
        // One scripted answer. The store must ask exactly one question, text 1442 under caption
        // 1441.
        ScriptedAnswers answers{c.answer};
        const civilizations::StoreResult r = civilizations::storeAbilities(t.image(), 0, s, answers);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].textId, 1442);
        EXPECT_EQ(answers.asked()[0].captionId, 1441);
        // treeAdjusted is true only when the answer was Yes.
        EXPECT_EQ(r.treeAdjusted, c.answer == Answer::Yes);
        for (int n = 0; n < 212; ++n) {
            const bool closed = std::find(c.closed.begin(), c.closed.end(), n) != c.closed.end();
            // Player 0's record starts at kPlayerBase, so this is technology n's status before the
            // store.
            EXPECT_EQ(tech(t.image(), 0, n), closed ? 0 : before.data()[kPlayerBase + 279 + n]) << "technology " << n;
        }
    }
}

TEST(AbilitiesResearchTree, DroppingLithovoreOpensTheFoodTechnologies)
{
    TreeCase t;
    // Byte 2225 makes lithovore load as held, with its food technologies and 87 closed. Clicking
    // drops it, and storing with Yes opens all five and clears the byte.
    put(t.image(), 0, 2225, 1);
    for (int n : {29, 68, 87, 162, 178})
        tech(t.image(), 0, n) = 0;
    AbilitySelection s = civilizations::loadAbilities(t.image(), 0);
    civilizations::clickOption(s, civilizations::optionNamed("lithovore"));
    ScriptedAnswers yes{Answer::Yes};
    civilizations::storeAbilities(t.image(), 0, s, yes);
    for (int n : {29, 68, 87, 162, 178})
        EXPECT_EQ(tech(t.image(), 0, n), 1) << n;
    EXPECT_EQ(at(t.image(), 0, 2225), 0);
}

// The pick re-seeds the program-wide generator; other tests expect it as it was.
struct KeepProgramRandom {
    // The state is saved when this is constructed and restored, by seeding with it, when it is
    // destroyed.
    std::uint32_t saved = programRandom().state();
    ~KeepProgramRandom() { programRandom().seed(saved); }
};

// Statuses of the technologies of each research field of areas 0..7.
std::vector<std::pair<int, std::vector<int>>> fieldTechnologies()
{
    // Walks each area's rows in order: a field row opens an entry, and technology rows after it
    // join the newest entry. Technology rows before any field are skipped.
    std::vector<std::pair<int, std::vector<int>>> out;
    for (int a = 0; a < research::kResearchAreas; ++a) {
        for (const research::TreeRow& row : research::areaRows(a)) {
            if (row.type == research::kField)
                out.push_back({row.id, {}});
            else if ((row.type == research::kTechnology || row.type == research::kStartingTechnology) && !out.empty())
                out.back().second.push_back(row.id);
        }
    }
    return out;
}

TEST(AbilitiesResearchTree, UncreativeKeepsOneTechnologyPerField)
{
    const KeepProgramRandom keep;
    // Fields whose technologies must all stay open.
    const std::set<int> basic = {48, 49, 54, 55, 81, 83, 32};
    // Builds the tree, takes uncreative, stores with Yes and a clock that returns seconds, and
    // gives back the image.
    auto run = [](std::uint32_t seconds) {
        TreeCase t;
        tech(t.image(), 0, 42) = 0; // an advanced government stays closed
        tech(t.image(), 0, 61) = 3; // researched: kept
        AbilitySelection s = civilizations::loadAbilities(t.image(), 0);
        civilizations::clickOption(s, civilizations::optionNamed("uncreative"));
        ScriptedAnswers yes{Answer::Yes};
        const civilizations::StoreResult r
            = civilizations::storeAbilities(t.image(), 0, s, yes, [seconds] { return seconds; });
        EXPECT_TRUE(r.technologiesPicked);
        return t.image();
    };
    SaveImage image = run(1234567);
    // The same seconds give the same image.
    EXPECT_TRUE(image == run(1234567)) << "the clock's seconds seed the pick";
    EXPECT_EQ(tech(image, 0, 42), 0);
    EXPECT_EQ(tech(image, 0, 61), 3);
    int differentWithOtherSeed = 0;
    SaveImage other = run(7654321);
    for (const auto& [field, technologies] : fieldTechnologies()) {
        SCOPED_TRACE(field);
        int open = 0;
        int researched = 0;
        for (int n : technologies) {
            open += tech(image, 0, n) == 1;
            researched += tech(image, 0, n) == 3;
            differentWithOtherSeed += tech(image, 0, n) != tech(other, 0, n);
        }
        int closed = 0; // besides the advanced governments, which keep their status
        for (int n : technologies)
            closed += tech(image, 0, n) == 0 && n != 42 && n != 65 && n != 77 && n != 92;
        // In other fields the pick leaves exactly one open technology when none was researched,
        // and at most one when one was.
        if (basic.count(field))
            EXPECT_EQ(closed, 0) << "basic fields keep all";
        else if (researched == 0)
            EXPECT_EQ(open, 1);
        else
            EXPECT_LE(open, 1);
    }
    // Another seed changes at least one status.
    EXPECT_GT(differentWithOtherSeed, 0);
}

TEST(AbilitiesResearchTree, OpeningTheTreeWhenUncreativeChanges)
{
    struct Case {
        const char* what;
        std::vector<std::size_t> held;
        std::vector<const char*> clicks;
        bool opened; // technologies 1..203 reopened
        bool picked; // the uncreative pick ran
    };
    // Byte 2228 makes Unkreativ load as held. Dropping it reopens the tree. Keeping it while
    // taking lithovore reopens the tree and runs the pick again. Taking tolerant alone leaves the
    // tree closed.
    const Case cases[] = {
        {"Unkreativ dropped", {2228}, {"uncreative"}, true, false},
        {"Unkreativ kept, Lithovoren taken", {2228}, {"lithovore"}, true, true},
        {"Widerstandsfähig taken without Unkreativ", {}, {"tolerant"}, false, false},
    };
    const KeepProgramRandom keep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Civilizations civs;
        for (std::size_t offset : c.held)
            put(civs.image(), 0, offset, 1);
        for (int n = 1; n <= 203; ++n)
            tech(civs.image(), 0, n) = 0;
        tech(civs.image(), 0, 7) = 3;
        AbilitySelection s = civilizations::loadAbilities(civs.image(), 0);
        // Free mode is set directly so that points never refuse the clicks.
        s.freeMode = true;
        for (const char* key : c.clicks)
            civilizations::clickOption(s, civilizations::optionNamed(key));
        ScriptedAnswers yes{Answer::Yes};
        // A fixed clock makes the pick repeatable.
        const civilizations::StoreResult r = civilizations::storeAbilities(civs.image(), 0, s, yes, [] { return 99u; });
        EXPECT_EQ(r.technologiesPicked, c.picked);
        EXPECT_EQ(tech(civs.image(), 0, 7), 3);
        EXPECT_EQ(tech(civs.image(), 0, 65), 0) << "advanced governments never open";
        if (!c.picked) {
            // Technology 100 samples the reopened range, checked only when no pick ran to close it
            // again.
            EXPECT_EQ(tech(civs.image(), 0, 100), c.opened ? 1 : 0);
        }
    }
}

// ---- the crews of a warlord civilization

TEST(AbilitiesWarlord, CrewLevelsFollowTheAbility)
{
    for (bool take : {true, false}) {
        SCOPED_TRACE(take);
        Civilizations civs;
        // For the drop case the warlord byte 2237 is set first, so the click below drops the
        // ability instead of taking it.
        if (!take)
            put(civs.image(), 0, 2237, 1);
        const int levels[] = {0, 2, 4};
        std::vector<int> own;
        for (int level : levels) {
            const int i = civs.b.ship(0, 0, -1);
            civs.b.record<ShipRecord>(i).set(ShipRecord::kCrewLevel, static_cast<std::uint8_t>(level));
            own.push_back(i);
        }
        const int foreign = civs.b.ship(1, 0, -1);
        civs.b.record<ShipRecord>(foreign).set(ShipRecord::kCrewLevel, 2);
        // A ship of player 0 whose slot was made free and whose owner and crew bytes were then
        // written again; storing must pass it over.
        const int freed = civs.b.ship(0, 0, -1);
        civs.b.record<ShipRecord>(freed).set(ShipRecord::kCrewLevel, 2);
        ShipRecord::makeFree(civs.b.record<ShipRecord>(freed));
        civs.b.record<ShipRecord>(freed).set(ShipRecord::kOwner, 0);
        civs.b.record<ShipRecord>(freed).set(ShipRecord::kCrewLevel, 2);

        AbilitySelection s = civilizations::loadAbilities(civs.image(), 0);
        civilizations::clickOption(s, civilizations::optionNamed("warlord"));
        NoQuestions none;
        civilizations::storeAbilities(civs.image(), 0, s, none);
        // Indexed by take. Taking raises crews 0, 2, 4 to 1, 3, 4, where 4 is the top. Dropping
        // lowers them to 0, 1, 3, where 0 is the bottom. Player 1's ship keeps its level.
        const int expected[2][3] = {{0, 1, 3}, {1, 3, 4}};
        for (std::size_t k = 0; k < own.size(); ++k)
            EXPECT_EQ(civs.b.record<ShipRecord>(own[k]).get(ShipRecord::kCrewLevel), expected[take][k]) << k;
        EXPECT_EQ(civs.b.record<ShipRecord>(foreign).get(ShipRecord::kCrewLevel), 2);
        EXPECT_EQ(civs.b.record<ShipRecord>(freed).get(ShipRecord::kCrewLevel), 2) << "a free ship slot is left alone";
        EXPECT_EQ(at(civs.image(), 0, 2237), take ? 1 : 0);
    }
}

// Taking and then dropping the ability (or the other way round), each confirmed on
// its own, gives every crew back its level, also those at the top or the bottom;
// a crew moved by hand in between moves as usual.
TEST(AbilitiesWarlord, TakingAndDroppingRoundTrips)
{
    for (bool takeFirst : {true, false}) {
        SCOPED_TRACE(takeFirst);
        Civilizations civs;
        if (!takeFirst)
            put(civs.image(), 0, 2237, 1);
        std::vector<int> own;
        // Crews 0, 1, 3, 4, 4 include both bounds.
        for (int level : {0, 1, 3, 4, 4}) {
            const int i = civs.b.ship(0, 0, -1);
            civs.b.record<ShipRecord>(i).set(ShipRecord::kCrewLevel, static_cast<std::uint8_t>(level));
            own.push_back(i);
        }
        const SaveImage before = civs.image();
        // Handed to every store. The test expects it to let the reverse change restore crews that
        // stopped at a bound, and to be empty once the change is undone.
        std::map<int, std::vector<int>> atBound;
        NoQuestions none;
        const auto toggle = [&] {
            AbilitySelection s = civilizations::loadAbilities(civs.image(), 0);
            civilizations::clickOption(s, civilizations::optionNamed("warlord"));
            civilizations::storeAbilities(civs.image(), 0, s, none, civilizations::clockSeconds, &atBound);
        };
        toggle();
        toggle();
        EXPECT_TRUE(civs.image() == before);
        EXPECT_TRUE(atBound.empty()) << "nothing is left over once the change is undone";

        // One of the crews at the bound is set by hand in between: it moves as any other.
        toggle();
        // With takeFirst, own[3] stays at 4 on taking, is set to 2 by hand, and dropping lowers it
        // to 1 like any crew, while own[4] returns to 4. Otherwise own[0] stays at 0 on dropping,
        // is set to 2, and taking raises it to 3, while own[1] goes 1, 0, 1.
        const int byHand = own[takeFirst ? 3 : 0];
        civs.b.record<ShipRecord>(byHand).set(ShipRecord::kCrewLevel, 2);
        toggle();
        EXPECT_EQ(civs.b.record<ShipRecord>(byHand).get(ShipRecord::kCrewLevel), takeFirst ? 1 : 3);
        const int other = own[takeFirst ? 4 : 1]; // still round-trips
        EXPECT_EQ(civs.b.record<ShipRecord>(other).get(ShipRecord::kCrewLevel), takeFirst ? 4 : 1);
    }
}

TEST(AbilitiesStore, MissingPlayerWritesNothing)
{
    Civilizations civs;
    const SaveImage before = civs.image();
    AbilitySelection s = selectionOf({"warlord", "lithovore"}, true);
    NoQuestions none;
    // Players -1, 2 and 8 do not exist. The store reports nothing stored and leaves the image
    // unchanged.
    for (int player : {-1, 2, 8}) {
        EXPECT_FALSE(civilizations::storeAbilities(civs.image(), player, s, none).stored);
        EXPECT_TRUE(civs.image() == before);
    }
}

} // namespace
} // namespace kesr
