#include "hub/Pages.h"

#include <algorithm>

#include "hub/COverview.h"
#include "pages/civilizations/CCivilization.h"
#include "pages/research/CResearch.h"
#include "pages/diplomacy/CDiplomacy.h"
#include "pages/leaders/CLeader.h"
#include "pages/ships/CShips.h"
#include "pages/galaxy/CGalaxy.h"
#include "pages/planets/CPlanets.h"
#include "pages/colonies/CColonies.h"

namespace kesr {

namespace {

template <class P>
int runPage(ui::Workspace& workspace, QWidget* hub)
{
    P page(workspace, hub);
    return page.run();
}

// Every page button of the hub; a button whose page is not built yet has no way to run it.
constexpr PageEntry kPages[] = {
    {COverview::kStars, &runPage<CGalaxy>},
    {COverview::kPlanets, &runPage<CPlanets>},
    {COverview::kColonies, &runPage<CColonies>},
    {COverview::kShips, &runPage<CShips>},
    {COverview::kCivilizations, &runPage<CCivilization>},
    {COverview::kResearch, &runPage<CResearch>},
    {COverview::kDiplomacy, &runPage<CDiplomacy>},
    {COverview::kLeaders, &runPage<CLeader>},
};

} // namespace

std::span<const PageEntry> pageTable()
{
    return kPages;
}

const PageEntry* findPage(int button)
{
    const auto it = std::find_if(std::begin(kPages), std::end(kPages), [button](const PageEntry& e) { return e.button == button; });
    return it == std::end(kPages) ? nullptr : &*it;
}

} // namespace kesr
