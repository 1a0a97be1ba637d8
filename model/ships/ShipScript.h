#pragma once

#include "script/Registry.h"

namespace kesr::ships {

// The ships page's fields and commands for scripts.
void addShipScript(script::Registry& registry);

} // namespace kesr::ships
