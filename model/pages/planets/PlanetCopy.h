#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/SaveImage.h"

namespace kesr::planets {

// A row of the copy list: one per valid planet.
struct CopyRow {
    int planet = -1;
    int orbit = 0;
    std::string starName;   // display characters
    std::string text;       // the row as the list shows it
};

// The row texts by orbit, "%s" standing for the system's name (the language
// table's five texts; the built-in ones read "%s - I" .. "%s - V").
using RowPatterns = std::array<std::string, 5>;
const RowPatterns& builtinRowPatterns();

// The rows sorted as the list shows them: by their texts, letters without regard
// to case, other characters by their Windows-1252 code.
std::vector<CopyRow> copyRows(const SaveImage& image, const RowPatterns& patterns = builtinRowPatterns());
std::string rowText(const CopyRow& row);

// Whether `source` can be copied (a valid planet of kind 1..3).
bool canCopyFrom(const SaveImage& image, int source);

// Whether the source carries a colony or an outpost the copy can move along.
bool canMoveColony(const SaveImage& image, int source);
bool sourceIsOutpost(const SaveImage& image, int source);

struct CopyOptions {
    bool keepColonies = false;
    bool moveColony = false;
};
// Copies the source's properties onto `targets` (planet indices in list
// order; the source itself and invalid ones are skipped). Returns whether
// anything was copied.
bool copyPlanet(SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options);

} // namespace kesr::planets
