#pragma once

#include "script/Registry.h"

namespace kesr::planets {

// The planets page's fields and commands for scripts: creating, deleting and
// copying planets, the automatic changes and the wipe.
void addPlanetScript(script::Registry& registry);

} // namespace kesr::planets
