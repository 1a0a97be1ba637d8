/*
 * Window-based dialog that asks which parts of an exchange file to import. The four part boxes
 * start checked, and each click copies a box's state into the choice. The modal loop ends with kOk
 * for OK or the command OK, and with kCancel for Abbrechen or the command cancel; choose() turns
 * that code into a choice or none.
 */
#include "hub/COverview_Import.h"

namespace kesr {

COverview_Import::COverview_Import(ui::Context& context, QWidget* parent)
    : ui::Window(context, kTemplate, parent)
{
    for (int id : {kLeaders, kCivilizations, kAbilities, kResearch})
        setChecked(id, true);
}

std::optional<ImportChoice> COverview_Import::choose()
{
    // A choice only when the modal loop ended with kOk.
    return runModal() == kOk ? std::optional<ImportChoice>(m_choice) : std::nullopt;
}

void COverview_Import::onCommand(int id, ui::Notify notify)
{
    // Only clicks count; other notifications from the same controls are ignored.
    if (notify != ui::Notify::Clicked)
        return;
    switch (id) {
    case kLeaders:
        m_choice.leaders = checked(id);
        break;
    case kCivilizations:
        m_choice.civilizations = checked(id);
        break;
    case kAbilities:
        m_choice.abilities = checked(id);
        break;
    case kResearch:
        m_choice.research = checked(id);
        break;
    case kOk:
    case kCommandOk:
        endModal(kOk);
        break;
    case kCancel:
    case kCommandCancel:
        endModal(kCancel);
        break;
    default:
        break;
    }
}

} // namespace kesr
