#pragma once

#include <optional>

#include "pages/galaxy/GalaxyOps.h"
#include "pages/galaxy/MapScene.h"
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

    // Control ids of the template.
    static constexpr int kName = 1030;
    static constexpr int kY = 1032;
    static constexpr int kX = 1033;
    static constexpr int kRemove = 1036;
    static constexpr int kAdd = 1037;
    static constexpr int kAuto = 1038;
    static constexpr int kWormhole = 1039;
    static constexpr int kType = 1040;
    static constexpr int kSize = 1041;
    static constexpr int kMap = 1042;
    static constexpr int kSpecialButton = 1043;
    static constexpr int kOk = 1044;
    static constexpr int kCancel = 1045;
    static constexpr int kNames = 1046;
    static constexpr int kPrevious = 1047;
    static constexpr int kNext = 1048;
    static constexpr int kSpecial = 1049;
    static constexpr int kHighlight = 1050;
    static constexpr int kLanesButton = 1051;
    static constexpr int kShowLanes = 1052;
    static constexpr int kSystemCount = 1053;
    static constexpr int kBlackHoleCount = 1054;
    static constexpr int kNebulaCount = 1055;
    static constexpr int kAllCount = 1056;
    static constexpr int kRelative = 1058;
    static constexpr int kAdjustPartner = 1059;
    static constexpr int kApply = 1060;
    static constexpr int kSystems = 1061;
    static constexpr int kPlayerFlags = 1063;
    static constexpr int kTypeLabel = 1069;
    static constexpr int kFactor = 1089;
    static constexpr int kChangeSize = 1090;
    static constexpr int kSizeText = 1091;

    explicit CGalaxy(ui::Workspace& workspace, QWidget* parent = nullptr);
    ~CGalaxy() override;

    int selectedRow() const { return m_row; }
    const galaxy::LaneList& laneList() const { return m_lanes; }
    // Selects a row as the list, the map and the arrows do.
    void select(int row);

protected:
    void onClick(int id) override;
    void onSelect(int id) override;
    void commitField(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void onRowClick(int id, int row, QPoint inRow) override;
    void refresh(const ui::Changes& changes) override;
    void beforeKeep() override;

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
    bool m_ready = false;
};

} // namespace kesr
