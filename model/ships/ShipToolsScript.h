#pragma once

#include "script/Registry.h"

namespace kesr::ships {

// The automatic changes, repairs and the damage fields.
void addShipToolsScript(script::Registry& registry);

} // namespace kesr::ships
