/*
 * Places each ship's map icon by its status around the pixel of its stored x and y, picks the
 * lowest-numbered ship near a mouse point, and moves a dragged group of ships when it is dropped.
 * A drop writes the same clamped coordinates to every moving ship when the dragged ship is
 * travelling, or the coordinates and place of one star when it is in orbit. It then rewrites the
 * shared mark array around the dragged ship's new spot. mapLimits bounds both drops and moveShip,
 * and orbitShip is the one-ship form of an orbit drop. fleetSystems feeds the highlight of a
 * civilization's systems, and the view helpers convert between list entries and a view pair.
 */
#include "ships/ShipOps.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "core/Bounded.h"
#include "core/Cp1252.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "map/MapScene.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "ships/ShipDetail.h"

// The ships on the galaxy map: icons, picking, dragging and dropping, the view by civilization.

namespace kesr::ships {

using namespace detail;

// ---- the map

std::optional<MapIcon> mapIcon(const SaveImage& image, int ship)
{
    // A ship not in use yields an empty reference and so no icon.
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return std::nullopt;
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    const int px = g.px(rec.get(S::kX));
    const int py = g.py(rec.get(S::kY));
    MapIcon icon;
    icon.ship = ship;
    // The offsets differ by status so that icons at one star do not overlap. For example, a ship
    // in orbit at pixel (100, 50) is drawn at (107, 43) with its pick centre at (108, 45). Every
    // other status, such as being built or destroyed, gets no icon.
    switch (rec.get(S::kStatus)) {
    case S::kInOrbit:
        icon.x = px + 7;
        icon.y = py - 7;
        icon.centreX = px + 8;
        icon.centreY = py - 5;
        break;
    case S::kInHyperspace:
        icon.x = px - 2;
        icon.y = py - 2;
        icon.centreX = px;
        icon.centreY = py + 1;
        break;
    case S::kLeaving:
        icon.x = px - 8;
        icon.y = py - 7;
        icon.centreX = px - 7;
        icon.centreY = py - 5;
        break;
    default:
        return std::nullopt;
    }
    const Sprite sprite = spriteOf(image, ship);
    // A neutral sprite is given colour -1, and any other sprite's index is used as its colour.
    icon.colour = sprite.kind == Sprite::Kind::Neutral ? -1 : sprite.index;
    return icon;
}

// Without showAll only the current ship can appear. Otherwise the listed ships keep their order,
// and any ship without an icon is skipped.
std::vector<MapIcon> mapIcons(const SaveImage& image, const std::vector<int>& listed, int current, bool showAll)
{
    std::vector<MapIcon> out;
    if (!showAll) {
        if (const std::optional<MapIcon> icon = mapIcon(image, current))
            out.push_back(*icon);
        return out;
    }
    for (int ship : listed)
        if (const std::optional<MapIcon> icon = mapIcon(image, ship))
            out.push_back(*icon);
    return out;
}

// The line runs from the ship's pixel to the pixel of the star its place names. It exists only for
// hyperspace or leaving ships whose system is in use.
std::optional<std::array<int, 4>> destinationLine(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return std::nullopt;
    const int status = rec.get(S::kStatus);
    const int system = placeSystem(rec.get(S::kPlace));
    if ((status != S::kInHyperspace && status != S::kLeaving) || !StarRecord::inUse(image, system))
        return std::nullopt;
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    const ConstRecordRef<StarRecord> star = record<StarRecord>(image, system);
    return std::array<int, 4>{
        g.px(rec.get(S::kX)), g.py(rec.get(S::kY)), g.px(star.get(StarRecord::kX)), g.py(star.get(StarRecord::kY))};
}

// The reach is a square, not a circle: each axis may differ by up to kPickReach pixels. A centre
// at (108, 45) is hit from (112, 50) but not from (114, 45). Overlapping icons resolve to the
// lowest ship number whatever their order, and -1 means nothing was hit.
int pickShip(const std::vector<MapIcon>& icons, int mouseX, int mouseY)
{
    const MapIcon* best = nullptr;
    for (const MapIcon& icon : icons)
        if (std::abs(icon.centreX - mouseX) <= kPickReach && std::abs(icon.centreY - mouseY) <= kPickReach
            && (!best || icon.ship < best->ship))
            best = &icon;
    return best ? best->ship : -1;
}

// Comparing squared distances avoids a square root, and a move exactly at the threshold already
// starts a drag.
bool dragBegins(int pressX, int pressY, int x, int y)
{
    const int dx = x - pressX;
    const int dy = y - pressY;
    return dx * dx + dy * dy >= galaxy::map::kDragDistanceSquared;
}

bool dropFleet(SaveImage& image, FleetMarks& marks, int dragged, int pixelX, int pixelY)
{
    const ConstRecordRef<S> rec = recordInUse<S>(std::as_const(image), dragged);
    if (!rec)
        return false;
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    const int status = rec.get(S::kStatus);
    // The dragged ship moves with the fleet even when it is not marked.
    std::vector<int> moving;
    // Listed ships marked 1 move. The dragged ship joins only when its own mark is negative.
    for (int i = 0; i < kShips; ++i)
        if (marks[static_cast<std::size_t>(i)] == 1 && isListed(image, i))
            moving.push_back(i);
    if (marks[static_cast<std::size_t>(dragged)] < 0)
        moving.push_back(dragged);
    bool changed = false;
    // A travelling drop turns the pixel back into map units: it is held inside the galaxy, divided
    // by the scale, truncated and clamped to mapLimits, and every moving ship gets the same x and
    // y. changed is worked out before each write, so it reports whether any ship really moved.
    if (status == S::kInHyperspace || status == S::kLeaving) {
        const galaxy::map::Point p = galaxy::map::clampToGalaxy(g, {pixelX, pixelY});
        const MapLimits limits = mapLimits(image);
        const auto x = static_cast<std::int16_t>(std::clamp(galaxy::map::truncate(p.x / g.sx), 0, limits.width));
        const auto y = static_cast<std::int16_t>(std::clamp(galaxy::map::truncate(p.y / g.sy), 0, limits.height));
        for (int i : moving) {
            const RecordRef<S> ship = record<S>(image, i);
            changed = changed || ship.get(S::kX) != x || ship.get(S::kY) != y;
            ship.set(S::kX, x);
            ship.set(S::kY, y);
        }
    } else if (status == S::kInOrbit) {
        int target = -1;
        for (auto star : inUse<StarRecord>(std::as_const(image))) {
            if (std::abs(g.px(star.get(StarRecord::kX)) - pixelX) <= kStarReach
                && std::abs(g.py(star.get(StarRecord::kY)) - pixelY) <= kStarReach)
                target = star.index(); // the last star in reach is where the fleet ends up
        }
        if (target < 0)
            return false;
        const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), target);
        for (int i : moving) {
            const RecordRef<S> ship = record<S>(image, i);
            // The place is the bare star index, which is system plus stride times status with
            // orbit as status 0, the same form chooseStatus writes.
            const auto place = static_cast<std::int16_t>(target);
            changed = changed || ship.get(S::kX) != star.get(StarRecord::kX)
                || ship.get(S::kY) != star.get(StarRecord::kY) || ship.get(S::kPlace) != place;
            ship.set(S::kX, star.get(StarRecord::kX));
            ship.set(S::kY, star.get(StarRecord::kY));
            ship.set(S::kPlace, place);
        }
    } else {
        // Ships being built or destroyed cannot be dropped, and their marks are left untouched.
        return false;
    }
    // The fleet is marked anew around the dragged ship's new position.
    const std::int8_t draggedMark = marks[static_cast<std::size_t>(dragged)];
    const ConstRecordRef<S> moved = record<S>(std::as_const(image), dragged);
    if (draggedMark != 0) {
        for (std::int8_t& m : marks)
            if (m == 0)
                m = -1;
        for (auto other : inUse<S>(std::as_const(image))) {
            std::int8_t& m = marks[static_cast<std::size_t>(other.index())];
            if (m == -1 && other.get(S::kStatus) == status
                && (other.index() == dragged
                    || (other.get(S::kX) == moved.get(S::kX) && other.get(S::kY) == moved.get(S::kY))))
                m = 0;
        }
    } else {
        for (std::int8_t& m : marks)
            if (m == 1)
                m = -1;
    }
    return changed;
}

// The galaxy size in map units, truncated to whole numbers; these are the inclusive upper bounds
// for x and y.
MapLimits mapLimits(const SaveImage& image)
{
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    return {galaxy::map::truncate(g.width), galaxy::map::truncate(g.height)};
}

// Only a hyperspace or leaving ship takes a free position. Values outside the map are clamped
// rather than refused.
bool moveShip(SaveImage& image, int ship, int x, int y)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    const int status = rec.get(S::kStatus);
    if (!rec || (status != S::kInHyperspace && status != S::kLeaving))
        return false;
    const MapLimits limits = mapLimits(image);
    rec.set(S::kX, static_cast<std::int16_t>(std::clamp(x, 0, limits.width)));
    rec.set(S::kY, static_cast<std::int16_t>(std::clamp(y, 0, limits.height)));
    return true;
}

// Only a ship already in orbit is moved, and only onto a star in use. It gets the star's
// coordinates, and its place becomes the star index.
bool orbitShip(SaveImage& image, int ship, int star)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || rec.get(S::kStatus) != S::kInOrbit || !StarRecord::inUse(image, star))
        return false;
    const ConstRecordRef<StarRecord> target = record<StarRecord>(std::as_const(image), star);
    rec.set(S::kX, target.get(StarRecord::kX));
    rec.set(S::kY, target.get(StarRecord::kY));
    rec.set(S::kPlace, static_cast<std::int16_t>(star));
    return true;
}

// Counts the player's ships in orbit, destroyed or being built. Each in-use system is taken once,
// and the result is sorted ascending. A non-civilization gets an empty list.
std::vector<int> fleetSystems(const SaveImage& image, int player)
{
    std::vector<int> out;
    if (!isCivilization(image, player))
        return out;
    for (auto ship : inUse<S>(image)) {
        const int status = ship.get(S::kStatus);
        if (ship.get(S::kOwner) != player
            || (status != S::kInOrbit && status != S::kDestroyed && status != S::kBeingBuilt))
            continue;
        const int system = placeSystem(ship.get(S::kPlace));
        if (StarRecord::inUse(image, system) && std::find(out.begin(), out.end(), system) == out.end())
            out.push_back(system);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The scene is empty when the player is not a civilization or the flag colour has no highlight
// colour.
galaxy::map::Scene fleetHighlight(const SaveImage& image, int player)
{
    if (!isCivilization(image, player))
        return {};
    const std::optional<galaxy::map::Colour> colour
        = galaxy::map::mapHighlightColour(record<PlayerRecord>(image, player).get(PlayerRecord::kFlagColour));
    if (!colour)
        return {};
    return galaxy::map::systemNames(image, fleetSystems(image, player), *colour);
}

// Two fixed entries plus two blocks of n. For example, n = 3 gives 8 entries, numbered 0 to 7.
int viewEntries(int n) { return 2 + 2 * std::max(0, n); }

// Entry 1 gives {-1, -1}, entries 2..n+1 give {entry - 2, -1}, and entries n+2..2n+1 give {-2,
// entry - 2 - n}. Entry 0 and out-of-range entries give the default view. With n = 3, entry 4 is
// {2, -1} and entry 6 is {-2, 1}.
View viewOf(int entry, int n)
{
    if (entry == 1)
        return {-1, -1};
    if (entry >= 2 && entry < 2 + n)
        return {entry - 2, -1};
    if (entry >= 2 + n && entry < viewEntries(n))
        return {-2, entry - 2 - n};
    return {};
}

// This inverts the first block of viewOf, so highlighted 2 with n = 3 gives entry 4. Anything
// outside 0..n-1 falls back to entry 0.
int viewEntry(int highlighted, int n)
{
    if (highlighted >= 0 && highlighted < n)
        return highlighted + 2;
    return 0;
}

} // namespace kesr::ships
