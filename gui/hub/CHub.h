#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include <QString>
#include <QTimer>

#include "hub/Hub.h"
#include "hub/Changes.h"
#include "hub/Check.h"
#include "hub/Search.h"
#include "ui/Window.h"
#include "ui/Workspace.h"

class QFileSystemWatcher;
class QPainter;
class QRect;

namespace kesr {

// The editor hub: the summary of the open save, the pages, saving, the language,
// export and import.
class CHub final : public ui::Window {
    Q_OBJECT
public:
    enum : int {
        kOverviewGroup = 1016,
        kFirstSummary = 1023, // 1023..1028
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
        kSearchLabel = 1032,
        kSearchField = 1033,
        kSearchList = 1034,
    };
    enum : int {
        kMenuSave = 141,
        kMenuSaveAs = 142,
        kMenuEnd = 143,
        kMenuInfo = 144,
        kMenuBackups = 146,
        kMenuCheck = 145,
        kMenuChanges = 150,
        kMenuCompare = 151,
        kMenuScript = 152,
        kMenuExport = 165,
        kMenuImport = 166,
        kMenuFind = 147,
        kMenuLanguage = 10000, // + language number
    };
    static constexpr int kTemplate = 101;
    static constexpr int kLanguageMenu = 1;

    explicit CHub(ui::Workspace& workspace);
    ~CHub() override;

    // Runs the hub's loop: 1 back to the chooser, 2 to end, 3 at the end of the session.
    int run();
    // The exchange file the editor was started on: run() opens its import at once
    // (the parts to import are chosen as always; the file dialog is left out).
    void importOnOpen(const QString& file);

    void refreshSummary();
    // The title: the save's name, the file and Qt's mark of unsaved changes.
    void showTitle();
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
    // The search: the hits the list shows for the field's text, and opening one.
    const std::vector<search::Hit>& hits() const { return m_hits; }
    bool searchListShown() const;
    void openHit(int row);

protected:
    void onClick(int id) override;
    bool interceptClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    bool onShortcut(int key, Qt::KeyboardModifiers modifiers) override;
    void onEdit(int id) override;
    void onDoubleClick(int id) override;

private:
    void buildLanguageMenu();
    void applyLanguageTexts();
    // Draws the map of the save as opened (or reloaded) into the shared surfaces, once.
    void renderGalaxyMap();
    void openPage(int button, std::optional<RecordId> at = std::nullopt);
    void focusSearch();
    // Finds the field's text again; `keepRow` keeps the chosen row where it was
    // (the image or the language changed, not the text).
    void updateSearch(bool keepRow = true);
    void showSearchList(bool on);
    bool searchKey(const ui::InputEvent& input);
    void drawHit(QPainter& painter, const QRect& row, int index, bool selected) const;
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
    void showOpeningNotice();
    void exportData();
    void importData(const std::optional<QString>& file = std::nullopt);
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
    QTimer m_recheck; // a save is written in pieces: look once the writing has settled
    DiskChange m_notice = DiskChange::None;
    QString m_openingNotice; // what the opening check said in the help bar
    // The last repairs of the check window or the last import, which Ctrl+Z takes
    // back while their bytes stand.
    RepairStep m_lastRepair;
    // Values taken over from another save and scripts applied, each one step.
    std::vector<HubStep> m_steps;
    std::optional<QString> m_importOnOpen;
    std::vector<search::Hit> m_hits;
    QWidget* m_saveParent = nullptr; // where the save's questions appear
    bool m_mapDue = true;            // the shared map does not show the save as opened yet
};

} // namespace kesr
