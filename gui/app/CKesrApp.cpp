#include "app/CKesrApp.h"

#include <filesystem>
#include <utility>

#include "app/CChooser.h"
#include "app/Messages.h"
#include "hub/CHub.h"
#include "hub/Hub.h"
#include "ui/Resources.h"
#include "ui/Settings.h"

namespace kesr {

namespace {
constexpr int kSwitch = 1;
} // namespace

CKesrApp::CKesrApp(std::string_view programPath)
    : m_context(m_state.texts)
{
    // The language last chosen in the hub, while the language file still has it.
    startUp(m_state, programPath, ui::settings::language());
    m_context.followLanguage();
}

int CKesrApp::runChooser()
{
    int code = 0;
    {
        CChooser chooser(m_workspace);
        code = chooser.run();
    }
    // The chooser's picture is not needed while the hub is open.
    ui::releaseClosedWindowMemory();
    return code;
}

int CKesrApp::runHub()
{
    int code = 0;
    {
        CHub hub(m_workspace);
        if (m_pendingImport)
            hub.importOnOpen(*std::exchange(m_pendingImport, std::nullopt));
        code = hub.run();
    }
    // "Zurück" shows the chooser again: what the hub alone used goes back first.
    ui::releaseClosedWindowMemory();
    return code;
}

int CKesrApp::run(const std::optional<QString>& saveFile)
{
    bool toHub = false;
    if (saveFile && isExchangeFile(saveFile->toStdString())) {
        // An exchange file is imported into the save chosen next.
        showMessage(m_context, nullptr, exchangeFileNotice(saveFile->toStdString()));
        m_pendingImport = saveFile;
    } else if (saveFile) {
        // As "Datei öffnen" would; "Zurück" then shows the chooser on the file's folder.
        if (auto error = openSaveFile(m_state, saveFile->toStdString())) {
            showMessage(m_context, nullptr, *error);
        } else {
            toHub = true;
            m_state.saveFolder = std::filesystem::absolute(saveFile->toStdString()).parent_path().string();
        }
    }
    for (;;) {
        if (!toHub && runChooser() != kSwitch)
            break;
        toHub = false;
        if (runHub() != kSwitch)
            break;
        // The language chosen in the hub stays in force.
        adoptHubLanguage(m_state);
    }
    return 0;
}

} // namespace kesr
