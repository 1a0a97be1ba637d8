#pragma once

#include "ui/Dialog.h"

namespace kesr {

// Asked when the star systems page keeps its changes after systems or black
// holes moved: free every lane, work the marked ones out again, or leave them.
class CGalaxy_LanesQuestion final : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 253;

    // Control ids of the template; the dialog ends with the id of the button pressed.
    enum : int {
        kRecompute = 1069,
        kReleaseAll = 1211,
        kLeave = 1212,
    };

    CGalaxy_LanesQuestion(ui::Context& context, QWidget* parent);

protected:
    void onClick(int id) override;
};

} // namespace kesr
