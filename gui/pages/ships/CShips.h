#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>

#include "ships/ShipOps.h"
#include "ui/Page.h"

class QPainter;
class QRect;

namespace kesr {

// The ships page: the ship list with its filter, the galaxy map with the ships,
// the fleet at the current ship's place, new ships, removal and reset; the design
// dialogs follow the current ship beside it.
class CShips final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 259;

    // Control ids of the template.
    enum : int {
        kSelectAll = 1553,
        kFilter = 1554,
        kShipList = 1555,
        kOk = 1556,
        kApply = 1557,
        kCancel = 1558,
        kShipsGroup = 1560,
        kMap = 1561,
        kFleetGroup = 1562,
        kCount = 1563,
        kViewGroup = 1564,
        kStatisticsGroup = 1565,
        kShowNames = 1567,
        kView = 1568,
        kCivilizationIcon = 1569,
        kAntaranerIcon = 1570,
        kOtherIcon = 1571,
        kCivilizationCount = 1572,
        kAntaranerCount = 1573,
        kOtherCount = 1574,
        kTotalCount = 1575,
        kFleetCount = 1576,
        kFleet = 1577,
        kSelectNone = 1578,
        kCurrentGroup = 1579,
        kShowShips = 1581,
        kProperties = 1582,
        kWeapons = 1583,
        kMisc = 1584,
        kDamage = 1585,
        kReset = 1586,
        kNavigation = 1606,
        kNewShip = 1607,
        kRemove = 1608,
        kAutomate = 1609,
    };

    explicit CShips(ui::Workspace& workspace, QWidget* parent = nullptr);

    int currentShip() const { return m_current; }
    int filterEntry() const { return m_filter; }
    // A ship: the filter that lists it, its row, its fleet.
    bool openAt(RecordId record) override;
    const std::vector<int>& listedShips() const { return m_listed; }
    const ships::FleetMarks& fleetMarks() const { return m_marks; }
    // The icons on the map as drawn last.
    const std::vector<ships::MapIcon>& mapIcons() const { return m_icons; }

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    void onDoubleClick(int id) override;
    void onRowClick(int id, int row, QPoint inRow) override;
    bool onInput(const ui::InputEvent& input) override;
    void refresh(const ui::Changes& changes) override;
    void beforeKeep() override;

private:
    enum class Origin { List, Fleet, Map, Keep };

    void fillFilter();
    void fillView();
    void refill(int keep);
    // The list's rows and count from m_listed.
    void showListed();
    void showCount();
    // The row of `ship` in the list, -1 when it is not listed; the list's current row
    // moves to it when it is.
    int rowOfShip(int ship) const;
    void selectShipRow(int ship);
    void forgetRemovedShips();
    void makeCurrent(int ship, Origin origin);
    void fillFleet();
    void showStatistics();
    void showCurrent();
    void updateReset();
    void renderMap();
    void redrawMap();
    void newShip();
    void removeShip();
    void resetShip();
    void toggleCompanion(int id);
    void dropCompanionFields();
    bool mapInput(const ui::InputEvent& input);

    void drawShipRow(QPainter& painter, const QRect& row, int ship, bool selected, int statusX) const;
    void drawFleetRow(QPainter& painter, const QRect& row, int index) const;
    QImage spriteImage(const ships::Sprite& sprite) const;

    QImage m_sheet;
    int m_filter = 0;
    int m_view = 0;
    bool m_showAll = true;
    std::vector<int> m_listed;
    std::vector<int> m_fleet;
    int m_current = -1;
    ships::FleetMarks m_marks = ships::noFleet();
    ships::Snapshot m_snapshot;
    std::vector<ships::MapIcon> m_icons;
    bool m_ignoreFleetSelect = false;

    // A press on the map: the ship held, where the press was, whether the drag has begun.
    struct Drag {
        int ship = -1;
        QPoint press;
        QPoint last;
        bool begun = false;
    };
    std::optional<Drag> m_drag;
};

} // namespace kesr
