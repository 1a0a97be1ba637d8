#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QString>

#include "civilizations/CivilizationOps.h"
#include "map/SheetLayout.h"
#include "ui/RowStyle.h"

class QFont;
class QPainter;
class QPoint;
class QRect;
class QWidget;

namespace kesr {

namespace ui {
class Context;
class Page;
} // namespace ui

namespace rows {

// Flag colour 0..7 as the civilizations page shows it.
QColor flagColour(int colour);

} // namespace rows

// The race portraits: one cell per race, side by side (art::racePortraitCell).
class RacePortraits {
public:
    static constexpr int kWidth = art::racePortraitCell(0).width;
    static constexpr int kHeight = art::racePortraitCell(0).height;

    RacePortraits();
    // The portrait of `race`; a null image for a race outside the sheet.
    QImage portrait(int race) const;
    // Draws the portrait of `race` with its top left at `at`; nothing for a race outside the sheet.
    void draw(QPainter& painter, QPoint at, int race) const;

private:
    QImage m_sheet;
};

// The texts a page draws its civilization rows with: every page has copies of its own in the table.
struct CivilizationRowTexts {
    int nameState; // "%NAME%%STATE%": leader name and state
    int alive;     // the state of a civilization still in the game
    int defeated;  // " (besiegt)"
    int nameRace;  // "%s (%s)": civilization name and race
    int raceNames; // + race
};

// Where the text lines of a row stand: the first `top` pixels below the row's top, each next `step` lower.
struct CivilizationRowLines {
    int top;
    int step;
};

// The texts of the personality and objective line and the treasury line below the name lines.
struct StandingTexts {
    int personalityObjective; // "%s, %s"
    int personalityNames;     // + personality
    int objectiveNames;       // + objective entry, the human player last
    int treasury;             // "%s MC"
};

// A row of the owner-drawn civilizations combo (74 pixels high) of a page: white, light
// cyan when selected; the flag colour framing the race portrait; the leader name with the
// state, blue or red when defeated; the civilization with its race; then the page's own
// lines in black.
class CivilizationRow {
public:
    // The page's lines below the name lines.
    using MoreLines = std::function<std::vector<QString>(const civilizations::Profile& profile, int player)>;

    // `list` is the combo whose font the rows take.
    CivilizationRow(
        const ui::Page& page, int list, CivilizationRowTexts texts, CivilizationRowLines lines, MoreLines more = {});

    void paint(QPainter& painter, const QRect& row, int player, bool selected) const;

    const RacePortraits& portraits() const { return m_portraits; }

    // Personality with objective, then the treasury with thousands separators.
    static MoreLines standing(const ui::Context& context, StandingTexts texts);

private:
    const ui::Page& m_page;
    int m_list;
    CivilizationRowTexts m_texts;
    CivilizationRowLines m_lines;
    MoreLines m_more;
    RacePortraits m_portraits;
};

} // namespace kesr
