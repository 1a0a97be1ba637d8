// The floor of the cold-start timing for a program that shows text: a Qt Widgets
// application with one dialog holding a label and a ten-row list, started the same
// way as the editor. It pays the font set-up any window with text pays.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>

#include "QuitWhenShown.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QuitWhenShown::installIfAsked();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Spielstände"));
    auto* label = new QLabel(QStringLiteral("Spielstände:"), &dialog);
    label->setGeometry(8, 146, 200, 18);
    auto* list = new QListWidget(&dialog);
    list->setGeometry(8, 166, 500, 254);
    for (int n = 1; n <= 10; ++n)
        list->addItem(QStringLiteral("%1  Spielstand %1").arg(n));
    dialog.resize(516, 460);
    dialog.show();
    return application.exec();
}
