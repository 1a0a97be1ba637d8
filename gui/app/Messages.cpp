#include "app/Messages.h"

#include "hub/Hub.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

void showMessage(ui::Context& context, QWidget* parent, const Message& m)
{
    ui::MessageRequest request;
    request.text = ui::fromCp1252(m.text(context.texts()));
    request.caption = context.text(m.captionId);
    request.icon = m.icon;
    context.prompt().message(parent, request);
}

} // namespace kesr
