/*
 * Registers the civilizations page's player fields with the script registry, each with a setter
 * that goes through CivilizationOps and a touches function naming the record regions it writes.
 * Setters return the value read back through the field's getter, so a script sees what was stored,
 * and they add notes for side effects such as cut names or swapped flag colours. The helpers share
 * one pattern: fetch the field, set its range and clamping, then install the setter and touches.
 */
#include "civilizations/CivilizationScript.h"

#include <string>

#include "civilizations/CivilizationOps.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/PlanetRecord.h"
#include "script/RecordFields.h"

namespace kesr::civilizations {

namespace {

using script::FieldAccess;
using script::number;
using script::Region;
using script::SetResult;
using script::Value;

std::vector<Region> ownRecord(const SaveImage&, int player) { return {script::regionOf<PlayerRecord>(player)}; }

void nameSetter(script::Registry& registry, const char* name, NameField which, std::int64_t length)
{
    FieldAccess& f = registry.field("player", name);
    // The getter is captured by value when the setter is installed, so the field's getter must
    // already be in place. A name longer than the field is read back shorter than typed, which
    // triggers the note.
    f.set = [which, length, get = f.get](SaveImage& image, int p, int, const Value& v, Questions&) {
        const std::string& text = std::get<std::string>(v);
        commitName(image, p, which, text);
        SetResult r{get(image, p, 0), false, {}};
        if (std::get<std::string>(r.stored) != text)
            r.notes.push_back("cut to " + std::to_string(length) + " characters");
        return r;
    };
    f.touches = ownRecord;
}

// A combo of the page: a value outside 0..max is refused before the setter runs.
void choiceSetter(script::Registry& registry, const char* name, std::int64_t max, void (*choose)(SaveImage&, int, int))
{
    FieldAccess& f = registry.field("player", name);
    f.min = 0;
    f.max = max;
    f.clamps = false;
    // With clamping off and min 0, race accepts 0..12 (kRaces - 1) and personality accepts 0..6.
    f.set = [choose, get = f.get](SaveImage& image, int p, int, const Value& v, Questions&) {
        choose(image, p, static_cast<int>(number(v)));
        return SetResult{get(image, p, 0), false, {}};
    };
    f.touches = ownRecord;
}

// A number the user types: clamped to the field's range by the page's commit.
void numberSetter(script::Registry& registry, const char* name, Number which)
{
    FieldAccess& f = registry.field("player", name);
    // Typed numbers are clamped by commitBounded rather than refused, and the result carries what
    // was kept.
    f.clamps = true;
    f.set = [which](SaveImage& image, int p, int, const Value& v, Questions&) {
        return script::boundedResult(commitNumber(image, p, which, script::numberText(v)));
    };
    f.touches = ownRecord;
}

} // namespace

void addCivilizationScript(script::Registry& registry)
{
    nameSetter(registry, "leader_name", NameField::Leader, static_cast<std::int64_t>(PlayerRecord::kLeaderName.length));
    nameSetter(registry, "civilization_name", NameField::Civilization,
        static_cast<std::int64_t>(PlayerRecord::kCivilizationName.length));
    choiceSetter(registry, "race", PlayerRecord::kRaces - 1, &setRace);
    choiceSetter(registry, "personality", 6, &setPersonality);

    FieldAccess& objective = registry.field("player", "objective");
    objective.min = 0;
    objective.max = PlayerRecord::kHumanObjective;
    // The range 0..100 lets 6..99 through, so objectiveEntry turns them away: 7 gives -1 and a
    // ScriptError, while 100 gives entry 6 and is stored back as 100.
    objective.set = [get = objective.get](SaveImage& image, int p, int, const Value& v, Questions&) {
        const int entry = objectiveEntry(static_cast<std::uint8_t>(number(v)));
        if (entry < 0)
            throw script::ScriptError("an objective is 0..5, or 100 for a human player");
        setObjective(image, p, entry);
        return SetResult{get(image, p, 0), false, {}};
    };
    objective.touches = ownRecord;

    FieldAccess& colour = registry.field("player", "flag_colour");
    colour.min = 0;
    colour.max = 7;
    colour.meaning = "flag colour 0..7; whoever holds it takes the old one";
    colour.set = [get = colour.get](SaveImage& image, int p, int, const Value& v, Questions&) {
        const Value old = get(image, p, 0);
        // Holders are found before the swap, because afterwards they hold the old colour and can
        // no longer be found by the new one.
        std::vector<int> holders;
        for (int other = 0; other < kMaxPlayers; ++other)
            if (other != p && isPlayer(image, other) && get(image, other, 0) == v)
                holders.push_back(other);
        chooseFlagColour(image, p, static_cast<std::uint8_t>(number(v)));
        SetResult r{get(image, p, 0), false, {}};
        for (int other : holders)
            r.notes.push_back("player " + std::to_string(other) + " takes flag colour " + std::to_string(number(old)));
        return r;
    };
    // Names the player region with -1 instead of p, because other players' records change too.
    colour.touches = [](const SaveImage&, int) { return std::vector<Region>{script::regionOf<PlayerRecord>(-1)}; };

    FieldAccess& capital = registry.field("player", "capital");
    capital.min = -1;
    capital.max = PlanetRecord::kLayout.capacity - 1;
    capital.meaning = "planet of the seat of government (a colony of the civilization), -1 for none";
    capital.set = [get = capital.get](SaveImage& image, int p, int, const Value& v, Questions&) {
        const int planet = static_cast<int>(number(v));
        // Only planets listed after entry 0 of capitalList, the player's colonies, are accepted;
        // -1 clears the seat.
        if (planet != -1 && capitalEntry(capitalList(image, p), planet) == 0)
            throw script::ScriptError("planet " + std::to_string(planet) + " is no colony of player "
                + std::to_string(p) + " (outposts cannot be capitals)");
        chooseCapital(image, p, planet);
        return SetResult{get(image, p, 0), false, {}};
    };
    // Both the player record and the colony records change, since chooseCapital moves the colony
    // capital marker.
    capital.touches = [](const SaveImage&, int p) {
        return std::vector<Region>{script::regionOf<PlayerRecord>(p), script::regionOf<ColonyRecord>(-1)};
    };

    numberSetter(registry, "treasury", Number::Treasury);
    numberSetter(registry, "tax_rate", Number::TaxRate);
    numberSetter(registry, "freighters", Number::Freighters);
    registry.field("player", "freighters").meaning = "freighters owned; the free ones change by the same difference";
}

} // namespace kesr::civilizations
