#pragma once

#include "script/Registry.h"

namespace kesr::galaxy {

// The galaxy tools as commands of a script: automation, wiping, star lanes and
// the hero and splinter-colony specials.
void addGalaxyToolsScript(script::Registry& registry);

} // namespace kesr::galaxy
