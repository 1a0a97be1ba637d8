/*
 * Builds the colony list rows from colony, planet, star and ship records, sorts them by a column
 * and deletes a colony after asking. colonyRows walks the colony table in index order and fills
 * each row through rowOf. sortRows then reorders the rows with a stable sort whose last key is the
 * colony number, so equal rows keep a fixed order. coloniesAt and deleteColonyAsking work on the
 * rows or colony numbers produced this way.
 */
#include "colonies/ColonyList.h"

#include <algorithm>
#include <tuple>

#include "core/Bounded.h"
#include "core/Cp1252.h"
#include "colonies/ColonyOps.h"
#include "records/ColonyRecord.h"
#include "records/Names.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "records/StarRecord.h"

namespace kesr::colonies {

namespace {

ColonyRow rowOf(const SaveImage& image, int colony)
{
    const ConstRecordRef<ColonyRecord> c = record<ColonyRecord>(image, colony);
    ColonyRow row;
    row.colony = colony;
    row.owner = c.get(ColonyRecord::kOwner);
    row.outpost = c.get(ColonyRecord::kKind) == ColonyRecord::kOutpost;
    row.capital = c.get(ColonyRecord::kCapitalMarker) == 1;
    row.ownerColour = flagColour(image, row.owner);
    row.ownerName = playerNames(image, row.owner).civilization;
    const int planet = planetOf(image, colony);
    // Planet, star, names and climate keep their -1 or empty defaults when the colony names no
    // planet in use.
    if (PlanetRecord::inUse(image, planet)) {
        const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
        row.planet = planet;
        row.star = p.get(PlanetRecord::kSystem);
        row.planetName = planetName(image, planet);
        // The system's name as it stands, even for a record the table no longer uses.
        if (inRange(row.star, StarRecord::kLayout.capacity))
            row.starName = record<StarRecord>(image, row.star).text(StarRecord::kName);
        row.planetKind = p.get(PlanetRecord::kKind);
        // Only planets proper carry a climate; asteroid belts and gas giants keep -1.
        row.climate = row.planetKind == PlanetRecord::kPlanet ? p.get(PlanetRecord::kClimate) : -1;
    }
    for (int k = 0; k < ColonyRecord::kBuildList.count; ++k) {
        const int ship = ColonyRecord::builtShip(c.get(ColonyRecord::kBuildList, k));
        // Build-list entries that name no ship or a ship not in use are left out, so ships and
        // shipNames stay the same length.
        if (ship >= 0 && ShipRecord::inUse(image, ship)) {
            row.ships.push_back(ship);
            row.shipNames.push_back(record<ShipRecord>(image, ship).text(ShipRecord::kName));
        }
    }
    return row;
}

int compareNames(const std::string& a, const std::string& b) { return compareIgnoringCase(a, b); }

int compareShips(const ColonyRow& a, const ColonyRow& b)
{
    // Fewer ships sort first; with equal counts the names are compared pair by pair.
    if (a.ships.size() != b.ships.size())
        return a.ships.size() < b.ships.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.shipNames.size(); ++i)
        if (const int c = compareNames(a.shipNames[i], b.shipNames[i]))
            return c;
    return 0;
}

int compare(const ColonyRow& a, const ColonyRow& b, Column column)
{
    switch (column) {
    case Column::Owner:
        if (const int c = compareNames(a.ownerName, b.ownerName))
            return c;
        // Equal names fall back to the player number, so two civilizations with the same name stay
        // apart.
        return a.owner - b.owner;
    case Column::Planet:
        return compareNames(a.planetName, b.planetName);
    case Column::Kind:
        // Capitals first, then colonies, then outposts.
        if (a.capital != b.capital)
            return a.capital ? -1 : 1;
        // false is 0, so colonies come before outposts.
        return static_cast<int>(a.outpost) - static_cast<int>(b.outpost);
    case Column::Climate:
        if (a.planetKind != b.planetKind)
            return b.planetKind - a.planetKind;
        return a.climate - b.climate;
    case Column::Ships:
        return compareShips(a, b);
    }
    return 0;
}

} // namespace

std::vector<ColonyRow> colonyRows(const SaveImage& image, int owner)
{
    std::vector<ColonyRow> rows;
    for (int colony = 0; colony < ColonyRecord::kLayout.capacity; ++colony) {
        if (!ColonyRecord::inUse(image, colony))
            continue;
        if (owner >= 0 && record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner) != owner)
            continue;
        rows.push_back(rowOf(image, colony));
    }
    return rows;
}

void sortRows(std::vector<ColonyRow>& rows, Column column, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [column, descending](const ColonyRow& a, const ColonyRow& b) {
        const int c = compare(a, b, column);
        // descending flips only the column result; ties still fall back to ascending colony
        // numbers.
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a.colony < b.colony;
    });
}

std::vector<int> coloniesAt(const std::vector<ColonyRow>& rows, int star)
{
    std::vector<int> out;
    // Rows without a planet have star -1, so a negative star would otherwise match them.
    if (star < 0)
        return out;
    for (const ColonyRow& row : rows)
        if (row.star == star)
            out.push_back(row.colony);
    return out;
}

bool deleteColonyAsking(SaveImage& image, int colony, Questions& questions)
{
    if (!ColonyRecord::inUse(image, colony))
        return false;
    const bool outpost = record<ColonyRecord>(image, colony).get(ColonyRecord::kKind) == ColonyRecord::kOutpost;
    // Cancel is the default answer, and only OK goes on to deleteColony.
    const Question q{outpost ? text::kDeleteOutpost : text::kDeleteColony, text::kDeleteCaption,
        {planetName(image, planetOf(image, colony))}, Buttons::OkCancel, Icon::Warning, Answer::Cancel};
    if (questions.ask(q) != Answer::Ok)
        return false;
    return deleteColony(image, colony);
}

} // namespace kesr::colonies
