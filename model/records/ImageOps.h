#pragma once

#include <cstdint>
#include <string>

#include "core/Bytes.h"
#include "core/CharTables.h"
#include "core/Checksum.h"
#include "core/SaveImage.h"

namespace kesr {

// Closes the gaps in the star table and renumbers every reference to a star.
// Without force the references are only rewritten when a record moved.
void compactStars(SaveImage& image, bool force);
// Closes the gaps in the planet table and renumbers every reference to a planet.
void compactPlanets(SaveImage& image, bool force);

// The heroes waiting at `star` (lost leaders there) become available.
void releaseHeroes(SaveImage& image, int star);
// Frees what the special of `star` holds when it changes from `oldCode` to
// `newCode`: the splinter mark of its planets, the hero waiting there.
void releaseSpecial(SaveImage& image, int star, int oldCode, int newCode);

// Index of the player's home planet, or -1.
int findHomePlanet(const SaveImage& image, int player);

// Converts every name field of the image (the save name is not one of them).
void convertNames(SaveImage& image, const CharTables& tables, ConvertDirection direction);

// The save's name (display characters) up to its terminator, at most 36 characters.
std::string saveName(const SaveImage& image);

// Keeps only the bytes 16..127 of a NUL-terminated name and terminates what was kept.
void sanitizeSaveName(ByteSpan name);

} // namespace kesr
