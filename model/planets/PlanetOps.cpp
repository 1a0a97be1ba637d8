/*
 * Reads and edits planet records in a save image. Lookups such as planetAt accept a planet only
 * when its star's orbit slot and the planet's own system and orbit agree, and the counts, views,
 * list rows and map highlights are built on that lookup. Edits to planet fields go through
 * editable(), so only records of kind planet change. Deleting a planet or changing its kind asks
 * through Questions before a colony is removed or turned into an outpost. The splinter special is
 * kept consistent between a planet and its star, with rederiveSplinter recomputing the star's
 * value when a splinter planet changes.
 */
#include "planets/PlanetOps.h"

#include <algorithm>
#include <array>

#include "core/Bounded.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "colonies/ColonyOps.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"

namespace kesr::planets {

namespace {

// Special codes by list entry. specialEntry and specialCode convert between the two, and entry 0
// holds code 0.
constexpr std::array<std::uint8_t, kSpecialEntries> kSpecialCodes{0, 4, 5, 6, 7, 10, 11};
constexpr std::uint8_t kSplinter = StarRecord::kSpecialSplinterColony;

// Maximum population: climate class by climate, for others and for aquatic owners.
constexpr std::array<int, kClimates> kClimateClass{4, 4, 4, 4, 4, 4, 3, 2, 1, 0};
constexpr std::array<int, kClimates> kAquaticClimateClass{4, 4, 4, 4, 1, 0, 1, 2, 0, 0};
constexpr int kClasses = 5;
// Base maximum population, with rows by climate class and columns by planet size. For example,
// class 0 at size 4 gives 25, and class 4 at size 0 gives 1.
constexpr std::array<std::array<int, kSizes>, kClasses> kPopulationBase{{
    {5, 10, 15, 20, 25},
    {4, 8, 12, 16, 20},
    {3, 6, 9, 12, 15},
    {2, 4, 6, 8, 10},
    {1, 3, 4, 5, 6},
}};
// Added to the base when the owner is tolerant, with the same indices, so class 0 gains nothing.
// For example, class 3 at size 2 gives 6 + 4 = 10.
constexpr std::array<std::array<int, kSizes>, kClasses> kTolerantBonus{{
    {0, 0, 0, 0, 0},
    {1, 2, 3, 4, 5},
    {1, 3, 4, 5, 6},
    {1, 3, 4, 5, 6},
    {2, 2, 4, 5, 7},
}};
constexpr int kCityPlanning = 3; // technology number
// Tech status value that maximumPopulation compares against the city planning entry; any other
// status adds nothing.
constexpr std::uint8_t kResearched = 3;

// Indexes with an int and does no bounds check, so callers range-check the index first.
template <class A>
int at(const A& table, int i)
{
    return table[static_cast<std::size_t>(i)];
}

// Gives -1 for a negative or unused colony and for an owner outside the player range. Callers can
// therefore compare the result with a player number directly.
int colonyOwner(const SaveImage& image, int colony)
{
    if (colony < 0 || !ColonyRecord::inUse(image, colony))
        return -1;
    const int owner = record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner);
    return inRange(owner, playerCount(image)) ? owner : -1;
}

} // namespace

bool isPlanet(const SaveImage& image, int planet) { return PlanetRecord::inUse(image, planet); }

// Gives -1 for an invalid star or orbit, an empty slot, or a planet that names another system or
// orbit.
int planetAt(const SaveImage& image, int star, int orbit)
{
    if (!isStar(image, star) || !inRange(orbit, kOrbits))
        return -1;
    const int planet = record<StarRecord>(image, star).get(StarRecord::kPlanetSlots, orbit);
    // The slot and the planet must name each other.
    const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    return isPlanet(image, planet) && p.get(PlanetRecord::kSystem) == star && p.get(PlanetRecord::kOrbit) == orbit
        ? planet
        : -1;
}

// Gives the lowest star index in use, or -1 when there is none.
int firstStar(const SaveImage& image)
{
    for (int s = 0; s < kMaxStars; ++s)
        if (isStar(image, s))
            return s;
    return -1;
}

// Inverse of specialCode. A code that is not in the table maps to entry 0, the same as no special.
// For example, code 6 gives entry 3.
int specialEntry(int code)
{
    const auto it = std::find(kSpecialCodes.begin(), kSpecialCodes.end(), code);
    return it == kSpecialCodes.end() ? 0 : static_cast<int>(it - kSpecialCodes.begin());
}

std::uint8_t specialCode(int entry)
{
    return inRange(entry, kSpecialEntries) ? kSpecialCodes[static_cast<std::size_t>(entry)] : 0;
}

int baseFoodOfClimate(int climate)
{
    return inRange(climate, kClimates) ? PlanetRecord::kBaseFoodOfClimate[static_cast<std::size_t>(climate)] : 0;
}

// Gives -1 when the record is missing or its size or climate is out of range. Without a valid
// owner, only the base row of the climate class counts. Owner traits add to that: a tolerant owner
// gets kTolerantBonus, a subterranean owner gets 2 + 2*size, the colony's bonus flag adds 2 and
// researched city planning adds 5. For example, climate 8 (class 1) at size 1 with a tolerant
// owner gives 8 + 2 = 10, plus 5 with city planning = 15.
int maximumPopulation(const SaveImage& image, int planet)
{
    const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    if (!p)
        return -1;
    const int size = p.get(PlanetRecord::kPlanetSize);
    const int climate = p.get(PlanetRecord::kClimate);
    if (!inRange(size, kSizes) || !inRange(climate, kClimates))
        return -1;
    const int colony = colonies::colonyOf(image, planet);
    const int owner = colonyOwner(image, colony);
    if (owner < 0)
        return at(kPopulationBase[static_cast<std::size_t>(at(kClimateClass, climate))], size);

    const ConstRecordRef<PlayerRecord> player = record<PlayerRecord>(image, owner);
    // Aquatic owners use their own class table. For example, climate 4 is class 1 for them but
    // class 4 for others.
    const int cls
        = player.get(PlayerRecord::kAquatic) == 1 ? at(kAquaticClimateClass, climate) : at(kClimateClass, climate);
    int result = at(kPopulationBase[static_cast<std::size_t>(cls)], size);
    if (player.get(PlayerRecord::kTolerant) == 1)
        result += at(kTolerantBonus[static_cast<std::size_t>(cls)], size);
    if (player.get(PlayerRecord::kSubterranean) == 1)
        result += 2 + 2 * size;
    // colony is an in-use record here, because colonyOwner returned a valid owner for it.
    if (record<ColonyRecord>(image, colony).get(ColonyRecord::kPopulationBonus) == 1)
        result += 2;
    if (player.get(PlayerRecord::kTechStatus, kCityPlanning) == kResearched)
        result += 5;
    return result;
}

// Counts planets over the star's orbits through planetAt. Kinds other than belt, giant and planet
// count only in all, and an invalid star gives all zeros.
Counts systemCounts(const SaveImage& image, int star)
{
    Counts c;
    for (int orbit = 0; orbit < kOrbits; ++orbit) {
        const int planet = planetAt(image, star, orbit);
        if (planet < 0)
            continue;
        ++c.all;
        switch (record<PlanetRecord>(image, planet).get(PlanetRecord::kKind)) {
        case PlanetRecord::kAsteroidBelt:
            ++c.belts;
            break;
        case PlanetRecord::kGasGiant:
            ++c.giants;
            break;
        case PlanetRecord::kPlanet:
            ++c.planets;
            break;
        default:
            break;
        }
    }
    return c;
}

// Sums over every star index. Unused stars add nothing because their system counts are zero.
Counts galaxyCounts(const SaveImage& image)
{
    Counts total;
    for (int s = 0; s < kMaxStars; ++s) {
        const Counts c = systemCounts(image, s);
        total.belts += c.belts;
        total.giants += c.giants;
        total.planets += c.planets;
        total.all += c.all;
    }
    return total;
}

// Returns a default view when the record is missing. Owner fields are filled only for an in-use
// colony with a valid owner.
PlanetView planetView(const SaveImage& image, int planet)
{
    PlanetView v;
    const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    if (!p)
        return v;
    v.index = planet;
    v.star = p.get(PlanetRecord::kSystem);
    v.orbit = p.get(PlanetRecord::kOrbit);
    v.kind = p.get(PlanetRecord::kKind);
    v.size = p.get(PlanetRecord::kPlanetSize);
    v.gravity = p.get(PlanetRecord::kGravity);
    v.climate = p.get(PlanetRecord::kClimate);
    v.landscape = p.get(PlanetRecord::kLandscape);
    v.minerals = p.get(PlanetRecord::kMinerals);
    v.baseFood = p.get(PlanetRecord::kBaseFood);
    v.special = p.get(PlanetRecord::kSpecial);
    v.soilEnriched = (p.get(PlanetRecord::kFlags) & PlanetRecord::kSoilEnriched) != 0;
    // Marks a record with no system or with an empty or out-of-range kind. The view is still
    // filled from its fields.
    v.dataError = v.star == PlanetRecord::kNoSystem || v.kind == PlanetRecord::kEmpty || !inRange(v.kind, kKinds);
    if (inRange(v.star, kMaxStars))
        v.starName = record<StarRecord>(image, v.star).text(StarRecord::kName);
    v.colony = colonies::colonyOf(image, planet);
    if (v.colony >= 0 && ColonyRecord::inUse(image, v.colony)) {
        const ConstRecordRef<ColonyRecord> c = record<ColonyRecord>(image, v.colony);
        v.owner = colonyOwner(image, v.colony);
        v.outpost = c.get(ColonyRecord::kKind) == ColonyRecord::kOutpost;
        v.population = c.get(ColonyRecord::kPopulation);
        v.maximumPopulation = maximumPopulation(image, planet);
        if (v.owner >= 0) {
            const ConstRecordRef<PlayerRecord> player = record<PlayerRecord>(image, v.owner);
            const int colour = player.get(PlayerRecord::kFlagColour);
            // Flag colours outside 0..7 become -1.
            v.ownerColour = inRange(colour, 8) ? colour : -1;
            v.ownerName = player.text(PlayerRecord::kCivilizationName);
            v.capital = player.get(PlayerRecord::kCapital) == planet;
        }
    } else {
        // Resets colony so that a stale index from colonyOf does not show as a colony.
        v.colony = -1;
    }
    return v;
}

// The fixed modes come first, then one mode per player, numbered from kFixedModes.
int modeCount(const SaveImage& image) { return kFixedModes + playerCount(image); }

// An out-of-range mode gives no rows. Mode 0 gives one row per star with planet -1. The other
// modes give (star, planet) rows in star order, then orbit order.
std::vector<Row> listRows(const SaveImage& image, int mode)
{
    std::vector<Row> rows;
    if (!inRange(mode, modeCount(image)))
        return rows;
    for (int s = 0; s < kMaxStars; ++s) {
        if (!isStar(image, s))
            continue;
        if (mode == 0) {
            rows.push_back({s, -1});
            continue;
        }
        for (int orbit = 0; orbit < kOrbits; ++orbit) {
            const int planet = planetAt(image, s, orbit);
            if (planet < 0)
                continue;
            const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
            const int kind = p.get(PlanetRecord::kKind);
            // Modes 5 and 6 go by the planet's colony field alone. The player modes also need an
            // owner through colonyOwner.
            const bool colonised = p.get(PlanetRecord::kColony) != PlanetRecord::kNoColony;
            bool take = false;
            switch (mode) {
            case 1:
                take = true;
                break;
            case 2:
                take = kind == PlanetRecord::kAsteroidBelt;
                break;
            case 3:
                take = kind == PlanetRecord::kGasGiant;
                break;
            case 4:
                take = kind == PlanetRecord::kPlanet;
                break;
            case 5:
                take = colonised;
                break;
            case 6:
                take = !colonised;
                break;
            default:
                // Player modes: mode kFixedModes + n keeps the planets of colonies owned by player
                // n.
                take = colonised && colonyOwner(image, colonies::colonyOf(image, planet)) == mode - kFixedModes;
                break;
            }
            if (take)
                rows.push_back({s, planet});
        }
    }
    return rows;
}

// Gives the planet in the lowest occupied orbit, or -1 when there is none.
int firstPlanetOf(const SaveImage& image, int star)
{
    for (int orbit = 0; orbit < kOrbits; ++orbit)
        if (const int planet = planetAt(image, star, orbit); planet >= 0)
            return planet;
    return -1;
}

// A negative player never holds a colony. Otherwise any orbit with a colony owned by that player
// gives true.
bool playerHoldsColonyAt(const SaveImage& image, int star, int player)
{
    if (player < 0)
        return false;
    for (int orbit = 0; orbit < kOrbits; ++orbit) {
        const int planet = planetAt(image, star, orbit);
        if (planet >= 0 && colonyOwner(image, colonies::colonyOf(image, planet)) == player)
            return true;
    }
    return false;
}

// highlighted is either one of the kind filters or a player number. kShowEmpty takes stars with no
// valid planets, and any other negative value takes none.
std::vector<int> highlightedSystems(const SaveImage& image, int highlighted)
{
    std::vector<int> stars;
    for (int s = 0; s < kMaxStars; ++s) {
        if (!isStar(image, s))
            continue;
        const Counts c = systemCounts(image, s);
        bool take = false;
        switch (highlighted) {
        case kShowBelts:
            take = c.belts > 0;
            break;
        case kShowGiants:
            take = c.giants > 0;
            break;
        case kShowPlanets:
            take = c.planets > 0;
            break;
        case kShowEmpty:
            take = c.all == 0;
            break;
        default:
            take = highlighted >= 0 && playerHoldsColonyAt(image, s, highlighted);
            break;
        }
        if (take)
            stars.push_back(s);
    }
    return stars;
}

// kShowColonised is tested before the non-negative player numbers. Values outside the kind filters
// give an empty scene, and the kind filters draw the matched system names in white.
galaxy::map::Scene highlightScene(const SaveImage& image, int highlighted)
{
    if (highlighted == kShowColonised)
        return galaxy::map::highlight(image, galaxy::map::kHighlightColonised);
    if (highlighted >= 0)
        return galaxy::map::highlight(image, highlighted);
    if (highlighted < kShowBelts || highlighted > kShowEmpty)
        return {};
    return galaxy::map::systemNames(image, highlightedSystems(image, highlighted), {255, 255, 255});
}

// ---- editing

int createPlanet(SaveImage& image, int star, int orbit, int kind)
{
    // Refuses an invalid star, a black hole, an invalid orbit, an occupied slot and kinds outside
    // 1..kKinds-1. It takes the lowest unused planet index and returns -1 when every index is in
    // use.
    if (!isStar(image, star) || isBlackHole(image, star) || !inRange(orbit, kOrbits) || kind < 1 || kind >= kKinds)
        return -1;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    if (s.get(StarRecord::kPlanetSlots, orbit) != StarRecord::kEmptyOrbit)
        return -1;
    int index = -1;
    for (int p = 0; p < kMaxPlanets; ++p)
        if (!isPlanet(image, p)) {
            index = p;
            break;
        }
    if (index < 0)
        return -1;
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, index);
    // Clears whatever the reused record held before the defaults are written.
    p.zero();
    p.set(PlanetRecord::kColony, PlanetRecord::kNoColony);
    p.set(PlanetRecord::kSystem, static_cast<std::int8_t>(star));
    p.set(PlanetRecord::kOrbit, static_cast<std::int8_t>(orbit));
    p.set(PlanetRecord::kKind, static_cast<std::uint8_t>(kind));
    p.set(PlanetRecord::kPlanetSize, 3);
    p.set(PlanetRecord::kGravity, 1);
    p.set(PlanetRecord::kClimate, 8);
    p.set(PlanetRecord::kMinerals, 2);
    p.set(PlanetRecord::kBaseFood, 2);
    // Set last, once the record is complete. Together with the planet's system and orbit this
    // satisfies planetAt's two-way check.
    s.set(StarRecord::kPlanetSlots, orbit, static_cast<std::int16_t>(index));
    return index;
}

// Recomputes the star's special as if the planet in ignoredOrbit were gone. Any other splinter
// planet keeps the star splinter. Otherwise a splinter star takes the first nonzero planet code by
// orbit, or 0 when there is none. A star whose special is not splinter keeps its value unless
// another splinter is found. For example, a splinter star whose orbit-2 planet has code 5 becomes
// 5.
void rederiveSplinter(SaveImage& image, int star, int ignoredOrbit)
{
    if (!isStar(image, star))
        return;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    std::uint8_t special = s.get(StarRecord::kSpecial);
    bool otherSplinter = false;
    for (int orbit = 0; orbit < kOrbits; ++orbit) {
        const int planet = planetAt(image, star, orbit);
        if (orbit == ignoredOrbit || planet < 0)
            continue;
        const std::uint8_t code = record<PlanetRecord>(image, planet).get(PlanetRecord::kSpecial);
        if (code == kSplinter) {
            special = kSplinter;
            otherSplinter = true;
            break;
        }
        if (special == kSplinter && code != 0)
            special = code;
    }
    if (special == kSplinter && !otherSplinter)
        special = 0;
    s.set(StarRecord::kSpecial, special);
}

// Asks OK/Cancel only when an in-use colony sits on the planet. Cancel returns false with nothing
// changed.
bool deletePlanet(SaveImage& image, int planet, Questions& questions)
{
    if (!isPlanet(image, planet))
        return false;
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    const int colony = colonies::colonyOf(image, planet);
    if (colony >= 0 && ColonyRecord::inUse(image, colony)) {
        const bool outpost = record<ColonyRecord>(image, colony).get(ColonyRecord::kKind) == ColonyRecord::kOutpost;
        const Question q{outpost ? kDeleteOutpostText : kDeleteColonyText, kDeleteCaption, {}, Buttons::OkCancel,
            Icon::Warning, Answer::Cancel};
        if (questions.ask(q) != Answer::Ok)
            return false;
        colonies::deleteColony(image, colony);
    }
    // System and orbit are read before zero() clears them.
    const int star = p.get(PlanetRecord::kSystem);
    const int orbit = p.get(PlanetRecord::kOrbit);
    // Runs while the planet is still in its slot. The ignored orbit keeps it out of the recount.
    if (p.get(PlanetRecord::kSpecial) == kSplinter)
        rederiveSplinter(image, star, orbit);
    record<StarRecord>(image, star).set(StarRecord::kPlanetSlots, orbit, StarRecord::kEmptyOrbit);
    colonies::clearCapitals(image, planet);
    p.zero();
    compactPlanets(image, false);
    return true;
}

// The empty kind goes through deletePlanet, and the same kind returns false. A planet with a full
// colony that leaves kind planet asks Yes/No/Cancel: Yes turns the colony into an outpost, No
// deletes it, and Cancel aborts before any change.
bool changeKind(SaveImage& image, int planet, int kind, Questions& questions)
{
    if (!isPlanet(image, planet) || !inRange(kind, kKinds))
        return false;
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    const int star = p.get(PlanetRecord::kSystem);
    if (isBlackHole(image, star))
        return false;
    if (kind == PlanetRecord::kEmpty)
        return deletePlanet(image, planet, questions);
    const int old = p.get(PlanetRecord::kKind);
    if (old == kind)
        return false;
    const int colony = colonies::colonyOf(image, planet);
    if (old == PlanetRecord::kPlanet && colony >= 0 && ColonyRecord::inUse(image, colony)) {
        const RecordRef<ColonyRecord> c = record<ColonyRecord>(image, colony);
        if (c.get(ColonyRecord::kKind) != ColonyRecord::kOutpost) {
            const Answer a = questions.ask({kOutpostQuestionText, kOutpostQuestionCaption, {}, Buttons::YesNoCancel,
                Icon::Warning, Answer::Cancel});
            if (a == Answer::Cancel)
                return false;
            if (a == Answer::Yes)
                c.set(ColonyRecord::kKind, ColonyRecord::kOutpost);
            else
                colonies::deleteColony(image, colony);
        }
    }
    // The splinter special is dropped before the star is recomputed, so the star can lose it.
    if (p.get(PlanetRecord::kSpecial) == kSplinter) {
        p.set(PlanetRecord::kSpecial, 0);
        rederiveSplinter(image, star, p.get(PlanetRecord::kOrbit));
    }
    p.set(PlanetRecord::kKind, static_cast<std::uint8_t>(kind));
    return true;
}

namespace {

// The fields of a planet are edited only on a planet proper.
RecordRef<PlanetRecord> editable(SaveImage& image, int planet)
{
    if (!isPlanet(image, planet)
        || record<PlanetRecord>(image, planet).get(PlanetRecord::kKind) != PlanetRecord::kPlanet)
        return {};
    return record<PlanetRecord>(image, planet);
}

// Returns false when the planet isn't editable, the value is outside 0..count-1, or the value is
// unchanged. True therefore means the record changed.
bool setByte(SaveImage& image, int planet, Field<std::uint8_t> field, int value, int count)
{
    const RecordRef<PlanetRecord> p = editable(image, planet);
    if (!p || !inRange(value, count) || p.get(field) == value)
        return false;
    p.set(field, static_cast<std::uint8_t>(value));
    return true;
}

} // namespace

// A planet leaving splinter has the star recomputed first. A star with no special then takes the
// new code. A new splinter code releases a hero special through releaseSpecial or clears the
// splinter code on the other planets, leaving one splinter planet in the system, and the star
// becomes splinter. With any other star special and a non-splinter code, the star keeps its value.
bool setSpecialEntry(SaveImage& image, int planet, int entry)
{
    const RecordRef<PlanetRecord> p = editable(image, planet);
    if (!p || !inRange(entry, kSpecialEntries))
        return false;
    const std::uint8_t code = specialCode(entry);
    if (p.get(PlanetRecord::kSpecial) == code)
        return false;
    const int star = p.get(PlanetRecord::kSystem);
    const int orbit = p.get(PlanetRecord::kOrbit);
    if (p.get(PlanetRecord::kSpecial) == kSplinter && code != kSplinter) {
        p.set(PlanetRecord::kSpecial, 0);
        rederiveSplinter(image, star, orbit);
    }
    p.set(PlanetRecord::kSpecial, code);
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    const std::uint8_t system = s.get(StarRecord::kSpecial);
    if (system == StarRecord::kSpecialNone) {
        s.set(StarRecord::kSpecial, code);
    } else if (code == kSplinter) {
        if (system == StarRecord::kSpecialHero)
            releaseSpecial(image, star, StarRecord::kSpecialHero, kSplinter);
        else if (system == kSplinter)
            for (int o = 0; o < kOrbits; ++o)
                if (const int other = planetAt(image, star, o); other >= 0 && o != orbit)
                    if (record<PlanetRecord>(image, other).get(PlanetRecord::kSpecial) == kSplinter)
                        record<PlanetRecord>(image, other).set(PlanetRecord::kSpecial, 0);
        s.set(StarRecord::kSpecial, kSplinter);
    }
    return true;
}

// Base food is the climate's value plus 1 only when enriched and the climate is above 2. For
// example, enriched at climate 2 gets no bonus, but at 3 it does. Returns false only when both
// climate and food are already right, and keeps the colony's climate copy in step.
bool setClimate(SaveImage& image, int planet, int climate)
{
    const RecordRef<PlanetRecord> p = editable(image, planet);
    if (!p || !inRange(climate, kClimates))
        return false;
    const bool enriched = (p.get(PlanetRecord::kFlags) & PlanetRecord::kSoilEnriched) != 0;
    const int food = baseFoodOfClimate(climate) + (enriched && climate > 2 ? 1 : 0);
    if (p.get(PlanetRecord::kClimate) == climate && p.get(PlanetRecord::kBaseFood) == food)
        return false;
    p.set(PlanetRecord::kClimate, static_cast<std::uint8_t>(climate));
    p.set(PlanetRecord::kBaseFood, static_cast<std::uint8_t>(food));
    const int colony = colonies::colonyOf(image, planet);
    if (colony >= 0 && ColonyRecord::inUse(image, colony))
        record<ColonyRecord>(image, colony).set(ColonyRecord::kClimateCopy, static_cast<std::uint8_t>(climate));
    return true;
}

// Returns true whenever the planet is editable. The flag flips and the base food is recomputed
// from the current climate.
bool toggleSoilEnrichment(SaveImage& image, int planet)
{
    const RecordRef<PlanetRecord> p = editable(image, planet);
    if (!p)
        return false;
    const std::uint8_t flags = p.get(PlanetRecord::kFlags) ^ PlanetRecord::kSoilEnriched;
    p.set(PlanetRecord::kFlags, flags);
    // Unlike a climate change, the bonus here does not look at the climate.
    const int food = baseFoodOfClimate(p.get(PlanetRecord::kClimate)) + ((flags & PlanetRecord::kSoilEnriched) ? 1 : 0);
    p.set(PlanetRecord::kBaseFood, static_cast<std::uint8_t>(food));
    return true;
}

bool setSize(SaveImage& image, int planet, int size)
{
    return setByte(image, planet, PlanetRecord::kPlanetSize, size, kSizes);
}

bool setGravity(SaveImage& image, int planet, int gravity)
{
    return setByte(image, planet, PlanetRecord::kGravity, gravity, kGravities);
}

bool setMinerals(SaveImage& image, int planet, int minerals)
{
    return setByte(image, planet, PlanetRecord::kMinerals, minerals, kMineralLevels);
}

// Landscape is the target for every value of which other than BaseFood.
BoundedResult commitNumber(SaveImage& image, int planet, Number which, std::string_view text)
{
    const RecordRef<PlanetRecord> p = editable(image, planet);
    return which == Number::BaseFood ? commitBounded(p, PlanetRecord::kBaseFood, text)
                                     : commitBounded(p, PlanetRecord::kLandscape, text);
}

} // namespace kesr::planets
