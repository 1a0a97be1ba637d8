#pragma once

#include <vector>

#include "ships/ShipOps.h"
#include "ui/Page.h"

class QPainter;
class QRect;

namespace kesr {

// The current ship's properties beside the ships page: name, type, hull, drive,
// armour, shield, computer, owner, builder, commander, crew, picture and cost.
class CShips_Design final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 261;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kGroup = 1595,
        kNameLabel = 1602,
        kName = 1603,
        kHullLabel = 1604,
        kHull = 1605,
        kDriveLabel = 1606,
        kDrive = 1607,
        kArmourLabel = 1608,
        kArmour = 1609,
        kShieldLabel = 1610,
        kShield = 1611,
        kComputerLabel = 1612,
        kComputer = 1613,
        kOwnerLabel = 1614,
        kOwner = 1615,
        kBuilderLabel = 1616,
        kBuilder = 1617,
        kCommanderLabel = 1618,
        kCommander = 1619,
        kExperience = 1620,
        kExperienceLabel = 1621,
        kCrewLabel = 1622,
        kCrew = 1623,
        kTypeLabel = 1624,
        kType = 1625,
        kPicture = 1626,
        kPictureLabel = 1627,
        kBuildCost = 1628,
        kBuildCostLabel = 1629,
        kPictureHint = 1630,
        kAutoHire = 1631,
    };

    explicit CShips_Design(ui::Page& page);

    // Shows the dialog beside the page, or hides it with its field stored.
    void reload() override;

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onSelect(int id) override;
    void onClick(int id) override;
    void commitField(int id) override;

private:
    void load(bool fields);
    void fillCrew();
    void fillCommanders();
    void showHint();
    bool hasShip() const;
    void drawCommander(QPainter& painter, const QRect& row, int index, bool selected) const;

    bool m_bonus = false;
    bool m_crewFilled = false;
    std::vector<ships::CommanderEntry> m_commanders;
};

} // namespace kesr
