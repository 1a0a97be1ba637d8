/*
 * Starts the editor: names the Qt application, gives it the program's icon and style, installs the
 * start-up timing hook when the environment asks for it, switches settings to the native file,
 * then runs CKesrApp with an optional save path.
 */
#include <optional>

#include <QApplication>
#include <QStringList>

#include "QuitWhenShown.h"
#include "app/CKesrApp.h"
#include "ui/Resources.h"
#include "ui/Settings.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kesr"));
    QApplication::setDesktopFileName(QStringLiteral("kesr"));
    QApplication::setWindowIcon(kesr::ui::programIcon());
    kesr::ui::useProgramStyle();
    QuitWhenShown::installIfAsked();
    kesr::ui::settings::useNativeFile();

    // A save given on the command line opens at once.
    std::optional<QString> saveFile;
    const QStringList args = QApplication::arguments();
    // Only the first argument after the program name is used; any further ones are ignored.
    if (args.size() > 1)
        saveFile = args.at(1);

    kesr::CKesrApp app(QCoreApplication::applicationFilePath().toStdString());
    return app.run(saveFile);
}
