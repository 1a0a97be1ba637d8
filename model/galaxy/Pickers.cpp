/*
 * Reads and writes the two specials of a star system that need a second choice: which leader waits
 * there as its hero, and which planet holds the splinter colony. heroRow and orbitRow build the
 * picker rows. heroEligible and splinterEligible are the checks that pickHero and
 * pickSplinterColony repeat before they write anything. The pick functions change only leader or
 * planet records; setHero and setSplinterColony call them first and, only when they succeed, also
 * set the system's own special entry.
 */
#include "galaxy/Pickers.h"

#include "records/Names.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "galaxy/GalaxyOps.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"

namespace kesr::galaxy {

namespace {

constexpr int kHeroEntry = 7;
constexpr int kSplinterEntry = 6;

// A system counts only when its index lies in 0..kMaxStars-1 and its record is in use, so later
// lookups by star never leave the star table.
bool isSystem(const SaveImage& image, int star)
{
    return star >= 0 && star < kMaxStars && StarRecord::inUse(image, star);
}

// Employed needs both a working status (officer pool or assigned) and a real employer; either
// alone is not enough, so a pool leader with no employer stays eligible as a hero.
bool employed(ConstRecordRef<LeaderRecord> leader)
{
    const int status = leader.get(LeaderRecord::kStatus);
    return (status == LeaderRecord::kOfficerPool || status == LeaderRecord::kAssigned)
        && leader.get(LeaderRecord::kEmployer) != LeaderRecord::kNoEmployer;
}

// The planet in `orbit` of `star`, -1 for an empty orbit or an index outside the planet table.
int planetIn(const SaveImage& image, int star, int orbit)
{
    if (!isSystem(image, star) || orbit < 0 || orbit >= kPickerOrbits)
        return -1;
    const int planet = record<StarRecord>(image, star).get(StarRecord::kPlanetSlots, orbit);
    // The slot value is checked against the planet table too, so a slot holding an index outside
    // it reads as an empty orbit instead of a record outside the table.
    return planet >= 0 && planet < PlanetRecord::kLayout.capacity ? planet : -1;
}

} // namespace

HeroRow heroRow(const SaveImage& image, int leader)
{
    HeroRow row;
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return row;
    row.name = rec.text(LeaderRecord::kName);
    row.title = rec.text(LeaderRecord::kTitle);
    switch (rec.get(LeaderRecord::kProfession)) {
    case LeaderRecord::kShipOfficer:
        row.colour = HeroRow::Colour::Officer;
        break;
    case LeaderRecord::kColonyLeader:
        row.colour = HeroRow::Colour::ColonyLeader;
        break;
    default:
        row.colour = HeroRow::Colour::Other;
        break;
    }
    // A leader who is neither employed nor lost in a system in use keeps Place::None and an empty
    // placeName.
    const int location = rec.get(LeaderRecord::kLocation);
    if (employed(rec)) {
        row.place = HeroRow::Place::Employed;
        row.placeName = civilizationName(image, rec.get(LeaderRecord::kEmployer));
    } else if (rec.get(LeaderRecord::kStatus) == LeaderRecord::kLost && isSystem(image, location)) {
        row.place = HeroRow::Place::Hero;
        row.placeName = record<StarRecord>(image, location).text(StarRecord::kName);
    }
    row.eligible = heroEligible(image, leader);
    return row;
}

bool heroEligible(const SaveImage& image, int leader)
{
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    return rec && !employed(rec) && rec.get(LeaderRecord::kStatus) != LeaderRecord::kDead;
}

bool pickHero(SaveImage& image, int star, int leader)
{
    if (!isSystem(image, star) || !heroEligible(image, leader))
        return false;
    const RecordRef<LeaderRecord> hero = record<LeaderRecord>(image, leader);
    const int location = hero.get(LeaderRecord::kLocation);
    if (hero.get(LeaderRecord::kStatus) == LeaderRecord::kLost) {
        // It leaves the system it waited in: that system no longer holds a hero.
        if (isSystem(image, location)) {
            // If the leader already waits in `star` itself, this clears `star`'s hero special as
            // well; setHero writes the special again afterwards, but pickHero alone leaves it
            // cleared.
            const RecordRef<StarRecord> old = record<StarRecord>(image, location);
            if (old.get(StarRecord::kSpecial) == StarRecord::kSpecialHero)
                old.set(StarRecord::kSpecial, StarRecord::kSpecialNone);
        }
    } else {
        // A ship or a system that still names the leader lets go of it.
        leaders::clearReference(image, leader);
    }
    // The leader is written as lost in `star` before the sweep below, which skips it by index so
    // it is not freed with the others.
    hero.set(LeaderRecord::kLocation, static_cast<std::int16_t>(star));
    hero.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
    hero.set(LeaderRecord::kTurns, 0);
    hero.set(LeaderRecord::kStatus, LeaderRecord::kLost);

    // A system holds one hero.
    for (RecordRef<LeaderRecord> other : allRecords<LeaderRecord>(image)) {
        if (other.index() == leader || other.get(LeaderRecord::kStatus) != LeaderRecord::kLost
            || other.get(LeaderRecord::kLocation) != star)
            continue;
        // A displaced hero gets the same cleared location, employer and turns as the new hero, but
        // the available status instead of lost.
        other.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
        other.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
        other.set(LeaderRecord::kTurns, 0);
        other.set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
    }
    return true;
}

OrbitRow orbitRow(const SaveImage& image, int star, int orbit)
{
    OrbitRow row;
    const int planet = planetIn(image, star < 0 ? 0 : star, orbit);
    if (planet < 0)
        return row;
    const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    switch (p.get(PlanetRecord::kKind)) {
    case PlanetRecord::kAsteroidBelt:
        row.content = OrbitRow::Content::AsteroidBelt;
        return row;
    case PlanetRecord::kGasGiant:
        row.content = OrbitRow::Content::GasGiant;
        return row;
    case PlanetRecord::kPlanet:
        row.content = OrbitRow::Content::Planet;
        break;
    default:
        return row;
    }
    // Only a plain planet reaches here; belts, gas giants and unknown kinds return with eligible
    // still false.
    const int colony = p.get(PlanetRecord::kColony);
    if (colony == PlanetRecord::kNoColony) {
        row.use = p.get(PlanetRecord::kSpecial) == StarRecord::kSpecialSplinterColony ? OrbitRow::Use::Splinter
                                                                                      : OrbitRow::Use::None;
        // A planet that already carries the splinter mark stays eligible, so picking the current
        // orbit again is accepted.
        row.eligible = true;
        return row;
    }
    // A colony index outside the table still marks the planet as taken.
    const ConstRecordRef<ColonyRecord> c = record<ColonyRecord>(image, colony);
    row.use
        = c && c.get(ColonyRecord::kKind) == ColonyRecord::kOutpost ? OrbitRow::Use::Outpost : OrbitRow::Use::Colony;
    if (c)
        row.owner = civilizationName(image, c.get(ColonyRecord::kOwner));
    return row;
}

bool splinterEligible(const SaveImage& image, int star, int orbit) { return orbitRow(image, star, orbit).eligible; }

bool pickSplinterColony(SaveImage& image, int star, int orbit)
{
    // The index is clamped before both the check and the loop, so both read the same system that
    // orbitRow reads.
    if (star < 0)
        star = 0;
    if (!splinterEligible(image, star, orbit))
        return false;
    // Every orbit is walked, so at most one planet of the system carries the mark afterwards;
    // other specials on these planets are left as they are.
    for (int o = 0; o < kPickerOrbits; ++o) {
        const int planet = planetIn(image, star, o);
        if (planet < 0)
            continue;
        const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
        if (o == orbit)
            p.set(PlanetRecord::kSpecial, StarRecord::kSpecialSplinterColony);
        else if (p.get(PlanetRecord::kSpecial) == StarRecord::kSpecialSplinterColony)
            p.set(PlanetRecord::kSpecial, StarRecord::kSpecialNone);
    }
    return true;
}

bool setHero(SaveImage& image, int star, int leader)
{
    if (!pickHero(image, star, leader))
        return false;
    // The system's special entry is written only after the pick succeeded, so a refused pick
    // leaves the image unchanged.
    setSpecialEntry(image, star, kHeroEntry);
    return true;
}

bool setSplinterColony(SaveImage& image, int star, int orbit)
{
    if (!pickSplinterColony(image, star, orbit))
        return false;
    setSpecialEntry(image, star, kSplinterEntry);
    return true;
}

} // namespace kesr::galaxy
