#pragma once

#include <vector>

#include "colonies/ColonyList.h"
#include "ui/Page.h"

class QPainter;
class QRect;

namespace kesr {

// The colonies page: every colony in a list sortable by each column and filtered
// by owner, beside the galaxy map that marks the chosen colony's system. A double
// click opens the planets page at the colony's planet; "Kolonie löschen" deletes
// the chosen colony as the planets page does.
class CColonies final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 155;
    static constexpr int kKindTexts = 432;    // empty, belt, giant, planet
    static constexpr int kClimateTexts = 456; // 10 climates
    // The room a row gives the text of `column` (owner, planet, kind, climate, ships).
    static int cellWidth(int column);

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
        kColonyGroup = 1829,
        kOwnerFilter = 1830,
        kCount = 1831,
        kFirstHeader = 1832, // 1832..1836, one per column
        kColonies = 1837,
        kDelete = 1838,
    };

    explicit CColonies(ui::Workspace& workspace, QWidget* parent = nullptr);

    const std::vector<colonies::ColonyRow>& rows() const { return m_rows; }
    int selectedColony() const;
    int selectedStar() const { return m_star; }
    colonies::Column sortColumn() const { return m_column; }
    bool sortDescending() const { return m_descending; }

    // The same as a click on the map at a pixel.
    void clickMap(QPoint pixel);
    bool openAt(RecordId record) override;

protected:
    void onClick(int id) override;
    void onSelect(int id) override;
    void onDoubleClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void refresh(const ui::Changes& changes) override;

private:
    void fillFilter();
    void fillList(int keepColony);
    void selectRow(int row);
    void drawMap();
    void drawRow(QPainter& painter, const QRect& rect, int index, bool selected) const;
    void openPlanet();
    void deleteSelected();

    std::vector<colonies::ColonyRow> m_rows;
    int m_owner = -1;
    int m_star = -1;
    colonies::Column m_column = colonies::Column::Owner;
    bool m_descending = false;
};

} // namespace kesr
