/*
 * Declares a ui::Page subclass built on template kTemplate, whose control ids are listed in the
 * enum. It overrides the page's hooks for selection, clicks, raw input, list row clicks, field
 * commits, refresh and beforeKeep. Its private helpers fill combos, show the chosen leader and
 * skills, and draw list rows and a portrait strip. The chosen leader index, strip position and
 * hovered row are kept as plain fields, together with the location index list, descriptions and
 * two images.
 */
#pragma once

#include <vector>

#include <QImage>

#include "core/Descriptions.h"
#include "leaders/LeaderOps.h"
#include "ui/Page.h"

class QPainter;
class QRect;

namespace kesr {

// The leaders page: every ship officer and colony leader of the game with name,
// title, profession, rank, portrait, skills, status, employer, hire cost, turns
// and the ship or system they serve on, and the employer's totals.
class CLeaders final : public ui::Page {
    Q_OBJECT
public:
    // Template id of the page; the control ids below belong to this template.
    static constexpr int kTemplate = 256;

    // Control ids of the template.
    enum : int {
        kOk = 1478,
        kApply = 1479,
        kCancel = 1480,
        kLeaderGroup = 1481,
        kSkills = 1485,
        kDescription = 1486,
        kNameLabel = 1487,
        kName = 1488,
        kTitleLabel = 1489,
        kTitle = 1490,
        kProfessionLabel = 1491,
        kProfession = 1492,
        kRankLabel = 1493,
        kRank = 1494,
        kPortraitLabel = 1495,
        kReleaseAll = 1496,
        kStatusLabel = 1497,
        kStatus = 1498,
        kEmployerLabel = 1499,
        kEmployer = 1500,
        kHireCostLabel = 1501,
        kHireCost = 1502,
        kHireCostUnit = 1503,
        kTurnsLabel = 1504,
        kTurns = 1505,
        kTurnsUnit = 1506,
        kLocationLabel = 1507,
        kLocation = 1508,
        kLeaders = 1509,
        kOverviewEmployerLabel = 1510,
        kOverviewEmployer = 1511,
        kOverviewOfficersLabel = 1512,
        kOverviewOfficers = 1513,
        kOverviewColonyLeadersLabel = 1514,
        kOverviewColonyLeaders = 1515,
        kOverviewGroup = 1516,
        kPortraitScroll = 1517,
        kPortraitStrip = 1518,
        kExperience = 1519,
        kAllSkills = 1520,
        kNoSkills = 1521,
        kSkillGroup = 1522,
        kSkillCountsFrame = 1523,
        kSkillCounts = 1524,
        kRestoreSkills = 1525,
        kExperienceLabel = 1526,
        kDescriptionGroup = 1527,
    };

    explicit CLeaders(ui::Workspace& workspace, QWidget* parent = nullptr);

    // Returns m_leader unchanged, so it reads -1 until select has stored a leader.
    int selectedLeader() const { return m_leader; }
    bool openAt(RecordId record) override;
    // Reads m_position, which starts at 0 and is the strip position scrollStripTo works with.
    int stripPosition() const { return m_position; }

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void onRowClick(int id, int row, QPoint inRow) override;
    void commitField(int id) override;
    void refresh(const ui::Changes& changes) override;
    void beforeKeep() override;

private:
    bool hasLeader() const;
    void select(int leader);
    void showLeader();
    void fillRanks(int profession);
    void fillLocations();
    void fillEmployers();
    void applyEnabling(int status);
    void showSkills();
    void showOverview(int employer);
    void drawStrip();
    void scrollStripTo(int position);
    void hoverSkill(int row);
    QString rangedText(int first, int count, int value) const;

    // Row painters for the leader and skill lists; const, so drawing reads page state without
    // changing it.
    void drawLeader(QPainter& painter, const QRect& row, int leader, bool selected) const;
    void drawSkill(QPainter& painter, const QRect& row, int index, bool selected) const;

    // -1 until a leader is selected.
    int m_leader = -1;
    int m_position = 0;
    // -1 while no skill row is hovered; hoverSkill receives the row.
    int m_hoveredRow = -1;
    std::vector<int> m_locationIndices;
    Descriptions m_descriptions;
    QImage m_portraits;
    QImage m_sprites;
};

} // namespace kesr
