#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "ships/ShipOps.h"

// Where the current ship is and how it travels: its system, map position,
// flight status, fleet speed, flight time and navigator.
namespace kesr::ships {

// A system of the navigation list: its record and its name (display characters).
struct SystemEntry {
    int system = -1;
    std::string name;
    bool operator==(const SystemEntry&) const = default;
};
// Every system in use, by name (ignoring case; equal names in table order).
std::vector<SystemEntry> systemList(const SaveImage& image);

// The system the list shows for a ship: place mod 500, a negative remainder as 0;
// -1 for no ship.
int shownSystem(const SaveImage& image, int ship);

// The system a ship falls back to when its place names none: its civilization's
// home system, else system 0.
int fallbackSystem(const SaveImage& image, int ship);

// The status list: statuses 0..2 may be chosen among each other; a ship being
// built or destroyed shows its one state; no ship shows the error entry.
struct StatusList {
    std::vector<int> texts; // text ids of the entries
    int row = -1;           // the entry shown
    bool choosable = false; // the ship may change its system and status here
};
StatusList statusList(const SaveImage& image, int ship);

// What the dialog enables: the system and status lists for statuses 0..2, the
// position, speed, flight time and navigator for every status but orbit (a
// ship in orbit stands on its star).
struct NavigationEnabling {
    bool systemAndStatus = false;
    bool fields = false;
    bool operator==(const NavigationEnabling&) const = default;
};
NavigationEnabling navigationEnabling(const SaveImage& image, int ship);

struct NavigationValues {
    int x = 0;
    int y = 0;
    int speed = 0;
    int flightTime = 0;
    bool navigator = false;
};
NavigationValues navigationValues(const SaveImage& image, int ship);

// Sends the ship to (or puts it in orbit at, or builds it at) system `system`
// under its present status; a system not in use gives the fallback system. A ship
// in orbit moves onto the star. False for a ship that is being built or destroyed.
bool chooseSystem(SaveImage& image, int ship, int system);

// The proposed fleet speed: one more than the slowest drive of the ships standing
// at this ship's position (this ship included).
int proposedSpeed(const SaveImage& image, int ship);

// The status change 0..2 (a higher value counts as 1): the status and the place
// follow, a ship entering orbit moves onto its system's star, and when orbit is
// entered or left the proposed speed and flight time are stored with it. False
// when nothing changed (the same status, a ship being built or destroyed).
bool chooseStatus(SaveImage& image, int ship, int status);

enum class NavigationNumber { X, Y, Speed, FlightTime };
// A typed value, clamped to its range (x and y within the galaxy map); the record
// changes only when the value differs from the stored one.
BoundedResult commitNavigation(SaveImage& image, int ship, NavigationNumber which, std::string_view text);

// The navigator box: 1 when the field was not 1, else 0. Returns the new state.
bool toggleNavigator(SaveImage& image, int ship);

} // namespace kesr::ships
