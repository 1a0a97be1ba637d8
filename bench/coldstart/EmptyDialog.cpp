// The baseline of the cold-start timing: a Qt Widgets application that shows one
// empty dialog, started the same way as the editor.
#include <QApplication>
#include <QDialog>

#include "QuitWhenShown.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QuitWhenShown::installIfAsked();
    QDialog dialog;
    dialog.resize(560, 480);
    dialog.show();
    return application.exec();
}
