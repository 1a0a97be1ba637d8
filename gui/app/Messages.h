#pragma once

class QWidget;

namespace kesr {

struct Message;

namespace ui {
class Context;
}

// Shows a message of the model (text and caption from the language table) as a plain OK box.
void showMessage(ui::Context& context, QWidget* parent, const Message& message);

} // namespace kesr
