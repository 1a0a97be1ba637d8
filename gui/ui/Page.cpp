#include "ui/Page.h"

#include "core/ImageOps.h"
#include "ui/Context.h"

namespace kesr::ui {

Page::Page(Context& context, EditorState& state, int templateNumber, QWidget* parent)
    : Window(context, templateNumber, parent)
    , m_state(state)
    , m_backup(state.image)
    , m_checksum(checksum(state.image))
{
}

int Page::run()
{
    show();
    raise();
    activateWindow();
    const int code = runLoop(kPageLoop);
    hide();
    return code;
}

void Page::setSaveTitle(int textId)
{
    setTitle(context().format(textId, {saveName(image())}));
}

void Page::onPageCommand(int, Notify) {}
void Page::beforeKeep() {}

void Page::onCommand(int id, Notify notify)
{
    // A command queued before the page closed must not undo what closing did.
    if (m_closed)
        return;
    if (id == m_commands.ok)
        keepAndClose();
    else if (id == m_commands.apply)
        apply();
    else if (id == m_commands.cancel)
        restoreAndClose();
    else if (id == kCommandCancel)
        askBeforeClosing();
    else
        onPageCommand(id, notify);
}

void Page::keepAndClose()
{
    commitPending();
    beforeKeep();
    finish();
}

void Page::apply()
{
    commitPending();
    beforeKeep();
    m_backup = image();
}

void Page::restoreAndClose()
{
    image() = m_backup;
    finish();
}

void Page::askBeforeClosing()
{
    commitPending();
    if (checksum(image()) == m_checksum) {
        restoreAndClose();
        return;
    }
    const Answer answer = context().ask(this, m_commands.questionText, m_commands.questionCaption, {},
        Buttons::YesNoCancel, Icon::Warning, Answer::Yes);
    if (answer == Answer::Yes)
        keepAndClose();
    else if (answer == Answer::No)
        restoreAndClose();
}

void Page::finish()
{
    m_closed = true;
    postQuit();
}

} // namespace kesr::ui
