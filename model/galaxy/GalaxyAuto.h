#pragma once

#include <array>
#include <cstdint>

#include "core/Questions.h"
#include "core/Random.h"
#include "core/SaveImage.h"
#include "map/Lanes.h"

namespace kesr::galaxy {

// Whole-galaxy changes of the automation dialog: rules "from -> to" for the
// star size, the star type and the special, turning black holes into stars,
// and wiping the galaxy.

// The entries of the rule combos. A "from" combo lists the values, then
// "all" and "off"; a "to" combo lists the values, then "random".
inline constexpr int kSizeValues = 3;    // large, medium, small
inline constexpr int kTypeValues = 6;    // the six star colours
inline constexpr int kSpecialValues = 7; // wreck .. the special system

// One rule as its two combos show it: `from` is a value, then kAll, then kOff
// (an entry outside the combo counts as off); `to` is a value, then random.
struct AutoRule {
    int values = 0;
    int from = 0;
    int to = 0;

    static constexpr AutoRule off(int values) { return {values, values + 1, 0}; }
    int all() const { return values; }
    int offEntry() const { return values + 1; }
    int random() const { return values; }
    bool enabled() const { return from >= 0 && from <= values && to >= 0 && to <= values; }
    bool matchesAll() const { return from == values; }
    bool drawsRandom() const { return to == values; }
};

struct AutoRules {
    AutoRule size = AutoRule::off(kSizeValues);
    AutoRule type = AutoRule::off(kTypeValues);
    AutoRule special = AutoRule::off(kSpecialValues);
    bool convertBlackHoles = false;
};

// Special codes of the special combos' entries 0..6.
inline constexpr std::array<std::uint8_t, kSpecialValues> kAutoSpecialCodes{2, 3, 4, 5, 6, 10, 11};
// What a random special draws from, by r mod 50: mostly nothing, then wrecks,
// pirate treasure and ancient artefacts.
std::uint8_t randomSpecial(int draw);

// Applies the rules to every star record in use, in table order. A draw is taken
// only when its rule fires. Black holes that become stars lose their visited
// mask and mark every lane; a replaced splinter colony or hero lets go of its
// planet mark or its leader. Returns the number of records that changed.
int applyAutomation(SaveImage& image, const AutoRules& rules, Random& random, LaneList& lanes);

// Empties the galaxy: no systems, planets, colonies or nebulae; ships lose their
// location, civilizations their capitals, heroes and colony leaders their posts.
// The galaxy size stays.
void wipeGalaxy(SaveImage& image);

inline constexpr int kWipeQuestionText = 3401;
inline constexpr int kWipeQuestionCaption = 84; // the automation dialog's title
// "Galaxy löschen" as the user starts it: asks first, as the planets' "Alle löschen"
// does; false when declined.
bool wipeGalaxy(SaveImage& image, Questions& questions);

} // namespace kesr::galaxy
