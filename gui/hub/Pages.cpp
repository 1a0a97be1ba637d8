#include "hub/Pages.h"

#include "hub/COverview.h"

namespace kesr {

bool hasPage(int button)
{
    switch (button) {
    default:
        return false;
    }
}

int runPage(int button, ui::Context& context, EditorState& state, QWidget* hub)
{
    (void)context;
    (void)state;
    (void)hub;
    switch (button) {
    default:
        return 1;
    }
}

} // namespace kesr
