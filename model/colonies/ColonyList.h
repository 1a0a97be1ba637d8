#pragma once

#include <string>
#include <vector>

#include "core/Questions.h"
#include "core/SaveImage.h"

namespace kesr::colonies {

// Texts of the colony list and its deletion.
namespace text {
inline constexpr int kDelete = 4150; // "Kolonie löschen"
inline constexpr int kDeleteHelp = 4151;
inline constexpr int kEveryOwner = 4152; // "Alle Besitzer"
inline constexpr int kFilterHelp = 4153;
inline constexpr int kListHelp = 4154;
inline constexpr int kColumns = 4155; // 5 headers: owner, planet, kind, climate, ships
inline constexpr int kHeaderHelp = 4160;
inline constexpr int kColony = 4161;       // "Kolonie"
inline constexpr int kOutpost = 4162;      // "Außenposten"
inline constexpr int kCapital = 4163;      // "Hauptstadt"
inline constexpr int kDeleteColony = 4164; // "Die Kolonie auf %s löschen? ..."
inline constexpr int kDeleteOutpost = 4165;
inline constexpr int kCount = 4166; // "%i Kolonien, %i Außenposten"
inline constexpr int kMapHelp = 4167;
inline constexpr int kDeleteCaption = 468; // "Warnung", as the planets page asks
} // namespace text

// One row of the colony list: what the colonies page and `kesr-cli colonies` show.
struct ColonyRow {
    int colony = -1;
    int planet = -1;
    int star = -1;
    int owner = -1;         // the player number of the record
    int ownerColour = -1;   // the owner's flag colour 0..7, -1 for none
    std::string ownerName;  // civilization name, display characters
    std::string planetName; // "Tau III"
    std::string starName;
    bool outpost = false;
    bool capital = false;   // the record's capital marker
    int planetKind = 0;     // 1 asteroid belt, 2 gas giant, 3 planet; 0 for no planet
    int climate = -1;       // 0..9 on a planet proper, -1 otherwise
    std::vector<int> ships; // ships in use that its build list names
    std::vector<std::string> shipNames;
    bool operator==(const ColonyRow&) const = default;
};

// The columns the list sorts by.
enum class Column { Owner, Planet, Kind, Climate, Ships };
inline constexpr int kColumns = 5;

// Every colony in use, of player `owner` (-1: of every owner), in table order.
std::vector<ColonyRow> colonyRows(const SaveImage& image, int owner = -1);
// Sorts by `column` (names without regard to case), then by the colony's number.
void sortRows(std::vector<ColonyRow>& rows, Column column, bool descending);

// The colonies the list holds in system `star`.
std::vector<int> coloniesAt(const std::vector<ColonyRow>& rows, int star);

// Deletes colony `colony` after asking (OK deletes), as the planets page deletes
// a planet's colony: ships it builds go, its colony leader returns to the pool
// unless the owner keeps another colony in the system. False when declined or
// not a colony in use.
bool deleteColonyAsking(SaveImage& image, int colony, Questions& questions);

} // namespace kesr::colonies
