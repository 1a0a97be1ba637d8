/*
 * Exercises the galaxy page's tool dialogs: automation and wiping, the hero and splinter-colony
 * pickers, the lanes editor, and the question shown when moved systems are kept. The fixture
 * places three systems, one of them a black hole, plus one planet and two leaders, one employed
 * and one free, so each picker has a choice to accept and one to refuse. onModal schedules dialog
 * steps on a zero-delay timer that fires once the page's click has opened the modal dialog. The
 * test then checks the records the dialog left in state.image. laneBit reads the blocked-lanes bit
 * field straight from a star record's bytes.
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
#include "pages/galaxy/CGalaxy.h"
#include "pages/galaxy/CGalaxy_Add.h"
#include "pages/galaxy/CGalaxy_Auto.h"
#include "pages/galaxy/CGalaxy_LanesQuestion.h"
#include "pages/galaxy/CGalaxy_Hero.h"
#include "pages/galaxy/CGalaxy_SplinterColony.h"
#include "pages/galaxy/CGalaxy_Lanes.h"
#include "galaxy/GalaxyAuto.h"
#include "galaxy/GalaxyOps.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "ui/Context.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Page = CGalaxy;

// Sol (0, 0) with a free planet in orbit 1, Tau (100, 0), a black hole at (50, 40) between them.
class GalaxyToolsPageTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        test::ImageBuilder b;
        b.setSaveName("Testspiel");
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, 20);
        b.star("Sol", 0);
        b.star("Tau", 1);
        // The third system is a black hole, which later keeps it out of the lanes dialog's rows.
        b.star("Loch", 2, StarRecord::kBlackHole);
        place(b.image(), 0, 0, 0);
        place(b.image(), 1, 100, 0);
        place(b.image(), 2, 50, 40);
        // Star 0's orbit 1 gets the planet that the splinter picker can choose; orbit 0 stays
        // empty.
        b.planet(0, 1);
        b.fields().set(ImageRecord::kStarCount, 3);
        b.player("Rian", "Volk");
        // Every leader slot starts available, unemployed and nowhere, so only the two leaders set
        // below differ.
        for (int l = 0; l < LeaderRecord::kLayout.capacity; ++l) {
            b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
            b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
            b.record<LeaderRecord>(l).set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
        }
        // Leader 0 is employed by player 0 in the officer pool, the case the hero picker refuses.
        b.leader(0, LeaderRecord::kShipOfficer, -1, "Angestellt");
        b.record<LeaderRecord>(0).set(LeaderRecord::kStatus, LeaderRecord::kOfficerPool);
        b.record<LeaderRecord>(0).set(LeaderRecord::kEmployer, 0);
        // Leader 1 stays free and is the one the picker accepts.
        b.leader(1, LeaderRecord::kColonyLeader, -1, "Frei");
        state.image = b.take();
    }

    static void place(SaveImage& image, int star, int x, int y)
    {
        record<StarRecord>(image, star).set(StarRecord::kX, static_cast<std::int16_t>(x));
        record<StarRecord>(image, star).set(StarRecord::kY, static_cast<std::int16_t>(y));
    }
    RecordRef<StarRecord> star(int i) { return record<StarRecord>(state.image, i); }
    bool laneBit(int a, int b)
    {
        // Bit b of kBlockedLanes is bit b % 8 of byte b / 8; for b = 1 that is bit 1 of the first
        // byte, for b = 9 bit 1 of the second.
        return (star(a).bytes()[StarRecord::kBlockedLanes.offset + static_cast<std::size_t>(b / 8)] >> (b % 8)) & 1;
    }

    // Runs `steps` on the modal dialog of type D once it is up.
    template <class D>
    void onModal(std::function<void(D&, WindowDriver&)> steps)
    {
        // steps is captured by value because onModal returns before the timer fires; the timer
        // runs from the dialog's modal event loop.
        QTimer::singleShot(0, [steps] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            // If no dialog of type D is up, the assertion ends this lambda and the steps are
            // skipped.
            ASSERT_NE(dialog, nullptr);
            WindowDriver d(*dialog);
            steps(*dialog, d);
        });
    }
    static void shot(WindowDriver& driver, const char* name)
    {
        // Makes sure the screenshots folder exists before every grab, including grabs taken from
        // inside dialogs.
        ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
        driver.settle();
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/galaxy-%1.png").arg(QLatin1String(name))));
    }
};

TEST_F(GalaxyToolsPageTest, AutomationRulesAndWipe)
{
    Page page(workspace);
    WindowDriver driver(page);
    EXPECT_TRUE(driver.enabled(Page::kAuto));
    onModal<CGalaxy_Auto>([](CGalaxy_Auto&, WindowDriver& d) {
        // The upper size bound stays disabled until a lower bound is chosen.
        EXPECT_FALSE(d.enabled(CGalaxy_Auto::kSizeTo));
        d.pick(CGalaxy_Auto::kSizeFrom, 3);
        EXPECT_TRUE(d.enabled(CGalaxy_Auto::kSizeTo));
        d.pick(CGalaxy_Auto::kSizeTo, 2);
        d.pick(CGalaxy_Auto::kTypeFrom, 0);
        shot(d, "auto");
        d.pick(CGalaxy_Auto::kTypeFrom, 7);
        EXPECT_FALSE(d.enabled(CGalaxy_Auto::kTypeTo)) << "back to off";
        d.click(CGalaxy_Auto::kRun);
    });
    driver.click(Page::kAuto);
    // After the run, with the size rule set and the type rule switched off, each of the three
    // systems has size 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(star(i).get(StarRecord::kStarSize), 2) << i;

    // "Galaxy löschen" asks first, as the planets' "Alle löschen" does; No keeps everything.
    const std::size_t asked = prompt.calls().size();
    // No is queued for the wipe question, so the galaxy must stay intact and exactly one more
    // question must be asked.
    prompt.answer(ui::Answer::No);
    onModal<CGalaxy_Auto>([](CGalaxy_Auto&, WindowDriver& d) { d.click(CGalaxy_Auto::kWipe); });
    driver.click(Page::kAuto);
    EXPECT_EQ(starCount(state.image), 3);
    ASSERT_EQ(prompt.calls().size(), asked + 1);
    // The question uses Yes/No buttons and the text the page defines as kWipeQuestionText.
    EXPECT_EQ(prompt.calls().back().message.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompt.calls().back().message.text, context.text(galaxy::kWipeQuestionText));

    prompt.answer(ui::Answer::Yes);
    onModal<CGalaxy_Auto>([](CGalaxy_Auto&, WindowDriver& d) { d.click(CGalaxy_Auto::kWipe); });
    driver.click(Page::kAuto);
    // After the wipe no row is selected, and the wormhole list keeps only its one row that is not
    // a star.
    EXPECT_EQ(starCount(state.image), 0);
    EXPECT_EQ(page.selectedRow(), -1);
    EXPECT_EQ(page.rowCount(Page::kSystems), 0);
    EXPECT_EQ(page.rowCount(Page::kWormhole), 1);
    EXPECT_EQ(driver.text(Page::kAllCount), QStringLiteral("0"));
    shot(driver, "wiped");

    // The page keeps working: a system can be added, and undo brings the galaxy back.
    onModal<CGalaxy_Add>([](CGalaxy_Add&, WindowDriver& d) { d.click(CGalaxy_Add::kAdd); });
    // Adding with the dialog's defaults gives exactly one system.
    driver.click(Page::kAdd);
    EXPECT_EQ(starCount(state.image), 1);
    // The first undo drops the added system; the second brings back all three wiped ones.
    page.undo();
    page.undo();
    EXPECT_EQ(starCount(state.image), 3);
    EXPECT_EQ(page.rowCount(Page::kSystems), 3);
}

TEST_F(GalaxyToolsPageTest, HeroPickerOnlyAcceptsFreeLeaders)
{
    Page page(workspace);
    WindowDriver driver(page);
    // Sol has no special yet, so the special button is off.
    EXPECT_FALSE(driver.enabled(Page::kSpecialButton));
    onModal<CGalaxy_Hero>([](CGalaxy_Hero&, WindowDriver& d) {
        EXPECT_FALSE(d.enabled(CGalaxy_Hero::kPick));
        // Leader 0 is employed, so selecting it keeps kPick disabled.
        d.pick(CGalaxy_Hero::kLeaders, 0);
        EXPECT_FALSE(d.enabled(CGalaxy_Hero::kPick)) << "employed";
        d.pick(CGalaxy_Hero::kLeaders, 1);
        EXPECT_TRUE(d.enabled(CGalaxy_Hero::kPick));
        shot(d, "hero");
        d.click(CGalaxy_Hero::kPick);
    });
    // Special row 7 is the hero, and picking it opens the hero picker.
    driver.pick(Page::kSpecial, 7);
    EXPECT_EQ(star(0).get(StarRecord::kSpecial), StarRecord::kSpecialHero);
    // The chosen free leader is marked lost and located at star 0.
    EXPECT_EQ(record<LeaderRecord>(state.image, 1).get(LeaderRecord::kStatus), LeaderRecord::kLost);
    EXPECT_EQ(record<LeaderRecord>(state.image, 1).get(LeaderRecord::kLocation), 0);
    EXPECT_TRUE(driver.enabled(Page::kSpecialButton));

    // A cancelled splinter picker leaves the hero where it is.
    const SaveImage before = state.image;
    // Row 6 opens the splinter-colony picker; orbit 0 is empty and orbit 1 holds the fixture's
    // planet.
    onModal<CGalaxy_SplinterColony>([](CGalaxy_SplinterColony&, WindowDriver& d) {
        d.pick(CGalaxy_SplinterColony::kOrbits, 0);
        EXPECT_FALSE(d.enabled(CGalaxy_SplinterColony::kPick)) << "empty orbit";
        d.pick(CGalaxy_SplinterColony::kOrbits, 1);
        EXPECT_TRUE(d.enabled(CGalaxy_SplinterColony::kPick));
        shot(d, "splinter");
        d.click(CGalaxy_SplinterColony::kCancel);
    });
    driver.pick(Page::kSpecial, 6);
    // Cancelling leaves the whole image equal to the copy and puts the special choice back on the
    // hero.
    EXPECT_EQ(state.image, before);
    EXPECT_EQ(page.currentRow(Page::kSpecial), 7);
}

TEST_F(GalaxyToolsPageTest, LanesDialogWritesOnlyItsSystem)
{
    Page page(workspace);
    WindowDriver driver(page);
    ASSERT_TRUE(driver.enabled(Page::kLanesButton));
    // The lanes dialog is not looked up through activeModalWidget; the visible top-level
    // CGalaxy_Lanes is searched for instead, and the page must be disabled while it is open.
    QTimer::singleShot(0, [&] {
        CGalaxy_Lanes* lanes = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<CGalaxy_Lanes*>(w); s && s->isVisible())
                lanes = s;
        ASSERT_NE(lanes, nullptr);
        EXPECT_FALSE(page.isEnabled());
        WindowDriver d(*lanes);
        ASSERT_EQ(lanes->rowCount(CGalaxy_Lanes::kLanes), 1) << "Tau; the black hole is no row";
        // Tau's single row starts computed but not current.
        EXPECT_TRUE(lanes->rows()[0].computed);
        EXPECT_FALSE(lanes->rows()[0].current);
        d.clickRow(CGalaxy_Lanes::kLanes, 0, QPoint(60, 10));
        EXPECT_FALSE(lanes->rows()[0].current) << "beside the icon";
        // The target is the row's full height around the icon, at least 16x16.
        const struct {
            QPoint at;
            bool current;
        } clicks[] = {{{175, 10}, true}, {{167, 1}, false}, {{194, 19}, true}, {{161, 10}, true}, {{196, 10}, true}};
        for (const auto& c : clicks) {
            d.clickRow(CGalaxy_Lanes::kLanes, 0, c.at);
            EXPECT_EQ(lanes->rows()[0].current, c.current) << c.at.x() << "," << c.at.y();
        }
        // Space in the list toggles the current row, as the click does.
        d.key(CGalaxy_Lanes::kLanes, Qt::Key_Space);
        EXPECT_FALSE(lanes->rows()[0].current);
        d.key(CGalaxy_Lanes::kLanes, Qt::Key_Space);
        EXPECT_TRUE(lanes->rows()[0].current);
        shot(d, "lanes");
        d.click(CGalaxy_Lanes::kOk);
    });
    // The lanes dialog runs within this click; afterwards the page must be enabled again.
    driver.click(Page::kLanesButton);
    EXPECT_TRUE(page.isEnabled());
    // OK with Tau's row current sets star 0's bit for star 1.
    EXPECT_TRUE(laneBit(0, 1));
    EXPECT_FALSE(laneBit(1, 0)) << "the other end keeps its bit";
}

TEST_F(GalaxyToolsPageTest, KeepingMovedSystemsAsksHowToFixTheLanes)
{
    struct Case {
        int button;
        bool blocked;
    };
    // Recompute is expected to set the bit the test cleared; Leave keeps it clear.
    for (const Case c : {Case{CGalaxy_LanesQuestion::kRecompute, true}, Case{CGalaxy_LanesQuestion::kLeave, false}}) {
        // Calling SetUp again rebuilds state.image, so each case starts from the fixture.
        SetUp();
        // Clears the first byte, which holds star 0's bits for stars 0 to 7, so a recomputed lane
        // to Tau shows up as a set bit.
        star(0).bytes()[StarRecord::kBlockedLanes.offset] = 0;
        Page page(workspace);
        WindowDriver driver(page);
        // Moving Sol to x 1 puts it in the lane list, and that is what makes Apply ask the lanes
        // question.
        driver.replaceText(Page::kX, QStringLiteral("1"));
        EXPECT_FALSE(page.laneList().empty());
        onModal<CGalaxy_LanesQuestion>([c](CGalaxy_LanesQuestion&, WindowDriver& d) { d.click(c.button); });
        driver.click(Page::kApply);
        EXPECT_EQ(laneBit(0, 1), c.blocked) << c.button;
        // Either answer empties the lane list.
        EXPECT_TRUE(page.laneList().empty());
    }
}

} // namespace
} // namespace kesr
