/*
 * Applies the automatic-change settings to a save image in three passes: planet counts per system,
 * kind changes per orbit, then planet properties. One Run object drives all three and holds the
 * image, the settings, the current system and the random source. Run marks in m_created the
 * planets its own passes made, so later passes can target "new planets". Every system's slots and
 * planet bytes are snapshotted first, and only systems whose snapshot changed get their star
 * special derived again. A separate entry wipes every planet and colony after a yes/no question.
 */
#include "planets/PlanetAuto.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "core/Bounded.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "colonies/ColonyOps.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"

namespace kesr::planets {

namespace {

// Weighted tables, in their listed order: entry r mod 50 (r mod 80 for the special).
template <std::size_t N>
constexpr std::array<std::uint8_t, N> weighted(std::initializer_list<std::pair<int, int>> runs)
{
    std::array<std::uint8_t, N> table{};
    // Runs are laid out back to back: {{28, 0}, {21, 1}, {1, 2}} fills indices 0..27 with 0,
    // 28..48 with 1 and 49 with 2, so a draw below 50 gives 0 with weight 28 of 50. The counts of
    // each table below add up to its size, 50 or 80.
    std::size_t i = 0;
    for (const auto& [count, value] : runs)
        for (int k = 0; k < count; ++k)
            table[i++] = static_cast<std::uint8_t>(value);
    return table;
}

// applyProperties picks the gravity table from the planet size: sizes 0 and 1 use the small table,
// 2 the medium one, larger sizes the large one.
constexpr auto kGravitySmall = weighted<50>({{28, 0}, {21, 1}, {1, 2}});
constexpr auto kGravityMedium = weighted<50>({{4, 0}, {42, 1}, {4, 2}});
constexpr auto kGravityLarge = weighted<50>({{1, 0}, {21, 1}, {28, 2}});
constexpr auto kMineralTable = weighted<50>({{3, 0}, {6, 1}, {32, 2}, {6, 3}, {3, 4}});
constexpr auto kClimateTable
    = weighted<50>({{3, 0}, {4, 1}, {7, 2}, {7, 3}, {7, 4}, {5, 5}, {5, 6}, {6, 7}, {4, 8}, {2, 9}});
constexpr auto kSpecialTable = weighted<80>({{68, 0}, {3, 4}, {3, 5}, {2, 6}, {2, 7}, {2, 10}});

// The system targets 0..6 are 0 all, 1 without planets, 2 with planets, 3 current, 4 uncolonised,
// 5 colonised and 6 random. Per-player count targets start at kSystemTargets, and orbit target
// kNewPlanets means planets made in this run.
constexpr int kTargetCurrent = 3;
constexpr int kTargetRandom = 6;
constexpr int kSystemTargets = 7;
constexpr int kNewPlanets = 7;
constexpr std::uint8_t kSplinter = StarRecord::kSpecialSplinterColony;

// Returns -1 when the planet has no colony, the colony slot is unused, or the owner code lies
// outside this image's players.
int ownerOf(const SaveImage& image, int planet)
{
    const int colony = colonies::colonyOf(image, planet);
    if (colony < 0 || !ColonyRecord::inUse(image, colony))
        return -1;
    const int owner = record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner);
    return inRange(owner, playerCount(image)) ? owner : -1;
}

bool hasColony(const SaveImage& image, int planet)
{
    const int colony = colonies::colonyOf(image, planet);
    return colony >= 0 && ColonyRecord::inUse(image, colony);
}

// Holds references to the image, the settings and the random source, so it must not outlive them.
// runAutomaticChanges calls the three public passes in order, and m_created links them.
class Run {
public:
    Run(SaveImage& image, const AutoSettings& s, int current, Random& random)
        : m_image(image)
        , m_s(s)
        , m_current(current)
        , m_random(random)
    {
    }

    void planetCounts();
    void orbitRules();
    void properties();

private:
    // target: 0..6 fixed, or a player's systems (player >= 0).
    bool systemPasses(int star, int target, int player);
    int newPlanet(int star, int orbit, int kind);
    void removePlanet(int planet);
    bool removeColony(int planet, bool allowed);
    int drawKind();
    void changePlanet(int planet, int kind, bool allowed);
    void applyProperties(int planet);
    void bumpCount(int delta);

    SaveImage& m_image;
    const AutoSettings& m_s;
    int m_current;
    Random& m_random;
    // Indexed by planet record. An entry is true for a planet made by newPlanet in this run and
    // not removed since.
    std::array<bool, kMaxPlanets> m_created{};
};

// With a player given, the target is ignored and the system passes when that player holds a colony
// there. Black holes fail before anything else. The coin flip of target 6 is drawn only when that
// case is reached, so other targets leave the random sequence untouched.
bool Run::systemPasses(int star, int target, int player)
{
    // Planets are never made or changed around a black hole.
    if (!isStar(m_image, star) || isBlackHole(m_image, star))
        return false;
    if (player >= 0)
        return playerHoldsColonyAt(m_image, star, player);
    const Counts c = systemCounts(m_image, star);
    bool colonised = false;
    for (int orbit = 0; orbit < kOrbits; ++orbit)
        if (const int p = planetAt(m_image, star, orbit); p >= 0 && hasColony(m_image, p))
            colonised = true;
    switch (target) {
    case 0:
        return true;
    case 1:
        return c.all == 0;
    case 2:
        return c.all > 0;
    case kTargetCurrent:
        return star == m_current;
    case 4:
        return !colonised;
    case 5:
        return colonised;
    case kTargetRandom:
        return m_random.below(2) == 0;
    default:
        return false;
    }
}

void Run::bumpCount(int delta)
{
    const RecordRef<ImageRecord> fields = record<ImageRecord>(m_image);
    fields.set(ImageRecord::kPlanetCount, static_cast<std::int16_t>(fields.get(ImageRecord::kPlanetCount) + delta));
}

int Run::newPlanet(int star, int orbit, int kind)
{
    // A negative result from createPlanet leaves nothing marked or counted. A made planet gets a
    // random landscape 0..2 and is counted in the image.
    const int planet = createPlanet(m_image, star, orbit, kind);
    if (planet < 0)
        return -1;
    record<PlanetRecord>(m_image, planet).set(PlanetRecord::kLandscape, static_cast<std::uint8_t>(m_random.below(3)));
    m_created[static_cast<std::size_t>(planet)] = true;
    bumpCount(1);
    return planet;
}

void Run::removePlanet(int planet)
{
    // System and orbit are read from the record before zero() wipes it, so the slot emptying must
    // stay ahead of zero(). Any colony index on the planet is deleted, whether in use or not.
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(m_image, planet);
    if (const int colony = colonies::colonyOf(m_image, planet); colony >= 0)
        colonies::deleteColony(m_image, colony);
    colonies::clearCapitals(m_image, planet);
    record<StarRecord>(m_image, p.get(PlanetRecord::kSystem))
        .set(StarRecord::kPlanetSlots, p.get(PlanetRecord::kOrbit), StarRecord::kEmptyOrbit);
    p.zero();
    m_created[static_cast<std::size_t>(planet)] = false;
    bumpCount(-1);
}

// Whether the planet may change: a colony on it goes when allowed, else it blocks.
bool Run::removeColony(int planet, bool allowed)
{
    // A planet without a colony in use may always change. With one in use, it may change only when
    // allowed, and then the colony is deleted and the planet's link reset.
    const int colony = colonies::colonyOf(m_image, planet);
    if (colony < 0 || !ColonyRecord::inUse(m_image, colony))
        return true;
    if (!allowed)
        return false;
    colonies::deleteColony(m_image, colony);
    record<PlanetRecord>(m_image, planet).set(PlanetRecord::kColony, PlanetRecord::kNoColony);
    return true;
}

// For each passing system the wanted count w comes from the minimum m and the maximum M, which is
// raised to m when below it. Re-roll draws w from m..M. Otherwise a system below m is filled to m,
// and one above M is thinned to M unless keep is set. Example: m = 2, M = 4, five planets, keep
// off gives w = 4, and one planet goes.
void Run::planetCounts()
{
    const int m = m_s.minimum;
    const int M = std::max(m_s.maximum, m);
    const int player = m_s.countTarget >= kSystemTargets ? m_s.countTarget - kSystemTargets : -1;
    for (int star = 0; star < kMaxStars; ++star) {
        if (!systemPasses(star, m_s.countTarget, player))
            continue;
        int n = systemCounts(m_image, star).all;
        int w = 0;
        // below(M - m + 1) yields 0..M - m, so with m = 1 and M = 3, w is 1, 2 or 3, and with m
        // equal to M only one value can come.
        if (m_s.reroll)
            w = m_random.below(M - m + 1) + m;
        else if (n < m)
            w = m;
        else if (n <= M || m_s.keep)
            continue;
        else
            w = M;

        const RecordRef<StarRecord> s = record<StarRecord>(m_image, star);
        // Returns the first orbit from k upward that satisfies wanted, wrapping round to 0..k-1,
        // or -1. A random k makes the pick start at a random orbit instead of always the lowest.
        auto slotFrom = [&](int k, auto&& wanted) {
            for (int o = k; o < kOrbits; ++o)
                if (wanted(o))
                    return o;
            for (int o = 0; o < k; ++o)
                if (wanted(o))
                    return o;
            return -1;
        };
        // Fills empty slots with ordinary planets, kind 3. The loop stops early when no slot is
        // empty or createPlanet fails, so n may stay below w.
        while (n < w) {
            const int k = m_random.below(kOrbits);
            const int orbit
                = slotFrom(k, [&](int o) { return s.get(StarRecord::kPlanetSlots, o) == StarRecord::kEmptyOrbit; });
            if (orbit < 0 || newPlanet(star, orbit, PlanetRecord::kPlanet) < 0)
                break;
            ++n;
        }
        // Removal prefers planets without a colony in use and takes colonised ones only with
        // removeForCount. If nothing qualifies the system keeps more than w.
        while (n > w) {
            const int k = m_random.below(kOrbits);
            int orbit = slotFrom(k, [&](int o) {
                const int p = planetAt(m_image, star, o);
                return p >= 0 && !hasColony(m_image, p);
            });
            if (orbit < 0 && m_s.removeForCount)
                orbit = slotFrom(k, [&](int o) { return planetAt(m_image, star, o) >= 0; });
            if (orbit < 0)
                break;
            removePlanet(planetAt(m_image, star, orbit));
            --n;
        }
    }
}

// orbitTo 4 draws 1..5 and folds 4 and 5 onto 3, giving belt and gas giant 1 in 5 each and planet
// 3 in 5. orbitTo 5 first flips a coin for empty (0), otherwise it draws as 4 does. Other values
// are returned when within the kind range, else 0.
int Run::drawKind()
{
    auto occupied = [&] {
        const int a = m_random.below(5) + 1;
        return a <= 3 ? a : 3;
    };
    switch (m_s.orbitTo) {
    case 4:
        return occupied();
    case 5:
        return m_random.below(2) == 1 ? 0 : occupied();
    default:
        return inRange(m_s.orbitTo, kKinds) ? m_s.orbitTo : 0;
    }
}

// Becoming an ordinary planet keeps any colony. Becoming a belt or gas giant needs the colony gone
// first. Becoming empty needs it gone and then removes the planet entirely. A colony that may not
// be removed blocks the change.
void Run::changePlanet(int planet, int kind, bool allowed)
{
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(m_image, planet);
    if (p.get(PlanetRecord::kKind) == kind)
        return;
    if (kind != PlanetRecord::kEmpty) {
        if (kind != PlanetRecord::kPlanet && !removeColony(planet, allowed))
            return;
        p.set(PlanetRecord::kKind, static_cast<std::uint8_t>(kind));
        return;
    }
    if (!removeColony(planet, allowed))
        return;
    removePlanet(planet);
}

// orbitFrom f selects what changes: 0 empty orbits, 1..3 a kind, 4 any planet, 5 a random half, 6
// all. Targets are planets made in this run (7), player p's planets (9 + 2p), or systems, fixed
// (0..6) or held by player p (8 + 2p). Only the system targets visit empty orbits and can create
// planets.
void Run::orbitRules()
{
    const int f = m_s.orbitFrom;
    const bool allowed = m_s.removeForOrbit;
    // Any f from 4 up matches every existing planet, so 4, 5 and 6 differ only in the coin flip
    // and in filling empty orbits. f of 0 never matches an existing planet.
    auto fromMatches = [&](int kind) { return (f >= 1 && f <= 6 && f == kind) || f >= 4; };
    const int target = m_s.orbitTarget;

    if (target == kNewPlanets) {
        for (int planet = 0; planet < kMaxPlanets; ++planet) {
            if (!m_created[static_cast<std::size_t>(planet)] || !isPlanet(m_image, planet))
                continue;
            if (f == 5 && m_random.below(2) == 1)
                continue;
            if (fromMatches(record<PlanetRecord>(m_image, planet).get(PlanetRecord::kKind)))
                changePlanet(planet, drawKind(), allowed);
        }
        return;
    }
    // Odd targets above 7 are 9 + 2p, so target 11 gives player (11 - 7 - 2) / 2 = 1.
    if (target > kNewPlanets && (target - kNewPlanets) % 2 == 0) {
        const int player = (target - kNewPlanets - 2) / 2;
        for (int planet = 0; planet < kMaxPlanets; ++planet) {
            if (!isPlanet(m_image, planet)
                || isBlackHole(m_image, record<PlanetRecord>(m_image, planet).get(PlanetRecord::kSystem)))
                continue;
            const int kind = record<PlanetRecord>(m_image, planet).get(PlanetRecord::kKind);
            if (kind == PlanetRecord::kEmpty || ownerOf(m_image, planet) != player)
                continue;
            if (f == 5 && m_random.below(2) == 1)
                continue;
            if (f == 0 || (f != kind && f != 4 && f != 5 && f != 6))
                continue;
            changePlanet(planet, drawKind(), allowed);
        }
        return;
    }
    // Remaining targets above 7 are 8 + 2p, so target 10 gives player (10 - 7 - 1) / 2 = 1.
    // Targets 0..6 get -1.
    const int player = target > kNewPlanets ? (target - kNewPlanets - 1) / 2 : -1;
    for (int star = 0; star < kMaxStars; ++star) {
        if (!systemPasses(star, target, player))
            continue;
        for (int orbit = 0; orbit < kOrbits; ++orbit) {
            if (f == 5 && m_random.below(2) == 1)
                continue;
            // The kind is drawn for every visited orbit, used or not. Moving this draw would
            // change which numbers later steps receive.
            const int kind = drawKind();
            const int planet = planetAt(m_image, star, orbit);
            // An empty orbit gets a new planet only when the drawn kind is not empty and f is 0, 5
            // or 6.
            if (planet >= 0) {
                if (fromMatches(record<PlanetRecord>(m_image, planet).get(PlanetRecord::kKind)))
                    changePlanet(planet, kind, allowed);
            } else if (kind != 0 && (f == 0 || f == 5 || f == 6)) {
                newPlanet(star, orbit, kind);
            }
        }
    }
}

// Only ordinary planets change. A rule acts when its from choice is not off and is either all or
// equal to the current value. Random draws come in the order size, gravity, minerals, special,
// climate.
void Run::applyProperties(int planet)
{
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(m_image, planet);
    if (p.get(PlanetRecord::kKind) != PlanetRecord::kPlanet)
        return;
    const AutoSettings& s = m_s;
    if (s.sizeFrom != AutoSettings::kSizeOff
        && (s.sizeFrom == AutoSettings::kSizeAll || p.get(PlanetRecord::kPlanetSize) == s.sizeFrom))
        p.set(PlanetRecord::kPlanetSize,
            static_cast<std::uint8_t>(s.sizeTo == AutoSettings::kSizeRandom ? m_random.below(kSizes) : s.sizeTo));
    if (s.gravityFrom != AutoSettings::kGravityOff
        && (s.gravityFrom == AutoSettings::kGravityAll || p.get(PlanetRecord::kGravity) == s.gravityFrom)) {
        std::uint8_t g = static_cast<std::uint8_t>(s.gravityTo);
        if (s.gravityTo == AutoSettings::kGravityRandom) {
            // Gravity follows the size as left by the size rule above. From the medium table, a
            // draw of 45 gives 1 and 46..49 give 2.
            const int size = p.get(PlanetRecord::kPlanetSize);
            const auto& table = size <= 1 ? kGravitySmall : size == 2 ? kGravityMedium : kGravityLarge;
            g = table[static_cast<std::size_t>(m_random.below(50))];
        }
        p.set(PlanetRecord::kGravity, g);
    }
    if (s.mineralFrom != AutoSettings::kMineralOff
        && (s.mineralFrom == AutoSettings::kMineralAll || p.get(PlanetRecord::kMinerals) == s.mineralFrom))
        p.set(PlanetRecord::kMinerals,
            s.mineralTo == AutoSettings::kMineralRandom ? kMineralTable[static_cast<std::size_t>(m_random.below(50))]
                                                        : static_cast<std::uint8_t>(s.mineralTo));
    // The from choice is a combo position turned into a code by specialCode. A random to choice
    // takes its code straight from kSpecialTable.
    if (s.specialFrom != AutoSettings::kSpecialOff
        && (s.specialFrom == AutoSettings::kSpecialAll || p.get(PlanetRecord::kSpecial) == specialCode(s.specialFrom)))
        p.set(PlanetRecord::kSpecial,
            s.specialTo == AutoSettings::kSpecialRandom ? kSpecialTable[static_cast<std::size_t>(m_random.below(80))]
                                                        : specialCode(s.specialTo));
    if (s.climateFrom != AutoSettings::kClimateOff
        && (s.climateFrom == AutoSettings::kClimateAll || p.get(PlanetRecord::kClimate) == s.climateFrom)) {
        const std::uint8_t c = s.climateTo == AutoSettings::kClimateRandom
            ? kClimateTable[static_cast<std::size_t>(m_random.below(50))]
            : static_cast<std::uint8_t>(s.climateTo);
        p.set(PlanetRecord::kClimate, c);
        // The colony on the planet keeps its own copy of the climate, which is set to match.
        if (hasColony(m_image, planet))
            record<ColonyRecord>(m_image, colonies::colonyOf(m_image, planet)).set(ColonyRecord::kClimateCopy, c);
    }
    std::uint8_t flags = p.get(PlanetRecord::kFlags);
    if (s.soil == AutoSettings::kSoilSet)
        flags |= PlanetRecord::kSoilEnriched;
    else if (s.soil == AutoSettings::kSoilClear)
        flags &= static_cast<std::uint8_t>(~PlanetRecord::kSoilEnriched);
    else if (s.soil == AutoSettings::kSoilInvert)
        flags ^= PlanetRecord::kSoilEnriched;
    p.set(PlanetRecord::kFlags, flags);
    // A greyed box does not act, whatever tick it holds.
    if (s.adjustFood && autoEnabling(s).adjustFood) {
        // Base food follows the final climate, and enriched soil adds 1 only above climate 2.
        // Climate 5 enriched gives baseFoodOfClimate(5) + 1, while climate 2 enriched gets no
        // bonus.
        const int climate = p.get(PlanetRecord::kClimate);
        const bool enriched = (flags & PlanetRecord::kSoilEnriched) != 0;
        p.set(PlanetRecord::kBaseFood,
            static_cast<std::uint8_t>(baseFoodOfClimate(climate) + (enriched && climate > 2 ? 1 : 0)));
    }
}

// Targets are 0 all, 1 current system, 2 made in this run, 3 uncolonised, 4 colonised, and 5 a
// coin flip per planet. 6 + 2p takes the planets of non-black-hole systems where player p holds a
// colony, and 7 + 2p the planets player p owns. For example, target 9 gives player (9 - 7) / 2 =
// 1.
void Run::properties()
{
    const int target = m_s.propertyTarget;
    if (target >= 6 && target % 2 == 0) {
        const int player = (target - 6) / 2;
        for (int star = 0; star < kMaxStars; ++star)
            if (systemPasses(star, 0, player))
                for (int orbit = 0; orbit < kOrbits; ++orbit)
                    if (const int planet = planetAt(m_image, star, orbit); planet >= 0)
                        applyProperties(planet);
        return;
    }
    for (int planet = 0; planet < kMaxPlanets; ++planet) {
        if (!isPlanet(m_image, planet))
            continue;
        bool take = false;
        switch (target) {
        case 0:
            take = true;
            break;
        case 1:
            take = record<PlanetRecord>(m_image, planet).get(PlanetRecord::kSystem) == m_current;
            break;
        case 2:
            take = m_created[static_cast<std::size_t>(planet)];
            break;
        case 3:
            take = !hasColony(m_image, planet);
            break;
        case 4:
            take = hasColony(m_image, planet);
            break;
        case 5:
            take = m_random.below(2) == 1;
            break;
        default:
            take = ownerOf(m_image, planet) == (target - 7) / 2;
            break;
        }
        if (take)
            applyProperties(planet);
    }
}

// The slots and planet bytes of every system, to learn which systems the rules touched.
std::vector<std::uint8_t> systemSnapshot(const SaveImage& image, int star)
{
    // For each orbit the slot's planet index goes in as two bytes, low first, followed by that
    // planet's record bytes when the reference is valid.
    std::vector<std::uint8_t> bytes;
    for (int orbit = 0; orbit < kOrbits; ++orbit) {
        const int planet = record<StarRecord>(image, star).get(StarRecord::kPlanetSlots, orbit);
        bytes.push_back(static_cast<std::uint8_t>(planet & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((planet >> 8) & 0xFF));
        const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
        if (p)
            bytes.insert(bytes.end(), p.bytes().begin(), p.bytes().end());
    }
    return bytes;
}

} // namespace

// Count controls need a minimum other than off, and keep also needs re-roll off. Orbit controls
// need an orbit from, each property's to needs its from, and the property target needs some
// property or soil rule.
AutoEnabling autoEnabling(const AutoSettings& s)
{
    AutoEnabling e;
    const bool count = s.minimum != AutoSettings::kCountOff;
    e.countTarget = count;
    e.reroll = count;
    e.keep = count && !s.reroll;
    // A re-roll uses the maximum and may thin out even while a "keep" tick
    // stays behind in the disabled box.
    e.removeForCount = count && (s.reroll || !s.keep);
    e.maximum = count && (s.reroll || !s.keep);
    const bool orbit = s.orbitFrom != AutoSettings::kOrbitOff;
    e.orbitTo = e.removeForOrbit = e.orbitTarget = orbit;
    e.sizeTo = s.sizeFrom != AutoSettings::kSizeOff;
    e.gravityTo = s.gravityFrom != AutoSettings::kGravityOff;
    e.mineralTo = s.mineralFrom != AutoSettings::kMineralOff;
    e.specialTo = s.specialFrom != AutoSettings::kSpecialOff;
    e.climateTo = s.climateFrom != AutoSettings::kClimateOff;
    // The base food follows the climate and the soil: the box takes part when either changes.
    e.adjustFood = e.climateTo || s.soil != AutoSettings::kSoilOff;
    e.propertyTarget
        = e.sizeTo || e.gravityTo || e.mineralTo || e.specialTo || e.climateTo || s.soil != AutoSettings::kSoilOff;
    return e;
}

// Combo sizes: counts have 7 fixed entries plus one per player, orbits 8 plus two per player, and
// properties 6 plus two per player. Three players give 10, 14 and 12.
int countTargetEntries(const SaveImage& image) { return kSystemTargets + playerCount(image); }
int orbitTargetEntries(const SaveImage& image) { return kNewPlanets + 1 + 2 * playerCount(image); }
int propertyTargetEntries(const SaveImage& image) { return 6 + 2 * playerCount(image); }

// Folds the planets' specials, in orbit order, into g. The splinter colony beats everything,
// artefacts beat every other code, and among other nonzero codes the last one seen wins. A second
// splinter planet loses its special. Example: orbits holding 5, splinter, 10 give g = splinter.
void deriveSystemSpecial(SaveImage& image, int star)
{
    if (!isStar(image, star))
        return;
    int g = 0;
    for (int orbit = 0; orbit < kOrbits; ++orbit) {
        const int planet = planetAt(image, star, orbit);
        if (planet < 0)
            continue;
        const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
        const int code = p.get(PlanetRecord::kSpecial);
        if (code == kSplinter) {
            if (g == kSplinter)
                p.set(PlanetRecord::kSpecial, 0);
            else
                g = kSplinter;
        } else if (code == StarRecord::kSpecialArtefacts) {
            if (g != kSplinter)
                g = code;
        } else if (code != 0 && g != kSplinter && g != StarRecord::kSpecialArtefacts) {
            g = code;
        }
    }
    // A splinter planet makes the star splinter, after a hero special goes to releaseSpecial.
    // Artefacts replace anything but hero. No planet special clears star codes 4, 5 and 6. Another
    // code only fills a star special of 0. A star splinter without a splinter planet is cleared
    // before these cases.
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    int special = s.get(StarRecord::kSpecial);
    // Specials no planet carries stay whatever the planets hold.
    if (special == StarRecord::kSpecialWreck || special == StarRecord::kSpecialPirateTreasure
        || special == StarRecord::kSpecialSystem)
        return;
    if (special == kSplinter && g == kSplinter)
        return;
    if (special == kSplinter)
        special = 0;
    if (g == kSplinter) {
        if (special == StarRecord::kSpecialHero)
            releaseSpecial(image, star, StarRecord::kSpecialHero, kSplinter);
        special = kSplinter;
    } else if (g == StarRecord::kSpecialArtefacts) {
        if (special != StarRecord::kSpecialHero)
            special = g;
    } else if (g == 0) {
        if (special == 4 || special == 5 || special == 6)
            special = 0;
    } else if (special == 0) {
        special = g;
    }
    s.set(StarRecord::kSpecial, static_cast<std::uint8_t>(special));
}

// Snapshots cover only systems that exist beforehand. The full image copy makes the result report
// any byte change, not just changes in touched systems.
bool runAutomaticChanges(SaveImage& image, const AutoSettings& settings, int current, Random& random)
{
    std::array<std::vector<std::uint8_t>, kMaxStars> before;
    for (int star = 0; star < kMaxStars; ++star)
        if (isStar(image, star))
            before[static_cast<std::size_t>(star)] = systemSnapshot(image, star);
    const SaveImage original = image;

    Run run(image, settings, current, random);
    if (settings.minimum != AutoSettings::kCountOff)
        run.planetCounts();
    if (settings.orbitFrom != AutoSettings::kOrbitOff)
        run.orbitRules();
    if (autoEnabling(settings).propertyTarget)
        run.properties();
    for (int star = 0; star < kMaxStars; ++star)
        if (isStar(image, star) && systemSnapshot(image, star) != before[static_cast<std::size_t>(star)])
            deriveSystemSpecial(image, star);
    return !(original.bytes().size() == image.bytes().size()
        && std::equal(original.bytes().begin(), original.bytes().end(), image.bytes().begin()));
}

// Nothing changes unless the answer is Yes, and No is the default. Every colony index up to the
// layout capacity goes to deleteColony. The planet list is gathered before any record is zeroed.
// Stars lose the specials 4, 5, 6, 7 and 11 and all slots, and colony leaders are released last.
bool deleteAllPlanets(SaveImage& image, Questions& questions)
{
    if (questions.ask({kWipeQuestionText, kWipeQuestionCaption, {}, Buttons::YesNo, Icon::Warning, Answer::No})
        != Answer::Yes)
        return false;
    for (int colony = 0; colony < ColonyRecord::kLayout.capacity; ++colony)
        colonies::deleteColony(image, colony);
    std::vector<int> planets;
    for (int p = 0; p < kMaxPlanets; ++p)
        if (isPlanet(image, p))
            planets.push_back(p);
    for (int star = 0; star < kMaxStars; ++star) {
        if (!isStar(image, star))
            continue;
        const RecordRef<StarRecord> s = record<StarRecord>(image, star);
        const int special = s.get(StarRecord::kSpecial);
        if (special == 4 || special == 5 || special == 6 || special == 7 || special == 11)
            s.set(StarRecord::kSpecial, 0);
        for (int orbit = 0; orbit < kOrbits; ++orbit)
            s.set(StarRecord::kPlanetSlots, orbit, StarRecord::kEmptyOrbit);
    }
    for (const int p : planets)
        record<PlanetRecord>(image, p).zero();
    const RecordRef<ImageRecord> fields = record<ImageRecord>(image);
    fields.set(ImageRecord::kPlanetCount, 0);
    fields.set(ImageRecord::kColonyCount, 0);
    for (int player = 0; player < playerCount(image); ++player)
        record<PlayerRecord>(image, player).set(PlayerRecord::kCapital, -1);
    colonies::releaseColonyLeaders(image);
    return true;
}

} // namespace kesr::planets
