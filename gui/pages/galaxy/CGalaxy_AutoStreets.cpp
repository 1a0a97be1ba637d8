/*
 * A question dialog that ends with the id of whichever of its three buttons is pressed. Closing it
 * counts as leave.
 */
#include "pages/galaxy/CGalaxy_AutoStreets.h"

namespace kesr {

CGalaxy_AutoStreets::CGalaxy_AutoStreets(ui::Context& context, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    setCancelCode(kLeave);
}

void CGalaxy_AutoStreets::onClick(int id)
{
    if (id == kRecompute || id == kReleaseAll || id == kLeave)
        finish(id);
}

} // namespace kesr
