/*
 * Registers the star systems page's tools as script commands: automation, wiping, lane commands,
 * and the hero and splinter-colony specials. Rule options are parsed here. ruleWords lists every
 * FROM:TO word an option accepts, and ruleOf splits the chosen word at its colon and maps each
 * side to a value index through entryOf. Each command checks its systems with requireSystem and
 * then changes the image inside withLanes, so the page's OK step runs once after the last command
 * of a script. The region functions tell the script layer which tables each command may reach.
 */
#include "galaxy/GalaxyToolsScript.h"

#include <optional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "galaxy/GalaxyAuto.h"
#include "galaxy/GalaxyOps.h"
#include "galaxy/GalaxyPending.h"
#include "map/Lanes.h"
#include "galaxy/Pickers.h"
#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"

namespace kesr::galaxy {

namespace {

using script::Args;
using script::Outcome;
using script::Region;
using script::ScriptError;

// The values of a rule as a script names them; the special by its code.
std::vector<std::string> valueNames(int values, bool specials)
{
    // Entry v is named by its number or, for specials, by the code that kAutoSpecialCodes holds at
    // position v.
    std::vector<std::string> names;
    for (int v = 0; v < values; ++v)
        names.push_back(std::to_string(specials ? kAutoSpecialCodes[static_cast<std::size_t>(v)] : v));
    return names;
}

// "FROM:TO" for every value or "all" on the left, every value or "random" on the right.
std::vector<std::string> ruleWords(int values, bool specials)
{
    const std::vector<std::string> names = valueNames(values, specials);
    // "all" is offered only as a source and "random" only as a target.
    std::vector<std::string> from = names;
    from.push_back("all");
    std::vector<std::string> to = names;
    to.push_back("random");
    std::vector<std::string> words;
    // (values + 1) squared words; with 3 values, 16 words, from "0:0" to "all:random".
    for (const std::string& f : from)
        for (const std::string& t : to)
            words.push_back(f + ":" + t);
    return words;
}

// The position of `word` in `names`, or `fallback` when it is not there.
int entryOf(const std::vector<std::string>& names, const std::string& word, int fallback)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == word)
            return static_cast<int>(i);
    return fallback;
}

AutoRule ruleOf(const Args& args, const char* name, int values, bool specials)
{
    const std::optional<std::string> word = args.optionWord(name);
    // An option left out turns its rule off.
    if (!word)
        return AutoRule::off(values);
    const std::size_t colon = word->find(':');
    const std::vector<std::string> names = valueNames(values, specials);
    // "all" and "random" are not among the names, so both fall back to `values`, the entry past
    // the last value. Example with 3 values: "1:random" gives {3, 1, 3} and "all:2" gives {3, 3,
    // 2}.
    return {values, entryOf(names, word->substr(0, colon), values), entryOf(names, word->substr(colon + 1), values)};
}

void requireSystem(const SaveImage& image, int star)
{
    // The range is tested before inUse, so the record lookup never sees an index outside the
    // table; black holes are refused as well.
    if (star < 0 || star >= starCount(image) || !StarRecord::inUse(image, star))
        throw ScriptError("star " + std::to_string(star) + " is not in use");
    if (starView(image, star).blackHole())
        throw ScriptError("star " + std::to_string(star) + " is a black hole");
}

std::vector<std::string> laneTargets()
{
    // "all" followed by every index 0..kMaxStars-1, so kMaxStars + 1 words. A word is accepted
    // whether or not that star is in use; requireSystem checks that afterwards.
    std::vector<std::string> words{"all"};
    for (int i = 0; i < kMaxStars; ++i)
        words.push_back(std::to_string(i));
    return words;
}

template <class Field>
Region fieldRegion(const Field& field)
{
    // A region covering one field of a record, by its offset and width.
    return {field.offset, field.width()};
}

// The star records (sizes, types, specials, lane bits, wormholes) and the ships the
// page's OK step puts into orbit.
std::vector<Region> stars(const SaveImage&, const Args&)
{
    // The star records and ships the OK step may reach, for the lane commands.
    return {script::regionOf<StarRecord>(-1), script::regionOf<ShipRecord>(-1)};
}

// A special may release a hero (leaders) or mark a planet for a splinter colony.
std::vector<Region> starsLeadersAndPlanets(const SaveImage&, const Args&)
{
    return {script::regionOf<StarRecord>(-1), script::regionOf<LeaderRecord>(-1), script::regionOf<PlanetRecord>(-1),
        script::regionOf<ShipRecord>(-1)};
}

// Every table the galaxy holds, with the counts of the tables it empties.
std::vector<Region> wholeGalaxy(const SaveImage&, const Args&)
{
    // Includes the count fields, because wiping empties their tables.
    return {script::regionOf<StarRecord>(-1), script::regionOf<PlanetRecord>(-1), script::regionOf<ColonyRecord>(-1),
        script::regionOf<NebulaRecord>(-1), script::regionOf<ShipRecord>(-1), script::regionOf<PlayerRecord>(-1),
        script::regionOf<LeaderRecord>(-1), fieldRegion(ImageRecord::kStarCount), fieldRegion(ImageRecord::kPlanetCount),
        fieldRegion(ImageRecord::kColonyCount), fieldRegion(GalaxyRecord::kNebulaCount)};
}

} // namespace

void addGalaxyToolsScript(script::Registry& registry)
{
    registry.add({
        "galaxy auto", "change size, type and special of many systems by from:to rules",
        {script::option("size", ruleWords(kSizeValues, false), "FROM:TO, 0 large .. 2 small, all, random"),
            script::option("type", ruleWords(kTypeValues, false), "FROM:TO, 0 blue-white .. 5 brown, all, random"),
            script::option("special", ruleWords(kSpecialValues, true), "FROM:TO special codes, all, random"),
            script::flag("convert-black-holes", "turn every black hole into a star first")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const AutoRules rules{ruleOf(a, "size", kSizeValues, false), ruleOf(a, "type", kTypeValues, false),
                ruleOf(a, "special", kSpecialValues, true), a.flag("convert-black-holes")};
            Outcome outcome;
            // programRandom feeds the "random" targets; the count that comes back is of star
            // records changed.
            const int changed = withLanes(
                image, q, [&](LaneList& lanes) { return applyAutomation(image, rules, programRandom(), lanes); });
            outcome.notes.push_back(std::to_string(changed) + " star records changed");
            return outcome;
        },
        starsLeadersAndPlanets,
    });
    registry.add({
        "galaxy wipe", "remove every system, planet, colony and nebula",
        {},
        [](SaveImage& image, const Args&, Questions& q) {
            // The lambda takes the lane list but marks nothing; the OK step still follows.
            withLanes(image, q, [&](LaneList&) { wipeGalaxy(image); });
            return Outcome{};
        },
        wholeGalaxy,
    });
    registry.add({
        "lanes recompute", "work out the blocked lanes of one system, or of all",
        {script::word("I", laneTargets(), "a system, or all")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const std::string& which = a.word("I");
            // Only "all" or a listed index reaches this point, so std::stoi cannot fail on the
            // word.
            if (which != "all")
                requireSystem(image, std::stoi(which));
            withLanes(image, q, [&](LaneList&) {
                if (which == "all")
                    recomputeAllLanes(image);
                else
                    recomputeLanes(image, std::stoi(which));
            });
            return Outcome{};
        },
        stars,
    });
    registry.add({
        "lanes release", "free every lane",
        {},
        [](SaveImage& image, const Args&, Questions& q) {
            withLanes(image, q, [&](LaneList&) { releaseAllLanes(image); });
            return Outcome{};
        },
        stars,
    });
    registry.add({
        "lanes set", "mark the lane from system I to system J blocked or free (I's bit only)",
        {script::integer("I", 0, kMaxStars - 1, "system"), script::integer("J", 0, kMaxStars - 1, "other system"),
            script::word("state", {"blocked", "free"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int from = a.index("I");
            const int to = a.index("J");
            // Both ends must be systems in use that are not black holes.
            requireSystem(image, from);
            requireSystem(image, to);
            if (from == to)
                throw ScriptError("a system has no lane to itself");
            withLanes(image, q, [&](LaneList&) { setLaneBits(image, from, {{to, a.word("state") == "blocked", false}}); });
            return Outcome{};
        },
        stars,
    });
    registry.add({
        "star hero", "make a leader the hero waiting in a system",
        {script::integer("I", 0, kMaxStars - 1, "system"), script::integer("LEADER", 0, kPickerLeaders - 1, "leader")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int star = a.index("I");
            const int leader = a.index("LEADER");
            requireSystem(image, star);
            // Checked before the change, so a refused leader leaves the image untouched.
            if (!heroEligible(image, leader))
                throw ScriptError("leader " + std::to_string(leader) + " works for a civilization or is dead");
            withLanes(image, q, [&](LaneList&) { setHero(image, star, leader); });
            return Outcome{};
        },
        starsLeadersAndPlanets,
    });
    registry.add({
        "star splinter", "put a system's splinter colony on the planet in an orbit",
        {script::integer("I", 0, kMaxStars - 1, "system"), script::integer("ORBIT", 0, kPickerOrbits - 1, "orbit")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int star = a.index("I");
            const int orbit = a.index("ORBIT");
            requireSystem(image, star);
            // The orbit must hold a planet without a colony; otherwise the script ends before
            // anything changes.
            if (!splinterEligible(image, star, orbit))
                throw ScriptError("orbit " + std::to_string(orbit) + " holds no planet without a colony");
            withLanes(image, q, [&](LaneList&) { setSplinterColony(image, star, orbit); });
            return Outcome{};
        },
        starsLeadersAndPlanets,
    });
}

} // namespace kesr::galaxy
