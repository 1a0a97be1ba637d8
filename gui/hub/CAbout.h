#pragma once

#include "ui/Dialog.h"

namespace kesr {

struct EditorState;

// The info window: program line, version and the release history.
class CAbout final : public ui::Dialog {
    Q_OBJECT
public:
    enum : int { kProgramLine = 3000, kHistory = 3001, kIcon = 3002, kGroup = 3003, kOk = 3004 };
    static constexpr int kTemplate = 251;

    CAbout(ui::Context& context, const EditorState& state, QWidget* parent);

protected:
    void onClick(int id) override;
};

// The release information: History.txt beside the program unless text 2264 says
// "<intern>", else the built-in history.
QString releaseInformation(const EditorState& state);

} // namespace kesr
