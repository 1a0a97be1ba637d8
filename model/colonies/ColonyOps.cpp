/*
 * Maps between planets and colonies and removes colonies together with what depends on them.
 * colonyOf and planetOf follow the cross-references and return -1 for any index outside its table.
 * deleteColony frees the ships on the build list, clears the capitals naming the planet, releases
 * the owner's colony leaders when no other colony of the owner stays in the system, unlinks the
 * planet and frees the record. releaseColonyLeaders sends every governing leader back to the
 * officer pool.
 */
#include "colonies/ColonyOps.h"

#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::colonies {

int colonyOf(const SaveImage& image, int planet)
{
    // An empty slot (-1) names no planet record, so no colony either.
    if (planet < 0 || planet >= PlanetRecord::kLayout.capacity)
        return -1;
    const int colony = record<PlanetRecord>(image, planet).get(PlanetRecord::kColony);
    return colony >= 0 && colony < ColonyRecord::kLayout.capacity ? colony : -1;
}

int planetOf(const SaveImage& image, int colony)
{
    if (!ColonyRecord::inUse(image, colony))
        return -1;
    const int planet = record<ColonyRecord>(image, colony).get(ColonyRecord::kPlanet);
    return planet >= 0 && planet < PlanetRecord::kLayout.capacity ? planet : -1;
}

void clearCapitals(SaveImage& image, int planet)
{
    // A negative planet would otherwise match players whose capital is already -1.
    if (planet < 0)
        return;
    // Every player naming the planet loses it as capital, not only the colony's owner.
    for (RecordRef<PlayerRecord> player : inUse<PlayerRecord>(image))
        if (player.get(PlayerRecord::kCapital) == planet)
            player.set(PlayerRecord::kCapital, -1);
}

namespace {

// Whether `owner` keeps a colony other than `except` in a slot of `star`.
bool ownerStaysAt(const SaveImage& image, int star, int owner, int except)
{
    const ConstRecordRef<StarRecord> s = record<StarRecord>(image, star);
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const int colony = colonyOf(image, s.get(StarRecord::kPlanetSlots, orbit));
        if (colony >= 0 && colony != except && ColonyRecord::inUse(image, colony)
            && record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner) == owner)
            return true;
    }
    return false;
}

void releaseLeader(SaveImage& image, RecordRef<LeaderRecord> leader)
{
    leaders::clearReference(image, leader.index());
    // The leader ends in the officer pool with no location and zero turns.
    leader.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
    leader.set(LeaderRecord::kTurns, 0);
    leader.set(LeaderRecord::kStatus, LeaderRecord::kOfficerPool);
}

bool governs(ConstRecordRef<LeaderRecord> leader)
{
    return leader.get(LeaderRecord::kStatus) == LeaderRecord::kAssigned
        && leader.get(LeaderRecord::kProfession) == LeaderRecord::kColonyLeader;
}

} // namespace

bool deleteColony(SaveImage& image, int colony)
{
    if (!ColonyRecord::inUse(image, colony))
        return false;
    const RecordRef<ColonyRecord> c = record<ColonyRecord>(image, colony);
    const int owner = c.get(ColonyRecord::kOwner);
    const int planet = c.get(ColonyRecord::kPlanet);

    for (int i = 0; i < ColonyRecord::kBuildList.count; ++i) {
        const int ship = ColonyRecord::builtShip(c.get(ColonyRecord::kBuildList, i));
        if (ship < 0)
            continue;
        // Each ship's leader is released before the ship record is freed.
        leaders::releaseShip(image, ship);
        ShipRecord::makeFree(record<ShipRecord>(image, ship));
    }

    // The planet the record names and the planet naming the record are the same
    // in a sound save; both are looked at so a torn pair leaves nothing stale.
    int onPlanet = -1;
    if (colonyOf(image, planet) == colony)
        onPlanet = planet;
    else
        for (int p = 0; p < PlanetRecord::kLayout.capacity; ++p)
            if (colonyOf(image, p) == colony) {
                onPlanet = p;
                break;
            }

    // With no planet found, only the ships and the colony record are cleared.
    if (onPlanet >= 0) {
        clearCapitals(image, onPlanet);
        const int star = record<PlanetRecord>(image, onPlanet).get(PlanetRecord::kSystem);
        // Leaders are matched by system and employer, not by colony, so they stay while the owner
        // keeps another colony in the same system.
        if (star >= 0 && star < StarRecord::kLayout.capacity && !ownerStaysAt(image, star, owner, colony)) {
            for (RecordRef<LeaderRecord> leader : allRecords<LeaderRecord>(image))
                if (governs(leader) && leader.get(LeaderRecord::kLocation) == star
                    && leader.get(LeaderRecord::kEmployer) == owner)
                    releaseLeader(image, leader);
        }
        record<PlanetRecord>(image, onPlanet).set(PlanetRecord::kColony, PlanetRecord::kNoColony);
    }
    // Freed last, after the owner and planet have been read from it.
    ColonyRecord::makeFree(c);
    return true;
}

void releaseColonyLeaders(SaveImage& image)
{
    // Every assigned colony leader of every player is released, whatever colony they govern.
    for (RecordRef<LeaderRecord> leader : allRecords<LeaderRecord>(image))
        if (governs(leader))
            releaseLeader(image, leader);
}

} // namespace kesr::colonies
