#include "hub/Pages.h"

#include "hub/COverview.h"
#include "pages/civilizations/CCivilization.h"

namespace kesr {

bool hasPage(int button)
{
    switch (button) {
    case COverview::kCivilizations:
        return true;
    default:
        return false;
    }
}

int runPage(int button, ui::Context& context, EditorState& state, QWidget* hub)
{
    switch (button) {
    case COverview::kCivilizations: {
        CCivilization page(context, state, hub);
        return page.run();
    }
    default:
        return 1;
    }
}

} // namespace kesr
