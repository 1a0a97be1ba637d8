/*
 * Keeps the records that name a leader in step with the leader's own record: a ship's commander, a
 * system's colony-leader byte for each player, and a system's hero special. backReference works
 * out from status, profession, employer and location which of these a leader calls for;
 * referenceHolds checks it, clearReference removes it and setReference writes it. moveLeader,
 * releaseLeader and releaseShip combine these steps in a fixed order: the old reference is cleared
 * while the record still holds the old location, then the record changes, then the new reference
 * is written. danglingReferences runs the same checks across the whole image to list mismatches.
 */
#include "leaders/LeaderRefs.h"

#include "records/Record.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::leaders {

namespace {

// An employer counts only when it picks one of the system's colony-leader bytes, so -1 and any
// larger number mean no employer here.
bool isEmployer(int owner) { return owner >= 0 && owner < StarRecord::kColonyLeaders.count; }

// Any leader other than `except` lost on system `star`.
bool otherHeroAt(const SaveImage& image, int star, int except)
{
    // Profession is not checked: any other lost leader on the system keeps the hero special alive.
    for (auto other : allRecords<LeaderRecord>(image)) {
        if (other.index() != except && other.get(LeaderRecord::kStatus) == LeaderRecord::kLost
            && other.get(LeaderRecord::kLocation) == star)
            return true;
    }
    return false;
}

// A leader pushed out of its post by another: no location, back to the pool.
void displace(SaveImage& image, int leader)
{
    // Location is cleared whatever the status, but status, employer and turns change only for an
    // assigned leader; a lost or pooled leader keeps them.
    const RecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return;
    rec.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
    if (rec.get(LeaderRecord::kStatus) != LeaderRecord::kAssigned)
        return;
    // With an employer the leader falls back to that employer's pool (status 0); without one it
    // becomes available with no employer and zero turns.
    if (isEmployer(rec.get(LeaderRecord::kEmployer))) {
        rec.set(LeaderRecord::kStatus, LeaderRecord::kOfficerPool);
    } else {
        rec.set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
        rec.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
        rec.set(LeaderRecord::kTurns, 0);
    }
}

} // namespace

// A lost leader is checked before profession, so a lost colony leader and a lost officer both
// yield the hero special. A location not in use in its table yields None rather than a reference
// to a missing record.
BackRef backReference(const SaveImage& image, int leader)
{
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return {};
    const int location = rec.get(LeaderRecord::kLocation);
    const int status = rec.get(LeaderRecord::kStatus);
    if (status == LeaderRecord::kLost) {
        if (StarRecord::inUse(image, location))
            return {RefKind::HeroSpecial, location, -1};
        return {};
    }
    if (status != LeaderRecord::kAssigned)
        return {};
    // Profession 0 is tested first; any other profession reaches the colony-leader test below, and
    // only profession 1 with a usable employer gets a reference.
    if (rec.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer) {
        if (ShipRecord::inUse(image, location))
            return {RefKind::ShipCommander, location, -1};
        return {};
    }
    const int owner = rec.get(LeaderRecord::kEmployer);
    if (rec.get(LeaderRecord::kProfession) == LeaderRecord::kColonyLeader && isEmployer(owner)
        && StarRecord::inUse(image, location))
        return {RefKind::ColonyLeader, location, owner};
    return {};
}

bool referenceHolds(const SaveImage& image, int leader)
{
    const BackRef ref = backReference(image, leader);
    switch (ref.kind) {
    case RefKind::None:
        return true;
    case RefKind::ShipCommander:
        // backReference returns a target only when it is in use, so the lookups here always find a
        // record.
        return record<ShipRecord>(image, ref.target).get(ShipRecord::kCommander) == leader;
    case RefKind::ColonyLeader:
        return record<StarRecord>(image, ref.target).get(StarRecord::kColonyLeaders, ref.player) == leader;
    // A splinter colony is accepted in place of the hero special, because setReference never
    // overwrites it.
    case RefKind::HeroSpecial: {
        const int special = record<StarRecord>(image, ref.target).get(StarRecord::kSpecial);
        return special == StarRecord::kSpecialHero || special == StarRecord::kSpecialSplinterColony;
    }
    }
    return true;
}

void clearReference(SaveImage& image, int leader)
{
    // The leader is read through a const view because only the ship or system record is written.
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(std::as_const(image), leader);
    if (!rec)
        return;
    const int location = rec.get(LeaderRecord::kLocation);
    if (rec.get(LeaderRecord::kStatus) == LeaderRecord::kLost) {
        const RecordRef<StarRecord> star = record<StarRecord>(image, location);
        // The special falls back to what the system's planets give only when it is the hero
        // special and no other leader is lost there; a splinter colony or other special stays.
        if (star && star.get(StarRecord::kSpecial) == StarRecord::kSpecialHero && !otherHeroAt(image, location, leader))
            star.set(StarRecord::kSpecial, static_cast<std::uint8_t>(specialWithoutHero(image, location)));
        return;
    }
    // Whatever the status, a record that still names this leader at its location lets go.
    if (rec.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer) {
        const RecordRef<ShipRecord> ship = record<ShipRecord>(image, location);
        if (ship && ship.get(ShipRecord::kCommander) == leader)
            ship.set(ShipRecord::kCommander, ShipRecord::kNoCommander);
        return;
    }
    // For a colony leader the byte of its current employer is the only one checked, so a leader
    // whose employer changed must be cleared before the employer is rewritten.
    const int owner = rec.get(LeaderRecord::kEmployer);
    const RecordRef<StarRecord> star = record<StarRecord>(image, location);
    if (star && isEmployer(owner) && star.get(StarRecord::kColonyLeaders, owner) == leader)
        star.set(StarRecord::kColonyLeaders, owner, StarRecord::kNoLeader);
}

// A post holds one leader: a previous holder is displaced only when its own record still points at
// this post, so a stale name is simply overwritten without touching another leader.
void setReference(SaveImage& image, int leader)
{
    const BackRef ref = backReference(image, leader);
    switch (ref.kind) {
    case RefKind::None:
        return;
    case RefKind::ShipCommander: {
        const RecordRef<ShipRecord> ship = record<ShipRecord>(image, ref.target);
        // The commander field is read before it is overwritten so the old holder can be found; the
        // write casts to a 16-bit value, the colony byte below to 8 bits.
        const int previous = ship.get(ShipRecord::kCommander);
        if (previous != leader) {
            const ConstRecordRef<LeaderRecord> other = record<LeaderRecord>(std::as_const(image), previous);
            if (other && other.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer
                && other.get(LeaderRecord::kLocation) == ref.target)
                displace(image, previous);
        }
        ship.set(ShipRecord::kCommander, static_cast<std::int16_t>(leader));
        return;
    }
    case RefKind::ColonyLeader: {
        const RecordRef<StarRecord> star = record<StarRecord>(image, ref.target);
        const int previous = star.get(StarRecord::kColonyLeaders, ref.player);
        // For a colony post the previous holder must also have the same employer, since each
        // player owns a separate byte of the system.
        if (previous != leader) {
            const ConstRecordRef<LeaderRecord> other = record<LeaderRecord>(std::as_const(image), previous);
            if (other && other.get(LeaderRecord::kProfession) == LeaderRecord::kColonyLeader
                && other.get(LeaderRecord::kLocation) == ref.target && other.get(LeaderRecord::kEmployer) == ref.player)
                displace(image, previous);
        }
        star.set(StarRecord::kColonyLeaders, ref.player, static_cast<std::uint8_t>(leader));
        return;
    }
    case RefKind::HeroSpecial: {
        const RecordRef<StarRecord> star = record<StarRecord>(image, ref.target);
        // A splinter colony takes precedence over the hero special and is left as it is.
        if (star.get(StarRecord::kSpecial) != StarRecord::kSpecialSplinterColony)
            star.set(StarRecord::kSpecial, StarRecord::kSpecialHero);
        return;
    }
    }
}

// Order matters: clearReference reads the old location, so storing the new one first would leave
// the old ship or system still naming this leader.
void moveLeader(SaveImage& image, int leader, int location)
{
    const RecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return;
    // Moving to -1 clears the old reference, and setReference then finds none to write.
    clearReference(image, leader);
    rec.set(LeaderRecord::kLocation, static_cast<std::int16_t>(location));
    setReference(image, leader);
}

// Only ship officers qualify; a colony leader named by a system is never excused this way in
// danglingReferences.
bool holdsNoPost(const SaveImage& image, int leader)
{
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec || rec.get(LeaderRecord::kProfession) != LeaderRecord::kShipOfficer)
        return false;
    const int status = rec.get(LeaderRecord::kStatus);
    return status == LeaderRecord::kAvailable || status == LeaderRecord::kOfficerPool
        || status == LeaderRecord::kWaitingForHire;
}

void releaseLeader(SaveImage& image, int leader)
{
    const RecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return;
    // The reference is cleared while the status is still lost, so the hero-special branch of
    // clearReference runs for a lost leader.
    clearReference(image, leader);
    // A hero taken from the system he was lost on leaves it as any post is left.
    if (rec.get(LeaderRecord::kStatus) == LeaderRecord::kLost)
        rec.set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
    // displace acts only on assigned leaders, which is why a lost leader is first turned into an
    // assigned one.
    displace(image, leader);
}

void releaseShip(SaveImage& image, int ship)
{
    const RecordRef<ShipRecord> rec = record<ShipRecord>(image, ship);
    if (!rec)
        return;
    // Every assigned officer whose location is this ship is displaced, not only the one the
    // commander field names.
    for (auto leader : allRecords<LeaderRecord>(image)) {
        if (leader.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer
            && leader.get(LeaderRecord::kStatus) == LeaderRecord::kAssigned
            && leader.get(LeaderRecord::kLocation) == ship)
            displace(image, leader.index());
    }
    rec.set(ShipRecord::kCommander, ShipRecord::kNoCommander);
}

int specialWithoutHero(const SaveImage& image, int star)
{
    const ConstRecordRef<StarRecord> rec = record<StarRecord>(image, star);
    if (!rec)
        return StarRecord::kSpecialNone;
    // In order of precedence; the first planet found with it wins.
    constexpr std::uint8_t kOrder[] = {StarRecord::kSpecialSplinterColony, StarRecord::kSpecialArtefacts,
        StarRecord::kSpecialGold, StarRecord::kSpecialGems};
    // Precedence is the outer loop, so a splinter colony on the last orbit beats gold on the
    // first; empty or invalid planet slots fail the record check and are skipped.
    for (const std::uint8_t wanted : kOrder) {
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
            const ConstRecordRef<PlanetRecord> planet
                = record<PlanetRecord>(image, rec.get(StarRecord::kPlanetSlots, orbit));
            if (planet && planet.get(PlanetRecord::kSpecial) == wanted)
                return wanted;
        }
    }
    return StarRecord::kSpecialNone;
}

std::vector<std::string> danglingReferences(const SaveImage& image)
{
    std::vector<std::string> out;
    // Three passes: ships naming a commander, systems naming a colony leader per player, then each
    // leader whose own reference is absent. One fault can show up in two passes.
    for (auto ship : inUse<ShipRecord>(image)) {
        const int c = ship.get(ShipRecord::kCommander);
        if (c == ShipRecord::kNoCommander)
            continue;
        const BackRef expected{RefKind::ShipCommander, ship.index(), -1};
        // A ship naming an officer who holds no post is not reported, since the ship page may
        // leave it so.
        if (backReference(image, c) != expected && !holdsNoPost(image, c))
            out.push_back("ship " + std::to_string(ship.index()) + " names commander " + std::to_string(c)
                + ", who is not assigned to it");
    }
    for (auto star : inUse<StarRecord>(image)) {
        for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p) {
            const int l = star.get(StarRecord::kColonyLeaders, p);
            if (l == StarRecord::kNoLeader)
                continue;
            const BackRef expected{RefKind::ColonyLeader, star.index(), p};
            if (backReference(image, l) != expected)
                out.push_back("system " + std::to_string(star.index()) + " names colony leader " + std::to_string(l)
                    + " for player " + std::to_string(p) + ", who is not assigned to it");
        }
    }
    // referenceHolds treats a leader with no reference as sound, so only leaders that call for one
    // are checked here.
    for (auto leader : allRecords<LeaderRecord>(image)) {
        if (!referenceHolds(image, leader.index()))
            out.push_back("leader " + std::to_string(leader.index()) + " is not named where it is assigned");
    }
    return out;
}

} // namespace kesr::leaders
