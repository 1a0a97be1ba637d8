/*
 * Pairs each problem and repair kind with a language-table text id and an English pattern, and
 * builds the check window's words from them. A finding's text fills its problem's pattern with the
 * target table's word and then its values. A record's label is the table's word, its number and,
 * where one can be found, its own name; a planet is named by its system's name and orbit numeral,
 * a colony by its planet. A repair's line joins the record's label with the repair's text, or is
 * the text alone for the galaxy.
 */
#include "hub/CheckTexts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "records/ColonyRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/PlayerRecord.h"
#include "records/ShipRecord.h"
#include "records/StarRecord.h"

namespace kesr {

namespace {

using V = std::int64_t;

// The placeholders of each pattern are filled in order: the target's word where the finding has
// one, then `Finding::values`.
constexpr std::array kProblemTexts = {
    ProblemText{Problem::OutsideTable, 3100, "names %s %i, outside the table (0..%i)"},
    ProblemText{Problem::NotInUse, 3101, "names %s %i, which is not in use"},
    ProblemText{Problem::PlayerCountOutside, 3102, "player count %i is outside 0..8"},
    ProblemText{Problem::NebulaCountAbove, 3103, "nebula count %i is above 4"},
    ProblemText{Problem::StarCountDiffers, 3104, "holds %i, but %i records are in use"},
    ProblemText{Problem::PlanetCountDiffers, 3105, "holds %i, but %i records are in use"},
    ProblemText{Problem::ColonyCountDiffers, 3106, "holds %i, but %i records are in use"},
    ProblemText{Problem::PlanetInOtherSlot, 3107, "names planet %i, which lies in system %i orbit %i"},
    ProblemText{Problem::OneWayWormhole, 3108, "leads to star %i, whose wormhole does not lead back"},
    ProblemText{Problem::LaneToFreeStar, 3109, "blocks the lane to star %i, which is not in use"},
    ProblemText{Problem::HeroWithoutLeader, 3110, "holds a hero, but no leader waits there"},
    ProblemText{Problem::ColonyOnOtherPlanet, 3111, "names colony %i, which stands on planet %i"},
    ProblemText{Problem::PlayerNotInGame, 3112, "names player %i, but the game has %i"},
    ProblemText{Problem::ColonyWithoutPlanet, 3113, "stands on no planet"},
    ProblemText{Problem::PlanetNamesOtherColony, 3114, "stands on planet %i, which names colony %i"},
    ProblemText{Problem::CapitalNotOwnColony, 3115, "names planet %i, which is no colony of player %i"},
    ProblemText{Problem::OwnerCodeOutside, 3116, "owner code %i is outside 0..14"},
    ProblemText{Problem::CommanderNotOfficer, 3117, "names leader %i, who is no officer of this ship"},
    ProblemText{Problem::ShipNamesOtherCommander, 3118, "commands ship %i, which names another commander"},
    ProblemText{Problem::StarNamesOtherLeader, 3119, "governs star %i, which names another leader"},
    ProblemText{Problem::SplinterWithoutMark, 3120, "holds a splinter colony, but none of its planets is marked"},
    ProblemText{Problem::SplinterMarkWithoutSpecial, 3121, "is marked as a splinter colony, but system %i holds none"},
    ProblemText{
        Problem::SecondSplinterMark, 3122, "is a second splinter colony of its system; planet %i already is one"},
    ProblemText{Problem::CapitalMarkerStray, 3125, "carries the capital marker, but is not the capital of player %i"},
    ProblemText{Problem::CapitalMarkerMissing, 3126, "is the capital of player %i, but lacks the capital marker"},
    ProblemText{Problem::OrphanPlanet, 3127, "belongs to no system (it names system %i orbit %i)"},
};

} // namespace

// Linear search; a problem not listed gets the first entry, OutsideTable.
const ProblemText& problemText(Problem p)
{
    const auto it = std::find_if(
        kProblemTexts.begin(), kProblemTexts.end(), [p](const ProblemText& t) { return t.problem == p; });
    return it != kProblemTexts.end() ? *it : kProblemTexts.front();
}

namespace {

constexpr std::array kRepairTexts = {
    RepairText{RepairKind::CapitalCleared, 3150, "capital set to none"},
    RepairText{RepairKind::CapitalMarkerCleared, 3151, "capital marker cleared"},
    RepairText{RepairKind::CapitalMarkerSet, 3152, "capital marker set"},
    RepairText{RepairKind::SplinterMarkCleared, 3153, "splinter colony mark cleared"},
    RepairText{RepairKind::OrphanPlanetCleared, 3154, "planet record emptied"},
    RepairText{RepairKind::TablesCompacted, 3155, "star and planet tables compacted, their counts rewritten"},
};

} // namespace

// A kind not listed gets the last entry, TablesCompacted.
const RepairText& repairTextOf(RepairKind k)
{
    const auto it
        = std::find_if(kRepairTexts.begin(), kRepairTexts.end(), [k](const RepairText& t) { return t.kind == k; });
    return it != kRepairTexts.end() ? *it : kRepairTexts.back();
}

namespace {

// The words of the tables: "star" is text 3080 "Sternensystem" ...
struct TableWord {
    const char* table;
    int textId;
};
// Keys are the table names used in `Finding::table` and `Repair::table`.
constexpr std::array kTableWords = {
    TableWord{"star", 3080},
    TableWord{"planet", 3081},
    TableWord{"colony", 3082},
    TableWord{"player", 3083},
    TableWord{"ship", 3084},
    TableWord{"leader", 3085},
    TableWord{"galaxy", 3086},
};
constexpr int kRecordPattern = 3088;      // "%s %i"
constexpr int kNamedRecordPattern = 3089; // "%s %i: %s"
constexpr int kPlanetNamePattern = 3090;  // "%s %s": system and orbit numeral
constexpr int kRepairPattern = 3093;      // "%s: %s"
// The orbit's numeral is text 1480 plus the orbit, so orbit 2 reads text 1482.
constexpr int kFirstOrbitNumeral = 1480;  // "I" .. "V"

// A table name not in kTableWords is returned as it stands, untranslated.
std::string tableWord(const std::string& table, const LanguageTable& texts)
{
    const auto word
        = std::find_if(kTableWords.begin(), kTableWords.end(), [&](const TableWord& w) { return table == w.table; });
    return word != kTableWords.end() ? texts.text(word->textId) : table;
}

} // namespace

// The target goes in first and only when not empty; a NotInUse finding gives word, index, while
// PlayerCountOutside gives only its count.
std::vector<PlaceholderValue> findingArguments(std::string target, const std::vector<std::int64_t>& values)
{
    std::vector<PlaceholderValue> args;
    if (!target.empty())
        args.emplace_back(std::move(target));
    for (const std::int64_t v : values)
        args.emplace_back(v);
    return args;
}

std::string findingText(const Finding& finding, const LanguageTable& texts)
{
    // The target is a table name and is shown as that table's word.
    const std::string target = finding.target.empty() ? std::string() : tableWord(finding.target, texts);
    return formatText(texts.text(problemText(finding.problem).textId), findingArguments(target, finding.values));
}

std::string recordText(const SaveImage& image, const std::string& table, int index, const LanguageTable& texts)
{
    return recordText(image, table, index, texts, kNamedRecordPattern);
}

std::string recordText(
    const SaveImage& image, const std::string& table, int index, const LanguageTable& texts, int namedPattern)
{
    const std::string name = tableWord(table, texts);
    // A negative index or the galaxy gives the bare table word, as "Spielstand".
    if (index < 0 || table == "galaxy")
        return name;
    // A planet is named by its system and orbit, a colony by its planet.
    auto planetName = [&](int p) -> std::string {
        // An unused planet yields no name, which sends the caller to the unnamed pattern.
        if (!PlanetRecord::inUse(image, p))
            return {};
        const auto planet = record<PlanetRecord>(image, p);
        const auto star = record<StarRecord>(image, planet.get(PlanetRecord::kSystem));
        return formatText(texts.text(kPlanetNamePattern),
            {star.text(StarRecord::kName), texts.text(kFirstOrbitNumeral + planet.get(PlanetRecord::kOrbit))});
    };
    std::string own;
    // The planet branch needs no inUse test of its own; planetName makes it.
    if (table == "star" && StarRecord::inUse(image, index))
        own = record<StarRecord>(image, index).text(StarRecord::kName);
    else if (table == "planet")
        own = planetName(index);
    else if (table == "colony" && ColonyRecord::inUse(image, index))
        own = planetName(record<ColonyRecord>(image, index).get(ColonyRecord::kPlanet));
    else if (table == "player" && PlayerRecord::inUse(image, index))
        own = record<PlayerRecord>(image, index).text(PlayerRecord::kCivilizationName);
    else if (table == "ship" && ShipRecord::inUse(image, index))
        own = record<ShipRecord>(image, index).text(ShipRecord::kName);
    else if (table == "leader" && LeaderRecord::inUse(image, index))
        own = record<LeaderRecord>(image, index).text(LeaderRecord::kName);
    // No name found: "%s %i", as "Planet 12".
    if (own.empty())
        return formatText(texts.text(kRecordPattern), {name, V{index}});
    return formatText(texts.text(namedPattern), {name, V{index}, own});
}

std::string repairText(const SaveImage& image, const Repair& repair, const LanguageTable& texts)
{
    const std::string what = texts.text(repairTextOf(repair.kind).textId);
    // A galaxy repair names no record, so only its text is shown.
    if (repair.table == "galaxy")
        return what;
    return formatText(texts.text(kRepairPattern), {recordText(image, repair.table, repair.index, texts), what});
}

} // namespace kesr
