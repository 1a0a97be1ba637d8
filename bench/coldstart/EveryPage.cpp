// The editor's resident memory at work: the program starts as the editor does (as the
// editor program given first on the command line, beside its language file), opens
// the save given second in the hub, and presses each of the hub's page buttons once,
// as a user does: the hub hides while the page shows, and each page closes as soon as
// it has painted. Then it ends. bench/coldstart.sh reads its peak resident
// memory from the system and sets it beside the text dialog's plus one save image;
// the program itself prints what it holds once every page has closed again (Linux).
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/CKesrApp.h"
#include "hub/CHub.h"
#include "hub/Hub.h"
#include "hub/Pages.h"
#include "ui/Page.h"
#include "ui/Resources.h"

namespace {

// Closes every page once it has painted, as a user who only looks at it.
class ClosePagesWhenShown final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* page = qobject_cast<kesr::ui::Page*>(watched); page && page->isWindow())
                QTimer::singleShot(0, page, [page] { page->close(); });
        return false;
    }
};

// The "VmRSS:" line of /proc/self/status, or nothing where there is none.
std::string residentNow()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return line;
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    kesr::ui::useProgramStyle();
    if (argc < 3)
        return 2;
    kesr::CKesrApp app(argv[1]);
    if (kesr::openSaveFile(app.state(), argv[2]))
        return 1;
    kesr::CHub hub(app.workspace());
    hub.show();
    ClosePagesWhenShown closer;
    application.installEventFilter(&closer);
    for (const kesr::PageEntry& entry : kesr::pageTable()) {
        auto* button = qobject_cast<QAbstractButton*>(hub.item(entry.button));
        if (!button)
            return 1;
        // The hub paints before each press, as it does for the user between pages.
        QApplication::processEvents();
        button->click();
    }
    if (const std::string resident = residentNow(); !resident.empty())
        std::printf("after every page: %s\n", resident.c_str());
    return 0;
}
