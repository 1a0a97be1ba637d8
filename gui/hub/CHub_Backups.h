#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "hub/Backups.h"
#include "ui/Dialog.h"

namespace kesr {

// The backups of one save, newest first, with the name, star date and money each
// holds; the chosen one is written back over the save (the file as it was is
// backed up first, so the restore shows up in the list and can be undone).
// Opened from the chooser's slot rows and from the hub's file menu; for the hub's
// open save the image is read again from the restored file.
class CHub_Backups final : public ui::Dialog {
    Q_OBJECT
public:
    enum : int {
        kLabel = 2701,
        kList = 2702,
        kRestore = 2703,
        kClose = 2704,
        kCompare = 2705,
    };
    static constexpr int kTemplate = 270;

    CHub_Backups(
        ui::Context& context, EditorState& state, std::filesystem::path save, bool isOpenSave, QWidget* parent);

    // Whether a backup was written back while the window was open.
    bool restored() const { return m_restored; }
    const std::vector<BackupRow>& rows() const { return m_rows; }
    // The backup "Vergleichen" chose (the dialog ends with kCompare); offered for the hub's open save only.
    const std::optional<std::filesystem::path>& compareFile() const { return m_compareFile; }

protected:
    void onClick(int id) override;
    void onSelect(int id) override;
    bool onInput(const ui::InputEvent& input) override;

private:
    void fill();
    void restoreSelected();
    void paintRow(QPainter& painter, const QRect& row, int index, ui::RowState state);

    EditorState& m_state;
    std::filesystem::path m_save;
    bool m_isOpenSave;
    bool m_restored = false;
    std::vector<BackupRow> m_rows;
    std::optional<std::filesystem::path> m_compareFile;
};

} // namespace kesr
