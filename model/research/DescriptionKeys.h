#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kesr::research {

inline constexpr int kTechnologies = 212; // technology numbers 0..211

// The key under which the description file holds technology `technology`;
// empty for a number outside 0..211.
std::string_view descriptionKey(int technology);
// Every key in technology-number order, for reading the description file.
std::vector<std::string> descriptionKeys();

} // namespace kesr::research
