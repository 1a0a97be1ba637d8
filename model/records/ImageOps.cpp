#include "records/ImageOps.h"

#include <algorithm>
#include <array>

#include "core/Bounded.h"
#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {

namespace {

// Moves in-use records down over the free ones; returns whether any record moved.
// `remap[i]` receives the new index of record i, or -1 when it is free. The
// in-use test runs on the table as it stands while records move.
template <class R, std::size_t N, typename MakeFree>
bool closeGaps(SaveImage& image, std::array<int, N>& remap, int& count, MakeFree makeFree)
{
    static_assert(N == static_cast<std::size_t>(R::kLayout.capacity));
    remap.fill(-1);
    count = 0;
    int hole = -1;
    bool moved = false;
    for (int i = 0; i < static_cast<int>(N); ++i) {
        if (R::inUse(image, i)) {
            remap[static_cast<std::size_t>(i)] = count;
            if (hole >= 0) {
                record<R>(image, hole).copyFrom(record<R>(image, i));
                ++hole;
                makeFree(record<R>(image, i));
                moved = true;
            }
            ++count;
        } else if (hole < 0) {
            hole = i;
        }
    }
    return moved;
}

} // namespace

void compactStars(SaveImage& image, bool force)
{
    constexpr int kUnknownHome = -2;
    constexpr int kStars = StarRecord::kLayout.capacity;
    std::array<int, kStars> remap{};
    int count = 0;
    const bool moved = closeGaps<StarRecord>(image, remap, count, StarRecord::makeFree);
    record<ImageRecord>(image).set(ImageRecord::kStarCount, static_cast<std::int16_t>(count));
    if (!moved && !force)
        return;

    auto mapped = [&](int old) { return inRange(old, kStars) ? remap[static_cast<std::size_t>(old)] : -1; };

    for (auto star : inUse<StarRecord>(image)) {
        const int partner = star.get(StarRecord::kWormhole);
        // A link to a star outside the table is left as it is.
        if (partner != StarRecord::kNoPartner && inRange(partner, kStars))
            star.set(StarRecord::kWormhole, static_cast<std::int8_t>(mapped(partner)));
    }

    for (auto planet : allRecords<PlanetRecord>(image)) {
        const int system = planet.get(PlanetRecord::kSystem);
        if (!inRange(system, kStars) || mapped(system) < 0)
            continue;
        const int orbit = planet.get(PlanetRecord::kOrbit);
        if (!inRange(orbit, StarRecord::kOrbits))
            continue;
        if (record<StarRecord>(image, mapped(system)).get(StarRecord::kPlanetSlots, orbit) == planet.index())
            planet.set(PlanetRecord::kSystem, static_cast<std::int8_t>(mapped(system)));
    }

    // Ship officers keep their ship.
    for (auto leader : allRecords<LeaderRecord>(image)) {
        const int system = leader.get(LeaderRecord::kLocation);
        if (leader.get(LeaderRecord::kProfession) == LeaderRecord::kColonyLeader && inRange(system, kStars))
            leader.set(LeaderRecord::kLocation, static_cast<std::int16_t>(mapped(system)));
    }

    // Each owner's home system, looked up once: the ships' loop changes no planet,
    // colony or capital, and a damaged save may send hundreds of ships home.
    constexpr int kOwners = PlayerRecord::kLayout.capacity;
    std::array<int, kOwners> homes;
    homes.fill(kUnknownHome);
    auto homeSystem = [&](int owner) {
        int* known = inRange(owner, kOwners) ? &homes[static_cast<std::size_t>(owner)] : nullptr;
        if (known && *known != kUnknownHome)
            return *known;
        const int home = findHomePlanet(image, owner);
        const int system
            = home >= 0 ? static_cast<int>(record<PlanetRecord>(image, home).get(PlanetRecord::kSystem)) : 0;
        if (known)
            *known = system;
        return system;
    };
    for (auto ship : inUse<ShipRecord>(image)) {
        const int status = ship.get(ShipRecord::kStatus);
        const int place = ship.get(ShipRecord::kPlace);
        if (status == ShipRecord::kBeingBuilt || place == ShipRecord::kNoPlace)
            continue;
        const auto system = static_cast<std::int16_t>(place - status * ShipRecord::kStatusStride);
        if (!inRange(system, kStars))
            continue;
        if (mapped(system) >= 0) {
            ship.set(
                ShipRecord::kPlace, static_cast<std::int16_t>(status * ShipRecord::kStatusStride + mapped(system)));
            continue;
        }
        if (status > ShipRecord::kLeaving)
            continue;
        // The game's own forces other than the Antaraner vanish with their system;
        // every other ship heads for its owner's home system.
        const int owner = ship.get(ShipRecord::kOwner);
        if (owner >= ShipRecord::kOwnerGuardian && owner <= ShipRecord::kOwnerLastMonster) {
            ShipRecord::makeFree(ship);
            continue;
        }
        const int target = homeSystem(owner);
        ship.set(ShipRecord::kStatus, ShipRecord::kInHyperspace);
        ship.set(ShipRecord::kPlace, static_cast<std::int16_t>(ShipRecord::kStatusStride + target));
    }
}

void compactPlanets(SaveImage& image, bool force)
{
    constexpr int kPlanets = PlanetRecord::kLayout.capacity;
    std::array<int, kPlanets> remap{};
    int count = 0;
    const bool moved
        = closeGaps<PlanetRecord>(image, remap, count, [](RecordRef<PlanetRecord> planet) { planet.zero(); });
    record<ImageRecord>(image).set(ImageRecord::kPlanetCount, static_cast<std::int16_t>(count));
    if (!moved && !force)
        return;

    // A reference outside the table is left as it is; one to a dropped planet becomes -1.
    auto remapRef = [&](std::int16_t ref) -> std::int16_t {
        if (ref == -1 || !inRange(ref, kPlanets))
            return ref;
        return static_cast<std::int16_t>(remap[static_cast<std::size_t>(ref)]);
    };

    for (auto star : inUse<StarRecord>(image))
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit)
            star.set(StarRecord::kPlanetSlots, orbit, remapRef(star.get(StarRecord::kPlanetSlots, orbit)));
    for (auto colony : inUse<ColonyRecord>(image))
        colony.set(ColonyRecord::kPlanet, remapRef(colony.get(ColonyRecord::kPlanet)));
    for (auto player : inUse<PlayerRecord>(image))
        player.set(PlayerRecord::kCapital, remapRef(player.get(PlayerRecord::kCapital)));
}

int findHomePlanet(const SaveImage& image, int player)
{
    if (!PlayerRecord::inUse(image, player))
        return -1;
    auto onMap = [&](int p) {
        const ConstRecordRef<PlanetRecord> planet = record<PlanetRecord>(image, p);
        return planet && planet.get(PlanetRecord::kSystem) != PlanetRecord::kNoSystem;
    };
    const int capital = record<PlayerRecord>(image, player).get(PlayerRecord::kCapital);
    if (capital != -1 && onMap(capital))
        return capital;
    for (auto colony : inUse<ColonyRecord>(image)) {
        const int planet = colony.get(ColonyRecord::kPlanet);
        if (colony.get(ColonyRecord::kOwner) == player && colony.get(ColonyRecord::kKind) != ColonyRecord::kNotAHome
            && planet != -1 && onMap(planet))
            return planet;
    }
    return -1;
}

void convertNames(SaveImage& image, const CharTables& tables, ConvertDirection direction)
{
    auto convert = [&](ByteSpan field) { tables.convert(field, direction); };

    for (auto star : inUse<StarRecord>(image))
        convert(star.chars(StarRecord::kName));
    for (auto player : inUse<PlayerRecord>(image)) {
        convert(player.chars(PlayerRecord::kLeaderName));
        convert(player.chars(PlayerRecord::kCivilizationName));
        for (int k = 0; k < PlayerRecord::kDesignCount; ++k)
            convert(player.chars(PlayerRecord::designName(k)));
    }
    for (auto ship : inUse<ShipRecord>(image))
        convert(ship.chars(ShipRecord::kName, ShipRecord::kConvertedNameLength));
    for (auto leader : allRecords<LeaderRecord>(image)) {
        convert(leader.chars(LeaderRecord::kName));
        convert(leader.chars(LeaderRecord::kTitle));
    }
}

std::string saveName(const SaveImage& image) { return record<ImageRecord>(image).text(ImageRecord::kSaveName); }

void sanitizeSaveName(ByteSpan name)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i)
        if (name[i] >= 16 && name[i] <= 127)
            name[kept++] = name[i];
    if (kept < name.size())
        name[kept] = 0;
}

void releaseHeroes(SaveImage& image, int star)
{
    for (RecordRef<LeaderRecord> leader : allRecords<LeaderRecord>(image)) {
        if (leader.get(LeaderRecord::kStatus) != LeaderRecord::kLost || leader.get(LeaderRecord::kLocation) != star)
            continue;
        leader.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
        leader.set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
        leader.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
        leader.set(LeaderRecord::kTurns, 0);
    }
}

void releaseSpecial(SaveImage& image, int star, int oldCode, int newCode)
{
    if (!inRange(star, StarRecord::kLayout.capacity))
        return;
    if (oldCode == StarRecord::kSpecialSplinterColony && newCode != StarRecord::kSpecialSplinterColony) {
        const ConstRecordRef<StarRecord> s = record<StarRecord>(image, star);
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
            const int planet = s.get(StarRecord::kPlanetSlots, orbit);
            if (!inRange(planet, PlanetRecord::kLayout.capacity))
                continue;
            const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
            if (p.get(PlanetRecord::kSpecial) == StarRecord::kSpecialSplinterColony)
                p.set(PlanetRecord::kSpecial, StarRecord::kSpecialNone);
        }
    } else if (oldCode == StarRecord::kSpecialHero && newCode != StarRecord::kSpecialHero) {
        releaseHeroes(image, star);
    }
}

} // namespace kesr
