#pragma once

#include <string>

namespace kesr::script {

// A registry or its arguments used against their own rules: a fault of the
// program, not of a script line.
[[noreturn]] void fault(const std::string& what);

} // namespace kesr::script
