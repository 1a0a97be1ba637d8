/*
 * Registers the leader commands and leader fields of the script language on a registry, each
 * routed through the same edits the leader page uses. Every command checks its arguments first
 * with read-only checks, which throw a ScriptError before anything is written, then runs the edit
 * inside withCleanUp so that the OK tidying (cleanUp) is queued as a pending step of the script.
 * Fields replace the registry's setters for name, title, numbers, profession, portrait, status,
 * employer, location and skills, and return the value read back after the edit. Every command and
 * field reports the leader, ship and system tables as what it touches, since the tidying may reach
 * any of them.
 */
#include "leaders/LeaderScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "records/PlayerRecord.h"
#include "records/StarRecord.h"
#include "leaders/LeaderOps.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "leaders/LeaderSkills.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"
#include "script/RuleWords.h"

namespace kesr::leaders {

namespace {

using script::Args;
using script::FieldAccess;
using script::number;
using script::Outcome;
using script::Region;
using script::ScriptError;
using script::SetResult;
using script::Value;

// The tidying of OK, once at the end of a script that edited leaders.
struct PendingCleanUp final : script::Pending {
    // finish ignores questions and outcome; it only runs the tidying on the image.
    void finish(SaveImage& image, Questions&, Outcome&) override { cleanUp(image); }
};

template <class Edit>
auto withCleanUp(SaveImage& image, Questions& questions, Edit&& edit)
{
    // The edit's own return value is passed back through withPending, so releaseAll's answer and
    // commitNumber's bounded result reach the caller.
    return script::withPending<PendingCleanUp>(image, questions, [&](PendingCleanUp&) { return edit(); });
}

// The skills by their icon, as a script names them; the expert form adds "-expert".
constexpr std::array<const char*, kSkillIcons> kSkillNames = {"assassin", "commando", "diplomat", "engineer",
    "environmentalist", "famous", "farming-leader", "fighter-pilot", "financial-leader", "galactic-lore", "helmsman",
    "instructor", "labour-leader", "medicine", "megawealth", "navigator", "operations", "ordnance", "researcher",
    "science-leader", "security", "spiritual-leader", "spy-master", "tactics", "telepath", "trader", "weaponry"};
constexpr std::string_view kExpert = "-expert";

// Each name is followed by its expert form, giving the word list the skill command accepts.
std::vector<std::string> skillWords()
{
    std::vector<std::string> words;
    for (const char* name : kSkillNames) {
        words.emplace_back(name);
        words.push_back(std::string(name) + std::string(kExpert));
    }
    return words;
}

std::string leaderText(int leader) { return "leader " + std::to_string(leader); }

std::string professionText(int profession)
{
    return profession == kColonyLeader ? "a colony leader" : "a ship officer";
}

// The bit of skill `name` in the list of the leader's profession.
int skillBit(const SaveImage& image, int leader, const std::string& name)
{
    // The length test keeps a bare "-expert" from being read as the expert form of an empty name.
    const bool expert = name.size() > kExpert.size() && name.ends_with(kExpert);
    const std::string base = expert ? name.substr(0, name.size() - kExpert.size()) : name;
    // An unknown base name gives an icon one past the end, which matches no row and reaches the
    // error below. Example: "navigator-expert" gives base "navigator", icon 15, and the row sought
    // is the expert one.
    const auto icon = std::find(kSkillNames.begin(), kSkillNames.end(), base) - kSkillNames.begin();
    const int profession = profile(image, leader).profession;
    // Expert forms sit on odd bits and plain forms on even bits, and only rows of the leader's
    // current profession count, so a skill of the other profession is refused.
    for (const SkillRow& row : skillRows(profession))
        if (row.isSkill() && row.icon == icon && (row.bit % 2 == 1) == expert)
            return row.bit;
    throw ScriptError(name + " is no skill of " + professionText(profession));
}

// The statuses the status combo offers.
std::string statusList()
{
    // With the combo's statuses this builds "-2, -1, 0, 1, 4, 5" for the error text.
    std::string list;
    for (int s : kStatusByEntry)
        list += (list.empty() ? "" : ", ") + std::to_string(s);
    return list;
}

void requireStatus(int status)
{
    // Statuses 2 and 3 pass the command's integer range of -2..5 but have no combo entry, so they
    // are refused here.
    if (statusEntry(status) < 0)
        throw ScriptError("status " + std::to_string(status) + " is none the page offers (" + statusList() + ")");
}

void requireEmployer(const SaveImage& image, int leader, int player)
{
    // The check uses the status the leader has now; a status change in the same script must come
    // first.
    const Profile p = profile(image, leader);
    if (!enabling(p.status).employer)
        throw ScriptError(
            leaderText(leader) + " with status " + std::to_string(p.status) + " has no employer to change");
    // -1 (no employer) skips the player check; any other number must be a player of the save.
    if (player >= 0)
        script::requirePlayer(image, player);
}

void requirePlace(const SaveImage& image, int leader, int place)
{
    const Profile p = profile(image, leader);
    if (!enabling(p.status).location)
        throw ScriptError(leaderText(leader) + " with status " + std::to_string(p.status) + " is sent nowhere");
    // The offered places come from the same list the page shows, so a ship of another employer or
    // a system without the employer's colony is refused.
    const LocationList list = locations(image, leader);
    const bool offered = std::any_of(
        list.entries.begin(), list.entries.end(), [place](const LocationEntry& e) { return e.index == place; });
    if (!offered)
        throw ScriptError((list.ships ? "ship " : "system ") + std::to_string(place) + " is no place for "
            + leaderText(leader)
            + (list.ships ? " (ships of its employer)" : " (systems where its employer holds a colony)"));
}

// Leaders, the ships they command and the systems they govern or wait on: what
// an edit and the tidying after it may reach.
std::vector<Region> referenceTables()
{
    // All three tables are reported whatever the leader, because displacing, releasing and tidying
    // may write any leader, ship or system.
    return {script::regionOf<LeaderRecord>(-1), script::regionOf<ShipRecord>(-1), script::regionOf<StarRecord>(-1)};
}
std::vector<Region> opTouches(const SaveImage&, const Args&) { return referenceTables(); }
std::vector<Region> fieldTouches(const SaveImage&, int) { return referenceTables(); }

void addOperations(script::Registry& registry)
{
    const script::Param leader = script::integer("L", 0, kLeaders - 1, "leader");

    // P is either "none" or a player number; numbers are parsed with std::stoi after the word list
    // has accepted them.
    registry.add({"leader L employ", "a new employer; an assigned leader keeps its post when it is open to it",
        {leader, script::word("P", script::wordAndNumbers("none", PlayerRecord::kLayout.capacity), "player, or none")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int l = a.index("L");
            const int p = a.word("P") == "none" ? LeaderRecord::kNoEmployer : std::stoi(a.word("P"));
            requireEmployer(image, l, p);
            withCleanUp(image, q, [&] { setEmployer(image, l, p); });
            return Outcome{};
        },
        opTouches});

    registry.add({"leader L assign", "send an assigned or lost leader to a ship or system (-1: nowhere)",
        {leader, script::integer("PLACE", -1, 32767, "ship of an officer, system of a colony leader")},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int l = a.index("L");
            requirePlace(image, l, a.index("PLACE"));
            withCleanUp(image, q, [&] { setLocation(image, l, a.index("PLACE")); });
            return Outcome{};
        },
        opTouches});

    // The integer range admits every byte from dead to lost; requireStatus narrows it to the six
    // offered.
    registry.add({"leader L status", "a new status: -2 dead, -1 available, 0 pool, 1 assigned, 4 waiting, 5 lost",
        {leader, script::integer("S", LeaderRecord::kDead, LeaderRecord::kLost, "status")},
        [](SaveImage& image, const Args& a, Questions& q) {
            requireStatus(a.index("S"));
            withCleanUp(image, q, [&] { setStatus(image, a.index("L"), a.index("S")); });
            return Outcome{};
        },
        opTouches});

    // The bit depends on the leader's current profession, so it is looked up before the edit runs.
    registry.add({"leader L skill", "switch a skill of the leader's profession on or off",
        {leader, script::word("NAME", skillWords(), "skill; NAME-expert for the expert form"),
            script::word("STATE", {"on", "off"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            const int l = a.index("L");
            const int bit = skillBit(image, l, a.word("NAME"));
            withCleanUp(image, q, [&] { setSkill(image, l, bit, a.word("STATE") == "on"); });
            return Outcome{};
        },
        opTouches});

    registry.add({"leader release-all", "every leader but the dead and the lost becomes available (answer yes)", {},
        [](SaveImage& image, const Args&, Questions& q) {
            // releaseAll asks its confirmation through q; a "no" answer leaves the image unchanged
            // and is reported as an error.
            if (!withCleanUp(image, q, [&] { return releaseAll(image, q); }))
                throw ScriptError("the leaders stay as they are (the question was answered no)");
            return Outcome{};
        },
        opTouches});
}

// "00 ff 12 ..." as bytes; none when the text is not `count` pairs.
std::optional<std::vector<std::uint8_t>> parseHex(const std::string& text, std::size_t count)
{
    // Only spaces are skipped between digits; any other character, including tabs, makes the whole
    // text invalid.
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        digits += c;
    }
    // The digit count must be exactly two per byte, so "0 ff" is refused rather than read as "00
    // ff".
    if (digits.size() != 2 * count)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(2 * i, 2), nullptr, 16)));
    return bytes;
}

void addFields(script::Registry& registry)
{
    for (const auto& [name, field] : {std::pair{"name", TextField::Name}, std::pair{"title", TextField::Title}}) {
        FieldAccess& f = registry.field("leader", name);
        // The getter is captured before the setter is replaced, and the result reads the field
        // back, so the caller sees the text as commitText stored it.
        f.set = [which = field, get = f.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
            withCleanUp(image, q, [&] { commitText(image, l, which, std::get<std::string>(v)); });
            return SetResult{get(image, l, 0), false, {}};
        };
        f.touches = fieldTouches;
    }

    for (const auto& [name, which] :
        {std::pair{"experience", Number::Experience}, std::pair{"hire_cost", Number::HireCost}}) {
        FieldAccess& f = registry.field("leader", name);
        f.clamps = true;
        f.set = [which = which](SaveImage& image, int l, int, const Value& v, Questions& q) {
            const int status = profile(image, l).status;
            // Hire cost is refused for a status that does not offer it, instead of being written
            // to a leader already hired.
            if (which == Number::HireCost && !enabling(status).hireCost)
                throw ScriptError(leaderText(l) + " with status " + std::to_string(status) + " is hired already");
            return script::boundedResult(
                withCleanUp(image, q, [&] { return commitNumber(image, l, which, script::numberText(v)); }));
        };
        f.touches = fieldTouches;
    }

    // The turns as the page shows them: a waiting leader counts down from 30.
    FieldAccess& turns = registry.field("leader", "turns");
    turns.min = 0;
    turns.max = 127;
    turns.clamps = true;
    turns.meaning = "turns as shown: while waiting for hire 1..30 left (stored 30 - value), else 0..127 to arrival";
    // Reads the turns as shown. Example: a waiting leader with 12 stored shows 18; any other
    // status shows the stored number.
    turns.get = [](const SaveImage& image, int l, int) -> Value {
        const Profile p = profile(image, l);
        return shownTurns(p.status, p.turns);
    };
    turns.set = [](SaveImage& image, int l, int, const Value& v, Questions& q) {
        // A status whose controls leave the turns closed refuses them; commitNumber then applies
        // the 1..30 or 0..127 range for the current status.
        if (!enabling(profile(image, l).status).turns)
            throw ScriptError(
                leaderText(l) + " with status " + std::to_string(profile(image, l).status) + " counts no turns");
        return script::boundedResult(
            withCleanUp(image, q, [&] { return commitNumber(image, l, Number::Turns, script::numberText(v)); }));
    };
    turns.touches = fieldTouches;

    FieldAccess& profession = registry.field("leader", "profession");
    profession.min = 0;
    profession.max = 1;
    profession.clamps = false;
    // No clamping: a number outside 0..1 is rejected rather than pulled into range.
    profession.set = [get = profession.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
        withCleanUp(image, q, [&] { setProfession(image, l, static_cast<int>(number(v))); });
        return SetResult{get(image, l, 0), false, {}};
    };
    profession.touches = fieldTouches;

    FieldAccess& portrait = registry.field("leader", "portrait");
    portrait.min = 0;
    portrait.max = kPortraits - 1;
    portrait.clamps = false;
    portrait.set = [get = portrait.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
        withCleanUp(image, q, [&] { setPortrait(image, l, static_cast<int>(number(v))); });
        return SetResult{get(image, l, 0), false, {}};
    };
    portrait.touches = fieldTouches;

    FieldAccess& status = registry.field("leader", "status");
    status.min = LeaderRecord::kDead;
    status.max = LeaderRecord::kLost;
    status.clamps = false;
    status.set = [get = status.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
        requireStatus(static_cast<int>(number(v)));
        withCleanUp(image, q, [&] { setStatus(image, l, static_cast<int>(number(v))); });
        return SetResult{get(image, l, 0), false, {}};
    };
    status.touches = fieldTouches;

    FieldAccess& employer = registry.field("leader", "employer");
    employer.min = -1;
    employer.max = PlayerRecord::kLayout.capacity - 1;
    employer.clamps = false;
    // The registry range runs from -1 up to the last player slot; requireEmployer also demands
    // that the status allows an employer and that the player exists.
    employer.set = [get = employer.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
        const int p = static_cast<int>(number(v));
        requireEmployer(image, l, p);
        withCleanUp(image, q, [&] { setEmployer(image, l, p); });
        return SetResult{get(image, l, 0), false, {}};
    };
    employer.touches = fieldTouches;

    FieldAccess& location = registry.field("leader", "location");
    location.min = -1;
    // No maximum is set; requirePlace alone decides which ships or systems are valid.
    location.clamps = false;
    location.set = [get = location.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
        const int place = static_cast<int>(number(v));
        requirePlace(image, l, place);
        withCleanUp(image, q, [&] { setLocation(image, l, place); });
        return SetResult{get(image, l, 0), false, {}};
    };
    location.touches = fieldTouches;

    FieldAccess& skills = registry.field("leader", "skills");
    skills.meaning = "bit b: skill b; only the skills of the leader's profession can change";
    skills.set = [get = skills.get](SaveImage& image, int l, int, const Value& v, Questions& q) {
        // Seven bytes cover every skill bit, rounding the bit count up to whole bytes.
        const auto bytes = parseHex(std::get<std::string>(v), (LeaderRecord::kSkillBits + 7) / 8);
        if (!bytes)
            throw ScriptError("skills take 7 bytes as hexadecimal pairs (\"00 ff 00 00 00 00 00\")");
        // Bits run lowest first within each byte. Example: bit 10 is byte 1, mask 0x04.
        auto wanted = [&](int bit) { return (((*bytes)[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1) != 0; };
        std::vector<bool> inList(LeaderRecord::kSkillBits, false);
        for (const SkillRow& row : skillRows(profile(image, l).profession))
            if (row.isSkill())
                inList[static_cast<std::size_t>(row.bit)] = true;
        // A bit outside the profession's list must equal its current value, so a request changing
        // one is refused before any bit is written.
        for (int bit = 0; bit < LeaderRecord::kSkillBits; ++bit)
            if (!inList[static_cast<std::size_t>(bit)] && wanted(bit) != hasSkill(image, l, bit))
                throw ScriptError("bit " + std::to_string(bit) + " is no skill of "
                    + professionText(profile(image, l).profession) + "; it cannot change");
        // All bits of the list are written inside one withCleanUp call, and bits outside the list
        // are never written.
        withCleanUp(image, q, [&] {
            for (int bit = 0; bit < LeaderRecord::kSkillBits; ++bit)
                if (inList[static_cast<std::size_t>(bit)])
                    setSkill(image, l, bit, wanted(bit));
        });
        return SetResult{get(image, l, 0), false, {}};
    };
    skills.touches = fieldTouches;
}

} // namespace

void addLeaderScript(script::Registry& registry)
{
    // Operations are registered before fields; the field setters depend only on the getters
    // already in the registry.
    addOperations(registry);
    addFields(registry);
}

} // namespace kesr::leaders
