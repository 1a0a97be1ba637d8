/*
 * Edits the leaders of the save image. Choosing a leader in the owner-drawn list calls select,
 * which points the page at it. showLeader then fills every field and combo, the skill list, the
 * employer overview and the portrait strip from leaders::profile. Each combo, button, click, typed
 * field or strip pick changes the image only through edit(), with an EditKey naming the control
 * and the leader. Hovering a skill shows its description, read once from a file, and beforeKeep
 * runs leaders::cleanUp before changes are kept.
 */
#include "pages/leaders/CLeaders.h"

#include <algorithm>
#include <string>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "civilizations/FlagColours.h"
#include "leaders/LeaderSkills.h"
#include "map/SheetLayout.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

// Texts of the page.
constexpr int kTitleText = 1966;
constexpr int kShipLabelText = 1975;    // "Schiff:"
constexpr int kSystemLabelText = 1974;  // "System:"
constexpr int kWaitingLabelText = 1976; // "Wartet noch:"
constexpr int kArrivalLabelText = 1977; // "Ankunft in:"
constexpr int kQuestionText = 1994;
constexpr int kQuestionCaption = 1995;
constexpr int kCountsText = 1996;   // "O: %i + U: %i = A: %i"
constexpr int kRankNameText = 1997; // "%s %s"
constexpr int kTitleLineText = 1998;
constexpr int kStatusLineText = 1999;
// Each rank block holds leaders::kRanks texts; fillRanks picks the officer block or the colony
// leader block by profession.
constexpr int kOfficerRanks = 2000; // combo entries, with a leading blank
constexpr int kColonyLeaderRanks = 2006;
// showLeader swaps entry 3's text for the assigned-to-system or the assigned-to-ship variant.
constexpr int kStatusEntries = 2012; // dead, available, pool, (assigned), waiting, lost
constexpr int kAssignedToSystem = 2015;
constexpr int kAssignedToShip = 2018;
constexpr int kProfessionEntries = 2019;
constexpr int kNoEmployerText = 2021;
constexpr int kEmployerText = 2022; // " %s, %s"
constexpr int kOverviewEmployerText = 2023;
constexpr int kOfficersText = 2024;
constexpr int kColonyLeadersText = 2025;
constexpr int kLocationText = 2026;
constexpr int kNoLocationText = 2027;
constexpr int kNoOwnerText = 2028;
// The list shows these names, looked up by status combo entry rather than by the raw status.
constexpr int kStatusNames = 2029; // in the list, by combo entry
constexpr int kProfessionNames = 2035;
constexpr int kOfficerRankNames = 2037;
constexpr int kColonyLeaderRankNames = 2042;
constexpr int kHeaderText = 2104;
constexpr int kDescriptionPath = 2117;
constexpr int kDescriptionMissing = 2118;

// A profession byte of 2 or more selects no combo entry and shows no profession name.
constexpr int kProfessions = 2;

// Bitmap 164: portraits in 52 x 62 cells, four to a column; the skill icons in the row at y 248.
constexpr int kPortraitSheet = 164;
// Skill icon n is the 16-pixel square at x 16n on row 248, so icon 3 starts at x 48.
constexpr int kIconRow = 248;
constexpr int kIconSize = 16;
// The check marks of the galaxy sprite sheet.
constexpr int kSpriteSheet = 149;
constexpr QPoint kTickedMark(455, 102);
// The two marks sit side by side, each 15 x 12 pixels.
constexpr QPoint kEmptyMark(470, 102);
constexpr QSize kMarkSize(15, 12);

// The portrait strip: three cells, the leader's own on light blue.
constexpr int kStripWidth = 152;
constexpr int kStripHeight = 67;
constexpr int kStripCells = 3;

constexpr int kSkillRowHeight = 20;
// Clicks count only between x 205 and 230, and between y 1 and 18 inside a 20-pixel row. The mark
// itself is drawn at x 210.
constexpr int kMarkLeft = 205;
constexpr int kMarkRight = 230;

const QColor kProfessionColour(0, 0, 255);
const QColor kSkillSetColour(255, 0, 0);
const QColor kStripColour(143, 143, 255);

QRect portraitCell(int portrait) { return ui::toQRect(art::leaderPortraitCell(portrait)); }

const leaders::SkillRow* skillRow(int profession, int row)
{
    // Returns the profession's row at that index, or null for a negative or too-large index.
    // Callers treat null as no skill.
    const auto rows = leaders::skillRows(profession);
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

} // namespace

QString CLeaders::rangedText(int first, int count, int value) const
{
    // A corrupt byte shows no text rather than an unrelated one.
    const int id = textFor(first, count, value, -1);
    // Any negative id from textFor yields an empty string instead of a context lookup.
    return id < 0 ? QString() : context().text(id);
}

CLeaders::CLeaders(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
    , m_portraits(ui::bitmap(kPortraitSheet))
    , m_sprites(
          workspace.surfaces.sprites.image().isNull() ? ui::bitmap(kSpriteSheet) : workspace.surfaces.sprites.image())
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);

    // Descriptions are read once for the page; hoverSkill only indexes into them.
    m_descriptions = readPageDescriptions(
        state().paths, context().texts(), kDescriptionPath, kDescriptionMissing, leaders::descriptionKeys());

    const ui::Context& ctx = context();
    for (int i = 0; i < leaders::kLeaders; ++i)
        addRow(kLeaders, QString(), i);
    for (int i = 0; i < kProfessions; ++i)
        addRow(kProfession, ctx.text(kProfessionEntries + i), i);
    for (int i = 0; i < leaders::kStatusEntries; ++i)
        addRow(kStatus, ctx.text(kStatusEntries + i), leaders::kStatusByEntry[static_cast<std::size_t>(i)]);
    fillEmployers();
    setCheckState(kAllSkills, Qt::Checked);
    setCheckState(kNoSkills, Qt::Unchecked);
    setCheckState(kRestoreSkills, Qt::PartiallyChecked);

    setRowPainter(kLeaders, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        // A leader row painted in the combo's closed field is never drawn as selected.
        drawLeader(painter, row, index, rowState.selected && !rowState.comboField);
    });
    setRowPainter(kSkills, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        drawSkill(painter, row, index, rowState.selected);
    });
    setCurrentRow(kLeaders, 0);
    // Starts on the first leader, so every field is filled before the page shows.
    select(0);
}

// Every handler that touches a leader checks this first. A list with no current row passes -1
// through select and fails it.
bool CLeaders::hasLeader() const { return m_leader >= 0 && m_leader < leaders::kLeaders; }

void CLeaders::fillEmployers()
{
    const ui::Context& ctx = context();
    clearRows(kEmployer);
    // Row 0 means no employer and has data -1. It is followed by one row per player, with the
    // player number as data, and showLeader finds a player's row by that data.
    addRow(kEmployer, ctx.text(kNoEmployerText), -1);
    const int players = playerCount(image());
    for (int p = 0; p < players; ++p) {
        const civilizations::Profile profile = civilizations::profile(image(), p);
        addRow(kEmployer, ctx.format(kEmployerText, {profile.leaderName, profile.civilizationName}), p);
    }
}

void CLeaders::select(int leader)
{
    // A field still being typed belongs to the leader shown so far.
    setCurrentRecord(leader);
    m_leader = leader;
    // Clearing the hover state and the description keeps the previous leader's skill text from
    // staying on screen.
    m_hoveredRow = -1;
    setText(kDescription, QString());
    if (!hasLeader())
        return;
    const leaders::Profile p = leaders::profile(image(), leader);
    // The strip starts at the leader's portrait, capped at leaders::kLastStripPosition.
    scrollStripTo(std::min(p.portrait, leaders::kLastStripPosition));
    // The skill list returns to its top for each new leader.
    setTopRow(kSkills, 0);
    showLeader();
}

bool CLeaders::openAt(RecordId record)
{
    // Returns false for other subjects and for indexes outside the list. Otherwise it selects and
    // scrolls to the leader as a list click would.
    if (record.subject != Subject::Leader || record.index < 0 || record.index >= rowCount(kLeaders))
        return false;
    setCurrentRow(kLeaders, record.index);
    scrollToRow(kLeaders, record.index);
    select(record.index);
    return true;
}

// Whatever changed, the whole current leader is shown again.
void CLeaders::refresh(const ui::Changes&) { showLeader(); }

void CLeaders::showLeader()
{
    if (!hasLeader())
        return;
    const ui::Context& ctx = context();
    const leaders::Profile p = leaders::profile(image(), m_leader);
    setText(kName, ui::fromCp1252(p.name));
    setText(kTitle, ui::fromCp1252(p.title));
    // A profession byte outside the two entries shows an empty combo.
    setCurrentRow(kProfession, p.profession < kProfessions ? p.profession : -1);
    // Ranks are refilled before the rank is selected, since the rank texts differ by profession.
    fillRanks(p.profession);
    setCurrentRow(kRank, p.level);
    setText(kExperience, QString::number(p.experience));
    // Entry 3 of the status combo is renamed before the status is selected, so an assigned leader
    // reads as assigned to a system or to a ship, by profession.
    setRowText(kStatus, 3, ctx.text(p.profession == leaders::kColonyLeader ? kAssignedToSystem : kAssignedToShip));
    setCurrentRow(kStatus, leaders::statusEntry(p.status));
    // A negative employer selects row 0, no employer; any other employer is found by row data.
    setCurrentRow(kEmployer, p.employer >= 0 ? findRow(kEmployer, p.employer) : 0);
    setText(kHireCost, QString::number(p.hireCost));
    setText(kTurns, QString::number(leaders::shownTurns(p.status, p.turns)));
    fillLocations();
    applyEnabling(p.status);
    showSkills();
    showOverview(p.employer);
    drawStrip();
    // The list row is repainted too, since it shows the rank, name, status and flag colour.
    redrawRows(kLeaders);
}

void CLeaders::fillRanks(int profession)
{
    const int first = profession == leaders::kColonyLeader ? kColonyLeaderRanks : kOfficerRanks;
    clearRows(kRank);
    for (int k = 0; k < leaders::kRanks; ++k)
        addRow(kRank, context().text(first + k), k);
}

void CLeaders::fillLocations()
{
    const ui::Context& ctx = context();
    const leaders::LocationList list = leaders::locations(image(), m_leader);
    clearRows(kLocation);
    m_locationIndices.clear();
    // m_locationIndices mirrors the combo rows, so onSelect can turn a row back into a location
    // index. Entry 0 always shows the no-location text, whatever its name.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const leaders::LocationEntry& entry = list.entries[i];
        addRow(kLocation, i == 0 ? ctx.text(kNoLocationText) : ctx.format(kLocationText, {entry.name}), entry.index);
        m_locationIndices.push_back(entry.index);
    }
    setCurrentRow(kLocation, list.selected);
    // The label names a ship or a system, depending on list.ships.
    setText(kLocationLabel, ctx.text(list.ships ? kShipLabelText : kSystemLabelText));
}

void CLeaders::applyEnabling(int status)
{
    const leaders::Enabling e = leaders::enabling(status);
    // The status enables or disables each label, field and unit as one group.
    for (int id : {kEmployerLabel, kEmployer})
        setItemEnabled(id, e.employer);
    for (int id : {kHireCostLabel, kHireCost, kHireCostUnit})
        setItemEnabled(id, e.hireCost);
    for (int id : {kTurnsLabel, kTurns, kTurnsUnit})
        setItemEnabled(id, e.turns);
    for (int id : {kLocationLabel, kLocation})
        setItemEnabled(id, e.location);
    setText(kTurnsLabel,
        context().text(e.turnsMeaning == leaders::TurnsMeaning::Arrival ? kArrivalLabelText : kWaitingLabelText));
}

void CLeaders::showSkills()
{
    const int profession = leaders::profile(image(), m_leader).profession;
    const int rows = static_cast<int>(leaders::skillRows(profession).size());
    // Rows are rebuilt only when the count changes, as after a profession change. Otherwise they
    // are just repainted, since tick marks may have changed.
    if (rowCount(kSkills) != rows) {
        clearRows(kSkills);
        for (int r = 0; r < rows; ++r)
            addRow(kSkills, QString(), r);
    }
    redrawRows(kSkills);
    const leaders::SkillCounts counts = leaders::countSkills(image(), m_leader);
    // Shows common plus special equals total.
    setText(kSkillCounts,
        context().format(
            kCountsText, {std::int64_t{counts.common}, std::int64_t{counts.special}, std::int64_t{counts.total()}}));
}

void CLeaders::showOverview(int employer)
{
    const ui::Context& ctx = context();
    // Without a player employer, the overview shows no owner and zero counts.
    if (!isPlayer(image(), employer)) {
        setText(kOverviewEmployer, ctx.text(kNoOwnerText));
        setText(kOverviewOfficers, ctx.format(kOfficersText, {std::int64_t{0}}));
        setText(kOverviewColonyLeaders, ctx.format(kColonyLeadersText, {std::int64_t{0}}));
        return;
    }
    const civilizations::Profile owner = civilizations::profile(image(), employer);
    const leaders::Totals t = leaders::totals(image(), employer);
    setText(kOverviewEmployer, ctx.format(kOverviewEmployerText, {owner.leaderName, owner.civilizationName}));
    setText(kOverviewOfficers, ctx.format(kOfficersText, {std::int64_t{t.officers}}));
    setText(kOverviewColonyLeaders, ctx.format(kColonyLeadersText, {std::int64_t{t.colonyLeaders}}));
}

void CLeaders::scrollStripTo(int position)
{
    // The requested position goes through leaders::stripPosition before it is stored, shown on the
    // scroll bar and drawn.
    m_position = leaders::stripPosition(position);
    setScrollPosition(kPortraitScroll, m_position);
    drawStrip();
}

void CLeaders::drawStrip()
{
    // A new image is painted each time and handed to the picture control.
    QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB888);
    strip.fill(rows::kRowColour);
    const int own = hasLeader() ? leaders::profile(image(), m_leader).portrait : -1;
    QPainter painter(&strip);
    // Cell c shows portrait m_position + c at x c * kPortraitCell, so position 10 shows portraits
    // 10, 11 and 12. Cells past the last portrait stay in the background colour.
    for (int cell = 0; cell < kStripCells; ++cell) {
        const int portrait = m_position + cell;
        if (portrait >= leaders::kPortraits)
            break;
        const int x = leaders::kPortraitCell * cell;
        // The leader's own portrait gets the light blue cell behind it.
        if (portrait == own)
            painter.fillRect(QRect(x, 0, leaders::kPortraitCell, kStripHeight), kStripColour);
        painter.drawImage(QPoint(x + 2, 2), m_portraits, portraitCell(portrait));
    }
    painter.end();
    setPicture(kPortraitStrip, strip);
}

void CLeaders::hoverSkill(int row)
{
    // Repeated moves over the same row don't rebuild the text.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    const leaders::Profile p = leaders::profile(image(), m_leader);
    const leaders::SkillRow* skill = skillRow(p.profession, row);
    // Headers, blank rows and space below the last row clear the description.
    if (!skill || !skill->isSkill()) {
        setText(kDescription, QString());
        return;
    }
    const std::size_t icon = static_cast<std::size_t>(skill->icon);
    // An icon with no description loaded gives an empty text.
    const std::string description = icon < m_descriptions.texts.size() ? m_descriptions.texts[icon] : std::string();
    if (!m_descriptions.opened) {
        setText(kDescription, ui::fromCp1252(description)); // the failure text, never a format
        return;
    }
    // The description is filled in with the leader's name and the skill's value at the current
    // level.
    setText(kDescription,
        ui::fromCp1252(leaders::describeSkill(description, p.name, leaders::skillValue(*skill, p.level))));
}

void CLeaders::onSelect(int id)
{
    // List and scroll bar selections need no leader; every other combo below edits the current
    // leader.
    if (id == kLeaders) {
        select(currentRow(kLeaders));
        return;
    }
    if (id == kPortraitScroll) {
        scrollStripTo(scrollPosition(kPortraitScroll));
        return;
    }
    const int row = currentRow(id);
    if (!hasLeader() || row < 0)
        return;
    const int l = m_leader;
    const EditKey key = EditKey::action(id, l);
    switch (id) {
    case kProfession:
        edit(key, [&](SaveImage& image) { leaders::setProfession(image, l, row); });
        break;
    case kRank:
        edit(key, [&](SaveImage& image) { leaders::setRank(image, l, row); });
        // The rank changes skill values, so the shown description is dropped.
        setText(kDescription, QString());
        m_hoveredRow = -1;
        break;
    case kStatus:
        // The row is mapped to its status through kStatusByEntry before writing.
        if (row < leaders::kStatusEntries) {
            const int status = leaders::kStatusByEntry[static_cast<std::size_t>(row)];
            edit(key, [&](SaveImage& image) { leaders::setStatus(image, l, status); });
        }
        break;
    case kEmployer: {
        // Row data holds the player number, or -1 for no employer.
        const int player = static_cast<int>(rowData(kEmployer, row));
        edit(key, [&](SaveImage& image) { leaders::setEmployer(image, l, player); });
        break;
    }
    case kLocation:
        // The row is mapped through m_locationIndices to the stored location index.
        if (row < static_cast<int>(m_locationIndices.size())) {
            const int location = m_locationIndices[static_cast<std::size_t>(row)];
            edit(key, [&](SaveImage& image) { leaders::setLocation(image, l, location); });
        }
        break;
    default:
        // Other controls return before the redisplay.
        return;
    }
    // A choice the rules refused shows the stored value again.
    showLeader();
}

void CLeaders::onClick(int id)
{
    // Release all needs no selected leader. The questions object, built on this page, is passed to
    // leaders::releaseAll, and its result is returned from the edit.
    if (id == kReleaseAll) {
        ui::WindowQuestions questions(context(), this);
        edit(EditKey::action(id), [&](SaveImage& image) { return leaders::releaseAll(image, questions); });
        return;
    }
    if (!hasLeader())
        return;
    const int l = m_leader;
    const EditKey key = EditKey::action(id, l);
    switch (id) {
    case kAllSkills:
        edit(key, [&](SaveImage& image) { leaders::setAllSkills(image, l); });
        break;
    case kNoSkills:
        edit(key, [&](SaveImage& image) { leaders::clearSkills(image, l); });
        break;
    case kRestoreSkills:
        // Restores the leader's skills from backup().
        edit(key, [&](SaveImage& image) { leaders::restoreSkills(image, l, backup()); });
        break;
    default:
        break;
    }
}

void CLeaders::onRowClick(int id, int row, QPoint inRow)
{
    if (id != kSkills || !hasLeader())
        return;
    const leaders::SkillRow* skill = skillRow(leaders::profile(image(), m_leader).profession, row);
    // The y inside the row is taken modulo the 20-pixel row height; for example, y 25 gives 5,
    // which is inside the accepted range of 1 to 18.
    const int y = inRow.y() % kSkillRowHeight;
    if (!skill || !skill->isSkill() || inRow.x() < kMarkLeft || inRow.x() > kMarkRight || y < 1 || y > 18)
        return;
    const int l = m_leader;
    const int bit = skill->bit;
    // Each click toggles only that skill's bit, through one edit.
    edit(EditKey::action(id, l), [&](SaveImage& image) { leaders::toggleSkill(image, l, bit); });
}

bool CLeaders::onInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    if (input.control == kSkills && input.kind == Kind::MouseMove && hasLeader()) {
        hoverSkill(rowAt(kSkills, input.pos));
        // Returns false so the list still handles the move.
        return false;
    }
    if (input.control == kPortraitStrip && input.button == Qt::LeftButton
        && (input.kind == Kind::ButtonDown || input.kind == Kind::DoubleClick) && hasLeader()) {
        // pickPortrait turns the x in the strip into a portrait and a new strip position; a
        // negative portrait means the click hit no cell.
        const leaders::PortraitPick pick = leaders::pickPortrait(m_position, input.pos.x());
        if (pick.portrait < 0)
            return false;
        const int l = m_leader;
        // The position and scroll bar are updated before the edit. The strip is redrawn after it,
        // so the newly chosen portrait is highlighted.
        m_position = pick.position;
        setScrollPosition(kPortraitScroll, m_position);
        edit(EditKey::action(kPortraitStrip, l),
            [&](SaveImage& image) { leaders::setPortrait(image, l, pick.portrait); });
        drawStrip();
        return true;
    }
    return false;
}

void CLeaders::commitField(int id)
{
    if (!hasLeader())
        return;
    // The typed text is converted to CP1252 once, for the name and title commits.
    const std::string typed = ui::toCp1252(text(id));
    const int l = m_leader;
    const EditKey key = EditKey::field(id, l);
    auto number = [&](leaders::Number which) {
        // Numbers go through ui::commitTyped, which hands the entered text to
        // leaders::commitNumber.
        ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& entered) {
            return leaders::commitNumber(image, l, which, entered);
        });
    };
    switch (id) {
    case kName:
        edit(key, [&](SaveImage& image) { leaders::commitText(image, l, leaders::TextField::Name, typed); });
        // The description includes the leader's name, so it is cleared.
        setText(kDescription, QString());
        m_hoveredRow = -1;
        break;
    case kTitle:
        edit(key, [&](SaveImage& image) { leaders::commitText(image, l, leaders::TextField::Title, typed); });
        break;
    case kHireCost:
        number(leaders::Number::HireCost);
        break;
    case kTurns:
        number(leaders::Number::Turns);
        break;
    case kExperience:
        number(leaders::Number::Experience);
        // The shown description is cleared here as well, as after a name or rank change.
        setText(kDescription, QString());
        m_hoveredRow = -1;
        break;
    default:
        break;
    }
}

void CLeaders::beforeKeep()
{
    // Runs leaders::cleanUp as one last edit before the page keeps its changes.
    edit(EditKey::action(kOk), [](SaveImage& image) { leaders::cleanUp(image); });
}

void CLeaders::drawLeader(QPainter& painter, const QRect& row, int leader, bool selected) const
{
    rows::fillRow(painter, row, selected);
    if (leader < 0 || leader >= leaders::kLeaders)
        return;
    const ui::Context& ctx = context();
    const leaders::Profile p = leaders::profile(image(), leader);
    const int x = row.x();
    const int y = row.y();

    // The employer's flag colour, for a leader who works for it.
    QColor box = rows::kRowColour;
    // The box behind the portrait takes the employer's flag colour only if the status counts for
    // the employer and the employer is a player; otherwise it keeps the row colour.
    if (leaders::countsForEmployer(p.status) && isPlayer(image(), p.employer)) {
        const civilizations::Rgb rgb
            = civilizations::flagColour(civilizations::profile(image(), p.employer).flagColour);
        box = QColor(rgb.red, rgb.green, rgb.blue);
    }
    // The box runs from (x + 3, y + 2) to (x + 59, bottom - 1), and the portrait goes inside it at
    // (x + 5, y + 4).
    painter.fillRect(QRect(QPoint(x + 3, y + 2), QPoint(x + 59, row.bottom() - 1)), box);
    if (p.portrait >= 0 && p.portrait < leaders::kPortraits)
        painter.drawImage(QPoint(x + 5, y + 4), m_portraits, portraitCell(p.portrait));

    const bool colonyLeader = p.profession == leaders::kColonyLeader;
    const QString rank
        = rangedText(colonyLeader ? kColonyLeaderRankNames : kOfficerRankNames, leaders::kRanks, p.level);
    // The rank text is converted back to CP1252 so it is formatted the same way as p.name; the
    // status name is converted the same way.
    const QString lines[] = {
        rangedText(kProfessionNames, kProfessions, p.profession),
        ctx.format(kRankNameText, {ui::toCp1252(rank), p.name}),
        ctx.format(kTitleLineText, {p.title}),
        ctx.format(kStatusLineText,
            {ui::toCp1252(rangedText(kStatusNames, leaders::kStatusEntries, leaders::statusEntry(p.status)))}),
    };
    painter.setFont(rows::rowFont(item(kLeaders)));
    const int textLeft = x + 70;
    // Four lines, with the profession in blue, each in a 16-high rect starting 2 pixels above its
    // top: 5, 19, 33 and 47 below the row top.
    constexpr int kLineTops[] = {7, 21, 35, 49};
    for (int i = 0; i < 4; ++i) {
        painter.setPen(i == 0 ? kProfessionColour : rows::kTextColour);
        painter.drawText(QRect(textLeft, y + kLineTops[i] - 2, row.right() - textLeft, 16),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    }
}

void CLeaders::drawSkill(QPainter& painter, const QRect& row, int index, bool selected) const
{
    rows::fillRow(painter, row, selected);
    if (!hasLeader())
        return;
    const ui::Context& ctx = context();
    const leaders::Profile p = leaders::profile(image(), m_leader);
    const leaders::SkillRow* skill = skillRow(p.profession, index);
    // Blank rows show only the background.
    if (!skill || skill->kind == leaders::SkillKind::Blank)
        return;
    const int x = row.x();
    const int y = row.y();
    painter.setFont(rows::rowFont(item(kSkills)));
    const auto line = [&](int left, int width) { return QRect(left, y, width, row.height()); };
    // Header rows show the section name in blue across the row.
    if (skill->kind == leaders::SkillKind::Header) {
        painter.setPen(kProfessionColour);
        painter.drawText(line(x + 10, row.width() - 10), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            ctx.format(kHeaderText, {ctx.texts().text(skill->nameText)}));
        return;
    }
    const bool on = leaders::hasSkill(image(), m_leader, skill->bit);
    // The icon comes from the portrait sheet's icon row and is centred; in a 20-high row the
    // 16-pixel icon starts 2 pixels down.
    painter.drawImage(QPoint(x + 10, y + (row.height() - kIconSize) / 2), m_portraits,
        QRect(kIconSize * skill->icon, kIconRow, kIconSize, kIconSize));
    // A set skill's name is drawn in red.
    painter.setPen(on ? kSkillSetColour : rows::kTextColour);
    painter.drawText(
        line(x + 40, 120), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ctx.text(skill->nameText));
    painter.setPen(rows::kTextColour);
    const int kind = static_cast<int>(skill->kind);
    const std::int64_t value = leaders::skillValue(*skill, p.level);
    // The value format and unit are chosen by skill kind, as offsets from kValueFormats and
    // kValueUnits.
    painter.drawText(line(x + 140, 40), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
        ctx.format(leaders::kValueFormats + kind, {value}));
    painter.drawText(line(x + 183, 24), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        ctx.text(leaders::kValueUnits + kind));
    // The tick or empty mark at x + 210 falls inside the 205 to 230 click band that onRowClick
    // checks.
    painter.drawImage(QPoint(x + 210, y + (row.height() - kMarkSize.height()) / 2), m_sprites,
        QRect(on ? kTickedMark : kEmptyMark, kMarkSize));
}

} // namespace kesr
