#pragma once

#include <string>
#include <vector>

#include "core/SaveImage.h"
#include "script/Runner.h"

namespace kesr::test {

// Runs `commands` as the lines of one script ("line 1", "line 2" ...) with the
// operations and fields of every page.
script::RunResult runCommands(SaveImage& image, const std::vector<std::string>& commands);

} // namespace kesr::test
