/*
 * Numbers rows as systems first, then nebulae: with 10 systems and 3 nebulae, row 11 is nebula 1,
 * rowOfNebula(1) gives 11, and row 13 or any negative row gives an empty Element.
 */
#include "map/MapRows.h"

#include "core/Bounded.h"
#include "records/Counts.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"

namespace kesr::galaxy {

Element elementOfRow(const SaveImage& image, int row)
{
    const int stars = starCount(image);
    if (inRange(row, stars))
        return {Element::Kind::Star, row};
    if (inRange(row - stars, nebulaCount(image)))
        return {Element::Kind::Nebula, row - stars};
    return {};
}

int rowCount(const SaveImage& image) { return starCount(image) + nebulaCount(image); }

int rowOfNebula(const SaveImage& image, int nebula) { return starCount(image) + nebula; }

} // namespace kesr::galaxy
