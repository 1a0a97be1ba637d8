/*
 * Registers the script fields of a ship and the `ship navigate` command, each passing its work to
 * the navigation and miscellaneous functions so that scripts keep the dialogs' rules. Setters
 * check first whether the ship's status allows the change and throw a ScriptError with the reason
 * when it does not. Number setters report clamping through boundedResult, and box setters toggle
 * only when the wanted 0 or 1 differs. The navigate command validates everything before it writes
 * anything, then changes the status, the system or position, and the speed, in that order.
 */
#include "ships/ShipNavScript.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/StarRecord.h"
#include "ships/ShipMisc.h"
#include "ships/ShipNavigation.h"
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

// The order matters: a word's position in this vector is used directly as the status number 0, 1
// or 2.
const std::vector<std::string> kStatusWords{"orbit", "hyperspace", "leaving"};


int statusOf(const SaveImage& image, int ship) { return record<ShipRecord>(image, ship).get(ShipRecord::kStatus); }

// Passes only for a listed ship whose status is 0..2.
void requireChoosable(const SaveImage& image, int ship)
{
    if (!navigationEnabling(image, ship).systemAndStatus)
        throw script::ScriptError(shipText(ship) + " is being built or destroyed: its system and status stay");
}

// Fails for a ship in orbit, or one not listed.
void requireTravelling(const SaveImage& image, int ship, const char* what)
{
    if (!navigationEnabling(image, ship).fields)
        throw script::ScriptError(shipText(ship) + " is in orbit: its " + what + " come from its system and fleet");
}

// What a status change stored besides, for the notes.
void statusNotes(const SaveImage& image, int ship, const NavigationValues& before, std::vector<std::string>& notes)
{
    // Compares the values before and after a status change, so a ship moved onto its star, or
    // given a fresh speed and flight time, is reported.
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
    FieldAccess& f = registry.field("ship", name);
    f.clamps = true;
    f.meaning = meaning;
    // commitNavigation clamps x and y to the map limits and speed and flight time to their field
    // ranges, so boundedResult can report a correction.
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
    FieldAccess& f = registry.field("ship", name);
    f.min = 0;
    f.max = 1;
    f.clamps = false;
    // get is captured as it stands when boxSetter runs, so the field's getter must already be in
    // place. Any value other than 1 asks for 0, so setting 5 on a ticked box clears it. allowed
    // may throw before anything is written.
    f.set = [allowed, toggle, get = f.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        allowed(image, s);
        if ((number(get(image, s, 0)) == 1) != (number(v) == 1))
            toggle(image, s);
        return SetResult{get(image, s, 0), false, {}};
    };
    f.touches = ownRecord;
}

// The design date set as a turn.
SetResult setTurn(SaveImage& image, int s, std::int64_t turn)
{
    // The turn goes through the same text path as the dialog, so it gets the same clamping. The
    // turn read back afterwards is what is reported.
    const BoundedResult r = commitDesignTurn(image, s, std::to_string(turn));
    return SetResult{std::int64_t{miscValues(image, s).turn}, r.corrected, {}};
}

void addFields(script::Registry& registry)
{
    navigationSetter(registry, "x", NavigationNumber::X, "X position in map units, 0..galaxy width; not in orbit");
    navigationSetter(registry, "y", NavigationNumber::Y, "Y position in map units, 0..galaxy height; not in orbit");
    navigationSetter(registry, "speed", NavigationNumber::Speed, "parsecs per turn of the fleet, 0..255; not in orbit");
    navigationSetter(registry, "flight_time", NavigationNumber::FlightTime, "turns to arrival, 1..255; not in orbit");

    // A ship already in the wanted status is left unchanged and gets no notes.
    FieldAccess& status = registry.field("ship", "status");
    status.min = 0;
    status.max = 2;
    status.clamps = false;
    status.meaning = "0 orbit, 1 hyperspace, 2 leaving (4 destroyed, 6 being built and 3, 5, 7 free are read only); "
                     "entering or leaving orbit stores the proposed speed and flight time";
    status.set = [get = status.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        requireChoosable(image, s);
        const NavigationValues before = navigationValues(image, s);
        SetResult r{Value{}, false, {}};
        // chooseStatus may also rewrite position, speed and flight time; statusNotes reports
        // these.
        chooseStatus(image, s, static_cast<int>(number(v)));
        statusNotes(image, s, before, r.notes);
        r.stored = get(image, s, 0);
        return r;
    };
    status.touches = ownRecord;

    // The navigator box follows the same in-orbit rule as the position and speed fields.
    boxSetter(registry, "navigator_in_group",
        [](const SaveImage& image, int s) { requireTravelling(image, s, "navigator and speed"); },
        [](SaveImage& image, int s) { toggleNavigator(image, s); });
    registry.field("ship", "navigator_in_group").meaning = "1: a navigator travels with the fleet; not in orbit";
    // This box has no status precondition; toggleJustCompleted itself needs only a ship in use.
    boxSetter(
        registry, "just_completed", [](const SaveImage&, int) {}, [](SaveImage& image, int s) { toggleJustCompleted(image, s); });

    FieldAccess& mission = registry.field("ship", "ai_mission");
    mission.clamps = true;
    // The mission is clamped to the record field's own range.
    mission.set = [](SaveImage& image, int s, int, const Value& v, Questions&) {
        return script::boundedResult(commitAiMission(image, s, script::numberText(v)));
    };
    mission.touches = ownRecord;

    FieldAccess& date = registry.field("ship", "design_date");
    date.clamps = true;
    date.meaning = "star date of the design times ten, 0..65535 (turn = date - 34999)";
    // The raw date is converted to a turn so that it takes the turn path. For example, 35010
    // becomes turn 11 and is stored back as 35010. The field then reports the raw date, not the
    // turn.
    date.set = [get = date.get](SaveImage& image, int s, int, const Value& v, Questions&) {
        SetResult r = setTurn(image, s, number(v) - kTurnOffset);
        r.stored = get(image, s, 0);
        return r;
    };
    date.touches = ownRecord;

    // design_turn is not a record field, so it is built here and added whole, with its getter
    // reading the turn from miscValues.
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

} // namespace

void addShipNavScript(script::Registry& registry)
{
    addFields(registry);
    // The checks all run before any write, so a rejected command leaves the record untouched.
    registry.add({
        "ship navigate",
        "send ship S to system STAR, or to map position X Y; status= changes the status first, speed= sets the fleet speed last",
        {script::integer("S", 0, kShips - 1, "ship"),
            script::list("TARGET", -32768, 32767, true, "STAR, or X Y"),
            script::option("status", kStatusWords, "orbit, hyperspace or leaving"),
            script::option("speed", 0, 255, "parsecs per turn of the fleet")},
        [](SaveImage& image, const script::Args& a, Questions&) {
            const int s = a.index("S");
            requireShip(image, s);
            const std::vector<std::int64_t>& target = a.list();
            if (target.size() > 2)
                throw script::ScriptError("give a system, or an x and a y");
            // A ship being built or destroyed keeps its system and status; its position may change.
            if (target.size() == 1 || a.optionWord("status"))
                requireChoosable(image, s);
            int next = statusOf(image, s);
            if (const std::optional<std::string> word = a.optionWord("status"))
                next = static_cast<int>(std::find(kStatusWords.begin(), kStatusWords.end(), *word) - kStatusWords.begin());
            if (target.size() == 1 && (target[0] < 0 || !StarRecord::inUse(image, static_cast<int>(target[0]))))
                throw script::ScriptError("system " + std::to_string(target[0]) + " is not in use");
            // In orbit, the position is the star's and the speed belongs to the fleet, so x and y
            // or a speed cannot be combined with orbit.
            if ((target.size() == 2 || a.option("speed")) && next == ShipRecord::kInOrbit)
                throw script::ScriptError(shipText(s) + " goes into orbit: it stands on its system's star at its fleet's speed");

            script::Outcome out;
            const NavigationValues before = navigationValues(image, s);
            // The status goes first so that the later writes see it. A ship in orbit sent to X Y
            // with status=hyperspace has its navigation fields enabled only after this call.
            chooseStatus(image, s, next);
            if (target.size() == 1) {
                chooseSystem(image, s, static_cast<int>(target[0]));
            } else {
                const BoundedResult x = commitNavigation(image, s, NavigationNumber::X, std::to_string(target[0]));
                const BoundedResult y = commitNavigation(image, s, NavigationNumber::Y, std::to_string(target[1]));
                // A corrected x or y means it was clamped to the map limits.
                if (x.corrected || y.corrected)
                    out.notes.push_back("held inside the galaxy");
            }
            // The speed comes last so that it replaces the proposed speed chooseStatus stores when
            // a ship leaves orbit.
            if (const std::optional<std::int64_t> speed = a.option("speed"))
                commitNavigation(image, s, NavigationNumber::Speed, std::to_string(*speed));
            statusNotes(image, s, before, out.notes);
            return out;
        },
        [](const SaveImage& image, const script::Args& a) { return ownRecord(image, a.index("S")); },
    });
}

} // namespace kesr::ships
