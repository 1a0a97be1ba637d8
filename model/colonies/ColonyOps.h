#pragma once

#include "core/SaveImage.h"

namespace kesr::colonies {

// The colony standing on `planet`, or -1 for none or an index outside the colony table.
int colonyOf(const SaveImage& image, int planet);

// The planet colony `colony` stands on, or -1 for a colony not in use or a planet
// index outside the planet table.
int planetOf(const SaveImage& image, int colony);

// Deletes colony `colony` and everything that names it: ships under
// construction there go (their commanders return to their employers' pools),
// capitals naming its planet name none, the colony leader its owner kept at
// the system leaves when no other colony of the owner stays there, the record
// becomes the empty template and its planet names no colony. False when the
// index names no colony in use.
bool deleteColony(SaveImage& image, int colony);

// The players' capitals naming `planet` become none.
void clearCapitals(SaveImage& image, int planet);

// Every colony leader assigned to a system goes back to its employer's pool and
// the systems name none.
void releaseColonyLeaders(SaveImage& image);

} // namespace kesr::colonies
