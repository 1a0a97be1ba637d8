/*
 * Checks the ships page itself: its list, filters, counts, fleet marks and map, dragging on the
 * map, new/remove/reset, and the Design, Weapons and WeaponEditor companions. SetUp builds two
 * players with three ships and an officer for the first player. Every test opens CShips on the
 * workspace and drives it through WindowDriver, reading ship and leader records back from
 * state.image. Companions follow the page's current ship and commit pending edits when it changes.
 * Their edits go into the page's undo history, so page.undo reverses them.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "DemoGame.h"
#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "hub/Hub.h"
#include "map/MapScene.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "pages/ships/CShips.h"
#include "pages/ships/CShips_WeaponEditor.h"
#include "pages/ships/CShips_Design.h"
#include "pages/ships/CShips_Weapons.h"
#include "records/ShipRecord.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using S = ShipRecord;

// Anna's Falke and Adler in orbit at Sol, Bert's Kranich in hyperspace; an officer in Anna's pool.
class ShipsPageTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        b.star("Sol", 0);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        falke = b.ship(0, S::kInOrbit, 0, "Falke");
        adler = b.ship(0, S::kInOrbit, 0, "Adler");
        // Kranich belongs to the second player, so filtering by owner leaves it alone in the list.
        kranich = b.ship(1, S::kInHyperspace, 0, "Kranich");
        b.record<S>(kranich).set(S::kX, 40);
        // The officer has no location (-1) but employer 0, so it can be offered as commander for
        // the first player's ships.
        b.leader(3, LeaderRecord::kShipOfficer, -1, "Kern");
        b.record<LeaderRecord>(3).set(LeaderRecord::kEmployer, 0);
        state.image = b.take();
    }

    const ConstRecordRef<S> ship(int i) const { return record<S>(std::as_const(state.image), i); }

    int falke = -1, adler = -1, kranich = -1;
};

TEST_F(ShipsPageTest, ListFleetAndCounts)
{
    surfaces.create();
    CShips page(workspace);
    WindowDriver driver(page);
    // Ships are listed by record index, and the first one becomes current.
    EXPECT_EQ(page.listedShips(), (std::vector<int>{falke, adler, kranich}));
    EXPECT_EQ(page.currentShip(), falke);
    EXPECT_EQ(driver.text(CShips::kCount), QStringLiteral("Raumschiffe: 3"));
    EXPECT_EQ(driver.text(CShips::kFleetCount), QStringLiteral("Flottenschiffe: 2"));
    EXPECT_EQ(driver.text(CShips::kTotalCount), QStringLiteral("= 3"));
    EXPECT_EQ(page.mapIcons().size(), 3u);
    EXPECT_FALSE(driver.enabled(CShips::kReset));
    EXPECT_TRUE(driver.enabled(CShips::kDamage));
    EXPECT_TRUE(driver.enabled(CShips::kAutomate));

    // Bert's ships only; then the check box of the fleet list keeps the current ship.
    driver.pick(CShips::kFilter, 2);
    EXPECT_EQ(page.listedShips(), std::vector<int>{kranich});
    EXPECT_EQ(page.currentShip(), kranich);
    driver.pick(CShips::kFilter, 0);
    // A click at x 140 hits the row's check box, so it unmarks Adler without making it current.
    driver.clickRow(CShips::kFleet, 1, {140, 8});
    EXPECT_EQ(page.currentShip(), falke);
    EXPECT_EQ(page.fleetMarks()[static_cast<std::size_t>(adler)], 0);
    driver.click(CShips::kSelectAll);
    EXPECT_EQ(page.fleetMarks()[static_cast<std::size_t>(adler)], 1);

    // Showing only the current ship draws one icon.
    driver.click(CShips::kShowShips);
    EXPECT_EQ(page.mapIcons().size(), 1u);
}

// Fleets dragged on the map with the mouse as the window system delivers it: press on
// the current ship's icon, move past the threshold, release. Every marked ship moves;
// an unmarked one stays.
TEST_F(ShipsPageTest, DraggingAFleetOnTheMapMovesEveryMarkedShip)
{
    namespace map = galaxy::map;
    const map::Geometry g = map::geometry(state.image);
    // at converts map units to pixels of the drawn map through the geometry of the image.
    const auto at = [&](int x, int y) { return QPoint(g.px(x), g.py(y)); };
    // Truncates to the 16-bit range the coordinate fields take.
    const auto unit = [](double v) { return static_cast<std::int16_t>(v); };
    // Sol at a quarter of the width and half the height, Vega at three quarters and a quarter, so
    // both are far apart on the map.
    const std::int16_t solX = unit(g.width / 4), solY = unit(g.height / 2);
    const std::int16_t vegaX = unit(g.width * 3 / 4), vegaY = unit(g.height / 4);
    test::ImageBuilder b;
    b.star("Sol", 0);
    b.star("Vega", 1);
    b.player("Anna", "Volk");
    b.record<StarRecord>(0).set(StarRecord::kX, solX);
    b.record<StarRecord>(0).set(StarRecord::kY, solY);
    b.record<StarRecord>(1).set(StarRecord::kX, vegaX);
    b.record<StarRecord>(1).set(StarRecord::kY, vegaY);
    const int orbiting[]
        = {b.ship(0, S::kInOrbit, 0, "Falke"), b.ship(0, S::kInOrbit, 0, "Adler"), b.ship(0, S::kInOrbit, 0, "Milan")};
    const int travelling[] = {b.ship(0, S::kInHyperspace, 1, "Kranich"), b.ship(0, S::kInHyperspace, 1, "Storch")};
    for (int i : orbiting) {
        b.record<S>(i).set(S::kX, solX);
        b.record<S>(i).set(S::kY, solY);
    }
    for (int i : travelling) {
        // The travelling ships sit apart from both stars so their icon is pressed on its own.
        b.record<S>(i).set(S::kX, unit(g.width / 2));
        b.record<S>(i).set(S::kY, unit(g.height * 3 / 4));
    }
    state.image = b.take();
    const int milan = orbiting[2];

    surfaces.create();
    CShips page(workspace);
    WindowDriver driver(page);
    // Returns the centre of the ship's icon, or records a failure and an empty point if the ship
    // is not drawn.
    const auto iconOf = [&](int ship) {
        for (const auto& icon : page.mapIcons())
            if (icon.ship == ship)
                return QPoint(icon.centreX, icon.centreY);
        ADD_FAILURE() << "ship " << ship << " not drawn";
        return QPoint();
    };
    // The steps copy real mouse motion: a small move still inside the drag threshold, then a
    // midpoint, the target and the release.
    const auto drag = [&](QPoint from, QPoint to) {
        driver.pressAt(CShips::kMap, from);
        driver.dragTo(CShips::kMap, from + QPoint(3, 3)); // inside the threshold
        driver.dragTo(CShips::kMap, (from + to) / 2);
        driver.dragTo(CShips::kMap, to);
        driver.releaseAt(CShips::kMap, to);
        driver.settle();
    };

    // The orbiting fleet without Milan snaps to Vega, two pixels off its star.
    ASSERT_EQ(page.currentShip(), orbiting[0]);
    // Unmarking Milan's fleet row leaves only the other two orbiting ships marked.
    driver.clickRow(CShips::kFleet, 2, {140, 8});
    ASSERT_EQ(page.fleetMarks()[static_cast<std::size_t>(milan)], 0);
    // A drop two pixels off Vega snaps the fleet onto the star: coordinates become Vega's and
    // place becomes star id 1.
    drag(iconOf(orbiting[0]), at(vegaX, vegaY) + QPoint(2, -2));
    for (int i : {orbiting[0], orbiting[1]}) {
        EXPECT_EQ(ship(i).get(S::kX), vegaX) << i;
        EXPECT_EQ(ship(i).get(S::kY), vegaY) << i;
        EXPECT_EQ(ship(i).get(S::kPlace), 1) << i;
    }
    EXPECT_EQ(ship(milan).get(S::kX), solX);
    EXPECT_EQ(ship(milan).get(S::kPlace), 0);
    EXPECT_EQ(page.currentShip(), orbiting[0]);

    // Dropped where no star is, the fleet stays at Vega; a press released inside the threshold changes nothing.
    const SaveImage before = state.image;
    // Dropped where no star is, orbiting ships keep their star and position.
    drag(iconOf(orbiting[0]), at(solX, vegaY));
    const QPoint icon = iconOf(orbiting[0]);
    driver.pressAt(CShips::kMap, icon);
    // A move of (5, 5) stays inside the threshold, so the release is a plain click that changes no
    // record.
    driver.dragTo(CShips::kMap, icon + QPoint(5, 5));
    driver.releaseAt(CShips::kMap, icon + QPoint(5, 5));
    EXPECT_TRUE(state.image == before);

    // Pressing on a ship in hyperspace makes it current and marks its fleet; both ships go free to the drop point.
    const QPoint drop = at(unit(g.width / 8), unit(g.height / 8));
    drag(iconOf(travelling[0]), drop);
    EXPECT_EQ(page.currentShip(), travelling[0]);
    for (int i : travelling) {
        EXPECT_EQ(ship(i).get(S::kX), map::truncate(drop.x() / g.sx)) << i;
        EXPECT_EQ(ship(i).get(S::kY), map::truncate(drop.y() / g.sy)) << i;
        // 501 is the hyperspace place for star 1; it is unchanged by the drag.
        EXPECT_EQ(ship(i).get(S::kPlace), 501) << i;
    }
    EXPECT_EQ(page.fleetMarks()[static_cast<std::size_t>(travelling[1])], 1);
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/ships-dragged.png")));
}

TEST_F(ShipsPageTest, NewRemoveResetAndTidy)
{
    surfaces.create();
    CShips page(workspace);
    WindowDriver driver(page);
    // The new ship copies Falke and is appended at the end of the list.
    driver.click(CShips::kNewShip);
    ASSERT_EQ(page.listedShips().size(), 4u);
    const int copy = page.listedShips().back();
    EXPECT_EQ(ship(copy).text(S::kName), "Falke");
    EXPECT_EQ(page.currentShip(), falke) << "the current ship stays";
    EXPECT_EQ(driver.text(CShips::kFleetCount), QStringLiteral("Flottenschiffe: 3"));

    driver.click(CShips::kProperties);
    auto* properties = page.findCompanion<CShips_Design>();
    ASSERT_NE(properties, nullptr);
    WindowDriver props(*properties);
    // Row 5 of the hull list stores hull size 5, which makes Reset available.
    props.pick(CShips_Design::kHull, 5);
    EXPECT_EQ(ship(falke).get(S::kHullSize), 5);
    EXPECT_TRUE(driver.enabled(CShips::kReset));
    // Reset returns the ship to the values the page started with, where hull size was 0, and turns
    // itself off.
    driver.click(CShips::kReset);
    EXPECT_EQ(ship(falke).get(S::kHullSize), 0);
    EXPECT_FALSE(driver.enabled(CShips::kReset));

    driver.pick(CShips::kShipList, 1);
    // After removal the record is no longer in use, the current ship moves to the entry before it,
    // and the count drops from 4 to 3.
    driver.click(CShips::kRemove);
    EXPECT_FALSE(S::inUse(state.image, adler));
    EXPECT_EQ(page.currentShip(), falke) << "the entry before the removed one";
    EXPECT_EQ(driver.text(CShips::kCount), QStringLiteral("Raumschiffe: 3"));
}

TEST_F(ShipsPageTest, CompanionsFollowAndCommitIntoTheirShip)
{
    surfaces.create();
    CShips page(workspace);
    WindowDriver driver(page);
    driver.click(CShips::kProperties);
    driver.click(CShips::kWeapons);
    auto* properties = page.findCompanion<CShips_Design>();
    auto* weapons = page.findCompanion<CShips_Weapons>();
    ASSERT_TRUE(properties && weapons);
    WindowDriver props(*properties);
    EXPECT_EQ(props.text(CShips_Design::kName), QStringLiteral("Falke"));

    // A name typed for Falke goes into Falke when the page moves on to Adler.
    props.replaceText(CShips_Design::kName, QStringLiteral("Sturmvogel"));
    // The key event ends the typing; the name is written only when the page moves on to the next
    // ship.
    props.keyDown(CShips_Design::kName, Qt::Key_N);
    driver.pick(CShips::kShipList, 1);
    EXPECT_EQ(props.text(CShips_Design::kName), QStringLiteral("Adler"));
    // Only the start of the stored name is compared, after decoding it from Windows-1252.
    EXPECT_TRUE(ui::fromCp1252(ship(falke).text(S::kName)).startsWith(QStringLiteral("Sturmvogel")));
    EXPECT_EQ(ship(adler).text(S::kName), "Adler");

    // Typed experience is stored; the crew list keeps showing the stored level.
    props.pick(CShips_Design::kCrew, 1);
    ASSERT_EQ(ship(adler).get(S::kCrewLevel), 1);
    // Typing experience stores it without changing the crew level or the crew list row.
    props.replaceText(CShips_Design::kExperience, QStringLiteral("400"));
    props.keyUp(CShips_Design::kExperience, Qt::Key_0);
    EXPECT_EQ(ship(adler).get(S::kCrewExperience), 400);
    EXPECT_EQ(ship(adler).get(S::kCrewLevel), 1);
    EXPECT_EQ(properties->currentRow(CShips_Design::kCrew), 1);

    // The commander list hires the officer for Anna's ship.
    const int row = properties->findRow(CShips_Design::kCommander, 3);
    ASSERT_GT(row, 0);
    props.pick(CShips_Design::kCommander, row);
    EXPECT_EQ(ship(adler).get(S::kCommander), 3);
    // Hiring also writes the ship's index into the leader's location.
    EXPECT_EQ(record<LeaderRecord>(std::as_const(state.image), 3).get(LeaderRecord::kLocation), adler);

    // The weapon editor on slot 0: a laser with the heavy mount, undone from the page.
    WindowDriver(*weapons).click(CShips_Weapons::kFirstAdjust);
    auto* editor = page.findCompanion<CShips_WeaponEditor>();
    ASSERT_NE(editor, nullptr);
    const SaveImage beforeWeapon = state.image;
    WindowDriver ed(*editor);
    // Weapon 3 allows the first modification and no ammunition; clicking it stores modification
    // value 2.
    ed.pick(CShips_WeaponEditor::kWeapon, 3);
    EXPECT_TRUE(ed.enabled(CShips_WeaponEditor::kFirstModification));
    EXPECT_FALSE(ed.enabled(CShips_WeaponEditor::kAmmunition));
    ed.click(CShips_WeaponEditor::kFirstModification);
    EXPECT_EQ(ship(adler).get(S::kSlotWeapon, 0), 3);
    EXPECT_EQ(ship(adler).get(S::kSlotModifications, 0), 2);
    // The weapon's name comes from text 976 plus its number, after the count of 0 in front.
    EXPECT_EQ(WindowDriver(*weapons).text(CShips_Weapons::kFirstWeapon), QStringLiteral("0 ") + context.text(976 + 3));
    // A missile drops the heavy mount; the same ship clicked again keeps it to bring back.
    ed.pick(CShips_WeaponEditor::kWeapon, 14);
    EXPECT_EQ(ship(adler).get(S::kSlotModifications, 0), 0);
    driver.pick(CShips::kShipList, 1);
    ed.pick(CShips_WeaponEditor::kWeapon, 3);
    EXPECT_EQ(ship(adler).get(S::kSlotModifications, 0), 2);
    page.undo();
    page.undo();
    // Both steps of the editor are undone from the page.
    page.undo();
    page.undo();
    EXPECT_TRUE(state.image == beforeWeapon);

    // Following another ship changes nothing in it.
    const SaveImage beforeFollow = state.image;
    // Following another ship must not commit anything, since no field was edited.
    driver.pick(CShips::kShipList, 2);
    EXPECT_TRUE(state.image == beforeFollow);
}

TEST_F(ShipsPageTest, ScreenshotOnADemoSave)
{
    state.texts.build(2);
    state.image = demo::makeDemoSave(1);
    openInHub(state);
    surfaces.create();
    CShips page(workspace);
    WindowDriver driver(page);
    // Row 1 of the view list and visible names give the screenshot its labels.
    driver.pick(CShips::kView, 1);
    driver.click(CShips::kShowNames);
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/ships.png")));
    driver.click(CShips::kProperties);
    driver.click(CShips::kWeapons);
    auto* properties = page.findCompanion<CShips_Design>();
    auto* weapons = page.findCompanion<CShips_Weapons>();
    ASSERT_TRUE(properties && weapons);
    // The editor opens from the first Adjust button of the weapons dialog and is then found like
    // the other companions.
    WindowDriver(*weapons).click(CShips_Weapons::kFirstAdjust);
    auto* editor = page.findCompanion<CShips_WeaponEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(WindowDriver(*properties).grab(kesr::test::buildPath("/screenshots/ships-properties.png")));
    EXPECT_TRUE(WindowDriver(*weapons).grab(kesr::test::buildPath("/screenshots/ships-weapons.png")));
    EXPECT_TRUE(WindowDriver(*editor).grab(kesr::test::buildPath("/screenshots/ships-modify.png")));
}

} // namespace
} // namespace kesr
