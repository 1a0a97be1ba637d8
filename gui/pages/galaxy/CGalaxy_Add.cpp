/*
 * Dialog for picking which kind of element to add. The three choice buttons only record that kind
 * in m_choice, and the add button ends the dialog with it. The system choice is checked at the
 * start.
 */
#include "pages/galaxy/CGalaxy_Add.h"

namespace kesr {

CGalaxy_Add::CGalaxy_Add(ui::Context& context, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    setCancelCode(kCancelled);
    setChecked(kSystem, true);
}

void CGalaxy_Add::onClick(int id)
{
    switch (id) {
    case kSystem:
        m_choice = kAddSystem;
        break;
    case kBlackHole:
        m_choice = kAddBlackHole;
        break;
    case kNebula:
        m_choice = kAddNebula;
        break;
    case kAdd:
        finish(m_choice);
        break;
    case kCancel:
        finish(kCancelled);
        break;
    default:
        break;
    }
}

} // namespace kesr
