#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "DemoGame.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "app/CChooser.h"
#include "hub/CAbout.h"
#include "hub/CHub.h"
#include "hub/CHub_Backups.h"
#include "hub/CHub_Changes.h"
#include "hub/CHub_Check.h"
#include "hub/CHub_Import.h"
#include "hub/Hub.h"
#include "pages/research/CResearch.h"
#include "hub/Pages.h"
#include "pages/civilizations/CCivilizations_Abilities.h"
#include "pages/civilizations/CCivilizations.h"
#include "pages/diplomacy/CDiplomacy.h"
#include "pages/diplomacy/CDiplomacy_Treaties.h"
#include "pages/galaxy/CGalaxy.h"
#include "pages/galaxy/CGalaxy_Add.h"
#include "pages/ships/CShips.h"
#include "pages/ships/CShips_Misc.h"
#include "pages/ships/CShips_WeaponEditor.h"
#include "pages/ships/CShips_Auto.h"
#include "pages/ships/CShips_Damage.h"
#include "pages/ships/CShips_Navigation.h"
#include "pages/ships/CShips_Design.h"
#include "pages/ships/CShips_Weapons.h"
#include "pages/planets/CPlanets.h"
#include "pages/planets/CPlanets_Auto.h"
#include "pages/planets/CPlanets_Copy.h"
#include "pages/colonies/CColonies.h"
#include "pages/leaders/CLeaders.h"
#include "pages/galaxy/CGalaxy_Auto.h"
#include "pages/galaxy/CGalaxy_LanesQuestion.h"
#include "pages/galaxy/CGalaxy_Hero.h"
#include "pages/galaxy/CGalaxy_SplinterColony.h"
#include "pages/galaxy/CGalaxy_Lanes.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Page.h"
#include "ui/Workspace.h"

// Every window class of the editor, opened on each demo save and walked through
// its lists: a control id its template lacks or a text id the table lacks fails
// the test (the test program reports both), and so does a crash on a save.
// A new window adds its row here; every page of the hub's table is opened.

namespace kesr {
namespace {

// The abilities dialog over the civilizations page that runs it.
struct PageHolder {
    std::unique_ptr<CCivilizations> page;
};
struct AbilitiesOverPage : PageHolder, CCivilizations_Abilities {
    explicit AbilitiesOverPage(ui::Workspace& w)
        : PageHolder{std::make_unique<CCivilizations>(w)}
        , CCivilizations_Abilities(*page, 0, CCivilizations::kAbilities)
    {
    }
};

// The star lanes dialog of the first system over the star systems page that runs it.
struct GalaxyHolder {
    std::unique_ptr<CGalaxy> page;
};
struct LanesOverPage : GalaxyHolder, CGalaxy_Lanes {
    explicit LanesOverPage(ui::Workspace& w)
        : GalaxyHolder{std::make_unique<CGalaxy>(w)}
        , CGalaxy_Lanes(*page, 0)
    {
    }
};

struct WindowRow {
    const char* name; // the class name
    std::function<std::unique_ptr<ui::Window>(ui::Workspace&)> open;
    // The answers to the questions that walking the window's lists asks.
    std::function<void(test::ScriptedPrompt&)> answers = {};
};

void walkLists(ui::Window& window);

// A design dialog of the ships page, opened by its button and walked; then its page is walked.
template <class C>
std::unique_ptr<ui::Window> openShipCompanion(ui::Workspace& w, int button)
{
    auto page = std::make_unique<CShips>(w);
    test::WindowDriver(*page).click(button);
    if (auto* dialog = page->findCompanion<C>())
        walkLists(*dialog);
    else
        ADD_FAILURE() << "the dialog of button " << button << " did not open";
    return std::unique_ptr<ui::Window>(std::move(page));
}

// The kind combo is walked first: on an empty orbit it makes and changes a
// planet without asking, whatever the save holds.
void prepareWalk(CPlanets& page)
{
    for (int star = 0; star < planets::kMaxStars; ++star)
        for (int orbit = 0; orbit < planets::kOrbits; ++orbit)
            if (isStar(page.image(), star) && !isBlackHole(page.image(), star)
                && planets::planetAt(page.image(), star, orbit) < 0) {
                page.selectOrbit(star, orbit);
                return;
            }
}

const std::vector<WindowRow>& windows()
{
    static const std::vector<WindowRow> rows = {
        {"CChooser", [](ui::Workspace& w) { return std::make_unique<CChooser>(w); }},
        {"CHub", [](ui::Workspace& w) { return std::make_unique<CHub>(w); }},
        {"CHub_Import", [](ui::Workspace& w) { return std::make_unique<CHub_Import>(w.context, nullptr); }},
        {"CHub_Check",
            [](ui::Workspace& w) {
                static RepairStep lastRepair; // the hub's, which outlives the window
                lastRepair = {};
                return std::make_unique<CHub_Check>(w.context, w.state, lastRepair, nullptr);
            }},
        {"CAbout", [](ui::Workspace& w) { return std::make_unique<CAbout>(w.context, w.state, nullptr); }},
        {"CHub_Changes",
            [](ui::Workspace& w) {
                static std::vector<HubStep> steps; // the hub's, which outlive the window
                steps.clear();
                return std::make_unique<CHub_Changes>(w.context, w.state, steps, nullptr);
            }},
        {"CHub_Backups",
            [](ui::Workspace& w) {
                return std::make_unique<CHub_Backups>(w.context, w.state, w.state.filePath, true, nullptr);
            }},
        {"CResearch", [](ui::Workspace& w) { return std::make_unique<CResearch>(w); }},
        {"CCivilizations_Abilities", [](ui::Workspace& w) { return std::make_unique<AbilitiesOverPage>(w); }},
        {"CDiplomacy", [](ui::Workspace& w) { return std::make_unique<CDiplomacy>(w); }},
        // A companion lives with its page: it is opened and walked here, then its page is walked.
        {"CDiplomacy_Treaties",
            [](ui::Workspace& w) {
                auto page = std::make_unique<CDiplomacy>(w);
                test::WindowDriver(*page).click(CDiplomacy::kTreaties0);
                if (auto* treaties = page->findCompanion<CDiplomacy_Treaties>())
                    walkLists(*treaties);
                else
                    ADD_FAILURE() << "the treaties dialog did not open";
                return std::unique_ptr<ui::Window>(std::move(page));
            }},
        // Choosing "Schwarzes Loch" for the first system asks before deleting its planets.
        {"CGalaxy", [](ui::Workspace& w) { return std::make_unique<CGalaxy>(w); },
            [](test::ScriptedPrompt& p) { p.answer(ui::Answer::No); }},
        {"CGalaxy_Add", [](ui::Workspace& w) { return std::make_unique<CGalaxy_Add>(w.context, nullptr); }},
        {"CShips", [](ui::Workspace& w) { return std::make_unique<CShips>(w); }},
        {"CShips_Design", [](ui::Workspace& w) { return openShipCompanion<CShips_Design>(w, CShips::kProperties); }},
        {"CShips_Weapons", [](ui::Workspace& w) { return openShipCompanion<CShips_Weapons>(w, CShips::kWeapons); }},
        {"CShips_Damage", [](ui::Workspace& w) { return openShipCompanion<CShips_Damage>(w, CShips::kDamage); }},
        {"CShips_Auto", [](ui::Workspace& w) { return openShipCompanion<CShips_Auto>(w, CShips::kAutomate); }},
        {"CShips_Navigation",
            [](ui::Workspace& w) { return openShipCompanion<CShips_Navigation>(w, CShips::kNavigation); }},
        {"CShips_Misc", [](ui::Workspace& w) { return openShipCompanion<CShips_Misc>(w, CShips::kMisc); }},
        {"CShips_WeaponEditor",
            [](ui::Workspace& w) {
                auto page = std::make_unique<CShips>(w);
                test::WindowDriver driver(*page);
                driver.click(CShips::kWeapons);
                if (auto* weapons = page->findCompanion<CShips_Weapons>())
                    test::WindowDriver(*weapons).click(CShips_Weapons::kFirstAdjust);
                if (auto* editor = page->findCompanion<CShips_WeaponEditor>())
                    walkLists(*editor);
                else
                    ADD_FAILURE() << "the weapon editor did not open";
                return std::unique_ptr<ui::Window>(std::move(page));
            }},
        {"CPlanets",
            [](ui::Workspace& w) {
                auto page = std::make_unique<CPlanets>(w);
                prepareWalk(*page);
                return std::unique_ptr<ui::Window>(std::move(page));
            }},
        {"CColonies", [](ui::Workspace& w) { return std::make_unique<CColonies>(w); }},
        {"CLeaders", [](ui::Workspace& w) { return std::make_unique<CLeaders>(w); }},
        {"CPlanets_Auto",
            [](ui::Workspace& w) { return std::make_unique<CPlanets_Auto>(w.context, w.state.image, nullptr); }},
        {"CPlanets_Copy",
            [](ui::Workspace& w) {
                const int source = planets::firstPlanetOf(w.state.image, planets::firstStar(w.state.image));
                return std::make_unique<CPlanets_Copy>(w.context, w.state.image, source, nullptr);
            }},
        {"CGalaxy_Auto", [](ui::Workspace& w) { return std::make_unique<CGalaxy_Auto>(w.context, nullptr); }},
        {"CGalaxy_LanesQuestion",
            [](ui::Workspace& w) { return std::make_unique<CGalaxy_LanesQuestion>(w.context, nullptr); }},
        {"CGalaxy_Hero",
            [](ui::Workspace& w) { return std::make_unique<CGalaxy_Hero>(w.context, w.state.image, nullptr); }},
        {"CGalaxy_SplinterColony",
            [](ui::Workspace& w) {
                return std::make_unique<CGalaxy_SplinterColony>(w.context, w.state.image, 0, nullptr);
            }},
        {"CGalaxy_Lanes", [](ui::Workspace& w) { return std::make_unique<LanesOverPage>(w); }},
    };
    return rows;
}

// Selects every row of every list and combo, as a user looking around would.
void walkLists(ui::Window& window)
{
    // A choice may open a modal picker (the special of a system): the user cancels it.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    dismiss.start(5);
    test::WindowDriver driver(window);
    for (const ui::ControlInfo& control : window.layout().controls) {
        if (control.kind != ui::ControlKind::List && control.kind != ui::ControlKind::Combo)
            continue;
        if (!window.itemEnabled(control.id))
            continue;
        const int rows = std::min(window.rowCount(control.id), 80);
        for (int row = 0; row < rows; ++row)
            driver.pick(control.id, row);
    }
    driver.settle();
}

// Saves 101.. are the demo saves with one byte in sixteen overwritten at random:
// every index the windows read from them may point anywhere.
constexpr int kScrambled = 100;

void scramble(SaveImage& image, unsigned seed)
{
    std::mt19937 random(seed);
    for (std::uint8_t& byte : image.bytes())
        if (random() % 16 == 0)
            byte = static_cast<std::uint8_t>(random());
}

class WindowContract : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        state.texts.build(2);
        const int save = GetParam();
        state.image = demo::makeDemoSave(save > kScrambled ? save - kScrambled : save);
        if (save > kScrambled)
            scramble(state.image, static_cast<unsigned>(save));
        openInHub(state);
    }

    EditorState state;
    test::ScriptedPrompt prompt;
    ui::Context context{state.texts, &prompt};
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
};

TEST_P(WindowContract, EveryWindowOpensAndWalksItsListsOnTheDemoSave)
{
    for (const WindowRow& row : windows()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ui::Window> window = row.open(workspace);
        if (row.answers)
            row.answers(prompt);
        walkLists(*window);
    }
}

TEST_P(WindowContract, EveryPageOfTheHubOpensAndCancels)
{
    for (const PageEntry& entry : pageTable()) {
        if (!entry.run)
            continue;
        SCOPED_TRACE("hub button " + std::to_string(entry.button));
        const SaveImage before = state.image;
        int walked = 0;
        // The page runs its own loop: walk it from inside, then leave with Escape and No.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = dynamic_cast<ui::Page*>(top);
                if (!window || !window->isVisible())
                    continue;
                for (const WindowRow& row : windows())
                    if (row.answers
                        && QLatin1String(window->metaObject()->className())
                            == QLatin1String("kesr::") + QLatin1String(row.name))
                        row.answers(prompt);
                if (auto* planetsPage = dynamic_cast<CPlanets*>(window))
                    prepareWalk(*planetsPage);
                walkLists(*window);
                ++walked;
                if (!(state.image == before))
                    prompt.answer(ui::Answer::No);
                window->close();
            }
        });
        EXPECT_EQ(entry.run(workspace, nullptr, std::nullopt, nullptr), 1);
        EXPECT_EQ(walked, 1);
        EXPECT_TRUE(state.image == before) << "leaving with No restores the save";
    }
}

INSTANTIATE_TEST_SUITE_P(DemoSaves, WindowContract, ::testing::Range(1, 5));
INSTANTIATE_TEST_SUITE_P(ScrambledSaves, WindowContract, ::testing::Range(kScrambled + 1, kScrambled + 5));

} // namespace
} // namespace kesr
