/*
 * Runs a template as a modal dialog: finish commits any pending field before ending it, while
 * cancel ends it at once with the cancel code.
 */
#include "ui/Dialog.h"

namespace kesr::ui {

Dialog::Dialog(Context& context, int templateNumber, QWidget* parent)
    : Window(context, templateNumber, parent)
{
}

int Dialog::exec() { return runModal(); }

void Dialog::finish(int code)
{
    commitPending();
    endModal(code);
}

bool Dialog::interceptClick(int id)
{
    if (id != kCommandCancel)
        return false;
    endModal(m_cancelCode);
    return true;
}

} // namespace kesr::ui
