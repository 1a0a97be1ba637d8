/*
 * Registers the planets page's script fields and commands with a script registry. Each field
 * setter calls the page's own editing operation (setSize, changeKind, commitNumber and the
 * others), so a script gets the same checks and side effects as the page; it then reads the stored
 * value back and adds notes. Each field and command also names the image regions it may write,
 * from the planet's own record up to whole tables plus the stored counts. The "planet auto"
 * command turns its options into AutoSettings, mapping rule and target words to combo entries,
 * before runAutomaticChanges runs.
 */
#include "planets/PlanetScript.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "records/ImageRecord.h"
#include "core/Random.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "planets/PlanetAuto.h"
#include "planets/PlanetCopy.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"
#include "script/RuleWords.h"

namespace kesr::planets {

namespace {

using script::Args;
using script::FieldAccess;
using script::Outcome;
using script::Region;
using script::ScriptError;
using script::SetResult;
using script::Value;

// Target word lists carry entries for players 0..7; targetEntry later refuses those beyond the
// game's actual player count.
constexpr std::int64_t kMaxPlayers = 8;

std::string planetText(int planet) { return "planet " + std::to_string(planet); }

// Commands check the index first, so a planet record that is not in use ends the command with a
// ScriptError before anything is written.
void requirePlanet(const SaveImage& image, int planet)
{
    if (!isPlanet(image, planet))
        throw ScriptError(planetText(planet) + " is not in use");
}

// Touches callback for setters that change nothing but the planet's own record; the image
// parameter exists only to match the callback signature.
std::vector<Region> ownRecord(const SaveImage&, int planet) { return {script::regionOf<PlanetRecord>(planet)}; }

// What a rule that may remove colonies or release leaders can reach.
std::vector<Region> planetsAndColonies()
{
    // Unlike ownRecord, every regionOf here takes -1 rather than one index, and the two explicit
    // Regions add the image's stored planet and colony counts.
    return {script::regionOf<PlanetRecord>(-1), script::regionOf<StarRecord>(-1), script::regionOf<ColonyRecord>(-1),
        script::regionOf<PlayerRecord>(-1), script::regionOf<LeaderRecord>(-1), script::regionOf<ShipRecord>(-1),
        Region{ImageRecord::kPlanetCount.offset, ImageRecord::kPlanetCount.width()},
        Region{ImageRecord::kColonyCount.offset, ImageRecord::kColonyCount.width()}};
}

// A combo of the page on a planet field: values outside 0..max are refused by the runner.
template <class Choose>
void choiceSetter(script::Registry& registry, const char* name, int max, Choose choose, script::FieldTouches touches)
{
    // Declared 0..max, and with clamps false the runner refuses out-of-range values instead of
    // bounding them, so `choose` only ever sees 0..max.
    FieldAccess& f = registry.field("planet", name);
    f.min = 0;
    f.max = max;
    f.clamps = false;
    // The lambda captures the field's getter as it stands now, so the registry must already hold a
    // getter for `name` when choiceSetter is called.
    f.set = [choose, get = f.get](SaveImage& image, int p, int, const Value& v, Questions& questions) {
        SetResult r{Value{}, false, {}};
        choose(image, p, static_cast<int>(std::get<std::int64_t>(v)), r, questions);
        // The result reports what the image holds after `choose`, not the value the script asked
        // for.
        r.stored = get(image, p, 0);
        return r;
    };
    f.touches = std::move(touches);
}

void requireKindPlanet(const SaveImage& image, int planet)
{
    // Belts and gas giants have no size, gravity, minerals, climate, special, soil or numbers, so
    // those setters refuse any kind other than kPlanet.
    if (record<PlanetRecord>(image, planet).get(PlanetRecord::kKind) != PlanetRecord::kPlanet)
        throw ScriptError(planetText(planet) + " is no planet (only planets have this field)");
}

void numberSetter(script::Registry& registry, const char* name, Number which)
{
    FieldAccess& f = registry.field("planet", name);
    // Unlike the combos, these numbers are bounded rather than refused: the text goes through
    // commitNumber, the page's edit-box path, and its BoundedResult becomes the SetResult.
    f.clamps = true;
    f.set = [which](SaveImage& image, int p, int, const Value& v, Questions&) {
        requireKindPlanet(image, p);
        return script::boundedResult(commitNumber(image, p, which, script::numberText(v)));
    };
    f.touches = ownRecord;
}

// ---- the targets and rules of the automatic changes, as a script names them

std::vector<std::string> withPlayers(std::vector<std::string> fixed, const std::vector<std::string>& perPlayer)
{
    for (int p = 0; p < kMaxPlayers; ++p)
        for (const std::string& suffix : perPlayer)
            fixed.push_back("player" + std::to_string(p) + suffix);
    return fixed;
}

// Word order is the combo order of the system targets; entry 0, "all", is what targetEntry returns
// for an absent word.
const std::vector<std::string> kSystemTargets{
    "all", "empty", "nonempty", "current", "uncolonised", "colonised", "random"};
const std::vector<std::string> kPlanetTargets{"all", "current", "new", "uncolonised", "colonised", "random"};

// 7 fixed words plus one per player, giving 15 words.
std::vector<std::string> countTargets() { return withPlayers(kSystemTargets, {"-systems"}); }
// "new" comes after the seven system words, so the fixed part is 8 words long, followed by two
// words per player, 24 in all.
std::vector<std::string> orbitTargets()
{
    std::vector<std::string> fixed = kSystemTargets;
    fixed.push_back("new");
    return withPlayers(fixed, {"-systems", "-planets"});
}
std::vector<std::string> propertyTargets() { return withPlayers(kPlanetTargets, {"-systems", "-planets"}); }

// The combo entry of a target word; entries of players beyond the game's are refused.
int targetEntry(const SaveImage& image, const std::vector<std::string>& words, std::size_t fixed, std::size_t perPlayer,
    const std::optional<std::string>& word)
{
    if (!word)
        return 0;
    const auto at = std::find(words.begin(), words.end(), *word);
    const int entry = static_cast<int>(at - words.begin());
    if (entry >= static_cast<int>(fixed)
        && (entry - static_cast<int>(fixed)) / static_cast<int>(perPlayer) >= playerCount(image))
        throw ScriptError("target " + *word + ": the game has " + std::to_string(playerCount(image)) + " players");
    return entry;
}

// The positions in these lists are the entries that ruleEntries hands to AutoSettings as orbitFrom
// and orbitTo.
const std::vector<std::string> kOrbitFrom{"empty", "belts", "giants", "planets", "occupied", "random", "all"};
const std::vector<std::string> kOrbitTo{"empty", "belts", "giants", "planets", "random-occupied", "random"};

// The values of a property rule: numbers, or special codes.
std::vector<std::string> valueNames(int values, bool specials)
{
    // For the special rule the names are the seven codes in entry order, so a script writes codes
    // while the settings hold entries.
    if (!specials)
        return script::valueNames(values);
    std::array<int, kSpecialEntries> codes{};
    for (int entry = 0; entry < kSpecialEntries; ++entry)
        codes[static_cast<std::size_t>(entry)] = specialCode(entry);
    return script::valueNames(codes);
}

std::vector<std::string> propertyWords(int values, bool specials)
{
    return script::ruleWords(valueNames(values, specials));
}

// FROM:TO as combo entries; "all" and "random" take the entry after the values.
void propertyRule(const Args& a, const char* name, int values, bool specials, int& from, int& to)
{
    const std::vector<std::string> names = valueNames(values, specials);
    if (const auto entries = script::ruleEntries(a, name, names, names))
        std::tie(from, to) = *entries;
}

AutoSettings autoSettings(const SaveImage& image, const Args& a)
{
    AutoSettings s;
    if (const std::optional<std::int64_t> m = a.option("min"))
        s.minimum = static_cast<int>(*m);
    if (const std::optional<std::int64_t> m = a.option("max"))
        s.maximum = static_cast<int>(*m);
    s.reroll = a.flag("reroll");
    s.keep = a.flag("keep");
    s.removeForCount = a.flag("remove-colonies-for-count");
    // The count target has one word per player ("-systems"), the orbit target has two and an extra
    // fixed "new", and the property target has two, which sets the fixed and perPlayer arguments.
    s.countTarget = targetEntry(image, countTargets(), kSystemTargets.size(), 1, a.optionWord("count-target"));
    if (const auto orbit = script::ruleEntries(a, "orbit", kOrbitFrom, kOrbitTo))
        std::tie(s.orbitFrom, s.orbitTo) = *orbit;
    s.removeForOrbit = a.flag("remove-colonies-for-orbit");
    s.orbitTarget = targetEntry(image, orbitTargets(), kSystemTargets.size() + 1, 2, a.optionWord("orbit-target"));
    propertyRule(a, "size", kSizes, false, s.sizeFrom, s.sizeTo);
    propertyRule(a, "gravity", kGravities, false, s.gravityFrom, s.gravityTo);
    propertyRule(a, "minerals", kMineralLevels, false, s.mineralFrom, s.mineralTo);
    propertyRule(a, "special", kSpecialEntries, true, s.specialFrom, s.specialTo);
    propertyRule(a, "climate", kClimates, false, s.climateFrom, s.climateTo);
    // The option only admits set, clear and invert, so any word that is neither set nor clear is
    // invert.
    if (const std::optional<std::string> soil = a.optionWord("soil"))
        s.soil = *soil == "set" ? AutoSettings::kSoilSet
            : *soil == "clear"  ? AutoSettings::kSoilClear
                                : AutoSettings::kSoilInvert;
    // The flag keeps the base food as it is; without it the automatic changes adjust the base
    // food.
    s.adjustFood = !a.flag("keep-base-food");
    s.propertyTarget = targetEntry(image, propertyTargets(), kPlanetTargets.size(), 2, a.optionWord("target"));
    return s;
}

} // namespace

void addPlanetScript(script::Registry& registry)
{
    // Each combo's maximum is its count minus one, so the size field takes 0..4.
    choiceSetter(
        registry, "planet_size", kSizes - 1,
        [](SaveImage& image, int p, int v, SetResult&, Questions&) {
            requireKindPlanet(image, p);
            setSize(image, p, v);
        },
        ownRecord);
    choiceSetter(
        registry, "gravity", kGravities - 1,
        [](SaveImage& image, int p, int v, SetResult&, Questions&) {
            requireKindPlanet(image, p);
            setGravity(image, p, v);
        },
        ownRecord);
    choiceSetter(
        registry, "minerals", kMineralLevels - 1,
        [](SaveImage& image, int p, int v, SetResult&, Questions&) {
            requireKindPlanet(image, p);
            setMinerals(image, p, v);
        },
        ownRecord);
    // Claims every colony record as well as the planet's, and the note shows the base food as it
    // stands after setClimate has run.
    choiceSetter(
        registry, "climate", kClimates - 1,
        [](SaveImage& image, int p, int v, SetResult& r, Questions&) {
            requireKindPlanet(image, p);
            setClimate(image, p, v);
            r.notes.push_back("base food " + std::to_string(planetView(image, p).baseFood));
        },
        [](const SaveImage&, int p) {
            return std::vector<Region>{script::regionOf<PlanetRecord>(p), script::regionOf<ColonyRecord>(-1)};
        });
    // The maximum of 11 lets the runner pass codes 1..3, 8 and 9; specialEntry maps them to entry
    // 0, whose code 0 differs, so they are refused. For example code 8 gives entry 0, code 0, and
    // an error; code 0 gives entry 0 and passes.
    choiceSetter(
        registry, "special", 11,
        [](SaveImage& image, int p, int code, SetResult& r, Questions&) {
            requireKindPlanet(image, p);
            const int entry = specialEntry(code);
            if (specialCode(entry) != code)
                throw ScriptError("special " + std::to_string(code) + ": a planet takes 0, 4, 5, 6, 7, 10 or 11");
            setSpecialEntry(image, p, entry);
            // The note reads the system's special back because the planet's special can change it;
            // the field claims all planet, star and leader records for that reason.
            const int star = planetView(image, p).star;
            r.notes.push_back("system " + std::to_string(star) + " has special "
                + std::to_string(record<StarRecord>(std::as_const(image), star).get(StarRecord::kSpecial)));
        },
        [](const SaveImage&, int) {
            return std::vector<Region>{script::regionOf<PlanetRecord>(-1), script::regionOf<StarRecord>(-1),
                script::regionOf<LeaderRecord>(-1)};
        });
    registry.field("planet", "special").meaning = "special code: 0 none, 4 gold, 5 gems, 6 natives, 7 splinter colony, "
                                                  "10 ancient artefacts, 11 Vandor artefacts";
    choiceSetter(
        registry, "kind", 3,
        [](SaveImage& image, int p, int kind, SetResult& r, Questions& questions) {
            // The combo's entry 0 would delete the planet and renumber the table, which belongs to
            // its own command.
            if (kind == PlanetRecord::kEmpty)
                throw ScriptError("kind 0 removes the planet: use `planet delete`");
            // The colony is remembered beforehand so the notes can tell whether the change removed
            // it.
            const int colony = planetView(image, p).colony;
            // False from changeKind is only an error when the kind still differs; asking for the
            // kind the planet already has returns false without being a refusal.
            if (!changeKind(image, p, kind, questions) && planetView(image, p).kind != kind)
                throw ScriptError(planetText(p) + " keeps its kind: the question was declined");
            // The colony is gone when the change removed it; if it remains on a belt or giant, it
            // is reported as an outpost.
            if (colony >= 0 && planetView(image, p).colony < 0)
                r.notes.push_back("colony " + std::to_string(colony) + " removed");
            else if (colony >= 0 && kind != PlanetRecord::kPlanet)
                r.notes.push_back("colony " + std::to_string(colony) + " is an outpost");
        },
        [](const SaveImage&, int) { return planetsAndColonies(); });
    registry.field("planet", "kind").meaning
        = "1 asteroid belt, 2 gas giant, 3 planet; a colony asks to become an outpost";
    numberSetter(registry, "base_food", Number::BaseFood);
    numberSetter(registry, "landscape", Number::Landscape);

    // Built by hand rather than through choiceSetter: any nonzero value means enriched, and the
    // flag is toggled only when it differs, so setting the current state writes nothing.
    FieldAccess soil;
    soil.name = "soil_enriched";
    soil.min = 0;
    soil.max = 1;
    soil.meaning = "1: soil enrichment done (bit 1 of flags); the base food follows";
    soil.get
        = [](const SaveImage& image, int p, int) { return Value{std::int64_t{planetView(image, p).soilEnriched}}; };
    soil.set = [](SaveImage& image, int p, int, const Value& v, Questions&) {
        requireKindPlanet(image, p);
        if (planetView(image, p).soilEnriched != (std::get<std::int64_t>(v) != 0))
            toggleSoilEnrichment(image, p);
        return SetResult{Value{std::int64_t{planetView(image, p).soilEnriched}}, false,
            {"base food " + std::to_string(planetView(image, p).baseFood)}};
    };
    soil.touches = ownRecord;
    registry.addField("planet", std::move(soil));

    // Without a setter the field can only be read; -1 is the value maximumPopulation gives when
    // size or climate lie outside their tables.
    FieldAccess maximum;
    maximum.name = "maximum_population";
    maximum.min = -1;
    maximum.max = 255;
    maximum.meaning = "maximum population of the colony on the planet (owner's abilities and research), read only";
    maximum.get = [](const SaveImage& image, int p, int) { return Value{std::int64_t{maximumPopulation(image, p)}}; };
    registry.addField("planet", std::move(maximum));

    registry.add({
        "planet create",
        "a new planet of KIND in a free orbit of a system, in the first free planet record",
        {script::integer("STAR", 0, kMaxStars - 1, "star system"), script::integer("ORBIT", 0, kOrbits - 1, "orbit"),
            script::integer("KIND", 1, 3, "1 asteroid belt, 2 gas giant, 3 planet")},
        [](SaveImage& image, const Args& a, Questions&) {
            // Star, orbit and record checks all run before createPlanet, so each refusal names its
            // reason; a -1 from createPlanet after them means no planet record is free.
            const int star = a.index("STAR");
            const int orbit = a.index("ORBIT");
            if (!isStar(image, star))
                throw ScriptError("star " + std::to_string(star) + " is not in use");
            if (isBlackHole(image, star))
                throw ScriptError("star " + std::to_string(star) + " is a black hole");
            if (planetAt(image, star, orbit) >= 0)
                throw ScriptError("orbit " + std::to_string(orbit) + " of star " + std::to_string(star) + " is taken");
            const int planet = createPlanet(image, star, orbit, a.index("KIND"));
            if (planet < 0)
                throw ScriptError("no planet record is free");
            return Outcome{{}, {"created " + planetText(planet)}};
        },
        [](const SaveImage&, const Args& a) {
            return std::vector<Region>{
                script::regionOf<PlanetRecord>(-1), script::regionOf<StarRecord>(a.index("STAR"))};
        },
    });
    registry.add({
        "planet delete",
        "remove a planet (and its colony, when the question is answered ok); the planets are renumbered",
        {script::integer("P", 0, kMaxPlanets - 1, "planet")},
        [](SaveImage& image, const Args& a, Questions& questions) {
            // A declined question ends the command with a note rather than an error, and the image
            // stays unchanged.
            const int planet = a.index("P");
            requirePlanet(image, planet);
            if (!deletePlanet(image, planet, questions))
                return Outcome{{}, {planetText(planet) + " kept: the deletion was cancelled"}};
            return Outcome{{}, {"planets renumbered"}};
        },
        [](const SaveImage&, const Args&) { return planetsAndColonies(); },
    });
    registry.add({
        "planet auto",
        "automatic planet changes: planet counts, orbit rules and property rules with their targets",
        {script::option("min", 0, 5, "planets per system at least (left off: no count rule)"),
            script::option("max", 0, 5, "planets per system at most (5 when left off)"),
            script::flag("reroll", "draw every count anew between min and max"),
            script::flag("keep", "keep systems with more than max planets"),
            script::flag("remove-colonies-for-count", "thinning out may remove colonised planets"),
            script::option("count-target", countTargets(), "systems of the count rule (all when left off)"),
            script::option("orbit", script::pairWords(kOrbitFrom, kOrbitTo), "FROM:TO orbit rule (left off: none)"),
            script::flag("remove-colonies-for-orbit", "the orbit rule may remove colonies"),
            script::option("orbit-target", orbitTargets(), "systems or planets of the orbit rule (all when left off)"),
            script::option("size", propertyWords(kSizes, false), "FROM:TO, 0 tiny .. 4 huge, all, random"),
            script::option("gravity", propertyWords(kGravities, false), "FROM:TO, 0 low .. 2 high, all, random"),
            script::option(
                "minerals", propertyWords(kMineralLevels, false), "FROM:TO, 0 ultra poor .. 4 ultra rich, all, random"),
            script::option("special", propertyWords(kSpecialEntries, true), "FROM:TO special codes, all, random"),
            script::option("climate", propertyWords(kClimates, false), "FROM:TO, 0 toxic .. 9 gaia, all, random"),
            script::option("soil", {"set", "clear", "invert"}, "soil enrichment of every planet reached"),
            script::flag("keep-base-food", "leave the base food as it is"),
            script::option("target", propertyTargets(), "planets of the property rules (all when left off)"),
            script::option("current", 0, kMaxStars - 1, "the current system of the targets named current")},
        [](SaveImage& image, const Args& a, Questions&) {
            const AutoSettings settings = autoSettings(image, a);
            // Without --current the value is -1, passed on for the targets named current.
            const int current = a.option("current") ? static_cast<int>(*a.option("current")) : -1;
            const bool changed = runAutomaticChanges(image, settings, current, programRandom());
            return Outcome{{}, {changed ? "planets changed" : "nothing changed"}};
        },
        [](const SaveImage&, const Args&) { return planetsAndColonies(); },
    });
    registry.add({
        "planet wipe",
        "remove every planet, colony and capital; the systems stay",
        {},
        [](SaveImage& image, const Args&, Questions&) {
            // The command is the answer to the wipe's question.
            ScriptedAnswers yes{Answer::Yes};
            // The runner's Questions argument is not used here.
            deleteAllPlanets(image, yes);
            return Outcome{};
        },
        [](const SaveImage&, const Args&) { return planetsAndColonies(); },
    });
    registry.add({
        "planet copy",
        "copy a planet onto others (they keep their places)",
        {script::integer("SOURCE", 0, kMaxPlanets - 1, "planet to copy"),
            script::list("TARGETS", 0, kMaxPlanets - 1, true, "planets to overwrite, in this order"),
            script::flag("keep-colonies", "targets keep their colonies"),
            script::flag("move-colony", "the source's colony moves to the first target that takes it")},
        [](SaveImage& image, const Args& a, Questions&) {
            const int source = a.index("SOURCE");
            // Every index is checked before copyPlanet runs, so a bad source or target throws
            // before anything in the image is written.
            requirePlanet(image, source);
            if (!canCopyFrom(image, source))
                throw ScriptError(planetText(source) + " has no kind to copy");
            std::vector<int> targets;
            for (const std::int64_t t : a.list()) {
                requirePlanet(image, static_cast<int>(t));
                targets.push_back(static_cast<int>(t));
            }
            // --move-colony needs a colony or outpost on the source; without the flag a source
            // that has none is accepted.
            if (a.flag("move-colony") && !canMoveColony(image, source))
                throw ScriptError(planetText(source) + " carries no colony or outpost to move");
            // The options are passed in the order keep-colonies, move-colony; the targets are
            // overwritten in the order they were listed.
            copyPlanet(image, source, targets, {a.flag("keep-colonies"), a.flag("move-colony")});
            return Outcome{};
        },
        [](const SaveImage&, const Args&) { return planetsAndColonies(); },
    });
}

} // namespace kesr::planets
