#pragma once

#include <array>
#include <vector>

#include <QImage>

#include "core/Descriptions.h"
#include "pages/civilizations/CivilizationRow.h"
#include "research/ResearchOps.h"
#include "ui/Page.h"

class QPainter;
class QRect;

namespace kesr {

// The research page: the research tree of each civilization with its researched
// and researchable marks, the hyper-advanced levels, the research points and the
// current research.
class CResearch final : public ui::Page {
    Q_OBJECT
public:
    static constexpr int kTemplate = 255;

    // Control ids of the template.
    enum : int {
        kCivilizations = 1413,
        kOk = 1414,
        kApply = 1415,
        kCancel = 1416,
        kResearchAll = 1420,
        kAreaResearched = 1421,
        kAreaResearchable = 1422,
        kTree = 1424,
        kAreaRestore = 1430,
        kAreaNone = 1431,
        kResearchPoints = 1447,
        kField = 1448,
        kTechnology = 1449,
        kCost = 1450,
        kFilter = 1452,
        kTreeArea = 1460,
        kCreativity = 1461,
        kHyperLevel = 1467,
        kHyperArea = 1469,
        kHyperCost = 1470,
        kCurrentField = 1474,
        kCurrentTechnology = 1475,
        kDescription = 1477,
    };

    // Where the marks of a tree row lie, in pixels from the row's left edge.
    static constexpr int kResearchedColumn = 268;
    static constexpr int kResearchableColumn = 288;
    static constexpr int kMarkWidth = 16;

    explicit CResearch(ui::Workspace& workspace, QWidget* parent = nullptr);

    int selectedPlayer() const { return m_player; }
    int shownArea() const { return m_area; }

protected:
    void onSelect(int id) override;
    void onClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void commitField(int id) override;
    void refresh(const ui::Changes& changes) override;
    void beforeKeep() override;
    bool hasUnkeptChoices() const override;

private:
    // The choices of the current-research combos, kept for each civilization.
    struct Remembered {
        bool stored = false;
        bool changed = false; // the user chose something: OK and Apply store it
        research::Choice choice;
    };

    void loadDescriptions();
    void fillLists();
    bool hasPlayer() const;
    void select(int player);
    void showCivilization();
    void showChoice();
    void fillTechnologies();
    void showCost();
    void showArea(int area);
    void showHyper();
    void describe(int row);
    void clickTree(QPoint pos);
    void areaAction(int id);
    bool choicesPending() const;
    Remembered& remembered();
    QString rangedText(int first, int count, int value) const;

    std::vector<QString> creativityLine(int player) const;
    void drawTreeRow(QPainter& painter, const QRect& row, int index) const;

    int m_player = -1;
    int m_area = 0;
    int m_described = -1; // technology whose description is shown, -1 none
    std::array<Remembered, 8> m_remembered;
    std::vector<research::FieldEntry> m_fields;
    Descriptions m_descriptions;
    CivilizationRow m_rows;
    QImage m_sprites;
};

} // namespace kesr
