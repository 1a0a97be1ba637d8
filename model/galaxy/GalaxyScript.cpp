#include "galaxy/GalaxyScript.h"

#include <string>

#include "records/ImageRecord.h"
#include "core/LanguageTable.h"
#include "galaxy/GalaxyOps.h"
#include "galaxy/GalaxyPending.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"

namespace kesr::galaxy {

namespace {

using script::number;
using script::Args;
using script::FieldAccess;
using script::Outcome;
using script::Region;
using script::ScriptError;
using script::SetResult;
using script::Value;

// The name a new system takes, as the page gives it.
const std::string& newSystemName()
{
    static const std::string name = [] {
        LanguageTable texts;
        texts.build(1);
        return texts.text(kNewSystemText);
    }();
    return name;
}


void requireStar(const SaveImage& image, int star)
{
    if (!elementOfRow(image, star).isStar())
        throw ScriptError("star " + std::to_string(star) + " is not in use (systems 0.."
            + std::to_string(starCount(image) - 1) + " are)");
}

// Everything a change that moves or removes systems may reach: counts, planets,
// colonies, capitals, heroes, commanders and ships in orbit.
std::vector<Region> wholeImage(const SaveImage&, const Args&) { return {script::regionOf<ImageRecord>(0)}; }
std::vector<Region> wholeImageOf(const SaveImage&, int) { return {script::regionOf<ImageRecord>(0)}; }

// A change of one system's bytes, and what the OK step after it may reach:
// every system's wormhole and lanes, ships in orbit.
std::vector<Region> starsAndShips()
{
    return {script::regionOf<StarRecord>(-1), script::regionOf<ShipRecord>(-1)};
}

const char* flagWord(PlayerFlag flag) { return flag == PlayerFlag::Visited ? "visited" : "info"; }

void addOperations(script::Registry& registry)
{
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
            if (before >= (nebula ? kMaxNebulae : kMaxStars))
                throw ScriptError(nebula ? "the galaxy holds " + std::to_string(kMaxNebulae) + " nebulae already"
                                         : "the galaxy holds " + std::to_string(kMaxStars) + " systems already");
            withLanes(image, q, [&](LaneList& lanes) { return addElement(image, element, newSystemName(), lanes, q); });
            Outcome out;
            out.notes.push_back(std::string(nebula ? "nebula " : "star ") + std::to_string(before) + " added");
            return out;
        },
        wholeImage});

    registry.add({"star remove", "remove a system with its planets and colonies (the questions: answer yes|no)", {star},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            requireStar(image, i);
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
            if (partner == i)
                throw ScriptError("star " + std::to_string(i) + " cannot lead to itself");
            if (partner >= 0)
                requireStar(image, partner);
            withLanes(image, q, [&](LaneList&) { return setWormhole(image, i, partner, a.optionWord("ADJUST").has_value()); });
            return Outcome{};
        },
        [](const SaveImage&, const Args&) { return starsAndShips(); }});

    registry.add({"star special", "the special of a system by its code; what the old one held is released",
        {star, script::word("CODE", {"0", "2", "3", "4", "5", "6", "7", "8", "10", "11"}, "special code")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            requireStar(image, i);
            const int entry = specialEntry(std::stoi(a.word("CODE")));
            withLanes(image, q, [&](LaneList&) { return setSpecialEntry(image, i, entry); });
            return Outcome{};
        },
        wholeImage});

    registry.add({"star flag", "switch a player's flag of a system (left off on|off: the other way round)",
        {star, script::integer("PLAYER", 0, kMaxPlayers - 1, "player"),
            script::word("FLAG", {"visited", "info"}), script::optionalWord("STATE", {"on", "off"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int i = a.index("I");
            const int player = a.index("PLAYER");
            requireStar(image, i);
            const PlayerFlag flag = a.word("FLAG") == "visited" ? PlayerFlag::Visited : PlayerFlag::ExtraInfo;
            auto isOn = [&] {
                const StarView view = starView(image, i);
                return (((flag == PlayerFlag::Visited ? view.visited : view.extraInfo) >> player) & 1) != 0;
            };
            const auto state = a.optionWord("STATE");
            Outcome out;
            if (!state || (*state == "on") != isOn()) {
                if (!withLanes(image, q, [&](LaneList&) { return toggleFlag(image, i, player, flag); }))
                    throw ScriptError("player " + std::to_string(player) + " is not in use");
            }
            out.notes.push_back("star " + std::to_string(i) + ": " + flagWord(flag) + " of player " + std::to_string(player)
                + (isOn() ? " on" : " off"));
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
                    const int bits = flag == PlayerFlag::Visited ? view.visited : view.extraInfo;
                    if ((bits >> player) & 1)
                        continue;
                    if (!withLanes(image, q, [&](LaneList&) { return toggleFlag(image, i, player, flag); }))
                        throw ScriptError("player " + std::to_string(player) + " is not in use");
                    ++changed;
                }
            }
            return Outcome{{}, {std::to_string(changed) + " flags of player " + std::to_string(player) + " set"}};
        },
        [](const SaveImage&, const Args&) { return starsAndShips(); }});

    registry.add({"galaxy size", "a new size factor; relative: every position scales with it",
        {script::integer("F", kMinFactor, kMaxFactor, "size factor"), script::optionalWord("RELATIVE", {"relative"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            withLanes(image, q, [&](LaneList& lanes) {
                return setGalaxySize(image, a.index("F"), a.optionWord("RELATIVE").has_value(), lanes);
            });
            return Outcome{};
        },
        wholeImage});
}

void addFields(script::Registry& registry)
{
    FieldAccess& name = registry.field("star", "name");
    name.set = [get = name.get](SaveImage& image, int star, int, const Value& v, Questions& q) {
        requireStar(image, star);
        withLanes(image, q, [&](LaneList&) { setName(image, star, std::get<std::string>(v)); });
        return SetResult{get(image, star, 0), false, {}};
    };
    name.touches = [](const SaveImage&, int) { return starsAndShips(); };

    for (const auto& [table, field, axis] : {std::tuple{"star", "x", Axis::X}, std::tuple{"star", "y", Axis::Y},
             std::tuple{"nebula", "x", Axis::X}, std::tuple{"nebula", "y", Axis::Y}}) {
        FieldAccess& f = registry.field(table, field);
        const bool nebula = std::string(table) == "nebula";
        f.min = 0;
        f.clamps = true;
        f.meaning = std::string(axis == Axis::X ? "X" : "Y") + " position in map units, within the galaxy";
        f.set = [nebula, axis = axis](SaveImage& image, int index, int, const Value& v, Questions& q) {
            if (!nebula)
                requireStar(image, index);
            const Element element{nebula ? Element::Kind::Nebula : Element::Kind::Star, index};
            return script::boundedResult(withLanes(image, q, [&](LaneList& lanes) {
                return commitPosition(image, element, axis, script::numberText(v), lanes);
            }));
        };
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
    type.clamps = false;
    type.meaning = "0 blue-white .. 5 brown, 6 black hole (its planets go: answer yes|no)";
    type.set = [get = type.get](SaveImage& image, int star, int, const Value& v, Questions& q) {
        requireStar(image, star);
        const int wanted = static_cast<int>(number(v));
        withLanes(image, q, [&](LaneList& lanes) { return setStarType(image, star, wanted, lanes, q); });
        if (number(get(image, star, 0)) != wanted)
            throw ScriptError("star " + std::to_string(star) + " keeps its planets (the question was answered no)");
        return SetResult{get(image, star, 0), false, {}};
    };
    type.touches = wholeImageOf;

    FieldAccess& size = registry.field("star", "star_size");
    size.min = 0;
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
    form.set = [get = form.get](SaveImage& image, int nebula, int, const Value& v, Questions& q) {
        withLanes(image, q, [&](LaneList&) { return setNebulaForm(image, nebula, static_cast<int>(number(v))); });
        return SetResult{get(image, nebula, 0), false, {}};
    };
    form.touches = [](const SaveImage&, int nebula) {
        std::vector<Region> regions = starsAndShips();
        regions.push_back(script::regionOf<NebulaRecord>(nebula));
        return regions;
    };
}

} // namespace

void addGalaxyScript(script::Registry& registry)
{
    addOperations(registry);
    addFields(registry);
}

} // namespace kesr::galaxy
