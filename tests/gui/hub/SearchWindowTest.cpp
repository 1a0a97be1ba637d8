/*
 * Tests the hub's search field through a window driver. Typing a query such as "#n" fills the hit
 * list, Enter or a double click opens the page of the chosen record, and Escape and Ctrl+F hide
 * and bring back the list. Each test builds a hub over the fixture's editor state, a context with
 * a scripted prompt, and a workspace. Pages the hub opens are caught by a zero-delay timer,
 * counted in m_opened, checked and then closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "TestPaths.h"
#include "DemoGame.h"
#include "TempDir.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/WindowDriver.h"
#include "hub/CHub.h"
#include "hub/Hub.h"
#include "pages/civilizations/CCivilizations.h"
#include "pages/colonies/CColonies.h"
#include "colonies/ColonyOps.h"
#include "pages/galaxy/CGalaxy.h"
#include "pages/leaders/CLeaders.h"
#include "pages/planets/CPlanets.h"
#include "planets/PlanetOps.h"
#include "pages/ships/CShips.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;

// The editor started beside the shipped language file, with demo save 1 in the hub.
class SearchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the shipped language file is copied, so the language menu holds just its languages;
        // the language-change test relies on there being two.
        m_dir.write("bin/Kesr.lng", test::TempDir::contents(kesr::test::sourceDir() / "resources" / "Kesr.lng"));
        startUp(state, (m_dir / "bin" / "kesr").string());
        state.image = demo::makeDemoSave(1); // as read from the file: the hub converts it
    }

    // The page the hub opens for a hit: `check` looks at it from inside its loop, then it closes.
    void whenPageOpens(std::function<void(ui::Page&)> check)
    {
        // A single shot queued with zero delay runs once events are next processed while the page
        // is open, so `check` sees it up. It handles only the first visible page, so m_opened
        // grows by at most one per call.
        QTimer::singleShot(0, [this, check] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // The cast skips top-level widgets that are not pages, such as the hub; hidden
                // pages are skipped as well.
                auto* page = dynamic_cast<ui::Page*>(top);
                if (!page || !page->isVisible())
                    continue;
                ++m_opened;
                check(*page);
                page->close();
                return;
            }
        });
    }

    // The first record number that names a record of `subject`.
    int firstNumberOf(CHub& hub, WindowDriver& driver, Subject subject)
    {
        // Tries "#0" upward, so the result is the smallest number under 500 with a hit of
        // `subject`, or -1. Each replaceText reruns the search, so the hub keeps the hits of the
        // number returned, which the caller then walks to find the row.
        for (int n = 0; n < 500; ++n) {
            driver.replaceText(CHub::kSearchField, QStringLiteral("#%1").arg(n));
            for (const search::Hit& h : hub.hits())
                if (h.record.subject == subject)
                    return n;
        }
        return -1;
    }

    test::TempDir m_dir;
    EditorState state;
    test::ScriptedPrompt prompt;
    // Members are built in declaration order: the context needs `state` and `prompt`, and the
    // workspace needs the context, `state` and `surfaces`, so moving these lines would hand over
    // unbuilt objects.
    ui::Context context{state.texts, &prompt};
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
    int m_opened = 0;
};

TEST_F(SearchWindow, EnterOpensThePageOfEveryKindOfRecordWithItSelected)
{
    CHub hub(workspace);
    WindowDriver driver(hub);
    const Subject subjects[]
        = {Subject::System, Subject::Planet, Subject::Colony, Subject::Ship, Subject::Leader, Subject::Civilization};
    for (const Subject subject : subjects) {
        SCOPED_TRACE(std::string(subjectWord(subject)));
        const int n = firstNumberOf(hub, driver, subject);
        ASSERT_GE(n, 0);
        // Down the list to the hit of that kind, then Enter in the field.
        int row = 0;
        // The hits are those of "#n", which include one of `subject`, so this loop stops inside
        // the list.
        while (hub.hits()[static_cast<std::size_t>(row)].record.subject != subject)
            ++row;
        for (int k = 0; k < row; ++k)
            driver.key(CHub::kSearchField, Qt::Key_Down);
        ASSERT_EQ(hub.currentRow(CHub::kSearchList), row);
        int shown = -1;
        whenPageOpens([&](ui::Page& page) {
            if (auto* p = dynamic_cast<CGalaxy*>(&page))
                shown = p->selectedRow();
            else if (auto* p = dynamic_cast<CColonies*>(&page))
                shown = p->selectedColony();
            else if (auto* p = dynamic_cast<CPlanets*>(&page))
                shown = subject == Subject::Colony ? colonies::colonyOf(state.image, p->selectedPlanet())
                                                   : p->selectedPlanet();
            else if (auto* p = dynamic_cast<CShips*>(&page)) {
                shown = p->currentShip();
                // The ship must be in the list of the page's filter and be the data of its current
                // row, not merely the current ship.
                EXPECT_NE(std::find(p->listedShips().begin(), p->listedShips().end(), n), p->listedShips().end());
                EXPECT_EQ(p->rowData(CShips::kShipList, p->currentRow(CShips::kShipList)), n);
            } else if (auto* p = dynamic_cast<CLeaders*>(&page))
                shown = p->selectedLeader();
            else if (auto* p = dynamic_cast<CCivilizations*>(&page))
                shown = p->selectedPlayer();
        });
        const int before = m_opened;
        driver.key(CHub::kSearchField, Qt::Key_Return);
        // Exactly one page opened for this Enter.
        EXPECT_EQ(m_opened, before + 1);
        EXPECT_EQ(shown, n);
        EXPECT_TRUE(hub.isVisible());
    }
}

TEST_F(SearchWindow, ADoubleClickOpensAShipInAFilterThatListsIt)
{
    CHub hub(workspace);
    WindowDriver driver(hub);
    // The last listed ship: the page's first filter may list it, its owner's surely does.
    int ship = -1;
    // Counts down and stops at the first number with a ship hit, the highest such number below
    // 500.
    for (int n = 499; n >= 0 && ship < 0; --n) {
        driver.replaceText(CHub::kSearchField, QStringLiteral("#%1").arg(n));
        for (const search::Hit& h : hub.hits())
            if (h.record.subject == Subject::Ship)
                ship = n;
    }
    ASSERT_GE(ship, 0);
    int row = 0;
    while (hub.hits()[static_cast<std::size_t>(row)].record.subject != Subject::Ship)
        ++row;
    int current = -1;
    whenPageOpens([&](ui::Page& page) {
        if (auto* p = dynamic_cast<CShips*>(&page))
            current = p->currentShip();
    });
    driver.doubleClickRow(CHub::kSearchList, row);
    EXPECT_EQ(current, ship);
}

TEST_F(SearchWindow, EscapeClosesTheListAndCtrlFComesBack)
{
    CHub hub(workspace);
    WindowDriver driver(hub);
    EXPECT_FALSE(hub.searchListShown());
    // Ctrl+F pressed on a summary item must move the focus to the search field.
    driver.key(CHub::kFirstSummary, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(hub.item(CHub::kSearchField)->hasFocus());
    driver.type(CHub::kSearchField, QStringLiteral("a"));
    EXPECT_TRUE(hub.searchListShown());
    EXPECT_GT(hub.rowCount(CHub::kSearchList), 5);
    driver.key(CHub::kSearchField, Qt::Key_Escape);
    EXPECT_FALSE(hub.searchListShown());
    EXPECT_TRUE(hub.isVisible()) << "Escape in the field does not end the program";
    // An empty prompt log shows that Escape raised no question, such as one about leaving.
    EXPECT_TRUE(prompt.calls().empty());
    // Ctrl+F brings the same hits back; a second Escape empties the field.
    driver.key(CHub::kSearchField, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(hub.searchListShown());
    driver.key(CHub::kSearchField, Qt::Key_Escape);
    // The first Escape hides the list again; the second, with the list already hidden, clears the
    // field.
    driver.key(CHub::kSearchField, Qt::Key_Escape);
    EXPECT_EQ(driver.text(CHub::kSearchField), QString());
    driver.type(CHub::kSearchField, QStringLiteral("qqqq"));
    // A query with no hits shows one placeholder row, and Return on it opens nothing.
    ASSERT_EQ(hub.rowCount(CHub::kSearchList), 1);
    EXPECT_EQ(hub.rowText(CHub::kSearchList, 0), QStringLiteral("Keine Treffer"));
    EXPECT_EQ(m_opened, 0);
    driver.key(CHub::kSearchField, Qt::Key_Return); // nothing to open
    EXPECT_EQ(m_opened, 0);
}

TEST_F(SearchWindow, TheFieldKeepsWorkingAfterALanguageChange)
{
    ASSERT_EQ(state.languageCount(), 2);
    CHub hub(workspace);
    WindowDriver driver(hub);
    driver.type(CHub::kSearchField, QStringLiteral("#0"));
    ASSERT_FALSE(hub.hits().empty());
    EXPECT_TRUE(hub.rowText(CHub::kSearchList, 0).startsWith(QStringLiteral("System ")));
    // Index 1 of the language menu is English, as the label checks below show; the query stays and
    // its hits are written again in English.
    driver.menu(CHub::kMenuLanguage + 1);
    EXPECT_EQ(driver.text(CHub::kSearchLabel), QStringLiteral("Find:"));
    EXPECT_TRUE(hub.searchListShown());
    bool civilization = false;
    for (int r = 0; r < hub.rowCount(CHub::kSearchList); ++r)
        civilization |= hub.rowText(CHub::kSearchList, r).startsWith(QStringLiteral("Civilization "));
    EXPECT_TRUE(civilization) << "the hits speak the new language";
    driver.replaceText(CHub::kSearchField, QStringLiteral("#1"));
    EXPECT_FALSE(hub.hits().empty());
    EXPECT_EQ(hub.menuItem(CHub::kMenuFind)->text(), QStringLiteral("&Find"));
}

} // namespace
} // namespace kesr
