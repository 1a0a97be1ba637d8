/*
 * Exercises the save-check window opened from the hub: the findings it lists, how its repairs are
 * applied and taken back, and how that fits with the hub's undo. brokenSave builds a small image
 * with one error and three warnings, and each test opens it through `open`. runCheck reaches the
 * window as a child of the hub from a zero-delay timer, which fires while the menu command is
 * still running. The last test feeds random bytes to a Check built directly, with a RepairStep the
 * test owns standing in for the hub's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include "gui/BuildPath.h"
#include "ImageBuilder.h"
#include "TempDir.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/WindowDriver.h"
#include "hub/CHub.h"
#include "hub/CHub_Check.h"
#include "hub/Hub.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;
using Check = CHub_Check;

// Two systems with a one-way wormhole, two civilizations: Volk's capital names a
// planet outside the table (opening leaves such a reference alone) and its colony carries the capital marker all the same; Reich's
// capital colony lacks the marker.
SaveImage brokenSave()
{
    // Builds the image by hand so that every finding below is planted on purpose.
    test::ImageBuilder b;
    const int sol = b.star("Sol", 0);
    const int tau = b.star("Tau", 1);
    // Sol's wormhole leads to Tau, but Tau's wormhole is not set back to Sol, so the link runs one
    // way only.
    b.record<StarRecord>(sol).set(StarRecord::kWormhole, static_cast<std::int8_t>(tau));
    b.player("Anna", "Volk");
    b.player("Bert", "Reich");
    const int earth = b.planet(sol, 0);
    const int mars = b.planet(tau, 2);
    // Volk's colony on Sol's planet 0 is given the capital marker.
    b.record<ColonyRecord>(b.colony(0, earth)).set(ColonyRecord::kCapitalMarker, 1);
    b.colony(1, mars);
    // Planet 400 lies outside the planet table (0..359, as the finding says). Volk's capital
    // therefore points nowhere, and its marked colony is not its capital.
    b.setHomePlanet(0, 400);
    // Reich's capital is the Tau planet, but that colony was given no marker.
    b.setHomePlanet(1, mars);
    // The colony count matches the two colonies added.
    b.fields().set(ImageRecord::kColonyCount, 2);
    b.setSaveName("Runde");
    return b.take();
}

// Fixture with a temp folder and the editor objects; `context` and `workspace` are declared after
// the members they take, so they are constructed after them.
class CheckWindowTest : public ::testing::Test {
protected:
    // The editor started with the shipped language file and `image` open, as the chooser hands it over.
    void open(const SaveImage& image)
    {
        fs::create_directories(m_dir / "bin");
        fs::copy_file(kesr::test::sourceDir() / "resources" / "Kesr.lng", m_dir / "bin" / "Kesr.lng");
        startUp(state, (m_dir / "bin" / "kesr").string());
        // An ASSERT inside this helper only returns from it, so the calling test goes on even if
        // the open fails.
        ASSERT_FALSE(openSaveFile(state, m_dir.writeImage("game/save1.gam", image)));
    }
    // Runs the check window from the hub's menu with `steps` inside it; the window is
    // closed afterwards whatever the steps did.
    void runCheck(CHub& hub, WindowDriver& hubDriver, const std::function<void(Check&, WindowDriver&)>& steps)
    {
        bool ran = false;
        // With the hub as context object, Qt drops the timer if the hub is destroyed first.
        QTimer::singleShot(0, &hub, [&] {
            auto* check = hub.findChild<Check*>();
            // If this ASSERT fails it leaves the outer lambda, so neither the steps nor the finish
            // below run.
            ASSERT_NE(check, nullptr);
            WindowDriver driver(*check);
            // An ASSERT inside `steps` only leaves `steps`, so the window is still finished
            // afterwards.
            steps(*check, driver);
            ran = true;
            check->finish(Check::kClose);
        });
        hubDriver.menu(CHub::kMenuCheck);
        EXPECT_TRUE(ran);
    }
    static QString shot(const char* name)
    {
        EXPECT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
        return kesr::test::buildPath("/screenshots/%1.png").arg(QLatin1String(name));
    }

    test::TempDir m_dir;
    EditorState state;
    test::ScriptedPrompt prompt;
    ui::Context context{state.texts, &prompt};
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
};

TEST_F(CheckWindowTest, ShowsTheFindingsAndRepairsThemAsOneStepTheHubCanTakeBack)
{
    open(brokenSave());
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    const SaveImage opened = state.image;
    // Views onto the two colonies in state.image, read after each repair and undo to see the
    // markers change.
    const RecordRef<ColonyRecord> volk = record<ColonyRecord>(state.image, 0);
    const RecordRef<ColonyRecord> reich = record<ColonyRecord>(state.image, 1);

    runCheck(hub, hubDriver, [&](Check& check, WindowDriver& d) {
        EXPECT_EQ(check.windowTitle(), QString::fromUtf8("Runde - Speicherstand prüfen"));
        // Errors first, then the warnings in the order of the tables.
        const QStringList rows = {
            QString::fromUtf8("Fehler: Zivilisation 0: Volk: verweist auf Planet 400 außerhalb der Tabelle (0..359)"),
            QString::fromUtf8(
                "Warnung: Sternensystem 0: Sol: Wurmloch führt zu System 1, dessen Wurmloch nicht zurückführt"),
            QString::fromUtf8("Warnung: Kolonie 0: Sol I: trägt die Markierung des Regierungssitzes, ist aber nicht "
                              "der Sitz von Zivilisation 0"),
            QString::fromUtf8("Warnung: Kolonie 1: Tau III: ist der Regierungssitz von Zivilisation 1, trägt aber "
                              "keine Markierung dafür"),
        };
        // All four findings, in the order shown above.
        ASSERT_EQ(check.rowCount(Check::kFindings), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(check.rowText(Check::kFindings, i), rows[i]);
        // Three of the four are repairable: all but the one-way wormhole, as the repair rows below
        // show.
        EXPECT_EQ(d.text(Check::kCounts), "Fehler: 1, Warnungen: 3, davon reparierbar: 3");
        // The pointer over a row shows its whole sentence, which the row may cut short.
        // (The pointer is moved by an event: the test tool's move does not reach a list's rows offscreen.)
        auto* list = qobject_cast<QListWidget*>(check.item(Check::kFindings));
        // Row 2's centre in viewport coordinates, which is where the list tracks the pointer.
        ASSERT_NE(list, nullptr);
        const QPoint overRow = list->visualItemRect(list->item(2)).center();
        QMouseEvent move(QEvent::MouseMove, overRow, list->viewport()->mapToGlobal(overRow), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        // The move goes to the viewport, the widget the list's rows are drawn on.
        QApplication::sendEvent(list->viewport(), &move);
        EXPECT_EQ(check.item(Check::kFindings)->toolTip(), rows[2]);
        EXPECT_TRUE(d.enabled(Check::kRepair));
        // Nothing has been repaired yet, so there is nothing to undo.
        EXPECT_FALSE(d.enabled(Check::kUndo));
        d.moveMouse(Check::kRepair);
        EXPECT_EQ(d.statusText(), QString::fromUtf8(" Alle sicheren Reparaturen als einen Schritt ausführen"));

        // One click runs all three repairs: Volk's capital is cleared to -1, Sol I's marker is
        // removed, and Tau III's marker is set.
        d.click(Check::kRepair);
        EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kCapital), -1);
        EXPECT_EQ(volk.get(ColonyRecord::kCapitalMarker), 0);
        EXPECT_EQ(reich.get(ColonyRecord::kCapitalMarker), 1);
        const QStringList repairs = {
            QString::fromUtf8("Zivilisation 0: Volk: kein Regierungssitz mehr"),
            QString::fromUtf8("Kolonie 0: Sol I: Markierung des Regierungssitzes entfernt"),
            QString::fromUtf8("Kolonie 1: Tau III: Markierung des Regierungssitzes gesetzt"),
        };
        ASSERT_EQ(check.rowCount(Check::kRepairs), repairs.size());
        for (int i = 0; i < repairs.size(); ++i)
            EXPECT_EQ(check.rowText(Check::kRepairs, i), repairs[i]);
        EXPECT_TRUE(d.text(Check::kRepairState).startsWith(QString::fromUtf8("Ausgeführte Änderungen: 3 ")));
        EXPECT_EQ(check.rowCount(Check::kFindings), 1) << "the one-way wormhole is no repair's business";
        EXPECT_FALSE(d.enabled(Check::kRepair));
        EXPECT_TRUE(d.enabled(Check::kUndo));

        // Undo in the window restores the opened image and the full list of findings.
        d.click(Check::kUndo);
        EXPECT_TRUE(state.image == opened);
        EXPECT_EQ(check.rowCount(Check::kFindings), rows.size());
        EXPECT_EQ(check.rowCount(Check::kRepairs), 0);
        EXPECT_EQ(d.text(Check::kRepairState), QString::fromUtf8("Die Reparaturen sind zurückgenommen."));
        EXPECT_FALSE(d.enabled(Check::kUndo));

        // Repair again, so the hub holds a step to take back after the window closes.
        d.click(Check::kRepair);
        d.pick(Check::kFindings, 0);
        EXPECT_TRUE(d.grab(shot("check-de")));
    });
    EXPECT_TRUE(hasUnsavedChanges(state));
    // Still two colonies in the summary, since the repairs only change markers and the capital.
    EXPECT_EQ(hubDriver.text(CHub::kFirstSummary + 3), "2 Kolonien, 0 Außenposten");

    // Ctrl+Z in the hub takes the repairs back as one step, and only once.
    hubDriver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    // The hub's Ctrl+Z undoes the whole repair as one step and clears the unsaved state.
    EXPECT_TRUE(state.image == opened);
    EXPECT_FALSE(hasUnsavedChanges(state));
    EXPECT_EQ(hubDriver.statusText(), QString::fromUtf8(" Reparaturen zurückgenommen"));
    // A second Ctrl+Z finds no step left.
    hubDriver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hubDriver.statusText(), QString::fromUtf8(" Nichts rückgängig zu machen"));
    EXPECT_TRUE(state.image == opened);
}

TEST_F(CheckWindowTest, AnEditAfterTheRepairsKeepsThemFromBeingTakenBack)
{
    open(brokenSave());
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    runCheck(hub, hubDriver, [&](Check&, WindowDriver& d) {
        d.click(Check::kRepair);
        // What a page would do: choose the capital the repair removed anew.
        record<PlayerRecord>(state.image, 0).set(PlayerRecord::kCapital, 0);
        // The page-style edit changed the image after the repair, so undo refuses and reverts
        // nothing; the capital set by the edit and Tau III's marker both stay.
        d.click(Check::kUndo);
        EXPECT_EQ(d.text(Check::kRepairState),
            QString::fromUtf8(
                "Die Reparaturen lassen sich nicht mehr zurücknehmen: der Speicherstand wurde seither geändert."));
        EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kCapital), 0);
        EXPECT_EQ(record<ColonyRecord>(state.image, 1).get(ColonyRecord::kCapitalMarker), 1);
    });
    const SaveImage after = state.image;
    // The hub's Ctrl+Z does not take the repairs back either.
    hubDriver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == after);
}

TEST_F(CheckWindowTest, SpeaksEnglishAfterTheLanguageSwitchAndSaysWhenASaveIsSound)
{
    open(brokenSave());
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    // The shipped language file must offer two languages for the switch to English.
    ASSERT_EQ(state.languageCount(), 2);
    hubDriver.menu(CHub::kMenuLanguage + 1);
    EXPECT_EQ(hub.menuItem(CHub::kMenuCheck)->text(), "&Check save");
    runCheck(hub, hubDriver, [&](Check& check, WindowDriver& d) {
        EXPECT_EQ(check.windowTitle(), "Runde - Check save");
        EXPECT_EQ(d.text(Check::kRepair), "Repair");
        EXPECT_EQ(check.rowText(Check::kFindings, 0),
            "Error: Civilization 0: Volk: names Planet 400, outside the table (0..359)");
        EXPECT_EQ(d.text(Check::kCounts), "Errors: 1, warnings: 3, repairable of them: 3");
        d.pick(Check::kFindings, 1);
        EXPECT_TRUE(d.grab(shot("check-en")));
        d.click(Check::kRepair);
        EXPECT_EQ(check.rowText(Check::kRepairs, 1), "Colony 0: Sol I: capital marker cleared");
        EXPECT_TRUE(d.grab(shot("check-en-repaired")));
    });

    // Linked both ways, the galaxy has nothing left to report.
    record<StarRecord>(state.image, 1).set(StarRecord::kWormhole, 0);
    // With Tau now linked back to Sol and the capitals repaired on the first visit, nothing is
    // left to find, and the single row carries the kSoundRow marker.
    runCheck(hub, hubDriver, [&](Check& check, WindowDriver& d) {
        ASSERT_EQ(check.rowCount(Check::kFindings), 1);
        EXPECT_EQ(check.rowData(Check::kFindings, 0), Check::kSoundRow);
        EXPECT_EQ(d.text(Check::kCounts), "No findings: the save is consistent.");
        EXPECT_FALSE(d.enabled(Check::kRepair));
        // The repairs of the first visit can still be taken back, and the window says so.
        EXPECT_EQ(check.rowCount(Check::kRepairs), 3);
        // "Changes made: 3" refers to the repairs of the first visit.
        EXPECT_TRUE(d.text(Check::kRepairState).startsWith("Changes made: 3 "));
        EXPECT_TRUE(d.enabled(Check::kUndo));
        EXPECT_TRUE(d.grab(shot("check-en-sound")));
    });
}

TEST_F(CheckWindowTest, AGarbledSaveIsShownAndRepairedWithoutHarm)
{
    open(brokenSave());
    // Handed to each of the three windows in turn, and it outlives all of them.
    RepairStep last;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // A fixed seed gives the same noise on every run, so any failure can be reproduced.
        std::mt19937 random(seed);
        for (std::uint8_t& byte : state.image.bytes())
            byte = static_cast<std::uint8_t>(random());
        state.image.bytes()[0] = 224;
        const SaveImage garbled = state.image;
        // Built directly with no parent, outside any hub.
        Check check(context, state, last, nullptr);
        WindowDriver d(check);
        EXPECT_GT(check.rowCount(Check::kFindings), 0);
        EXPECT_FALSE(check.grab().isNull()); // every row painted
        // Repair is disabled when nothing found is repairable. When it is enabled, nothing
        // repairable may remain after repairing, and undo must bring back the garbled bytes
        // exactly.
        if (d.enabled(Check::kRepair)) {
            d.click(Check::kRepair);
            EXPECT_FALSE(check.grab().isNull());
            EXPECT_EQ(check.report().repairable(), 0);
            d.click(Check::kUndo);
        }
        EXPECT_TRUE(state.image == garbled);
    }
}

} // namespace
} // namespace kesr
