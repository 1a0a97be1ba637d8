/*
 * Tests the planet page's two modal dialogs, automation (CPlanets_Auto) and copy (CPlanets_Copy),
 * plus page screenshots, on a three-star image. A dialog runs modally inside the click that opens
 * it, so each test queues the dialog's steps with onModal before clicking the page button. The
 * steps then run from the dialog's event loop once it is the active modal widget. After the dialog
 * closes, the test checks the image on the page: a whole dialog run must be a single undo step.
 * Destructive actions must go through the scripted prompt, whose queued answer decides whether
 * anything changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "records/ImageRecord.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "pages/planets/CPlanets.h"
#include "pages/planets/CPlanets_Auto.h"
#include "pages/planets/CPlanets_Copy.h"
#include "records/PlanetRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CPlanets;

// Sol: Anna's colony on a planet in orbit I, a gas giant in orbit III; Tau
// with one planet in orbit II; Vega empty.
class PlanetsDialogsTest : public test::PageFixture {
protected:
    // Puts Tau and Vega at their own coordinates and sets the star count to the three stars built.
    // Climate 9 and special 4 are set on the colonised planet after take(), so they appear in the
    // starting image that the copy tests use as their source.
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, 20);
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        vega = b.star("Vega", 2);
        b.record<StarRecord>(tau).set(StarRecord::kX, 300);
        b.record<StarRecord>(tau).set(StarRecord::kY, 300);
        b.record<StarRecord>(vega).set(StarRecord::kX, 150);
        b.record<StarRecord>(vega).set(StarRecord::kY, 420);
        b.fields().set(ImageRecord::kStarCount, 3);
        solOne = b.planet(sol, 0);
        giant = b.planet(sol, 2, PlanetRecord::kGasGiant);
        tauTwo = b.planet(tau, 1);
        b.player("Anna", "Volk");
        b.colony(0, solOne);
        state.image = b.take();
        record<PlanetRecord>(state.image, solOne).set(PlanetRecord::kClimate, 9);
        record<PlanetRecord>(state.image, solOne).set(PlanetRecord::kSpecial, 4);
    }

    // Runs `steps` on the modal dialog of type D once it is up.
    template <class D>
    void onModal(std::function<void(D&, WindowDriver&)> steps)
    {
        // A zero-delay timer fires on the next pass of an event loop, which is the dialog's own
        // loop once exec has started. The steps are captured by value, so they outlive this call.
        // If no dialog of type D is active, the assertion fails and the steps are skipped.
        QTimer::singleShot(0, [steps] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            WindowDriver d(*dialog);
            steps(*dialog, d);
        });
    }
    static void shot(WindowDriver& driver, const char* name)
    {
        ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
        driver.settle();
        // The file name becomes planets-<name>.png; settle runs first so the grab shows the
        // finished layout.
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/planets-%1.png").arg(QLatin1String(name))));
    }

    int sol = -1, tau = -1, vega = -1, solOne = -1, giant = -1, tauTwo = -1;
};

TEST_F(PlanetsDialogsTest, AutomationIsOneUndoStepAndTheWipeAsksFirst)
{
    Page page(workspace);
    WindowDriver driver(page);
    const SaveImage original = state.image;
    // Orbit 3 of the empty Vega, so the automation dialog opens for a system without planets.
    page.selectOrbit(vega, 3);
    ASSERT_TRUE(driver.enabled(Page::kAuto));

    onModal<CPlanets_Auto>([](CPlanets_Auto&, WindowDriver& d) {
        EXPECT_FALSE(d.enabled(CPlanets_Auto::kOrbitTo));
        EXPECT_FALSE(d.enabled(CPlanets_Auto::kMaximum));
        EXPECT_FALSE(d.enabled(CPlanets_Auto::kPropertyTarget));
        // A box that cannot act shows no tick; the tick comes back with the climate rule.
        EXPECT_FALSE(d.enabled(CPlanets_Auto::kAdjustFood) || d.checked(CPlanets_Auto::kAdjustFood));
        d.pick(CPlanets_Auto::kMinimum, 1);
        EXPECT_TRUE(d.enabled(CPlanets_Auto::kMaximum) && d.enabled(CPlanets_Auto::kKeep));
        d.click(CPlanets_Auto::kKeep);
        // With keep on, the maximum is disabled; toggling re-roll enables it again, and the two
        // clicks that follow restore the keep setting before the real run.
        EXPECT_FALSE(d.enabled(CPlanets_Auto::kMaximum)) << "kept systems never thin out";
        d.click(CPlanets_Auto::kReroll);
        EXPECT_TRUE(d.enabled(CPlanets_Auto::kMaximum)) << "a re-roll draws up to the maximum";
        d.click(CPlanets_Auto::kReroll);
        d.click(CPlanets_Auto::kKeep);
        d.pick(CPlanets_Auto::kMinimum, 6);
        d.pick(CPlanets_Auto::kOrbitFrom, 0);
        EXPECT_TRUE(d.enabled(CPlanets_Auto::kOrbitTo));
        d.pick(CPlanets_Auto::kOrbitTarget, 3);  // the current system
        // Choosing a climate range makes the property target and the food box usable and brings
        // back the food tick.
        d.pick(CPlanets_Auto::kClimateFrom, 10); // all
        d.pick(CPlanets_Auto::kClimateTo, 9);
        EXPECT_TRUE(d.enabled(CPlanets_Auto::kPropertyTarget) && d.enabled(CPlanets_Auto::kAdjustFood));
        EXPECT_TRUE(d.checked(CPlanets_Auto::kAdjustFood));
        EXPECT_EQ(d.text(CPlanets_Auto::kPropertyTarget), QStringLiteral("allen Planeten"));
        shot(d, "auto");
        d.click(CPlanets_Auto::kRun);
    });
    driver.click(Page::kAuto);
    // Vega ends with five planets and Tau's count is untouched, because the orbit target was the
    // current system only. Tau's planet still gets climate 9 because the property target covers
    // all planets.
    EXPECT_EQ(planets::systemCounts(state.image, vega).planets, 5);
    EXPECT_EQ(planets::systemCounts(state.image, tau).all, 1) << "only the current system";
    EXPECT_EQ(page.selectedPlanet(), planets::planetAt(state.image, vega, 3)) << "the orbit's new planet";
    EXPECT_EQ(record<PlanetRecord>(state.image, tauTwo).get(PlanetRecord::kClimate), 9);
    // Body total after the run: Sol's 2 + Tau's 1 + Vega's 5 = 8.
    EXPECT_EQ(driver.text(Page::kAll), QStringLiteral("= 8"));
    page.undo();
    EXPECT_TRUE(state.image == original) << "one step takes the whole run back";

    // The wipe asks first; after No the image is unchanged, and after Yes every body and Anna's
    // colony are gone, the selection is cleared and the kind combo drops to row 0.
    onModal<CPlanets_Auto>([](CPlanets_Auto&, WindowDriver& d) { d.click(CPlanets_Auto::kWipe); });
    prompt.answer(ui::Answer::No);
    driver.click(Page::kAuto);
    EXPECT_TRUE(state.image == original) << "declined";

    onModal<CPlanets_Auto>([](CPlanets_Auto&, WindowDriver& d) { d.click(CPlanets_Auto::kWipe); });
    prompt.answer(ui::Answer::Yes);
    driver.click(Page::kAuto);
    EXPECT_EQ(planets::galaxyCounts(state.image).all, 0);
    EXPECT_FALSE(ColonyRecord::inUse(state.image, 0));
    EXPECT_EQ(page.selectedPlanet(), -1);
    EXPECT_EQ(page.currentRow(Page::kKind), 0);
    EXPECT_EQ(driver.text(Page::kAll), QStringLiteral("= 0"));
}

TEST_F(PlanetsDialogsTest, CopyMarksTargetsAndCopiesInOneStep)
{
    Page page(workspace);
    WindowDriver driver(page);
    page.selectOrbit(sol, 0);
    ASSERT_EQ(page.selectedPlanet(), solOne);
    const SaveImage original = state.image;

    // The list holds every body in the galaxy, labelled star and orbit numeral, including the
    // source planet itself.
    onModal<CPlanets_Copy>([this](CPlanets_Copy& dialog, WindowDriver& d) {
        EXPECT_TRUE(d.enabled(CPlanets_Copy::kCopy));
        EXPECT_TRUE(d.enabled(CPlanets_Copy::kMoveColony));
        EXPECT_EQ(d.text(CPlanets_Copy::kGroup), QStringLiteral(" Planet kopieren "));
        ASSERT_EQ(dialog.rowCount(CPlanets_Copy::kList), 3);
        EXPECT_EQ(dialog.rowText(CPlanets_Copy::kList, 0), QStringLiteral("Sol - I"));
        EXPECT_EQ(dialog.rowText(CPlanets_Copy::kList, 2), QStringLiteral("Tau - II"));
        EXPECT_EQ(d.text(CPlanets_Copy::kCountLine), QStringLiteral("0 von 3 ausgewählt"));
        // Clicking a row toggles its mark: 1 marked, inverted to 2, then all 3. After clearing,
        // three single clicks mark all 3 again.
        d.clickRow(CPlanets_Copy::kList, 2);
        EXPECT_EQ(d.text(CPlanets_Copy::kCountLine), QStringLiteral("1 von 3 ausgewählt"));
        d.click(CPlanets_Copy::kInvert);
        EXPECT_EQ(d.text(CPlanets_Copy::kCountLine), QStringLiteral("2 von 3 ausgewählt"));
        d.click(CPlanets_Copy::kMarkAll);
        EXPECT_EQ(d.text(CPlanets_Copy::kCountLine), QStringLiteral("3 von 3 ausgewählt"));
        d.click(CPlanets_Copy::kMarkNone);
        d.clickRow(CPlanets_Copy::kList, 1); // the gas giant
        d.clickRow(CPlanets_Copy::kList, 2);
        d.clickRow(CPlanets_Copy::kList, 0); // the source itself stays as it is
        EXPECT_EQ(d.text(CPlanets_Copy::kCountLine), QStringLiteral("3 von 3 ausgewählt"));
        d.click(CPlanets_Copy::kMoveColony);
        shot(d, "copy");
        // Targets come out in list order and include the source, which the copy leaves as it is.
        EXPECT_EQ(dialog.targets(), (std::vector<int>{solOne, giant, tauTwo}));
        d.click(CPlanets_Copy::kCopy);
    });
    driver.click(Page::kCopy);
    // Both targets become ordinary planets carrying the source's climate 9, whatever kind they
    // were before.
    for (const int t : {giant, tauTwo}) {
        EXPECT_EQ(record<PlanetRecord>(state.image, t).get(PlanetRecord::kKind), PlanetRecord::kPlanet);
        EXPECT_EQ(record<PlanetRecord>(state.image, t).get(PlanetRecord::kClimate), 9);
    }
    // With move-colony ticked, the colony ends on the first target that is not the source and
    // leaves the source without one.
    EXPECT_EQ(record<PlanetRecord>(state.image, giant).get(PlanetRecord::kColony), 0) << "the colony moved";
    EXPECT_EQ(record<PlanetRecord>(state.image, solOne).get(PlanetRecord::kColony), -1);
    EXPECT_EQ(page.selectedPlanet(), solOne) << "the orbit stays chosen";
    page.undo();
    EXPECT_TRUE(state.image == original);

    // Without a planet in the orbit there is nothing to copy.
    page.selectOrbit(vega, 0);
    // An empty orbit has no source, so copy and move are disabled and cancelling leaves the image
    // untouched.
    onModal<CPlanets_Copy>([](CPlanets_Copy&, WindowDriver& d) {
        EXPECT_FALSE(d.enabled(CPlanets_Copy::kCopy));
        EXPECT_FALSE(d.enabled(CPlanets_Copy::kMoveColony));
        d.click(CPlanets_Copy::kCancel);
    });
    driver.click(Page::kCopy);
    EXPECT_TRUE(state.image == original);
}

TEST_F(PlanetsDialogsTest, ACopyThatDeletesAColonyNamesItAndAsksFirst)
{
    Page page(workspace);
    WindowDriver driver(page);
    const SaveImage original = state.image;
    page.selectOrbit(tau, 1);
    // Each timer fires only once, so the dialog steps are queued again before every click that
    // opens the dialog.
    const auto copyOntoSolOne = [this] {
        onModal<CPlanets_Copy>([](CPlanets_Copy& dialog, WindowDriver& d) {
            EXPECT_EQ(dialog.rowText(CPlanets_Copy::kList, 0), QStringLiteral("Sol - I"));
            d.clickRow(CPlanets_Copy::kList, 0);
            d.click(CPlanets_Copy::kCopy);
        });
    };
    copyOntoSolOne();
    prompt.answer(ui::Answer::No);
    driver.click(Page::kCopy);
    ASSERT_FALSE(prompt.calls().empty());
    EXPECT_EQ(prompt.calls().back().message.text,
        QStringLiteral("Das Kopieren löscht diese Kolonien samt ihren Schiffen im Bau: Sol I (Volk, Kolonie). Trotzdem "
                       "kopieren?"));
    EXPECT_TRUE(state.image == original) << "declined: nothing is copied";

    copyOntoSolOne();
    prompt.answer(ui::Answer::Yes);
    driver.click(Page::kCopy);
    // After Yes the colony record is freed, and one undo brings back the whole starting image.
    EXPECT_FALSE(ColonyRecord::inUse(state.image, 0));
    page.undo();
    EXPECT_TRUE(state.image == original);
}

TEST_F(PlanetsDialogsTest, PageShots)
{
    Page page(workspace);
    WindowDriver driver(page);
    page.selectOrbit(sol, 2);
    driver.pick(Page::kFilter, 1);
    driver.pick(Page::kHighlight, 6); // Anna's systems
    page.selectOrbit(sol, 0);
    shot(driver, "page-all-bodies");
    EXPECT_EQ(page.selectedPlanet(), solOne);
    driver.pick(Page::kFilter, 0);
    driver.pick(Page::kHighlight, 1); // colonised systems
    page.selectOrbit(tau, 1);
    shot(driver, "page-systems");
    EXPECT_EQ(page.selectedPlanet(), tauTwo);
}

} // namespace
} // namespace kesr
