#pragma once

#include "ships/ShipOps.h"
#include "ui/Page.h"

namespace kesr {

// The weapon editor: weapon, count, arc, ammunition and modifications of one
// weapon slot of the current ship. Being opened or following another ship
// changes nothing; only the user's own choices here do.
class CShips_WeaponEditor final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 266;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kCount = 1741,
        kWeapon = 1742,
        kArc = 1743,
        kAmmunition = 1744,
        kFirstModification = 1745, // 1745..1758
        kDescription = 1761,
    };

    explicit CShips_WeaponEditor(ui::Page& page);

    // Points the editor at slot `slot` of the current ship and shows it.
    void openSlot(int slot);
    int slot() const { return m_slot; }

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onSelect(int id) override;
    void onClick(int id) override;
    void commitField(int id) override;

private:
    void load(bool fields);
    bool hasShip() const;

    int m_slot = 0;
    ships::Remembered m_remembered;
    int m_rememberedShip = -1; // the ship m_remembered was taken from
};

} // namespace kesr
