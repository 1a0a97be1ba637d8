#pragma once

#include <any>
#include <optional>

#include "galaxy/GalaxyOps.h"
#include "map/MapScene.h"
#include "ui/MapPainter.h"
#include "ui/Page.h"
#include "ui/Surface.h"

class QPainter;
class QRect;

namespace kesr {

// The star systems page: the galaxy map, the systems, black holes and nebulae
// with their values, the galaxy size and the statistics.
class CGalaxy final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 146;
    // Where the page opens, relative to the hub's client area.
    static constexpr int kPlaceX = -85;
    static constexpr int kPlaceY = -40;

    // Control ids of the template.
    enum : int {
        kName = 1030,
        kY = 1032,
        kX = 1033,
        kRemove = 1036,
        kAdd = 1037,
        kAuto = 1038,
        kWormhole = 1039,
        kType = 1040,
        kSize = 1041,
        kMap = 1042,
        kSpecialButton = 1043,
        kOk = 1044,
        kCancel = 1045,
        kNames = 1046,
        kPrevious = 1047,
        kNext = 1048,
        kSpecial = 1049,
        kHighlight = 1050,
        kLanesButton = 1051,
        kShowLanes = 1052,
        kSystemCount = 1053,
        kBlackHoleCount = 1054,
        kNebulaCount = 1055,
        kAllCount = 1056,
        kRelative = 1058,
        kAdjustPartner = 1059,
        kApply = 1060,
        kSystems = 1061,
        kPlayerFlags = 1063,
        kTypeLabel = 1069,
        kFactor = 1089,
        kChangeSize = 1090,
        kSizeText = 1091,
    };

    explicit CGalaxy(ui::Workspace& workspace, QWidget* parent = nullptr);
    ~CGalaxy() override;

    int selectedRow() const { return m_row; }
    const galaxy::LaneList& laneList() const { return m_lanes; }
    // Selects a row as the list, the map and the arrows do.
    void select(int row);
    // A system: its row.
    bool openAt(RecordId record) override;

protected:
    void onClick(int id) override;
    void onSelect(int id) override;
    void commitField(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void onRowClick(int id, int row, QPoint inRow) override;
    void refresh(const ui::Changes& changes) override;
    void beforeKeep() override;
    std::any pageState() const override;
    void restorePageState(const std::any& state) override;

private:
    enum class Mode { None, System, BlackHole, Nebula };

    void fillLists();
    void fillWormholes();
    void syncRows();
    void setMode(Mode mode);
    void showElement();
    void showStatistics();
    void showSize();
    void renderMap();
    void redrawMap();
    void moveMarker();
    void showArrow(int id, bool pressed);
    void addElement();
    void removeSelected();
    void applySize();
    // Sets the special of combo entry `entry`; a splinter colony or a hero is
    // picked first, and a cancelled picker changes nothing.
    void setSpecial(int control, int star, int entry);
    void runAutomation();
    void openLanes();
    bool mapInput(const ui::InputEvent& input);
    void dragTo(QPoint mouse);
    ui::MapOverlay overlay() const;

    void drawSystem(QPainter& painter, const QRect& row, int index, bool selected, bool focus) const;
    void drawPlayer(QPainter& painter, const QRect& row, int player, bool selected) const;

    int m_row = -1;
    Mode m_mode = Mode::None;
    bool m_showLanes = false;
    galaxy::LaneList m_lanes;
    ui::Surface m_underMarker;
    std::optional<galaxy::map::Point> m_markerAt;
    std::optional<galaxy::map::Hold> m_hold;
    bool m_dragStarted = false;
    int m_pressedArrow = -1;
};

} // namespace kesr
