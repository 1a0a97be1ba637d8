#pragma once

#include "script/Registry.h"

namespace kesr::research {

// The research page's commands: marks of the tree, the current research, the
// hyper-advanced levels; `set` for the research points.
void addResearchScript(script::Registry& registry);

} // namespace kesr::research
