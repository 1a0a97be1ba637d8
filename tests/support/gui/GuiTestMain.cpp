#include <gtest/gtest.h>

#include <QApplication>

#include "ui/Context.h"
#include "ui/Window.h"

// Window tests need one application object for the whole run. A window that names
// a control its template lacks, or a text the table lacks, fails the test.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kesr::ui::setMissingIdHandler([](int templateNumber, int id) {
        ADD_FAILURE() << "window " << templateNumber << " names control " << id << ", which its template lacks";
    });
    kesr::ui::setMissingTextHandler([](int id) { ADD_FAILURE() << "text " << id << " is not in the language table"; });
    return RUN_ALL_TESTS();
}
