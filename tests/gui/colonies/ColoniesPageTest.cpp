/*
 * Tests the colonies page on a save with two stars and three colonies: sorting by header clicks,
 * the owner filter, selection passed both ways between the list and the star map, opening at a
 * record, handing a double-clicked row over to the planet page, deletion behind a confirmation and
 * its undo, and the names toggle. SetUp places the stars at known coordinates so map clicks can be
 * aimed through the map geometry. `listed()` gives the colony indices in the page's row order,
 * which is what most checks compare.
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
#include "pages/colonies/CColonies.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "map/MapScene.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;

// Sol (Anna's colony on Sol I, Bert's outpost on Sol III) and Tau (Bert's colony on Tau II).
class ColoniesPageTest : public test::PageFixture {
protected:
    // Sol is placed at (100, 100) and Tau at (300, 300) in image coordinates; the map test
    // converts these to pixels. The star count is set to 2 by hand. The second planet of Sol is a
    // gas giant and carries player 1's outpost.
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, 20);
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        b.record<StarRecord>(sol).set(StarRecord::kX, 100);
        b.record<StarRecord>(sol).set(StarRecord::kY, 100);
        b.record<StarRecord>(tau).set(StarRecord::kX, 300);
        b.record<StarRecord>(tau).set(StarRecord::kY, 300);
        b.fields().set(ImageRecord::kStarCount, 2);
        const int solOne = b.planet(sol, 0);
        const int giant = b.planet(sol, 2, PlanetRecord::kGasGiant);
        const int tauTwo = b.planet(tau, 1);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        anna = b.colony(0, solOne);
        outpost = b.colony(1, giant, ColonyRecord::kOutpost);
        bert = b.colony(1, tauTwo);
        state.image = b.take();
        original = state.image;
    }

    // Reads the page's own row model, not the list control, so the order checked is the one the
    // page keeps.
    static std::vector<int> listed(const CColonies& page)
    {
        std::vector<int> out;
        for (const colonies::ColonyRow& r : page.rows())
            out.push_back(r.colony);
        return out;
    }

    int sol = -1, tau = -1, anna = -1, outpost = -1, bert = -1;
};

TEST_F(ColoniesPageTest, ListsSortsAndFiltersTheColonies)
{
    CColonies page(workspace);
    WindowDriver driver(page);
    // By default the list is sorted by owner name, so "Horde" (player 1) comes before "Volk"
    // (player 0).
    EXPECT_EQ(listed(page), (std::vector<int>{outpost, bert, anna})); // by owner: Horde, then Volk
    // The count line reports colonies and outposts separately.
    EXPECT_EQ(driver.text(CColonies::kCount), QStringLiteral("2 Kolonien, 1 Außenposten"));
    driver.click(CColonies::kFirstHeader + 1); // planet: Sol I, Sol III, Tau II
    EXPECT_EQ(listed(page), (std::vector<int>{anna, outpost, bert}));
    // Clicking the same header a second time reverses the order and sets the descending flag.
    driver.click(CColonies::kFirstHeader + 1); // again: reversed
    EXPECT_EQ(listed(page), (std::vector<int>{bert, outpost, anna}));
    EXPECT_TRUE(page.sortDescending());
    // Sorting by kind puts colonies before outposts, and the descending state from the previous
    // header does not carry over.
    driver.click(CColonies::kFirstHeader + 2); // kind: colonies, then the outpost
    EXPECT_EQ(listed(page), (std::vector<int>{anna, bert, outpost}));
    // Row 0 of the owner filter shows every owner (picking it lists 3 rows again), so row 2 is
    // player 1.
    driver.pick(CColonies::kOwnerFilter, 2); // Bert's Horde
    EXPECT_EQ(listed(page), (std::vector<int>{bert, outpost}));
    driver.pick(CColonies::kOwnerFilter, 0);
    EXPECT_EQ(listed(page).size(), 3u);
    EXPECT_TRUE(state.image == original) << "sorting and filtering change no byte";
}

TEST_F(ColoniesPageTest, TheMapAndTheListSelectEachOther)
{
    CColonies page(workspace);
    WindowDriver driver(page);
    const int bertRow = page.findRow(CColonies::kColonies, bert);
    driver.clickRow(CColonies::kColonies, bertRow);
    EXPECT_EQ(page.selectedColony(), bert);
    EXPECT_EQ(page.selectedStar(), tau);
    const galaxy::map::Geometry g = galaxy::map::geometry(state.image);
    // Image coordinates go through the map geometry to pixels. A click on Sol selects the star and
    // the system's first colony in the current list order.
    page.clickMap({g.px(100), g.py(100)});
    EXPECT_EQ(page.selectedStar(), sol);
    EXPECT_EQ(page.selectedColony(), outpost)
        << "the system's first row in the list (Horde before Volk); Anna's colony is marked with it";
    EXPECT_EQ(page.currentRow(CColonies::kColonies), page.findRow(CColonies::kColonies, outpost));
    page.clickMap({g.px(300), g.py(300)});
    EXPECT_EQ(page.selectedColony(), bert);
    EXPECT_EQ(page.selectedStar(), tau);
    // A click between the stars hits no system, so the selection stays where it was.
    page.clickMap({g.px(200), g.py(200)}); // empty space: the selection stays
    EXPECT_EQ(page.selectedColony(), bert);
    EXPECT_TRUE(state.image == original) << "selecting changes no byte";
}

TEST_F(ColoniesPageTest, OpenAtRecordAndADoubleClickHandsOverToThePlanet)
{
    CColonies page(workspace);
    WindowDriver driver(page);
    driver.pick(CColonies::kOwnerFilter, 1); // Anna's only
    // openAt selects the colony even though the filter is set to player 0's colonies only, which
    // the filter then has to allow. A ship is not a subject this page opens, so openAt returns
    // false.
    EXPECT_TRUE(page.openAt({Subject::Colony, bert}));
    EXPECT_EQ(page.selectedColony(), bert) << "the filter lets it be listed";
    EXPECT_FALSE(page.openAt({Subject::Ship, 0}));
    // A double click hands over the colony's planet index with the planet subject and closes the
    // page.
    driver.doubleClickRow(CColonies::kColonies, page.currentRow(CColonies::kColonies));
    ASSERT_TRUE(page.handOff());
    EXPECT_EQ(page.handOff()->subject, Subject::Planet);
    EXPECT_EQ(page.handOff()->index, record<ColonyRecord>(state.image, bert).get(ColonyRecord::kPlanet));
    EXPECT_TRUE(page.closed());
}

TEST_F(ColoniesPageTest, DeletingAsksAndIsOneUndoStep)
{
    CColonies page(workspace);
    WindowDriver driver(page);
    driver.clickRow(CColonies::kColonies, page.findRow(CColonies::kColonies, outpost));
    // The prompt is answered with Cancel first, so the first delete click changes nothing; the
    // second, answered with Ok, deletes.
    prompt.answer(ui::Answer::Cancel);
    driver.click(CColonies::kDelete);
    EXPECT_TRUE(state.image == original);
    prompt.answer(ui::Answer::Ok);
    driver.click(CColonies::kDelete);
    EXPECT_EQ(prompt.calls().back().message.text,
        QStringLiteral("Den Außenposten auf Sol III löschen? Seine Schiffe im Bau werden entfernt."));
    EXPECT_EQ(listed(page), (std::vector<int>{bert, anna}));
    EXPECT_FALSE(ColonyRecord::inUse(state.image, outpost));
    EXPECT_EQ(page.selectedColony(), bert) << "the next row moves up";
    // One undo brings back every byte of the deletion and the deleted row.
    page.undo();
    EXPECT_TRUE(state.image == original);
    EXPECT_EQ(listed(page).size(), 3u);
}

TEST_F(ColoniesPageTest, TogglesOnlyTheNamesFlag)
{
    CColonies page(workspace);
    WindowDriver driver(page);
    // The auto button is disabled; the names button changes only the shared show-names flag, never
    // the image.
    EXPECT_FALSE(driver.enabled(CColonies::kAuto));
    driver.click(CColonies::kNames);
    EXPECT_TRUE(state.showNames);
    EXPECT_TRUE(state.image == original);
    const QString dir = kesr::test::buildPath("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(driver.grab(dir + QStringLiteral("/colonies-page.png")));
}

TEST_F(ColoniesPageTest, Screenshots)
{
    const QString dir = kesr::test::buildPath("/screenshots");
    QDir().mkpath(dir);
    CColonies page(workspace);
    WindowDriver driver(page);
    driver.clickRow(CColonies::kColonies, 0);
    EXPECT_TRUE(driver.grab(dir + QStringLiteral("/colonies-list.png")));
}

} // namespace
} // namespace kesr
