#pragma once

#include <cstdint>

#include <QImage>

#include "pages/civilizations/CivilizationRow.h"
#include "ui/Page.h"

namespace kesr {

// The diplomacy page: for the selected civilization, its standing with each of
// the others in seven slots (relation, treaty, spies and their mission, whether
// it ignores them) and its defensive agents. The treaties dialog opens beside it.
class CDiplomacy final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 258;

    // Control ids of the template. Slot 0 has ids of its own; slot s = 1..6 counts
    // from kSlotBase + kSlotStride * (s - 1) in the order of SlotRole.
    enum : int {
        kCivilizations = 1536,
        kOk = 1537,
        kApply = 1538,
        kCancel = 1539,
        kSpies0 = 1541,
        kRelation0 = 1542,
        kPortrait0 = 1543,
        kSpyIcon0 = 1544,
        kName0 = 1545,
        kTimes0 = 1546,
        kDefensiveIcon = 1547,
        kDefensiveTimes = 1548,
        kMission0 = 1549,
        kTreaty0 = 1550,
        kTreaties0 = 1551,
        kLevel0 = 1552,
        kIgnore0 = 1553,
        kDefensiveAgents = 1554,
        kCivilizationGroup = 1555,
        kRelationsGroup = 1556,
        kSlotBase = 1618,
        kSlotStride = 11,
        kDefensiveLabel = 1840,
        kRemoveAll = 1841,
        kRecallAll = 1842,
    };

    enum class SlotRole { Portrait, SpyIcon, Name, Times, Spies, Relation, Mission, Treaty, Treaties, Level, Ignore };
    static constexpr int kSlotRoles = 11;

    // The control of `role` in slot `slot` (0..6).
    static int slotControl(int slot, SlotRole role);

    explicit CDiplomacy(ui::Workspace& workspace, QWidget* parent = nullptr);

    int selectedPlayer() const { return m_player; }

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    void commitField(int id) override;
    void refresh(const ui::Changes& changes) override;
    void beforeKeep() override;

private:
    struct SlotControl {
        int slot = -1;
        SlotRole role = SlotRole::Portrait;
    };
    static SlotControl slotOfControl(int id);

    void select(int player);
    bool hasPlayer() const;
    void showSlots();
    void showEmptySlot(int slot);
    void setNumber(int id, int value);
    void openTreaties(int slot);
    QImage portrait(int race) const;
    QImage spyIcon(int race) const;

    int m_player = -1;
    CivilizationRow m_rows;
    QImage m_spyIcons;
};

} // namespace kesr
