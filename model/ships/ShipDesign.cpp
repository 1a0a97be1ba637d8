/*
 * Reads and writes the fields of the ship design dialog and keeps the linked fields consistent.
 * setOwner shifts the crew level when the owner's crew bonus appears or goes away, and it makes
 * ships of non-civilization owners military. setShipType in turn hands a civilian ship of a
 * non-civilization owner to civilization 0 through setOwner. Owner and builder lists share one
 * position scheme: civilizations first, then the codes from the Antaraner code to the last monster
 * code. Crew level and experience, the picture hint and the commander are also handled here.
 * setCommander uses the leaders' release and move rules so one leader commands one ship.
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

// The ship design dialog: design values, owner, builder, crew, name, picture and the commander.

namespace kesr::ships {

using namespace detail;

// ---- properties

ShipDesign design(const SaveImage& image, int ship)
{
    // An absent record gives the default ShipDesign.
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return {};
    return {rec.get(S::kOwner), rec.get(S::kBuilder), rec.get(S::kCommander), rec.get(S::kShipType),
        rec.get(S::kHullSize), rec.get(S::kDrive), rec.get(S::kArmour), rec.get(S::kShield), rec.get(S::kComputer),
        rec.get(S::kCrewExperience), rec.get(S::kPicture), rec.get(S::kBuildCost)};
}

// setDesign rejects any value outside 0..entries - 1 of these list sizes.
int designEntries(Design which)
{
    switch (which) {
    case Design::Hull:
        return 6;
    case Design::Drive:
        return 7;
    case Design::Armour:
        return 7;
    case Design::Shield:
        return 6;
    case Design::Computer:
        return 6;
    }
    return 0;
}

void setDesign(SaveImage& image, int ship, Design which, int value)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(value, designEntries(which)))
        return;
    const auto v = static_cast<std::uint8_t>(value);
    switch (which) {
    case Design::Hull:
        rec.set(S::kHullSize, v);
        break;
    case Design::Drive:
        rec.set(S::kDrive, v);
        break;
    case Design::Armour:
        rec.set(S::kArmour, v);
        break;
    case Design::Shield:
        rec.set(S::kShield, v);
        break;
    case Design::Computer:
        rec.set(S::kComputer, v);
        break;
    }
}

// The civilizations plus the count of codes from kOwnerAntaraner to kOwnerLastMonster.
int ownerEntries(int n) { return n + (S::kOwnerLastMonster - S::kOwnerAntaraner + 1); }

// For example, with n = 8: owner 3 gives 3 and kOwnerAntaraner gives 8; negative codes and codes
// from n up to just below kOwnerAntaraner give -1.
int ownerPosition(int owner, int n)
{
    if (inRange(owner, n))
        return owner;
    if (owner >= S::kOwnerAntaraner && owner <= S::kOwnerLastMonster)
        return n + owner - S::kOwnerAntaraner;
    return -1;
}

// The inverse of ownerPosition: position n gives kOwnerAntaraner, and positions at or past
// ownerEntries give -1.
int ownerFromPosition(int position, int n)
{
    if (inRange(position, n))
        return position;
    if (position >= n && position < ownerEntries(n))
        return position - n + S::kOwnerAntaraner;
    return -1;
}

// The bonus holds when the owner is a civilization whose player record has kWarlord equal to 1;
// the stored crew level then sits one above the dialog position.
bool crewBonus(const SaveImage& image, int ship)
{
    const int owner = record<S>(image, ship).get(S::kOwner);
    return record<S>(image, ship) && isCivilization(image, owner)
        && record<PlayerRecord>(image, owner).get(PlayerRecord::kWarlord) == 1;
}

void setOwner(SaveImage& image, int ship, int owner)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || ownerPosition(owner, civilizations(image)) < 0)
        return;
    // The bonus is compared before and after the write, so the level moves by one only when the
    // bonus changes; crewPosition therefore shows the same entry.
    const bool before = crewBonus(image, ship);
    rec.set(S::kOwner, static_cast<std::int8_t>(owner));
    const bool after = crewBonus(image, ship);
    if (before != after)
        rec.set(S::kCrewLevel, static_cast<std::uint8_t>(clampCrew(rec.get(S::kCrewLevel) + (after ? 1 : -1))));
    // Any code from kOwnerAntaraner up forces the military type.
    if (owner >= S::kOwnerAntaraner)
        rec.set(S::kShipType, S::kMilitary);
}

void setShipType(SaveImage& image, int ship, int type)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    // Only types 0..4 are accepted.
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
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    // A builder uses the same positions as an owner but has no effect on crew or type.
    if (rec && ownerPosition(builder, civilizations(image)) >= 0)
        rec.set(S::kBuilder, static_cast<std::uint8_t>(builder));
}

int crewPosition(const SaveImage& image, int ship)
{
    const int level = record<S>(image, ship).get(S::kCrewLevel);
    // For example, level 3 with the bonus gives position 2; the result is clamped into the list.
    return std::clamp(level - (crewBonus(image, ship) ? 1 : 0), 0, kCrewPositions - 1);
}

// The position is clamped, so any int gives a threshold.
int experienceThreshold(int position) { return kThresholds[std::clamp(position, 0, kCrewPositions - 1)]; }

void chooseCrew(SaveImage& image, int ship, int position)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(position, kCrewPositions))
        return;
    // For example, position 2 with the bonus stores level 3 and experience kThresholds[2], the
    // threshold of the position, not of the level.
    rec.set(S::kCrewLevel, static_cast<std::uint8_t>(clampCrew(position + (crewBonus(image, ship) ? 1 : 0))));
    rec.set(S::kCrewExperience, static_cast<std::uint16_t>(kThresholds[position]));
}

BoundedResult commitNumber(SaveImage& image, int ship, Number which, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    switch (which) {
    case Number::Experience:
        // Each number is parsed and bounded by commitBounded against its field.
        return commitBounded(rec, S::kCrewExperience, text);
    case Number::Picture:
        return commitBounded(rec, S::kPicture, text);
    case Number::BuildCost:
        return commitBounded(rec, S::kBuildCost, text);
    }
    return {0, false, std::nullopt};
}

void commitName(SaveImage& image, int ship, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (rec)
        rec.setText(S::kName, text);
}

std::optional<PictureHint> pictureHint(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec)
        return std::nullopt;
    // The hint follows the builder, not the owner; monster m (0 for kOwnerFirstMonster) gets the
    // pair 8 + m and 20 + m.
    const int builder = rec.get(S::kBuilder);
    if (builder == S::kOwnerAntaraner)
        return PictureHint{kHintRange, {0, 4}};
    if (builder == S::kOwnerGuardian)
        return PictureHint{kHintOne, {7}};
    if (builder >= S::kOwnerFirstMonster && builder <= S::kOwnerLastMonster) {
        const int m = builder - S::kOwnerFirstMonster;
        return PictureHint{kHintSizes, {8 + m, 20 + m}};
    }
    // A builder past the civilizations that is not one of the codes above gives no hint; a
    // civilization's hint depends on the ship type.
    if (builder > S::kLastCivilization)
        return std::nullopt;
    switch (rec.get(S::kShipType)) {
    case S::kMilitary:
        return PictureHint{kHintRanges, {0, 44, 48, 127}};
    case S::kColonyShip:
        return PictureHint{kHintOne, {45}};
    case S::kTransport:
        return PictureHint{kHintOne, {47}};
    case S::kGuardianShip:
        return PictureHint{kHintOne, {7}};
    case S::kOutpostShip:
        return PictureHint{kHintOne, {46}};
    default:
        return std::nullopt;
    }
}

// ---- commander

namespace {

bool isLivingOfficer(const SaveImage& image, int leader)
{
    // A usable commander is a ship officer whose status is anything but dead.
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
        // The employer is kept only when it is a civilization, and is -1 otherwise.
        out.push_back({leader.index(), leader.text(LeaderRecord::kName), leader.text(LeaderRecord::kTitle),
            isCivilization(image, employer) ? employer : -1});
    }
    // stable_sort keeps record order among leaders with equal name and title.
    std::stable_sort(out.begin(), out.end(), [](const CommanderEntry& a, const CommanderEntry& b) {
        // As a sorted list orders its rows: letters without regard to case.
        return compareIgnoringCase(a.name + ", " + a.title, b.name + ", " + b.title) < 0;
    });
    // An empty entry goes first, so position 0 of the list means no commander.
    out.insert(out.begin(), CommanderEntry{});
    return out;
}

bool setCommander(SaveImage& image, int ship, int leader, bool hire)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    // kNoCommander is always accepted; any other leader must be a living ship officer.
    if (!rec || (leader != S::kNoCommander && !isLivingOfficer(image, leader)))
        return false;
    const int old = rec.get(S::kCommander);
    if (old != leader) {
        // The old commander goes through releaseShip only when his record places him, as a ship
        // officer, at this ship.
        const ConstRecordRef<LeaderRecord> previous = record<LeaderRecord>(std::as_const(image), old);
        if (previous && previous.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer
            && previous.get(LeaderRecord::kLocation) == ship)
            leaders::releaseShip(image, ship);
    }
    // Clearing touches only this ship's field.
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
    // A leader assigned somewhere else, or lost, is released before he takes this ship.
    if ((status == LeaderRecord::kAssigned && officer.get(LeaderRecord::kLocation) != ship)
        || status == LeaderRecord::kLost)
        leaders::releaseLeader(image, leader);
    rec.set(S::kCommander, static_cast<std::int16_t>(leader));
    const int owner = rec.get(S::kOwner);
    // Hiring applies only when the owner is a civilization: he is employed by it, his turns reset
    // to 0, his status becomes assigned, and he is moved to the ship.
    if (hire && isCivilization(image, owner)) {
        officer.set(LeaderRecord::kEmployer, static_cast<std::int8_t>(owner));
        officer.set(LeaderRecord::kTurns, 0);
        officer.set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        leaders::moveLeader(image, leader, ship);
    }
    // Without hiring, the ship names him and his record stays as the release left it.
    return true;
}

} // namespace kesr::ships
