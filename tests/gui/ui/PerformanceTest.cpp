/*
 * Times building and showing a 100-control window and parsing a bundled JSON template, then saves
 * a picture of template 9000 filled with sample content. largePage builds the 100-control template
 * in memory, and milliseconds turns steady_clock durations into fractional milliseconds. Each
 * timing test runs 15 rounds, sorts them and reports the median to stdout and as gtest properties
 * before checking it against a fixed limit. The screenshot test sets texts, rows, a custom row
 * painter, check states and status-bar parts, then writes a PNG beside the build output and checks
 * its size.
 */
#include <algorithm>
#include <chrono>
#include <iostream>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"
#include "ui/Window.h"

namespace kesr::ui {
namespace {

// A page-sized template: 100 controls in the mix the editor's largest pages use.
Template largePage()
{
    Template layout;
    layout.number = 1;
    layout.titleId = 32;
    layout.size = QSize(760, 560);
    // Ids start at 1100 and rise by one for each control added, because the lambda captures the
    // counter by reference.
    int id = 1100;
    // The returned reference points into layout.controls and lasts only until the next push_back
    // reallocates, so each caller sets its extra fields before calling add again.
    const auto add = [&](ControlKind kind, QRect rect, int textId = -1) -> ControlInfo& {
        ControlInfo info;
        info.id = id++;
        info.kind = kind;
        info.rect = rect;
        info.textId = textId;
        layout.controls.push_back(info);
        return layout.controls.back();
    };
    // The counts add up to the 100 the test asserts: 30 labels, 25 edits, 10 combos, 15 buttons, 8
    // checks, 4 radios, 2 groups, 2 lists, 1 picture, 2 flat checks and 1 status bar. Labels sit
    // three to a row, so n = 4 lands at (258, 32).
    for (int n = 0; n < 30; ++n)
        add(ControlKind::Label, {8 + (n % 3) * 250, 8 + (n / 3) * 24, 110, 18}, 17 + n % 6);
    for (int n = 0; n < 25; ++n)
        add(ControlKind::Edit, {120 + (n % 3) * 250, 8 + (n / 3) * 24, 110, 20}).limit = 10;
    for (int n = 0; n < 10; ++n) {
        ControlInfo& combo = add(ControlKind::Combo, {8 + (n % 5) * 150, 260 + (n / 5) * 30, 140, 24});
        // Only the first two combos are owner-drawn with 20-pixel rows, and only the last one (n
        // == 9) is editable.
        combo.ownerDrawn = n < 2;
        combo.rowHeight = n < 2 ? 20 : 0;
        combo.editable = n == 9;
    }
    for (int n = 0; n < 15; ++n)
        add(ControlKind::Button, {8 + (n % 5) * 150, 330 + (n / 5) * 30, 140, 26}, 23 + n % 10);
    for (int n = 0; n < 8; ++n)
        add(ControlKind::Check, {8 + n * 90, 425, 88, 18}, 17 + n % 6).threeState = n == 0;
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
    ControlInfo& bar = add(ControlKind::StatusBar, {0, 540, 760, 20});
    // The status bar takes Window::kHelpBar as its id in place of its sequential one.
    bar.id = Window::kHelpBar;
    bar.parts = {-100, 0};
    return layout;
}

double milliseconds(std::chrono::steady_clock::duration d)
{
    // A double representation keeps sub-millisecond parts that an integer millisecond cast would
    // drop.
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(Performance, AHundredControlWindowIsReadyWellWithinAFrame)
{
    const Template layout = largePage();
    ASSERT_EQ(layout.controls.size(), 100U);
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    { Window warmUp(context, layout); }  // styles, fonts and the first widgets of each kind

    // created times the constructor alone, and shown times construction plus show() and one event
    // pass.
    std::vector<double> created;
    std::vector<double> shown;
    for (int round = 0; round < 15; ++round) {
        const auto start = std::chrono::steady_clock::now();
        Window window(context, layout);
        const auto built = std::chrono::steady_clock::now();
        window.show();
        // Lets the events posted by show() run before the clock stops.
        QCoreApplication::processEvents();
        const auto done = std::chrono::steady_clock::now();
        created.push_back(milliseconds(built - start));
        shown.push_back(milliseconds(done - start));
    }
    std::sort(created.begin(), created.end());
    std::sort(shown.begin(), shown.end());
    // With 15 sorted samples, index 7 is the middle one, so a single slow round does not move the
    // result.
    const double medianCreated = created[created.size() / 2];
    const double medianShown = shown[shown.size() / 2];
    std::cout << "[ measure  ] 100-control window: created in " << medianCreated << " ms, created and shown in "
              << medianShown << " ms (median of " << created.size() << ")\n";
    // RecordProperty stores both medians in gtest's XML report, including under sanitizers where
    // the limit is skipped.
    RecordProperty("created_ms", std::to_string(medianCreated));
    RecordProperty("shown_ms", std::to_string(medianShown));
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "timings under the sanitizers are not the program's";
#else
    // Only construction time has a limit; the shown time is reported and not checked.
    EXPECT_LT(medianCreated, 20.0);
#endif
}

TEST(Performance, ParsingATemplateTakesAFractionOfAMillisecond)
{
    // The template is read from a Qt resource once, so file I/O stays outside the timed section.
    QFile file(QStringLiteral(":/templates/9000.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto parsed = parseTemplate(json);
        times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        // The assertion runs after the clock stops, so its cost is not part of the measured time.
        ASSERT_TRUE(parsed);
    }
    std::sort(times.begin(), times.end());
    // The control count comes from findTemplate, not from the parsed result.
    std::cout << "[ measure  ] parsing template 9000 (" << findTemplate(9000)->controls.size() << " controls): "
              << times[times.size() / 2] << " ms (median)\n";
    EXPECT_LT(times[times.size() / 2], 5.0);
}

TEST(Screenshot, TheTestWindowRendersEveryControl)
{
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    Window window(context, 9000);
    window.setTitle(context.format(32, {std::string("Testspiel")}));
    window.setText(1023, QStringLiteral("1.234.567"));
    window.setText(1000, QStringLiteral("255"));
    window.setText(1001, QStringLiteral("Größe"));
    // The rows carry empty text because the row painter set below draws their contents.
    for (int n = 0; n < 10; ++n)
        window.addRow(1010, QString(), n);
    window.setRowPainter(1010, [](QPainter& painter, const QRect& row, int index, RowState state) {
        painter.fillRect(row.adjusted(1, 0, -2, 0), state.selected ? QColor(221, 255, 255) : Qt::white);
        painter.setPen(state.selected && state.focus ? Qt::blue : Qt::black);
        // Index 0 is drawn as "01:" and "Spiel 1". Row 3 shows "<Leer>" in place of its name.
        painter.drawText(row.topLeft() + QPoint(5, 18), QStringLiteral("%1:").arg(index + 1, 2, 10, QLatin1Char('0')));
        painter.drawText(row.topLeft() + QPoint(25, 18), index == 3 ? QStringLiteral("<Leer>") : QStringLiteral("Spiel %1").arg(index + 1));
    });
    window.setCurrentRow(1010, 1);
    for (const char* name : {"Vega", "Altair", "Sol"})
        window.addRow(1011, QString::fromLatin1(name));
    window.addRow(1003, QStringLiteral("Eintrag"));
    window.setCurrentRow(1003, 0);
    window.setText(1004, QStringLiteral("50%"));
    window.setChecked(1006, true);
    window.setCheckState(1007, Qt::PartiallyChecked);
    window.setChecked(1012, true);
    window.setCheckState(1019, Qt::Checked);
    window.setCheckState(1021, Qt::PartiallyChecked);
    window.setText(1022, QStringLiteral("Zeile 1\nZeile 2"));
    window.setStatusText(0, context.text(70));
    window.setStatusText(1, QStringLiteral("Teil 2"));
    test::WindowDriver driver(window);
    // KESR_BINARY_DIR must be defined by the build, and the PNG is written there.
    const QString path = QDir(QStringLiteral(KESR_BINARY_DIR)).filePath(QStringLiteral("ui-template-9000.png"));
    ASSERT_TRUE(driver.grab(path)) << path.toStdString();
    const QImage image(path);
    // Reloading the saved file checks that the grab covered the whole window.
    EXPECT_EQ(image.size(), window.size());
}

} // namespace
} // namespace kesr::ui
