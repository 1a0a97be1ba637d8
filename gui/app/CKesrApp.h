#pragma once

#include <optional>
#include <string_view>

#include <QString>

#include "hub/EditorState.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr {

// The whole run: start-up, then the chooser and the hub in turn until one of them ends the program.
class CKesrApp {
public:
    explicit CKesrApp(std::string_view programPath);

    // The window cycle. With a save file it opens that file first and goes straight to the hub;
    // with an exchange file it says so, and the hub opens its import once a save is chosen.
    // Returns 0; the end of the session ends the cycle too.
    int run(const std::optional<QString>& saveFile = std::nullopt);

    EditorState& state() { return m_state; }
    ui::Context& context() { return m_context; }
    ui::MapSurfaces& surfaces() { return m_surfaces; }
    ui::Workspace& workspace() { return m_workspace; }

    // One turn of each window, for the cycle and for tests.
    int runChooser();
    int runHub();

private:
    EditorState m_state;
    ui::Context m_context;
    ui::MapSurfaces m_surfaces;
    ui::Workspace m_workspace{m_context, m_state, m_surfaces};
    std::optional<QString> m_pendingImport;
};

} // namespace kesr
