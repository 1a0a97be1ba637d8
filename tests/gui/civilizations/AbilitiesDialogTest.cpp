/*
 * GUI tests of the civilisation abilities dialog, driven through WindowDriver on an image with two
 * civilisations and one ship. They cover what opens checked, costs and totals, the click rules and
 * enabling by the points left, free mode and range clamping of custom values, and descriptions
 * under the mouse. Storing must write the image as one undoable step, and cancelling or closing
 * must write nothing. The dialog must also run as a child of the civilisations page, and the last
 * test saves screenshots. SetUp keeps a copy of the image in original, so each test can check
 * whether anything was written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "gui/BuildPath.h"
#include "TempDir.h"
#include "gui/PageFixture.h"
#include "gui/WindowDriver.h"
#include "civilizations/Abilities.h"
#include "pages/civilizations/CCivilizations_Abilities.h"
#include "pages/civilizations/CCivilizations.h"
#include "records/PlayerRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using test::WindowDriver;
using Dialog = CCivilizations_Abilities;

// Maps an option name to the id of its choice button in the dialog.
int button(const char* option) { return Dialog::buttonOf(civilizations::optionNamed(option)); }

// Anna's Volk (player 0) under Diktatur with a ship, and Bert's Horde.
class AbilitiesDialogTest : public test::PageFixture {
protected:
    void SetUp() override
    {
        test::ImageBuilder b = twoCivilizations();
        ship = b.ship(0, 0, -1);
        state.image = b.take();
        player(state.image, 0).set(PlayerRecord::kGovernment, 2);
        player(state.image, 1).set(PlayerRecord::kGovernment, 2);
        // The crew level starts at 1, so the store test can see storing raise it.
        record<ShipRecord>(state.image, ship).set(ShipRecord::kCrewLevel, 1);
        state.paths.folder = folder.path().string() + "/";
        // The unchanged copy lets tests check that nothing was written.
        original = state.image;
    }

    std::int8_t ability(std::size_t offsetInBlock) const
    {
        // Reads a signed byte at a fixed offset plus offsetInBlock straight from the raw image,
        // bypassing the record accessors.
        return static_cast<std::int8_t>(state.image.data()[109070 + 2207 + offsetInBlock]);
    }

    test::TempDir folder;
    int ship = -1;
};

TEST_F(AbilitiesDialogTest, ShowsTheRecordCostsAndPoints)
{
    player(state.image, 0).set(PlayerRecord::kGradedAbilities.at(1), 3); // farming 3: a custom value
    player(state.image, 0).set(PlayerRecord::kGovernment, 4);
    CCivilizations page(workspace);
    Dialog dialog(page, 0, CCivilizations::kAbilities);
    WindowDriver driver(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zivilisationsfähigkeiten"));
    EXPECT_TRUE(driver.checked(button("democracy")));
    EXPECT_FALSE(driver.checked(button("dictatorship")));
    EXPECT_TRUE(driver.checked(button("farming_custom")));
    EXPECT_EQ(driver.text(1402), QStringLiteral("3"));
    // The half value is the typed 3 times one half, shown with one decimal.
    EXPECT_EQ(driver.text(Dialog::kFarmingHalf), QStringLiteral("x1/2 = 1.5 Nahrung"));
    EXPECT_TRUE(driver.checked(Dialog::kFreeMode)) << "a custom value opens in free mode";
    EXPECT_TRUE(driver.enabled(1402));
    EXPECT_EQ(driver.text(Dialog::kPicks), QStringLiteral("3"));
    EXPECT_EQ(driver.text(Dialog::kPercent), QStringLiteral("130%"));
    const struct {
        const char* option;
        const char* cost;
    } costs[]
        = {{"growth_low", "-4"}, {"money_high", "8"}, {"confederation", "-4"}, {"lithovore", "10"}, {"warlord", "4"}};
    for (const auto& c : costs)
        EXPECT_EQ(driver.text(Dialog::costOf(civilizations::optionNamed(c.option))), QString::fromLatin1(c.cost))
            << c.option;
    EXPECT_EQ(driver.text(Dialog::labelOf(civilizations::optionNamed("galactic_unification"))),
        QStringLiteral("Galakt. Vereinigung"));
    EXPECT_EQ(driver.text(Dialog::kDescription), context.text(1527)) << "no description file beside the program";
}

TEST_F(AbilitiesDialogTest, ClicksFollowTheRulesAndEnableByAffordability)
{
    CCivilizations page(workspace);
    Dialog dialog(page, 0, CCivilizations::kAbilities);
    WindowDriver driver(dialog);
    EXPECT_FALSE(driver.checked(Dialog::kFreeMode));
    // Outside free mode the custom choices and their edit fields are disabled.
    EXPECT_FALSE(driver.enabled(button("growth_custom")));
    EXPECT_FALSE(driver.enabled(1403));

    driver.click(button("money_high"));
    EXPECT_TRUE(driver.checked(button("money_high")));
    EXPECT_EQ(driver.text(Dialog::kPicks), QStringLiteral("2"));
    EXPECT_EQ(driver.text(Dialog::kPercent), QStringLiteral("120%"));
    // After money_high, options that cost more than the points left are disabled on all three
    // controls: the button, the label and the cost.
    for (const char* option : {"lithovore", "democracy", "artifacts"}) {
        const int o = civilizations::optionNamed(option);
        EXPECT_FALSE(driver.enabled(Dialog::buttonOf(o))) << option;
        EXPECT_FALSE(driver.enabled(Dialog::labelOf(o))) << option;
        EXPECT_FALSE(driver.enabled(Dialog::costOf(o))) << option;
    }
    EXPECT_TRUE(driver.enabled(button("money_mid")));

    // The Kreativ/Unkreativ pair: taking one drops the other.
    driver.click(button("money_high"));
    driver.click(button("creative"));
    driver.click(button("uncreative"));
    EXPECT_TRUE(driver.checked(button("uncreative")));
    EXPECT_FALSE(driver.checked(button("creative")));

    // A government beyond the points stays unchosen, the current one checked.
    driver.click(button("tolerant"));
    ASSERT_TRUE(driver.checked(button("tolerant")));
    // Free mode is switched on before democracy is clicked, yet democracy still stays unchosen.
    driver.click(Dialog::kFreeMode);
    driver.click(button("democracy"));
    EXPECT_TRUE(driver.checked(button("dictatorship")));
    EXPECT_FALSE(driver.checked(button("democracy")));

    // Outside the limits free mode cannot be left.
    driver.click(button("lithovore"));
    // With lithovore pushing the choices past the limits, the free-mode click is refused and the
    // box stays checked.
    driver.click(Dialog::kFreeMode);
    EXPECT_TRUE(driver.checked(Dialog::kFreeMode));
    EXPECT_TRUE(dialog.selection().freeMode);

    driver.click(Dialog::kClear);
    EXPECT_TRUE(driver.checked(button("dictatorship")));
    EXPECT_FALSE(driver.checked(button("lithovore")));
    EXPECT_EQ(driver.text(Dialog::kPicks), QStringLiteral("10"));
    // Clicks and Clear only change the dialog. The image is compared with the SetUp copy.
    EXPECT_TRUE(state.image == original) << "nothing is written before storing";
}

TEST_F(AbilitiesDialogTest, CustomValuesAreTypedWithinTheirRange)
{
    CCivilizations page(workspace);
    Dialog dialog(page, 0, CCivilizations::kAbilities);
    WindowDriver driver(dialog);
    driver.click(Dialog::kFreeMode);
    driver.click(button("money_custom"));
    const struct {
        const char* typed;
        const char* shown;
        const char* half;
    } cases[] = {{"-150", "-100", "x1/2 = -50.0 MC"}, {"7", "7", "x1/2 = 3.5 MC"}, {"300", "100", "x1/2 = 50.0 MC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.replaceText(1404, QString::fromLatin1(c.typed));
        EXPECT_EQ(driver.text(1404), QString::fromLatin1(c.shown));
        EXPECT_EQ(driver.text(Dialog::kMoneyHalf), QString::fromLatin1(c.half));
    }
    driver.click(Dialog::kStore);
    EXPECT_EQ(ability(5), 100);
}

TEST_F(AbilitiesDialogTest, StoringIsOneStepOfThePageAndUndoes)
{
    CCivilizations page(workspace);
    WindowDriver pageDriver(page);
    {
        Dialog dialog(page, 0, CCivilizations::kAbilities);
        WindowDriver driver(dialog);
        driver.click(button("warlord"));
        driver.click(button("feudalism"));
        driver.click(button("lithovore"));
        // The answer is queued before storing, because storing lithovore asks a question.
        prompt.answer(ui::Answer::Yes);
        driver.click(Dialog::kStore);
    }
    EXPECT_TRUE(prompt.finished()) << "the research-tree question was asked";
    EXPECT_EQ(ability(0), 0);
    EXPECT_EQ(ability(30), 1);
    EXPECT_EQ(ability(18), 1);
    EXPECT_EQ(record<ShipRecord>(state.image, ship).get(ShipRecord::kCrewLevel), 2);
    // Ctrl+Z goes to the page's name field after the dialog is destroyed, and one undo must
    // restore every byte, including the crew level.
    pageDriver.key(CCivilizations::kCivilizationName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == original) << "one undo takes the whole store back";
}

TEST_F(AbilitiesDialogTest, CancelAndTheCloseBoxWriteNothing)
{
    CCivilizations page(workspace);
    // The loop runs once with the Cancel button and once with the window's close command, which is
    // reached through dialog.close().
    for (int close : {Dialog::kCancel, int(ui::Window::kCommandCancel)}) {
        Dialog dialog(page, 0, CCivilizations::kAbilities);
        WindowDriver driver(dialog);
        driver.click(button("warlord"));
        if (close == Dialog::kCancel)
            driver.click(Dialog::kCancel);
        else
            dialog.close();
        // Queued events are processed first, so any write the close would cause has happened
        // before the comparison.
        driver.settle();
        EXPECT_TRUE(state.image == original) << close;
    }
}

TEST_F(AbilitiesDialogTest, StandardAppliesTheRacePreset)
{
    // Player 1 is used here, and its race is set before the dialog opens so Standard picks up that
    // race's preset.
    player(state.image, 1).set(PlayerRecord::kRace, 5); // Menschen
    CCivilizations page(workspace);
    Dialog dialog(page, 1, CCivilizations::kAbilities);
    WindowDriver driver(dialog);
    driver.click(button("lithovore"));
    driver.click(Dialog::kStandard);
    EXPECT_TRUE(driver.checked(button("democracy")));
    EXPECT_TRUE(driver.checked(button("charismatic")));
    EXPECT_FALSE(driver.checked(button("lithovore")));
    EXPECT_EQ(driver.text(Dialog::kPicks), QStringLiteral("0"));
}

TEST_F(AbilitiesDialogTest, DescriptionsUnderTheMouse)
{
    // state.paths.folder points at this temporary folder, so the dialog finds the description file
    // there.
    folder.write("Kesr_DescGer.lng",
        "[DESC_CIVPROP_GROWTH]\n\"Mehr Leute.\"\n[DESC_CIVPROP_LOWG]\n\"Leicht: 100%s %i%%\"\n"
        "[DESC_CIVPROP_DEMOCRACY]\n\"Wahlen.\"\n");
    CCivilizations page(workspace);
    Dialog dialog(page, 0, CCivilizations::kAbilities);
    WindowDriver driver(dialog);
    // With the mouse nowhere, the growth text is already shown.
    EXPECT_EQ(driver.text(Dialog::kDescription), QStringLiteral("Mehr Leute."));
    const struct {
        int control;
        const char* shown;
    } cases[] = {
        {button("low_g"), "Leicht: 100%s %i%%"}, // shown as written, never filled in
        {Dialog::labelOf(civilizations::optionNamed("democracy")), "Wahlen."},
        {Dialog::costOf(civilizations::optionNamed("growth_high")), "Mehr Leute."},
        {button("federation"), ""},
    };
    for (const auto& c : cases) {
        driver.moveMouse(c.control);
        EXPECT_EQ(driver.text(Dialog::kDescription), QString::fromUtf8(c.shown)) << c.control;
    }
    // A disabled control still describes its ability.
    ASSERT_FALSE(driver.enabled(button("growth_custom")));
    driver.moveMouse(button("growth_custom"));
    EXPECT_EQ(driver.text(Dialog::kDescription), QStringLiteral("Mehr Leute."));
}

TEST_F(AbilitiesDialogTest, TheCivilizationsPageRunsItAsAChild)
{
    CCivilizations page(workspace);
    WindowDriver pageDriver(page);
    bool pageDisabled = false;
    // The dialog runs its own event loop inside the page click, so this zero-delay timer fires
    // while it is open. The timer finds the visible dialog, notes whether the page is disabled,
    // then chooses and stores.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<Dialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            pageDisabled = !page.isEnabled();
            WindowDriver driver(*dialog);
            driver.click(button("democracy"));
            driver.click(Dialog::kStore);
        }
    });
    pageDriver.click(CCivilizations::kAbilities);
    EXPECT_TRUE(pageDisabled);
    // The page is enabled again once the dialog returns, and its government field shows the stored
    // choice.
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(ability(0), 4);
    EXPECT_EQ(pageDriver.text(CCivilizations::kGovernment), QStringLiteral("Demokratie"));
}

TEST_F(AbilitiesDialogTest, Screenshots)
{
    // The demo image replaces the fixture's data for these pictures.
    openDemo();
    CCivilizations page(workspace);
    ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    {
        Dialog dialog(page, 0, CCivilizations::kAbilities);
        WindowDriver driver(dialog);
        driver.click(Dialog::kClear);
        for (const char* option : {"money_high", "ship_attack_mid"})
            driver.click(button(option));
        // The mouse rests on the disabled democracy button, so the first picture shows a
        // description for a control that is over the limits.
        driver.moveMouse(button("democracy"));
        EXPECT_FALSE(driver.enabled(button("democracy")));
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/abilities-limits.png")));
    }
    {
        Dialog dialog(page, 0, CCivilizations::kAbilities);
        WindowDriver driver(dialog);
        driver.click(Dialog::kClear);
        driver.click(Dialog::kFreeMode);
        for (const char* option : {"growth_custom", "farming_custom", "lithovore", "tolerant", "telepathic"})
            driver.click(button(option));
        driver.replaceText(1402, QStringLiteral("-9"));
        // In free mode the total can go negative, and here it shows -16.
        EXPECT_EQ(driver.text(Dialog::kPicks), QStringLiteral("-16"));
        EXPECT_TRUE(driver.grab(kesr::test::buildPath("/screenshots/abilities-free.png")));
    }
}

} // namespace
} // namespace kesr
