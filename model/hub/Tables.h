#pragma once

#include "script/Registry.h"

namespace kesr::script {

// The nine tables of `get` and `set`, with their capacity, in-use rule and a
// reader for every field the records list.
void addTables(Registry& registry);

} // namespace kesr::script
