#include "hub/Commands.h"

#include "civilizations/AbilitiesScript.h"
#include "civilizations/CivilizationScript.h"
#include "diplomacy/DiplomacyScript.h"
#include "galaxy/GalaxyScript.h"
#include "hub/Tables.h"
#include "leaders/LeaderScript.h"
#include "planets/PlanetScript.h"
#include "research/ResearchScript.h"
#include "ships/ShipScript.h"

namespace kesr::script {

namespace {

// Every subject's rows. The order is the registry's: `fields` and `help` list
// them so, and a seeded random run draws its commands from it.
void addSubjects(Registry& registry)
{
    civilizations::addAbilitiesScript(registry);
    civilizations::addCivilizationScript(registry);
    diplomacy::addDiplomacyScript(registry);
    galaxy::addGalaxyScript(registry);
    leaders::addLeaderScript(registry);
    planets::addPlanetScript(registry);
    research::addResearchScript(registry);
    civilizations::addCreativityField(registry);
    ships::addShipScript(registry);
}

} // namespace

Registry buildRegistry()
{
    Registry registry;
    addTables(registry);
    addSubjects(registry);
    return registry;
}

const Registry& registry()
{
    static const Registry built = buildRegistry();
    return built;
}

} // namespace kesr::script
