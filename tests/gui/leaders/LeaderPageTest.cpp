/*
 * Tests the leader editor page (CLeaders) on a small save image built in SetUp. The tests cover
 * what the page shows on opening and how the status, employer and location combos rewrite both the
 * leader and the ship or star that points back at it. They also cover skill marks and presets, the
 * portrait strip, and the release-all prompt. Each test builds a Page on the fixture's workspace,
 * drives it through WindowDriver, then reads the outcome straight from state.image. When the page
 * asks a question, the answer queued on the scripted prompt decides what it does. The last test
 * opens a demo save and writes screenshots under the build path.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QListWidget>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "hub/Hub.h"
#include "records/StarRecord.h"
#include "pages/leaders/CLeaders.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/ShipRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CLeaders;
using L = LeaderRecord;

// Anna's Volk with the ships Falke and Adler, Bert's Horde; leader 0 is Kern, an
// officer of Anna in her pool, leader 1 Mira, a colony leader waiting for hire
// with Bert for 5 more turns (stored 25).
class LeaderPageTest : public test::PageFixture {
protected:
    // Builds the image in a fixed order: stars, players, colony and ships first. Then every leader
    // record is reset, and only after that are Kern and Mira given their state, so no other leader
    // is in a pool, waiting or employed.
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        const int sol = b.star("Sol", 0);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        b.colony(1, b.planet(sol, 0));
        // Clears Sol's first eight colony-leader slots, so no star refers to a leader and the
        // colony-leader overview starts at 0.
        for (int p = 0; p < 8; ++p)
            b.record<StarRecord>(sol).set(StarRecord::kColonyLeaders, p, StarRecord::kNoLeader);
        falke = b.ship(0, 0, sol, "Falke");
        adler = b.ship(0, 0, sol, "Adler");
        // Resets every leader record to available with no employer or location; the overview
        // counts "1 (4)" and "0 (4)" depend on no stray leader remaining.
        for (auto l : allRecords<L>(b.image())) {
            l.set(L::kStatus, L::kAvailable);
            l.set(L::kEmployer, L::kNoEmployer);
            l.set(L::kLocation, L::kNoLocation);
        }
        b.leader(0, L::kShipOfficer, -1, "Kern");
        b.leader(1, L::kColonyLeader, -1, "Mira");
        auto kern = b.record<L>(0);
        kern.set(L::kStatus, L::kOfficerPool);
        kern.set(L::kEmployer, 0);
        // Shown unchanged in the experience field as "149".
        kern.set(L::kExperience, 149);
        // The portrait strip opens with this portrait as its position, 12.
        kern.set(L::kPortrait, 12);
        kern.setText(L::kTitle, "der K\xFChne");
        kern.bytes(L::kSkills)[5] = 0x01; // Navigator
        auto mira = b.record<L>(1);
        mira.set(L::kStatus, L::kWaitingForHire);
        mira.set(L::kEmployer, 1);
        // Displayed as 30 - 25 = 5 remaining turns while the status is waiting for hire.
        mira.set(L::kTurns, 25);
        mira.set(L::kPortrait, 66);
        // The page and the leader() helper both work on this copy, so helper reads see every edit
        // the page makes.
        state.image = b.take();
    }

    // Returns a live reference into state.image rather than a snapshot, so each call reflects the
    // page's latest writes.
    RecordRef<L> leader(int i) { return record<L>(state.image, i); }

    int falke = -1;
    int adler = -1;
};

TEST_F(LeaderPageTest, OpensOnTheFirstLeaderAndShowsWhatTheStatusAllows)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Snapshot used at the end to prove that selecting, hovering and scrolling write nothing.
    const SaveImage original = state.image;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Testspiel - Leiter / Offiziere[*]"));
    EXPECT_EQ(page.rowCount(Page::kLeaders), 67);
    EXPECT_EQ(page.selectedLeader(), 0);
    EXPECT_EQ(driver.text(Page::kName), QStringLiteral("Kern"));
    EXPECT_EQ(driver.text(Page::kTitle), QStringLiteral("der Kühne"));
    EXPECT_EQ(driver.text(Page::kExperience), QStringLiteral("149"));
    // Combo entries depend on the leader's kind: for the ship officer, rank row 1 is " Kapitän"
    // and status row 3 names a ship, while for the colony leader below the same rows read "
    // Verwalter" and a system.
    EXPECT_EQ(page.currentRow(Page::kRank), 1);
    EXPECT_EQ(page.rowText(Page::kRank, 1), QStringLiteral(" Kapitän"));
    EXPECT_EQ(page.currentRow(Page::kStatus), 2);
    EXPECT_EQ(page.rowText(Page::kStatus, 3), QStringLiteral(" Eingesetzt auf Schiff"));
    EXPECT_EQ(page.rowText(Page::kEmployer, 1), QStringLiteral(" Anna, Volk"));
    EXPECT_EQ(page.currentRow(Page::kEmployer), 1);
    EXPECT_EQ(page.rowCount(Page::kSkills), 39);
    // Only Kern's one set skill byte counts, giving 0 + 1 = 1.
    EXPECT_EQ(driver.text(Page::kSkillCounts), QStringLiteral("O: 0 + U: 1 = A: 1"));
    EXPECT_EQ(driver.text(Page::kOverviewEmployer), QStringLiteral("Anna, Volk"));
    EXPECT_EQ(driver.text(Page::kOverviewOfficers), QStringLiteral("1 (4)"));
    EXPECT_EQ(driver.text(Page::kOverviewColonyLeaders), QStringLiteral("0 (4)"));
    EXPECT_EQ(page.stripPosition(), 12);
    // A pool officer has an employer but no hire cost, turn count or location, so only the
    // employer combo is live.
    EXPECT_TRUE(driver.enabled(Page::kEmployer));
    EXPECT_FALSE(driver.enabled(Page::kHireCost));
    EXPECT_FALSE(driver.enabled(Page::kTurns));
    EXPECT_FALSE(driver.enabled(Page::kLocation));

    driver.pick(Page::kLeaders, 1);
    // Leader 1 is waiting for hire, so hire cost and turns become editable and her employer Bert
    // fills the overview.
    EXPECT_EQ(driver.text(Page::kTurns), QStringLiteral("5")) << "a waiting leader counts down from 30";
    EXPECT_EQ(driver.text(Page::kTurnsLabel), text(1976));
    EXPECT_EQ(page.rowText(Page::kStatus, 3), QStringLiteral(" Eingesetzt auf System"));
    EXPECT_EQ(page.rowText(Page::kRank, 0), QStringLiteral(" Verwalter"));
    EXPECT_EQ(page.rowCount(Page::kSkills), 41);
    // The strip starts one cell before the portrait when it can, so 66 shows from 65, while
    // portrait 12 above showed from 12.
    EXPECT_EQ(page.stripPosition(), 65) << "portrait 66 shows from 65";
    EXPECT_TRUE(driver.enabled(Page::kHireCost));
    EXPECT_TRUE(driver.enabled(Page::kTurns));
    EXPECT_EQ(driver.text(Page::kOverviewEmployer), QStringLiteral("Bert, Horde"));
    EXPECT_EQ(driver.text(Page::kOverviewColonyLeaders), QStringLiteral("1 (4)"));

    // Leader 2 was reset to available with no employer, so the overview shows "---" and the
    // employer combo is disabled.
    driver.pick(Page::kLeaders, 2);
    EXPECT_EQ(driver.text(Page::kOverviewEmployer), QStringLiteral("---"));
    EXPECT_FALSE(driver.enabled(Page::kEmployer));

    // Hovering a control puts its help text in the status bar; the text comes from the page's text
    // table by id.
    driver.moveMouse(Page::kPortraitScroll);
    EXPECT_EQ(driver.statusText(), text(2138));
    driver.moveMouse(Page::kSkills);
    EXPECT_EQ(driver.statusText(), text(2124));
    EXPECT_TRUE(state.image == original) << "looking around changes nothing";
}

TEST_F(LeaderPageTest, StatusEmployerAndLocationCombosMoveTheLeaderAndItsShip)
{
    Page page(workspace);
    WindowDriver driver(page);

    // Assigning enables the location combo; for Anna's officer it lists a first entry plus her two
    // ships, with Adler at row 2.
    driver.pick(Page::kStatus, 3); // assigned
    EXPECT_EQ(leader(0).get(L::kStatus), L::kAssigned);
    EXPECT_TRUE(driver.enabled(Page::kLocation));
    EXPECT_EQ(driver.text(Page::kTurnsLabel), text(1977));
    EXPECT_EQ(driver.text(Page::kLocationLabel), text(1975));
    ASSERT_EQ(page.rowCount(Page::kLocation), 3);
    EXPECT_EQ(page.rowText(Page::kLocation, 0), text(2027));
    EXPECT_EQ(page.rowText(Page::kLocation, 2), QStringLiteral("Adler"));

    // Choosing a ship writes the link both ways: the leader's location is the ship index and the
    // ship's commander is leader 0.
    driver.pick(Page::kLocation, 2);
    EXPECT_EQ(leader(0).get(L::kLocation), adler);
    EXPECT_EQ(record<ShipRecord>(state.image, adler).get(ShipRecord::kCommander), 0);

    // Changing employer drops a location the new employer does not own, clears the ship's
    // commander and resets the combo to row 0, leaving no dangling references.
    driver.pick(Page::kEmployer, 2); // Bert has no ship Adler
    EXPECT_EQ(leader(0).get(L::kEmployer), 1);
    EXPECT_EQ(leader(0).get(L::kLocation), -1);
    EXPECT_EQ(record<ShipRecord>(state.image, adler).get(ShipRecord::kCommander), -1);
    EXPECT_EQ(page.currentRow(Page::kLocation), 0);
    EXPECT_EQ(driver.text(Page::kOverviewEmployer), QStringLiteral("Bert, Horde"));
    EXPECT_EQ(driver.text(Page::kOverviewOfficers), QStringLiteral("1 (4)"));
    EXPECT_TRUE(leaders::danglingReferences(state.image).empty());

    // The waiting leader's turns stay what they showed when she is assigned.
    driver.pick(Page::kLeaders, 1);
    ASSERT_EQ(driver.text(Page::kTurns), QStringLiteral("5"));
    // Assigning keeps the displayed count, so the stored turns change from 25 to the 5 that was
    // shown, and the label switches to the assigned text.
    driver.pick(Page::kStatus, 3);
    EXPECT_EQ(leader(1).get(L::kTurns), 5);
    EXPECT_EQ(driver.text(Page::kTurns), QStringLiteral("5"));
    EXPECT_EQ(driver.text(Page::kTurnsLabel), text(1977));
    EXPECT_EQ(driver.text(Page::kLocationLabel), text(1974));
    // For a colony leader the location list holds the first entry plus the stars where the
    // employer has a colony; Bert only has Sol.
    ASSERT_EQ(page.rowCount(Page::kLocation), 2) << "Sol, where Bert has a colony";
    // Picking Sol writes leader 1 into Sol's colony-leader slot 1.
    driver.pick(Page::kLocation, 1);
    EXPECT_EQ(record<StarRecord>(state.image, 0).get(StarRecord::kColonyLeaders, 1), 1);

    // Out-of-range input is clamped to 127 in both the field and the record.
    driver.replaceText(Page::kTurns, QStringLiteral("300"));
    EXPECT_EQ(driver.text(Page::kTurns), QStringLiteral("127"));
    EXPECT_EQ(leader(1).get(L::kTurns), 127);

    // Undo takes back only the last edit, the clamped turns, leaving the assignment and its count
    // of 5.
    page.undo();
    EXPECT_EQ(leader(1).get(L::kTurns), 5);
    EXPECT_EQ(driver.text(Page::kTurns), QStringLiteral("5"));
}

TEST_F(LeaderPageTest, SkillMarksPresetsAndTheDescriptionOfTheRowUnderThePointer)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Row 1 is "Mörder"; its mark lies at x 210..225.
    driver.clickRow(Page::kSkills, 1, QPoint(100, 10));
    EXPECT_FALSE(leaders::hasSkill(state.image, 0, 0)) << "a click beside the mark does nothing";
    driver.clickRow(Page::kSkills, 1, QPoint(215, 10));
    EXPECT_TRUE(leaders::hasSkill(state.image, 0, 0));
    EXPECT_EQ(driver.text(Page::kSkillCounts), QStringLiteral("O: 1 + U: 1 = A: 2"));
    // Clicking the header row toggles nothing, so the counts stay at 1 + 1 = 2.
    driver.clickRow(Page::kSkills, 0, QPoint(215, 10)); // the header
    EXPECT_EQ(driver.text(Page::kSkillCounts), QStringLiteral("O: 1 + U: 1 = A: 2"));

    // The presets act on the skills this leader's kind offers; restore returns to what the record
    // held when the page opened, not to the state before the last preset.
    driver.click(Page::kAllSkills);
    EXPECT_EQ(driver.text(Page::kSkillCounts), QStringLiteral("O: 20 + U: 16 = A: 36"));
    driver.click(Page::kNoSkills);
    EXPECT_EQ(driver.text(Page::kSkillCounts), QStringLiteral("O: 0 + U: 0 = A: 0"));
    driver.click(Page::kRestoreSkills);
    EXPECT_EQ(driver.text(Page::kSkillCounts), QStringLiteral("O: 0 + U: 1 = A: 1"));

    // Without a description file every skill says so; a header row clears the field.
    auto* list = page.itemAs<QListWidget>(Page::kSkills);
    // The row's centre is given in viewport coordinates and mapped to the list, because moveMouse
    // takes positions relative to the widget itself.
    const QRect second = list->visualRect(list->model()->index(2, 0));
    driver.moveMouse(Page::kSkills, list->viewport()->mapTo(list, second.center()));
    EXPECT_EQ(driver.text(Page::kDescription), text(2118));
    const QRect header = list->visualRect(list->model()->index(0, 0));
    driver.moveMouse(Page::kSkills, list->viewport()->mapTo(list, header.center()));
    EXPECT_EQ(driver.text(Page::kDescription), QString());
}

TEST_F(LeaderPageTest, ThePortraitStripPicksAndScrolls)
{
    Page page(workspace);
    WindowDriver driver(page);
    ASSERT_EQ(page.stripPosition(), 12);
    // With the strip at 12, the cell under x 60 is portrait 13 and leaves the strip in place,
    // while the third cell at x 130 picks 14 and scrolls the strip to 13.
    driver.clickAt(Page::kPortraitStrip, QPoint(60, 30));
    EXPECT_EQ(leader(0).get(L::kPortrait), 13);
    EXPECT_EQ(page.stripPosition(), 12);
    driver.clickAt(Page::kPortraitStrip, QPoint(130, 30));
    EXPECT_EQ(leader(0).get(L::kPortrait), 14);
    EXPECT_EQ(page.stripPosition(), 13) << "the third cell moves the strip on";
    // The scroll bar follows the strip position.
    EXPECT_EQ(page.scrollPosition(Page::kPortraitScroll), 13);
    // A programmatic scroll does not feed back into the strip, so the position stays 13.
    page.setScrollPosition(Page::kPortraitScroll, 0);
    EXPECT_EQ(page.stripPosition(), 13) << "setting the bar from the program reports nothing";
}

TEST_F(LeaderPageTest, ReleaseAllAsksAndOkTidiesTheLeaders)
{
    Page page(workspace);
    WindowDriver driver(page);
    // The queued No means the release is declined and Kern keeps his employer.
    prompt.answer(ui::Answer::No);
    driver.click(Page::kReleaseAll);
    EXPECT_EQ(leader(0).get(L::kEmployer), 0);
    prompt.answer(ui::Answer::Yes);
    // After Yes, both Kern and the waiting Mira become available and the overview shows no
    // employer; a single undo restores Kern's employer.
    driver.click(Page::kReleaseAll);
    EXPECT_EQ(leader(0).get(L::kEmployer), -1);
    EXPECT_EQ(leader(0).get(L::kStatus), L::kAvailable);
    EXPECT_EQ(leader(1).get(L::kStatus), L::kAvailable);
    EXPECT_EQ(driver.text(Page::kOverviewEmployer), QStringLiteral("---"));
    page.undo();
    EXPECT_EQ(leader(0).get(L::kEmployer), 0);

    // An assigned officer without a ship goes back to the pool on OK.
    driver.pick(Page::kStatus, 3);
    EXPECT_EQ(leader(0).get(L::kStatus), L::kAssigned);
    // OK closes the page and first returns an assigned officer without a ship to the officer pool.
    driver.click(Page::kOk);
    EXPECT_TRUE(page.closed());
    EXPECT_EQ(leader(0).get(L::kStatus), L::kOfficerPool);
}

using LeaderPageDemo = test::PageFixture;

TEST_F(LeaderPageDemo, ScreenshotWithTheDemoSave)
{
    surfaces.create();
    openDemo(1);
    Page page(workspace);
    WindowDriver driver(page);
    // Selects the first assigned leader among the 67 so the screenshot shows the location field in
    // use; if none is assigned, the page stays on leader 0.
    for (int l = 0; l < 67; ++l) {
        if (leaders::profile(state.image, l).status == LeaderRecord::kAssigned) {
            driver.pick(Page::kLeaders, l);
            break;
        }
    }
    driver.click(Page::kAllSkills);
    driver.moveMouse(Page::kSkills, QPoint(60, 50));
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/leaders.png")));
    auto* combo = page.itemAs<QComboBox>(Page::kLeaders);
    combo->showPopup();
    // Lets the popup finish showing before its separate top-level window is grabbed.
    driver.settle();
    EXPECT_TRUE(combo->view()->window()->grab().save(kesr::test::buildPath("/screenshots/leaders-list.png")));
    combo->hidePopup();
}

} // namespace
} // namespace kesr
