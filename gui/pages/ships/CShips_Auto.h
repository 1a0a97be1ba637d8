#pragma once

#include "ui/Page.h"

namespace kesr {

// Changes many ships at once beside the ships page: a filter picks the ships,
// from/to rules change design, owner, builder and crew, the damage rows set what
// remains of each part; or every picked ship is removed. It does not follow the
// current ship.
class CShips_Auto final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 265;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kShipGroup = 1614,
        kApply = 1615,
        kStateGroup = 1620,
        kRemove = 1762,
        kPickLabel = 1763,
        kFilter = 1764,
        kFirstPercentButton = 1771, // structure, armour, shield, computer, drive
        kFirstPointsButton = 1776,
        kFirstPercent = 1781,
        kPictureBox = 1798,
        kPicture = 1805,
        kFirstNoChange = 1821,
        kFirstPoints = 1826,
    };
    // From and to lists of the rows hull, drive, armour, shield, computer, owner, builder, crew.
    static constexpr int kFromLists[8] = {1799, 1800, 1801, 1802, 1803, 1617, 1619, 1804};
    static constexpr int kToLists[8] = {1813, 1814, 1815, 1816, 1817, 1818, 1819, 1820};

    explicit CShips_Auto(ui::Page& page);

protected:
    void follow(int record) override;
    void onClick(int id) override;
    void onSelect(int id) override;

private:
    void fillLists();
    void reset();
    void applyEnabling();
    void applyChanges();
    void removeShips();
};

} // namespace kesr
