#include "hub/Pages.h"

#include <algorithm>
#include <utility>

#include "hub/CHub.h"
#include "pages/civilizations/CCivilizations.h"
#include "pages/research/CResearch.h"
#include "pages/diplomacy/CDiplomacy.h"
#include "pages/leaders/CLeaders.h"
#include "pages/ships/CShips.h"
#include "pages/galaxy/CGalaxy.h"
#include "pages/planets/CPlanets.h"
#include "pages/colonies/CColonies.h"
#include "ui/Resources.h"

namespace kesr {

namespace {

template <class P>
int runPage(ui::Workspace& workspace, QWidget* hub, std::optional<RecordId> at, std::optional<RecordId>* next)
{
    int code = 0;
    {
        P page(workspace, hub);
        if (at) {
            // Laid out first, so that the record's row can be scrolled into view.
            page.show();
            page.openAt(*at);
        }
        code = page.run();
        if (next)
            *next = page.handOff();
    }
    // The pictures and the memory only the closed page used.
    workspace.surfaces.releaseBases();
    ui::releaseClosedWindowMemory();
    return code;
}

// Every page button of the hub and the page it runs.
constexpr PageEntry kPages[] = {
    {CHub::kStars, &runPage<CGalaxy>},
    {CHub::kPlanets, &runPage<CPlanets>},
    {CHub::kColonies, &runPage<CColonies>},
    {CHub::kShips, &runPage<CShips>},
    {CHub::kCivilizations, &runPage<CCivilizations>},
    {CHub::kResearch, &runPage<CResearch>},
    {CHub::kDiplomacy, &runPage<CDiplomacy>},
    {CHub::kLeaders, &runPage<CLeaders>},
};

// Where each kind of record is edited.
constexpr std::pair<Subject, int> kEditedOn[] = {
    {Subject::System, CHub::kStars},
    {Subject::Planet, CHub::kPlanets},
    {Subject::Colony, CHub::kColonies},
    {Subject::Ship, CHub::kShips},
    {Subject::Leader, CHub::kLeaders},
    {Subject::Civilization, CHub::kCivilizations},
};

} // namespace

const PageEntry* pageFor(Subject subject)
{
    for (const auto& [s, button] : kEditedOn)
        if (s == subject)
            return findPage(button);
    return nullptr;
}

std::span<const PageEntry> pageTable() { return kPages; }

const PageEntry* findPage(int button)
{
    const auto it = std::find_if(
        std::begin(kPages), std::end(kPages), [button](const PageEntry& e) { return e.button == button; });
    return it == std::end(kPages) ? nullptr : &*it;
}

} // namespace kesr
