#pragma once

#include <filesystem>
#include <vector>

#include <QTimer>

#include "hub/Hub.h"
#include "hub/Changes.h"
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
        kMenuChanges = 147,
        kMenuCompare = 148,
        kMenuScript = 149,
        kMenuExport = 165,
        kMenuImport = 166,
        kMenuLanguage = 10000,  // + language number
    };
    static constexpr int kTemplate = 101;
    static constexpr int kLanguageMenu = 1;

    explicit COverview(ui::Workspace& workspace);

    // Runs the hub's loop: 1 back to the chooser, 2 to end, 3 at the end of the session.
    int run();

    void refreshSummary();
    // Looks at the open file on disk and shows in the help bar whether someone else
    // changed it; the file-system watch calls it, tests may too.
    DiskChange checkDisk();
    DiskChange diskNotice() const { return m_notice; }

    // "Änderungen anzeigen" (Ctrl+D): the window of the changes since the file was read or
    // saved; a double click on a row opens the record's page, and the window comes back after it.
    void showChanges();
    // "Mit Spielstand vergleichen" with a file already chosen.
    void compareWith(const std::filesystem::path& file);
    // "Skript ausführen" with a file already chosen: the preview, and the result on "Anwenden".
    void runScriptFile(const std::filesystem::path& file);
    // The steps of the comparison and script windows that Ctrl+Z takes back, the last one first.
    const std::vector<HubStep>& steps() const { return m_steps; }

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
    void saveAs();
    void afterSave(SaveOutcome outcome, const std::optional<Message>& error);
    void showBackups();
    void watchFile();
    void showDiskNotice(DiskChange change);
    void exportData();
    void importData();
    void changeLanguage(int n);
    void checkSave();
    void undoRepair();
    void chooseAndCompare();
    void chooseAndRunScript();
    void openPageAt(const std::string& table, int index);
    void showUnsaved();

    ui::Workspace& m_workspace;
    EditorState& m_state;
    QFileSystemWatcher* m_watch = nullptr;
    QTimer m_recheck;  // a save is written in pieces: look once the writing has settled
    DiskChange m_notice = DiskChange::None;
    // The last repairs of the check window, which Ctrl+Z takes back while their bytes stand.
    RepairStep m_lastRepair;
    // Values taken over from another save and scripts applied, each one step.
    std::vector<HubStep> m_steps;
};

} // namespace kesr
