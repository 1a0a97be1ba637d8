/*
 * Registers the research page's script commands and two player fields with a script registry. Each
 * command lambda first checks the player through playerOf, checks what its parameter bounds cannot
 * (for example whether an id in range names a real field), calls the research operations and
 * returns an Outcome. The two marking commands end with normaliseTree so each area's "next" field
 * follows the new marks. Every command and field names the player's own record as the region it
 * touches.
 */
#include "research/ResearchScript.h"

#include <algorithm>
#include <string>

#include "records/PlayerRecord.h"
#include "research/ResearchOps.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"

namespace kesr::research {

namespace {

using script::Args;
using script::Outcome;
using script::Region;
using script::ScriptError;

// The touched-region list of every command here: the one PlayerRecord region of player P.
std::vector<Region> ownRecord(const SaveImage&, const Args& a)
{
    return {script::regionOf<PlayerRecord>(a.index("P"))};
}

// Each command calls this before touching the image, so the player check made by requirePlayer
// comes before any change.
int playerOf(const SaveImage& image, const Args& a)
{
    const int p = a.index("P");
    script::requirePlayer(image, p);
    return p;
}

// Maps the STATUS word to a status byte; "none", like any other word, gives kNotResearchable.
std::uint8_t markOf(const std::string& word)
{
    return word == "researched" ? kResearched : word == "researchable" ? kResearchable : kNotResearchable;
}

} // namespace

void addResearchScript(script::Registry& registry)
{
    // The bounds come from the record layout: P is 0..capacity - 1 and T is 0..count - 1 of the
    // technology status array, so an out-of-range number is refused before a lambda runs.
    const int lastPlayer = PlayerRecord::kLayout.capacity - 1;
    const script::Param player = script::integer("P", 0, lastPlayer, "player");
    const int lastTechnology = PlayerRecord::kTechStatus.count - 1;

    // F excludes kFirstFieldId and kLastFieldId themselves; an id inside that range that is no
    // field still reaches setFieldStatus, whose false result becomes the error below.
    registry.add({"research P field", "mark a research field; the tree is then normalised as OK does",
        {player, script::integer("F", kFirstFieldId + 1, kLastFieldId - 1, "research field id"),
            script::word("STATUS", {"researched", "researchable", "none"})},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = playerOf(image, a);
            const int field = a.index("F");
            if (!setFieldStatus(image, p, field, markOf(a.word("STATUS"))))
                throw ScriptError(std::to_string(field) + " is no research field of areas 0..7");
            // A new mark can leave an area's "next" field out of step with its first researchable
            // field, so the tree is rebuilt after every mark.
            normaliseTree(image, p);
            return Outcome{};
        },
        ownRecord});

    registry.add({"research P tech", "mark a technology; the tree is then normalised as OK does",
        {player, script::integer("T", 0, lastTechnology, "technology number"),
            script::word("STATUS", {"researched", "researchable", "none"})},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = playerOf(image, a);
            const int technology = a.index("T");
            if (!setTechnologyStatus(image, p, technology, markOf(a.word("STATUS"))))
                throw ScriptError("technology " + std::to_string(technology) + " is not in the research tree");
            normaliseTree(image, p);
            return Outcome{};
        },
        ownRecord});

    registry.add({"research P current", "the current research field and technology",
        {player, script::integer("FIELD", kFirstFieldId + 1, kLastFieldId - 1, "research field id"),
            script::integer("TECH", 0, lastTechnology, "technology number, one of the field's")},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = playerOf(image, a);
            const int field = a.index("FIELD");
            const int technology = a.index("TECH");
            // The list is empty for an id that is no research field, so the same call serves as
            // the field check.
            const std::vector<int> technologies = technologiesOf(field);
            if (technologies.empty())
                throw ScriptError(std::to_string(field) + " is no research field of areas 0..7");
            // The message lists the field's technologies separated by ", ", so the user sees which
            // numbers TECH may take.
            if (std::find(technologies.begin(), technologies.end(), technology) == technologies.end()) {
                std::string listed;
                for (int t : technologies)
                    listed += (listed.empty() ? "" : ", ") + std::to_string(t);
                throw ScriptError("technology " + std::to_string(technology) + " is not one of field "
                    + std::to_string(field) + "'s (" + listed + ")");
            }
            // By now the technology is one of the field's, so setCurrentResearch keeps it rather
            // than taking the field's first.
            setCurrentResearch(image, p, field, technology);
            return Outcome{};
        },
        ownRecord});

    registry.add({"research P hyper", "the hyper-advanced level of an area as the page shows it",
        {player, script::integer("AREA", 0, kResearchAreas - 1, "research area"),
            script::integer("LEVEL", 0, 255, "level as shown: 0 and 1 store the first step")},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = playerOf(image, a);
            // The level goes through commitHyperLevel as text, the same path as a typed value:
            // shown 0 or 1 store 0, and LEVEL 5 stores 4.
            commitHyperLevel(image, p, a.index("AREA"), std::to_string(a.integer("LEVEL")));
            Outcome out;
            // The level is read back after the commit, so the note prices the step just set: a
            // stored 4 reports hyperCost(4).
            out.notes.push_back("player " + std::to_string(p) + ": the next step of area "
                + std::to_string(a.integer("AREA")) + " costs "
                + std::to_string(hyperCost(hyperLevel(image, p, a.index("AREA")))) + " RP");
            return out;
        },
        ownRecord});

    // The points setter sends the value through numberText into commitResearchPoints, the text
    // path of the page. boundedResult passes on the corrected value and whether it was corrected,
    // which clamps = true announces to callers.
    script::FieldAccess& points = registry.field("player", "research_points");
    points.clamps = true;
    points.set = [](SaveImage& image, int p, int, const script::Value& v, Questions&) {
        return script::boundedResult(commitResearchPoints(image, p, script::numberText(v)));
    };
    points.touches = [](const SaveImage&, int p) { return std::vector{script::regionOf<PlayerRecord>(p)}; };

    script::FieldAccess& level = registry.field("player", "hyper_level");
    level.meaning = "hyper-advanced level of areas 0..7 as stored (the page shows level + 1)";
    // The setter keeps the field's own getter so it can report the value as stored after the
    // write. It stores the level directly, without the shown-level shift, and always reports it as
    // uncorrected. std::get requires an integer Value.
    level.set = [get = level.get](SaveImage& image, int p, int area, const script::Value& v, Questions&) {
        setHyperLevel(image, p, area, static_cast<int>(std::get<std::int64_t>(v)));
        return script::SetResult{get(image, p, area), false, {}};
    };
    level.touches = [](const SaveImage&, int p) { return std::vector{script::regionOf<PlayerRecord>(p)}; };
}

} // namespace kesr::research
