#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/LanguageTable.h"
#include "core/Questions.h"
#include "core/SaveImage.h"

namespace kesr::planets {

// A row of the copy list: one per valid planet.
struct CopyRow {
    int planet = -1;
    int orbit = 0;
    std::string starName; // display characters
    std::string text;     // the row as the list shows it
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

// A colony or outpost a copy deletes on one of its targets.
struct LostColony {
    int colony = -1;
    int planet = -1;
    int owner = -1;
    bool capital = false; // the planet is its owner's capital
    bool outpost = false;
};
// The colonies a copy with these options deletes, capitals first, then in the
// order of the targets.
std::vector<LostColony> coloniesLostByCopy(
    const SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options);

namespace text {
inline constexpr int kCopyDeletes = 4168; // "Das Kopieren löscht ... : %s. Trotzdem kopieren?"
inline constexpr int kLostCapital = 4169; // "%s (%s, Hauptstadt)"
inline constexpr int kLostColony = 4170;  // "%s (%s, Kolonie)"
inline constexpr int kLostOutpost = 4171; // "%s (%s, Außenposten)"
inline constexpr int kCopyCaption = 468;  // "Warnung"
} // namespace text

// Before a copy that deletes colonies: asks, naming them (capitals first) in the
// words of `texts`. True when nothing is lost or the answer is Yes.
bool confirmCopy(const SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options,
    const LanguageTable& texts, Questions& questions);

// Copies the source's properties onto `targets` (planet indices in list
// order; the source itself and invalid ones are skipped). Returns whether
// anything was copied.
bool copyPlanet(SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options);

} // namespace kesr::planets
