/*
 * Declares a page for editing civilizations. A list shows every civilization; for the selected
 * one, edit fields and lists hold its names, race, personality, objective, flag colour, capital,
 * treasury, tax rate and freighters. Read-only controls beside them show fleet, colony, point,
 * research and finance figures. The selection, cached summaries and capital entries are kept as
 * members, and two painters draw the rows of the civilization list and of the flag colour list.
 */
#pragma once

#include <vector>

#include <QImage>

#include "pages/civilizations/CivilizationOps.h"
#include "ui/Page.h"

// Forward declarations suffice, since the painters take both by reference.
class QPainter;
class QRect;

namespace kesr {

// The civilizations page: names, race, leader, flag colour, capital and finances
// of each civilization, with an overview of its fleet, research and command points.
class CCivilization final : public ui::Page {
    Q_OBJECT
public:
    // The dialog template that the page's controls come from.
    static constexpr int kTemplate = 254;

    // Control ids of the template.
    static constexpr int kOk = 1219;
    static constexpr int kApply = 1220;
    static constexpr int kCancel = 1221;
    static constexpr int kCivilizations = 1222;
    static constexpr int kCapital = 1223;
    static constexpr int kCivilizationName = 1224;
    static constexpr int kLeaderName = 1225;
    static constexpr int kTreasury = 1226;
    static constexpr int kFreighters = 1227;
    static constexpr int kFlagColour = 1229;
    static constexpr int kPersonality = 1230;
    static constexpr int kObjective = 1231;
    static constexpr int kRace = 1232;
    static constexpr int kAbilities = 1359;
    static constexpr int kMilitaryShips = 1360;
    static constexpr int kCivilianShips = 1361;
    static constexpr int kColonies = 1362;
    static constexpr int kOutposts = 1363;
    static constexpr int kStationPoints = 1364;
    static constexpr int kCommunicationPoints = 1365;
    static constexpr int kOtherPoints = 1366;
    static constexpr int kPointsUsed = 1367;
    static constexpr int kAvailable = 1368;
    static constexpr int kCommunicationLabel = 1369;
    static constexpr int kFood = 1370;
    static constexpr int kMoney = 1371;
    static constexpr int kResearchField = 1372;
    static constexpr int kResearchPoints = 1373;
    static constexpr int kGovernment = 1374;
    static constexpr int kFreeFreighters = 1399;
    static constexpr int kTaxRate = 1400;

    explicit CCivilization(ui::Workspace& workspace, QWidget* parent = nullptr);

    // The selected civilization, or -1 while none is.
    int selectedPlayer() const { return m_player; }

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    void commitField(int id) override;
    void refresh(const ui::Changes& changes) override;

private:
    void fillLists();
    void select(int player);
    void showCivilization(int player);
    // Text for value among count consecutive texts starting at first.
    QString rangedText(int first, int count, int value) const;
    void fillCapitals();
    void showOverview();
    void showFinances();
    void showTaxRate(int percent);
    void openAbilities(int player);
    // Whether the selection names a civilization that the save holds.
    bool hasPlayer() const;

    void drawCivilization(QPainter& painter, const QRect& row, int player, bool selected) const;
    void drawFlagColour(QPainter& painter, const QRect& row, int colour, bool selected) const;

    // -1 until a civilization is selected.
    int m_player = -1;
    std::vector<civ::Summary> m_summaries;
    std::vector<civ::CapitalEntry> m_capitals;
    QImage m_portraits;
};

} // namespace kesr
