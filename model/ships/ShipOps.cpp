/*
 * Answers the ships page's questions about the ship table and makes its table-wide changes. Reads
 * go from a record's owner, status, hull size and position to counter classes, filter entries,
 * list rows and fleet marks. FleetMarks is a plain per-index array the caller keeps and passes
 * back to the toggle, select and first-ship helpers. removeShip frees the record last, so the
 * commander and build-list clean-up still see its status and place. A Snapshot taken when a ship
 * becomes current holds its record bytes, the leader table and every record's commander;
 * differsFromSnapshot and resetShip compare and restore exactly those three parts.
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

// The ship list: records, the filter, rows, fleets; new, remove, reset and tidy.

namespace kesr::ships {

using namespace detail;

// ---- records

bool isListed(const SaveImage& image, int ship) { return S::inUse(image, ship); }

// A negative place is refused first because % keeps the sign of the dividend in C++. A remainder
// of kSystems or more also names no system, so only 0..kSystems-1 comes back.
int placeSystem(int place)
{
    if (place < 0)
        return -1;
    const int system = place % S::kStatusStride;
    return system < kSystems ? system : -1;
}

int civilizations(const SaveImage& image) { return PlayerRecord::count(image); }

// The ranges are tested in turn. A code in none of them, a negative one for instance, gives -1,
// and countShips then puts the ship in no class, so total() can be lower than the number of listed
// ships.
int ownerClass(int owner)
{
    if (owner >= 0 && owner <= S::kLastCivilization)
        return 0;
    if (owner == S::kOwnerAntaraner)
        return 1;
    if (owner >= S::kOwnerGuardian && owner <= S::kOwnerLastMonster)
        return 2;
    return -1;
}

// Only records in use are visited, so free records never reach the counters.
Counts countShips(const SaveImage& image)
{
    Counts c;
    for (auto ship : inUse<S>(image)) {
        switch (ownerClass(ship.get(S::kOwner))) {
        case 0:
            ++c.civilization;
            break;
        case 1:
            ++c.antaraner;
            break;
        case 2:
            ++c.other;
            break;
        default:
            break;
        }
    }
    return c;
}

// ---- the filter

int filterEntries(const SaveImage& image) { return civilizations(image) + 10; }

// Entry layout for n civilizations: 0 every ship, 1..n owner entry-1, n+1 Antaraner, n+2 guardian,
// n+3 the monster range, n+4..n+9 hull sizes 0..5, which gives the n+10 entries of filterEntries.
// With n = 3, entry 2 keeps owner 1, entry 7 keeps hull size 0 and entry 13 keeps nothing. A
// record not in use is refused before any entry is looked at, entry 0 included.
bool filterKeeps(const SaveImage& image, int entry, int ship)
{
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return false;
    const int n = civilizations(image);
    const int owner = rec.get(S::kOwner);
    if (entry == 0)
        return true;
    if (entry >= 1 && entry <= n)
        return owner == entry - 1;
    if (entry == n + 1)
        return owner == S::kOwnerAntaraner;
    if (entry == n + 2)
        return owner == S::kOwnerGuardian;
    if (entry == n + 3)
        return owner >= S::kOwnerFirstMonster && owner <= S::kOwnerLastMonster;
    if (entry >= n + 4 && entry <= n + 9)
        return rec.get(S::kHullSize) == entry - (n + 4);
    return false;
}

// The fallback search stops at n+3, so a hull-size entry is never picked for the ship. An owner
// that matches no owner entry lands on entry 0, which keeps every ship in use.
int filterListing(const SaveImage& image, int ship, int current)
{
    if (filterKeeps(image, current, ship))
        return current;
    const int n = civilizations(image);
    for (int entry = 1; entry <= n + 3; ++entry)
        if (filterKeeps(image, entry, ship))
            return entry;
    return 0;
}

// Ship indices come out in table order.
std::vector<int> listShips(const SaveImage& image, int entry)
{
    std::vector<int> out;
    for (auto ship : inUse<S>(image))
        if (filterKeeps(image, entry, ship.index()))
            out.push_back(ship.index());
    return out;
}

// ---- rows

Sprite spriteOf(const SaveImage& image, int ship)
{
    // The flag-colour picture needs a civilization owner and a colour that passes the range check.
    // A civilization ship whose colour fails it falls through to the non-player test below.
    const ConstRecordRef<S> rec = record<S>(image, ship);
    const int owner = rec.get(S::kOwner);
    if (rec && isCivilization(image, owner)) {
        const int colour = record<PlayerRecord>(image, owner).get(PlayerRecord::kFlagColour);
        if (inRange(colour, 8))
            return {Sprite::Kind::Civilization, colour};
    }
    if (rec && owner >= S::kOwnerAntaraner && owner <= S::kOwnerLastMonster)
        return {Sprite::Kind::NonPlayer, owner};
    return {};
}

// Orbit and every other status have no icon and give -1.
int statusIcon(int status)
{
    switch (status) {
    case S::kInHyperspace:
        return 0;
    case S::kLeaving:
        return 1;
    case S::kDestroyed:
        return 2;
    case S::kBeingBuilt:
        return 3;
    default:
        return -1;
    }
}

Row row(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return {};
    return {rec.text(S::kName), spriteOf(image, ship), rec.get(S::kStatus)};
}

// ---- fleets

FleetMarks noFleet()
{
    // -1 in every slot means no ship belongs to the fleet.
    FleetMarks marks;
    marks.fill(-1);
    return marks;
}

// Membership needs the same status as `ship` and the same x and y, so ships in orbit and ships in
// hyperspace at one point form separate fleets. Example: ships 3 and 7 are in hyperspace at 120,
// 45 and ship 9 is in orbit there; markFleet of 3 marks 3 and 7 with 1 and leaves 9 at -1. A ship
// not in use gives an empty fleet.
FleetMarks markFleet(const SaveImage& image, int ship)
{
    FleetMarks marks = noFleet();
    const ConstRecordRef<S> base = recordInUse<S>(image, ship);
    if (!base)
        return marks;
    for (auto other : inUse<S>(image)) {
        if (other.get(S::kStatus) != base.get(S::kStatus))
            continue;
        if (other.index() == ship || (other.get(S::kX) == base.get(S::kX) && other.get(S::kY) == base.get(S::kY)))
            marks[static_cast<std::size_t>(other.index())] = 1;
    }
    return marks;
}

// Selected (1) and unselected (0) members both count.
std::vector<int> fleetShips(const FleetMarks& marks)
{
    std::vector<int> out;
    for (int i = 0; i < kShips; ++i)
        if (marks[static_cast<std::size_t>(i)] >= 0)
            out.push_back(i);
    return out;
}

// A -1 stays -1, so toggling can only select or unselect a member, never add a ship to the fleet.
// An index outside 0..kShips-1 is ignored.
void toggleMark(FleetMarks& marks, int ship)
{
    if (!inRange(ship, kShips))
        return;
    std::int8_t& m = marks[static_cast<std::size_t>(ship)];
    if (m >= 0)
        m = static_cast<std::int8_t>(m == 0 ? 1 : 0);
}

// Only members are flipped: with `selected` every 0 becomes 1, without it every 1 becomes 0, and
// -1 slots stay out.
void markAll(FleetMarks& marks, bool selected)
{
    for (std::int8_t& m : marks)
        if (m == (selected ? 0 : 1))
            m = selected ? 1 : 0;
}

// Two passes: the lowest selected index wins, and only when nothing is selected does the lowest
// unselected member come back.
int firstOfFleet(const FleetMarks& marks)
{
    for (int i = 0; i < kShips; ++i)
        if (marks[static_cast<std::size_t>(i)] == 1)
            return i;
    for (int i = 0; i < kShips; ++i)
        if (marks[static_cast<std::size_t>(i)] == 0)
            return i;
    return -1;
}

// ---- new, remove, reset, tidy

int newShip(SaveImage& image, int current)
{
    // The first record that isListed rejects is taken, in index order. With all kShips records
    // listed, -1 comes back before anything is written.
    int free = -1;
    for (auto ship : allRecords<S>(image)) {
        if (!isListed(image, ship.index())) {
            free = ship.index();
            break;
        }
    }
    if (free < 0)
        return -1;
    const RecordRef<S> target = record<S>(image, free);
    // `current` may be -1 or a free record; the source is then empty and a new ship is made.
    const ConstRecordRef<S> source = recordInUse<S>(std::as_const(image), current);
    const int status = source ? source.get(S::kStatus) : -1;
    // Only a ship in orbit, in hyperspace or leaving is copied. A source being built or destroyed
    // yields a fresh record instead.
    if (source && (status == S::kInOrbit || status == S::kInHyperspace || status == S::kLeaving)) {
        target.copyFrom(source);
        // Without this the copy would share its commander with the source, while a leader commands
        // one ship at most.
        target.set(S::kCommander, S::kNoCommander);
        return free;
    }
    S::makeNew(target);
    const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), 0);
    // Without system 0 there is no position to take, so the place is set to kNoPlace instead of
    // the star's x and y.
    if (StarRecord::inUse(image, 0)) {
        target.set(S::kX, star.get(StarRecord::kX));
        target.set(S::kY, star.get(StarRecord::kY));
    } else {
        target.set(S::kPlace, S::kNoPlace);
    }
    return free;
}

// Walks the kOrbits planet slots of the system the ship's place names, skipping empty slots and
// colonies not in use. It stops at the first colony whose build list dropped the ship. A system
// that is not in use gives false at once.
bool removeFromBuildList(SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(std::as_const(image), ship);
    if (!rec)
        return false;
    const int system = placeSystem(rec.get(S::kPlace));
    if (!StarRecord::inUse(image, system))
        return false;
    const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), system);
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const ConstRecordRef<PlanetRecord> planet
            = record<PlanetRecord>(std::as_const(image), star.get(StarRecord::kPlanetSlots, orbit));
        if (!planet)
            continue;
        const int colonyIndex = planet.get(PlanetRecord::kColony);
        if (!ColonyRecord::inUse(image, colonyIndex))
            continue;
        if (ColonyRecord::dropFromBuildList(record<ColonyRecord>(image, colonyIndex), ship))
            return true;
    }
    return false;
}

// The order matters: the commander is released and the build-list entry removed while the record
// still holds its status and place. makeFree comes last because it empties them. The build list is
// searched only for a ship being built or destroyed.
void removeShip(SaveImage& image, int ship)
{
    const RecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return;
    leaders::releaseShip(image, ship);
    const int status = rec.get(S::kStatus);
    if (status == S::kDestroyed || status == S::kBeingBuilt)
        removeFromBuildList(image, ship);
    S::makeFree(rec);
}

// The commanders vector holds one entry for every record, free ones too, indexed by ship. An index
// that names no record leaves the snapshot with ship -1 and empty vectors.
Snapshot takeSnapshot(const SaveImage& image, int ship)
{
    Snapshot s;
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return s;
    s.ship = ship;
    const ConstByteSpan bytes = rec.bytes();
    s.record.assign(bytes.begin(), bytes.end());
    const ConstByteSpan leaders = leaderTable(image);
    s.leaders.assign(leaders.begin(), leaders.end());
    for (auto other : allRecords<S>(image))
        s.commanders.push_back(other.get(S::kCommander));
    return s;
}

namespace {

// Whether a ship other than the snapshot's names another commander than it did.
bool commandersDiffer(const SaveImage& image, const Snapshot& snapshot)
{
    // The snapshot's own ship is skipped because its commander is part of its record bytes, which
    // are compared separately. The size check keeps a short snapshot from being read past its end.
    for (auto other : inUse<S>(image)) {
        const auto i = static_cast<std::size_t>(other.index());
        if (other.index() != snapshot.ship && i < snapshot.commanders.size()
            && other.get(S::kCommander) != snapshot.commanders[i])
            return true;
    }
    return false;
}

} // namespace

// The four-iterator std::equal also reports a difference in length. A snapshot without a ship
// never differs.
bool differsFromSnapshot(const SaveImage& image, const Snapshot& snapshot)
{
    const ConstRecordRef<S> rec = record<S>(image, snapshot.ship);
    if (!rec)
        return false;
    const ConstByteSpan bytes = rec.bytes();
    const ConstByteSpan leaders = leaderTable(image);
    return !std::equal(bytes.begin(), bytes.end(), snapshot.record.begin(), snapshot.record.end())
        || !std::equal(leaders.begin(), leaders.end(), snapshot.leaders.begin(), snapshot.leaders.end())
        || commandersDiffer(image, snapshot);
}

// Nothing is written when the record or leader table sizes no longer match the snapshot.
// Commanders are restored only for ships still in use, so a record freed since the snapshot stays
// free.
void resetShip(SaveImage& image, const Snapshot& snapshot)
{
    const RecordRef<S> rec = record<S>(image, snapshot.ship);
    const ByteSpan bytes = rec.bytes();
    const ByteSpan leaders = leaderTable(image);
    if (!rec || snapshot.record.size() != bytes.size() || snapshot.leaders.size() != leaders.size())
        return;
    std::copy(snapshot.record.begin(), snapshot.record.end(), bytes.begin());
    std::copy(snapshot.leaders.begin(), snapshot.leaders.end(), leaders.begin());
    // Only the commander field: everything else of the other ships is theirs, not this reset's.
    for (auto other : inUse<S>(image)) {
        const auto i = static_cast<std::size_t>(other.index());
        if (i < snapshot.commanders.size())
            other.set(S::kCommander, snapshot.commanders[i]);
    }
}

// changed is tracked byte by byte so the caller learns of real changes only. A free record reports
// a change only when makeFree altered its bytes, compared against a copy taken first.
bool tidy(SaveImage& image)
{
    bool changed = false;
    for (auto ship : allRecords<S>(image)) {
        const ByteSpan bytes = ship.bytes();
        if (!isListed(image, ship.index())) {
            const std::vector<std::uint8_t> before(bytes.begin(), bytes.end());
            S::makeFree(ship);
            changed = changed || !std::equal(before.begin(), before.end(), bytes.begin());
            continue;
        }
        for (int k = 0; k < kWeaponSlots; ++k) {
            // For an empty slot, the eight bytes from its weapon field's offset are cleared. Every
            // one that was not yet zero counts as a change, and the slot's other checks are
            // skipped.
            if (ship.get(S::kSlotWeapon, k) == 0) {
                for (std::size_t b = 0; b < 8; ++b) {
                    std::uint8_t& byte = bytes[S::kSlotWeapon.at(k).offset + b];
                    changed = changed || byte != 0;
                    byte = 0;
                }
                continue;
            }
            // Intact weapons above the count are lowered to it: intact 5 with count 3 becomes 3.
            if (ship.get(S::kSlotIntact, k) > ship.get(S::kSlotCount, k)) {
                ship.set(S::kSlotIntact, k, ship.get(S::kSlotCount, k));
                changed = true;
            }
            if (ship.get(S::kSlotArc, k) == 0) {
                ship.set(S::kSlotArc, k, 1);
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace kesr::ships
