#pragma once

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/SaveImage.h"
#include "script/Registry.h"

namespace kesr::script {

// A long run of page commands for soak tests and the page-operations fuzz target:
// each step draws a row of the registry (an operation or a field setter), its
// arguments within their declared ranges and up to six answers to its questions,
// and applies it as a script of that one line: wholly, with the page's OK step at
// its end, or (refused, or a question left unanswered) not at all. Returns the
// steps that changed the image, one line each ("star remove", "set ship.name").
std::vector<std::string> runRandomCommands(const Registry& registry, SaveImage& image, Random& random, int steps);

} // namespace kesr::script
