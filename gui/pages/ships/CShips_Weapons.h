#pragma once

#include "ui/Page.h"

namespace kesr {

// The current ship's eight weapon slots and up to eight special systems, beside
// the ships page; "Anpassen" opens the weapon editor on a slot.
class CShips_Weapons final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 260;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kWeaponsGroup = 1596,
        kSpecialGroup = 1597,
        kFirstWeapon = 1705, // 1705..1712
        kFirstArc = 1713,    // 1713..1720
        kFirstAdjust = 1721, // 1721..1728
        kInfoGroup = 1729,
        kDescription = 1730,
        kFirstSpecial = 1732, // 1732..1739
        kModifications = 1740,
    };

    explicit CShips_Weapons(ui::Page& page);

    void reload() override;
    // Hides the dialog and its weapon editor.
    void dismiss() override;

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onSelect(int id) override;
    void onClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;

private:
    void load();
    void showHover(int id);
    bool hasShip() const;

    int m_hovered = -2;
};

} // namespace kesr
