/*
 * Declares the civilizations page, a ui::Page built from dialog template kTemplate, whose control
 * ids sit in the enum. It overrides the page hooks for selection, clicks, committed fields,
 * refresh and openAt. It keeps the selected player, cached summaries and capital entries, and a
 * CivilizationRow that paints the rows of its list.
 */
#pragma once

#include <vector>

#include "civilizations/CivilizationOps.h"
#include "pages/civilizations/CivilizationRow.h"
#include "ui/Page.h"

class QPainter;
class QRect;

namespace kesr {

// The civilizations page: names, race, leader, flag colour, capital and finances
// of each civilization, with an overview of its fleet, research and command points.
class CCivilizations final : public ui::Page {
    Q_OBJECT
public:
    // Id of the dialog template that the enum's control ids belong to.
    static constexpr int kTemplate = 254;

    // Control ids of the template.
    enum : int {
        kOk = 1219,
        kApply = 1220,
        kCancel = 1221,
        kCivilizations = 1222,
        kCapital = 1223,
        kCivilizationName = 1224,
        kLeaderName = 1225,
        kTreasury = 1226,
        kFreighters = 1227,
        kFlagColour = 1229,
        kPersonality = 1230,
        kObjective = 1231,
        kRace = 1232,
        kAbilities = 1359,
        kMilitaryShips = 1360,
        kCivilianShips = 1361,
        kColonies = 1362,
        kOutposts = 1363,
        kStationPoints = 1364,
        kCommunicationPoints = 1365,
        kOtherPoints = 1366,
        kPointsUsed = 1367,
        kAvailable = 1368,
        kCommunicationLabel = 1369,
        kFood = 1370,
        kMoney = 1371,
        kResearchField = 1372,
        kResearchPoints = 1373,
        kGovernment = 1374,
        kFreeFreighters = 1399,
        kTaxRate = 1400,
    };

    explicit CCivilizations(ui::Workspace& workspace, QWidget* parent = nullptr);

    // Hands out m_player unchanged, so it is -1 while no player is set.
    int selectedPlayer() const { return m_player; }
    bool openAt(RecordId record) override;

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    void commitField(int id) override;
    void refresh(const ui::Changes& changes) override;

private:
    void fillLists();
    void select(int player);
    void summarizeAll();
    void showCivilization(int player);
    QString rangedText(int first, int count, int value) const;
    void fillCapitals();
    void showOverview();
    void showFinances();
    void showTaxRate(int percent);
    void openAbilities(int player);
    bool hasPlayer() const;

    void drawFlagColour(QPainter& painter, const QRect& row, int colour, bool selected) const;

    // -1 stands for no selected civilization.
    int m_player = -1;
    std::vector<civilizations::Summary> m_summaries;
    std::vector<civilizations::CapitalEntry> m_capitals;
    // Holds a reference to this page (CivilizationRow::m_page), so it must not outlive the page.
    CivilizationRow m_rows;
};

} // namespace kesr
