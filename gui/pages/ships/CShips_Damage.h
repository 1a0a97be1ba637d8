#pragma once

#include "ui/Page.h"

namespace kesr {

// The current ship's damage beside the ships page: what remains of structure,
// armour, shield, computer and drive, the intact weapons of each slot, and which
// special systems are ready. "Alles reparieren" undoes every loss at once.
class CShips_Damage final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 264;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kGroup = 1613,
        kRepair = 1640,
        kStructureLabel = 1643,
        kStructure = 1644,
        kStructureMax = 1645,
        kArmourLabel = 1646,
        kArmour = 1648,
        kArmourMax = 1650,
        kShieldLabel = 1652,
        kShield = 1654,
        kShieldMax = 1656,
        kComputerLabel = 1658,
        kComputer = 1660,
        kComputerMax = 1661,
        kDriveLabel = 1662,
        kDrive = 1663,
        kDriveMax = 1664,
        kFirstSpecialBox = 1665,   // 1665..1672
        kFirstSpecialLabel = 1673, // 1673..1680
        kFirstWeaponLabel = 1681,  // 1681..1688
        kFirstIntact = 1689,       // 1689..1696
        kFirstWeaponCount = 1697,  // 1697..1704
    };

    explicit CShips_Damage(ui::Page& page);

    void reload() override;

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onClick(int id) override;
    void commitField(int id) override;
    bool onInput(const ui::InputEvent& input) override;

private:
    void load(bool fields);
    void showSpecialHelp(int entry);
    bool hasShip() const;

    int m_hovered = -2;
};

} // namespace kesr
