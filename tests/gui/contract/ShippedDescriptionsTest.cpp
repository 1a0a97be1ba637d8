/*
 * Contract tests checking that hovering over an item on three editor pages shows the text of the
 * shipped German or English description file. The fixture copies the shipped language and
 * description files into a temporary program folder, loads German, opens the first demo save in
 * the hub and creates the map surfaces. Each test loops over both languages: it switches language,
 * builds the page, moves the mouse off and then onto an item, and compares the description widget
 * with the file entry converted from CP1252. It also checks a readable phrase and saves a
 * screenshot per language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QDir>
#include <QListWidget>

#include "gui/BuildPath.h"
#include "DemoGame.h"
#include "TempDir.h"
#include "core/Descriptions.h"
#include "hub/EditorState.h"
#include "core/LanguageFile.h"
#include "gui/ScriptedPrompt.h"
#include "gui/WindowDriver.h"
#include "hub/Hub.h"
#include "civilizations/Abilities.h"
#include "pages/civilizations/CCivilizations_Abilities.h"
#include "pages/civilizations/CCivilizations.h"
#include "pages/leaders/CLeaders.h"
#include "leaders/LeaderOps.h"
#include "leaders/LeaderSkills.h"
#include "pages/research/CResearch.h"
#include "research/DescriptionKeys.h"
#include "records/ResearchTree.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Texts.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;

// The shipped files in the source tree; `shipped` reads expectations straight from here rather
// than from the fixture's copies.
const fs::path kResources = kesr::test::sourceDir() / "resources";

// The editor in a program folder that holds the shipped language and description
// files, on the first demo save, in German until a test switches as the hub does.
class ShippedDescriptions : public ::testing::Test {
protected:
    // Language indices passed to loadLanguage on Kesr.lng; SetUp starts on kGerman.
    static constexpr int kGerman = 0;
    static constexpr int kEnglish = 1;

    // The files must be in the folder before build and switchTo read Kesr.lng from it, and the
    // save must be in the state before openInHub.
    void SetUp() override
    {
        for (const char* name : {"Kesr.lng", "Kesr_DescGer.lng", "Kesr_DescEng.lng"})
            fs::copy_file(kResources / name, folder / name);
        texts.build(countLanguages(folder / "Kesr.lng"));
        switchTo(kGerman);
        state.paths.folder = folder.path().string() + "/";
        state.image = demo::makeDemoSave(1);
        openInHub(state);
        surfaces.create();
        // QDir::mkpath also returns true when the directory already exists, so repeated runs pass.
        ASSERT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
    }

    // The ASSERT only leaves this helper, not the calling test, so a failed load does not stop the
    // test.
    void switchTo(int language) { ASSERT_TRUE(texts.loadLanguage(folder / "Kesr.lng", language)); }

    // Description `key` as the shipped file of `language` writes it.
    static std::string shipped(int language, const std::vector<std::string>& keys, std::size_t index)
    {
        // Any language other than kGerman reads the English file.
        const char* file = language == kGerman ? "Kesr_DescGer.lng" : "Kesr_DescEng.lng";
        const Descriptions d = readDescriptions(kResources / file, keys);
        EXPECT_TRUE(d.opened) << file;
        // When the file did not open, the EXPECT above records the failure and an empty string
        // makes the comparison fail instead of at() throwing.
        return d.opened ? d.texts.at(index) : std::string();
    }

    static QString screenshot(const char* page, int language)
    {
        // For example, page "abilities" in German gives descriptions-abilities-de.png.
        return kesr::test::buildPath("/screenshots/descriptions-%1-%2.png")
            .arg(QLatin1String(page), QLatin1String(language == kGerman ? "de" : "en"));
    }

    test::TempDir folder;
    LanguageTable texts;
    test::ScriptedPrompt prompt;
    // Members initialise in declaration order, so texts and prompt must stay above context, and
    // context, state and surfaces above workspace.
    ui::Context context{texts, &prompt};
    EditorState state;
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
};

TEST_F(ShippedDescriptions, TheAbilityUnderTheMouseInBothLanguages)
{
    // Options are looked up by name, so the test does not rely on their position.
    const int cybernetic = civilizations::optionNamed("cybernetic");
    const int growthHigh = civilizations::optionNamed("growth_high");
    const struct {
        int language;
        const char* words; // a piece of the description, as the player reads it
    } cases[] = {{kGerman, "Kybernetisch: kostet 4 Picks."}, {kEnglish, "Cybernetic: costs 4 picks."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        switchTo(c.language);
        // Page and dialog are built after switchTo, inside the loop, so each language gets fresh
        // widgets.
        CCivilizations page(workspace);
        CCivilizations_Abilities dialog(page, 0, CCivilizations::kAbilities);
        WindowDriver driver(dialog);
        const auto& keys = civilizations::abilityDescriptionKeys();
        // The pointer comes from elsewhere: a move to where it already is reports nothing.
        driver.moveMouse(CCivilizations_Abilities::kPicks);
        driver.moveMouse(CCivilizations_Abilities::buttonOf(cybernetic));
        const QString shown = driver.text(CCivilizations_Abilities::kDescription);
        EXPECT_EQ(shown, ui::fromCp1252(shipped(c.language, keys, civilizations::descriptionIndex(cybernetic))));
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.words))) << shown.toStdString();
        // Hovering an option's cost shows that option's description too.
        driver.moveMouse(CCivilizations_Abilities::costOf(growthHigh));
        EXPECT_EQ(driver.text(CCivilizations_Abilities::kDescription),
            ui::fromCp1252(shipped(c.language, keys, civilizations::descriptionIndex(growthHigh))));
        // Back onto cybernetic so the screenshot shows its description.
        driver.moveMouse(CCivilizations_Abilities::buttonOf(cybernetic));
        EXPECT_TRUE(driver.grab(screenshot("abilities", c.language)));
    }
}

TEST_F(ShippedDescriptions, TheTechnologyUnderTheMouseInBothLanguages)
{
    // The first technology row of the first area.
    const auto rows = research::areaRows(0);
    int row = 0;
    // Area 0 must hold a technology row; this loop has no bound.
    while (rows[static_cast<std::size_t>(row)].type != research::kTechnology)
        ++row;
    // The row's id, not its position, indexes the description keys.
    const int technology = rows[static_cast<std::size_t>(row)].id;
    const struct {
        int language;
        const char* words;
    } cases[] = {{kGerman, "Gebiet Biologie, Forschungsfeld"}, {kEnglish, "Area Biology, research field"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        switchTo(c.language);
        CResearch page(workspace);
        WindowDriver driver(page);
        driver.moveMouse(CResearch::kTreeArea);
        // Rows are 18 pixels apart and the point is 6 pixels into the row, so row 2 is hit at y
        // 42.
        driver.moveMouse(CResearch::kTree, QPoint(40, 18 * row + 6));
        const QString shown = driver.text(CResearch::kDescription);
        EXPECT_EQ(shown,
            ui::fromCp1252(shipped(c.language, research::descriptionKeys(), static_cast<std::size_t>(technology))));
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.words))) << shown.toStdString();
        EXPECT_TRUE(driver.grab(screenshot("research", c.language)));
    }
}

TEST_F(ShippedDescriptions, TheSkillUnderTheMouseInBothLanguages)
{
    const struct {
        int language;
        const char* words;
    } cases[] = {{kGerman, " bei "}, {kEnglish, " for "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        switchTo(c.language);
        CLeaders page(workspace);
        WindowDriver driver(page);
        const leaders::Profile leader = leaders::profile(state.image, 0);
        const auto rows = leaders::skillRows(leader.profession);
        auto* list = page.itemAs<QListWidget>(CLeaders::kSkills);
        const int row = 2; // the expert form of the first common skill
        // Stops the test if row 2 is not a skill, since the expected text below needs one.
        ASSERT_TRUE(rows[row].isSkill());
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        driver.moveMouse(CLeaders::kLeaders);
        // visualRect is in viewport coordinates; mapTo turns it into the list widget's own
        // coordinates.
        driver.moveMouse(CLeaders::kSkills, list->viewport()->mapTo(list, rect.center()));
        const std::string description
            = shipped(c.language, leaders::descriptionKeys(), static_cast<std::size_t>(rows[row].icon));
        const QString shown = driver.text(CLeaders::kDescription);
        // The file entry is a template; describeSkill fills in the leader's name and the skill
        // value for the leader's level.
        EXPECT_EQ(shown,
            ui::fromCp1252(
                leaders::describeSkill(description, leader.name, leaders::skillValue(rows[row], leader.level))));
        EXPECT_TRUE(shown.contains(ui::fromCp1252(leader.name))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.words))) << shown.toStdString();
        // No placeholder may survive the filling.
        EXPECT_FALSE(shown.contains(QStringLiteral("%s")));
        EXPECT_TRUE(driver.grab(screenshot("leaders", c.language)));
    }
}

} // namespace
} // namespace kesr
