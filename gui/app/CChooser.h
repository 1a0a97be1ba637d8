#pragma once

#include "ui/Window.h"
#include "ui/Workspace.h"

class QMenu;
class QMimeData;

namespace kesr {

// The save-slot chooser: the game's folder, its ten slots, and any file.
class CChooser final : public ui::Window {
    Q_OBJECT
public:
    enum : int {
        kFolder = 1000,
        kSlots = 1001,
        kBrowse = 1002,
        kOpen = 1003,
        kOpenFile = 1004,
        kFolderLabel = 1005,
        kSlotsLabel = 1006,
        kPicture = 1008,
    };
    static constexpr int kTemplate = 100;

    explicit CChooser(ui::Workspace& workspace);

    // Runs the chooser's loop: 1 when a save was read (the hub opens next), 2 to end, 3 at the end of the session.
    int run();

    // Re-reads the folder field; the list is refilled only when the folder really changed.
    void rereadFolder();
    // When the folder listed holds no save, lists the player's copy of the demo game
    // instead (made at the first offer), if a demo game is shipped beside the program.
    void offerDemo();
    // Reads the save given on the command line or dropped on the window, as "Datei öffnen" does.
    bool openFile(const QString& path);
    // A single local file dropped on the window opens as "Datei öffnen" would; false for anything else.
    bool openDropped(const QMimeData& data);
    // The context menu of slot row `row` ("Sicherungen..."), owned by the caller.
    QMenu* slotMenu(int row);
    // The backups window for slot row `row`; the list is read again afterwards.
    void showBackups(int row);

protected:
    void onClick(int id) override;
    void onSelect(int id) override;
    bool interceptClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fillSlots();
    void selectionChanged();
    void openSelectedSlot();
    void browse();
    void chooseFile();
    std::filesystem::path slotFile(int row) const;
    void paintRow(QPainter& painter, const QRect& row, int index, ui::RowState state);

    EditorState& m_state;
    std::string m_listedFolder; // the folder text last listed
    bool m_handedOver = false;  // a save was read; the loop is ending
};

} // namespace kesr
