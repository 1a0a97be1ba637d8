#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "map/MapScene.h"

// The ships page's rules: which ships are listed, fleets, new ships and their
// removal, the tidy step, and the design of one ship (owner, type, crew,
// commander, weapons, special systems, modifications).
namespace kesr::ships {

inline constexpr int kShips = 500;
inline constexpr int kSystems = 72;
inline constexpr int kWeaponSlots = 8;
inline constexpr int kWeapons = 46; // 0 none, 1..45
inline constexpr int kArcs = 5;
inline constexpr int kModifications = 14;  // bits 1..14
inline constexpr int kSpecialSystems = 38; // 1..38
inline constexpr int kSpecialLists = 8;
inline constexpr int kCrewPositions = 4;
inline constexpr int kMaxCrewLevel = 4;

// ---- records

// Whether ship `ship` is listed: a record whose status is not 3, 5 or 7. The same
// rule picks the record a new ship takes and the records the tidy step empties,
// so a listed ship is never overwritten and never erased.
bool isListed(const SaveImage& image, int ship);
// The system a place names (place mod 500), or -1 when that is no system 0..71.
int placeSystem(int place);
// The number of civilizations (0..8).
int civilizations(const SaveImage& image);

// Owner classes for the counters: 0 civilization (0..7), 1 Antaraner (8), 2 the
// others (9..14); -1 for a code outside 0..14.
int ownerClass(int owner);

struct Counts {
    int civilization = 0;
    int antaraner = 0;
    int other = 0;
    int total() const { return civilization + antaraner + other; }
    bool operator==(const Counts&) const = default;
};
// The listed ships by owner class; owners outside 0..14 are not counted.
Counts countShips(const SaveImage& image);

// ---- the filter

// Entries: every ship, one per civilization, Antaraner, guardian, monsters, and
// the six hull sizes.
int filterEntries(const SaveImage& image);
bool filterKeeps(const SaveImage& image, int entry, int ship);
std::vector<int> listShips(const SaveImage& image, int entry);
// The entry that lists `ship`: `current` when it does, else its owner's entry
// (a civilization, the Antaraner, the guardian, the monsters), else every ship.
int filterListing(const SaveImage& image, int ship, int current);

// ---- what a row shows

// The list picture of a ship: a civilization's ship in its flag colour, the
// picture of a non-player owner, or a neutral picture for an owner that names
// no civilization of this game.
struct Sprite {
    enum class Kind { Civilization, NonPlayer, Neutral } kind = Kind::Neutral;
    int index = 0; // the flag colour 0..7 or the owner 8..14
    bool operator==(const Sprite&) const = default;
};
Sprite spriteOf(const SaveImage& image, int ship);
// The status icon 0..3 of statuses 1, 2, 4 and 6; -1 for none.
int statusIcon(int status);

struct Row {
    std::string name; // display characters
    Sprite sprite;
    int status = 0;
};
Row row(const SaveImage& image, int ship);

// ---- fleets

// One mark per ship: -1 not in the fleet, 0 in the fleet and not selected, 1 selected.
using FleetMarks = std::array<std::int8_t, kShips>;
FleetMarks noFleet();
// Every listed ship with the status of `ship` that is `ship` or stands at its x and y, marked 1.
FleetMarks markFleet(const SaveImage& image, int ship);
// The ships of the fleet in index order.
std::vector<int> fleetShips(const FleetMarks& marks);
void toggleMark(FleetMarks& marks, int ship);
// Select all (0 -> 1) or none (1 -> 0).
void markAll(FleetMarks& marks, bool selected);
// The first selected ship of the fleet, else its first ship, else -1.
int firstOfFleet(const FleetMarks& marks);

// ---- new, remove, reset, tidy

// Fills the first free record: a copy of `current` without its commander when
// that is a ship in orbit, in hyperspace or leaving, else a new "Schiff 000" at
// system 0 (placed nowhere when system 0 does not exist). Returns the new ship,
// or -1 when the table is full.
int newShip(SaveImage& image, int current);

// Removes a ship: its commander goes back to the pool, a ship being built or
// destroyed leaves its colony's build list, and the record becomes free.
// Every caller removes ships through this.
void removeShip(SaveImage& image, int ship);

// Takes the entry of ship `ship` out of the build list of the colony on its
// system that holds it and closes the gap; false when none holds it.
bool removeFromBuildList(SaveImage& image, int ship);

// A ship, the whole leader table and every ship's commander as they were when the
// ship became current: a commander change reaches the ship he leaves, so Reset
// restores that one too.
struct Snapshot {
    int ship = -1;
    std::vector<std::uint8_t> record;
    std::vector<std::uint8_t> leaders;
    std::vector<std::int16_t> commanders;
};
Snapshot takeSnapshot(const SaveImage& image, int ship);
bool differsFromSnapshot(const SaveImage& image, const Snapshot& snapshot);
void resetShip(SaveImage& image, const Snapshot& snapshot);

// Before OK and Apply: free records become the empty record; in every listed
// ship an empty weapon slot is zeroed, intact weapons are held to the count
// and a slot without an arc fires forward. Returns whether anything changed.
bool tidy(SaveImage& image);

// ---- properties

// What the properties dialog shows of a ship.
struct ShipDesign {
    int owner = 0;
    int builder = 0;
    int commander = -1;
    int type = 0;
    int hull = 0;
    int drive = 0;
    int armour = 0;
    int shield = 0;
    int computer = 0;
    int experience = 0;
    int picture = 0;
    int buildCost = 0;
};
ShipDesign design(const SaveImage& image, int ship);

enum class Design { Hull, Drive, Armour, Shield, Computer };
// Entries of each design list.
int designEntries(Design which);
// Stores a design choice; a value outside the list is refused.
void setDesign(SaveImage& image, int ship, Design which, int value);

// Owner and builder list positions: civilizations first, then the codes 8..14.
int ownerPosition(int owner, int civilizations);        // -1 for a code without an entry
int ownerFromPosition(int position, int civilizations); // -1 for a position without an owner
int ownerEntries(int civilizations);

// Whether the ship's owner is a civilization whose crews start one level higher.
bool crewBonus(const SaveImage& image, int ship);
// The owner change: the crew level follows a crew bonus gained or lost, a ship
// of a non-player owner becomes a military ship.
void setOwner(SaveImage& image, int ship, int owner);
// A type other than military given to a non-player's ship makes civilization 0 its owner.
void setShipType(SaveImage& image, int ship, int type);
void setBuilder(SaveImage& image, int ship, int builder);

// The crew list position of the stored level (one lower with the crew bonus), 0..3.
int crewPosition(const SaveImage& image, int ship);
// Choosing position p stores the level and the position's experience threshold.
void chooseCrew(SaveImage& image, int ship, int position);
int experienceThreshold(int position);

enum class Number { Experience, Picture, BuildCost };
BoundedResult commitNumber(SaveImage& image, int ship, Number which, std::string_view text);
// The name as typed (display characters), at most 15 characters.
void commitName(SaveImage& image, int ship, std::string_view text);

// The hint of the picture numbers the builder and ship type allow: a text id and
// the numbers it is filled with; none for builder codes or types without one.
struct PictureHint {
    int text = -1;
    std::vector<std::int64_t> args;
};
std::optional<PictureHint> pictureHint(const SaveImage& image, int ship);

// ---- commander

struct CommanderEntry {
    int leader = -1; // -1 for "no commander"
    std::string name;
    std::string title;
    int employer = -1; // the hiring civilization, -1 for none or one outside the game
};
// "No commander" first, then every ship officer who is alive, by name and title.
std::vector<CommanderEntry> commanderList(const SaveImage& image);
// The commander change. The old commander is released when he serves on this
// ship; a leader commands one ship at most; with `hire` and a civilization as
// owner the leader is hired by it and assigned to this ship. False (nothing
// changed) for an index that names no living ship officer.
bool setCommander(SaveImage& image, int ship, int leader, bool hire);

// ---- weapons and special systems

struct WeaponRow {
    int weapon = 0; // negative shown as 0
    int count = 0;
    int ammunition = 0;
    int arc = -1; // the lowest set arc bit 0..4, -1 for none
    int modifications = 0;
};
WeaponRow weaponRow(const SaveImage& image, int ship, int slot);
// The text ids of the abbreviations of the set modification bits, in bit order.
std::vector<int> modificationAbbreviations(int word);

// The numbers of the first eight set bits 0..38 of the special-system set, unused entries 0.
std::array<int, kSpecialLists> specialList(const SaveImage& image, int ship);
// Puts special system `system` (0 none) into list `list`; returns the list that
// now shows it (the first), or -1.
int chooseSpecial(SaveImage& image, int ship, int list, int system);

// ---- the weapon editor

struct Enabling {
    std::array<bool, kModifications> boxes{};
    bool ammunition = false;
    bool countAndArc = false;
};
Enabling enabling(int weapon);

// The slot's modification word and ammunition the editor keeps while it stays on
// a slot, so that a weapon changed back gets them again.
struct Remembered {
    std::uint16_t modifications = 0;
    std::uint8_t ammunition = 0;
    bool operator==(const Remembered&) const = default;
};
Remembered remember(const SaveImage& image, int ship, int slot);

// The clean-up of the user's actions: disabled modifications go, enabled ones
// come back from the remembered word; ammunition only where the weapon uses it.
void cleanUp(SaveImage& image, int ship, int slot, const Remembered& remembered);
// Ticks or unticks box 0..13; heavy mount and point defence never stand together.
void tickModification(SaveImage& image, int ship, int slot, int box, bool on, Remembered& remembered);
void chooseWeapon(SaveImage& image, int ship, int slot, int weapon, int arcPosition, const Remembered& remembered);
void chooseArc(SaveImage& image, int ship, int slot, int position);
// The count (0..99); intact weapons are lowered to it.
BoundedResult commitCount(SaveImage& image, int ship, int slot, std::string_view text);
// The ammunition (0..100), also remembered.
BoundedResult commitAmmunition(SaveImage& image, int ship, int slot, std::string_view text, Remembered& remembered);

// ---- the map

// Pixel position of a ship's map icon and the centre the brackets and the mouse use.
struct MapIcon {
    int ship = -1;
    int colour = -1; // 0..7 flag colour, 8..14 the owner; -1 neutral
    int x = 0;       // top-left
    int y = 0;
    int centreX = 0;
    int centreY = 0;
};
// The icon of a ship that is drawn on the map (status 0, 1 or 2).
std::optional<MapIcon> mapIcon(const SaveImage& image, int ship);
// The icons of the ships drawn: every listed one with `showAll`, else only `current`.
std::vector<MapIcon> mapIcons(const SaveImage& image, const std::vector<int>& listed, int current, bool showAll);
// The star a ship travels to, for the destination line of a ship in hyperspace or leaving.
std::optional<std::array<int, 4>> destinationLine(const SaveImage& image, int ship);
// The drawn ship whose icon centre lies within 5 pixels of the mouse; the first in index order.
int pickShip(const std::vector<MapIcon>& icons, int mouseX, int mouseY);
// Whether the mouse has moved far enough from the press for a drag.
bool dragBegins(int pressX, int pressY, int x, int y);
// Drops the dragged ship and its selected fleet at a pixel of the map: ships in
// hyperspace or leaving move there (held inside the galaxy), ships in orbit go to
// the stars within 6 pixels. The fleet is marked anew. False when nothing changed.
bool dropFleet(SaveImage& image, FleetMarks& marks, int dragged, int pixelX, int pixelY);

// The highest x and y a ship may stand at: the galaxy map's width and height.
struct MapLimits {
    int width = 0;
    int height = 0;
};
MapLimits mapLimits(const SaveImage& image);

// Moves a ship in hyperspace or leaving to map position x, y (held inside the
// galaxy); false for a ship in another state.
bool moveShip(SaveImage& image, int ship, int x, int y);
// Moves a ship in orbit to system `star`; false for a ship in another state or no such system.
bool orbitShip(SaveImage& image, int ship, int star);

// The systems where civilization `player` has ships in orbit, destroyed or being built.
std::vector<int> fleetSystems(const SaveImage& image, int player);
// Their names in the civilization's map colour.
galaxy::map::Scene fleetHighlight(const SaveImage& image, int player);

// The view list: no highlight, occupied systems, each civilization's systems, each
// civilization's fleets. The shared highlight setting holds only the first three
// kinds (none, every colonised system, a player); the fleets view stays with the ships page.
struct View {
    int highlighted = galaxy::map::kHighlightNone; // for the shared setting and the galaxy map's names
    int fleetsOf = -1;                             // the civilization whose fleets are named, -1 for none
};
int viewEntries(int civilizations);
View viewOf(int entry, int civilizations);
// The entry of a shared highlight setting; a value outside -1..n-1 shows none.
int viewEntry(int highlighted, int civilizations);

} // namespace kesr::ships
