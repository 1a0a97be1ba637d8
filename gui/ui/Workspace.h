#pragma once

#include "hub/EditorState.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"

namespace kesr::ui {

// What every window of the editor works in: the language and prompt, the editor
// state with the save image, and the shared surfaces of the galaxy map. One lives
// for the whole run; windows keep a reference to it.
struct Workspace {
    Context& context;
    EditorState& state;
    MapSurfaces& surfaces;
};

} // namespace kesr::ui
