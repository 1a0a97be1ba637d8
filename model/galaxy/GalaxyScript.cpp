/*
 * Registers the star systems page as script commands and settable fields. Each command and each
 * field setter checks its indices first and throws a ScriptError before anything changes. It then
 * makes its change inside withLanes, so marked lanes collect in the script's shared PendingLanes
 * and the page's OK step runs once, after the last of them. Every registration also names the
 * regions of the image the change may reach. addGalaxyScript adds the operations, then the field
 * setters, then the tools.
 */
#include "galaxy/GalaxyScript.h"

#include <optional>
#include <string>
#include <vector>

#include "core/LanguageTable.h"
#include "core/Random.h"
#include "galaxy/GalaxyAuto.h"
#include "galaxy/GalaxyOps.h"
#include "galaxy/GalaxyPending.h"
#include "galaxy/Pickers.h"
#include "map/Lanes.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/ImageRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/PlayerRecord.h"
#include "records/ShipRecord.h"
#include "records/StarRecord.h"
#include "script/RecordFields.h"
#include "script/RuleWords.h"

namespace kesr::galaxy {

namespace {

using script::Args;
using script::FieldAccess;
using script::number;
using script::Outcome;
using script::Region;
using script::ScriptError;
using script::SetResult;
using script::Value;

// The name a new system takes, as the page gives it.
const std::string& newSystemName()
{
    // Looked up once, on the first command that adds an element, and kept for the rest of the run;
    // every new star gets this same name.
    static const std::string name = [] {
        LanguageTable texts;
        texts.build(1);
        return texts.text(kNewSystemText);
    }();
    return name;
}

void requireStar(const SaveImage& image, int star)
{
    // Goes by the row's element rather than by the index range alone, so a row that holds no star
    // is refused; the message names the range a script may use.
    if (!elementOfRow(image, star).isStar())
        throw ScriptError("star " + std::to_string(star) + " is not in use (systems 0.."
            + std::to_string(starCount(image) - 1) + " are)");
}

// Everything a change that moves or removes systems may reach: counts, planets,
// colonies, capitals, heroes, commanders and ships in orbit.
std::vector<Region> wholeImage(const SaveImage&, const Args&) { return {script::regionOf<ImageRecord>(0)}; }
// The same region as wholeImage, in the form a field's touches takes (the image and the field's
// index).
std::vector<Region> wholeImageOf(const SaveImage&, int) { return {script::regionOf<ImageRecord>(0)}; }

// A change of one system's bytes, and what the OK step after it may reach:
// every system's wormhole and lanes, ships in orbit.
std::vector<Region> starsAndShips() { return {script::regionOf<StarRecord>(-1), script::regionOf<ShipRecord>(-1)}; }

// The word the note of `star flag` prints, matching the FLAG word the command accepts.
const char* flagWord(PlayerFlag flag) { return flag == PlayerFlag::Visited ? "visited" : "info"; }

void addOperations(script::Registry& registry)
{
    // The index parameter shared by the star commands; the parser bounds it by the table size
    // only, so each command still checks that the star is in use.
    const script::Param star = script::integer("I", 0, kMaxStars - 1, "star system");

    registry.add({"star add", "a new system, black hole or nebula at (20, 20)",
        {script::word("KIND", {"system", "black-hole", "nebula"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            const std::string& kind = a.word("KIND");
            const NewElement element = kind == "system" ? NewElement::System
                : kind == "black-hole"                  ? NewElement::BlackHole
                                                        : NewElement::Nebula;
            const bool nebula = element == NewElement::Nebula;
            const int before = nebula ? nebulaCount(image) : starCount(image);
            // Checked here so that a full table ends the script with an error, before addElement
            // can tell the user through the questions and return none.
            if (before >= (nebula ? kMaxNebulae : kMaxStars))
                throw ScriptError(nebula ? "the galaxy holds " + std::to_string(kMaxNebulae) + " nebulae already"
                                         : "the galaxy holds " + std::to_string(kMaxStars) + " systems already");
            // The row addElement returns is not used; the note takes the element's index as the
            // count before adding.
            withLanes(image, q, [&](LaneList& lanes) { return addElement(image, element, newSystemName(), lanes, q); });
            Outcome out;
            // With an empty star table, the first new star is reported as "star 0 added".
            out.notes.push_back(std::string(nebula ? "nebula " : "star ") + std::to_string(before) + " added");
            return out;
        },
        wholeImage});

    registry.add({"star remove", "remove a system with its planets and colonies (the questions: answer yes|no)", {star},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            requireStar(image, i);
            // removeRow asks before deleting the planets; none back means the question was
            // answered no and nothing was removed, which the script treats as an error.
            const auto next = withLanes(image, q, [&](LaneList& lanes) { return removeRow(image, i, lanes, q); });
            if (!next)
                throw ScriptError("star " + std::to_string(i) + " keeps its planets (the question was answered no)");
            return Outcome{};
        },
        wholeImage});

    registry.add({"star wormhole", "link the wormhole of a system (-1: none); adjust: the partners follow",
        {star, script::integer("PARTNER", -1, kMaxStars - 1, "partner system, -1 for none"),
            script::optionalWord("ADJUST", {"adjust"}, "as the box beside the wormhole")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            const int partner = a.index("PARTNER");
            requireStar(image, i);
            // Refused outright here, whereas setWormhole would only leave a system linked to
            // itself unchanged.
            if (partner == i)
                throw ScriptError("star " + std::to_string(i) + " cannot lead to itself");
            // -1 unlinks and needs no check; any other partner must be a star in use.
            if (partner >= 0)
                requireStar(image, partner);
            withLanes(image, q,
                [&](LaneList&) { return setWormhole(image, i, partner, a.optionWord("ADJUST").has_value()); });
            return Outcome{};
        },
        [](const SaveImage&, const Args&) { return starsAndShips(); }});

    registry.add({"star special", "the special of a system by its code; what the old one held is released",
        {star, script::word("CODE", {"0", "2", "3", "4", "5", "6", "7", "8", "10", "11"}, "special code")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            requireStar(image, i);
            // The CODE words leave out 1 and 9, which specialEntry shows as entry 0, so every
            // accepted code maps to its own entry; std::stoi cannot fail on these words.
            const int entry = specialEntry(std::stoi(a.word("CODE")));
            withLanes(image, q, [&](LaneList&) { return setSpecialEntry(image, i, entry); });
            return Outcome{};
        },
        wholeImage});

    registry.add({"star flag", "switch a player's flag of a system (left off on|off: the other way round)",
        {star, script::integer("PLAYER", 0, kMaxPlayers - 1, "player"), script::word("FLAG", {"visited", "info"}),
            script::optionalWord("STATE", {"on", "off"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            const int player = a.index("PLAYER");
            requireStar(image, i);
            const PlayerFlag flag = a.word("FLAG") == "visited" ? PlayerFlag::Visited : PlayerFlag::ExtraInfo;
            // Read anew from the star record on each call, so the note after the toggle shows the
            // flag as stored.
            auto isOn = [&] {
                const StarView view = starView(image, i);
                return (((flag == PlayerFlag::Visited ? view.visited : view.extraInfo) >> player) & 1) != 0;
            };
            const auto state = a.optionWord("STATE");
            Outcome out;
            // Without STATE the flag flips; with STATE it is toggled only when it differs.
            // Example: "on" with the player's bit already set toggles nothing, and the note still
            // says on.
            if (!state || (*state == "on") != isOn()) {
                // toggleFlag answers false for a player not in use, which ends the script with an
                // error.
                if (!withLanes(image, q, [&](LaneList&) { return toggleFlag(image, i, player, flag); }))
                    throw ScriptError("player " + std::to_string(player) + " is not in use");
            }
            out.notes.push_back("star " + std::to_string(i) + ": " + flagWord(flag) + " of player "
                + std::to_string(player) + (isOn() ? " on" : " off"));
            return out;
        },
        [](const SaveImage&, const Args&) { return starsAndShips(); }});

    registry.add({"galaxy reveal", "mark every system visited by a player, with its extra information",
        {script::integer("PLAYER", 0, kMaxPlayers - 1, "player")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int player = a.index("PLAYER");
            int changed = 0;
            for (int i = 0; i < starCount(image); ++i) {
                const StarView view = starView(image, i);
                for (const PlayerFlag flag : {PlayerFlag::Visited, PlayerFlag::ExtraInfo}) {
                    // Bits already set are skipped, so each toggle only sets a flag and a second
                    // run reports 0.
                    const int bits = flag == PlayerFlag::Visited ? view.visited : view.extraInfo;
                    if ((bits >> player) & 1)
                        continue;
                    // Each toggle goes through withLanes on its own; within a script they share
                    // one PendingLanes, so the OK step still runs once.
                    if (!withLanes(image, q, [&](LaneList&) { return toggleFlag(image, i, player, flag); }))
                        throw ScriptError("player " + std::to_string(player) + " is not in use");
                    ++changed;
                }
            }
            // The first member is left empty; the note counts the flags set, at most two per
            // system.
            return Outcome{{}, {std::to_string(changed) + " flags of player " + std::to_string(player) + " set"}};
        },
        [](const SaveImage&, const Args&) { return starsAndShips(); }});

    registry.add({"galaxy size", "a new size factor; relative: every position scales with it",
        {script::integer("F", kMinFactor, kMaxFactor, "size factor"), script::optionalWord("RELATIVE", {"relative"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            // The parameter bounds the factor to 5..100; the false that setGalaxySize returns for
            // an unchanged factor is not reported.
            withLanes(image, q, [&](LaneList& lanes) {
                return setGalaxySize(image, a.index("F"), a.optionWord("RELATIVE").has_value(), lanes);
            });
            return Outcome{};
        },
        wholeImage});
}

void addFields(script::Registry& registry)
{
    // The registry already holds a getter for this field; each setter below captures it by copy
    // and reports the value as stored, not as typed.
    FieldAccess& name = registry.field("star", "name");
    name.set = [get = name.get](SaveImage& image, int star, int, const Value& v, Questions& q) {
        requireStar(image, star);
        withLanes(image, q, [&](LaneList&) { setName(image, star, std::get<std::string>(v)); });
        // Read back, so a name cut to 14 characters is returned cut.
        return SetResult{get(image, star, 0), false, {}};
    };
    name.touches = [](const SaveImage&, int) { return starsAndShips(); };

    // One setter per table and axis: star x, star y, nebula x and nebula y.
    for (const auto& [table, field, axis] : {std::tuple{"star", "x", Axis::X}, std::tuple{"star", "y", Axis::Y},
             std::tuple{"nebula", "x", Axis::X}, std::tuple{"nebula", "y", Axis::Y}}) {
        FieldAccess& f = registry.field(table, field);
        const bool nebula = std::string(table) == "nebula";
        f.min = 0;
        // Values are brought into range rather than refused; commitPosition bounds the position by
        // the galaxy.
        f.clamps = true;
        f.meaning = std::string(axis == Axis::X ? "X" : "Y") + " position in map units, within the galaxy";
        f.set = [nebula, axis = axis](SaveImage& image, int index, int, const Value& v, Questions& q) {
            // Only stars are checked here; a nebula index goes to commitPosition as given.
            if (!nebula)
                requireStar(image, index);
            const Element element{nebula ? Element::Kind::Nebula : Element::Kind::Star, index};
            return script::boundedResult(withLanes(image, q,
                [&](LaneList& lanes) { return commitPosition(image, element, axis, script::numberText(v), lanes); }));
        };
        // A moved star's lanes and ships in orbit may change; a nebula also changes its own
        // record.
        f.touches = [nebula](const SaveImage&, int index) {
            std::vector<Region> regions = starsAndShips();
            if (nebula)
                regions.push_back(script::regionOf<NebulaRecord>(index));
            return regions;
        };
    }

    FieldAccess& type = registry.field("star", "star_type");
    type.min = 0;
    type.max = StarRecord::kBlackHole;
    // Not clamped: a type outside 0..kBlackHole is refused, not brought into range.
    type.clamps = false;
    type.meaning = "0 blue-white .. 5 brown, 6 black hole (its planets go: answer yes|no)";
    type.set = [get = type.get](SaveImage& image, int star, int, const Value& v, Questions& q) {
        requireStar(image, star);
        const int wanted = static_cast<int>(number(v));
        withLanes(image, q, [&](LaneList& lanes) { return setStarType(image, star, wanted, lanes, q); });
        // setStarType gives false both when the type was already the wanted one and when the user
        // declined deleting planets; reading the type back tells these apart, since only a decline
        // leaves a different type.
        if (number(get(image, star, 0)) != wanted)
            throw ScriptError("star " + std::to_string(star) + " keeps its planets (the question was answered no)");
        return SetResult{get(image, star, 0), false, {}};
    };
    // Turning a system into a black hole deletes planets and colonies and clears capitals, so the
    // whole image may change.
    type.touches = wholeImageOf;

    FieldAccess& size = registry.field("star", "star_size");
    size.min = 0;
    // Sizes run 0..kStarSizes-1 and are refused outside that range.
    size.max = StarRecord::kStarSizes - 1;
    size.clamps = false;
    size.set = [get = size.get](SaveImage& image, int star, int, const Value& v, Questions& q) {
        requireStar(image, star);
        withLanes(image, q, [&](LaneList&) { return setStarSize(image, star, static_cast<int>(number(v))); });
        return SetResult{get(image, star, 0), false, {}};
    };
    size.touches = [](const SaveImage&, int) { return starsAndShips(); };

    FieldAccess& form = registry.field("nebula", "form");
    form.min = 0;
    form.max = NebulaRecord::kForms - 1;
    form.clamps = false;
    // There is no in-use check: the form is stored for whatever nebula index the script names.
    form.set = [get = form.get](SaveImage& image, int nebula, int, const Value& v, Questions& q) {
        withLanes(image, q, [&](LaneList&) { return setNebulaForm(image, nebula, static_cast<int>(number(v))); });
        return SetResult{get(image, nebula, 0), false, {}};
    };
    // Like a nebula position: its own record plus what the OK step may reach.
    form.touches = [](const SaveImage&, int nebula) {
        std::vector<Region> regions = starsAndShips();
        regions.push_back(script::regionOf<NebulaRecord>(nebula));
        return regions;
    };
}

// ---- the tools of the page: automation, wiping, star lanes, the hero and
// splinter-colony specials; a script that used one ends with the page's OK step too

// The values of a rule as a script names them; the special by its code.
std::vector<std::string> valueNames(int values, bool specials)
{
    // Specials are named by their codes from kAutoSpecialCodes; sizes and types by their
    // positions.
    return specials ? script::valueNames(kAutoSpecialCodes) : script::valueNames(values);
}

std::vector<std::string> ruleWords(int values, bool specials)
{
    // The words the option accepts, built from the same names that ruleOf later matches against.
    return script::ruleWords(valueNames(values, specials));
}

AutoRule ruleOf(const Args& args, const char* name, int values, bool specials)
{
    const std::vector<std::string> names = valueNames(values, specials);
    // Gives none when the option was left out, and the rule is then off.
    const auto entries = script::ruleEntries(args, name, names, names);
    return entries ? AutoRule{values, entries->first, entries->second} : AutoRule::off(values);
}

void requireSystem(const SaveImage& image, int star)
{
    // Stricter than requireStar: the index must lie in the table, the record must be in use, and
    // the star may not be a black hole. The range is tested first, so inUse never sees an index
    // outside the table.
    if (star < 0 || star >= starCount(image) || !StarRecord::inUse(image, star))
        throw ScriptError("star " + std::to_string(star) + " is not in use");
    if (starView(image, star).blackHole())
        throw ScriptError("star " + std::to_string(star) + " is a black hole");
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
        script::regionOf<LeaderRecord>(-1), fieldRegion(ImageRecord::kStarCount),
        fieldRegion(ImageRecord::kPlanetCount), fieldRegion(ImageRecord::kColonyCount),
        fieldRegion(GalaxyRecord::kNebulaCount)};
}

void addTools(script::Registry& registry)
{
    registry.add({
        "galaxy auto",
        "change size, type and special of many systems by from:to rules",
        {script::option("size", ruleWords(kSizeValues, false), "FROM:TO, 0 large .. 2 small, all, random"),
            script::option("type", ruleWords(kTypeValues, false), "FROM:TO, 0 blue-white .. 5 brown, all, random"),
            script::option("special", ruleWords(kSpecialValues, true), "FROM:TO special codes, all, random"),
            script::flag("convert-black-holes", "turn every black hole into a star first")},
        [](SaveImage& image, const Args& a, Questions& q) {
            // The three rules and the black-hole flag go to applyAutomation together.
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
        "galaxy wipe",
        "remove every system, planet, colony and nebula",
        {},
        [](SaveImage& image, const Args&, Questions& q) {
            // The lambda takes the lane list but marks nothing; the OK step still follows.
            withLanes(image, q, [&](LaneList&) { wipeGalaxy(image); });
            return Outcome{};
        },
        wholeGalaxy,
    });
    registry.add({
        "lanes recompute",
        "work out the blocked lanes of one system, or of all",
        {script::word("I", script::wordAndNumbers("all", kMaxStars), "a system, or all")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const std::string& which = a.word("I");
            // The parser accepts only "all" or a star index, so std::stoi cannot fail on the word.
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
        "lanes release",
        "free every lane",
        {},
        [](SaveImage& image, const Args&, Questions& q) {
            withLanes(image, q, [&](LaneList&) { releaseAllLanes(image); });
            return Outcome{};
        },
        stars,
    });
    registry.add({
        "lanes set",
        "mark the lane from system I to system J blocked or free (I's bit only)",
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
            withLanes(image, q, [&](LaneList&) {
                setLaneBits(image, from, {{to, a.word("state") == "blocked", false}});
            });
            return Outcome{};
        },
        stars,
    });
    registry.add({
        "star hero",
        "make a leader the hero waiting in a system",
        {script::integer("I", 0, kMaxStars - 1, "system"), script::integer("LEADER", 0, kPickerLeaders - 1, "leader")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int star = a.index("I");
            const int leader = a.index("LEADER");
            requireSystem(image, star);
            // Checked before the change, so a leader who works for a civilization or is dead
            // leaves the image untouched.
            if (!heroEligible(image, leader))
                throw ScriptError("leader " + std::to_string(leader) + " works for a civilization or is dead");
            withLanes(image, q, [&](LaneList&) { setHero(image, star, leader); });
            return Outcome{};
        },
        starsLeadersAndPlanets,
    });
    registry.add({
        "star splinter",
        "put a system's splinter colony on the planet in an orbit",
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

} // namespace

void addGalaxyScript(script::Registry& registry)
{
    // Operations come first, then fields, then tools; each adds its own entries to the registry.
    addOperations(registry);
    addFields(registry);
    addTools(registry);
}

} // namespace kesr::galaxy
