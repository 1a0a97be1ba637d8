#pragma once

#include "ui/Page.h"

namespace kesr {

// The colonies page: the galaxy map as last drawn, the names flag and the page
// buttons. Colonies are made, changed and deleted on the other pages.
class CColonies final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 155;

    enum : int {
        kOk = 1822,
        kApply = 1823,
        kCancel = 1824,
        kNames = 1826,
        kMap = 1827,
        kListGroup = 1828,
        kHighlight = 1811,
        kSystems = 1812,
        kPopulation = 1813,
        kBuildings = 1814,
        kProduction = 1815,
        kAuto = 1816,
        kStatistics = 1817,
    };

    explicit CColonies(ui::Workspace& workspace, QWidget* parent = nullptr);

protected:
    void onClick(int id) override;
};

} // namespace kesr
