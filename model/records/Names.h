#pragma once

#include <string>

#include "core/SaveImage.h"

namespace kesr {

// The names and colours by which a record is shown in another record's row. All
// names are in display characters; an index that names no record in use gives an
// empty name.

// The name of a star record in use.
std::string starName(const SaveImage& image, int star);

// The name a planet goes by: its system's name and the orbit's numeral ("Tau III").
std::string planetName(const SaveImage& image, int planet);

struct PlayerNames {
    std::string civilization;
    std::string leader;
};
PlayerNames playerNames(const SaveImage& image, int player);
std::string civilizationName(const SaveImage& image, int player);

// The flag colour 0..7 of a player, -1 for no player or a colour outside the table.
int flagColour(const SaveImage& image, int player);

} // namespace kesr
