#pragma once

#include "script/Registry.h"

namespace kesr::diplomacy {

// The diplomacy page's and the treaties dialog's commands (`diplomacy P O relation V`
// and the others) and `set` for the diplomacy table's fields, through the page's rules.
void addDiplomacyScript(script::Registry& registry);

} // namespace kesr::diplomacy
