#pragma once

class QWidget;

namespace kesr {

struct EditorState;

namespace ui {
class Context;
}

// Whether the hub button `button` has a page to open.
bool hasPage(int button);

// Creates the page of hub button `button`, runs its loop and destroys it.
// Returns the page's code: 1 when it was closed, 0 when the session is ending.
int runPage(int button, ui::Context& context, EditorState& state, QWidget* hub);

} // namespace kesr
