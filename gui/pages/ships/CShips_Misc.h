#pragma once

#include "ui/Page.h"

namespace kesr {

// The current ship's design date (as a turn with its year), just-completed mark
// and computer player's mission type, beside the ships page.
class CShips_Misc final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 262;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kGroup = 1599,
        kDateLabel = 1647,
        kTurn = 1649,
        kYear = 1651,
        kMissionLabel = 1653,
        kMission = 1655,
        kJustCompletedLabel = 1657,
        kJustCompleted = 1659,
    };

    explicit CShips_Misc(ui::Page& page);

    // Shows the dialog beside the page, or hides it with its field stored.
    void reload() override;

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onClick(int id) override;
    void commitField(int id) override;

private:
    void load();
};

} // namespace kesr
