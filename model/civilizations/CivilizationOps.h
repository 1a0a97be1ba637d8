#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "records/Counts.h"

namespace kesr::civilizations {

inline constexpr int kNoResearch = -1;

// The overview of one civilization: its fleet, colonies and command points.
struct Summary {
    int militaryShips = 0;
    int civilianShips = 0;
    int colonies = 0;
    int outposts = 0;
    int stationPoints = 0;
    int communicationPoints = 0;
    int communicationLevel = 0; // 0 none, 1 tachyon, 2 subspace, 3 hyperspace
    int otherPoints = 0;
    int pointsUsed = 0;
    int maximum = 0;
    int available = 0;
    int researchField = kNoResearch; // current field id, kNoResearch for none
    std::int32_t researchPoints = 0;
    std::int32_t fieldCost = 0; // RP cost of the current field, 0 when unknown
};

inline constexpr int kMaxPlayers = 8;
inline constexpr int kRaces = 13;

Summary summarize(const SaveImage& image, int player);

// What the civilizations page shows of one record, read as stored.
struct Profile {
    std::string leaderName; // display characters (Windows-1252), up to the terminator
    std::string civilizationName;
    bool defeated = false;
    int race = 0;       // 0..12 in a sound record
    int flagColour = 0; // 0..7 in a sound record
    int personality = 0;
    int objective = 0; // as stored: 0..5, or 100 for a human player
    int government = 0;
    int capitalPlanet = -1;
    std::int32_t treasury = 0;
    int taxRate = 0;
    int freighters = 0;
    int freeFreighters = 0;
};

// The record of `player`; a default profile when there is no such record.
Profile profile(const SaveImage& image, int player);

// How many records other than `player`'s hold flag colour `colour`.
int otherHolders(const SaveImage& image, int player, int colour);

// One entry of the capital list; entry 0 is "no seat of government" (planet -1).
struct CapitalEntry {
    int planet = -1;
    int star = -1;
    int orbit = -1;
    std::string starName; // display characters
};

// Entry 0, then every colony (not outpost) of `player` in star and orbit order.
std::vector<CapitalEntry> capitalList(const SaveImage& image, int player);
// Index of the entry holding the player's capital, 0 when none does.
int capitalEntry(const std::vector<CapitalEntry>& list, int capitalPlanet);

// Moves the seat of government: the old capital's colony loses its marker,
// the new one (-1 for none) gets it. Only players 0..7.
void chooseCapital(SaveImage& image, int player, int planet);

// Gives `player` the colour `colour`; whoever held it gets the player's old colour.
void chooseFlagColour(SaveImage& image, int player, std::uint8_t colour);

// The objective combo shows the human player (stored 100) as entry 6.
int objectiveEntry(std::uint8_t stored); // -1 for a value without an entry (7..99, 101..)
std::uint8_t objectiveValue(int entry);

void setRace(SaveImage& image, int player, int entry);
void setPersonality(SaveImage& image, int player, int entry);
void setObjective(SaveImage& image, int player, int entry);
void setTaxEntry(SaveImage& image, int player, int entry); // entry e stores 10 * e percent

enum class NameField { Civilization, Leader };
// Stores a name as typed (Windows-1252 bytes), cut to the field and terminated.
void commitName(SaveImage& image, int player, NameField field, std::string_view text);

// The typed numbers of the page.
enum class Number { Treasury, TaxRate, Freighters };
// Stores typed text through the bounded-number rule. A change of the freighters
// changes the free freighters by the same difference, without bounds. The tax rate
// is read as the per-cent figure its field shows ("45%" is 45).
BoundedResult commitNumber(SaveImage& image, int player, Number number, std::string_view text);

} // namespace kesr::civilizations
