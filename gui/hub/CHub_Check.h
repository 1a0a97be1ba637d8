#pragma once

#include "hub/EditorState.h"
#include "hub/Check.h"
#include "ui/Dialog.h"

namespace kesr {

// The consistency check of the open save: every finding with its severity, the
// record it concerns in words and what is wrong; "Reparieren" applies the safe
// repairs as one step, which "Rückgängig" (or Ctrl+Z in the hub) takes back as
// long as the bytes it changed stand as it left them.
class CHub_Check final : public ui::Dialog {
    Q_OBJECT
public:
    enum : int {
        kFindingsGroup = 2711,
        kRecordHeader = 2712,
        kFindingHeader = 2713,
        kFindings = 2714,
        kCounts = 2715,
        kRepairsGroup = 2716,
        kRepairState = 2717,
        kRepairs = 2718,
        kRepair = 2719,
        kUndo = 2720,
        kClose = 2721,
    };
    static constexpr int kTemplate = 271;
    // Row data of the row that says the save is sound.
    static constexpr int kSoundRow = -1;

    // `lastRepair` is the hub's: the step the undo button takes back.
    CHub_Check(ui::Context& context, EditorState& state, RepairStep& lastRepair, QWidget* parent);

    const CheckReport& report() const { return m_report; }

protected:
    void onClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;

private:
    void showReport();
    void showRepairs();
    void repair();
    void undo();
    void paintFinding(QPainter& painter, const QRect& row, int index, ui::RowState state) const;

    EditorState& m_state;
    RepairStep& m_lastRepair;
    CheckReport m_report;
};

} // namespace kesr
