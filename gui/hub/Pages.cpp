#include "hub/Pages.h"

#include <algorithm>
#include <utility>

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
int runPage(ui::Workspace& workspace, QWidget* hub, std::optional<RecordId> at, std::optional<RecordId>* next)
{
    P page(workspace, hub);
    if (at) {
        // Laid out first, so that the record's row can be scrolled into view.
        page.show();
        page.openAt(*at);
    }
    const int code = page.run();
    if (next)
        *next = page.handOff();
    return code;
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

// Where each kind of record is edited.
constexpr std::pair<Subject, int> kEditedOn[] = {
    {Subject::System, COverview::kStars},
    {Subject::Planet, COverview::kPlanets},
    {Subject::Colony, COverview::kColonies},
    {Subject::Ship, COverview::kShips},
    {Subject::Leader, COverview::kLeaders},
    {Subject::Civilization, COverview::kCivilizations},
};

} // namespace

const PageEntry* pageFor(Subject subject)
{
    for (const auto& [s, button] : kEditedOn)
        if (s == subject)
            return findPage(button);
    return nullptr;
}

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
