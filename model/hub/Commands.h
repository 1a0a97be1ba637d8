#pragma once

#include "script/Registry.h"

namespace kesr::script {

// The registry with every subject's rows and the record tables, built on first use.
const Registry& registry();
// A fresh registry with every subject's rows and the record tables.
Registry buildRegistry();

} // namespace kesr::script
