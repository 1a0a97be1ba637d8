#pragma once

#include <string>
#include <vector>

#include "core/SaveImage.h"

namespace kesr::leaders {

// Back references: where the other records name a leader. Every page that moves
// a leader, a ship or a system keeps them through these functions, so that a
// record never names a leader who is somewhere else.
//
// - an assigned ship officer (status 1) commands ship `location`: the ship's
//   commander is the leader's index;
// - an assigned colony leader (status 1) of player p governs system `location`:
//   the system's colony-leader byte of player p is the leader's index; a leader
//   without an employer 0..7 governs nowhere;
// - a hero lost on a system (status 5), whatever the profession, marks system
//   `location` with the hero special (8) unless it holds a splinter colony (7),
//   which wins.
// No other status places a reference.

enum class RefKind { None, ShipCommander, ColonyLeader, HeroSpecial };

struct BackRef {
    RefKind kind = RefKind::None;
    int target = -1; // ship or system
    int player = -1; // for ColonyLeader: whose byte of the system
    bool operator==(const BackRef&) const = default;
};

// The reference leader `leader`'s record calls for (None for a leader without
// one, an out-of-range index, or a location outside its table or not in use).
BackRef backReference(const SaveImage& image, int leader);

// Whether the reference the record calls for is in place.
bool referenceHolds(const SaveImage& image, int leader);

// Removes what names `leader` at its location: the ship's commander (officer),
// the system's byte of its employer (colony leader), the hero special when it is
// the last hero lost on that system. A record that names another leader is left alone.
void clearReference(SaveImage& image, int leader);

// Writes the reference the record calls for. A ship officer or colony leader it
// displaces loses its location and goes back to its employer's pool (status 0),
// or becomes available (-1) without an employer.
void setReference(SaveImage& image, int leader);

// Moves a leader to `location` (-1 for none): the old reference goes, the
// location is stored, the new reference is written.
void moveLeader(SaveImage& image, int leader, int location);

// The release rule: a leader leaves his post (or the system he was lost on). What
// names him there lets go, he loses the location and goes back to his employer's
// pool, or becomes available (-1) without an employer.
void releaseLeader(SaveImage& image, int leader);

// Whether `leader` is a living ship officer who holds no post (available, in the
// pool or waiting for hire). A ship may name him without hiring him: the ship
// page's commander choice with hiring turned off leaves it so.
bool holdsNoPost(const SaveImage& image, int leader);

// Ship `ship` goes away or changes hands: its commander loses the location and
// goes to its employer's pool, and the ship names no commander.
void releaseShip(SaveImage& image, int ship);

// The special a system shows without a hero: the first splinter colony (7) of
// its planets, else ancient artefacts (10), gold (4), gems (5), else none.
int specialWithoutHero(const SaveImage& image, int star);

// Every reference that names a leader who is not there, and every leader whose
// reference is missing; one line each, empty for a sound image.
std::vector<std::string> danglingReferences(const SaveImage& image);

} // namespace kesr::leaders
