/*
 * Makes the diplomacy operations available to scripts, both as named commands and as per-player
 * fields of a script registry. addOperations registers commands that check their players with
 * requirePair, requirePlayer or requireSlot, which throw ScriptError, and then call the
 * DiplomacyOps writers, which return silently on bad input. addFields takes the field entries
 * already named under "diplomacy" and gives them bounds, meanings, setters and touched regions. It
 * also registers derived fields copied from the raw spy and defensive-agent bytes.
 * addDiplomacyScript is the only entry point and runs the commands first and then the fields.
 */
#include "diplomacy/DiplomacyScript.h"

#include <algorithm>
#include <string>
#include <utility>

#include "records/PlayerRecord.h"
#include "diplomacy/DiplomacyOps.h"
#include "script/RecordFields.h"

namespace kesr::diplomacy {

namespace {

using script::Args;
using script::FieldAccess;
using script::number;
using script::Outcome;
using script::Region;
using script::requirePlayer;
using script::ScriptError;
using script::SetResult;
using script::Value;

// The position of each word is the stored treaty status, 0..6, so the list order must not change.
const std::vector<std::string> kTreatyWords
    = {"nothing", "non_aggression", "alliance", "peace", "limited_conflict", "war_unclear", "war"};
// The position of each word is the mission number, 0..2.
const std::vector<std::string> kMissionWords = {"spy", "sabotage", "hide"};

int indexOf(const std::vector<std::string>& words, const std::string& word)
{
    // A word that is not found yields words.size(), 7 or 3 here, which setTreatyStatus and
    // setMission reject as out of range.
    return static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
}

// A pair of two different civilizations of the image: the only pairs the page writes.
void requirePair(const SaveImage& image, int p, int o)
{
    // Unlike isPair, which just returns false, this throws so that the script reports why the
    // command did nothing.
    requirePlayer(image, p);
    if (o == p)
        throw ScriptError("player " + std::to_string(p) + " has no diplomacy with itself");
    requirePlayer(image, o);
}

// The slot of `p`'s spy bytes that a civilization fills.
void requireSlot(const SaveImage& image, int p, int slot)
{
    requirePlayer(image, p);
    // Slots are valid in 0..usedSlots - 1, the same bound that usableSlot applies in the ops.
    const int used = usedSlots(image, p);
    if (slot < 0 || slot >= used)
        throw ScriptError("slot " + std::to_string(slot) + " of player " + std::to_string(p)
            + " holds no civilization (slots 0.." + std::to_string(used - 1) + " do)");
}

// Commands on a pair write both players' records, so both regions are reported.
std::vector<Region> pairTouches(const SaveImage&, const Args& a)
{
    return {script::regionOf<PlayerRecord>(a.index("P")), script::regionOf<PlayerRecord>(a.index("O"))};
}

// The spy and agent commands write only the selected player's record.
std::vector<Region> ownTouches(const SaveImage&, const Args& a)
{
    return {script::regionOf<PlayerRecord>(a.index("P"))};
}

// Used by fields whose setter writes only the selected player's record, as with the amounts, spies
// and the ignore byte.
std::vector<Region> ownRecord(const SaveImage&, int p) { return {script::regionOf<PlayerRecord>(p)}; }
// A mirrored value is written into the other civilization's record too.
std::vector<Region> everyRecord(const SaveImage&, int) { return {script::regionOf<PlayerRecord>(-1)}; }

std::string pairText(int p, int o) { return "players " + std::to_string(p) + " and " + std::to_string(o); }

void addOperations(script::Registry& registry)
{
    // The parameters bound P and O to 0..7, but whether they name civilizations of this image is
    // still checked by requirePair or requirePlayer.
    const int last = kMaxPlayers - 1;
    const script::Param own = script::integer("P", 0, last, "player");
    const script::Param other = script::integer("O", 0, last, "the other player");

    registry.add({"diplomacy P O relation", "the relation of two civilizations, on both sides",
        {own, other, script::integer("V", kMinRelation, kMaxRelation, "relation value")},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = a.index("P");
            const int o = a.index("O");
            requirePair(image, p, o);
            setRelation(image, p, o, a.index("V"));
            Outcome out;
            // The note reports the level entry that the given value maps to; for example, V = 0
            // reports entry 8.
            out.notes.push_back(pairText(p, o) + ": relation " + std::to_string(a.integer("V")) + ", level entry "
                + std::to_string(levelEntry(a.index("V"))));
            return out;
        },
        pairTouches});

    registry.add({"diplomacy P O treaty", "the treaty status of two civilizations, on both sides",
        {own, other, script::word("STATUS", kTreatyWords, "treaty status 0..6 in order")},
        [](SaveImage& image, const Args& a, Questions&) {
            requirePair(image, a.index("P"), a.index("O"));
            // Out-of-list words are kept out by script::word; indexOf then gives statuses 0..6.
            setTreatyStatus(image, a.index("P"), a.index("O"), indexOf(kTreatyWords, a.word("STATUS")));
            return Outcome{};
        },
        pairTouches});

    registry.add({"diplomacy P O tribute", "the tribute treaty in per cent (0: none), on both sides",
        {own, other, script::word("PERCENT", {"0", "5", "10"})},
        [](SaveImage& image, const Args& a, Questions&) {
            requirePair(image, a.index("P"), a.index("O"));
            const std::string& percent = a.word("PERCENT");
            // Only "5" and "10" pick a tribute, and "0" falls through to Tribute::None.
            setTribute(image, a.index("P"), a.index("O"),
                percent == "5"        ? Tribute::FivePercent
                    : percent == "10" ? Tribute::TenPercent
                                      : Tribute::None);
            return Outcome{};
        },
        pairTouches});

    registry.add({"diplomacy P O KIND", "the amount of the research or trade treaty; mirror: the other side too",
        {own, other, script::word("KIND", {"research", "trade"}),
            script::integer("AMOUNT", kMinAmount, kMaxAmount, "amount (negative research: MC, else FP)"),
            script::optionalWord("MIRROR", {"mirror"}, "as the box \"Auch beim Ziel\"")},
        [](SaveImage& image, const Args& a, Questions&) {
            requirePair(image, a.index("P"), a.index("O"));
            // The mirror word only has to be present for the other side to be written too.
            setAmount(image, a.index("P"), a.index("O"),
                a.word("KIND") == "research" ? Amount::Research : Amount::Trade, a.index("AMOUNT"),
                a.optionWord("MIRROR").has_value());
            return Outcome{};
        },
        pairTouches});

    registry.add({"diplomacy P spies O", "the spies a civilization keeps at another one",
        {own, other, script::integer("N", 0, kMaxSpies, "spies"),
            script::option("mission", kMissionWords, "their mission; left off: as it was")},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = a.index("P");
            const int o = a.index("O");
            requirePair(image, p, o);
            // After requirePair, slotOf always returns a slot in 0..6, because o differs from p.
            const int slot = slotOf(p, o);
            setSpies(image, p, slot, a.index("N"));
            // Without the mission option, setSpies keeps the stored mission bits.
            if (const auto mission = a.optionWord("mission"))
                setMission(image, p, slot, indexOf(kMissionWords, *mission));
            return Outcome{};
        },
        ownTouches});

    registry.add({"diplomacy P recall-agents", "every spy comes home as a defensive agent (at most 63)", {own},
        [](SaveImage& image, const Args& a, Questions&) {
            const int p = a.index("P");
            requirePlayer(image, p);
            Outcome out;
            // A note is added only when the recall loses spies beyond the cap of 63.
            if (const int lost = recallAllAgents(image, p); lost > 0)
                out.notes.push_back("player " + std::to_string(p) + ": " + std::to_string(lost)
                    + " spies are lost beyond 63 defensive agents");
            return out;
        },
        ownTouches});

    registry.add({"diplomacy P remove-agents", "no defensive agents and no spies (missions kept)", {own},
        [](SaveImage& image, const Args& a, Questions&) {
            requirePlayer(image, a.index("P"));
            removeAllAgents(image, a.index("P"));
            return Outcome{};
        },
        ownTouches});
}

// A choice of a pair (a combo or a box of the page): refused outside min..max.
void pairChoice(
    script::Registry& registry, const char* name, std::int64_t max, void (*choose)(SaveImage&, int, int, int))
{
    // Changes the field entry already registered under this name, so its existing get stays in
    // place. With clamps false, values outside min..max are refused rather than clamped.
    FieldAccess& f = registry.field("diplomacy", name);
    f.min = 0;
    f.max = max;
    f.clamps = false;
    // The original getter is captured, so the result reports the value read back after choose has
    // written it.
    f.set = [choose, get = f.get](SaveImage& image, int p, int o, const Value& v, Questions&) {
        requirePair(image, p, o);
        choose(image, p, o, static_cast<int>(number(v)));
        return SetResult{get(image, p, o), false, {}};
    };
    // Every choice writes both records of the pair.
    f.touches = everyRecord;
}

void addFields(script::Registry& registry)
{
    FieldAccess& relation = registry.field("diplomacy", "relation");
    relation.clamps = true;
    relation.meaning = "relation value with each player, -100..100; the other side follows";
    // The number is turned back into text and goes through commitRelation, so the script uses the
    // same bounded parsing and mirroring as the page.
    relation.set = [](SaveImage& image, int p, int o, const Value& v, Questions&) {
        requirePair(image, p, o);
        return script::boundedResult(commitRelation(image, p, o, script::numberText(v)));
    };
    relation.touches = everyRecord;

    // The maxima match the ops: statuses 0..6, tribute 0..2 (TenPercent) and the treaty flags
    // 0..1.
    pairChoice(registry, "treaty_status", kTreatyStatuses - 1,
        [](SaveImage& image, int p, int o, int v) { setTreatyStatus(image, p, o, v); });
    pairChoice(registry, "tribute", 2,
        [](SaveImage& image, int p, int o, int v) { setTribute(image, p, o, static_cast<Tribute>(v)); });
    pairChoice(registry, "research_treaty", 1,
        [](SaveImage& image, int p, int o, int v) { setResearchTreaty(image, p, o, v != 0); });
    pairChoice(registry, "trade_treaty", 1,
        [](SaveImage& image, int p, int o, int v) { setTradeTreaty(image, p, o, v != 0); });
    // The meanings are set after pairChoice by looking each field up again under the same name.
    registry.field("diplomacy", "treaty_status").meaning
        = "treaty status with each player, 0..6; the other side follows";
    registry.field("diplomacy", "tribute").meaning
        = "tribute to each player: 0 none, 1 five, 2 ten per cent; the other side follows";
    registry.field("diplomacy", "research_treaty").meaning
        = "research treaty with each player, 0/1; the other side follows";
    registry.field("diplomacy", "trade_treaty").meaning = "trade treaty with each player, 0/1; the other side follows";

    for (const auto& [name, amount] :
        {std::pair{"research_amount", Amount::Research}, std::pair{"trade_amount", Amount::Trade}}) {
        FieldAccess& f = registry.field("diplomacy", name);
        f.clamps = true;
        f.meaning = std::string(amount == Amount::Research ? "research" : "trade")
            + " treaty amount with each player, this side only (diplomacy P O "
            + (amount == Amount::Research ? "research" : "trade") + " AMOUNT mirror: both)";
        f.set = [which = amount](SaveImage& image, int p, int o, const Value& v, Questions&) {
            requirePair(image, p, o);
            // mirror is false, so a field write changes only this side; the command form above has
            // the mirror word.
            return script::boundedResult(commitAmount(image, p, o, which, script::numberText(v), false));
        };
        f.touches = ownRecord;
    }

    // The spy bytes hold a count in bits 0..5 and more in bits 6..7: the page edits
    // the count, and the mission of a slot's spies by its combo.
    const FieldAccess spyBytes = registry.field("diplomacy", "spies");
    FieldAccess spies = spyBytes;
    spies.min = 0;
    spies.max = kMaxSpies;
    spies.clamps = true;
    spies.meaning = "spies in each slot (slot s: player s below this one, s + 1 from it on), 0..63";
    spies.get = [get = spyBytes.get](const SaveImage& image, int p, int slot) -> Value {
        // Masking with 63 leaves only the count bits of the raw spy byte.
        return number(get(image, p, slot)) & kMaxSpies;
    };
    spies.set = [](SaveImage& image, int p, int slot, const Value& v, Questions&) {
        requireSlot(image, p, slot);
        return script::boundedResult(commitSpies(image, p, slot, script::numberText(v)));
    };
    spies.touches = ownRecord;
    registry.addField("diplomacy", spies);

    FieldAccess mission = spyBytes;
    mission.name = "spy_mission";
    mission.min = 0;
    mission.max = kMissions - 1;
    mission.clamps = false;
    mission.meaning = "mission of the spies in each slot: 0 spy, 1 sabotage, 2 hide (3 is read, never set)";
    mission.get = [get = spyBytes.get](const SaveImage& image, int p, int slot) -> Value {
        return number(get(image, p, slot)) >> PlayerRecord::kSpyMissionShift;
    };
    // This captures mission.get after it was reassigned above, so the read-back is the shifted
    // mission and not the raw byte; swapping the two assignments would report the whole byte.
    mission.set = [get = mission.get](SaveImage& image, int p, int slot, const Value& v, Questions&) {
        requireSlot(image, p, slot);
        // A slot check comes first; a value of 3 passes the range check of setMission only if the
        // registry lets it through, and is then ignored.
        setMission(image, p, slot, static_cast<int>(number(v)));
        return SetResult{get(image, p, slot), false, {}};
    };
    mission.touches = ownRecord;
    registry.addField("diplomacy", mission);

    const FieldAccess agentByte = registry.field("diplomacy", "defensive_agents");
    FieldAccess agents = agentByte;
    agents.min = 0;
    agents.max = kMaxSpies;
    agents.clamps = true;
    agents.meaning = "defensive agents, 0..63";
    agents.get = [get = agentByte.get](
                     const SaveImage& image, int p, int) -> Value { return number(get(image, p, 0)) & kMaxSpies; };
    // No requirePlayer here: for a player number that is not a civilization, commitDefensiveAgents
    // returns a zero, unchanged result without writing.
    agents.set = [](SaveImage& image, int p, int, const Value& v, Questions&) {
        return script::boundedResult(commitDefensiveAgents(image, p, script::numberText(v)));
    };
    agents.touches = ownRecord;
    registry.addField("diplomacy", agents);

    FieldAccess agentBits = agentByte;
    agentBits.name = "defensive_agent_bits";
    agentBits.min = 0;
    agentBits.max = 3;
    agentBits.meaning = "bits 6..7 of the defensive-agent byte, kept by every edit";
    agentBits.get = [get = agentByte.get](const SaveImage& image, int p, int) -> Value {
        return number(get(image, p, 0)) >> PlayerRecord::kSpyMissionShift;
    };
    // The setter is emptied, so this field is only read.
    agentBits.set = {};
    registry.addField("diplomacy", agentBits);

    FieldAccess& ignored = registry.field("diplomacy", "ignored");
    ignored.min = 0;
    ignored.max = 255;
    ignored.clamps = false;
    ignored.meaning = "bit j: player j is ignored; only bits of the other civilizations can be set";
    // The first loop checks every bit that would change before anything is written, so a refused
    // value leaves the byte untouched. For example, with p = 2, a value that sets bit 2 throws
    // because that bit names the civilization itself.
    ignored.set = [get = ignored.get](SaveImage& image, int p, int, const Value& v, Questions&) {
        const auto bits = static_cast<unsigned>(number(v));
        const unsigned before = static_cast<unsigned>(number(get(image, p, 0)));
        for (int j = 0; j < kMaxPlayers; ++j) {
            const unsigned bit = 1u << j;
            if ((bits & bit) == (before & bit) || isPair(image, p, j))
                continue;
            throw ScriptError("bit " + std::to_string(j) + " names "
                + (j == p ? "the civilization itself" : "no civilization") + "; it cannot change");
        }
        // Only bits of other civilizations are written; any other bit already passed the first
        // loop unchanged.
        for (int o = 0; o < kMaxPlayers; ++o)
            if (isPair(image, p, o))
                setIgnored(image, p, o, (bits >> o) & 1u);
        return SetResult{get(image, p, 0), false, {}};
    };
    ignored.touches = ownRecord;
}

} // namespace

void addDiplomacyScript(script::Registry& registry)
{
    // The commands are registered before the fields are adjusted.
    addOperations(registry);
    addFields(registry);
}

} // namespace kesr::diplomacy
