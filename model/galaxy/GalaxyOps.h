#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Bounded.h"
#include "core/Questions.h"
#include "core/SaveImage.h"
#include "map/Lanes.h"
#include "records/Counts.h"
#include "map/MapRows.h"

namespace kesr::galaxy {

inline constexpr int kMaxStars = 72;
inline constexpr int kMaxNebulae = 4;
inline constexpr int kMaxPlayers = 8;
inline constexpr int kSpecialEntries = 10;
inline constexpr int kMinFactor = 5;
inline constexpr int kMaxFactor = 100;

// Texts of the questions and messages the rules ask.
inline constexpr int kDeletePlanetsText = 244;
inline constexpr int kDeletePlanetsCaption = 245;
inline constexpr int kDeleteColoniesText = 246;
inline constexpr int kDeleteColoniesCaption = 247;
inline constexpr int kTooManyStarsText = 236;
inline constexpr int kTooManyStarsCaption = 237;
inline constexpr int kTooManyNebulaeText = 239;
inline constexpr int kTooManyNebulaeCaption = 240;
inline constexpr int kNewSystemText = 238;
// Asked when changed lanes are kept: Yes works them out again, No frees all
// of them, Cancel leaves them as they are.
inline constexpr int kLanesQuestionText = 3400;
inline constexpr int kLanesQuestionCaption = 146;

Question lanesQuestion();

// ---- what the page lists

struct Statistics {
    int systems = 0;
    int blackHoles = 0;
    int nebulae = 0;
    int all = 0;
};
Statistics statistics(const SaveImage& image);

// What the page shows of a star record.
struct StarView {
    std::string name; // display characters up to the terminator
    int x = 0;
    int y = 0;
    int size = 0;     // 0..2 in a sound record
    int type = 0;     // 0..6 in a sound record
    int special = 0;  // the code as stored
    int partner = -1; // a star index, -1 for none or an index outside the table
    std::uint8_t visited = 0;
    std::uint8_t extraInfo = 0;
    bool blackHole() const;
};
StarView starView(const SaveImage& image, int star);

struct NebulaView {
    int x = 0;
    int y = 0;
    int form = 0;
};
NebulaView nebulaView(const SaveImage& image, int nebula);

// The special combo: entry n stands for code 0, 2, 3, 4, 5, 6, 7, 8, 10, 11;
// the codes 1 and 9 and codes outside the table show as entry 0.
int specialEntry(int code);
std::uint8_t specialCode(int entry);
// Whether the special button opens a picker for this code (splinter colony, hero).
bool specialHasPicker(int code);

// ---- galaxy size

struct GalaxySize {
    int factor = 0;       // as stored
    double width = 0;     // map units, factor x 50.6
    double height = 0;    // factor x 40
    int sizeNameText = 0; // 165..168 for the game's four sizes, 220 for any other
};
GalaxySize galaxySize(const SaveImage& image);

// Applies a new size factor (5..100). With `relative` every position scales
// with the galaxy; otherwise a smaller galaxy pulls what lies outside it onto
// its edge and marks every lane. False when the factor did not change.
bool setGalaxySize(SaveImage& image, int factor, bool relative, LaneList& lanes);
// The factor field read by the bounded-number rule (5..100) against the stored factor.
BoundedResult readFactor(const SaveImage& image, std::string_view text);

// ---- editing one element

// Stores a typed name, cut to 14 characters; the bytes after the terminator are zeroed.
void setName(SaveImage& image, int star, std::string_view text);

enum class Axis { X, Y };
// Stores a typed position of a star or nebula, bounded by the galaxy; a moved
// star's lanes are marked (all of them for a black hole).
BoundedResult commitPosition(SaveImage& image, Element element, Axis axis, std::string_view text, LaneList& lanes);

// A new star type 0..6. A system becoming a black hole loses its planets first
// (the questions of deletePlanets; declining changes nothing) and what its
// special held. False when nothing changed.
bool setStarType(SaveImage& image, int star, int type, LaneList& lanes, Questions& questions);
bool setNebulaForm(SaveImage& image, int nebula, int form);
bool setStarSize(SaveImage& image, int star, int size);

// Links the wormhole of `star` to `partner` (-1: none). With `adjust` the old
// partner's link back and the new partner's former link go too, and the new
// partner links back. Linking a system to itself changes nothing.
bool setWormhole(SaveImage& image, int star, int partner, bool adjust);

// Stores the special of combo entry `entry`, releasing what the old one held.
bool setSpecialEntry(SaveImage& image, int star, int entry);

enum class PlayerFlag { Visited, ExtraInfo };
bool toggleFlag(SaveImage& image, int star, int player, PlayerFlag flag);

// Asks before deleting the planets of `star` (and again when colonies stand on
// them); deletes planets and colonies, compacts the planet table and clears
// every capital that named a deleted planet. False when the user declined.
bool deletePlanets(SaveImage& image, int star, Questions& questions);

// ---- adding and removing

enum class NewElement { System, BlackHole, Nebula };
// Adds an element at (20, 20), a star named `newName`; the row to select, or none when the table is full
// (the user is told through `questions`).
std::optional<int> addElement(
    SaveImage& image, NewElement kind, std::string_view newName, LaneList& lanes, Questions& questions);

// Removes the element of `row`; the row to select afterwards (-1 for none), or
// none when nothing was removed.
std::optional<int> removeRow(SaveImage& image, int row, LaneList& lanes, Questions& questions);

// The previous or next star record in use from `row`, wrapping; -1 when there is none.
int previousStar(const SaveImage& image, int row);
int nextStar(const SaveImage& image, int row);

// ---- keeping the changes

// What OK and Apply do before the image is kept: wormholes of black holes go,
// marked lanes are worked out (asking how), ships in orbit take their system's
// position. Returns whether the map must be drawn anew.
bool applyChanges(SaveImage& image, LaneList& lanes, Questions& questions);

} // namespace kesr::galaxy
