#pragma once

#include "script/Registry.h"

namespace kesr::ships {

// The navigation and miscellaneous values of a ship: `ship navigate` and the setters.
void addShipNavScript(script::Registry& registry);

} // namespace kesr::ships
