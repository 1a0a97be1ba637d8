/*
 * Tests the planet page itself on a two-star image. The tests cover the opening selection, clicks
 * in the orbit view and on the map, and creating a planet by choosing a kind for an empty orbit.
 * They also cover the list filter, field edits clamped to their range, and the prompt before a
 * colonised planet is turned into nothing. Results are read straight from state.image through the
 * planet() helper and the planets helpers.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "records/ImageRecord.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "records/PlayerRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "pages/planets/CPlanets.h"
#include "records/PlanetRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CPlanets;

// Returns a live reference, so reads see what the page has written.
RecordRef<PlanetRecord> planet(SaveImage& image, int i) { return record<PlanetRecord>(image, i); }

// Sol with a planet in orbit I (Anna's colony) and a gas giant in orbit III; empty Tau.
class PlanetsPageTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, 20);
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        b.record<StarRecord>(tau).set(StarRecord::kX, 300);
        b.record<StarRecord>(tau).set(StarRecord::kY, 300);
        b.fields().set(ImageRecord::kStarCount, 2);
        solOne = b.planet(sol, 0);
        giant = b.planet(sol, 2, 2);
        b.player("Anna", "Volk");
        b.colony(0, solOne);
        state.image = b.take();
        planet(state.image, solOne).set(PlanetRecord::kPlanetSize, 2);
        planet(state.image, solOne).set(PlanetRecord::kClimate, 8);
        // Snapshot taken after the direct size and climate edits, so comparisons include them.
        original = state.image;
    }

    int sol = -1, tau = -1, solOne = -1, giant = -1;
};

TEST_F(PlanetsPageTest, OpensOnTheFirstSystemAndItsLowestPlanet)
{
    Page page(workspace);
    WindowDriver driver(page);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Testspiel - Planeten[*]"));
    EXPECT_EQ(page.selectedStar(), sol);
    EXPECT_EQ(page.selectedPlanet(), solOne);
    EXPECT_EQ(page.rowCount(Page::kList), 2);
    EXPECT_EQ(driver.text(Page::kRowCount), QStringLiteral("Systeme: 2"));
    EXPECT_EQ(driver.text(Page::kAll), QStringLiteral("= 2"));
    // Row 3 is the kind of the colonised planet that opens selected, and its planet fields are
    // enabled.
    EXPECT_EQ(page.currentRow(Page::kKind), 3);
    EXPECT_TRUE(driver.enabled(Page::kClimate));
    EXPECT_EQ(state.highlighted, -6);
    EXPECT_TRUE(state.image == original);
}

TEST_F(PlanetsPageTest, OrbitClicksFiltersAndFieldsReachTheImage)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Orbit rows in the view are 27 px tall below a 17 px top, so y = 17 + 27 * 2 + 5 = 76 falls
    // inside orbit III, where the gas giant is. y 5 lies above every orbit, and y 130 lands in
    // orbit V, which is empty.
    page.clickOrbitView({60, 17 + 27 * 2 + 5});
    EXPECT_EQ(page.selectedPlanet(), giant);
    EXPECT_FALSE(driver.enabled(Page::kClimate)) << "a gas giant has no planet fields";
    page.clickOrbitView({60, 5});
    EXPECT_EQ(page.selectedPlanet(), giant) << "above the first orbit nothing happens";
    page.clickOrbitView({60, 17 + 27 * 4 + 5});
    EXPECT_EQ(page.selectedPlanet(), -1);
    EXPECT_EQ(page.selectedOrbit(), 4);

    // An empty orbit: choosing a kind makes a planet there; undo takes it back.
    driver.pick(Page::kKind, 1);
    const int made = planets::planetAt(state.image, sol, 4);
    ASSERT_GE(made, 0);
    EXPECT_EQ(page.selectedPlanet(), made);
    page.undo();
    EXPECT_EQ(planets::planetAt(state.image, sol, 4), -1);

    // Filter row 4 leaves only Sol, and the selection stays on its planet.
    driver.pick(Page::kFilter, 4);
    EXPECT_EQ(page.rowCount(Page::kList), 1);
    EXPECT_EQ(page.selectedPlanet(), solOne);
    driver.pick(Page::kClimate, 9);
    EXPECT_EQ(planet(state.image, solOne).get(PlanetRecord::kClimate), 9);
    // Base food follows the climate: after climate 9 the field shows 3.
    EXPECT_EQ(driver.text(Page::kBaseFood), QStringLiteral("3"));
    driver.replaceText(Page::kBaseFood, QStringLiteral("300"));
    // Text edits reach the record only once committed; 300 is then clamped to 127.
    page.commitPending();
    EXPECT_EQ(planet(state.image, solOne).get(PlanetRecord::kBaseFood), 127);
    EXPECT_EQ(driver.text(Page::kBaseFood), QStringLiteral("127"));

    // Kind 0 on a colonised planet asks; Cancel keeps planet and colony.
    prompt.answer(ui::Answer::Cancel);
    driver.pick(Page::kKind, 0);
    EXPECT_TRUE(planets::isPlanet(state.image, solOne));
    EXPECT_EQ(page.currentRow(Page::kKind), 3);

    driver.pick(Page::kHighlight, 5);
    EXPECT_EQ(state.highlighted, -1);
    const QString dir = kesr::test::buildPath("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(driver.grab(dir + QStringLiteral("/planets-page.png")));
}

TEST_F(PlanetsPageTest, MapClickSelectsASystem)
{
    Page page(workspace);
    const galaxy::map::Geometry g = galaxy::map::geometry(state.image);
    // Geometry maps galaxy coordinates to map pixels, so this click lands on Tau. Tau has no
    // planets, so nothing stays selected.
    page.clickMap({g.px(300), g.py(300)});
    EXPECT_EQ(page.selectedStar(), tau);
    EXPECT_EQ(page.selectedPlanet(), -1);
    // A click far from every star keeps the current system.
    page.clickMap({1, 260});
    EXPECT_EQ(page.selectedStar(), tau) << "a click beside every star does nothing";
}

} // namespace
} // namespace kesr
