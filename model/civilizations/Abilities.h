#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/Questions.h"
#include "core/Random.h"
#include "core/SaveImage.h"

namespace kesr::civilizations {

// The abilities of a civilization as 66 options with point costs:
//   0..35   nine graded groups of four (low, mid, high, custom value)
//   36..43  the eight governments, exactly one of them held
//   44..65  the 22 special abilities, six of them in exclusive pairs
inline constexpr int kAbilityOptions = 66;
inline constexpr int kGradedGroups = 9;
inline constexpr int kGradedPerGroup = 4;
inline constexpr int kFirstGovernment = 36;
inline constexpr int kGovernments = 8;
inline constexpr int kFirstSpecial = 44;
inline constexpr int kSpecials = 22;
inline constexpr int kDictatorship = 38;

inline constexpr int kBasePoints = 10;
inline constexpr int kEvolutionBonus = 4;  // for a civilization that has researched technology 62
inline constexpr int kNegativeLimit = -10; // the negative picks may not go below this
inline constexpr int kCustomMin = -100;
inline constexpr int kCustomMax = 100;

// Options named by the rules below.
enum Option : int {
    kRichHomeWorld = 49,
    kPoorHomeWorld = 50,
    kLithovore = 53,
    kUncreative = 56,
    kCreative = 57,
    kTolerant = 58,
    kWarlord = 65,
};

enum class OptionKind { Graded, Custom, Government, Special };

struct AbilityOption {
    std::string_view key; // name in the headless tool
    int cost;
    int nameText; // label text id, -1 for a custom value
};

std::span<const AbilityOption> abilityOptions();
OptionKind optionKind(int option);
// The group of a graded or custom option (0..8), -1 otherwise.
int gradedGroup(int option);
// The stored values of a group's low, mid and high options.
std::array<std::int8_t, 3> gradedValues(int group);
// The other option of an exclusive pair, -1 for an option outside the pairs.
int exclusivePartner(int option);
// The option named `key` (case-insensitive), -1 for none.
int optionNamed(std::string_view key);

// The options of a race's standard set; empty for a race outside 0..12.
std::span<const int> racePreset(int race);

// The dialog's picks: which options are selected, what they cost, and which
// option controls may be used outside free mode.
struct AbilitySelection {
    std::array<bool, kAbilityOptions> selected{};
    std::array<bool, kAbilityOptions> enabled{};
    std::array<std::int32_t, kGradedGroups> custom{}; // the custom edits' values
    int positive = 0;                                 // sum of the selected positive costs
    int negative = 0;                                 // sum of the selected negative costs (<= 0)
    int total = kBasePoints;
    bool freeMode = false;

    AbilitySelection() { enabled.fill(true); }

    int remaining() const { return total - positive - negative; }
    bool withinLimits() const { return remaining() >= 0 && negative >= kNegativeLimit; }
    // The selected government 0..7, -1 when none is.
    int government() const;
    // The selected option of a graded group, -1 when none is.
    int gradedChoice(int group) const;
};

// The picks of `player` as the record holds them. A value of a graded group that
// is none of its three steps selects the custom option and turns free mode on, as
// does a record outside the limits. An empty selection for a missing player.
AbilitySelection loadAbilities(const SaveImage& image, int player);

// A click on an option's control. Returns whether the selection changed.
bool clickOption(AbilitySelection& selection, int option);
// The check box "Grenzen ignorieren". Leaving free mode is refused (false)
// while the selection is outside the limits.
bool setFreeMode(AbilitySelection& selection, bool on);
// "Leeren": nothing but "Diktatur", custom values 0.
void clearAbilities(AbilitySelection& selection);
// "Standard": the race's set after clearing. False, and nothing changes, for a
// race outside 0..12.
bool applyPreset(AbilitySelection& selection, int race);
// A typed custom value of `group` by the bounded-number rule (-100..100).
BoundedResult setCustomValue(AbilitySelection& selection, int group, std::string_view text);
// The enabling of the option controls: by affordability outside free mode,
// all of them (custom ones too) in free mode.
void updateEnabling(AbilitySelection& selection);

// Seconds of the clock that seeds the technology pick; tests give their own.
using Clock = std::function<std::uint32_t()>;
std::uint32_t clockSeconds();

struct StoreResult {
    bool stored = false;       // false: no such player
    bool treeAsked = false;    // the research-tree question was asked
    bool treeAdjusted = false; // ... and answered Yes
    bool technologiesPicked = false;
    int crewsChanged = 0; // ships whose crew level moved
};

// Writes the selection into the record of `player`: graded values, government,
// the research-tree adjustment (asking first), the crews of the civilization's
// ships when "Kriegsherren" changes, the special abilities. Bytes whose ability
// did not change keep their values.
// `crewsAtBound` (player -> ships), when given, makes taking and dropping
// "Kriegsherren" round-trip: a ship already at the top level when the ability is
// taken (or at the bottom when it is dropped) is noted there, and the opposite
// change leaves it where it is as long as it still stands at that level.
StoreResult storeAbilities(SaveImage& image, int player, const AbilitySelection& selection, Questions& questions,
    const Clock& clock = clockSeconds, std::map<int, std::vector<int>>* crewsAtBound = nullptr);

// For "Unkreativ": in every research field of areas 0..7 except the basic ones,
// one of its technologies that are not excluded stays researchable and the
// others become not researchable (researched ones keep their status).
// Returns whether any field had technologies to pick from.
bool pickUncreativeTechnologies(SaveImage& image, int player, Random& random);

// The description keys of the abilities, in the order of their buffers.
const std::vector<std::string>& abilityDescriptionKeys();
// The buffer that describes an option (a graded group's options share one).
int descriptionIndex(int option);

// Text of the research-tree question and its caption.
inline constexpr int kTreeQuestionText = 1442;
inline constexpr int kTreeQuestionCaption = 1441;

} // namespace kesr::civilizations
