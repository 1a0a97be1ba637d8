#pragma once

#include <vector>

#include "planets/PlanetOps.h"
#include "ui/Page.h"
#include "ui/Surface.h"

class QPainter;
class QRect;

namespace kesr {

// The planets page: a filtered list of systems or planets, the galaxy map to
// choose a system, the orbit view of the chosen system and the fields of the
// chosen planet.
class CPlanets final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 154;

    enum : int {
        kBaseFood = 1151,
        kList = 1152,
        kFilter = 1153,
        kOrbitView = 1154,
        kLandscape = 1155,
        kRowCount = 1156,
        kBeltIcon = 1157,
        kGiantIcon = 1158,
        kPlanetIcon = 1159,
        kKind = 1160,
        kSize = 1161,
        kGravity = 1162,
        kMinerals = 1163,
        kSpecial = 1164,
        kClimate = 1165,
        kSoilEnrichment = 1175,
        kListGroup = 1125,
        kAuto = 1126,
        kCopy = 1127,
        kOk = 1128,
        kApply = 1129,
        kCancel = 1130,
        kSystemGroup = 1131,
        kHighlight = 1136,
        kNames = 1137,
        kMap = 1138,
        kBelts = 1139,
        kPlanets = 1141,
        kAll = 1142,
        kGiants = 1143,
    };

    explicit CPlanets(ui::Workspace& workspace, QWidget* parent = nullptr);

    int selectedStar() const { return m_star; }
    int selectedPlanet() const { return m_planet; }
    int selectedOrbit() const { return m_orbit; }
    int listMode() const { return m_mode; }

    // The same as a click: the map at a pixel, the orbit view at a pixel.
    void clickMap(QPoint pixel);
    void clickOrbitView(QPoint pixel);
    // Shows `star` with orbit `orbit` chosen, as a click on the map and the orbit view do.
    void selectOrbit(int star, int orbit);
    // A system, a planet (its system and orbit) or a colony (its planet).
    bool openAt(RecordId record) override;

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void commitField(int id) override;
    void refresh(const ui::Changes& changes) override;

private:
    void showAll();
    void fillCombos();
    void fillList();
    void selectStar(int star, bool moveListRow);
    void selectPlanet(int planet);
    void showPlanet();
    void showStatistics();
    void drawMap();
    void drawOrbitView();
    void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) const;
    void drawSprite(QPainter& painter, QPoint boxTopLeft, const planets::PlanetView& v, bool orbitView) const;
    void selectListRowOfPlanet();
    void runAutomation();
    void runCopy();
    bool planetSelected() const;

    int m_mode = 0;
    int m_star = -1;
    int m_planet = -1;
    int m_orbit = -1;
    std::vector<planets::Row> m_rows;
    ui::Surface m_sheet;
};

} // namespace kesr
