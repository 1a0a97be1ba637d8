/*
 * Runs contract checks over every demo save slot, across the hub pages listed in `pageRows()` and
 * the companion windows opened beside them. The checks are: every hub button opens a listed page;
 * OK and Apply keep an untouched save; a paste, a drop or a middle-click paste stores what typing
 * stores; choosing a combo entry again stores it; and every field, combo and check box edit is
 * undone with every control restored. Helpers find usable controls through each window's layout,
 * capture every control's visible state as strings, and run steps inside a modal child dialog from
 * a zero-delay timer. A 5 ms timer closes any modal picker unless a test stops it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include "DemoGame.h"
#include "hub/EditorState.h"
#include "hub/Hub.h"
#include "hub/Pages.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "civilizations/Abilities.h"
#include "pages/civilizations/CCivilizations_Abilities.h"
#include "pages/civilizations/CCivilizations.h"
#include "civilizations/CivilizationOps.h"
#include "pages/colonies/CColonies.h"
#include "colonies/ColonyOps.h"
#include "records/ColonyRecord.h"
#include "pages/diplomacy/CDiplomacy.h"
#include "pages/galaxy/CGalaxy.h"
#include "pages/galaxy/CGalaxy_Lanes.h"
#include "galaxy/GalaxyOps.h"
#include "map/Lanes.h"
#include "records/StarRecord.h"
#include "pages/leaders/CLeaders.h"
#include "pages/planets/CPlanets.h"
#include "planets/PlanetOps.h"
#include "pages/research/CResearch.h"
#include "pages/ships/CShips.h"
#include "pages/ships/CShips_Auto.h"
#include "pages/ships/CShips_Design.h"
#include "pages/ships/CShips_Weapons.h"
#include "records/ShipRecord.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Page.h"
#include "ui/Texts.h"
#include "ui/Workspace.h"

// Every way a user changes a field or a combo, on every page of the hub and its
// companions, on every demo save: the change reaches the save as typing does, undo
// puts every control back, and an untouched page keeps the save as it was.

namespace kesr {
namespace {

// Answers every question alike and counts them; a picker a choice opens is cancelled.
class AnswerAll final : public ui::Prompt {
public:
    ui::Answer answer = ui::Answer::Yes;
    int asked = 0;

    // OK-only messages always get Ok. OkCancel maps Yes to Ok and anything else to Cancel. YesNo
    // maps Cancel to No. Any other question gets `answer` unchanged. Every call is counted in
    // `asked`.
    ui::Answer message(QWidget*, const ui::MessageRequest& request) override
    {
        ++asked;
        if (request.buttons == Buttons::Ok)
            return ui::Answer::Ok;
        if (request.buttons == Buttons::OkCancel)
            return answer == ui::Answer::Yes ? ui::Answer::Ok : ui::Answer::Cancel;
        if (request.buttons == Buttons::YesNo && answer == ui::Answer::Cancel)
            return ui::Answer::No;
        return answer;
    }
    // Every file and folder picker returns no choice, as if the user cancelled it.
    std::optional<QString> openFile(QWidget*, const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> folder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
};

// A page with the companions the user opens beside it.
struct PageRow {
    // Compared against the page's class name with "kesr::" in front, so it must be the bare class
    // name.
    const char* name; // the page's class
    std::function<std::unique_ptr<ui::Page>(ui::Workspace&)> open;
    // Left empty for pages with no companions; `open()` checks for that before calling it.
    std::function<void(ui::Page&)> openCompanions = {};
};

template <class P>
std::unique_ptr<ui::Page> makePage(ui::Workspace& w)
{
    return std::make_unique<P>(w);
}

void clickAll(ui::Page& page, std::initializer_list<int> buttons)
{
    test::WindowDriver driver(page);
    for (const int button : buttons)
        driver.click(button);
}

// Built once and shared by every test. The ships page opens six companion windows and then presses
// the first adjust button in the weapons window, if that window opened. The diplomacy page opens
// its first treaties window.
const std::vector<PageRow>& pageRows()
{
    static const std::vector<PageRow> rows = {
        {"CGalaxy", makePage<CGalaxy>},
        {"CPlanets", makePage<CPlanets>},
        {"CColonies", makePage<CColonies>},
        {"CShips", makePage<CShips>,
            [](ui::Page& page) {
                clickAll(page,
                    {CShips::kProperties, CShips::kWeapons, CShips::kDamage, CShips::kAutomate, CShips::kNavigation,
                        CShips::kMisc});
                if (auto* weapons = page.findCompanion<CShips_Weapons>()) {
                    test::WindowDriver driver(*weapons);
                    driver.click(CShips_Weapons::kFirstAdjust);
                }
            }},
        {"CCivilizations", makePage<CCivilizations>},
        {"CResearch", makePage<CResearch>},
        {"CDiplomacy", makePage<CDiplomacy>, [](ui::Page& page) { clickAll(page, {CDiplomacy::kTreaties0}); }},
        {"CLeaders", makePage<CLeaders>},
    };
    return rows;
}

// The page and its companions that are shown, in a fixed order.
std::vector<ui::Window*> windowsOf(ui::Page& page)
{
    // The page comes first and its companions follow, sorted by layout number. That gives the same
    // order on every reopening, which `snapshot` and `windowNumbered` rely on.
    std::vector<ui::Window*> windows{&page};
    std::vector<ui::Window*> companions;
    // Hidden companions are left out, so only what the user can see is checked.
    for (ui::Companion* companion : page.findChildren<ui::Companion*>())
        if (companion->isVisible())
            companions.push_back(companion);
    std::sort(companions.begin(), companions.end(),
        [](const ui::Window* a, const ui::Window* b) { return a->layout().number < b->layout().number; });
    windows.insert(windows.end(), companions.begin(), companions.end());
    return windows;
}

bool usable(ui::Window& window, int id)
{
    // isVisibleTo checks visibility relative to the window, so a control counts as visible even
    // while the window itself is not on screen.
    QWidget* widget = window.item(id);
    return widget && widget->isEnabled() && widget->isVisibleTo(&window);
}

QLineEdit* lineOf(ui::Window& window, int id)
{
    QWidget* widget = window.item(id);
    // A combo without an editable line returns null here, which keeps it out of `editableFields`.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

// The fields a user can type into.
std::vector<int> editableFields(ui::Window& window)
{
    std::vector<int> ids;
    for (const ui::ControlInfo& c : window.layout().controls) {
        // Single-line edits that are not read-only, and editable combos. The control must also be
        // usable and own a line edit.
        const bool field = (c.kind == ui::ControlKind::Edit && !c.readOnly && !c.multiline)
            || (c.kind == ui::ControlKind::Combo && c.editable);
        if (field && usable(window, c.id) && lineOf(window, c.id))
            ids.push_back(c.id);
    }
    return ids;
}

std::vector<int> choiceCombos(ui::Window& window)
{
    std::vector<int> ids;
    // Two or more rows are needed so that a different row always exists to choose.
    for (const ui::ControlInfo& c : window.layout().controls)
        if (c.kind == ui::ControlKind::Combo && usable(window, c.id) && window.rowCount(c.id) >= 2)
            ids.push_back(c.id);
    return ids;
}

// Another value of the kind the field holds: a number one less (or more), another name (keys can type it).
QString otherValue(const QString& shown)
{
    // Worked values: "30%" gives "29%", "0" gives "1", "-5" gives "-4" and " 30 %" gives "29%",
    // because surrounding spaces are trimmed away. Any text that is not a number gives "Neuname",
    // and "Neuname" gives "Altname", so the result always differs from what is shown.
    QString digits = shown.trimmed();
    const bool percent = digits.endsWith(QLatin1Char('%'));
    if (percent)
        digits.chop(1);
    bool isNumber = false;
    const qlonglong n = digits.trimmed().toLongLong(&isNumber);
    if (isNumber)
        return QString::number(n > 0 ? n - 1 : n + 1) + (percent ? QStringLiteral("%") : QString());
    return shown == QLatin1String("Neuname") ? QStringLiteral("Altname") : QStringLiteral("Neuname");
}

// What every control shows: texts, states, rows and the selection; the help bars
// are left out (they name the step undone).
QStringList snapshot(ui::Page& page)
{
    // One line per control, in the form "number/id: "text" checkState on|off currentRow", followed
    // by " [rowText|rowData]" for each row of a list or combo. Pictures and help bars are skipped,
    // because a help bar names the step that was undone.
    QStringList out;
    for (ui::Window* window : windowsOf(page)) {
        for (const ui::ControlInfo& c : window->layout().controls) {
            if (c.kind == ui::ControlKind::StatusBar || c.kind == ui::ControlKind::Picture)
                continue;
            QString line = QStringLiteral("%1/%2: \"%3\" %4 %5 %6")
                               .arg(window->layout().number)
                               .arg(c.id)
                               .arg(window->text(c.id))
                               .arg(static_cast<int>(window->checkState(c.id)))
                               .arg(window->itemEnabled(c.id) ? QStringLiteral("on") : QStringLiteral("off"))
                               .arg(window->currentRow(c.id));
            if (c.kind == ui::ControlKind::List || c.kind == ui::ControlKind::Combo) {
                const int rows = window->rowCount(c.id);
                for (int r = 0; r < rows; ++r)
                    line += QStringLiteral(" [%1|%2]").arg(window->rowText(c.id, r)).arg(window->rowData(c.id, r));
            }
            out << line;
        }
    }
    return out;
}

// Compares two snapshots control by control, so that a failure names the control.
void expectSameControls(const QStringList& after, const QStringList& before)
{
    // Compares the shared prefix line by line, so a failure shows the control's line; the size
    // check then catches a missing or extra control.
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
    EXPECT_EQ(after.size(), before.size());
}

// An entry of a field's own menu, by its name or its English text.
QAction* menuAction(QMenu& menu, const char* name, const char* text)
{
    // Matches the action's object name, or its text with '&' mnemonics removed, starting with the
    // English label.
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(name)
            || action->text().remove(QLatin1Char('&')).startsWith(QLatin1String(text)))
            return action;
    }
    return nullptr;
}

// Chooses entry `row` of a combo from its list, as a click on the entry does.
void choose(ui::Window& window, int id, int row) { test::WindowDriver(window).pick(id, row); }

const PageRow& rowNamed(const char* name)
{
    // Dereferences the find result, so every name passed in must be a name in the page table.
    return *std::find_if(
        pageRows().begin(), pageRows().end(), [&](const PageRow& r) { return std::string(r.name) == name; });
}

// Runs `steps` in the child dialog of type D that the next click opens, inside its
// loop; `close` ends the loop should the steps leave it running.
template <class D>
void inChild(std::function<void(D&, test::WindowDriver&)> steps, int close)
{
    // A zero-delay single shot runs once the event loop next turns. That happens inside the modal
    // loop of the dialog opened by the click the caller makes next. `steps` and `close` are copied
    // into the timer, but anything `steps` captures by reference must stay alive until that click
    // returns.
    QTimer::singleShot(0, [steps, close] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<D*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            test::WindowDriver driver(*dialog);
            steps(*dialog, driver);
            // If the steps left the dialog open, the close button ends its loop so the caller's
            // click can return.
            if (dialog->isVisible())
                driver.click(close);
            return;
        }
        // No visible top-level of type D was found, so the test records a failure here instead of
        // hanging.
        ADD_FAILURE() << "the dialog did not open";
    });
}

class InputPaths : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The image comes from the demo slot given by the test parameter and is opened in the hub.
        // `original` is kept as the reference that `open()` restores.
        state.image = demo::makeDemoSave(GetParam());
        openInHub(state);
        original = state.image;
        // A modal picker a choice opens is cancelled by the user.
        QObject::connect(&dismiss, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        dismiss.start(5);
    }

    // Opens the page of `row` on the image as the test began, with its companions.
    std::unique_ptr<ui::Page> open(const PageRow& row)
    {
        // Each page starts from the test's starting image, with the prompt count reset and the
        // answer set back to Yes, so earlier pages leave nothing behind.
        state.image = original;
        prompt.asked = 0;
        prompt.answer = ui::Answer::Yes;
        std::unique_ptr<ui::Page> page = row.open(workspace);
        if (row.openCompanions)
            row.openCompanions(*page);
        test::WindowDriver(*page).settle();
        return page;
    }

    // Returns null if no shown window has that layout number, for example a companion that did not
    // open.
    static ui::Window* windowNumbered(ui::Page& page, int number)
    {
        for (ui::Window* window : windowsOf(page))
            if (window->layout().number == number)
                return window;
        return nullptr;
    }

    // Types `text` into field `id` of window `number` as keys do and presses OK: the image as the page keeps it.
    SaveImage typedAndKept(const PageRow& row, int number, int id, const QString& text)
    {
        std::unique_ptr<ui::Page> page = open(row);
        ui::Window* window = windowNumbered(*page, number);
        if (!window) {
            ADD_FAILURE() << "window " << number << " did not open";
            return state.image;
        }
        test::WindowDriver driver(*window);
        window->setText(id, text);
        driver.key(id, Qt::Key_End);
        test::WindowDriver(*page).click(page->commands().ok);
        return state.image;
    }

    // The controls `pick` finds on the page of `row` and its companions: window number, control id.
    std::vector<std::pair<int, int>> controlsOf(const PageRow& row, std::vector<int> (*pick)(ui::Window&))
    {
        std::vector<std::pair<int, int>> found;
        std::unique_ptr<ui::Page> page = open(row);
        for (ui::Window* window : windowsOf(*page))
            for (const int id : pick(*window))
                found.emplace_back(window->layout().number, id);
        return found;
    }

    AnswerAll prompt;
    ui::Context context{test::builtinTexts(), &prompt};
    EditorState state;
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
    SaveImage original;
    QTimer dismiss;
};

TEST_P(InputPaths, TheTableHoldsEveryPageOfTheHub)
{
    // Entries without a run function have no page to open and are skipped.
    for (const PageEntry& entry : pageTable()) {
        if (!entry.run)
            continue;
        QString shown;
        // Runs inside the page that `entry.run` opens: it records the visible page's class name
        // and cancels it, so `run` returns.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* page = dynamic_cast<ui::Page*>(top); page && page->isVisible()) {
                    shown = QString::fromLatin1(page->metaObject()->className());
                    test::WindowDriver(*page).click(page->commands().cancel);
                }
        });
        entry.run(workspace, nullptr, std::nullopt, nullptr);
        const bool listed = std::any_of(pageRows().begin(), pageRows().end(),
            [&](const PageRow& row) { return shown == QLatin1String("kesr::") + QLatin1String(row.name); });
        EXPECT_TRUE(listed) << "hub button " << entry.button << " opens " << shown.toStdString();
    }
}

TEST_P(InputPaths, OkAndApplyOnAnUntouchedPageKeepEveryByte)
{
    // Apply and then OK on a page nobody touched must write no byte and ask no question.
    for (const PageRow& row : pageRows()) {
        SCOPED_TRACE(row.name);
        {
            std::unique_ptr<ui::Page> page = open(row);
            test::WindowDriver(*page).click(page->commands().apply);
            EXPECT_TRUE(state.image == original) << "Apply";
            test::WindowDriver(*page).click(page->commands().ok);
            EXPECT_TRUE(state.image == original) << "OK";
            EXPECT_EQ(prompt.asked, 0);
        }
    }
}

TEST_P(InputPaths, APasteByTheFieldsMenuIsKeptAsTypingIs)
{
    QClipboard* clipboard = QApplication::clipboard();
    for (const PageRow& row : pageRows()) {
        SCOPED_TRACE(row.name);
        // Each editable field gets its own fresh page, and a value different from the one shown
        // goes onto the clipboard.
        for (const auto& [number, id] : controlsOf(row, &editableFields)) {
            SCOPED_TRACE("window " + std::to_string(number) + " field " + std::to_string(id));
            std::unique_ptr<ui::Page> page = open(row);
            ui::Window* window = windowNumbered(*page, number);
            ASSERT_NE(window, nullptr);
            QLineEdit* line = lineOf(*window, id);
            ASSERT_NE(line, nullptr);
            const QString value = otherValue(line->text());
            clipboard->setText(value);
            {
                test::WindowDriver driver(*window);
                // The field's own context menu is used, with Select All and then Paste, so the
                // paste goes through the same path a user's right-click does.
                std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
                QAction* selectAll = menuAction(*menu, "select-all", "Select All");
                QAction* paste = menuAction(*menu, "edit-paste", "Paste");
                ASSERT_TRUE(selectAll && paste);
                selectAll->trigger();
                paste->trigger();
                driver.settle();
            }
            const QString pasted = value;
            // The close box asks about the change; Cancel stays on the page.
            const bool changed = !(state.image == original);
            if (changed) {
                prompt.answer = ui::Answer::Cancel;
                page->close();
                EXPECT_EQ(prompt.asked, 1) << "the close box asks about a kept paste";
                EXPECT_FALSE(page->closed());
            }
            test::WindowDriver(*page).click(page->commands().ok);
            const SaveImage pastedImage = state.image;
            // The pasting page is destroyed before `typedAndKept` opens a new one on the same
            // workspace and restored image.
            page.reset();

            const SaveImage typedImage = typedAndKept(row, number, id, pasted);
            EXPECT_TRUE(pastedImage == typedImage)
                << "pasting \"" << pasted.toStdString() << "\" keeps what typing it keeps";
            // A paste that changed the image must be matched by typing the same text, which
            // changes the image too, and the other way round.
            EXPECT_EQ(changed, !(typedImage == original)) << "the paste is in the image before OK";
        }
    }
}

// Choosing an entry, then something else, then the first entry again: the combo
// shows the first, and so it does when the page shows the image anew (undo, redo).
TEST_P(InputPaths, ChoosingAnEntryAgainStoresIt)
{
    for (const PageRow& row : pageRows()) {
        SCOPED_TRACE(row.name);
        for (const auto& [number, id] : controlsOf(row, &choiceCombos)) {
            SCOPED_TRACE("window " + std::to_string(number) + " combo " + std::to_string(id));
            std::unique_ptr<ui::Page> page = open(row);
            ui::Window* window = windowNumbered(*page, number);
            ASSERT_NE(window, nullptr);
            const int count = window->rowCount(id);
            // The next row after the current one, wrapping around, with no selection counted as
            // row 0. For example, current row 2 of 5 gives first = 3, and the other choice below
            // is row 4.
            const int first = (std::max(window->currentRow(id), 0) + 1) % count;
            choose(*window, id, first);
            // An unchanged image means the combo only chooses what is shown; it holds nothing to
            // store.
            if (state.image == original)
                continue; // a choice of what to show, not of what the save holds
            const QString chosen = window->text(id);
            // An editable combo is moved away from the chosen entry by typing another value; a
            // plain combo by choosing the next row.
            if (window->layout().control(id)->editable)
                test::WindowDriver(*window).replaceText(id, otherValue(chosen));
            else
                choose(*window, id, (first + 1) % count);
            if (!usable(*window, id) || window->rowCount(id) != count)
                continue; // the other choice changed what the combo offers
            choose(*window, id, first);
            const bool editable = window->layout().control(id)->editable;
            if (!editable && window->text(id) != chosen)
                continue; // a rule put the choice elsewhere (a ship's specials stay packed)
            EXPECT_EQ(window->text(id), chosen);
            test::WindowDriver pageDriver(*page);
            // Undo followed by redo (Ctrl+Shift+Z) makes the page show the image anew; the entry
            // chosen again must come back.
            QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(window->text(id), chosen) << "the image holds the entry chosen again";
        }
    }
}

TEST_P(InputPaths, EveryEditAndItsUndoLeaveEveryControlAsItWas)
{
    // Check boxes of both kinds that are usable. The `+` below turns this lambda into the plain
    // function pointer the table expects.
    const auto checkBoxes = [](ui::Window& window) {
        std::vector<int> ids;
        for (const ui::ControlInfo& c : window.layout().controls)
            if ((c.kind == ui::ControlKind::Check || c.kind == ui::ControlKind::FlatCheck) && usable(window, c.id))
                ids.push_back(c.id);
        return ids;
    };
    // Each edit kind pairs a way to find controls with one change. A field gets `otherValue`, a
    // combo gets the next row (wrapping around), and a check box gets a click.
    const struct {
        const char* what;
        std::vector<int> (*controls)(ui::Window&);
        void (*change)(ui::Window&, int);
    } edits[] = {
        {"field", editableFields,
            [](ui::Window& w, int id) { test::WindowDriver(w).replaceText(id, otherValue(w.text(id))); }},
        {"combo", choiceCombos,
            [](ui::Window& w, int id) { choose(w, id, (std::max(w.currentRow(id), 0) + 1) % w.rowCount(id)); }},
        {"check box", +checkBoxes, [](ui::Window& w, int id) { test::WindowDriver(w).click(id); }},
    };
    // The pages on which an edit of each kind reached the image and was undone.
    std::map<std::string, std::set<std::string>> undonePages;
    for (const PageRow& row : pageRows()) {
        SCOPED_TRACE(row.name);
        for (const auto& edit : edits) {
            for (const auto& [number, id] : controlsOf(row, edit.controls)) {
                SCOPED_TRACE(
                    std::string(edit.what) + " " + std::to_string(id) + " of window " + std::to_string(number));
                std::unique_ptr<ui::Page> page = open(row);
                ui::Window* window = windowNumbered(*page, number);
                ASSERT_NE(window, nullptr);
                // Captured after `open()` has settled the page, so the comparison after undo sees
                // only what the edit and the undo changed.
                const QStringList before = snapshot(*page);
                edit.change(*window, id);
                // Edits that wrote nothing are skipped and don't count toward the coverage check
                // at the end.
                if (state.image == original)
                    continue; // nothing to undo
                test::WindowDriver pageDriver(*page);
                // A single Ctrl+Z must restore both the image and every control line of the
                // snapshot.
                QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
                test::WindowDriver(*page).settle();
                EXPECT_TRUE(state.image == original);
                expectSameControls(snapshot(*page), before);
                undonePages[edit.what].insert(row.name);
            }
        }
    }
    // Each kind must have been undone on at least two pages, so the check cannot pass without
    // testing anything.
    for (const auto& edit : edits)
        EXPECT_GE(undonePages[edit.what].size(), 2u)
            << edit.what << ": the edits of this kind reach more than one page";
}

TEST_P(InputPaths, TheTaxRateTakesWhatIsTypedWithOrWithoutPerCent)
{
    const struct {
        const char* keys;
        int stored;
    } cases[] = {{"15", 15}, {"45", 45}, {"5", 5}, {"45%", 45}, {" 30 %", 30}};
    const PageRow& row = *std::find_if(
        pageRows().begin(), pageRows().end(), [](const PageRow& r) { return std::string(r.name) == "CCivilizations"; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::unique_ptr<ui::Page> page = open(row);
        test::WindowDriver driver(*page);
        driver.replaceText(CCivilizations::kTaxRate, QString::fromLatin1(c.keys));
        driver.click(CCivilizations::kOk);
        EXPECT_EQ(civilizations::profile(state.image, 0).taxRate, c.stored);
    }
}

TEST_P(InputPaths, AMiddleClickPasteAndADropAreKept)
{
    const PageRow& row = *std::find_if(
        pageRows().begin(), pageRows().end(), [](const PageRow& r) { return std::string(r.name) == "CCivilizations"; });
    QClipboard* clipboard = QApplication::clipboard();
    const int id = CCivilizations::kCivilizationName;
    {
        SCOPED_TRACE("drop");
        std::unique_ptr<ui::Page> page = open(row);
        QLineEdit* line = lineOf(*page, id);
        ASSERT_NE(line, nullptr);
        test::WindowDriver driver(*page);
        QMimeData data;
        data.setText(QStringLiteral("Neu"));
        // The drop point is 2 pixels from the right edge, so the dropped text goes in at the end
        // of the existing name; the test only asserts that it ends with "Neu".
        const QPointF at(line->width() - 2, line->height() / 2);
        // The drop is delivered as enter, move and drop events, as a drag would deliver it.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line, &drop);
        const QString dropped = line->text();
        ASSERT_TRUE(dropped.endsWith(QStringLiteral("Neu")));
        driver.settle();
        driver.click(CCivilizations::kOk);
        // The stored name is in CP-1252 and is decoded before it is compared with the line's text.
        EXPECT_EQ(ui::fromCp1252(civilizations::profile(state.image, 0).civilizationName), dropped);
    }
    // The drop part above has already run and counts either way; only the middle-click part needs
    // a window system with a selection clipboard.
    if (!clipboard->supportsSelection()) {
        GTEST_SKIP() << "this window system has no selection to paste with the middle button";
    }
    {
        SCOPED_TRACE("middle click");
        std::unique_ptr<ui::Page> page = open(row);
        QLineEdit* line = lineOf(*page, id);
        test::WindowDriver driver(*page);
        line->clear();
        clipboard->setText(QStringLiteral("Mitte"), QClipboard::Selection);
        // The field is cleared first, so a middle click near its left edge pastes the selection as
        // the whole name.
        QTest::mouseClick(line, Qt::MiddleButton, Qt::NoModifier, QPoint(2, line->height() / 2));
        driver.settle();
        driver.click(CCivilizations::kOk);
        EXPECT_EQ(ui::fromCp1252(civilizations::profile(state.image, 0).civilizationName), QStringLiteral("Mitte"));
    }
}

TEST_P(InputPaths, TheShipsAutomaticChangesRefuseWhatIsNoNumber)
{
    const PageRow& row = *std::find_if(
        pageRows().begin(), pageRows().end(), [](const PageRow& r) { return std::string(r.name) == "CShips"; });
    std::unique_ptr<ui::Page> page = open(row);
    auto* automatic = page->findCompanion<CShips_Auto>();
    ASSERT_NE(automatic, nullptr);
    test::WindowDriver driver(*automatic);
    // Row 1 of the filter selects all ships, and the first percent button then enables its field.
    driver.pick(CShips_Auto::kFilter, 1); // all ships
    driver.click(CShips_Auto::kFirstPercentButton);
    const QString before = automatic->text(CShips_Auto::kFirstPercent);
    // Pasted as a whole, the text is refused; typed, only its digits stay.
    QApplication::clipboard()->setText(QStringLiteral("50%x"));
    QLineEdit* line = lineOf(*automatic, CShips_Auto::kFirstPercent);
    line->selectAll();
    line->paste();
    EXPECT_EQ(automatic->text(CShips_Auto::kFirstPercent), before);
    driver.replaceText(CShips_Auto::kFirstPercent, QStringLiteral("50%x"));
    EXPECT_EQ(automatic->text(CShips_Auto::kFirstPercent), QStringLiteral("50"));
    driver.replaceText(CShips_Auto::kFirstPercent, QString());
    // Applying with the field empty must change no ship.
    driver.click(CShips_Auto::kApply);
    EXPECT_TRUE(state.image == original) << "an empty field changes no ship";
}

// Deleting a planet renumbers those after it: the page goes on with the orbit the
// user chose, and refilling it makes a planet there, not in another system.
TEST_P(InputPaths, AfterADeletionThePlanetsPageEditsTheOrbitItShows)
{
    auto page = std::make_unique<CPlanets>(workspace);
    test::WindowDriver driver(*page);
    int star = planets::firstStar(state.image);
    int orbit = -1;
    // Looks for the first star, from `firstStar` on, whose first planet has a planet in the next
    // record. Removing that planet then renumbers a record that comes after it.
    for (int s = star; s >= 0 && s < planets::kMaxStars && orbit < 0; ++s) {
        if (!isStar(state.image, s))
            continue;
        const int planet = planets::firstPlanetOf(state.image, s);
        if (planet >= 0 && planets::isPlanet(state.image, planet + 1)) {
            star = s;
            orbit = planets::planetView(state.image, planet).orbit;
        }
    }
    ASSERT_GE(orbit, 0);
    // The body kind of every orbit of every other system, with -1 for an empty orbit, used to show
    // that only the chosen system changed.
    const auto bodies = [&] {
        std::vector<int> kinds;
        for (int s = 0; s < planets::kMaxStars; ++s)
            for (int o = 0; o < planets::kOrbits; ++o)
                if (s != star && isStar(state.image, s)) {
                    const int p = planets::planetAt(state.image, s, o);
                    kinds.push_back(p < 0 ? -1 : planets::planetView(state.image, p).kind);
                }
        return kinds;
    };
    const std::vector<int> elsewhere = bodies();
    page->selectOrbit(star, orbit);
    // Kind row 0 removes the planet. The page must then bind no record and disable the planet's
    // fields.
    driver.pick(CPlanets::kKind, 0); // empty: the planet goes
    ASSERT_LT(planets::planetAt(state.image, star, orbit), 0);
    EXPECT_EQ(page->currentRecord(), -1);
    EXPECT_FALSE(page->itemEnabled(CPlanets::kSize)) << "no planet's fields stay bound";
    // Kind row 3 creates a planet again in the same orbit, and the page must show that new record.
    driver.pick(CPlanets::kKind, 3); // a planet again, in the same orbit
    EXPECT_GE(planets::planetAt(state.image, star, orbit), 0);
    EXPECT_EQ(bodies(), elsewhere) << "no other system changed";
    EXPECT_EQ(page->currentRecord(), planets::planetAt(state.image, star, orbit));
}

// A government stored from the abilities dialog is one step of the civilizations
// page: undo restores every byte, every figure the page shows (the command points
// an Imperial regime adds) and what the dialog shows when it is opened again.
TEST_P(InputPaths, AGovernmentFromTheAbilitiesDialogUndoesWithEveryFigure)
{
    // This test drives the abilities dialog itself, so the auto-closing timer is stopped.
    dismiss.stop();
    std::unique_ptr<ui::Page> page = open(rowNamed("CCivilizations"));
    test::WindowDriver pageDriver(*page);
    using Dialog = CCivilizations_Abilities;
    const auto button = [](const char* option) { return Dialog::buttonOf(civilizations::optionNamed(option)); };
    // Opens the dialog, takes `option` (free mode lifts the point limits) and stores.
    const auto storeGovernment = [&](const char* option) {
        inChild<Dialog>(
            [&](Dialog&, test::WindowDriver& d) {
                if (!d.checked(Dialog::kFreeMode))
                    d.click(Dialog::kFreeMode);
                d.click(button(option));
                EXPECT_TRUE(d.checked(button(option))) << option;
                d.click(Dialog::kStore);
            },
            Dialog::kCancel);
        pageDriver.click(CCivilizations::kAbilities);
        pageDriver.settle();
    };
    // The government radio buttons the dialog shows checked.
    const auto shownGovernments = [&] {
        std::vector<std::string> shown;
        inChild<Dialog>(
            [&](Dialog&, test::WindowDriver& d) {
                for (const char* g : {"feudalism", "confederation", "dictatorship", "imperium", "democracy",
                         "federation", "unification", "galactic_unification"})
                    if (d.checked(button(g)))
                        shown.emplace_back(g);
            },
            Dialog::kCancel);
        pageDriver.click(CCivilizations::kAbilities);
        return shown;
    };
    const int player = page->currentRecord();
    ASSERT_GE(player, 0);
    const std::vector<std::string> governmentBefore = shownGovernments();
    ASSERT_EQ(governmentBefore.size(), 1u);
    // Both options are picked to differ from the current government, so each store really changes
    // it.
    const char* imperial = governmentBefore[0] == "imperium" ? "dictatorship" : "imperium";
    const char* second = governmentBefore[0] == "democracy" ? "feudalism" : "democracy";
    const QStringList before = snapshot(*page);

    storeGovernment(imperial);
    ASSERT_FALSE(state.image == original);
    const SaveImage afterFirst = state.image;
    const QStringList shownAfterFirst = snapshot(*page);
    EXPECT_NE(shownAfterFirst, before);
    // The page's other-points figure must match what `summarize` computes from the image after the
    // store.
    EXPECT_EQ(pageDriver.text(CCivilizations::kOtherPoints),
        QString::number(civilizations::summarize(state.image, player).otherPoints));

    // Undo after a second change comes back to the first.
    storeGovernment(second);
    ASSERT_FALSE(state.image == afterFirst);
    // The first undo must bring back the image, every control and the dialog's checked government
    // exactly as they were after the first store.
    QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
    pageDriver.settle();
    EXPECT_TRUE(state.image == afterFirst);
    expectSameControls(snapshot(*page), shownAfterFirst);
    EXPECT_EQ(shownGovernments(), std::vector<std::string>{imperial});

    // The second undo returns all the way to the starting image and controls.
    QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
    pageDriver.settle();
    EXPECT_TRUE(state.image == original) << "undo restores every byte";
    expectSameControls(snapshot(*page), before);
    EXPECT_EQ(shownGovernments(), governmentBefore);
}

// A lane blocked or freed in the lanes dialog and taken back by undo: the image is
// as before and the dialog, opened again, lists every lane as before.
TEST_P(InputPaths, UndoTakesBackALaneAndTheLanesDialogListsItAsBefore)
{
    dismiss.stop();
    // Only star, current and computed are compared for each lane row.
    const auto sameRows = [](const std::vector<galaxy::LaneRow>& a, const std::vector<galaxy::LaneRow>& b) {
        return std::equal(
            a.begin(), a.end(), b.begin(), b.end(), [](const galaxy::LaneRow& x, const galaxy::LaneRow& y) {
                return x.star == y.star && x.current == y.current && x.computed == y.computed;
            });
    };
    int tried = 0;
    // The first pass blocks a free lane and the second frees a blocked one. Each pass looks for
    // the first system in use, not a black hole, that has a lane in the needed state.
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "freeing a blocked lane" : "blocking a free lane");
        // A system with a lane as the case needs.
        int star = -1;
        for (int s = 0; s < galaxy::kMaxStars && star < 0; ++s) {
            if (!StarRecord::inUse(original, s) || galaxy::starView(original, s).blackHole())
                continue;
            for (const galaxy::LaneRow& lane : galaxy::laneRows(original, s))
                if (lane.current == blocked)
                    star = s;
        }
        // A save with no such lane skips that pass. `tried` must still be above 0 at the end.
        if (star < 0)
            continue;
        ++tried;
        std::unique_ptr<ui::Page> page = open(rowNamed("CGalaxy"));
        auto& galaxyPage = static_cast<CGalaxy&>(*page);
        test::WindowDriver pageDriver(galaxyPage);
        galaxyPage.select(star); // a system's row is its index
        const QStringList shownBefore = snapshot(galaxyPage);
        // Opens the lanes dialog, copies its rows and row texts, and cancels it.
        const auto listed = [&] {
            std::vector<galaxy::LaneRow> rows;
            QStringList names;
            inChild<CGalaxy_Lanes>(
                [&](CGalaxy_Lanes& lanes, test::WindowDriver&) {
                    rows = lanes.rows();
                    for (int r = 0; r < lanes.rowCount(CGalaxy_Lanes::kLanes); ++r)
                        names << lanes.rowText(CGalaxy_Lanes::kLanes, r);
                },
                CGalaxy_Lanes::kCancel);
            pageDriver.click(CGalaxy::kLanesButton);
            return std::make_pair(rows, names);
        };
        const auto [rowsBefore, namesBefore] = listed();
        ASSERT_FALSE(rowsBefore.empty());
        inChild<CGalaxy_Lanes>(
            [&](CGalaxy_Lanes& lanes, test::WindowDriver& d) {
                for (int r = 0; r < lanes.rowCount(CGalaxy_Lanes::kLanes); ++r) {
                    // A row's data is the lane's index into `rows()`, so the check reads the state
                    // of the lane that was clicked.
                    const std::int64_t i = lanes.rowData(CGalaxy_Lanes::kLanes, r);
                    if (lanes.rows()[static_cast<std::size_t>(i)].current == blocked) {
                        // A click at (175, 10) within the row toggles the lane; the loop breaks
                        // after the first lane in the needed state.
                        d.clickRow(CGalaxy_Lanes::kLanes, r, QPoint(175, 10));
                        EXPECT_NE(lanes.rows()[static_cast<std::size_t>(i)].current, blocked);
                        break;
                    }
                }
                d.click(CGalaxy_Lanes::kOk);
            },
            CGalaxy_Lanes::kCancel);
        pageDriver.click(CGalaxy::kLanesButton);
        ASSERT_FALSE(state.image == original) << "the dialog wrote the lane";
        EXPECT_FALSE(sameRows(listed().first, rowsBefore)) << "the dialog shows the lane written";

        // One undo must restore the image, the dialog's lanes and their texts, and every control
        // of the galaxy page.
        QTest::keyClick(page.get(), Qt::Key_Z, Qt::ControlModifier);
        pageDriver.settle();
        EXPECT_TRUE(state.image == original);
        const auto [rowsAfter, namesAfter] = listed();
        EXPECT_TRUE(sameRows(rowsAfter, rowsBefore)) << "the lanes list is as before";
        EXPECT_EQ(namesAfter, namesBefore);
        expectSameControls(snapshot(galaxyPage), shownBefore);
    }
    EXPECT_GT(tried, 0) << "the save has a system with lanes";
}

// A deletion on a page whose records it lists: what the page shows after it is the
// record the next edit changes, not the record that moved into the deleted place.
TEST_P(InputPaths, AfterADeletionTheNextEditLandsOnTheRecordShown)
{
    // For each page: pick list row 1, delete it, then either rename the record now shown or delete
    // it too. Afterwards every other record must be unchanged, and the shown one renamed or freed.
    const struct {
        const char* page;
        int list;                                              // where the user chooses the record
        int remove;                                            // the button that deletes it
        std::vector<std::string> (*records)(const SaveImage&); // what the page names each record by; empty: free
        int nameWindow; // the window of the name field (0: the page), or -1: the next edit is another deletion
        int nameId;
    } rows[] = {
        {"CGalaxy", CGalaxy::kSystems, CGalaxy::kRemove,
            [](const SaveImage& image) {
                std::vector<std::string> names;
                for (int s = 0; s < galaxy::kMaxStars; ++s)
                    names.push_back(
                        StarRecord::inUse(image, s) ? record<StarRecord>(image, s).text(StarRecord::kName) : "");
                return names;
            },
            0, CGalaxy::kName},
        {"CShips", CShips::kShipList, CShips::kRemove,
            [](const SaveImage& image) {
                std::vector<std::string> names;
                for (int s = 0; s < ShipRecord::kLayout.capacity; ++s)
                    names.push_back(
                        ShipRecord::inUse(image, s) ? record<ShipRecord>(image, s).text(ShipRecord::kName) : "");
                return names;
            },
            CShips_Design::kTemplate, CShips_Design::kName},
        {"CColonies", CColonies::kColonies, CColonies::kDelete,
            [](const SaveImage& image) {
                std::vector<std::string> names;
                for (int c = 0; c < ColonyRecord::kLayout.capacity; ++c)
                    names.push_back(
                        ColonyRecord::inUse(image, c) ? planetName(image, colonies::planetOf(image, c)) : "");
                return names;
            },
            -1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        const PageRow& pageRow = rowNamed(row.page);
        std::unique_ptr<ui::Page> page = open(pageRow);
        test::WindowDriver driver(*page);
        // At least three rows, so the deleted row 1 has a record after it that may move.
        ASSERT_GE(page->rowCount(row.list), 3);
        // The second record goes: every record after it may be renumbered.
        driver.pick(row.list, 1);
        const int chosen = page->currentRecord();
        ASSERT_GE(chosen, 0);
        driver.click(row.remove);
        driver.settle();
        ASSERT_FALSE(state.image == original) << "the record was deleted";
        const std::vector<std::string> afterDeletion = row.records(state.image);
        const int shown = page->currentRecord();
        ASSERT_GE(shown, 0) << "the page shows a record";
        // The shown record must be in use; a free slot has an empty name.
        ASSERT_FALSE(afterDeletion[static_cast<std::size_t>(shown)].empty()) << "the record shown is in use";
        // A system's row holds its row, which is its index; the other lists hold the record.
        ASSERT_GE(page->currentRow(row.list), 0);
        EXPECT_EQ(page->rowData(row.list, page->currentRow(row.list)), shown) << "the list marks the record shown";
        const QString name = ui::fromCp1252(afterDeletion[static_cast<std::size_t>(shown)]);
        if (row.nameWindow >= 0) {
            // 0 is the page itself; any other number is the companion with that layout number.
            ui::Window* window = row.nameWindow == 0 ? page.get() : windowNumbered(*page, row.nameWindow);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->text(row.nameId), name) << "the name field shows the record shown";
            test::WindowDriver(*window).replaceText(row.nameId, QStringLiteral("Neuname"));
            driver.click(page->commands().ok);
        } else {
            // The colonies list names each row ending with the planet's name, so the row shown
            // must end with it.
            EXPECT_TRUE(page->rowText(row.list, page->currentRow(row.list)).endsWith(name)) << "the row names it";
            driver.click(row.remove);
        }
        const std::vector<std::string> afterEdit = row.records(state.image);
        ASSERT_EQ(afterEdit.size(), afterDeletion.size());
        for (std::size_t i = 0; i < afterEdit.size(); ++i) {
            // Records other than the shown one must keep their names. The shown one must be
            // renamed to "Neuname", or freed (empty name) when the next edit was a deletion.
            if (static_cast<int>(i) != shown)
                EXPECT_EQ(afterEdit[i], afterDeletion[i]) << "record " << i << " is not the one shown";
            else
                EXPECT_EQ(afterEdit[i], row.nameWindow >= 0 ? "Neuname" : "") << "the record shown";
        }
    }
}

// Range's upper bound is exclusive, so this runs slots 1 to kSlotCount inclusive.
INSTANTIATE_TEST_SUITE_P(DemoSaves, InputPaths, ::testing::Range(1, demo::kSlotCount + 1));

} // namespace
} // namespace kesr
