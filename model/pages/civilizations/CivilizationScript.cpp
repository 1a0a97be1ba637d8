/*
 * Registers the civilization fields under "player" in a script registry. Each FieldAccess pairs a
 * getter, which reads through profile, with a setter that goes through the CivilizationOps
 * functions. Each setter reports the value read back after the write. The touches callback lists
 * the byte regions of the save image that a write may change. It defaults to the player's own
 * record, and fields that can change other records widen it.
 */
#include "pages/civilizations/CivilizationScript.h"

#include <string>

#include "core/RecordTables.h"
#include "pages/civilizations/CivilizationOps.h"

namespace kesr::civ {

namespace {

using script::FieldAccess;
using script::Region;
using script::SetResult;
using script::Value;
using script::ValueType;

std::int64_t number(const Value& v) { return std::get<std::int64_t>(v); }

// Covers count consecutive records of the players table, starting at the record of the given
// player.
Region playerRegion(int player, int count = 1)
{
    return script::recordRegion(tables::kPlayers.first, tables::kPlayers.size, player, count);
}

std::vector<Region> ownRecord(const SaveImage&, int player) { return {playerRegion(player)}; }

FieldAccess field(std::string name, ValueType type, std::int64_t min, std::int64_t max, bool clamps,
    std::string meaning, script::Getter get, script::Setter set, script::FieldTouches touches = ownRecord)
{
    FieldAccess f;
    f.name = std::move(name);
    f.type = type;
    f.min = min;
    f.max = max;
    f.clamps = clamps;
    f.meaning = std::move(meaning);
    f.get = std::move(get);
    f.set = std::move(set);
    f.touches = std::move(touches);
    return f;
}

FieldAccess nameField(std::string name, NameField which, std::int64_t length, std::string meaning)
{
    return field(
        std::move(name), ValueType::Text, 0, length, false, std::move(meaning),
        [which](const SaveImage& image, int p, int) -> Value {
            const Profile pr = profile(image, p);
            return which == NameField::Civilization ? pr.civilizationName : pr.leaderName;
        },
        [which, length](SaveImage& image, int p, int, const Value& v, Questions&) {
            const std::string& text = std::get<std::string>(v);
            commitName(image, p, which, text);
            const Profile pr = profile(image, p);
            SetResult r{which == NameField::Civilization ? pr.civilizationName : pr.leaderName, false, {}};
            if (std::get<std::string>(r.stored) != text)
                r.notes.push_back("cut to " + std::to_string(length) + " characters");
            return r;
        });
}

// A combo of the page: a value outside the range is refused before the setter runs.
FieldAccess choiceField(std::string name, std::int64_t max, std::string meaning, int Profile::*member,
    void (*choose)(SaveImage&, int, int))
{
    return field(
        std::move(name), ValueType::Integer, 0, max, false, std::move(meaning),
        [member](const SaveImage& image, int p, int) -> Value { return std::int64_t{profile(image, p).*member}; },
        [member, choose](SaveImage& image, int p, int, const Value& v, Questions&) {
            // The chosen value is read back from the profile, so the result shows what the record
            // holds rather than the value passed in.
            choose(image, p, static_cast<int>(number(v)));
            return SetResult{std::int64_t{profile(image, p).*member}, false, {}};
        });
}

using Commit = BoundedResult (*)(SaveImage&, int, std::string_view);

// A number the user types: clamped to the field's range by the page's commit.
FieldAccess typedField(std::string name, std::int64_t max, std::string meaning, Commit commit,
    std::int64_t (*read)(const Profile&))
{
    return field(
        std::move(name), ValueType::Integer, 0, max, true, std::move(meaning),
        [read](const SaveImage& image, int p, int) -> Value { return read(profile(image, p)); },
        [commit](SaveImage& image, int p, int, const Value& v, Questions&) {
            // The value is turned into text and passed to the page's commit. The commit does the
            // clamping to 0..max, and boundedResult converts its outcome into the script result.
            return script::boundedResult(commit(image, p, script::numberText(v)));
        });
}

std::string colourNote(int player, int colour)
{
    return "player " + std::to_string(player) + " takes flag colour " + std::to_string(colour);
}

} // namespace

void addCivilizationScript(script::Registry& registry)
{
    registry.addField("player",
        nameField("leader_name", NameField::Leader, 19, "name of the leader, 19 characters"));
    registry.addField("player",
        nameField("civilization_name", NameField::Civilization, 14, "name of the civilization, 14 characters"));
    registry.addField("player", choiceField("race", 12, "race 0..12", &Profile::race, &setRace));
    registry.addField("player",
        choiceField("personality", 6, "personality of the leader 0..6", &Profile::personality, &setPersonality));

    registry.addField("player",
        field(
            "objective", ValueType::Integer, 0, 100, false, "objective 0..5, 100 for a human player",
            [](const SaveImage& image, int p, int) -> Value { return std::int64_t{profile(image, p).objective}; },
            [](SaveImage& image, int p, int, const Value& v, Questions&) {
                const int entry = objectiveEntry(static_cast<std::uint8_t>(number(v)));
                if (entry < 0)
                    throw script::ScriptError("an objective is 0..5, or 100 for a human player");
                setObjective(image, p, entry);
                return SetResult{std::int64_t{profile(image, p).objective}, false, {}};
            }));

    registry.addField("player",
        field(
            "flag_colour", ValueType::Integer, 0, 7, false, "flag colour 0..7; whoever holds it takes the old one",
            [](const SaveImage& image, int p, int) -> Value { return std::int64_t{profile(image, p).flagColour}; },
            [](SaveImage& image, int p, int, const Value& v, Questions&) {
                // The holders are collected before the swap, because afterwards they no longer
                // hold the new colour. Each of them gets a note that it now holds p's old colour.
                const int old = profile(image, p).flagColour;
                std::vector<int> holders;
                for (int other = 0; other < kMaxPlayers; ++other)
                    if (other != p && isPlayer(image, other) && profile(image, other).flagColour == number(v))
                        holders.push_back(other);
                chooseFlagColour(image, p, static_cast<std::uint8_t>(number(v)));
                SetResult r{std::int64_t{profile(image, p).flagColour}, false, {}};
                for (int other : holders)
                    r.notes.push_back(colourNote(other, old));
                return r;
            },
            [](const SaveImage&, int) { return std::vector<Region>{playerRegion(0, kMaxPlayers)}; }));

    registry.addField("player",
        field(
            "capital", ValueType::Integer, -1, tables::kPlanets.capacity - 1, false,
            "planet of the seat of government (a colony of the civilization), -1 for none",
            [](const SaveImage& image, int p, int) -> Value { return std::int64_t{profile(image, p).capitalPlanet}; },
            [](SaveImage& image, int p, int, const Value& v, Questions&) {
                const int planet = static_cast<int>(number(v));
                const std::vector<CapitalEntry> list = capitalList(image, p);
                // Only -1 or a planet listed by capitalList is accepted. capitalEntry returns 0
                // for any planet not in the list, which includes outposts and other players'
                // colonies.
                if (planet != -1 && capitalEntry(list, planet) == 0)
                    throw script::ScriptError("planet " + std::to_string(planet) + " is no colony of player "
                        + std::to_string(p) + " (outposts cannot be capitals)");
                chooseCapital(image, p, planet);
                return SetResult{std::int64_t{profile(image, p).capitalPlanet}, false, {}};
            },
            [](const SaveImage&, int p) {
                // The capital mark can move between any two colonies, so the whole colony table is
                // included along with the player's record.
                return std::vector<Region>{playerRegion(p),
                    script::recordRegion(tables::kColonies.first, tables::kColonies.size, 0, tables::kColonies.capacity)};
            }));

    registry.addField("player", typedField("treasury", 2147483647, "money in the treasury (MC)", &commitTreasury,
        [](const Profile& pr) { return std::int64_t{pr.treasury}; }));
    registry.addField("player", typedField("tax_rate", 100, "tax rate in per cent, 0..100", &commitTaxRate,
        [](const Profile& pr) { return std::int64_t{pr.taxRate}; }));
    // The free freighter count changes by the same difference as the freighter count, inside
    // commitFreighters.
    registry.addField("player",
        typedField("freighters", 32767, "freighters owned, 0..32767; the free ones change by the same difference",
            &commitFreighters, [](const Profile& pr) { return std::int64_t{pr.freighters}; }));
}

} // namespace kesr::civ
