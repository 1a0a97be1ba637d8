/*
 * Drives the hub's changes window through its three modes: listing unsaved edits, comparing with
 * another save, and previewing a script. Each test opens a demo save through `open` and builds a
 * CHub on the shared Workspace. It then reaches the window from a zero-delay timer that can only
 * fire while the hub's call is still running its own event loop. `expectSameAsDiff` holds the
 * window's rows to what script::compareImages reports, and `rowOf` finds a list row by the
 * technical name of its change. The fixture's ScriptedPrompt answers each question and file dialog
 * in the order the test queued the answers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "gui/BuildPath.h"
#include "DemoGame.h"
#include "ScriptLines.h"
#include "TempDir.h"
#include "core/Cp1252.h"
#include "hub/Commands.h"
#include "hub/EditorState.h"
#include "gui/ScriptedPrompt.h"
#include "gui/WindowDriver.h"
#include "hub/CHub.h"
#include "hub/CHub_Changes.h"
#include "hub/Changes.h"
#include "hub/Hub.h"
#include "records/PlayerRecord.h"
#include "pages/ships/CShips.h"
#include "records/ShipRecord.h"
#include "script/Compare.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr {
namespace {

namespace fs = std::filesystem;
using test::WindowDriver;
using Changes = CHub_Changes;

// Fixture holding a temp folder, the editor state and the UI objects built on it. Members are
// constructed in declaration order, so `context` (which takes state.texts and the prompt) and
// `workspace` (which takes context, state and surfaces) must stay below the members they use.
class ChangesWindowTest : public ::testing::Test {
protected:
    void open(int slot)
    {
        // startUp is given a program path inside bin, right beside the copied language file, so
        // the shipped texts are loaded the way an installed editor loads them.
        fs::create_directories(m_dir / "bin");
        fs::copy_file(kesr::test::sourceDir() / "resources" / "Kesr.lng", m_dir / "bin" / "Kesr.lng");
        startUp(state, (m_dir / "bin" / "kesr").string());
        // Whatever `slot` is asked for, the demo image is written as game/save1.gam.
        m_save = m_dir.writeImage("game/save1.gam", demo::makeDemoSave(slot));
        // openSaveFile yields a false value on success. An ASSERT inside a helper only returns
        // from the helper, so a failed open does not stop the calling test by itself.
        ASSERT_FALSE(openSaveFile(state, m_save));
    }
    // Runs `steps` in the next window of the changes that the hub opens inside `open`.
    static void inWindow(const std::function<void()>& open, const std::function<void(Changes&, WindowDriver&)>& steps)
    {
        // Stays false if the timer never fires inside `open`, which happens when the call returns
        // without running a window; the EXPECT below then fails.
        bool ran = false;
        // A zero-delay timer runs at the next pass of an event loop. `open` is expected to enter
        // the window's own loop, so by then the window is shown.
        QTimer::singleShot(0, [&] {
            Changes* window = nullptr;
            // The last visible Changes window among the top-level widgets is taken, so hidden
            // windows left from earlier visits do not count.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = dynamic_cast<Changes*>(top); w && w->isVisible())
                    window = w;
            // An ASSERT here only leaves the lambda, which skips the steps and leaves `ran` false.
            ASSERT_NE(window, nullptr);
            WindowDriver driver(*window);
            steps(*window, driver);
            ran = true;
            // The steps may have finished the window themselves, for example by clicking Close or
            // Action. Only a window that is still visible is finished here, so that `open` can
            // return.
            if (window->isVisible())
                window->finish(Changes::kClose);
        });
        open();
        EXPECT_TRUE(ran);
    }
    // The technical names of the window's rows and of the tool's comparison.
    static void expectSameAsDiff(const Changes& window, const SaveImage& a, const SaveImage& b)
    {
        // The diff the command-line comparison uses. The rows are expected in its order:
        // whole-record changes first, then field changes, then byte runs outside any field.
        const script::Difference d = script::compareImages(script::registry(), a, b);
        std::vector<std::string> shown;
        for (const ChangeRow& row : window.changes().rows)
            shown.push_back(row.technical);
        std::vector<std::string> reported;
        for (const script::RecordChange& r : d.records)
            reported.push_back(r.table->name + "[" + std::to_string(r.index) + "]");
        for (const script::FieldChange& f : d.fields)
            reported.push_back(script::fieldName(*f.table, f.index, *f.field, f.element));
        for (const script::ByteRun& r : d.otherBytes)
            reported.push_back(r.where);
        EXPECT_EQ(shown, reported);
        // The list must show exactly one row per change, so that row i and changes().rows[i] stay
        // in step for the checks that follow.
        ASSERT_EQ(window.rowCount(Changes::kList), static_cast<int>(window.changes().rows.size()));
    }
    // Walks the list instead of indexing changes().rows, because a row's data holds the index of
    // its change and a negative value marks a row without one. Returns -1 when no row carries
    // `technical`, which later checks use to see that a row is gone.
    int rowOf(const Changes& window, const std::string& technical) const
    {
        for (int i = 0; i < window.rowCount(Changes::kList); ++i) {
            const std::int64_t data = window.rowData(Changes::kList, i);
            if (data >= 0 && window.changes().rows[static_cast<std::size_t>(data)].technical == technical)
                return i;
        }
        return -1;
    }
    // Makes sure the screenshots folder exists under the build path, then substitutes `name` for
    // %1 to give the PNG file path.
    static QString shot(const char* name)
    {
        EXPECT_TRUE(QDir().mkpath(kesr::test::buildPath("/screenshots")));
        return kesr::test::buildPath("/screenshots/%1.png").arg(QLatin1String(name));
    }
    // Edits of the civilizations, ships, star systems and diplomacy pages.
    void edit()
    {
        // Five commands, each touching a different record; the tests below expect the window to
        // count them as 5 fields in 5 records. The streamed failure text is only evaluated when
        // the assertion fails, so `r.failure` is read only when ok() is false.
        const script::RunResult r = test::runCommands(state.image,
            {"set player[0].treasury 5000", "set ship[0].name Adler", "set star[1].name Neuland", "ship remove 1",
                "set diplomacy[0].relation[1] 40"});
        ASSERT_TRUE(r.ok()) << r.failure->text();
    }

    test::TempDir m_dir;
    fs::path m_save;
    EditorState state;
    test::ScriptedPrompt prompt;
    // Built after `state` and `prompt`, which it refers to.
    ui::Context context{state.texts, &prompt};
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
};

TEST_F(ChangesWindowTest, ListsWhatDiffReportsInBothLanguagesAndOpensTheRecordsPage)
{
    // Slot 2's demo save, opened as save1.gam.
    open(2);
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    hub.show();
    edit();
    // The edits bypass the hub, so the hub's summary is refreshed by hand before its second status
    // field is read.
    hub.refreshSummary();
    EXPECT_EQ(hubDriver.statusText(1), QString::fromUtf8(" Ungespeichert: 5 Felder in 5 Datensätzen"));

    // A double click on the ship's row opens the ships page on that ship; the window comes back after it.
    int shownOnPage = -1;
    // A double click on a row leaves the changes window for the ships page, and the window comes
    // back once the page closes. One single-shot timer cannot follow that, so a timer that repeats
    // every 20 ms handles whichever top-level window is visible on each tick.
    int windows = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            // The ships page: record which ship it shows, then close it so that the hub can reopen
            // the changes window.
            if (auto* page = dynamic_cast<CShips*>(top)) {
                shownOnPage = page->currentRecord();
                page->close();
                return;
            }
            auto* window = dynamic_cast<Changes*>(top);
            if (!window)
                continue;
            WindowDriver d(*window);
            // First visit: check the German texts and the rows, take a screenshot, and
            // double-click the ship[0].name row to leave for the ships page.
            if (++windows == 1) {
                EXPECT_TRUE(window->windowTitle().endsWith(QString::fromUtf8(" - Änderungen")));
                expectSameAsDiff(*window, state.savedImage, state.image);
                EXPECT_EQ(d.text(Changes::kCounts), QString::fromUtf8("Geänderte Felder: 5 in 5 Datensätzen"));
                EXPECT_EQ(d.text(Changes::kLeftHeader), "In der Datei");
                const int treasury = rowOf(*window, "player[0].treasury");
                ASSERT_GE(treasury, 0);
                EXPECT_TRUE(window->rowText(Changes::kList, treasury).contains(QString::fromUtf8(": Schatzkammer ")));
                // 5000 is shown with the German thousands separator as "5.000"; the English run
                // below expects "5,000".
                EXPECT_TRUE(window->rowText(Changes::kList, treasury).endsWith(" -> 5.000 MC"));
                // In the changes mode the action button is either disabled or hidden.
                EXPECT_FALSE(d.enabled(Changes::kAction) && window->item(Changes::kAction)->isVisible());
                d.pick(Changes::kList, treasury);
                EXPECT_TRUE(d.grab(shot("changes-de")));
                d.doubleClickRow(Changes::kList, rowOf(*window, "ship[0].name"));
            } else {
                window->finish(Changes::kClose);
                driver.stop();
            }
            return;
        }
    });
    driver.start();
    // Ctrl+D on the stars button opens the changes window. The call returns only after the second
    // visit has finished the window, which is why exactly two visits are expected.
    hubDriver.key(CHub::kStars, Qt::Key_D, Qt::ControlModifier);
    driver.stop();
    EXPECT_EQ(windows, 2);
    // The row that was double-clicked was ship[0].name, so the page must have shown record 0.
    EXPECT_EQ(shownOnPage, 0);

    // kMenuLanguage + 1 is the second language entry, which these tests expect to be English.
    hubDriver.menu(CHub::kMenuLanguage + 1);
    inWindow([&] { hubDriver.menu(CHub::kMenuChanges); },
        [&](Changes& window, WindowDriver& d) {
            expectSameAsDiff(window, state.savedImage, state.image);
            EXPECT_EQ(d.text(Changes::kLeftHeader), "In the file");
            EXPECT_EQ(d.text(Changes::kCounts), "Changed fields: 5 in 5 records");
            const int treasury = rowOf(window, "player[0].treasury");
            ASSERT_GE(treasury, 0);
            EXPECT_TRUE(window.rowText(Changes::kList, treasury).contains(": Treasury "));
            EXPECT_TRUE(window.rowText(Changes::kList, treasury).endsWith(" -> 5,000 MC"));
            d.pick(Changes::kList, rowOf(window, "ship[0].name"));
            EXPECT_TRUE(d.grab(shot("changes-en")));
        });

    // Saved, nothing differs any more.
    hubDriver.menu(CHub::kMenuSave);
    // After saving, the saved image equals the current one, so the list holds only a placeholder
    // row and the counts line is empty.
    inWindow([&] { hubDriver.menu(CHub::kMenuChanges); },
        [&](Changes& window, WindowDriver& d) {
            EXPECT_TRUE(window.changes().empty());
            EXPECT_EQ(window.rowText(Changes::kList, 0), "No differences");
            EXPECT_EQ(d.text(Changes::kCounts), QString());
        });
    // The hub's unsaved-changes status field clears as well.
    EXPECT_EQ(hubDriver.statusText(1), QString());
}

TEST_F(ChangesWindowTest, LeavingWithChangesOffersTheChangesWindowAndAsksAgain)
{
    open(2);
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    hub.show();
    edit();

    // "Änderungen anzeigen" in the question: the window lists what would be lost, then the
    // question comes back; Cancel keeps the hub and the changes.
    prompt.pressExtra().answer(ui::Answer::Cancel);
    // Back asks the save question. The extra button opens this window, and after the window closes
    // the same question is asked again; that second time Cancel is the answer.
    inWindow([&] { hubDriver.click(CHub::kBack); },
        [&](Changes& window, WindowDriver& d) {
            EXPECT_EQ(window.mode(), Changes::Mode::Changes);
            expectSameAsDiff(window, state.savedImage, state.image);
            EXPECT_EQ(d.text(Changes::kCounts), QString::fromUtf8("Geänderte Felder: 5 in 5 Datensätzen"));
        });
    // Two calls, the question before the window and the question asked again after it, and both
    // must carry the same text, buttons and extra label.
    ASSERT_EQ(prompt.calls().size(), 2U);
    for (const auto& call : prompt.calls()) {
        EXPECT_EQ(call.message.text,
            QString::fromUtf8("Alle Änderungen gehen verloren, wollen Sie vorher die Daten speichern?"));
        EXPECT_EQ(call.message.buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(call.message.extraButton, QString::fromUtf8("Änderungen an&zeigen"));
    }
    EXPECT_TRUE(hasUnsavedChanges(state));

    // In English, after the window the user leaves without saving.
    hubDriver.menu(CHub::kMenuLanguage + 1);
    // The extra button again, then No: the user leaves without saving.
    prompt.pressExtra().answer(ui::Answer::No);
    // runLoop enters the hub's loop and runs the lambda inside it. End, answered with No, leaves
    // the loop with code 2.
    const int code = hubDriver.runLoop(ui::kHubLoop, [&] {
        inWindow([&] { hubDriver.menu(CHub::kMenuEnd); },
            [&](Changes& window, WindowDriver& d) {
                expectSameAsDiff(window, state.savedImage, state.image);
                EXPECT_EQ(d.text(Changes::kCounts), "Changed fields: 5 in 5 records");
            });
    });
    EXPECT_EQ(code, 2);
    // Four calls in all, two from the Cancel round above and two here. The last one is asked in
    // English, so its extra label is English.
    ASSERT_EQ(prompt.calls().size(), 4U);
    EXPECT_EQ(prompt.calls()[3].message.extraButton, "Show &changes");
    // Leaving without saving keeps the unsaved state.
    EXPECT_TRUE(hasUnsavedChanges(state));
}

TEST_F(ChangesWindowTest, TakesOverAValueThroughItsSetterAsOneStepOfTheHub)
{
    // Slot 1's demo save, where ship 0 is in use.
    open(1);
    SaveImage other = state.image;
    ASSERT_TRUE(ShipRecord::inUse(other, 0));
    // More crew experience than the ships page accepts (0..500), and a byte no page sets.
    record<ShipRecord>(other, 0).set(ShipRecord::kCrewExperience, 900);
    // `other` is a copy of the opened image with three fields changed. It is written as a second
    // save to compare against.
    record<ShipRecord>(other, 0).set(ShipRecord::kReserved96, 7);
    record<PlayerRecord>(other, 0).set(PlayerRecord::kTreasury, 4321);
    const fs::path otherFile = m_dir.writeImage("game/save2.gam", other);
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    hub.show();
    // The image before anything is taken over, kept for the undo checks at the end.
    const SaveImage opened = state.image;

    // The compare menu's file dialog is answered with save2.gam.
    prompt.chooseOpen(QString::fromStdString(otherFile.string()));
    inWindow([&] { hubDriver.menu(CHub::kMenuCompare); },
        [&](Changes& window, WindowDriver& d) {
            EXPECT_EQ(window.mode(), Changes::Mode::Compare);
            EXPECT_TRUE(window.windowTitle().endsWith(QString::fromUtf8("Vergleich mit save2.gam")));
            // Exactly the three fields set on `other` differ.
            ASSERT_EQ(window.changes().fields, 3);
            EXPECT_EQ(d.text(Changes::kLeftHeader), "Dieser Spielstand");

            // A field no page sets: its action stays disabled and the info text gives the reason.
            d.pick(Changes::kList, rowOf(window, "ship[0].reserved_96"));
            EXPECT_FALSE(d.enabled(Changes::kAction));
            EXPECT_TRUE(d.text(Changes::kInfo).startsWith("Keine Seite setzt dieses Feld einzeln"));

            d.pick(Changes::kList, rowOf(window, "ship[0].crew_experience"));
            EXPECT_TRUE(d.enabled(Changes::kAction));
            // Taking over writes through the ship's setter, so 900 is clamped to the top of 0..500
            // and the save ends up holding 500.
            d.click(Changes::kAction);
            EXPECT_EQ(record<ShipRecord>(state.image, 0).get(ShipRecord::kCrewExperience), 500);
            EXPECT_TRUE(d.text(Changes::kInfo)
                            .startsWith(QString::fromUtf8("Übernommen, aber auf den erlaubten Bereich begrenzt: ")))
                << d.text(Changes::kInfo).toStdString();
            // Clamped, the field still differs: the row stays with the value the save holds now.
            const int experience = rowOf(window, "ship[0].crew_experience");
            ASSERT_GE(experience, 0);
            EXPECT_TRUE(window.rowText(Changes::kList, experience).contains("500 Punkte -> 900 Punkte"));
            EXPECT_TRUE(d.grab(shot("compare-de")));
        });
    // The take-over becomes one undo step of the hub.
    ASSERT_EQ(hub.steps().size(), 1u);
    const SaveImage taken = state.image;
    EXPECT_FALSE(taken == opened);

    // A second visit takes the money over, a step of its own.
    prompt.chooseOpen(QString::fromStdString(otherFile.string()));
    // Second visit: of the three differences, crew experience still differs (500 against 900), the
    // reserved byte still differs, and the treasury still differs.
    inWindow([&] { hubDriver.menu(CHub::kMenuCompare); },
        [&](Changes& window, WindowDriver& d) {
            d.pick(Changes::kList, rowOf(window, "player[0].treasury"));
            d.click(Changes::kAction);
            // Once taken over in full, the treasury no longer differs, so its row goes and the
            // field count drops from 3 to 2.
            EXPECT_EQ(rowOf(window, "player[0].treasury"), -1);
            EXPECT_EQ(window.changes().fields, 2);
        });
    EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kTreasury), 4321);

    // Two Ctrl+Z undo the two take-overs newest first, the money and then the crew experience.
    // After that the image equals the save again, so nothing is unsaved.
    hubDriver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == taken);
    EXPECT_EQ(hubDriver.statusText(), " Zurückgenommen");
    hubDriver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == opened);
    EXPECT_FALSE(hasUnsavedChanges(state));

    hubDriver.menu(CHub::kMenuLanguage + 1);
    // compareWith opens the window straight from a path, with no file dialog.
    inWindow([&] { hub.compareWith(otherFile); },
        [&](Changes& window, WindowDriver& d) {
            EXPECT_EQ(d.text(Changes::kAction), "&Take over");
            EXPECT_EQ(d.text(Changes::kRightHeader), "Other save");
            d.pick(Changes::kList, rowOf(window, "ship[0].reserved_96"));
            EXPECT_TRUE(d.grab(shot("compare-en")));
        });

    // Something that is no save is refused with the load error, and nothing opens.
    const fs::path junk = m_dir.write("game/junk.gam", "no save");
    prompt.answer(ui::Answer::Ok);
    hub.compareWith(junk);
    EXPECT_TRUE(prompt.finished());
    EXPECT_TRUE(state.image == opened);
}

TEST_F(ChangesWindowTest, AScriptPreviewChangesNothingUntilApplied)
{
    // Slot 3's demo save.
    open(3);
    CHub hub(workspace);
    WindowDriver hubDriver(hub);
    hub.show();
    const SaveImage opened = state.image;
    // Sets every player's treasury, then reads player 0's back; the output of `get` goes to the
    // messages list.
    const fs::path script
        = m_dir.write("money.txt", "# money for all\nset player[*].treasury 10000\nget player[0].treasury\n");

    prompt.chooseOpen(QString::fromStdString(script.string()));
    inWindow([&] { hubDriver.menu(CHub::kMenuScript); },
        [&](Changes& window, WindowDriver& d) {
            EXPECT_EQ(window.mode(), Changes::Mode::Script);
            // A preview leaves state.image as it was opened until the script is applied.
            EXPECT_TRUE(state.image == opened) << "a preview changes nothing";
            EXPECT_GT(window.changes().fields, 0);
            EXPECT_EQ(d.text(Changes::kRightHeader), "Nach dem Skript");
            // The output of `get` is the first message row.
            EXPECT_EQ(window.rowText(Changes::kMessages, 0), "10000");
            EXPECT_TRUE(d.grab(shot("script-de")));
            // Close leaves without applying the script, so there is no image change and no undo
            // step.
            d.click(Changes::kClose);
        });
    EXPECT_TRUE(state.image == opened);
    EXPECT_TRUE(hub.steps().empty());

    // Action applies the script as one hub step, and a single Ctrl+Z takes it back.
    inWindow([&] { hub.runScriptFile(script); }, [&](Changes&, WindowDriver& d) { d.click(Changes::kAction); });
    EXPECT_EQ(record<PlayerRecord>(state.image, 0).get(PlayerRecord::kTreasury), 10000);
    EXPECT_EQ(hubDriver.statusText(), " Das Skript wurde angewandt");
    hubDriver.key(CHub::kStars, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(state.image == opened);

    // An error names the line and the command, and nothing changes.
    const fs::path broken = m_dir.write("broken.txt", "set player[0].treasury 1\nset player[9].race 2\n");
    // The broken script fails on its second command, which names player 9. The error message is
    // dismissed with Ok; no window opens, so inWindow is not used, and the first command's change
    // is not kept either.
    prompt.answer(ui::Answer::Ok);
    hub.runScriptFile(broken);
    ASSERT_FALSE(prompt.calls().empty());
    EXPECT_TRUE(prompt.calls().back().message.text.contains("broken.txt:2: set player[9].race 2: "))
        << prompt.calls().back().message.text.toStdString();
    EXPECT_TRUE(state.image == opened);

    hubDriver.menu(CHub::kMenuLanguage + 1);
    // In English the action reads "&Apply". The window is closed without applying, so the image
    // stays as opened.
    inWindow([&] { hub.runScriptFile(script); },
        [&](Changes&, WindowDriver& d) {
            EXPECT_EQ(d.text(Changes::kAction), "&Apply");
            EXPECT_TRUE(d.grab(shot("script-en")));
        });
    EXPECT_TRUE(state.image == opened);
}

} // namespace
} // namespace kesr
