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

template <class P>
int runPageAt(ui::Workspace& workspace, QWidget* hub, int record)
{
    P page(workspace, hub);
    page.showRecord(record);
    return page.run();
}

// Every page button of the hub; a button whose page is not built yet has no way to run it.
constexpr PageEntry kPages[] = {
    {COverview::kStars, &runPage<CGalaxy>, &runPageAt<CGalaxy>},
    {COverview::kPlanets, &runPage<CPlanets>, &runPageAt<CPlanets>},
    {COverview::kColonies, &runPage<CColonies>},
    {COverview::kShips, &runPage<CShips>, &runPageAt<CShips>},
    {COverview::kCivilizations, &runPage<CCivilization>, &runPageAt<CCivilization>},
    {COverview::kResearch, &runPage<CResearch>},
    {COverview::kDiplomacy, &runPage<CDiplomacy>, &runPageAt<CDiplomacy>},
    {COverview::kLeaders, &runPage<CLeader>, &runPageAt<CLeader>},
};

struct TablePage {
    std::string_view table;
    int button;
};
// Nebulae and the save's own fields are on the star systems page; a colony is shown on the colonies page.
constexpr TablePage kTablePages[] = {
    {"star", COverview::kStars},
    {"nebula", COverview::kStars},
    {"galaxy", COverview::kStars},
    {"planet", COverview::kPlanets},
    {"colony", COverview::kColonies},
    {"ship", COverview::kShips},
    {"player", COverview::kCivilizations},
    {"diplomacy", COverview::kDiplomacy},
    {"leader", COverview::kLeaders},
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

const PageEntry* pageOfTable(std::string_view table)
{
    for (const TablePage& t : kTablePages)
        if (t.table == table)
            return findPage(t.button);
    return nullptr;
}

} // namespace kesr
