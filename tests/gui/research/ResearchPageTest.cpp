/*
 * Drives the research page against a two-civilization save image that SetUp prepares: the first
 * player gets a current field, technology, research points and tree statuses, and the second is
 * creative with no research. Each test opens a CResearch page on the shared workspace and acts on
 * widgets by ID through a WindowDriver. It then checks either widget text or record values read
 * back from state.image. SetUp copies the finished image into original, so tests can prove that
 * looking, undoing or answering No leaves the image as it was opened. The helpers add
 * kFirstFieldId back to the stored field index, undoing the offset SetUp subtracts.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "gui/WindowDriver.h"
#include "records/PlayerRecord.h"
#include "pages/research/CResearch.h"
#include "research/ResearchOps.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CResearch;

// Field numbers are stored as offsets from this id: SetUp writes 27 - 26 = 1 for field 27, and
// currentField adds 26 back to read 27.
constexpr int kFirstFieldId = 26;
// Points inside the marks of a tree row.
const QPoint kResearchedMark(Page::kResearchedColumn + 4, 6);
const QPoint kResearchableMark(Page::kResearchableColumn + 4, 6);

// Anna researches Fortschrittliche Biologie / Todessporen (48) and holds the
// Biosphären (61); Bert is creative and has no current research.
class ResearchPageTest : public test::PageFixture {
protected:
    // All writes go to state.image before original is taken, so every test starts from the same
    // prepared image.
    void SetUp() override
    {
        state.image = twoCivilizations().take();
        const RecordRef<PlayerRecord> anna = player(state.image, 0);
        anna.set(PlayerRecord::kCurrentField, 27 - kFirstFieldId);
        anna.set(PlayerRecord::kCurrentTech, 48);
        anna.set(PlayerRecord::kResearchPoints, 1234);
        // Status 3 is the researched state that the first click case toggles down to 1.
        anna.set(PlayerRecord::kTechStatus, 61, 3);
        anna.set(PlayerRecord::kFieldStatus, 44 - kFirstFieldId, 3);
        anna.set(PlayerRecord::kFieldStatus, 27 - kFirstFieldId, 2);
        // The stored hyper level of area 0 is 2, which the page shows as 3.
        anna.set(PlayerRecord::kHyperLevel, 0, 2);
        const RecordRef<PlayerRecord> bert = player(state.image, 1);
        bert.set(PlayerRecord::kCreative, 1);
        // A stored field index of 0 reads back as kFirstFieldId, which later checks treat as no
        // research.
        bert.set(PlayerRecord::kCurrentField, 0);
        bert.set(PlayerRecord::kCurrentTech, 0);
        // Every area of both has a next field, so that OK's normalisation alone changes nothing.
        for (int p = 0; p < 2; ++p)
            for (int a = 0; a < research::kResearchAreas; ++a)
                player(state.image, p).set(PlayerRecord::kHyperStatus, a, 2);
        // The snapshot is taken last, so it includes the hyper statuses written just above.
        original = state.image;
    }

    // A blank tree row reads back as -1, as the click on row 3 shows.
    int status(int p, int area, int row) { return research::rowStatus(state.image, p, area, row); }
    int currentField(int p) { return player(state.image, p).get(PlayerRecord::kCurrentField) + kFirstFieldId; }
    int currentTech(int p) { return player(state.image, p).get(PlayerRecord::kCurrentTech); }
};

TEST_F(ResearchPageTest, OpensOnTheFirstCivilizationAndShowsItsResearch)
{
    Page page(workspace);
    WindowDriver driver(page);
    // The [*] is Qt's placeholder for the window-modified marker and appears in the raw title
    // whether or not the marker is shown.
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Testspiel - Forschungen[*]"));
    EXPECT_EQ(page.rowCount(Page::kCivilizations), 2);
    EXPECT_EQ(page.selectedPlayer(), 0);
    // 1234 is the value SetUp wrote into kResearchPoints.
    EXPECT_EQ(driver.text(Page::kResearchPoints), QStringLiteral("1234"));
    EXPECT_EQ(driver.text(Page::kCreativity), QStringLiteral("Normal"));
    EXPECT_EQ(driver.text(Page::kCurrentField), QStringLiteral("Fortschrittliche Biologie"));
    EXPECT_EQ(driver.text(Page::kCurrentTechnology), QStringLiteral("Todessporen"));
    EXPECT_EQ(page.currentRow(Page::kFilter), 0);
    EXPECT_EQ(page.currentRow(Page::kField), 1);
    EXPECT_EQ(page.rowCount(Page::kTechnology), 3);
    EXPECT_EQ(page.currentRow(Page::kTechnology), 1);
    EXPECT_EQ(driver.text(Page::kCost), QStringLiteral("(400 - 800 RP)"));
    EXPECT_EQ(page.rowCount(Page::kTree), 32);
    EXPECT_EQ(driver.text(Page::kHyperArea), QStringLiteral("Biologie"));
    EXPECT_EQ(driver.text(Page::kHyperLevel), QStringLiteral("3"));
    // The hyper costs checked in this file fit 25000 plus 5000 per stored level: 35000 here at
    // level 2, 55000 at level 6 and 25000 at level 0.
    EXPECT_EQ(driver.text(Page::kHyperCost), QStringLiteral("35000 RP"));

    // A creative civilization without research: no field chosen, the whole field researched.
    driver.pick(Page::kCivilizations, 1);
    EXPECT_EQ(driver.text(Page::kCreativity), QStringLiteral("Kreativ"));
    EXPECT_EQ(driver.text(Page::kCurrentField), QString());
    EXPECT_EQ(driver.text(Page::kCurrentTechnology), QStringLiteral("Alle"));
    EXPECT_EQ(page.currentRow(Page::kField), -1);
    EXPECT_EQ(page.rowCount(Page::kTechnology), 0);

    // The extra technologies have no hyper-advanced level.
    driver.pick(Page::kTreeArea, 8);
    EXPECT_EQ(page.rowCount(Page::kTree), 15);
    EXPECT_FALSE(driver.enabled(Page::kHyperLevel));
    driver.moveMouse(Page::kTree);
    EXPECT_EQ(driver.statusText(), text(1948));
    // Switching civilization and area and hovering must not write to the image.
    EXPECT_TRUE(state.image == original) << "looking changes nothing";

    // Leaving without changes asks nothing.
    page.close();
    // The scripted prompt records every question, so an empty call list proves closing asked
    // nothing.
    EXPECT_TRUE(page.closed());
    EXPECT_TRUE(prompt.calls().empty());
}

TEST_F(ResearchPageTest, ClicksOnTheMarksAndTheAreaButtonsChangeTheTreeAndUndoTakesThemBack)
{
    Page page(workspace);
    WindowDriver driver(page);
    // One click and the status that row must hold after it.
    struct Case {
        int row;
        QPoint at;
        int after; // status of the row afterwards
    };
    // The cases run in order on the same tree, so each starts from the status the one before left:
    // row 1 goes 3, 1, 3, 0, 1.
    const Case cases[] = {
        {1, kResearchedMark, 1},                              // Biosphären: researched 3 -> 1
        {1, kResearchedMark, 3}, {1, kResearchableMark, 0},   // researched -> not researchable at all
        {1, kResearchableMark, 1}, {0, kResearchableMark, 0}, // a research field
        {0, QPoint(Page::kResearchedColumn + 4, 15), 0},      // below the mark: nothing
        {0, QPoint(200, 6), 0},                               // beside the marks: nothing
    };
    for (const Case& c : cases) {
        // Tags a failure with the row and point, since every case runs through the same lines.
        SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.at.x() << "," << c.at.y());
        driver.clickRow(Page::kTree, c.row, c.at);
        EXPECT_EQ(status(0, 0, c.row), c.after);
    }
    // A blank row has no status to toggle, so a click on its mark leaves -1.
    driver.clickRow(Page::kTree, 3, kResearchedMark); // a blank row
    EXPECT_EQ(status(0, 0, 3), -1);

    // The description file is missing: every technology says so, other rows show nothing.
    driver.moveMouse(Page::kTree, QPoint(40, 18 * 1 + 6));
    EXPECT_EQ(driver.text(Page::kDescription), text(1938));
    driver.moveMouse(Page::kTree, QPoint(40, 18 * 3 + 6));
    EXPECT_EQ(driver.text(Page::kDescription), QString());

    // The area buttons act on the whole area shown; row 42 stands for rows past the visible top.
    driver.pick(Page::kTreeArea, 1);
    driver.click(Page::kAreaResearched);
    EXPECT_EQ(status(0, 1, 0), 3);
    EXPECT_EQ(status(0, 1, 42), 3);
    driver.click(Page::kAreaNone);
    EXPECT_EQ(status(0, 1, 42), 0);
    // The button does not stay checked after setting the area to none.
    EXPECT_EQ(page.checkState(Page::kAreaNone), Qt::Unchecked);
    // Restore goes back to the statuses the page opened with, where row 42 of area 1 was 0.
    driver.click(Page::kAreaRestore);
    EXPECT_EQ(status(0, 1, 42), 0) << "as the page opened";
    EXPECT_EQ(page.checkState(Page::kAreaRestore), Qt::PartiallyChecked);
    // Research all covers every area of the shown civilization, including the last row of area 8
    // and row 4 of area 0.
    driver.click(Page::kResearchAll);
    EXPECT_EQ(status(0, 8, 14), 3);
    EXPECT_EQ(status(0, 0, 4), 3);
    EXPECT_EQ(player(state.image, 1).get(PlayerRecord::kTechStatus, 166), 0) << "only the civilization shown";

    // Typed numbers; the hyper level is shown plus one.
    driver.replaceText(Page::kHyperLevel, QStringLiteral("7"));
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kHyperLevel, 1), 6);
    EXPECT_EQ(driver.text(Page::kHyperCost), QStringLiteral("55000 RP"));
    // A negative count is clamped to 0, and the field is rewritten to show the clamped value.
    driver.replaceText(Page::kResearchPoints, QStringLiteral("-5"));
    EXPECT_EQ(player(state.image, 0).get(PlayerRecord::kResearchPoints), 0);
    EXPECT_EQ(driver.text(Page::kResearchPoints), QStringLiteral("0"));

    // Undo walks every step back to the opened image.
    for (int i = 0; i < 40 && page.history().canUndo(); ++i)
        driver.key(Page::kTree, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == original);
    // Area 1 still shows level 0 after undo, hence 25000.
    EXPECT_EQ(driver.text(Page::kHyperCost), QStringLiteral("25000 RP"));
}

TEST_F(ResearchPageTest, TheChosenResearchIsStoredByApplyForEveryCivilizationTheUserChangedItFor)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Anna: filter Energie, field Ionenspaltung (entry 3), technology Schildkondensatoren (entry 2).
    driver.pick(Page::kFilter, 2);
    EXPECT_EQ(page.rowCount(Page::kField), 10);
    EXPECT_EQ(page.rowText(Page::kField, 9), QStringLiteral("Hyperfortschrittlich..."));
    driver.pick(Page::kField, 3);
    driver.pick(Page::kTechnology, 2);
    EXPECT_EQ(page.rowText(Page::kTechnology, 2), QStringLiteral("Schildkondensatoren"));
    EXPECT_EQ(driver.text(Page::kCost), QStringLiteral("(900 - 1800 RP)"));
    // Picking a field and technology only changes the page's choice; the record still holds field
    // 27 until OK or Apply.
    EXPECT_EQ(currentField(0), 27) << "stored by OK and Apply only";

    // Bert keeps his own choices; the marker lists the hyper-advanced steps.
    driver.pick(Page::kCivilizations, 1);
    // The filter row stays where it was when another civilization is first shown.
    EXPECT_EQ(page.currentRow(Page::kFilter), 2) << "a first look keeps the filter shown";
    driver.pick(Page::kFilter, 0);
    // The last field entry is the hyper-advanced marker, whose technologies are the hyper steps
    // per area.
    driver.pick(Page::kField, page.rowCount(Page::kField) - 1);
    EXPECT_EQ(page.rowCount(Page::kTechnology), 8);
    EXPECT_EQ(page.rowText(Page::kTechnology, 0), QStringLiteral("Biologie 1"));
    driver.pick(Page::kTechnology, 0);
    // The second civilization has no hyper level set in area 0, so the first step costs the level
    // 0 price of 25000.
    EXPECT_EQ(driver.text(Page::kCost), QStringLiteral("25000 RP"));

    // Returning restores the choices made for the first civilization, so choices are kept per
    // civilization.
    driver.pick(Page::kCivilizations, 0);
    EXPECT_EQ(page.currentRow(Page::kFilter), 2);
    EXPECT_EQ(page.currentRow(Page::kField), 3);
    EXPECT_EQ(page.currentRow(Page::kTechnology), 2);

    // Apply writes the chosen field and technology for every civilization whose choice was
    // changed.
    driver.click(Page::kApply);
    EXPECT_EQ(currentField(0), 67);
    EXPECT_EQ(currentTech(0), 161);
    EXPECT_EQ(driver.text(Page::kCurrentField), QStringLiteral("Ionenspaltung"));
    // Choosing the hyper marker for the second civilization leaves its stored field at 0, i.e. no
    // research.
    EXPECT_EQ(currentField(1), kFirstFieldId) << "the marker keeps Bert without research";
    EXPECT_EQ(currentTech(1), 0);

    // Leaving with only a choice made asks, and No forgets it.
    driver.pick(Page::kField, 0);
    prompt.answer(ui::Answer::No);
    page.close();
    EXPECT_TRUE(page.closed());
    ASSERT_EQ(prompt.calls().size(), 1u);
    EXPECT_EQ(currentField(0), 67);
}

TEST_F(ResearchPageTest, OpeningMendsTheCurrentFieldAndOkNormalisesEveryEditedTree)
{
    // Anna's technology belongs to another field than the one stored.
    player(state.image, 0).set(PlayerRecord::kCurrentTech, 61);
    // Bert's biology has two next fields.
    player(state.image, 1).set(PlayerRecord::kFieldStatus, 27 - kFirstFieldId, 2);
    player(state.image, 1).set(PlayerRecord::kFieldStatus, 60 - kFirstFieldId, 2);
    // The snapshot is retaken after these edits, so the check after closing compares against the
    // broken state, not SetUp's.
    original = state.image;
    {
        Page page(workspace);
        WindowDriver driver(page);
        // Opening the page already writes the mended field into the image.
        EXPECT_EQ(currentField(0), 44) << "the field follows the technology";
        prompt.answer(ui::Answer::No);
        page.close();
        // The mend counts as a change, so closing asks once, and No restores the image as it was
        // before opening.
        ASSERT_EQ(prompt.calls().size(), 1u) << "the mended field is a change";
        EXPECT_TRUE(state.image == original);
    }
    Page page(workspace);
    WindowDriver driver(page);
    driver.pick(Page::kCivilizations, 1);
    // Editing the second civilization's tree marks it as edited, which makes OK normalise it.
    driver.clickRow(Page::kTree, 31, kResearchedMark); // Bert: Gaia-Transformation researched
    driver.pick(Page::kCivilizations, 0);
    // The first civilization is shown again before OK, so the normalisation of the second tree
    // does not depend on which one is shown.
    driver.click(Page::kOk);
    EXPECT_TRUE(page.closed());
    // After normalisation row 4 keeps status 2 and row 9 drops to 1, so only one of the two next
    // fields in this area stays next.
    EXPECT_EQ(status(1, 0, 4), 2);
    EXPECT_EQ(status(1, 0, 9), 1) << "Bert's tree was edited, so it is normalised too";
    EXPECT_EQ(currentField(1), kFirstFieldId) << "no research stays none";
    EXPECT_EQ(currentField(0), 44);
    EXPECT_EQ(currentTech(0), 61);
}

TEST_F(ResearchPageTest, ScreenshotWithTheDemoSave)
{
    openDemo();
    // Stored level 4 in area 2 is shown as 5, as checked at the end.
    player(state.image, 0).set(PlayerRecord::kHyperLevel, 2, 4);
    Page page(workspace);
    WindowDriver driver(page);
    driver.pick(Page::kTreeArea, 2);
    driver.moveMouse(Page::kTree, QPoint(40, 18 * 1 + 6));
    driver.settle();
    // mkpath creates the folder if it is missing and also succeeds when it already exists.
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/research.png")));
    // The popup list of the combo box is a separate window, so it is grabbed through its view's
    // window, not through the page.
    auto* combo = page.itemAs<QComboBox>(Page::kCivilizations);
    combo->showPopup();
    driver.settle();
    EXPECT_TRUE(combo->view()->window()->grab().save(kesr::test::buildPath("/screenshots/research-civilizations.png")));
    combo->hidePopup();
    EXPECT_EQ(driver.text(Page::kHyperLevel), QStringLiteral("5"));
}

} // namespace
} // namespace kesr
