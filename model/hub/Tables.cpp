/*
 * Registers the tables that the script's get and set work on. tableOf builds each table from a
 * record type's layout: its fixed capacity, an in-use test, its first offset and its record size.
 * It adds one reader for each field that the type lists. The player record is split in two by
 * kDiplomacyFields, and the galaxy table joins the image's fields with the galaxy record's fields.
 */
#include "hub/Tables.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "script/RecordFields.h"

namespace kesr::script {

namespace {

// The player record's fields that the diplomacy table shows in place of the player table.
constexpr std::string_view kDiplomacyFields[] = {"trade_amount", "research_amount", "relation", "treaty_status",
    "trade_treaty", "research_treaty", "tribute", "defensive_agents", "spies", "ignored"};

bool isDiplomacy(std::string_view name)
{
    // This is a linear, case-sensitive search over the ten names.
    return std::find(std::begin(kDiplomacyFields), std::end(kDiplomacyFields), name) != std::end(kDiplomacyFields);
}

enum class Only { All, Diplomacy, NotDiplomacy };

// A table of records of kind R with a reader for each field of its list.
template <RecordType R>
Table tableOf(std::string name, std::string meaning, Only only = Only::All)
{
    // The capacity does not depend on the image. The in-use test rejects an index outside the
    // capacity before it calls R::inUse.
    Table t{std::move(name), std::move(meaning), [](const SaveImage&) { return R::kLayout.capacity; },
        [](const SaveImage& image, int index) {
            return index >= 0 && index < R::kLayout.capacity && R::inUse(image, index);
        },
        {}, R::kLayout.first, R::kSize};
    // Fields keep the order of R::kFields, minus those that the Only filter excludes.
    for (const FieldInfo& info : R::kFields) {
        if ((only == Only::Diplomacy && !isDiplomacy(info.name))
            || (only == Only::NotDiplomacy && isDiplomacy(info.name)))
            continue;
        t.fields.push_back(recordField(info, R::kLayout.first, R::kSize));
    }
    return t;
}

} // namespace

void addTables(Registry& registry)
{
    registry.addTable(tableOf<StarRecord>("star", "star systems and black holes"));
    registry.addTable(tableOf<NebulaRecord>("nebula", "galactic nebulae"));
    registry.addTable(tableOf<PlanetRecord>("planet", "planets"));
    registry.addTable(tableOf<ColonyRecord>("colony", "colonies and outposts"));
    registry.addTable(tableOf<ShipRecord>("ship", "ships"));
    registry.addTable(tableOf<PlayerRecord>("player", "civilizations (player records)", Only::NotDiplomacy));
    registry.addTable(tableOf<LeaderRecord>("leader", "ship officers and colony leaders"));
    // The image's single fields and the galaxy's: both records are the whole image.
    Table galaxy = tableOf<ImageRecord>("galaxy", "the galaxy and the save as a whole (one record, index 0)");
    // The galaxy table is built only for its readers, and its name and meaning are discarded. Its
    // fields follow the image's fields, and the capacity and in-use rule come from ImageRecord.
    for (FieldAccess& f : tableOf<GalaxyRecord>("galaxy", "").fields)
        galaxy.fields.push_back(std::move(f));
    registry.addTable(std::move(galaxy));
    registry.addTable(
        tableOf<PlayerRecord>("diplomacy", "relations, treaties and spies of each civilization", Only::Diplomacy));
}

} // namespace kesr::script
