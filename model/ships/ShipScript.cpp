#include "ships/ShipScript.h"

#include <algorithm>
#include <array>
#include <string>

#include "records/ColonyRecord.h"
#include "records/LeaderRecord.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"
#include "ships/ShipScriptParts.h"
#include "script/RecordFields.h"

namespace kesr::ships {

namespace {

using script::number;

using scriptparts::ownRecord;
using scriptparts::requireShip;
using scriptparts::shipText;

using script::FieldAccess;
using script::Region;
using script::SetResult;
using script::Value;


// A ship with the leader table (commander changes, removal and reset touch both).
std::vector<Region> withLeaders(int ship)
{
    return {script::regionOf<ShipRecord>(ship), script::regionOf<LeaderRecord>(-1)};
}

// A list of the page: a value outside 0..max is refused before the setter runs.
template <class Choose>
void choiceSetter(script::Registry& registry, const char* name, std::int64_t min, std::int64_t max, Choose choose)
{
    FieldAccess& f = registry.field("ship", name);
    f.min = min;
    f.max = max;
    f.clamps = false;
    f.set = [choose, get = f.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        SetResult r{Value{}, false, {}};
        choose(image, s, static_cast<int>(number(v)), r);
        r.stored = get(image, s, 0);
        return r;
    };
    f.touches = ownRecord;
}

void numberSetter(script::Registry& registry, const char* name, Number which)
{
    FieldAccess& f = registry.field("ship", name);
    f.clamps = true;
    f.set = [which](SaveImage& image, int s, int, const Value& v, Questions&) {
        return script::boundedResult(commitNumber(image, s, which, script::numberText(v)));
    };
    f.touches = ownRecord;
}

void designSetter(script::Registry& registry, const char* name, Design which)
{
    choiceSetter(registry, name, 0, designEntries(which) - 1,
        [which](SaveImage& image, int s, int v, SetResult&) { setDesign(image, s, which, v); });
}

} // namespace

void addShipScript(script::Registry& registry)
{
    FieldAccess& name = registry.field("ship", "name");
    name.set = [get = name.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        const std::string& text = std::get<std::string>(v);
        commitName(image, s, text);
        SetResult r{get(image, s, 0), false, {}};
        if (std::get<std::string>(r.stored) != text)
            r.notes.push_back("cut to 15 characters");
        return r;
    };
    name.touches = ownRecord;

    designSetter(registry, "hull_size", Design::Hull);
    designSetter(registry, "drive", Design::Drive);
    designSetter(registry, "armour", Design::Armour);
    designSetter(registry, "shield", Design::Shield);
    designSetter(registry, "computer", Design::Computer);

    choiceSetter(registry, "owner", 0, 14, [](SaveImage& image, int s, int owner, SetResult& r) {
        if (ownerPosition(owner, civilizations(image)) < 0)
            throw script::ScriptError("owner " + std::to_string(owner) + " is no civilization of this game");
        const ShipDesign before = design(image, s);
        setOwner(image, s, owner);
        const ShipDesign after = design(image, s);
        if (after.type != before.type)
            r.notes.push_back(shipText(s) + " becomes a military ship");
        if (after.owner == before.owner)
            return;
        const int level = record<ShipRecord>(std::as_const(image), s).get(ShipRecord::kCrewLevel);
        r.notes.push_back(shipText(s) + " has crew level " + std::to_string(level));
    });
    registry.field("ship", "owner").meaning = "0..n-1 a civilization, 8 Antaraner, 9 guardian, 10..14 monsters; "
                                               "the crew follows a crew bonus, non-players' ships are military";
    choiceSetter(registry, "ship_type", 0, 4, [](SaveImage& image, int s, int type, SetResult& r) {
        const int owner = design(image, s).owner;
        setShipType(image, s, type);
        if (design(image, s).owner != owner)
            r.notes.push_back(shipText(s) + " now belongs to civilization 0");
    });
    choiceSetter(registry, "builder", 0, 14, [](SaveImage& image, int s, int builder, SetResult&) {
        if (ownerPosition(builder, civilizations(image)) < 0)
            throw script::ScriptError("builder " + std::to_string(builder) + " is no civilization of this game");
        setBuilder(image, s, builder);
    });
    choiceSetter(registry, "crew_level", 0, kMaxCrewLevel, [](SaveImage& image, int s, int level, SetResult& r) {
        const int bonus = crewBonus(image, s) ? 1 : 0;
        if (level - bonus < 0 || level - bonus >= kCrewPositions)
            throw script::ScriptError(bonus ? "the owner's crews start one level higher: 1..4" : "crew level 0..3");
        chooseCrew(image, s, level - bonus);
        r.notes.push_back("crew experience " + std::to_string(design(image, s).experience));
    });
    FieldAccess& commander = registry.field("ship", "commander");
    commander.min = -1;
    commander.max = LeaderRecord::kLayout.capacity - 1;
    commander.clamps = false;
    commander.meaning = "leader commanding the ship, -1 for none; a civilization's ship hires him";
    commander.set = [get = commander.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        const int leader = static_cast<int>(number(v));
        if (!setCommander(image, s, leader, true))
            throw script::ScriptError("leader " + std::to_string(leader) + " is no living ship officer");
        return SetResult{get(image, s, 0), false, {}};
    };
    commander.touches = [](const SaveImage&, int) {
        return std::vector<Region>{script::regionOf<ShipRecord>(-1), script::regionOf<LeaderRecord>(-1)};
    };
    numberSetter(registry, "crew_experience", Number::Experience);
    numberSetter(registry, "picture", Number::Picture);
    numberSetter(registry, "build_cost", Number::BuildCost);

    registry.add({
        "ship new", "a new ship in the first free record: a copy of the ship given by copy= (without its commander), else \"Schiff 000\"",
        {script::option("copy", 0, kShips - 1, "the ship to copy")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            const int from = a.option("copy") ? static_cast<int>(*a.option("copy")) : -1;
            if (from >= 0)
                requireShip(image, from);
            const int made = newShip(image, from);
            if (made < 0)
                throw script::ScriptError("the ship table is full");
            return script::Outcome{{std::to_string(made)}, {"new " + shipText(made)}};
        },
        [](const SaveImage&, const script::Args&) { return std::vector<Region>{script::regionOf<ShipRecord>(-1)}; },
    });
    registry.add({
        "ship remove", "remove a ship: its commander is released, its build-list entry goes",
        {script::integer("S", 0, kShips - 1, "ship")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            removeShip(image, a.index("S"));
            return script::Outcome{};
        },
        [](const SaveImage&, const script::Args& a) {
            std::vector<Region> r = withLeaders(a.index("S"));
            r.push_back(script::regionOf<ColonyRecord>(-1));
            return r;
        },
    });
    registry.add({
        "ship move", "move a ship in hyperspace or leaving to map position X, Y",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("X", -32768, 32767, "map x"),
            script::integer("Y", -32768, 32767, "map y")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            if (!moveShip(image, a.index("S"), a.index("X"), a.index("Y")))
                throw script::ScriptError(shipText(a.index("S")) + " is not in hyperspace or leaving");
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship orbit", "move a ship in orbit to system STAR",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("STAR", 0, kSystems - 1, "star system")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            if (!orbitShip(image, a.index("S"), a.index("STAR")))
                throw script::ScriptError(shipText(a.index("S")) + " is not in orbit, or system "
                    + std::to_string(a.index("STAR")) + " is not in use");
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship commander", "give ship S commander LEADER (-1 for none); --no-hire leaves the leader's record",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("LEADER", -1, 66, "leader, -1 none"),
            script::flag("no-hire", "store the leader in the ship only")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            if (!setCommander(image, a.index("S"), a.index("LEADER"), !a.flag("no-hire")))
                throw script::ScriptError("leader " + std::to_string(a.index("LEADER")) + " is no living ship officer");
            return script::Outcome{};
        },
        [](const SaveImage&, const script::Args&) {
            return std::vector<Region>{script::regionOf<ShipRecord>(-1), script::regionOf<LeaderRecord>(-1)};
        },
    });
    registry.add({
        "ship weapon", "fit slot SLOT: WEAPON (0 empties it), COUNT, ARC 0..4 and exactly the modifications listed (1..14)",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("SLOT", 0, kWeaponSlots - 1, "weapon slot"),
            script::integer("WEAPON", 0, kWeapons - 1, "weapon"), script::integer("COUNT", 0, 99, "weapons"),
            script::integer("ARC", 0, kArcs - 1, "firing arc"),
            script::list("MODS", 1, kModifications, false, "modifications")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            const int s = a.index("S");
            const int slot = a.index("SLOT");
            const int weapon = a.index("WEAPON");
            requireShip(image, s);
            const Enabling e = enabling(weapon);
            const std::vector<std::int64_t>& mods = a.list();
            for (const std::int64_t m : mods)
                if (!e.boxes[static_cast<std::size_t>(m - 1)])
                    throw script::ScriptError("weapon " + std::to_string(weapon) + " takes no modification " + std::to_string(m));
            if (std::count(mods.begin(), mods.end(), 1) && std::count(mods.begin(), mods.end(), 2))
                throw script::ScriptError("modifications 1 and 2 exclude each other");
            Remembered kept = remember(image, s, slot);
            kept.modifications = 0;
            chooseWeapon(image, s, slot, weapon, a.index("ARC"), kept);
            if (weapon != 0) {
                commitCount(image, s, slot, std::to_string(a.index("COUNT")));
                chooseArc(image, s, slot, a.index("ARC"));
            }
            // Exactly the modifications listed.
            for (int box = 0; box < kModifications; ++box)
                if (e.boxes[static_cast<std::size_t>(box)])
                    tickModification(image, s, slot, box, std::count(mods.begin(), mods.end(), box + 1) > 0, kept);
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship special", "add or remove special system CODE (1..38); a ship carries eight at most",
        {script::integer("S", 0, kShips - 1, "ship"), script::word("WHAT", {"add", "remove"}, "add or remove"),
            script::integer("CODE", 1, kSpecialSystems, "special system")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            const int s = a.index("S");
            const int code = a.index("CODE");
            requireShip(image, s);
            const std::array<int, kSpecialLists> list = specialList(image, s);
            const auto has = std::find(list.begin(), list.end(), code);
            if (a.word("WHAT") == "add") {
                if (has != list.end())
                    throw script::ScriptError(shipText(s) + " carries special system " + std::to_string(code) + " already");
                const auto slot = std::find(list.begin(), list.end(), 0);
                if (slot == list.end())
                    throw script::ScriptError(shipText(s) + " carries eight special systems");
                chooseSpecial(image, s, static_cast<int>(slot - list.begin()), code);
            } else {
                if (has == list.end())
                    throw script::ScriptError(shipText(s) + " carries no special system " + std::to_string(code));
                chooseSpecial(image, s, static_cast<int>(has - list.begin()), 0);
            }
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
}

} // namespace kesr::ships
