#pragma once

#include "script/Registry.h"

namespace kesr::galaxy {

// The galaxy tools as commands of a script: automation, wiping, star lanes and
// the hero and splinter-colony specials. They are tools of the star systems page,
// so a script that used one ends with that page's OK step, as its own commands do.
void addGalaxyToolsScript(script::Registry& registry);

} // namespace kesr::galaxy
