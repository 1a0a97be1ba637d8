#pragma once

#include <string>

#include "core/SaveImage.h"

namespace kesr::galaxy {

// The two specials that need a second choice: the leader who waits in a system
// as its hero, and the planet of a system's splinter colony.

inline constexpr int kPickerLeaders = 67;
inline constexpr int kPickerOrbits = 5;

// ---- hero

struct HeroRow {
    enum class Colour { Officer, ColonyLeader, Other };
    enum class Place { None, Employed, Hero };
    std::string name;
    std::string title;
    Colour colour = Colour::Other;
    Place place = Place::None;
    std::string placeName; // the employer's civilization or the hero's system
    bool eligible = false;
};

// What the hero picker shows of leader `leader` (0..66); an index outside the table gives an empty row.
HeroRow heroRow(const SaveImage& image, int leader);
// A leader can wait as a hero unless a civilization employs it, or it is dead.
bool heroEligible(const SaveImage& image, int leader);

// Makes `leader` the one hero waiting in `star`: it leaves the system it waited
// in before and lets go of the ship or system it was assigned to, and every
// other hero of `star` is freed. False, with nothing written, for a system not
// in use or a leader who is not eligible. The system's special is the page's.
bool pickHero(SaveImage& image, int star, int leader);

// ---- splinter colony

struct OrbitRow {
    enum class Content { Empty, AsteroidBelt, GasGiant, Planet };
    enum class Use { None, Splinter, Colony, Outpost };
    Content content = Content::Empty;
    Use use = Use::None;
    std::string owner; // civilization of the colony or outpost
    bool eligible = false;
};

// A negative system index is taken as system 0.
OrbitRow orbitRow(const SaveImage& image, int star, int orbit);
// A planet without a colony can hold the splinter colony.
bool splinterEligible(const SaveImage& image, int star, int orbit);

// Marks the planet in `orbit` as the system's splinter colony and takes the mark
// from its other planets. False, with nothing written, when the orbit holds no
// planet that can take it. The system's special is the page's.
bool pickSplinterColony(SaveImage& image, int star, int orbit);

// ---- the special with its choice, as the page sets it

// Makes `leader` the hero of `star` and gives the system the hero special.
bool setHero(SaveImage& image, int star, int leader);
// Marks the splinter colony of `star` in `orbit` and gives the system that special.
bool setSplinterColony(SaveImage& image, int star, int orbit);

} // namespace kesr::galaxy
