/*
 * Registers the ship commands and ship fields of the script registry in three groups: navigation,
 * the ships page, and the batch changes with damage and repairs. Each setter checks the ship's
 * state with the tests the dialogs use and calls the model function the dialog calls. It then
 * reads the stored value back through the field's getter, so the result shows what the rules kept,
 * and notes report side effects such as a new position or crew level. Every field and command also
 * declares in `touches` the record regions it may write: its own ship record, every ship, the
 * leader table or the colonies. A ScriptError thrown by a check ends the command with its message.
 */
#include "ships/ShipScript.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/ColonyRecord.h"
#include "records/LeaderRecord.h"
#include "records/ShipRecord.h"
#include "records/StarRecord.h"
#include "script/RecordFields.h"
#include "ships/ShipAuto.h"
#include "ships/ShipDamage.h"
#include "ships/ShipMisc.h"
#include "ships/ShipNavigation.h"
#include "ships/ShipOps.h"

namespace kesr::ships {

namespace {

using script::Args;
using script::FieldAccess;
using script::number;
using script::Outcome;
using script::Region;
using script::ScriptError;
using script::SetResult;
using script::Value;

// ---- shared by the rows below: how a ship is named in messages, the check that
// it is in use, and its own record as the bytes a setter may change

std::string shipText(int ship) { return "ship " + std::to_string(ship); }

// A record that isListed rejects, such as a free one, is refused with its index in the message.
void requireShip(const SaveImage& image, int ship)
{
    if (!isListed(image, ship))
        throw script::ScriptError(shipText(ship) + " is not in use");
}

// The region of this ship's record alone. Setters that may also reach other ships, the leader
// table or colonies declare wider regions instead.
std::vector<script::Region> ownRecord(const SaveImage&, int ship) { return {script::regionOf<ShipRecord>(ship)}; }

// ---- the navigation and miscellaneous values: `ship navigate` and the setters

const std::vector<std::string> kStatusWords{"orbit", "hyperspace", "leaving"};

// Reads the status without an in-use check; its caller runs requireShip first.
int statusOf(const SaveImage& image, int ship) { return record<ShipRecord>(image, ship).get(ShipRecord::kStatus); }

// Uses the dialog's own enabling, so the script refuses a system or status change exactly where
// the dialog greys the lists out.
void requireChoosable(const SaveImage& image, int ship)
{
    if (!navigationEnabling(image, ship).systemAndStatus)
        throw script::ScriptError(shipText(ship) + " is being built or destroyed: its system and status stay");
}

// The same test for position, speed, flight time and navigator, which the dialog disables for a
// ship in orbit. `what` only fills the message.
void requireTravelling(const SaveImage& image, int ship, const char* what)
{
    if (!navigationEnabling(image, ship).fields)
        throw script::ScriptError(shipText(ship) + " is in orbit: its " + what + " come from its system and fleet");
}

// What a status change stored besides, for the notes.
void statusNotes(const SaveImage& image, int ship, const NavigationValues& before, std::vector<std::string>& notes)
{
    // Compares the values read after the change with those taken before and adds a note only for
    // what moved. A status change that stored nothing else adds no note.
    const NavigationValues after = navigationValues(image, ship);
    if (after.x != before.x || after.y != before.y)
        notes.push_back(shipText(ship) + " stands at " + std::to_string(after.x) + ", " + std::to_string(after.y));
    if (after.speed != before.speed || after.flightTime != before.flightTime)
        notes.push_back(shipText(ship) + " has speed " + std::to_string(after.speed) + " and flight time "
            + std::to_string(after.flightTime));
}

// A number the navigation dialog takes, clamped by its rule.
void navigationSetter(script::Registry& registry, const char* name, NavigationNumber which, const char* meaning)
{
    // These numbers are clamped, not refused: commitNavigation holds the typed number inside its
    // range, and boundedResult passes on whether it was corrected.
    FieldAccess& f = registry.field("ship", name);
    f.clamps = true;
    f.meaning = meaning;
    // The int after the ship is the element index of a field with several values; these
    // single-value fields ignore it.
    f.set = [which](SaveImage& image, int s, int, const Value& v, Questions&) {
        requireTravelling(image, s, "position, speed and flight time");
        return script::boundedResult(commitNavigation(image, s, which, script::numberText(v)));
    };
    f.touches = ownRecord;
}

// A box of the dialogs: the value 0 or 1 is stored by ticking it when it differs.
template <class Allowed, class Toggle>
void boxSetter(script::Registry& registry, const char* name, Allowed allowed, Toggle toggle)
{
    // With clamping off, a value outside min 0 and max 1 is refused before the setter runs.
    FieldAccess& f = registry.field("ship", name);
    f.min = 0;
    f.max = 1;
    f.clamps = false;
    // get is copied into the lambda when the setter is made, so the getter must already be on the
    // field at that point.
    f.set = [allowed, toggle, get = f.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        allowed(image, s);
        // The toggle flips the stored box, so it is called only when the current state and the
        // wanted one differ. Setting 1 on a box that reads 1 writes nothing; setting 0 on it flips
        // it once.
        if ((number(get(image, s, 0)) == 1) != (number(v) == 1))
            toggle(image, s);
        // corrected stays false because the value is never adjusted, only stored or refused.
        return SetResult{get(image, s, 0), false, {}};
    };
    f.touches = ownRecord;
}

// The design date set as a turn.
SetResult setTurn(SaveImage& image, int s, std::int64_t turn)
{
    // The turn goes through the dialog's text path. The turn that resulted is read back from
    // miscValues, so a clamped input shows its clamped turn.
    const BoundedResult r = commitDesignTurn(image, s, std::to_string(turn));
    return SetResult{std::int64_t{miscValues(image, s).turn}, r.corrected, {}};
}

void addNavigationFields(script::Registry& registry)
{
    // The meaning texts only describe each range to the user; the range itself is applied inside
    // commitNavigation.
    navigationSetter(registry, "x", NavigationNumber::X, "X position in map units, 0..galaxy width; not in orbit");
    navigationSetter(registry, "y", NavigationNumber::Y, "Y position in map units, 0..galaxy height; not in orbit");
    navigationSetter(registry, "speed", NavigationNumber::Speed, "parsecs per turn of the fleet, 0..255; not in orbit");
    navigationSetter(registry, "flight_time", NavigationNumber::FlightTime, "turns to arrival, 1..255; not in orbit");

    // A status is a list choice, 0..2 without clamping, so any other value, the read-only statuses
    // included, is refused.
    FieldAccess& status = registry.field("ship", "status");
    status.min = 0;
    status.max = 2;
    status.clamps = false;
    status.meaning = "0 orbit, 1 hyperspace, 2 leaving (4 destroyed, 6 being built and 3, 5, 7 free are read only); "
                     "entering or leaving orbit stores the proposed speed and flight time";
    status.set = [get = status.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        requireChoosable(image, s);
        // Values are taken before chooseStatus because entering or leaving orbit can move the ship
        // and store a new speed and flight time, which statusNotes then reports.
        const NavigationValues before = navigationValues(image, s);
        SetResult r{Value{}, false, {}};
        // The return value is ignored: choosing the status the ship already has leaves both the
        // record and the notes unchanged.
        chooseStatus(image, s, static_cast<int>(number(v)));
        statusNotes(image, s, before, r.notes);
        r.stored = get(image, s, 0);
        return r;
    };
    status.touches = ownRecord;

    // The navigator box is refused for a ship in orbit like the other travel fields;
    // just_completed has no precondition.
    boxSetter(
        registry, "navigator_in_group",
        [](const SaveImage& image, int s) { requireTravelling(image, s, "navigator and speed"); },
        [](SaveImage& image, int s) { toggleNavigator(image, s); });
    registry.field("ship", "navigator_in_group").meaning = "1: a navigator travels with the fleet; not in orbit";
    boxSetter(
        registry, "just_completed", [](const SaveImage&, int) {},
        [](SaveImage& image, int s) { toggleJustCompleted(image, s); });

    FieldAccess& mission = registry.field("ship", "ai_mission");
    mission.clamps = true;
    mission.set = [](SaveImage& image, int s, int, const Value& v, Questions&) {
        return script::boundedResult(commitAiMission(image, s, script::numberText(v)));
    };
    mission.touches = ownRecord;

    // The setter subtracts kTurnOffset and goes through setTurn, so the clamp applies to the turn
    // range. The value shown is read back as a date through the date getter.
    FieldAccess& date = registry.field("ship", "design_date");
    date.clamps = true;
    date.meaning = "star date of the design times ten, 0..65535 (turn = date - 34999)";
    date.set = [get = date.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        SetResult r = setTurn(image, s, number(v) - kTurnOffset);
        r.stored = get(image, s, 0);
        return r;
    };
    date.touches = ownRecord;

    // Unlike the fields above, which are fetched with registry.field, design_turn is built here
    // with its own getter and registered through addField.
    FieldAccess turn;
    turn.name = "design_turn";
    turn.min = kFirstTurn;
    turn.max = kLastTurn;
    turn.clamps = true;
    turn.meaning = "the turn the design was made, as the miscellaneous dialog shows it (date - 34999)";
    turn.get = [](const SaveImage& image, int s, int) -> Value { return std::int64_t{miscValues(image, s).turn}; };
    turn.set = [](SaveImage& image, int s, int, const Value& v, Questions&) { return setTurn(image, s, number(v)); };
    turn.touches = ownRecord;
    registry.addField("ship", std::move(turn));
}

void addNavigation(script::Registry& registry)
{
    addNavigationFields(registry);
    registry.add({
        "ship navigate",
        "send ship S to system STAR, or to map position X Y; status= changes the status first, speed= sets the fleet "
        "speed last",
        {script::integer("S", 0, kShips - 1, "ship"), script::list("TARGET", -32768, 32767, true, "STAR, or X Y"),
            script::option("status", kStatusWords, "orbit, hyperspace or leaving"),
            script::option("speed", 0, 255, "parsecs per turn of the fleet")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            const int s = a.index("S");
            requireShip(image, s);
            const std::vector<std::int64_t>& target = a.list();
            // One number is a system and two are x and y; more are refused.
            if (target.size() > 2)
                throw script::ScriptError("give a system, or an x and a y");
            // A ship being built or destroyed keeps its system and status; its position may change.
            if (target.size() == 1 || a.optionWord("status"))
                requireChoosable(image, s);
            int next = statusOf(image, s);
            // A status word's position in kStatusWords is the status it stands for (0 orbit, 1
            // hyperspace, 2 leaving), recovered with std::find. Without the option the ship keeps
            // its present status.
            if (const std::optional<std::string> word = a.optionWord("status"))
                next = static_cast<int>(
                    std::find(kStatusWords.begin(), kStatusWords.end(), *word) - kStatusWords.begin());
            // This test and the orbit test below run before anything is written, so a refused
            // command leaves the record as it was.
            if (target.size() == 1 && (target[0] < 0 || !StarRecord::inUse(image, static_cast<int>(target[0]))))
                throw script::ScriptError("system " + std::to_string(target[0]) + " is not in use");
            // The test looks at the status the ship will have, not the one it has. An orbiting
            // ship given status=hyperspace together with x and y passes, while a ship sent into
            // orbit with x, y or speed= is refused.
            if ((target.size() == 2 || a.option("speed")) && next == ShipRecord::kInOrbit)
                throw script::ScriptError(
                    shipText(s) + " goes into orbit: it stands on its system's star at its fleet's speed");

            script::Outcome out;
            const NavigationValues before = navigationValues(image, s);
            // The order matters. chooseStatus runs first because entering or leaving orbit stores
            // the proposed speed and flight time and may move the ship. The system or position is
            // set next, and speed= last, so that it replaces the proposed speed instead of being
            // replaced by it.
            chooseStatus(image, s, next);
            if (target.size() == 1) {
                chooseSystem(image, s, static_cast<int>(target[0]));
            } else {
                // x and y are committed separately, each clamped to the galaxy, and one note
                // covers either correction.
                const BoundedResult x = commitNavigation(image, s, NavigationNumber::X, std::to_string(target[0]));
                const BoundedResult y = commitNavigation(image, s, NavigationNumber::Y, std::to_string(target[1]));
                if (x.corrected || y.corrected)
                    out.notes.push_back("held inside the galaxy");
            }
            // Any correction here is not reported.
            if (const std::optional<std::int64_t> speed = a.option("speed"))
                commitNavigation(image, s, NavigationNumber::Speed, std::to_string(*speed));
            // `before` was taken ahead of the status change, so the notes sum up everything the
            // command moved.
            statusNotes(image, s, before, out.notes);
            return out;
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
}

// ---- the ships page: its fields, the design, the weapons

// A ship with the leader table (commander changes, removal and reset touch both).
std::vector<Region> withLeaders(int ship)
{
    // The leader region uses index -1, as the touches lists in this file do for a table that may
    // be written anywhere.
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
    // r is passed to choose so it can add notes or throw. The stored value is then read back
    // through the getter copied at registration.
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
    // Clamped like the navigation numbers, through commitNumber's range.
    f.clamps = true;
    f.set = [which](SaveImage& image, int s, int, const Value& v, Questions&) {
        return script::boundedResult(commitNumber(image, s, which, script::numberText(v)));
    };
    f.touches = ownRecord;
}

void designSetter(script::Registry& registry, const char* name, Design which)
{
    // The range runs from 0 to designEntries-1, so a value past the last entry is refused.
    choiceSetter(registry, name, 0, designEntries(which) - 1,
        [which](SaveImage& image, int s, int v, SetResult&) { setDesign(image, s, which, v); });
}

void addPage(script::Registry& registry)
{
    FieldAccess& name = registry.field("ship", "name");
    // The value is taken as a string and handed to commitName as typed.
    name.set = [get = name.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        const std::string& text = std::get<std::string>(v);
        commitName(image, s, text);
        SetResult r{get(image, s, 0), false, {}};
        // The note is added whenever the name read back differs from the text given.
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
        // Codes 0..14 pass the list range; ownerPosition then refuses codes that have no entry in
        // this game's owner list, such as a civilization the game does not have.
        if (ownerPosition(owner, civilizations(image)) < 0)
            throw script::ScriptError("owner " + std::to_string(owner) + " is no civilization of this game");
        // The design is read before and after setOwner because it may change the type and the crew
        // level as well, and each change gets its own note.
        const ShipDesign before = design(image, s);
        setOwner(image, s, owner);
        const ShipDesign after = design(image, s);
        if (after.type != before.type)
            r.notes.push_back(shipText(s) + " becomes a military ship");
        // When the owner stays the same, no crew note is given.
        if (after.owner == before.owner)
            return;
        // The crew level is read straight from the record because ShipDesign carries the
        // experience but no crew level.
        const int level = record<ShipRecord>(std::as_const(image), s).get(ShipRecord::kCrewLevel);
        r.notes.push_back(shipText(s) + " has crew level " + std::to_string(level));
    });
    registry.field("ship", "owner").meaning = "0..n-1 a civilization, 8 Antaraner, 9 guardian, 10..14 monsters; "
                                              "the crew follows a crew bonus, non-players' ships are military";
    // A type change may hand a non-player's ship to civilization 0; comparing the owner before and
    // after turns that into a note.
    choiceSetter(registry, "ship_type", 0, 4, [](SaveImage& image, int s, int type, SetResult& r) {
        const int owner = design(image, s).owner;
        setShipType(image, s, type);
        if (design(image, s).owner != owner)
            r.notes.push_back(shipText(s) + " now belongs to civilization 0");
    });
    // The builder uses the same codes and the same check as the owner, but setBuilder changes
    // nothing else.
    choiceSetter(registry, "builder", 0, 14, [](SaveImage& image, int s, int builder, SetResult&) {
        if (ownerPosition(builder, civilizations(image)) < 0)
            throw script::ScriptError("builder " + std::to_string(builder) + " is no civilization of this game");
        setBuilder(image, s, builder);
    });
    choiceSetter(registry, "crew_level", 0, kMaxCrewLevel, [](SaveImage& image, int s, int level, SetResult& r) {
        const int bonus = crewBonus(image, s) ? 1 : 0;
        // The script speaks of the stored level 0..4 and the dialog of list positions 0..3; the
        // crew bonus is the difference. With the bonus, level 1 becomes position 0 and level 0 is
        // refused; without it, level 4 is refused.
        if (level - bonus < 0 || level - bonus >= kCrewPositions)
            throw script::ScriptError(bonus ? "the owner's crews start one level higher: 1..4" : "crew level 0..3");
        // chooseCrew also stores the position's experience threshold, which the note reports.
        chooseCrew(image, s, level - bonus);
        r.notes.push_back("crew experience " + std::to_string(design(image, s).experience));
    });
    FieldAccess& commander = registry.field("ship", "commander");
    commander.min = -1;
    // The upper bound is the leader table's capacity, so any leader index can be named;
    // setCommander decides whether it is a living ship officer.
    commander.max = LeaderRecord::kLayout.capacity - 1;
    commander.clamps = false;
    commander.meaning = "leader commanding the ship, -1 for none; a civilization's ship hires him";
    commander.set = [get = commander.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        const int leader = static_cast<int>(number(v));
        // hire is always true here, so a civilization's ship hires the leader; only the `ship
        // commander` command can store a leader without hiring.
        if (!setCommander(image, s, leader, true))
            throw script::ScriptError("leader " + std::to_string(leader) + " is no living ship officer");
        return SetResult{get(image, s, 0), false, {}};
    };
    // Every ship record is declared because the new commander may leave another ship, and the
    // leader table because his record may change.
    commander.touches = [](const SaveImage&, int) {
        return std::vector<Region>{script::regionOf<ShipRecord>(-1), script::regionOf<LeaderRecord>(-1)};
    };
    numberSetter(registry, "crew_experience", Number::Experience);
    numberSetter(registry, "picture", Number::Picture);
    numberSetter(registry, "build_cost", Number::BuildCost);

    registry.add({
        "ship new",
        "a new ship in the first free record: a copy of the ship given by copy= (without its commander), else \"Schiff "
        "000\"",
        {script::option("copy", 0, kShips - 1, "the ship to copy")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            // Without copy= the index -1 reaches newShip, which then makes a fresh ship. A copy
            // source must be listed, yet newShip copies it only in orbit, in hyperspace or
            // leaving.
            const int from = a.option("copy") ? static_cast<int>(*a.option("copy")) : -1;
            if (from >= 0)
                requireShip(image, from);
            const int made = newShip(image, from);
            // -1 from newShip means no free record.
            if (made < 0)
                throw script::ScriptError("the ship table is full");
            // The new index is returned as the command's value and repeated in a note.
            return script::Outcome{{std::to_string(made)}, {"new " + shipText(made)}};
        },
        [](const SaveImage&, const script::Args&) { return std::vector<Region>{script::regionOf<ShipRecord>(-1)}; },
    });
    registry.add({
        "ship remove",
        "remove a ship: its commander is released, its build-list entry goes",
        {script::integer("S", 0, kShips - 1, "ship")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            removeShip(image, a.index("S"));
            return script::Outcome{};
        },
        [](const SaveImage&, const script::Args& a) {
            // Besides the ship and the leader table, every colony is declared because the
            // build-list entry may sit in any colony of the ship's system.
            std::vector<Region> r = withLeaders(a.index("S"));
            r.push_back(script::regionOf<ColonyRecord>(-1));
            return r;
        },
    });
    registry.add({
        "ship move",
        "move a ship in hyperspace or leaving to map position X, Y",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("X", -32768, 32767, "map x"),
            script::integer("Y", -32768, 32767, "map y")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            // moveShip returns false for a ship in any other state, and that false becomes the
            // error.
            if (!moveShip(image, a.index("S"), a.index("X"), a.index("Y")))
                throw script::ScriptError(shipText(a.index("S")) + " is not in hyperspace or leaving");
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship orbit",
        "move a ship in orbit to system STAR",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("STAR", 0, kSystems - 1, "star system")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            // One message covers both reasons orbitShip may refuse.
            if (!orbitShip(image, a.index("S"), a.index("STAR")))
                throw script::ScriptError(shipText(a.index("S")) + " is not in orbit, or system "
                    + std::to_string(a.index("STAR")) + " is not in use");
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship commander",
        "give ship S commander LEADER (-1 for none); --no-hire leaves the leader's record",
        {script::integer("S", 0, kShips - 1, "ship"), script::integer("LEADER", -1, 66, "leader, -1 none"),
            script::flag("no-hire", "store the leader in the ship only")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            requireShip(image, a.index("S"));
            // --no-hire passes hire false, leaving the leader's own record as it was.
            if (!setCommander(image, a.index("S"), a.index("LEADER"), !a.flag("no-hire")))
                throw script::ScriptError("leader " + std::to_string(a.index("LEADER")) + " is no living ship officer");
            return script::Outcome{};
        },
        [](const SaveImage&, const script::Args&) {
            // Like the commander field, this command may reach any ship and the leader table.
            return std::vector<Region>{script::regionOf<ShipRecord>(-1), script::regionOf<LeaderRecord>(-1)};
        },
    });
    registry.add({
        "ship weapon",
        "fit slot SLOT: WEAPON (0 empties it), COUNT, ARC 0..4 and exactly the modifications listed (1..14)",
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
            // Modification numbers 1..14 are box indices 0..13. A number whose box the weapon
            // disables is refused before anything is written.
            for (const std::int64_t m : mods)
                if (!e.boxes[static_cast<std::size_t>(m - 1)])
                    throw script::ScriptError(
                        "weapon " + std::to_string(weapon) + " takes no modification " + std::to_string(m));
            // Checked here, before any write, so that tickModification's own handling of the pair
            // never has to choose between them.
            if (std::count(mods.begin(), mods.end(), 1) && std::count(mods.begin(), mods.end(), 2))
                throw script::ScriptError("modifications 1 and 2 exclude each other");
            // The remembered word is cleared so that chooseWeapon's clean-up cannot bring back the
            // slot's old modifications. The loop below then sets or clears every enabled box.
            // Example: for a weapon enabling boxes 0 and 2, with MODS 3, box 0 is unticked and box
            // 2 ticked.
            Remembered kept = remember(image, s, slot);
            kept.modifications = 0;
            chooseWeapon(image, s, slot, weapon, a.index("ARC"), kept);
            // Weapon 0 empties the slot, so count and arc are written only for a real weapon.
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
        "ship special",
        "add or remove special system CODE (1..38); a ship carries eight at most",
        {script::integer("S", 0, kShips - 1, "ship"), script::word("WHAT", {"add", "remove"}, "add or remove"),
            script::integer("CODE", 1, kSpecialSystems, "special system")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            const int s = a.index("S");
            const int code = a.index("CODE");
            requireShip(image, s);
            // The eight entries hold the fitted codes, with 0 for an unused entry.
            const std::array<int, kSpecialLists> list = specialList(image, s);
            const auto has = std::find(list.begin(), list.end(), code);
            if (a.word("WHAT") == "add") {
                if (has != list.end())
                    throw script::ScriptError(
                        shipText(s) + " carries special system " + std::to_string(code) + " already");
                // An add takes the first unused entry; when none is left the ship already carries
                // eight.
                const auto slot = std::find(list.begin(), list.end(), 0);
                if (slot == list.end())
                    throw script::ScriptError(shipText(s) + " carries eight special systems");
                chooseSpecial(image, s, static_cast<int>(slot - list.begin()), code);
            } else {
                if (has == list.end())
                    throw script::ScriptError(shipText(s) + " carries no special system " + std::to_string(code));
                // Removing stores 0 in the entry that shows the code.
                chooseSpecial(image, s, static_cast<int>(has - list.begin()), 0);
            }
            return script::Outcome{};
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
}

// ---- the automatic changes, repairs and the damage fields

constexpr int kOwnerCodes = ShipRecord::kOwnerLastMonster + 1;
constexpr int kMaxPercent = 999; // the dialog's three digits
constexpr int kMaxPoints = 9999; // and four

// One from:to rule of the batch command: the automatic row it sets, its option name, how many
// values FROM and TO may take, and the help text.
struct RuleRow {
    AutoRow row;
    const char* name;
    int values; // 0..values-1
    const char* meaning;
};
// Each row becomes an option of `ship auto` whose words come from ruleWords with the row's value
// count.
constexpr RuleRow kRules[] = {
    {AutoRow::Hull, "hull", 6, "FROM:TO hull sizes 0 frigate .. 5 doom star, FROM all for every ship"},
    {AutoRow::Drive, "drive", 7, "FROM:TO drives 0 none .. 6"},
    {AutoRow::Armour, "armour", 7, "FROM:TO armours 0 none .. 6"},
    {AutoRow::Shield, "shield", 6, "FROM:TO shields 0 none .. 5"},
    {AutoRow::Computer, "computer", 6, "FROM:TO computers 0 none .. 5"},
    {AutoRow::Owner, "owner", kOwnerCodes, "FROM:TO owner codes 0..7 civilizations, 8..14 the others"},
    {AutoRow::Builder, "builder", kOwnerCodes, "FROM:TO owner codes of the builder"},
    {AutoRow::Crew, "crew", kCrewPositions, "FROM:TO crew levels 0 recruits .. 3 elite"},
};

// Indexed by static_cast<int>(Part), so the order must follow the Part values. The same order
// names the _left fields and the damage options.
constexpr const char* kPartNames[kParts] = {"structure", "armour", "shield", "computer", "drive"};

// FROM runs from -1, written "all", to values-1, and TO from 0 to values-1, giving
// (values+1)*values words. With 4 values that is all:0 to all:3, then 0:0 to 3:3, twenty words in
// all.
std::vector<std::string> ruleWords(int values)
{
    std::vector<std::string> words;
    for (int f = -1; f < values; ++f)
        for (int t = 0; t < values; ++t)
            words.push_back((f < 0 ? std::string("all") : std::to_string(f)) + ":" + std::to_string(t));
    return words;
}

// Filter words in the order of the dialog's entries from "Alle Schiffe" on.
std::vector<std::string> filterWords()
{
    // The order matters: filterOf adds a word's position to kPickAll, so the words must stand in
    // the order of the dialog's entries.
    std::vector<std::string> words{"all", "civilizations"};
    for (int h = 0; h < 6; ++h)
        words.push_back("hull" + std::to_string(h));
    words.insert(words.end(), {"antaraner", "guardian", "monsters"});
    for (int p = 0; p <= ShipRecord::kLastCivilization; ++p)
        words.push_back("player" + std::to_string(p));
    return words;
}

int filterOf(const SaveImage& image, const std::string& word)
{
    const std::vector<std::string> words = filterWords();
    // A player word beyond this game's civilizations gives a value at or above pickEntries and is
    // refused.
    const int filter = kPickAll + static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
    if (filter >= pickEntries(image))
        throw ScriptError(word + ": there is no such civilization in this game");
    return filter;
}

// List positions of a FROM:TO word; owner codes become the owner lists' positions.
void readRule(const SaveImage& image, const RuleRow& rule, const std::string& word, AutoSettings& s)
{
    // The words come from ruleWords, so a colon is always present. FROM is kept as text because it
    // may be "all".
    const std::size_t colon = word.find(':');
    const std::string from = word.substr(0, colon);
    const int to = std::stoi(word.substr(colon + 1));
    // Owner and builder rows take owner codes and store list positions through ownerPosition; the
    // other rows take the positions themselves.
    const bool owners = rule.row == AutoRow::Owner || rule.row == AutoRow::Builder;
    const int n = civilizations(image);
    auto position = [&](int value) {
        const int p = owners ? ownerPosition(value, n) : value;
        if (p < 0)
            throw ScriptError(
                std::string(rule.name) + ": owner " + std::to_string(value) + " is no owner of this game");
        return p;
    };
    // A concrete FROM is stored from kFromFirstValue on, leaving kFromAll for "all".
    s.fromOf(rule.row) = from == "all" ? kFromAll : kFromFirstValue + position(std::stoi(from));
    s.toOf(rule.row) = position(to);
}

void addRemaining(script::Registry& registry, Part part)
{
    FieldAccess f;
    // The field is named after the part with "_left" added, for example armour_left.
    f.name = std::string(kPartNames[static_cast<int>(part)]) + "_left";
    f.min = 0;
    f.max = 4500;
    f.clamps = true;
    f.meaning = part == Part::Structure || part == Part::Armour
        ? "points that remain, 0..the maximum of the design; the damage field holds the loss"
        : "strength that remains in whole points, 0..the maximum of the design; the typed maximum repairs";
    f.get = [part](const SaveImage& image, int s, int) -> Value { return damageRow(image, s, part).remaining; };
    f.set = [part](SaveImage& image, int s, int, const Value& v, Questions&) {
        // A part that damageRow reports as disabled is refused rather than clamped.
        if (!damageRow(image, s, part).enabled)
            throw ScriptError("ship " + std::to_string(s) + " has no " + kPartNames[static_cast<int>(part)]);
        return script::boundedResult(commitRemaining(image, s, part, script::numberText(v)));
    };
    f.touches = ownRecord;
    registry.addField("ship", f);
}

void addDamageAndAutomation(script::Registry& registry)
{
    for (int p = 0; p < kParts; ++p)
        addRemaining(registry, static_cast<Part>(p));

    // The element index of this field is the weapon slot.
    FieldAccess& intact = registry.field("ship", "slot_intact");
    intact.clamps = true;
    intact.meaning = "weapons of each slot not destroyed, 0..the count";
    intact.set = [](SaveImage& image, int s, int slot, const Value& v, Questions&) {
        return script::boundedResult(commitIntact(image, s, slot, script::numberText(v)));
    };
    intact.touches = ownRecord;

    FieldAccess ready;
    ready.name = "special_ready";
    ready.min = 0;
    ready.max = 1;
    // One element per special-system list entry k, read through specialEntries.
    ready.count = kSpecialLists;
    ready.meaning = "1 while the k-th fitted special system is ready, 0 destroyed (set only where one is fitted)";
    ready.get = [](const SaveImage& image, int s, int k) -> Value {
        return specialEntries(image, s)[static_cast<std::size_t>(k)].state == SpecialState::Ready ? 1 : 0;
    };
    ready.set = [get = ready.get](SaveImage& image, int s, int k, const Value& v, Questions&) {
        // Any non-zero value means ready. A false from setSpecialReady, meaning no system in that
        // entry, becomes the error.
        if (!setSpecialReady(image, s, k, std::get<std::int64_t>(v) != 0))
            throw ScriptError("ship " + std::to_string(s) + " has no special system " + std::to_string(k + 1));
        return SetResult{get(image, s, k), false, {}};
    };
    ready.touches = ownRecord;
    registry.addField("ship", ready);

    // The parameters are built from kRules and kPartNames, so the options follow those tables.
    // Damage options share a 0..kMaxPoints range for both tags, so the lower per cent limit is
    // checked inside the command.
    std::vector<script::Param> params{script::word("FILTER", filterWords(), "the ships to change")};
    for (const RuleRow& rule : kRules)
        params.push_back(script::option(rule.name, ruleWords(rule.values), rule.meaning));
    for (const char* part : kPartNames) {
        params.push_back(script::taggedOption(std::string("damage-") + part, {"percent", "points"}, 0, kMaxPoints,
            std::string("what remains of the ") + part + ", in per cent (0..999) or in points"));
    }
    params.push_back(script::option("picture", 0, 254, "picture number of every ship"));
    params.push_back(script::flag("remove", "remove the ships instead (asks first)"));
    registry.add({
        "ship auto",
        "change or remove many ships at once: from:to rules, damage, picture",
        std::move(params),
        [](SaveImage& image, const Args& a, Questions& q) {
            AutoSettings s;
            s.filter = filterOf(image, a.word("FILTER"));
            // With --remove, every other option is ignored; q is passed so removePicked can ask
            // before removing.
            if (a.flag("remove")) {
                const int removed = removePicked(image, s.filter, q);
                return Outcome{{}, {std::to_string(removed) + " ships removed"}};
            }
            // Only options that were given fill the settings; rules left out keep AutoSettings'
            // defaults.
            for (const RuleRow& rule : kRules)
                if (const std::optional<std::string> w = a.optionWord(rule.name))
                    readRule(image, rule, *w, s);
            for (int p = 0; p < kParts; ++p) {
                const std::string name = std::string("damage-") + kPartNames[p];
                const auto setting = a.tagged(name);
                if (!setting)
                    continue;
                const bool percent = setting->first == "percent";
                // Per cent is held to kMaxPercent here because the shared option range only stops
                // points past kMaxPoints.
                if (percent && setting->second > kMaxPercent)
                    throw ScriptError(name + ": per cent takes 0.." + std::to_string(kMaxPercent));
                s.damage[static_cast<std::size_t>(p)]
                    = {percent ? DamageMode::Percent : DamageMode::Points, static_cast<int>(setting->second)};
            }
            if (a.option("picture"))
                s.picture = static_cast<int>(*a.option("picture"));
            // All settings are applied in one applyAuto pass, which returns the number of ships it
            // changed.
            const int changed = applyAuto(image, s);
            return Outcome{{}, {std::to_string(changed) + " ships changed"}};
        },
        [](const SaveImage&, const Args&) {
            // The batch may change or remove any ship, its commander and build-list entries, so
            // all three tables are declared.
            return std::vector<Region>{script::regionOf<ShipRecord>(-1), script::regionOf<LeaderRecord>(-1),
                script::regionOf<ColonyRecord>(-1)};
        },
    });
    registry.add({
        "ship repair",
        "undo every loss of ship S: structure, armour, shield, computer, drive, weapons, special systems",
        {script::integer("S", 0, kShips - 1, "ship")},
        [](SaveImage& image, const Args& a, Questions&) {
            requireShip(image, a.index("S"));
            const bool repaired = repairShip(image, a.index("S"));
            return Outcome{{}, {repaired ? "repaired" : "nothing to repair"}};
        },
        [](const SaveImage& image, const Args& a) { return ownRecord(image, a.index("S")); },
    });
    registry.add({
        "ship repair all",
        "undo every loss of every ship",
        {},
        [](SaveImage& image, const Args&, Questions&) {
            int repaired = 0;
            // Every record index is passed to repairShip, free records included, without the
            // in-use check of `ship repair`. Only ships it reports as repaired are counted.
            for (int s = 0; s < kShips; ++s)
                repaired += repairShip(image, s) ? 1 : 0;
            return Outcome{{}, {std::to_string(repaired) + " ships repaired"}};
        },
        [](const SaveImage&, const Args&) { return std::vector<Region>{script::regionOf<ShipRecord>(-1)}; },
    });
}

} // namespace

// Registers the three groups in turn: navigation, the page's fields and commands, then damage,
// automation and repairs.
void addShipScript(script::Registry& registry)
{
    addNavigation(registry);
    addPage(registry);
    addDamageAndAutomation(registry);
}

} // namespace kesr::ships
