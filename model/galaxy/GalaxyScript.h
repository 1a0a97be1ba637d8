#pragma once

#include "script/Registry.h"

namespace kesr::galaxy {

// The star systems page's commands (`star add`, `star remove I`, `galaxy size F` and
// the others) and `set` for the star and nebula fields the page edits. A script that
// used one of them ends as the page's OK does: wormholes of black holes go, the lanes
// of moved systems are worked out (the lanes question: answer yes to recompute, no
// to free them all, cancel to keep them), ships in orbit follow their system.
// The page's tools come with it: automation, wiping, star lanes and the hero and
// splinter-colony specials; a script that used one ends with the same OK step.
void addGalaxyScript(script::Registry& registry);

} // namespace kesr::galaxy
