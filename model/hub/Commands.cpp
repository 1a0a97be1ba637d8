#include "hub/Commands.h"

#include "civilizations/AbilitiesScript.h"
#include "civilizations/CivilizationScript.h"
#include "diplomacy/DiplomacyScript.h"
#include "galaxy/GalaxyScript.h"
#include "galaxy/GalaxyToolsScript.h"
#include "hub/Tables.h"
#include "leaders/LeaderScript.h"
#include "planets/PlanetScript.h"
#include "research/ResearchScript.h"
#include "ships/ShipNavScript.h"
#include "ships/ShipScript.h"
#include "ships/ShipToolsScript.h"

namespace kesr::script {

namespace {

// Every subject's rows, one line per subject.
void addSubjects(Registry& registry)
{
    civilizations::addAbilitiesScript(registry);
    civilizations::addCivilizationScript(registry);
    diplomacy::addDiplomacyScript(registry);
    galaxy::addGalaxyScript(registry);
    galaxy::addGalaxyToolsScript(registry);
    leaders::addLeaderScript(registry);
    planets::addPlanetScript(registry);
    research::addResearchScript(registry);
    civilizations::addCreativityField(registry);
    ships::addShipNavScript(registry);
    ships::addShipScript(registry);
    ships::addShipToolsScript(registry);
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
