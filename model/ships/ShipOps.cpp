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

namespace kesr::ships {

namespace {

using S = ShipRecord;

constexpr int kFirstAbbreviation = 1024;     // "SL" .. "HL" for bits 1..14
constexpr int kHeavyMountBit = 1;
constexpr int kPointDefenceBit = 2;
constexpr int kPickReach = 5;
constexpr int kStarReach = 6;
constexpr int kDragDistanceSquared = 64;
constexpr int kThresholds[kCrewPositions] = {0, 50, 150, 500};

// Picture hint texts.
constexpr int kHintOne = 832;       // "( %i )"
constexpr int kHintRanges = 833;    // "( %i - %i, %i - %i )"
constexpr int kHintSizes = 834;     // "( Groß: %i, Klein: %i )"
constexpr int kHintRange = 835;     // "( %i - %i )"

RecordRef<S> listedShip(SaveImage& image, int ship)
{
    return isListed(image, ship) ? record<S>(image, ship) : RecordRef<S>{};
}

ConstRecordRef<S> listedShip(const SaveImage& image, int ship)
{
    return isListed(image, ship) ? record<S>(image, ship) : ConstRecordRef<S>{};
}


bool isCivilization(const SaveImage& image, int owner) { return inRange(owner, civilizations(image)); }

bool testBit(ConstByteSpan bits, int n)
{
    return inRange(n, static_cast<int>(bits.size()) * 8) && (bits[static_cast<std::size_t>(n / 8)] >> (n % 8)) & 1;
}

void putBit(ByteSpan bits, int n, bool on)
{
    if (!inRange(n, static_cast<int>(bits.size()) * 8))
        return;
    std::uint8_t& byte = bits[static_cast<std::size_t>(n / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (n % 8));
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

int lowestBit(int value, int bits)
{
    for (int b = 0; b < bits; ++b)
        if ((value >> b) & 1)
            return b;
    return -1;
}

ByteSpan leaderTable(SaveImage& image)
{
    return image.bytes().subspan(LeaderRecord::kLayout.first,
        LeaderRecord::kSize * static_cast<std::size_t>(LeaderRecord::kLayout.capacity));
}

ConstByteSpan leaderTable(const SaveImage& image)
{
    return image.bytes().subspan(LeaderRecord::kLayout.first,
        LeaderRecord::kSize * static_cast<std::size_t>(LeaderRecord::kLayout.capacity));
}

int clampCrew(int level) { return std::clamp(level, 0, kMaxCrewLevel); }

} // namespace

// ---- records

bool isListed(const SaveImage& image, int ship) { return S::inUse(image, ship); }

int placeSystem(int place)
{
    if (place < 0)
        return -1;
    const int system = place % S::kStatusStride;
    return system < kSystems ? system : -1;
}

int civilizations(const SaveImage& image) { return PlayerRecord::count(image); }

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

Counts countShips(const SaveImage& image)
{
    Counts c;
    for (auto ship : inUse<S>(image)) {
        switch (ownerClass(ship.get(S::kOwner))) {
        case 0: ++c.civilization; break;
        case 1: ++c.antaraner; break;
        case 2: ++c.other; break;
        default: break;
        }
    }
    return c;
}

// ---- the filter

int filterEntries(const SaveImage& image) { return civilizations(image) + 10; }

bool filterKeeps(const SaveImage& image, int entry, int ship)
{
    const ConstRecordRef<S> rec = listedShip(image, ship);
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

int statusIcon(int status)
{
    switch (status) {
    case S::kInHyperspace: return 0;
    case S::kLeaving: return 1;
    case S::kDestroyed: return 2;
    case S::kBeingBuilt: return 3;
    default: return -1;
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
    FleetMarks marks;
    marks.fill(-1);
    return marks;
}

FleetMarks markFleet(const SaveImage& image, int ship)
{
    FleetMarks marks = noFleet();
    const ConstRecordRef<S> base = listedShip(image, ship);
    if (!base)
        return marks;
    for (auto other : inUse<S>(image)) {
        if (other.get(S::kStatus) != base.get(S::kStatus))
            continue;
        if (other.index() == ship
            || (other.get(S::kX) == base.get(S::kX) && other.get(S::kY) == base.get(S::kY)))
            marks[static_cast<std::size_t>(other.index())] = 1;
    }
    return marks;
}

std::vector<int> fleetShips(const FleetMarks& marks)
{
    std::vector<int> out;
    for (int i = 0; i < kShips; ++i)
        if (marks[static_cast<std::size_t>(i)] >= 0)
            out.push_back(i);
    return out;
}

void toggleMark(FleetMarks& marks, int ship)
{
    if (!inRange(ship, kShips))
        return;
    std::int8_t& m = marks[static_cast<std::size_t>(ship)];
    if (m >= 0)
        m = static_cast<std::int8_t>(m == 0 ? 1 : 0);
}

void markAll(FleetMarks& marks, bool selected)
{
    for (std::int8_t& m : marks)
        if (m == (selected ? 0 : 1))
            m = selected ? 1 : 0;
}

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
    const ConstRecordRef<S> source = listedShip(std::as_const(image), current);
    const int status = source ? source.get(S::kStatus) : -1;
    if (source && (status == S::kInOrbit || status == S::kInHyperspace || status == S::kLeaving)) {
        target.copyFrom(source);
        target.set(S::kCommander, S::kNoCommander);
        return free;
    }
    S::makeNew(target);
    const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), 0);
    if (StarRecord::inUse(image, 0)) {
        target.set(S::kX, star.get(StarRecord::kX));
        target.set(S::kY, star.get(StarRecord::kY));
    } else {
        target.set(S::kPlace, S::kNoPlace);
    }
    return free;
}

bool removeFromBuildList(SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(std::as_const(image), ship);
    if (!rec)
        return false;
    const int system = placeSystem(rec.get(S::kPlace));
    if (!StarRecord::inUse(image, system))
        return false;
    const std::int16_t entry = static_cast<std::int16_t>(-(ColonyRecord::kBuildShipBase + ship));
    const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), system);
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const ConstRecordRef<PlanetRecord> planet
            = record<PlanetRecord>(std::as_const(image), star.get(StarRecord::kPlanetSlots, orbit));
        if (!planet)
            continue;
        const int colonyIndex = planet.get(PlanetRecord::kColony);
        if (!ColonyRecord::inUse(image, colonyIndex))
            continue;
        const RecordRef<ColonyRecord> colony = record<ColonyRecord>(image, colonyIndex);
        const int n = ColonyRecord::kBuildList.count;
        int found = -1;
        for (int i = 0; i < n && found < 0; ++i)
            if (colony.get(ColonyRecord::kBuildList, i) == entry)
                found = i;
        if (found < 0)
            continue;
        colony.set(ColonyRecord::kBuildList, found, ColonyRecord::kEmptyEntry);
        // From the first empty entry on, the others move up in order.
        int firstEmpty = -1;
        for (int i = 0; i < n && firstEmpty < 0; ++i)
            if (colony.get(ColonyRecord::kBuildList, i) == ColonyRecord::kEmptyEntry)
                firstEmpty = i;
        std::vector<std::int16_t> kept;
        for (int i = firstEmpty; i < n; ++i)
            if (colony.get(ColonyRecord::kBuildList, i) != ColonyRecord::kEmptyEntry)
                kept.push_back(colony.get(ColonyRecord::kBuildList, i));
        for (int i = firstEmpty; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - firstEmpty);
            colony.set(ColonyRecord::kBuildList, i, k < kept.size() ? kept[k] : ColonyRecord::kEmptyEntry);
        }
        return true;
    }
    return false;
}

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
    for (auto other : inUse<S>(image)) {
        const auto i = static_cast<std::size_t>(other.index());
        if (other.index() != snapshot.ship && i < snapshot.commanders.size()
            && other.get(S::kCommander) != snapshot.commanders[i])
            return true;
    }
    return false;
}

} // namespace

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
            if (ship.get(S::kSlotWeapon, k) == 0) {
                for (std::size_t b = 0; b < 8; ++b) {
                    std::uint8_t& byte = bytes[S::kSlotWeapon.at(k).offset + b];
                    changed = changed || byte != 0;
                    byte = 0;
                }
                continue;
            }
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

// ---- properties

ShipDesign design(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return {};
    return {rec.get(S::kOwner), rec.get(S::kBuilder), rec.get(S::kCommander), rec.get(S::kShipType),
        rec.get(S::kHullSize), rec.get(S::kDrive), rec.get(S::kArmour), rec.get(S::kShield), rec.get(S::kComputer),
        rec.get(S::kCrewExperience), rec.get(S::kPicture), rec.get(S::kBuildCost)};
}

int designEntries(Design which)
{
    switch (which) {
    case Design::Hull: return 6;
    case Design::Drive: return 7;
    case Design::Armour: return 7;
    case Design::Shield: return 6;
    case Design::Computer: return 6;
    }
    return 0;
}

void setDesign(SaveImage& image, int ship, Design which, int value)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(value, designEntries(which)))
        return;
    const auto v = static_cast<std::uint8_t>(value);
    switch (which) {
    case Design::Hull: rec.set(S::kHullSize, v); break;
    case Design::Drive: rec.set(S::kDrive, v); break;
    case Design::Armour: rec.set(S::kArmour, v); break;
    case Design::Shield: rec.set(S::kShield, v); break;
    case Design::Computer: rec.set(S::kComputer, v); break;
    }
}

int ownerEntries(int n) { return n + (S::kOwnerLastMonster - S::kOwnerAntaraner + 1); }

int ownerPosition(int owner, int n)
{
    if (inRange(owner, n))
        return owner;
    if (owner >= S::kOwnerAntaraner && owner <= S::kOwnerLastMonster)
        return n + owner - S::kOwnerAntaraner;
    return -1;
}

int ownerFromPosition(int position, int n)
{
    if (inRange(position, n))
        return position;
    if (position >= n && position < ownerEntries(n))
        return position - n + S::kOwnerAntaraner;
    return -1;
}

bool crewBonus(const SaveImage& image, int ship)
{
    const int owner = record<S>(image, ship).get(S::kOwner);
    return record<S>(image, ship) && isCivilization(image, owner)
        && record<PlayerRecord>(image, owner).get(PlayerRecord::kWarlord) == 1;
}

void setOwner(SaveImage& image, int ship, int owner)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || ownerPosition(owner, civilizations(image)) < 0)
        return;
    const bool before = crewBonus(image, ship);
    rec.set(S::kOwner, static_cast<std::int8_t>(owner));
    const bool after = crewBonus(image, ship);
    if (before != after)
        rec.set(S::kCrewLevel, static_cast<std::uint8_t>(clampCrew(rec.get(S::kCrewLevel) + (after ? 1 : -1))));
    if (owner >= S::kOwnerAntaraner)
        rec.set(S::kShipType, S::kMilitary);
}

void setShipType(SaveImage& image, int ship, int type)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(type, 5))
        return;
    rec.set(S::kShipType, static_cast<std::uint8_t>(type));
    const int owner = rec.get(S::kOwner);
    // A civilian ship belongs to a civilization; the owner change brings its crew rule along.
    if ((owner >= S::kOwnerAntaraner || owner < 0) && type != S::kMilitary && civilizations(image) > 0)
        setOwner(image, ship, 0);
}

void setBuilder(SaveImage& image, int ship, int builder)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (rec && ownerPosition(builder, civilizations(image)) >= 0)
        rec.set(S::kBuilder, static_cast<std::uint8_t>(builder));
}

int crewPosition(const SaveImage& image, int ship)
{
    const int level = record<S>(image, ship).get(S::kCrewLevel);
    return std::clamp(level - (crewBonus(image, ship) ? 1 : 0), 0, kCrewPositions - 1);
}

int experienceThreshold(int position) { return kThresholds[std::clamp(position, 0, kCrewPositions - 1)]; }

void chooseCrew(SaveImage& image, int ship, int position)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(position, kCrewPositions))
        return;
    rec.set(S::kCrewLevel, static_cast<std::uint8_t>(clampCrew(position + (crewBonus(image, ship) ? 1 : 0))));
    rec.set(S::kCrewExperience, static_cast<std::uint16_t>(kThresholds[position]));
}

BoundedResult commitNumber(SaveImage& image, int ship, Number which, std::string_view text)
{
    const RecordRef<S> rec = listedShip(image, ship);
    switch (which) {
    case Number::Experience: return commitBounded(rec, S::kCrewExperience, text);
    case Number::Picture: return commitBounded(rec, S::kPicture, text);
    case Number::BuildCost: return commitBounded(rec, S::kBuildCost, text);
    }
    return {0, false, std::nullopt};
}

void commitName(SaveImage& image, int ship, std::string_view text)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (rec)
        rec.setText(S::kName, text);
}

std::optional<PictureHint> pictureHint(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return std::nullopt;
    const int builder = rec.get(S::kBuilder);
    if (builder == S::kOwnerAntaraner)
        return PictureHint{kHintRange, {0, 4}};
    if (builder == S::kOwnerGuardian)
        return PictureHint{kHintOne, {7}};
    if (builder >= S::kOwnerFirstMonster && builder <= S::kOwnerLastMonster) {
        const int m = builder - S::kOwnerFirstMonster;
        return PictureHint{kHintSizes, {8 + m, 20 + m}};
    }
    if (builder > S::kLastCivilization)
        return std::nullopt;
    switch (rec.get(S::kShipType)) {
    case S::kMilitary: return PictureHint{kHintRanges, {0, 44, 48, 127}};
    case S::kColonyShip: return PictureHint{kHintOne, {45}};
    case S::kTransport: return PictureHint{kHintOne, {47}};
    case S::kGuardianShip: return PictureHint{kHintOne, {7}};
    case S::kOutpostShip: return PictureHint{kHintOne, {46}};
    default: return std::nullopt;
    }
}

// ---- commander

namespace {

bool isLivingOfficer(const SaveImage& image, int leader)
{
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    return rec && rec.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer
        && rec.get(LeaderRecord::kStatus) != LeaderRecord::kDead;
}

} // namespace

std::vector<CommanderEntry> commanderList(const SaveImage& image)
{
    std::vector<CommanderEntry> out;
    for (auto leader : allRecords<LeaderRecord>(image)) {
        if (!isLivingOfficer(image, leader.index()))
            continue;
        const int employer = leader.get(LeaderRecord::kEmployer);
        out.push_back({leader.index(), leader.text(LeaderRecord::kName), leader.text(LeaderRecord::kTitle),
            isCivilization(image, employer) ? employer : -1});
    }
    std::stable_sort(out.begin(), out.end(), [](const CommanderEntry& a, const CommanderEntry& b) {
        // As a sorted list orders its rows: letters without regard to case.
        return compareIgnoringCase(a.name + ", " + a.title, b.name + ", " + b.title) < 0;
    });
    out.insert(out.begin(), CommanderEntry{});
    return out;
}

bool setCommander(SaveImage& image, int ship, int leader, bool hire)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || (leader != S::kNoCommander && !isLivingOfficer(image, leader)))
        return false;
    const int old = rec.get(S::kCommander);
    if (old != leader) {
        const ConstRecordRef<LeaderRecord> previous = record<LeaderRecord>(std::as_const(image), old);
        if (previous && previous.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer
            && previous.get(LeaderRecord::kLocation) == ship)
            leaders::releaseShip(image, ship);
    }
    if (leader == S::kNoCommander) {
        rec.set(S::kCommander, S::kNoCommander);
        return true;
    }
    // One ship per commander: any other ship naming this leader lets go, and a post he
    // holds elsewhere is given up by the leaders' release rule.
    for (auto other : inUse<S>(image))
        if (other.index() != ship && other.get(S::kCommander) == leader)
            other.set(S::kCommander, S::kNoCommander);
    const RecordRef<LeaderRecord> officer = record<LeaderRecord>(image, leader);
    const int status = officer.get(LeaderRecord::kStatus);
    if ((status == LeaderRecord::kAssigned && officer.get(LeaderRecord::kLocation) != ship)
        || status == LeaderRecord::kLost)
        leaders::releaseLeader(image, leader);
    rec.set(S::kCommander, static_cast<std::int16_t>(leader));
    const int owner = rec.get(S::kOwner);
    if (hire && isCivilization(image, owner)) {
        officer.set(LeaderRecord::kEmployer, static_cast<std::int8_t>(owner));
        officer.set(LeaderRecord::kTurns, 0);
        officer.set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        leaders::moveLeader(image, leader, ship);
    }
    // Without hiring, the ship names him and his record stays as the release left it.
    return true;
}

// ---- weapons and special systems

WeaponRow weaponRow(const SaveImage& image, int ship, int slot)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {};
    return {std::max<int>(0, rec.get(S::kSlotWeapon, slot)), rec.get(S::kSlotCount, slot),
        rec.get(S::kSlotAmmunition, slot), lowestBit(rec.get(S::kSlotArc, slot), kArcs),
        rec.get(S::kSlotModifications, slot)};
}

std::vector<int> modificationAbbreviations(int word)
{
    std::vector<int> out;
    for (int m = 1; m <= kModifications; ++m)
        if ((word >> m) & 1)
            out.push_back(kFirstAbbreviation + m - 1);
    return out;
}

std::array<int, kSpecialLists> specialList(const SaveImage& image, int ship)
{
    std::array<int, kSpecialLists> list{};
    const ConstRecordRef<S> rec = record<S>(image, ship);
    std::size_t k = 0;
    for (int b = 0; b <= kSpecialSystems && k < list.size(); ++b)
        if (testBit(rec.bytes(S::kSpecialSystems), b))
            list[k++] = b;
    return list;
}

int chooseSpecial(SaveImage& image, int ship, int list, int system)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(list, kSpecialLists) || !inRange(system, kSpecialSystems + 1))
        return -1;
    const ByteSpan fitted = rec.bytes(S::kSpecialSystems);
    const ByteSpan damaged = rec.bytes(S::kDamagedSpecialSystems);
    const int old = specialList(image, ship)[static_cast<std::size_t>(list)];
    putBit(fitted, old, false);
    putBit(damaged, old, false);
    if (system != 0) {
        putBit(fitted, system, true);
        putBit(damaged, system, false);
    } else if (std::all_of(fitted.begin(), fitted.end(), [](std::uint8_t b) { return b == 0; })) {
        putBit(fitted, 0, true);
        putBit(damaged, 0, false);
    }
    const std::array<int, kSpecialLists> now = specialList(image, ship);
    for (int k = 0; k < kSpecialLists; ++k)
        if (now[static_cast<std::size_t>(k)] == system)
            return k;
    return -1;
}

// ---- the weapon editor

Enabling enabling(int weapon)
{
    Enabling e;
    const auto boxes = [&e](std::initializer_list<int> which) {
        for (int b : which)
            e.boxes[static_cast<std::size_t>(b)] = true;
        e.countAndArc = true;
    };
    if ((weapon >= 1 && weapon <= 12) || weapon == 27 || (weapon >= 41 && weapon <= 43)) {
        boxes({0, 1, 2, 3, 4, 5, 6, 7});
    } else if (weapon >= 14 && weapon <= 17) {
        boxes({8, 9, 10, 11, 12});
        e.ammunition = true;
    } else if ((weapon >= 18 && weapon <= 20) || weapon == 40) {
        boxes({4, 7, 9, 13});
        e.ammunition = true;
    } else {
        e.countAndArc = weapon != 0;
    }
    return e;
}

Remembered remember(const SaveImage& image, int ship, int slot)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {};
    return {rec.get(S::kSlotModifications, slot), rec.get(S::kSlotAmmunition, slot)};
}

void cleanUp(SaveImage& image, int ship, int slot, const Remembered& remembered)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return;
    const Enabling e = enabling(rec.get(S::kSlotWeapon, slot));
    int word = rec.get(S::kSlotModifications, slot);
    for (int j = 0; j < kModifications; ++j) {
        const int bit = 1 << (j + 1);
        if (!e.boxes[static_cast<std::size_t>(j)])
            word &= ~bit;
        else if (remembered.modifications & bit)
            word |= bit;
    }
    // Heavy mount and point defence exclude each other in whatever comes back too.
    if (((word >> kHeavyMountBit) & 1) && ((word >> kPointDefenceBit) & 1))
        word &= ~(1 << kPointDefenceBit);
    rec.set(S::kSlotModifications, slot, static_cast<std::uint16_t>(word));
    rec.set(S::kSlotAmmunition, slot, e.ammunition ? remembered.ammunition : std::uint8_t{0});
}

void tickModification(SaveImage& image, int ship, int slot, int box, bool on, Remembered& remembered)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots) || !inRange(box, kModifications))
        return;
    int word = rec.get(S::kSlotModifications, slot);
    const int bit = 1 << (box + 1);
    word = on ? word | bit : word & ~bit;
    if (on && box + 1 == kHeavyMountBit)
        word &= ~(1 << kPointDefenceBit);
    if (on && box + 1 == kPointDefenceBit)
        word &= ~(1 << kHeavyMountBit);
    rec.set(S::kSlotModifications, slot, static_cast<std::uint16_t>(word));
    remembered.modifications = static_cast<std::uint16_t>(word);
    cleanUp(image, ship, slot, remembered);
}

void chooseWeapon(SaveImage& image, int ship, int slot, int weapon, int arcPosition, const Remembered& remembered)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots) || !inRange(weapon, kWeapons))
        return;
    const int old = rec.get(S::kSlotWeapon, slot);
    if (old == 0 && weapon != 0) {
        rec.set(S::kSlotArc, slot, static_cast<std::uint8_t>(1u << std::clamp(arcPosition, 0, kArcs - 1)));
        // Weapons fitted into an empty slot are new, so none of them is damaged.
        rec.set(S::kSlotIntact, slot, rec.get(S::kSlotCount, slot));
    }
    if (weapon == 0 && old != 0) {
        rec.set(S::kSlotIntact, slot, 0);
        rec.set(S::kSlotCount, slot, 0);
        rec.set(S::kSlotArc, slot, 0);
        rec.set(S::kSlotAmmunition, slot, 0);
    }
    rec.set(S::kSlotWeapon, slot, static_cast<std::int16_t>(weapon));
    cleanUp(image, ship, slot, remembered);
}

void chooseArc(SaveImage& image, int ship, int slot, int position)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (rec && inRange(slot, kWeaponSlots) && inRange(position, kArcs))
        rec.set(S::kSlotArc, slot, static_cast<std::uint8_t>(1u << position));
}

BoundedResult commitCount(SaveImage& image, int ship, int slot, std::string_view text)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {0, false, std::nullopt};
    const int before = rec.get(S::kSlotCount, slot);
    const BoundedResult r = commitBounded(rec, S::kSlotCount.at(slot), text);
    const int after = rec.get(S::kSlotCount, slot);
    // Weapons added are new and intact; weapons taken away take intact ones with them
    // only where fewer remain than were intact.
    const int intact = std::clamp(rec.get(S::kSlotIntact, slot) + std::max(0, after - before), 0, after);
    rec.set(S::kSlotIntact, slot, static_cast<std::uint8_t>(intact));
    return r;
}

BoundedResult commitAmmunition(SaveImage& image, int ship, int slot, std::string_view text, Remembered& remembered)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {0, false, std::nullopt};
    const BoundedResult r = commitBounded(rec, S::kSlotAmmunition.at(slot), text);
    remembered.ammunition = rec.get(S::kSlotAmmunition, slot);
    return r;
}

// ---- the map

std::optional<MapIcon> mapIcon(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = listedShip(image, ship);
    if (!rec)
        return std::nullopt;
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    const int px = g.px(rec.get(S::kX));
    const int py = g.py(rec.get(S::kY));
    MapIcon icon;
    icon.ship = ship;
    switch (rec.get(S::kStatus)) {
    case S::kInOrbit: icon.x = px + 7; icon.y = py - 7; icon.centreX = px + 8; icon.centreY = py - 5; break;
    case S::kInHyperspace: icon.x = px - 2; icon.y = py - 2; icon.centreX = px; icon.centreY = py + 1; break;
    case S::kLeaving: icon.x = px - 8; icon.y = py - 7; icon.centreX = px - 7; icon.centreY = py - 5; break;
    default: return std::nullopt;
    }
    const Sprite sprite = spriteOf(image, ship);
    icon.colour = sprite.kind == Sprite::Kind::Neutral ? -1 : sprite.index;
    return icon;
}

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

std::optional<std::array<int, 4>> destinationLine(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = listedShip(image, ship);
    if (!rec)
        return std::nullopt;
    const int status = rec.get(S::kStatus);
    const int system = placeSystem(rec.get(S::kPlace));
    if ((status != S::kInHyperspace && status != S::kLeaving) || !StarRecord::inUse(image, system))
        return std::nullopt;
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    const ConstRecordRef<StarRecord> star = record<StarRecord>(image, system);
    return std::array<int, 4>{g.px(rec.get(S::kX)), g.py(rec.get(S::kY)), g.px(star.get(StarRecord::kX)),
        g.py(star.get(StarRecord::kY))};
}

int pickShip(const std::vector<MapIcon>& icons, int mouseX, int mouseY)
{
    const MapIcon* best = nullptr;
    for (const MapIcon& icon : icons)
        if (std::abs(icon.centreX - mouseX) <= kPickReach && std::abs(icon.centreY - mouseY) <= kPickReach
            && (!best || icon.ship < best->ship))
            best = &icon;
    return best ? best->ship : -1;
}

bool dragBegins(int pressX, int pressY, int x, int y)
{
    const int dx = x - pressX;
    const int dy = y - pressY;
    return dx * dx + dy * dy >= kDragDistanceSquared;
}

bool dropFleet(SaveImage& image, FleetMarks& marks, int dragged, int pixelX, int pixelY)
{
    const ConstRecordRef<S> rec = listedShip(std::as_const(image), dragged);
    if (!rec)
        return false;
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    const int status = rec.get(S::kStatus);
    // The dragged ship moves with the fleet even when it is not marked.
    std::vector<int> moving;
    for (int i = 0; i < kShips; ++i)
        if (marks[static_cast<std::size_t>(i)] == 1 && isListed(image, i))
            moving.push_back(i);
    if (marks[static_cast<std::size_t>(dragged)] < 0)
        moving.push_back(dragged);
    bool changed = false;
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
                target = star.index();  // the last star in reach is where the fleet ends up
        }
        if (target < 0)
            return false;
        const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), target);
        for (int i : moving) {
            const RecordRef<S> ship = record<S>(image, i);
            const auto place = static_cast<std::int16_t>(target);
            changed = changed || ship.get(S::kX) != star.get(StarRecord::kX) || ship.get(S::kY) != star.get(StarRecord::kY)
                || ship.get(S::kPlace) != place;
            ship.set(S::kX, star.get(StarRecord::kX));
            ship.set(S::kY, star.get(StarRecord::kY));
            ship.set(S::kPlace, place);
        }
    } else {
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

MapLimits mapLimits(const SaveImage& image)
{
    const galaxy::map::Geometry g = galaxy::map::geometry(image);
    return {galaxy::map::truncate(g.width), galaxy::map::truncate(g.height)};
}

bool moveShip(SaveImage& image, int ship, int x, int y)
{
    const RecordRef<S> rec = listedShip(image, ship);
    const int status = rec.get(S::kStatus);
    if (!rec || (status != S::kInHyperspace && status != S::kLeaving))
        return false;
    const MapLimits limits = mapLimits(image);
    rec.set(S::kX, static_cast<std::int16_t>(std::clamp(x, 0, limits.width)));
    rec.set(S::kY, static_cast<std::int16_t>(std::clamp(y, 0, limits.height)));
    return true;
}

bool orbitShip(SaveImage& image, int ship, int star)
{
    const RecordRef<S> rec = listedShip(image, ship);
    if (!rec || rec.get(S::kStatus) != S::kInOrbit || !StarRecord::inUse(image, star))
        return false;
    const ConstRecordRef<StarRecord> target = record<StarRecord>(std::as_const(image), star);
    rec.set(S::kX, target.get(StarRecord::kX));
    rec.set(S::kY, target.get(StarRecord::kY));
    rec.set(S::kPlace, static_cast<std::int16_t>(star));
    return true;
}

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

int viewEntries(int n) { return 2 + 2 * std::max(0, n); }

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

int viewEntry(int highlighted, int n)
{
    if (highlighted >= 0 && highlighted < n)
        return highlighted + 2;
    return 0;
}

} // namespace kesr::ships
