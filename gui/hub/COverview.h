#pragma once

#include <QTimer>

#include "hub/Hub.h"
#include "hub/Check.h"
#include "ui/Window.h"
#include "ui/Workspace.h"

class QFileSystemWatcher;

namespace kesr {


// The editor hub: the summary of the open save, the pages, saving, the language,
// export and import.
class COverview final : public ui::Window {
    Q_OBJECT
public:
    enum : int {
        kOverviewGroup = 1016,
        kFirstSummary = 1023,   // 1023..1028
        kStars = 1007,
        kPlanets = 1030,
        kColonies = 1008,
        kShips = 1010,
        kMisc = 1031,
        kCivilizations = 1009,
        kResearch = 1011,
        kDiplomacy = 1012,
        kLeaders = 1014,
        kPoints = 1013,
        kBack = 1029,
    };
    enum : int {
        kMenuSave = 141,
        kMenuSaveAs = 142,
        kMenuEnd = 143,
        kMenuInfo = 144,
        kMenuBackups = 146,
        kMenuCheck = 145,
        kMenuExport = 165,
        kMenuImport = 166,
        kMenuLanguage = 10000,  // + language number
    };
    static constexpr int kTemplate = 101;
    static constexpr int kLanguageMenu = 1;

    explicit COverview(ui::Workspace& workspace);
    ~COverview() override;

    // Runs the hub's loop: 1 back to the chooser, 2 to end, 3 at the end of the session.
    int run();

    void refreshSummary();
    // The title: the save's name, the file and Qt's mark of unsaved changes.
    void showTitle();
    // Looks at the open file on disk and shows in the help bar whether someone else
    // changed it; the file-system watch calls it, tests may too.
    DiskChange checkDisk();
    DiskChange diskNotice() const { return m_notice; }

protected:
    void onClick(int id) override;
    bool interceptClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    bool onShortcut(int key, Qt::KeyboardModifiers modifiers) override;

private:
    void buildLanguageMenu();
    void applyLanguageTexts();
    void renderGalaxyMap();
    void openPage(int button);
    void leave(int message);
    SaveOutcome save();
    SaveOutcome saveAs();
    void afterSave(SaveOutcome outcome, const std::optional<Message>& error);
    // Saving asked for by a page (Ctrl+S, Ctrl+Shift+S): true when the image changed.
    bool saveForPage(QWidget* page, bool saveAs);
    void showFileNotice(int textId, const std::vector<PlaceholderValue>& args);
    void showBackups();
    void watchFile();
    void showDiskNotice(DiskChange change);
    void exportData();
    void importData();
    void changeLanguage(int n);
    void checkSave();
    void undoRepair();

    ui::Workspace& m_workspace;
    EditorState& m_state;
    QFileSystemWatcher* m_watch = nullptr;
    QTimer m_recheck;  // a save is written in pieces: look once the writing has settled
    DiskChange m_notice = DiskChange::None;
    // The last repairs of the check window or the last import, which Ctrl+Z takes
    // back while their bytes stand.
    RepairStep m_lastRepair;
    QWidget* m_saveParent = nullptr;  // where the save's questions appear
};

} // namespace kesr
