#pragma once

#include "ui/Window.h"

namespace kesr::ui {

// A modal sub-dialog of a page that ends with a numeric result code (32768 and
// upward for the pickers). Escape and the close box end it with the cancel code;
// Enter presses the template's default button only while that button is enabled.
class Dialog : public Window {
    Q_OBJECT
public:
    Dialog(Context& context, int templateNumber, QWidget* parent);

    // Runs the dialog modally and returns the code it ended with.
    int exec() override;
    // Ends the dialog with `code`.
    void finish(int code);
    void setCancelCode(int code) { m_cancelCode = code; }
    int cancelCode() const { return m_cancelCode; }

protected:
    bool interceptClick(int id) override;

private:
    int m_cancelCode = kCommandCancel;
};

} // namespace kesr::ui
