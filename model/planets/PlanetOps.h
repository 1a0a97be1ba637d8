#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/Questions.h"
#include "core/SaveImage.h"
#include "records/Counts.h"
#include "records/Names.h"
#include "map/MapScene.h"

namespace kesr::planets {

inline constexpr int kMaxStars = 72;
inline constexpr int kMaxPlanets = 360;
inline constexpr int kOrbits = 5;
inline constexpr int kKinds = 4;
inline constexpr int kSizes = 5;
inline constexpr int kGravities = 3;
inline constexpr int kMineralLevels = 5;
inline constexpr int kClimates = 10;
inline constexpr int kSpecialEntries = 7;
inline constexpr int kFixedModes = 7; // list modes before the players

// Questions of the kind change and the deletion.
inline constexpr int kOutpostQuestionText = 467;
inline constexpr int kOutpostQuestionCaption = 466;
inline constexpr int kDeleteCaption = 468;
inline constexpr int kDeleteColonyText = 469;
inline constexpr int kDeleteOutpostText = 470;

// ---- queries

// A planet record named by the slot of its system and orbit.
bool isPlanet(const SaveImage& image, int planet);
// The planet in orbit `orbit` of `star`, or -1.
int planetAt(const SaveImage& image, int star, int orbit);
// The first star record in use, or -1.
int firstStar(const SaveImage& image);

// The special combo: entry n stands for code 0, 4, 5, 6, 7, 10, 11; any other code shows as entry 0.
int specialEntry(int code);
std::uint8_t specialCode(int entry);

int baseFoodOfClimate(int climate);

// Maximum population of the colony on `planet` (by its owner's abilities and
// research); for a planet without a colony the plain value of its size and
// climate; -1 when size or climate lie outside their tables.
int maximumPopulation(const SaveImage& image, int planet);

struct Counts {
    int belts = 0;
    int giants = 0;
    int planets = 0;
    int all = 0; // with the galaxy's counts: every valid planet record
};
Counts systemCounts(const SaveImage& image, int star);
Counts galaxyCounts(const SaveImage& image);

// What a list row, the orbit view and the fields show of one planet.
struct PlanetView {
    int index = -1;
    int star = -1;
    int orbit = -1;
    int kind = 0;
    int size = 0;
    int gravity = 0;
    int climate = 0;
    int landscape = 0;
    int minerals = 0;
    int baseFood = 0;
    int special = 0;
    bool soilEnriched = false;
    bool dataError = false; // no system or kind 0: the row says so
    int colony = -1;
    int owner = -1;       // a player number, -1 for a colony of no player
    int ownerColour = -1; // flag colour 0..7, -1 outside the table
    bool outpost = false;
    bool capital = false; // the planet is its owner's capital
    int population = 0;
    int maximumPopulation = -1;
    std::string ownerName; // civilization name, display characters
    std::string starName;
};
PlanetView planetView(const SaveImage& image, int planet);

// ---- the list

struct Row {
    int star = -1;
    int planet = -1; // -1 in a system row
};
// The rows of list mode `mode` (0 systems, 1..6 planet filters, 7 + p a player's colonies).
std::vector<Row> listRows(const SaveImage& image, int mode);
// Modes the filter offers: the fixed ones and one per player.
int modeCount(const SaveImage& image);
// The planet selected when `star` is chosen: the one in its lowest occupied orbit, or -1.
int firstPlanetOf(const SaveImage& image, int star);
// Whether the highlighted player holds a colony in `star` (for the system row's colour).
bool playerHoldsColonyAt(const SaveImage& image, int star, int player);

// What the page's highlight shows on the map: a player p >= 0 shows that player's
// systems; the page's own choices stand below the players, in the order of its combo.
inline constexpr int kShowNothing = -6;
inline constexpr int kShowColonised = -5;
inline constexpr int kShowBelts = -4;   // systems with an asteroid belt
inline constexpr int kShowGiants = -3;  // systems with a gas giant
inline constexpr int kShowPlanets = -2; // systems with a planet
inline constexpr int kShowEmpty = -1;   // systems with nothing in orbit

// The names the highlight draws on the map, and the systems it names.
galaxy::map::Scene highlightScene(const SaveImage& image, int highlighted);
std::vector<int> highlightedSystems(const SaveImage& image, int highlighted);

// ---- editing

// A new planet of `kind` 1..3 in the free orbit `orbit` of `star` (never around a
// black hole) in the first free record; its index, or -1 when nothing was made.
int createPlanet(SaveImage& image, int star, int orbit, int kind);

// Deletes `planet`, asking first when a colony stands on it; compacts the
// table. False when declined or not a planet.
bool deletePlanet(SaveImage& image, int planet, Questions& questions);

// The kind combo on an existing planet: 0 deletes it; a planet becoming another
// kind asks what happens to a colony. False when nothing changed.
bool changeKind(SaveImage& image, int planet, int kind, Questions& questions);

// Combo entries and check box of the planet fields; false when nothing changed.
bool setSpecialEntry(SaveImage& image, int planet, int entry);
bool setClimate(SaveImage& image, int planet, int climate);
bool toggleSoilEnrichment(SaveImage& image, int planet);
bool setSize(SaveImage& image, int planet, int size);
bool setGravity(SaveImage& image, int planet, int gravity);
bool setMinerals(SaveImage& image, int planet, int minerals);
enum class Number { BaseFood, Landscape };
BoundedResult commitNumber(SaveImage& image, int planet, Number which, std::string_view text);

// The system's special after the splinter colony in orbit `ignoredOrbit` went.
void rederiveSplinter(SaveImage& image, int star, int ignoredOrbit);

} // namespace kesr::planets
