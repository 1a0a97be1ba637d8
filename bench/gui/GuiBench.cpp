// Window timings, each next to a plain pass measured in the same run, so that the
// figures read as ratios on a noisy machine: a 100-control window against the same
// controls built by hand with Qt (and against as many bare labels), opening the hub and the civilizations page against copying the
// image, and one field commit through the edit path against one checksum pass.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "DemoGame.h"
#include "hub/EditorState.h"
#include "records/ImageOps.h"
#include "core/Questions.h"
#include "records/StarRecord.h"
#include "hub/CHub.h"
#include "hub/CHub_Changes.h"
#include "hub/Hub.h"
#include "pages/civilizations/CCivilizations.h"
#include "pages/galaxy/CGalaxy.h"
#include "galaxy/GalaxyOps.h"
#include "map/Lanes.h"
#include "pages/planets/CPlanets.h"
#include "planets/PlanetOps.h"
#include "pages/ships/CShips.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"
#include "ui/MapPainter.h"
#include "ui/Context.h"
#include "ui/Resources.h"
#include "ui/MapSurfaces.h"
#include "ui/Template.h"
#include "ui/Window.h"
#include "ui/Workspace.h"

namespace {

using namespace kesr;
using namespace kesr::ui;

// A page-sized template: 100 controls in the mix the editor's largest pages use.
Template largePage()
{
    // Control ids are handed out from 1100 upward in the order of adding, so the first label gets
    // 1100, the id hundredControlWindow looks up. The kinds add up to 100: 30 labels, 25 edits, 10
    // combos, 15 buttons, 8 checks, 4 radios, 2 groups, 2 lists, a picture, 2 flat checks and a
    // status bar.
    Template layout;
    layout.number = 1;
    layout.titleId = 32;
    layout.size = QSize(760, 560);
    int id = 1100;
    // The returned reference points into layout.controls and only holds until the next push_back,
    // which may reallocate. So every caller sets its extra fields before it calls add again.
    const auto add = [&](ControlKind kind, QRect rect, int textId = -1) -> ControlInfo& {
        ControlInfo info;
        info.id = id++;
        info.kind = kind;
        info.rect = rect;
        info.textId = textId;
        layout.controls.push_back(info);
        return layout.controls.back();
    };
    // Three columns 250 pixels apart and ten rows 24 apart. For n = 4: column 1, row 1, so x = 258
    // and y = 32. Text ids cycle through 17 to 22.
    for (int n = 0; n < 30; ++n)
        add(ControlKind::Label, {8 + (n % 3) * 250, 8 + (n / 3) * 24, 110, 18}, 17 + n % 6);
    // The edits use the same grid shifted right of the labels; the 25 fill rows 0 to 8, with n =
    // 24 alone in row 8.
    for (int n = 0; n < 25; ++n)
        add(ControlKind::Edit, {120 + (n % 3) * 250, 8 + (n / 3) * 24, 110, 20}).limit = 10;
    // Two rows of five combos. Only the first two are owner-drawn with 20-pixel rows, and only the
    // last one is editable.
    for (int n = 0; n < 10; ++n) {
        ControlInfo& combo = add(ControlKind::Combo, {8 + (n % 5) * 150, 260 + (n / 5) * 30, 140, 24});
        combo.ownerDrawn = n < 2;
        combo.rowHeight = n < 2 ? 20 : 0;
        combo.editable = n == 9;
    }
    for (int n = 0; n < 15; ++n)
        add(ControlKind::Button, {8 + (n % 5) * 150, 330 + (n / 5) * 30, 140, 26}, 23 + n % 10);
    for (int n = 0; n < 8; ++n)
        add(ControlKind::Check, {8 + n * 90, 425, 88, 18}, 17 + n % 6).threeState = n == 0;
    // Only the first radio starts a group, so all four belong to one group.
    for (int n = 0; n < 4; ++n)
        add(ControlKind::Radio, {8 + n * 90, 450, 88, 18}, 20).groupStart = n == 0;
    add(ControlKind::Group, {4, 250, 752, 70}, 16);
    add(ControlKind::Group, {4, 420, 752, 50}, 16);
    ControlInfo& list = add(ControlKind::List, {380, 475, 180, 60});
    list.ownerDrawn = true;
    list.rowHeight = 21;
    add(ControlKind::List, {570, 475, 180, 60}).sorted = true;
    add(ControlKind::Picture, {8, 475, 180, 60}).bitmap = 149;
    add(ControlKind::FlatCheck, {200, 480, 16, 16});
    add(ControlKind::FlatCheck, {220, 480, 16, 16});
    // The status bar keeps the help-bar id instead of the id add gave it. That skipped id is the
    // last one, so no other control's id moves.
    ControlInfo& bar = add(ControlKind::StatusBar, {0, 540, 760, 20});
    bar.id = Window::kHelpBar;
    bar.parts = {-100, 0};
    return layout;
}

// Fields are built in declaration order. context is made from state.texts, and workspace from
// context, state and surfaces, so reordering these members would hand unbuilt objects on.
// texts.build runs in the body, after context already exists.
struct Setup {
    EditorState state;
    Context context{state.texts};
    MapSurfaces surfaces;
    Workspace workspace{context, state, surfaces};
    SaveImage demo;

    // demo stays untouched as the pristine save; the benchmarks reset state.image from it before
    // they use the shared state.
    Setup()
    {
        state.texts.build(2);
        demo = demo::makeDemoSave(1);
        state.image = demo;
    }
};

// One Setup is shared by every benchmark in the run. It is built on the first call, which happens
// inside a benchmark, so after main has created the QApplication that widgets need.
Setup& setup()
{
    static Setup instance;
    return instance;
}

// The labels are children of the dialog, so each iteration's dialog deletes all 100 of them when
// it leaves scope, and that teardown is timed too.
void bareWidgets(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        for (int n = 0; n < 100; ++n)
            new QLabel(QStringLiteral("x"), &dialog);
        benchmark::DoNotOptimize(dialog.children().size());
    }
}
BENCHMARK(bareWidgets)->Unit(benchmark::kMillisecond);

// The fair anchor of the template window: the same controls of the same kinds, with
// the same texts, geometry and settings, created by hand with plain Qt widgets and
// connected as a hand-written dialog would connect them.
void handBuiltWindow(benchmark::State& state)
{
    const Template layout = largePage();
    const Context& context = setup().context;
    const QImage picture = bitmap(149);
    int clicks = 0;
    // A fresh dialog is built and torn down each iteration, matching the Window the template
    // benchmark builds.
    for (auto _ : state) {
        QDialog dialog;
        dialog.setWindowTitle(context.text(layout.titleId));
        // A new button group starts whenever there is none yet or a radio is marked as a group
        // start. With largePage's four radios that gives exactly one group.
        QButtonGroup* radios = nullptr;
        for (const ControlInfo& info : layout.controls) {
            // A text id of -1 means the control has no text, so no lookup is done.
            const QString text = info.textId >= 0 ? context.text(info.textId) : QString();
            QWidget* widget = nullptr;
            switch (info.kind) {
            case ControlKind::Label:
                widget = new QLabel(text, &dialog);
                break;
            case ControlKind::Edit: {
                auto* edit = new QLineEdit(&dialog);
                edit->setMaxLength(info.limit);
                // The lambdas capture clicks by reference and never run here, since nothing sends
                // input. The DoNotOptimize after the loop keeps the counter, and with it the
                // connections, alive.
                QObject::connect(edit, &QLineEdit::textEdited, &dialog, [&clicks] { ++clicks; });
                widget = edit;
                break;
            }
            case ControlKind::Combo: {
                auto* combo = new QComboBox(&dialog);
                combo->setEditable(info.editable);
                QObject::connect(combo, &QComboBox::activated, &dialog, [&clicks] { ++clicks; });
                widget = combo;
                break;
            }
            case ControlKind::Button: {
                auto* button = new QPushButton(text, &dialog);
                QObject::connect(button, &QPushButton::clicked, &dialog, [&clicks] { ++clicks; });
                widget = button;
                break;
            }
            case ControlKind::Check: {
                auto* check = new QCheckBox(text, &dialog);
                check->setTristate(info.threeState);
                QObject::connect(check, &QCheckBox::clicked, &dialog, [&clicks] { ++clicks; });
                widget = check;
                break;
            }
            case ControlKind::Radio: {
                auto* radio = new QRadioButton(text, &dialog);
                if (!radios || info.groupStart)
                    radios = new QButtonGroup(&dialog);
                radios->addButton(radio);
                QObject::connect(radio, &QRadioButton::clicked, &dialog, [&clicks] { ++clicks; });
                widget = radio;
                break;
            }
            case ControlKind::Group:
                widget = new QGroupBox(text, &dialog);
                break;
            case ControlKind::List: {
                auto* list = new QListWidget(&dialog);
                list->setSortingEnabled(info.sorted);
                QObject::connect(list, &QListWidget::itemSelectionChanged, &dialog, [&clicks] { ++clicks; });
                widget = list;
                break;
            }
            case ControlKind::Picture: {
                auto* label = new QLabel(&dialog);
                label->setPixmap(QPixmap::fromImage(picture));
                widget = label;
                break;
            }
            case ControlKind::FlatCheck: {
                auto* button = new QToolButton(&dialog);
                button->setCheckable(true);
                QObject::connect(button, &QToolButton::clicked, &dialog, [&clicks] { ++clicks; });
                widget = button;
                break;
            }
            case ControlKind::StatusBar:
                widget = new QStatusBar(&dialog);
                break;
            // largePage has no scroll bars. This case builds nothing, so widget stays null and no
            // geometry is set.
            case ControlKind::ScrollBar:
                break;
            }
            if (widget)
                widget->setGeometry(info.rect);
        }
        dialog.setFixedSize(layout.size);
        benchmark::DoNotOptimize(dialog.children().size());
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(handBuiltWindow)->Unit(benchmark::kMillisecond);

// The Window is built from the template and destroyed each iteration; item(1100) is the first
// label.
void hundredControlWindow(benchmark::State& state)
{
    const Template layout = largePage();
    for (auto _ : state) {
        Window window(setup().context, layout);
        benchmark::DoNotOptimize(window.item(1100));
    }
}
BENCHMARK(hundredControlWindow)->Unit(benchmark::kMillisecond);

void imageCopy(benchmark::State& state)
{
    for (auto _ : state) {
        SaveImage copy = setup().demo;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(imageCopy)->Unit(benchmark::kMicrosecond);

void checksumPass(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum(setup().demo));
}
BENCHMARK(checksumPass)->Unit(benchmark::kMicrosecond);

// The image is reset from the demo inside the timed loop, so every hub opens on the same save and
// the cost of that copy is included.
void openHub(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        s.state.image = s.demo;
        CHub hub(s.workspace);
        benchmark::DoNotOptimize(hub.item(CHub::kStars));
    }
}
BENCHMARK(openHub)->Unit(benchmark::kMillisecond);

// The hub preparation runs once, outside the loop, so only constructing and destroying the page is
// timed.
void openCivilizationsPage(benchmark::State& state)
{
    Setup& s = setup();
    s.state.image = s.demo;
    openInHub(s.state);
    for (auto _ : state) {
        CCivilizations page(s.workspace);
        benchmark::DoNotOptimize(page.item(CCivilizations::kTreasury));
    }
}
BENCHMARK(openCivilizationsPage)->Unit(benchmark::kMillisecond);

void commitAField(benchmark::State& state)
{
    Setup& s = setup();
    s.state.image = s.demo;
    openInHub(s.state);
    CCivilizations page(s.workspace);
    page.show();
    QWidget* field = page.item(CCivilizations::kTreasury);
    int n = 0;
    for (auto _ : state) {
        // Keys alternate, starting with Backspace (n = 0) then 1 (n = 1). Each pair removes a
        // character and types one back, so the field's text does not grow over the run.
        QTest::keyClick(field, n++ % 2 ? Qt::Key_1 : Qt::Key_Backspace);
    }
}
BENCHMARK(commitAField)->Unit(benchmark::kMicrosecond);

// The galaxy map: a full render of a 72-system galaxy with names, moving the
// selection marker, and one frame of a drag, against one copy of a map surface.
SaveImage fullGalaxy()
{
    SaveImage image = setup().demo;
    // The save is opened in the hub's state and then taken back from it, so the systems are added
    // to the opened form of the demo.
    openInHub(setup().state);
    image = setup().state.image;
    galaxy::LaneList lanes;
    NoQuestions none;
    // Each pass adds one system and then sets record i. This fills the table from the current
    // count up to kMaxStars. For i = 10 the position is (370, 130), the type 3 and the size 1. The
    // lane list and the no-questions object are local and are thrown away afterwards.
    for (int i = starCount(image); i < galaxy::kMaxStars; ++i) {
        galaxy::addElement(image, galaxy::NewElement::System, "Neues System", lanes, none);
        const RecordRef<StarRecord> star = record<StarRecord>(image, i);
        star.set(StarRecord::kX, static_cast<std::int16_t>((i * 37) % 500));
        star.set(StarRecord::kY, static_cast<std::int16_t>((i * 53) % 400));
        star.set(StarRecord::kStarType, static_cast<std::uint8_t>(i % 7));
        star.set(StarRecord::kStarSize, static_cast<std::uint8_t>(i % 3));
    }
    return image;
}

// Assigning a QImage only shares its data. detach forces the deep copy, and that copy is the cost
// being measured.
void mapSurfaceCopy(benchmark::State& state)
{
    MapSurfaces surfaces;
    surfaces.create();
    for (auto _ : state) {
        surfaces.working = surfaces.plain;
        surfaces.working.image().detach();
        benchmark::DoNotOptimize(surfaces.working.image().constBits());
    }
}
BENCHMARK(mapSurfaceCopy)->Unit(benchmark::kMicrosecond);

// Each iteration redraws the background and then the working map, so both stages of a full render
// are timed together.
void renderFullMapWithNames(benchmark::State& state)
{
    const SaveImage image = fullGalaxy();
    MapSurfaces surfaces;
    surfaces.create();
    for (auto _ : state) {
        renderMapBackground(surfaces, image, true);
        redrawWorkingMap(surfaces, image, {true, -1, 0, false});
        benchmark::DoNotOptimize(surfaces.working.image().constBits());
    }
}
BENCHMARK(renderFullMapWithNames)->Unit(benchmark::kMicrosecond);

// The selection cycles through every row, 0 to kMaxStars - 1, so the marker moves on each call.
void moveSelectionMarker(benchmark::State& state)
{
    Setup& s = setup();
    s.state.image = fullGalaxy();
    CGalaxy page(s.workspace);
    page.show();
    int row = 0;
    for (auto _ : state)
        page.select(row++ % galaxy::kMaxStars);
}
BENCHMARK(moveSelectionMarker)->Unit(benchmark::kMicrosecond);

// The press lands on the first system's marker and a 20-pixel move starts the drag before timing
// begins. If the press did not select row 0, the run is reported as an error instead of timing
// moves that drag nothing.
void dragFrame(benchmark::State& state)
{
    Setup& s = setup();
    s.state.image = fullGalaxy();
    CGalaxy page(s.workspace);
    page.show();
    // Mouse events reach the page as they do while its loop runs.
    Window::Routing routing(page);
    QWidget* map = page.item(CGalaxy::kMap);
    const galaxy::map::Point at = *galaxy::map::markerPosition(s.state.image, 0);
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(at.x, at.y));
    QTest::mouseMove(map, QPoint(at.x + 20, at.y + 20));
    if (page.selectedRow() != 0)
        state.SkipWithError("the press did not take hold of the first system");
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Moves stay inside a 150 by 100 box whose corner is (100, 80), so every timed frame is a
        // drag frame. The release after the loop ends the drag.
        QTest::mouseMove(map, QPoint(100 + n % 150, 80 + n % 100));
    }
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(100, 80));
}
BENCHMARK(dragFrame)->Unit(benchmark::kMicrosecond);

// The demo save with every ship record in use: 500 ships on the list.
SaveImage fullShipTable()
{
    Setup& s = setup();
    s.state.image = s.demo;
    openInHub(s.state);
    SaveImage image = s.state.image;
    // The first listed ship is passed to every newShip call, or -1 when the list is empty. newShip
    // is called until it returns a negative number, taken here as the table being full.
    const std::vector<int> listed = ships::listShips(image, 0);
    const int current = listed.empty() ? -1 : listed.front();
    while (ships::newShip(image, current) >= 0) { }
    return image;
}

// Opening the ships page fills the list of 500 ships, the fleet and the map.
void openShipsPage500(benchmark::State& state)
{
    // The map surfaces are created before the first page, because the page draws a map when it
    // opens.
    Setup& s = setup();
    s.state.image = fullShipTable();
    s.surfaces.create();
    for (auto _ : state) {
        CShips page(s.workspace);
        benchmark::DoNotOptimize(page.listedShips().size());
    }
}
BENCHMARK(openShipsPage500)->Unit(benchmark::kMillisecond);

// Painting the visible rows of the 500-ship list.
void paintShipList500(benchmark::State& state)
{
    Setup& s = setup();
    s.state.image = fullShipTable();
    s.surfaces.create();
    CShips page(s.workspace);
    page.show();
    QWidget* list = page.item(CShips::kShipList);
    // The run is flagged as an error if the table did not reach 500 ships.
    if (page.listedShips().size() != 500)
        state.SkipWithError("the table is not full");
    for (auto _ : state) {
        // grab paints the list into a pixmap each iteration, so only the rows it shows are drawn.
        QImage picture = list->grab().toImage();
        benchmark::DoNotOptimize(picture.bits());
    }
}
BENCHMARK(paintShipList500)->Unit(benchmark::kMicrosecond);

// The full galaxy with no black hole and a planet in every orbit: 72 systems,
// 360 planets.
SaveImage fullPlanets()
{
    // Black holes are turned into type 0 stars before their orbits are filled, and each orbit gets
    // a planet made with the value 3. The check in openPlanetsPageFull expects 360 planets in all.
    SaveImage image = fullGalaxy();
    for (int star = 0; star < planets::kMaxStars; ++star) {
        if (isBlackHole(image, star))
            record<StarRecord>(image, star).set(StarRecord::kStarType, 0);
        for (int orbit = 0; orbit < planets::kOrbits; ++orbit)
            planets::createPlanet(image, star, orbit, 3);
    }
    return image;
}

// Opening the planets page on the full galaxy: list, counts, orbit view and map
// with its highlight; beside it, the plain pass is copying the image (imageCopy).
void openPlanetsPageFull(benchmark::State& state)
{
    Setup& s = setup();
    s.state.image = fullPlanets();
    s.surfaces.create();
    if (planets::galaxyCounts(s.state.image).all != 360)
        state.SkipWithError("the galaxy is not full");
    for (auto _ : state) {
        CPlanets page(s.workspace);
        benchmark::DoNotOptimize(page.selectedPlanet());
    }
}
BENCHMARK(openPlanetsPageFull)->Unit(benchmark::kMillisecond);

// Opening the changes window on the full galaxy (72 systems, 360 planets, 500 ships)
// with every ship changed against the file as read: a name and the structure lost
// on each, 1000 rows in words; beside it, the plain pass is copying the image (imageCopy).
void openChangesEveryShipChanged(benchmark::State& state)
{
    Setup& s = setup();
    SaveImage full = fullPlanets();
    // fullShipTable resets s.state.image to the demo, so the image is set again after that call.
    s.state.image = full;
    SaveImage ships = fullShipTable();
    // The full planet tables with the full ship table.
    std::copy(ships.data() + ShipRecord::kLayout.first,
        ships.data() + ShipRecord::kLayout.first + ShipRecord::kSize * ShipRecord::kLayout.capacity,
        full.data() + ShipRecord::kLayout.first);
    // savedImage is the file as read, the baseline the changes window compares against.
    // state.image gets the edits.
    s.state.savedImage = full;
    s.state.image = full;
    // Each ship gets two changes, structure damage raised by 7 and a new name. With 500 ships that
    // gives the 1000 rows the check after the loop expects.
    for (int ship = 0; ship < ShipRecord::kLayout.capacity; ++ship) {
        auto r = record<ShipRecord>(s.state.image, ship);
        r.set(ShipRecord::kStructureDamage, static_cast<std::int16_t>(r.get(ShipRecord::kStructureDamage) + 7));
        r.setText(ShipRecord::kName, std::string_view("Adler"));
    }
    std::vector<HubStep> steps;
    int rows = 0;
    for (auto _ : state) {
        CHub_Changes window(s.context, s.state, steps, nullptr);
        rows = window.rowCount(CHub_Changes::kList);
        benchmark::DoNotOptimize(rows);
    }
    // The check runs after the loop on the last window's row count.
    if (rows < 1000)
        state.SkipWithError("not every ship changed");
    state.counters["rows"] = rows;
}
BENCHMARK(openChangesEveryShipChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // When QT_QPA_PLATFORM is unset or empty, the offscreen platform is used so the windows need
    // no display. Any value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication must exist before any benchmark runs, because setup() and every window are
    // first built inside the benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
