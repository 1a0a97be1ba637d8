/*
 * Drives the diplomacy page and its treaties dialog with a window driver over a save holding six
 * civilizations. The tests check what the seven slots show, how edits reach the player records on
 * one side or both, how values are clamped, how undo works, and how the treaties companion follows
 * the page's selected player. SetUp builds the image and keeps a copy in original, so a test can
 * show that merely looking changes nothing. The dialog is reached through findCompanion after a
 * slot's Treaties control is clicked, and each driver lives in its own block, one window at a
 * time.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "gui/BuildPath.h"
#include "gui/PageFixture.h"
#include "gui/WindowDriver.h"
#include "records/PlayerRecord.h"
#include "pages/diplomacy/CDiplomacy.h"
#include "pages/diplomacy/CDiplomacy_Treaties.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CDiplomacy;
using Treaties = CDiplomacy_Treaties;
using Role = CDiplomacy::SlotRole;
using P = PlayerRecord;

// Shorthand for the page's control id of a slot index and role, taken from Page::slotControl.
int slot(int s, Role role) { return Page::slotControl(s, role); }

// Six civilizations; the game counts them in its player count, records 6 and 7 stay unused.
class DiplomacyPageTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        // twoCivilizations gives Anna (player 0) and Bert (player 1); the loop adds players 2 to
        // 5, so there are six civilizations.
        test::ImageBuilder b = twoCivilizations();
        const char* leaders[] = {"Cleo", "Dora", "Emil", "Fritz"};
        const char* peoples[] = {"Bund", "Reich", "Stamm", "Liga"};
        for (int p = 0; p < 4; ++p)
            b.player(leaders[p], peoples[p]);
        state.image = b.take();
        // In a spy byte the low six bits hold the count and the top two bits the mission row: 0x85
        // is 0x80 (row 2) plus 5 spies, and the tests below read 0x40 as row 1 with no spies.
        player(state.image, 0).set(P::kSpies, 0, 0x85); // 5 spies hiding at Bert's
        player(state.image, 0).set(P::kDefensiveAgents, 30);
        // Status 2 is shown as "Allianz" on the page and as row 2 in the treaties dialog.
        player(state.image, 0).set(P::kTreatyStatus, 1, 2); // alliance with Bert
        // A relation of 55 selects level row 4.
        player(state.image, 0).set(P::kRelation, 1, 55);
        // Player 4 is Emil, who is player 0's slot 3 and so is shown as defeated.
        player(state.image, 4).set(P::kDefeated, 1);
        // Kept so the tests can compare the whole image after steps that must not write.
        original = state.image;
    }
};

TEST_F(DiplomacyPageTest, SlotsShowTheOthersAndTheSlotsPastThemAreEmptyAndDisabled)
{
    Page page(workspace);
    WindowDriver driver(page);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Testspiel - Diplomatie[*]"));
    EXPECT_EQ(page.rowCount(Page::kCivilizations), 6);
    EXPECT_EQ(page.selectedPlayer(), 0);
    EXPECT_EQ(driver.text(Page::kDefensiveAgents), QStringLiteral("30"));

    EXPECT_EQ(driver.text(slot(0, Role::Name)), QStringLiteral("Bert, Horde"));
    EXPECT_EQ(driver.text(slot(0, Role::Spies)), QStringLiteral("5"));
    EXPECT_EQ(page.currentRow(slot(0, Role::Mission)), 2);
    EXPECT_EQ(page.rowText(slot(0, Role::Mission), 2), QStringLiteral("Verstecken"));
    EXPECT_EQ(driver.text(slot(0, Role::Treaty)), QStringLiteral("Allianz"));
    EXPECT_EQ(driver.text(slot(0, Role::Relation)), QStringLiteral("55"));
    EXPECT_EQ(page.currentRow(slot(0, Role::Level)), 4) << "Wohlwollend";
    EXPECT_EQ(driver.text(slot(3, Role::Name)), QStringLiteral("Emil, Stamm (besiegt)"));
    for (int s = 0; s < 5; ++s)
        EXPECT_TRUE(driver.enabled(slot(s, Role::Treaties))) << s;
    // Player 0's five others fill slots 0 to 4, so slots 5 and 6 have nobody and stay empty,
    // disabled and without a level.
    for (int s = 5; s < 7; ++s) {
        SCOPED_TRACE(s);
        for (const Role role : {Role::Spies, Role::Relation, Role::Mission, Role::Level, Role::Ignore, Role::Treaties})
            EXPECT_FALSE(driver.enabled(slot(s, role)));
        EXPECT_TRUE(driver.text(slot(s, Role::Name)).isEmpty());
        EXPECT_EQ(page.currentRow(slot(s, Role::Level)), -1);
    }

    // Player 2 sees players 0 and 1 in its first slots, player 3 after them.
    driver.pick(Page::kCivilizations, 2);
    EXPECT_EQ(driver.text(slot(0, Role::Name)), QStringLiteral("Anna, Volk"));
    EXPECT_EQ(driver.text(slot(2, Role::Name)), QStringLiteral("Dora, Reich"));
    // Only player 0 was given defensive agents, so player 2 shows 0.
    EXPECT_EQ(driver.text(Page::kDefensiveAgents), QStringLiteral("0"));

    // Hovering puts a table text in the status line, and the empty slot 6 still has one.
    driver.moveMouse(slot(2, Role::Relation));
    EXPECT_EQ(driver.statusText(), text(2258));
    driver.moveMouse(slot(6, Role::Times));
    EXPECT_EQ(driver.statusText(), text(2252));
    EXPECT_TRUE(state.image == original) << "looking changes nothing";
}

TEST_F(DiplomacyPageTest, RelationsAreWrittenOnBothSidesAndTheLevelFollows)
{
    Page page(workspace);
    WindowDriver driver(page);
    driver.pick(Page::kCivilizations, 2);
    // Player 2's others are players 0, 1, 3, 4 and 5, so slot 4 holds player 5.
    const int relation = slot(4, Role::Relation); // player 5
    driver.replaceText(relation, QStringLiteral("-40"));
    EXPECT_EQ(player(state.image, 2).get(P::kRelation, 5), -40);
    EXPECT_EQ(player(state.image, 5).get(P::kRelation, 2), -40);
    // A relation of -40 falls in level row 11.
    EXPECT_EQ(page.currentRow(slot(4, Role::Level)), 11);
    EXPECT_EQ(page.rowText(slot(4, Role::Level), 11), QStringLiteral("Unruhig"));

    // Player 5's slot 2 is player 2, so both sides show the same value and level.
    driver.pick(Page::kCivilizations, 5);
    EXPECT_EQ(driver.text(slot(2, Role::Relation)), QStringLiteral("-40"));
    EXPECT_EQ(page.currentRow(slot(2, Role::Level)), 11) << "player 5 sees the same level";

    // Picking a level writes that level's relation value (85 for row 1) to both records.
    driver.pick(slot(2, Role::Level), 1);
    EXPECT_EQ(driver.text(slot(2, Role::Relation)), QStringLiteral("85"));
    EXPECT_EQ(player(state.image, 2).get(P::kRelation, 5), 85);

    // -999 is clamped to -100, and the field is rewritten with that value.
    driver.replaceText(slot(2, Role::Relation), QStringLiteral("-999"));
    EXPECT_EQ(driver.text(slot(2, Role::Relation)), QStringLiteral("-100")) << "the field shows the clamped value";
    EXPECT_EQ(player(state.image, 2).get(P::kRelation, 5), -100);
}

TEST_F(DiplomacyPageTest, SpiesMissionsIgnoreAndAgentsReachTheImage)
{
    Page page(workspace);
    WindowDriver driver(page);
    // The count has six bits, so 70 is clamped to 63 and the byte becomes 0xBF (0x80 | 63).
    driver.replaceText(slot(0, Role::Spies), QStringLiteral("70"));
    EXPECT_EQ(driver.text(slot(0, Role::Spies)), QStringLiteral("63"));
    EXPECT_EQ(player(state.image, 0).get(P::kSpies, 0), 0xBF) << "the mission stays";
    // Slot 1 is player 2, which has no spies: row 1 alone gives 0x40.
    driver.pick(slot(1, Role::Mission), 1);
    EXPECT_EQ(player(state.image, 0).get(P::kSpies, 1), 0x40);

    // Slot 2 is player 3, so the ignored mask gets bit 3, and the other player's mask is left
    // unchanged.
    driver.click(slot(2, Role::Ignore));
    EXPECT_EQ(player(state.image, 0).get(P::kIgnored), 1 << 3);
    EXPECT_EQ(driver.text(slot(2, Role::Name)), QStringLiteral("Dora, Reich (ignoriert)"));
    EXPECT_EQ(player(state.image, 3).get(P::kIgnored), 0);

    // 63 + 0 spies abroad and 30 agents at home: 63 come home, the rest are lost.
    driver.click(Page::kRecallAll);
    // The home agents are capped at 63 as well, so 30 + 63 gives 63.
    EXPECT_EQ(driver.text(Page::kDefensiveAgents), QStringLiteral("63"));
    EXPECT_EQ(driver.text(slot(0, Role::Spies)), QStringLiteral("0"));
    // Recalling clears the count but keeps the mission bits (0x80, row 2).
    EXPECT_EQ(player(state.image, 0).get(P::kSpies, 0), 0x80);

    driver.replaceText(Page::kDefensiveAgents, QStringLiteral("12"));
    EXPECT_EQ(player(state.image, 0).get(P::kDefensiveAgents), 12);
    driver.click(Page::kRemoveAll);
    EXPECT_EQ(driver.text(Page::kDefensiveAgents), QStringLiteral("0"));
    // Removing all agents leaves the spy bytes alone.
    EXPECT_EQ(player(state.image, 0).get(P::kSpies, 1), 0x40);

    // Every step undoes as one.
    page.undo();
    // A single undo reverts only the last step, so the agents go back to 12 and not to 63.
    EXPECT_EQ(driver.text(Page::kDefensiveAgents), QStringLiteral("12"));
}

TEST_F(DiplomacyPageTest, TreatiesDialogEditsThePairAndTellsThePage)
{
    Page page(workspace);
    {
        WindowDriver pageDriver(page);
        // The page driver's block closes before the dialog is looked up and driven.
        pageDriver.click(slot(0, Role::Treaties));
    }
    Treaties* treaties = page.findCompanion<Treaties>();
    ASSERT_NE(treaties, nullptr);
    EXPECT_TRUE(treaties->isVisible());
    EXPECT_EQ(treaties->windowTitle(), QStringLiteral("Verträge zwischen Volk und Horde"));
    {
        WindowDriver driver(*treaties);
        // The dialog opens on the status set in SetUp for players 0 and 1.
        EXPECT_EQ(treaties->currentRow(Treaties::kStatus), 2);
        driver.pick(Treaties::kStatus, 6);
        EXPECT_EQ(player(state.image, 0).get(P::kTreatyStatus, 1), 6);
        EXPECT_EQ(player(state.image, 1).get(P::kTreatyStatus, 0), 6);
        // The page's treaty caption shows the new status only once the events have been processed.
        driver.settle();
        EXPECT_EQ(page.text(slot(0, Role::Treaty)), QStringLiteral("Krieg"));

        driver.click(Treaties::kTributeFive);
        driver.click(Treaties::kTributeTen);
        EXPECT_FALSE(driver.checked(Treaties::kTributeFive)) << "ten per cent replaces five";
        EXPECT_TRUE(driver.checked(Treaties::kTributeTen));
        // Tribute is stored in the paying side's record, indexed by the receiver; ten per cent is
        // stored as 2.
        EXPECT_EQ(player(state.image, 1).get(P::kTribute, 0), 2);

        driver.click(Treaties::kResearch);
        EXPECT_TRUE(driver.checked(Treaties::kResearch));
        EXPECT_EQ(player(state.image, 1).get(P::kResearchTreaty, 0), 1);

        struct Case {
            int field;
            const char* typed;
            bool mirror;
            const char* shown;
            int own;
            int other;
            const char* unit; // of the research amount
        };
        // With mirror off only player 0's side is written. Trade is clamped to 127, so 300 is
        // shown as 127. The research unit follows the sign of the research amount: -5 shows MC,
        // and 5 shows FP, which the trade cases still show.
        const Case cases[] = {
            {Treaties::kResearchAmount, "-5", false, "-5", -5, 0, "MC"},
            {Treaties::kResearchAmount, "5", true, "5", 5, 5, "FP"},
            {Treaties::kTradeAmount, "300", false, "127", 127, 0, "FP"},
            {Treaties::kTradeAmount, "-7", true, "-7", -7, -7, "FP"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            const int mirrorBox
                = c.field == Treaties::kResearchAmount ? Treaties::kResearchMirror : Treaties::kTradeMirror;
            // Each mirror box is clicked only when its state differs from what the case needs.
            if (driver.checked(mirrorBox) != c.mirror)
                driver.click(mirrorBox);
            driver.replaceText(c.field, QString::fromLatin1(c.typed));
            const auto field = c.field == Treaties::kResearchAmount ? P::kResearchAmount : P::kTradeAmount;
            EXPECT_EQ(driver.text(c.field), QString::fromLatin1(c.shown));
            EXPECT_EQ(player(state.image, 0).get(field, 1), c.own);
            EXPECT_EQ(player(state.image, 1).get(field, 0), c.other);
            EXPECT_EQ(driver.text(Treaties::kResearchUnit), QString::fromLatin1(c.unit));
        }

        driver.click(Treaties::kOk);
        EXPECT_FALSE(treaties->isVisible()) << "OK hides the dialog";
    }
    EXPECT_EQ(page.findCompanion<Treaties>(), treaties) << "and keeps it for the next pair";
}

TEST_F(DiplomacyPageTest, TreatiesDialogFollowsThePageAndNeverShowsACivilizationWithItself)
{
    Page page(workspace);
    {
        WindowDriver pageDriver(page);
        pageDriver.click(slot(2, Role::Treaties)); // Anna and Dora
    }
    Treaties* treaties = page.findCompanion<Treaties>();
    ASSERT_NE(treaties, nullptr);
    {
        WindowDriver driver(*treaties);
        driver.replaceText(Treaties::kTradeAmount, QStringLiteral("4"));
        driver.keyDown(Treaties::kTradeAmount, Qt::Key_2); // "42", the key still down
    }
    {
        WindowDriver pageDriver(page);
        pageDriver.pick(Page::kCivilizations, 1);
        // Changing the page's player commits the pending "42" to the pair 0 and 3 it was typed
        // for.
        EXPECT_EQ(player(state.image, 0).get(P::kTradeAmount, 3), 42) << "stored for the pair it was typed for";
        // The dialog keeps its other civilization (Dora) and moves to the page's new player.
        EXPECT_EQ(treaties->player(), 1);
        EXPECT_EQ(treaties->other(), 3);
        EXPECT_TRUE(treaties->isVisible());
        EXPECT_EQ(treaties->text(Treaties::kTradeAmount), QStringLiteral("0")) << "Bert's amount with Dora";

        // Selecting Dora herself hides the dialog and disables its status combo.
        pageDriver.pick(Page::kCivilizations, 3);
        EXPECT_FALSE(treaties->isVisible()) << "Dora has no treaties with herself";
        EXPECT_FALSE(treaties->itemEnabled(Treaties::kStatus));
    }
    // Clicks on the hidden dialog must leave this copy of the image unchanged.
    const SaveImage before = state.image;
    {
        WindowDriver driver(*treaties);
        driver.click(Treaties::kTributeFive);
        driver.pick(Treaties::kStatus, 3);
    }
    EXPECT_TRUE(state.image == before) << "nothing is written for a civilization with itself";
}

// A demo save, opened as the hub opens it, with the treaties dialog open beside the page.
TEST_F(DiplomacyPageTest, ScreenshotWithTheDemoSave)
{
    // Replaces the fixture's image with a demo save, opened the way the hub opens it.
    openDemo();
    Page page(workspace);
    {
        WindowDriver driver(page);
        driver.pick(Page::kCivilizations, 1);
        driver.click(slot(2, Role::Treaties));
        driver.moveMouse(slot(2, Role::Relation));
        // The screenshot folder must exist before the grabs write into it.
        ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/diplomacy.png")));
        EXPECT_FALSE(driver.text(slot(2, Role::Name)).isEmpty());
    }
    Treaties* treaties = page.findCompanion<Treaties>();
    ASSERT_NE(treaties, nullptr);
    // A second driver is made for the dialog after the page driver's block has ended.
    WindowDriver driver(*treaties);
    EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/diplomacy-treaties.png")));
}

} // namespace
} // namespace kesr
