#pragma once

#include "script/Registry.h"

namespace kesr::civilizations {

// The civilizations page's fields and commands for scripts.
void addCivilizationScript(script::Registry& registry);

} // namespace kesr::civilizations
