#pragma once

#include "script/Registry.h"

namespace kesr::ships {

// The ships page's fields and commands for scripts, with those of its dialogs:
// navigation and miscellaneous values, damage, the automatic changes.
void addShipScript(script::Registry& registry);

} // namespace kesr::ships
