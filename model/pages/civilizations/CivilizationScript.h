#pragma once

#include "script/Registry.h"

namespace kesr::civ {

// The civilizations page's fields and commands for scripts.
void addCivilizationScript(script::Registry& registry);

} // namespace kesr::civ
