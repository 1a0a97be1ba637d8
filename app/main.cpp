#include <QApplication>
#include <QLabel>

#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "ui/Texts.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const kesr::ProgramPaths paths
        = kesr::programPathsFor(QCoreApplication::applicationFilePath().toStdString());
    kesr::LanguageTable texts;
    texts.build(kesr::countLanguages(paths.languageFile));
    texts.loadLanguage(paths.languageFile,
        kesr::defaultLanguageIndex(kesr::readDefaultLanguage(paths.languageFile), texts.languageCount()));

    // The chooser and the hub arrive with the window cycle; until then show the title.
    QLabel label(kesr::ui::fromCp1252(texts.text(12)));
    label.setWindowTitle(QStringLiteral("Kessarine - Savegame Editor v0.40(BETA)"));
    label.resize(400, 120);
    label.show();
    if (qEnvironmentVariableIsSet("KESR_SMOKE"))
        return 0;
    return app.exec();
}
