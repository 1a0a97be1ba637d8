/*
 * Backs the navigation dialog: systems sorted by name, the status list, which controls are
 * enabled, the shown values and the writers. The place field holds system plus kStatusStride times
 * status, and each writer keeps it in step with the status field. A status change moves a ship
 * onto its star when it enters orbit, and it resets speed and flight time whenever orbit is
 * entered or left.
 */
#include "ships/ShipNavigation.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/Cp1252.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::ships {

namespace {

using S = ShipRecord;

// Texts of the status list.
constexpr int kOrbitText = 669;      // "Im Orbit", "Im Hyperraum", "Im Aufbruch"
constexpr int kBeingBuiltText = 672; // "Im Bau"
constexpr int kDestroyedText = 673;  // "Zerstört", for every other status above 2
constexpr int kNoShipText = 674;     // "Fehler"
// Statuses 0, 1 and 2 (orbit, hyperspace and leaving) can be chosen.
constexpr int kChoosableStatuses = 3;

constexpr int kByteMax = 255;

// This relies on orbit, hyperspace and leaving being consecutive numbers.
bool choosable(int status) { return status >= S::kInOrbit && status <= S::kLeaving; }

// The ship's system for a status change: the one its place names, else the fallback.
int systemForChange(const SaveImage& image, int ship, int place)
{
    // A place whose system is not in use falls back to the owner's capital system, or to 0.
    const int system = placeSystem(place);
    return StarRecord::inUse(image, system) ? system : fallbackSystem(image, ship);
}

// The flight time proposed for a status; stored within the field's range.
int proposedFlightTime(int status)
{
    // A travelling status proposes 1 and being built proposes 0. Any other status proposes -1,
    // which the clamp raises to the field's minimum.
    int turns = -1;
    if (status == S::kInHyperspace || status == S::kLeaving)
        turns = 1;
    else if (status == S::kBeingBuilt)
        turns = 0;
    return std::clamp(turns, static_cast<int>(S::kFlightTime.min), static_cast<int>(S::kFlightTime.max));
}

} // namespace

std::vector<SystemEntry> systemList(const SaveImage& image)
{
    std::vector<SystemEntry> out;
    for (auto star : inUse<StarRecord>(image))
        out.push_back({star.index(), star.text(StarRecord::kName)});
    // The stable sort keeps index order among names that are equal ignoring case.
    std::stable_sort(out.begin(), out.end(),
        [](const SystemEntry& a, const SystemEntry& b) { return compareIgnoringCase(a.name, b.name) < 0; });
    return out;
}

int shownSystem(const SaveImage& image, int ship)
{
    if (!isListed(image, ship))
        return -1;
    const int place = record<S>(image, ship).get(S::kPlace);
    // The status part is stripped by the remainder, so place 12 + stride gives 12. A negative
    // remainder is shown as 0.
    return std::max(0, place % S::kStatusStride);
}

// Returns the system of the owner's capital planet. The result is 0 when the owner is out of
// range, there is no capital record, or that system is not in use.
int fallbackSystem(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    const int owner = rec ? rec.get(S::kOwner) : -1;
    if (owner < 0 || owner > S::kLastCivilization)
        return 0;
    const ConstRecordRef<PlayerRecord> player = record<PlayerRecord>(image, owner);
    const ConstRecordRef<PlanetRecord> home
        = record<PlanetRecord>(image, player ? player.get(PlayerRecord::kCapital) : -1);
    if (!home)
        return 0;
    const int system = home.get(PlanetRecord::kSystem);
    return StarRecord::inUse(image, system) ? system : 0;
}

StatusList statusList(const SaveImage& image, int ship)
{
    StatusList list;
    // An unlisted ship shows a single error text in row 0.
    if (!isListed(image, ship)) {
        list.texts = {kNoShipText};
        list.row = 0;
        return list;
    }
    const int status = record<S>(image, ship).get(S::kStatus);
    list.row = 0;
    if (choosable(status)) {
        for (int s = 0; s < kChoosableStatuses; ++s)
            list.texts.push_back(kOrbitText + s);
        // The row equals the status, because the three texts follow the status order.
        list.row = status;
        list.choosable = true;
    } else {
        list.texts = {status == S::kBeingBuilt ? kBeingBuiltText : kDestroyedText};
    }
    return list;
}

NavigationEnabling navigationEnabling(const SaveImage& image, int ship)
{
    if (!isListed(image, ship))
        return {};
    const int status = record<S>(image, ship).get(S::kStatus);
    // The first value allows choosing system and status (status 0..2). The second allows the
    // position, speed, flight-time and navigator fields (any status but orbit). An unlisted ship
    // gets the default.
    return {choosable(status), status != S::kInOrbit};
}

NavigationValues navigationValues(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!isListed(image, ship))
        return {};
    return {rec.get(S::kX), rec.get(S::kY), rec.get(S::kSpeed), rec.get(S::kFlightTime),
        rec.get(S::kNavigatorInGroup) == 1};
}

bool chooseSystem(SaveImage& image, int ship, int system)
{
    if (!navigationEnabling(image, ship).systemAndStatus)
        return false;
    // A system not in use is replaced by the fallback rather than refused.
    if (!StarRecord::inUse(image, system))
        system = fallbackSystem(image, ship);
    const RecordRef<S> rec = record<S>(image, ship);
    const int status = rec.get(S::kStatus);
    // A ship in orbit stands on its star: the same rule as a drop on the map.
    if (status == S::kInOrbit && orbitShip(image, ship, system))
        return true;
    rec.set(S::kPlace, static_cast<std::int16_t>(system + S::kStatusStride * status));
    return true;
}

int proposedSpeed(const SaveImage& image, int ship)
{
    if (!isListed(image, ship))
        return 0;
    const ConstRecordRef<S> rec = record<S>(image, ship);
    // Takes the lowest drive of all ships in use at the same x and y, including this one and ships
    // of any owner, plus one, capped at 255. Drives 3 and 5 give 4.
    int slowest = rec.get(S::kDrive);
    for (auto other : inUse<S>(image))
        if (other.get(S::kX) == rec.get(S::kX) && other.get(S::kY) == rec.get(S::kY))
            slowest = std::min<int>(slowest, other.get(S::kDrive));
    return std::min(slowest + 1, kByteMax);
}

bool chooseStatus(SaveImage& image, int ship, int status)
{
    if (status < 0 || !navigationEnabling(image, ship).systemAndStatus)
        return false;
    // A status of 3 or more is taken as hyperspace, while a negative one is refused.
    const int next = status >= kChoosableStatuses ? S::kInHyperspace : status;
    const RecordRef<S> rec = record<S>(image, ship);
    const int old = rec.get(S::kStatus);
    if (next == old)
        return false;
    // The system is kept across the change, and it is re-encoded into place with the new status.
    const int system = systemForChange(image, ship, rec.get(S::kPlace));
    // Entering orbit puts the ship on its star's coordinates, so it matches an orbit drop.
    if (next == S::kInOrbit && StarRecord::inUse(image, system)) {
        const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), system);
        rec.set(S::kX, star.get(StarRecord::kX));
        rec.set(S::kY, star.get(StarRecord::kY));
    }
    rec.set(S::kStatus, static_cast<std::uint8_t>(next));
    rec.set(S::kPlace, static_cast<std::int16_t>(system + S::kStatusStride * next));
    // Entering or leaving orbit: the fleet's speed and the flight time start afresh.
    if (old == S::kInOrbit || next == S::kInOrbit) {
        rec.set(S::kSpeed, static_cast<std::uint8_t>(proposedSpeed(image, ship)));
        rec.set(S::kFlightTime, static_cast<std::uint8_t>(proposedFlightTime(next)));
    }
    return true;
}

BoundedResult commitNavigation(SaveImage& image, int ship, NavigationNumber which, std::string_view text)
{
    const RecordRef<S> rec = record<S>(image, ship);
    // Only fields that navigationEnabling allows are written; in orbit nothing is written and an
    // empty result is returned.
    if (!navigationEnabling(image, ship).fields)
        return {0, false, std::nullopt};
    const MapLimits limits = mapLimits(image);
    switch (which) {
    case NavigationNumber::X:
        // x and y are clamped to 0..the map limits, while speed and flight time use their field
        // ranges.
        return commitBounded(rec, S::kX, 0, limits.width, text);
    case NavigationNumber::Y:
        return commitBounded(rec, S::kY, 0, limits.height, text);
    case NavigationNumber::Speed:
        return commitBounded(rec, S::kSpeed, text);
    case NavigationNumber::FlightTime:
        return commitBounded(rec, S::kFlightTime, text);
    }
    return {0, false, std::nullopt};
}

bool toggleNavigator(SaveImage& image, int ship)
{
    if (!navigationEnabling(image, ship).fields)
        return false;
    const RecordRef<S> rec = record<S>(image, ship);
    // Any value other than 1 counts as off, as with the just-completed box.
    const bool on = rec.get(S::kNavigatorInGroup) != 1;
    rec.set(S::kNavigatorInGroup, static_cast<std::uint8_t>(on ? 1 : 0));
    return on;
}

} // namespace kesr::ships
