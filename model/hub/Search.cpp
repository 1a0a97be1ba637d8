/*
 * Finds records of a save by name or by number and describes each in one line of the language's
 * texts. find reads a "#n" query as a record number, matched in every table whose capacity exceeds
 * n. Any other query is folded with SearchFold, as are the names, and records whose names contain
 * it are kept, those beginning with it first. inUse decides per subject which records count, and
 * describe builds each line from the record's name, kind, owner and place.
 */
#include "hub/Search.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "core/Format.h"
#include "core/TextIds.h"
#include "records/Counts.h"
#include "records/Names.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr::search {

namespace {

std::string format(const LanguageTable& texts, int id, std::vector<PlaceholderValue> args)
{
    return formatText(texts.text(id), args);
}

bool isColony(const SaveImage& image, int colony) { return ColonyRecord::inUse(image, colony); }

// Owners from kOwnerAntaraner to kOwnerLastMonster map to consecutive texts from kNonPlayerOwners,
// the first to the first; any other owner is named by its civilization, or "?" when that name is
// empty.
std::string ownerName(const SaveImage& image, const LanguageTable& texts, int owner)
{
    if (owner >= ShipRecord::kOwnerAntaraner && owner <= ShipRecord::kOwnerLastMonster)
        return texts.text(text::kNonPlayerOwners + owner - ShipRecord::kOwnerAntaraner);
    const std::string name = civilizationName(image, owner);
    return name.empty() ? std::string("?") : name;
}

std::string shipPlace(const SaveImage& image, const LanguageTable& texts, int ship)
{
    const ConstRecordRef<ShipRecord> s = record<ShipRecord>(image, ship);
    // The place field is turned into a system index; with no system name, every status but
    // destroyed gives an empty string, as does an unknown status, and describe then uses the form
    // without a place.
    const int star = ships::placeSystem(s.get(ShipRecord::kPlace));
    const std::string name = starName(image, star);
    const auto at = [&](int id) { return name.empty() ? std::string() : format(texts, id, {name}); };
    switch (s.get(ShipRecord::kStatus)) {
    case ShipRecord::kInOrbit:
        return at(text::kInOrbit);
    case ShipRecord::kInHyperspace:
        return at(text::kInHyperspace);
    case ShipRecord::kLeaving:
        return at(text::kLeaving);
    case ShipRecord::kBeingBuilt:
        return at(text::kBeingBuilt);
    case ShipRecord::kDestroyed:
        return texts.text(text::kDestroyed);
    default:
        return {};
    }
}

std::string shipName(const SaveImage& image, int ship)
{
    return record<ShipRecord>(image, ship).text(ShipRecord::kName);
}

bool isLeader(const SaveImage& image, int leader)
{
    // The index is range-checked before the record is read; a leader with an empty name counts as
    // unused.
    return leader >= 0 && leader < LeaderRecord::kLayout.capacity
        && !record<LeaderRecord>(image, leader).text(LeaderRecord::kName).empty();
}

bool inUse(const SaveImage& image, RecordId id)
{
    switch (id.subject) {
    case Subject::System:
        return isStar(image, id.index);
    case Subject::Planet:
        return planets::isPlanet(image, id.index);
    case Subject::Colony:
        return isColony(image, id.index);
    case Subject::Ship:
        return ships::isListed(image, id.index);
    case Subject::Leader:
        return isLeader(image, id.index);
    case Subject::Civilization:
        return PlayerRecord::inUse(image, id.index);
    }
    return false;
}

// The names a record is found by (display characters).
std::array<std::string, 2> namesOf(const SaveImage& image, RecordId id)
{
    // Every subject gives one name except civilizations, found by the civilization's and the
    // leader's name; a colony is found by its planet's name.
    switch (id.subject) {
    case Subject::System:
        return {starName(image, id.index), {}};
    case Subject::Planet:
        return {planetName(image, id.index), {}};
    case Subject::Colony:
        return {planetName(image, record<ColonyRecord>(image, id.index).get(ColonyRecord::kPlanet)), {}};
    case Subject::Ship:
        return {shipName(image, id.index), {}};
    case Subject::Leader:
        return {record<LeaderRecord>(image, id.index).text(LeaderRecord::kName), {}};
    case Subject::Civilization: {
        const ConstRecordRef<PlayerRecord> p = record<PlayerRecord>(image, id.index);
        return {p.text(PlayerRecord::kCivilizationName), p.text(PlayerRecord::kLeaderName)};
    }
    }
    return {};
}

// The order of subjects here is the order of hits in find, within the prefix group and the
// contained group.
constexpr std::array<std::pair<Subject, int>, 6> kTables{{
    {Subject::System, StarRecord::kLayout.capacity},
    {Subject::Planet, PlanetRecord::kLayout.capacity},
    {Subject::Colony, ColonyRecord::kLayout.capacity},
    {Subject::Ship, ShipRecord::kLayout.capacity},
    {Subject::Leader, LeaderRecord::kLayout.capacity},
    {Subject::Civilization, PlayerRecord::kLayout.capacity},
}};

// "#12" (spaces around allowed): 12; anything else: none.
std::optional<int> recordNumber(std::string_view query)
{
    const auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    };
    query = trim(query);
    // Example: "  # 12 " trims to "# 12", then to "12", giving 12; "#" alone, "# ", "#12a", "#-3"
    // and a number too large for int give none.
    if (query.size() < 2 || query.front() != '#')
        return std::nullopt;
    query = trim(query.substr(1));
    int n = 0;
    const auto [end, ec] = std::from_chars(query.data(), query.data() + query.size(), n);
    if (ec != std::errc() || end != query.data() + query.size() || n < 0)
        return std::nullopt;
    return n;
}

} // namespace

std::string describe(const SaveImage& image, const LanguageTable& texts, RecordId id)
{
    // A record not in use is described as an empty string.
    if (!inUse(image, id))
        return {};
    const int i = id.index;
    switch (id.subject) {
    case Subject::System:
        return format(texts, isBlackHole(image, i) ? text::kBlackHole : text::kSystem, {starName(image, i)});
    case Subject::Planet: {
        const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, i);
        const int kind = p.get(PlanetRecord::kKind);
        // Planets of kind kPlanet are described by their climate, other kinds by a kind text.
        const int what = kind == PlanetRecord::kPlanet ? textFor(text::kClimateTexts, PlanetRecord::kClimates,
                             p.get(PlanetRecord::kClimate), text::kKindTexts + kind)
                                                       : textFor(text::kKindTexts, 4, kind, text::kKindTexts);
        return format(texts, text::kPlanet, {planetName(image, i), texts.text(what)});
    }
    case Subject::Colony: {
        const ConstRecordRef<ColonyRecord> c = record<ColonyRecord>(image, i);
        const bool outpost = c.get(ColonyRecord::kKind) == ColonyRecord::kOutpost;
        return format(texts, outpost ? text::kOutpost : text::kColony,
            {planetName(image, c.get(ColonyRecord::kPlanet)), ownerName(image, texts, c.get(ColonyRecord::kOwner))});
    }
    case Subject::Ship: {
        const ConstRecordRef<ShipRecord> s = record<ShipRecord>(image, i);
        const std::string owner = ownerName(image, texts, s.get(ShipRecord::kOwner));
        const std::string place = shipPlace(image, texts, i);
        // A ship without a place text gets the shorter form naming only ship and owner.
        return place.empty() ? format(texts, text::kShipNoPlace, {shipName(image, i), owner})
                             : format(texts, text::kShip, {shipName(image, i), owner, place});
    }
    case Subject::Leader: {
        const ConstRecordRef<LeaderRecord> l = record<LeaderRecord>(image, i);
        const int profession = l.get(LeaderRecord::kProfession);
        const std::string job = texts.text(textFor(text::kProfessionTexts, 2, profession, text::kProfessionTexts));
        const std::string name = l.text(LeaderRecord::kName);
        const int location = l.get(LeaderRecord::kLocation);
        std::string where;
        // A place is added only for an assigned leader whose location is a listed ship (ship
        // officers) or an existing system (colony leaders); otherwise the line has name and
        // profession only.
        if (l.get(LeaderRecord::kStatus) == LeaderRecord::kAssigned) {
            if (profession == LeaderRecord::kShipOfficer && ships::isListed(image, location))
                where = format(texts, text::kLeaderShip, {shipName(image, location)});
            else if (profession == LeaderRecord::kColonyLeader && isStar(image, location))
                where = format(texts, text::kLeaderSystem, {starName(image, location)});
        }
        return where.empty() ? format(texts, text::kLeader, {name, job})
                             : format(texts, text::kLeaderAt, {name, job, where});
    }
    case Subject::Civilization: {
        const ConstRecordRef<PlayerRecord> p = record<PlayerRecord>(image, i);
        return format(
            texts, text::kCivilization, {p.text(PlayerRecord::kCivilizationName), p.text(PlayerRecord::kLeaderName)});
    }
    }
    return {};
}

std::vector<Hit> find(
    const SaveImage& image, const LanguageTable& texts, const CharTables& chars, std::string_view query)
{
    std::vector<Hit> hits;
    // A number query never falls back to a name search: "#5" lists record 5 of each table that has
    // it in use, and may give no hits.
    if (const std::optional<int> number = recordNumber(query)) {
        for (const auto& [subject, capacity] : kTables)
            if (*number < capacity && inUse(image, {subject, *number}))
                hits.push_back({{subject, *number}, describe(image, texts, {subject, *number})});
        return hits;
    }
    const SearchFold fold(chars);
    const std::string wanted = fold(query);
    // A query that folds to nothing finds nothing rather than matching every name.
    if (wanted.empty())
        return hits;
    std::vector<Hit> later; // the name holds the query, but does not begin with it
    std::string folded;
    for (const auto& [subject, capacity] : kTables) {
        for (int i = 0; i < capacity; ++i) {
            const RecordId id{subject, i};
            if (!inUse(image, id))
                continue;
            // best is the earliest position of the query over the record's names, so a record is a
            // prefix hit when either name begins with it.
            std::size_t best = std::string::npos;
            for (const std::string& name : namesOf(image, id)) {
                if (name.empty())
                    continue;
                folded.clear();
                fold.append(folded, name);
                best = std::min(best, folded.find(wanted));
            }
            if (best == std::string::npos)
                continue;
            (best == 0 ? hits : later).push_back({id, describe(image, texts, id)});
        }
    }
    // Prefix hits come first, then the others, each group in table order and by index.
    hits.insert(hits.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    return hits;
}

} // namespace kesr::search
