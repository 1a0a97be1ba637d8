#pragma once

#include "script/Registry.h"

namespace kesr::leaders {

// The leaders page's commands (`leader L employ P|none`, `leader L assign PLACE`,
// `leader L status S`, `leader L skill NAME on|off`, `leader release-all`) and `set`
// for the leader fields, through the page's rules. A script that used one of them
// ends with the page's tidying on OK.
void addLeaderScript(script::Registry& registry);

} // namespace kesr::leaders
