#pragma once

#include <vector>

#include "ui/Page.h"

namespace kesr {

// Where the current ship is and how it travels, beside the ships page: its
// system, map position, flight status, fleet speed, flight time and navigator.
class CShips_Navigation final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 263;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kX = 1590,
        kY = 1592,
        kFlightTime = 1604,
        kFlightTimeLabel = 1605,
        kTurnsLabel = 1606,
        kNavigatorLabel = 1607,
        kGroup = 1610,
        kSystemLabel = 1633,
        kSystem = 1634,
        kPositionLabel = 1635,
        kWidth = 1636,
        kHeight = 1637,
        kStatusLabel = 1638,
        kStatus = 1639,
        kSpeedLabel = 1640,
        kSpeed = 1641,
        kNavigator = 1642,
    };

    explicit CShips_Navigation(ui::Page& page);

    // Shows the dialog beside the page, or hides it with its field stored.
    void reload() override;

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onSelect(int id) override;
    void onClick(int id) override;
    void commitField(int id) override;

private:
    void load();
    void fillSystems();

    std::vector<int> m_statusTexts;
};

} // namespace kesr
