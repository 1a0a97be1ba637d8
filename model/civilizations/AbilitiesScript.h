#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "civilizations/Abilities.h"
#include "script/Registry.h"

namespace kesr::civilizations {

// The abilities dialog's commands: `abilities P preset|clear|random` and
// `abilities P set OPTION...`.
void addAbilitiesScript(script::Registry& registry);
// The player field `creativity` (the research page shows it), set through the
// abilities "uncreative" and "creative" as the dialog stores them.
void addCreativityField(script::Registry& registry);

// A change of a civilization's abilities as the dialog makes it: the options named
// are clicked in order (NAME takes one, -NAME drops it), custom values are typed,
// and the picks are stored. The limits hold unless `free` is set or the dialog
// would open in free mode (custom values or a record outside the limits).
struct AbilityEdit {
    bool free = false;
    std::vector<std::string> options;                                // "creative", "-warlord" ...
    std::array<std::optional<std::int64_t>, kGradedGroups> custom{}; // by graded group
};

// Applies `edit` to `player`'s picks and stores them with the dialog's store step
// (research-tree question, crews of "Kriegsherren"). A technology pick for
// "Unkreativ" continues the program generator, so `seed N` repeats it. Throws
// script::ScriptError, changing nothing, for an option the rules refuse. What
// the store did besides goes into `notes`.
StoreResult editAbilities(
    SaveImage& image, int player, const AbilityEdit& edit, Questions& questions, std::vector<std::string>& notes);

} // namespace kesr::civilizations
