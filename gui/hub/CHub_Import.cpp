/*
 * Dialog that asks which parts of an exchange file to import. The four part boxes start checked,
 * and each click copies a box's state into the choice. OK or the command OK ends the dialog with
 * kOk, and Abbrechen ends it with kCancel.
 */
#include "hub/CHub_Import.h"

namespace kesr {

CHub_Import::CHub_Import(ui::Context& context, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    // Closing without a button then yields kCancel, which choose() turns into no choice.
    setCancelCode(kCancel);
    for (int id : {kLeaders, kCivilizations, kAbilities, kResearch})
        setChecked(id, true);
}

std::optional<ImportChoice> CHub_Import::choose()
{
    // Only the kOk exit gives a choice. Every other exit code, kCancel included, gives none.
    return exec() == kOk ? std::optional<ImportChoice>(m_choice) : std::nullopt;
}

void CHub_Import::onClick(int id)
{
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
        finish(kOk);
        break;
    case kCancel:
        finish(kCancel);
        break;
    default:
        break;
    }
}

} // namespace kesr
