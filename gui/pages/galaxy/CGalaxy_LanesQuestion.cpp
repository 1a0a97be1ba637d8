/*
 * Ends with the pressed button's id, so the caller compares it with kRecompute, kReleaseAll or
 * kLeave. Closing the window gives kLeave.
 */
#include "pages/galaxy/CGalaxy_LanesQuestion.h"

namespace kesr {

CGalaxy_LanesQuestion::CGalaxy_LanesQuestion(ui::Context& context, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    setCancelCode(kLeave);
}

void CGalaxy_LanesQuestion::onClick(int id)
{
    if (id == kRecompute || id == kReleaseAll || id == kLeave)
        finish(id);
}

} // namespace kesr
