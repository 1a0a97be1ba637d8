/*
 * Builds the test window from template 9000 through a context with a scripted prompt, fills its
 * controls by id with sample data, and saves a grab of it as a PNG in the build folder. The window
 * is filled first and the driver is made last, so the grab shows every control already populated.
 * The only check is that the saved picture has the window's size.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "gui/BuildPath.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "gui/WindowDriver.h"
#include "ui/Context.h"
#include "ui/Window.h"

namespace kesr::ui {
namespace {

TEST(Screenshot, TheTestWindowRendersEveryControl)
{
    test::ScriptedPrompt prompt;
    Context context(test::builtinTexts(), &prompt);
    Window window(context, 9000);
    window.setTitle(context.format(32, {std::string("Testspiel")}));
    window.setText(1023, QStringLiteral("1.234.567"));
    window.setText(1000, QStringLiteral("255"));
    window.setText(1001, QStringLiteral("Größe"));
    for (int n = 0; n < 10; ++n)
        window.addRow(1010, QString(), n);
    // Paints each row of this list: rows are inset one pixel on the left and two on the right, and
    // selected rows turn light cyan. The number is 1-based and padded to two digits, so index 0
    // reads "01:", and the fourth row (index 3) shows as empty.
    window.setRowPainter(1010, [](QPainter& painter, const QRect& row, int index, RowState state) {
        painter.fillRect(row.adjusted(1, 0, -2, 0), state.selected ? QColor(221, 255, 255) : Qt::white);
        painter.setPen(state.selected && state.focus ? Qt::blue : Qt::black);
        painter.drawText(row.topLeft() + QPoint(5, 18), QStringLiteral("%1:").arg(index + 1, 2, 10, QLatin1Char('0')));
        painter.drawText(row.topLeft() + QPoint(25, 18),
            index == 3 ? QStringLiteral("<Leer>") : QStringLiteral("Spiel %1").arg(index + 1));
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
    const QString path = QDir(kesr::test::buildPath("")).filePath(QStringLiteral("ui-template-9000.png"));
    ASSERT_TRUE(driver.grab(path)) << path.toStdString();
    const QImage image(path);
    EXPECT_EQ(image.size(), window.size());
}

} // namespace
} // namespace kesr::ui
