/*
 * Runs the civilizations page. It shows a list of every player's civilization and, for the
 * selected one, controls that edit its names, race, personality, objective, flag colour, capital,
 * tax rate, treasury and freighters, plus a read-only overview of fleet, colonies, points,
 * research and finances. List picks go through onSelect and typed fields through commitField, each
 * as an edit keyed by control and player. After any change, refresh summarizes every player again
 * and redraws the shown one. Capital rows and the capital list share one index, with row 0
 * standing for no capital.
 */
#include "pages/civilizations/CCivilizations.h"

#include <utility>

#include <QFont>
#include <QPainter>
#include <QRect>

#include "core/LanguageTable.h"
#include "core/TextIds.h"
#include "pages/civilizations/CCivilizations_Abilities.h"
#include "pages/civilizations/CivilizationRow.h"
#include "civilizations/FlagColours.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

// Texts of the page.
constexpr int kTitleText = 1325;
constexpr int kMoneyText = 1341;          // "%s MC ( %i%% )"
constexpr int kResearchPointsText = 1343; // "%i RP / %i RP (%i RP)"
constexpr int kPersonalityEntries = 1443; // 7 entries
constexpr int kObjectiveEntries = 1450;   // 7 entries, the last one the human player
constexpr int kColourNames = 1457;        // 8 names
constexpr int kRaceEntries = 1465;        // 13 entries with a leading blank
constexpr int kNoCapitalText = 1478;
constexpr int kCapitalText = 1479; // " %s - %s": star, orbit numeral
constexpr int kOrbitNumerals = 1480;
constexpr int kTaxEntries = 1485; // "0%" .. "50%"
constexpr int kTaxEntryCount = 6;
constexpr int kPercentText = 1491;
constexpr int kTakenText = 1492; // "(belegt)"
constexpr int kNameStateText = 1493;
constexpr int kNameRaceText = 1494;
constexpr int kRaceNames = 1495;
constexpr int kPersonalityObjectiveText = 1508;
constexpr int kPersonalityNames = 1509;
constexpr int kObjectiveNames = 1516;
constexpr int kTreasuryText = 1523; // "%s MC"
constexpr int kGovernmentNames = 1528;
constexpr int kCommunicationNames = 1536; // by communication level 0..3
constexpr int kAvailableText = 1540;      // "%i (%i)"
constexpr int kQuestionText = 1541;
constexpr int kQuestionCaption = 1542;
constexpr int kAliveText = 1543;
constexpr int kDefeatedText = 1544;
constexpr int kFieldNames = 1605; // + research field id

constexpr int kPersonalityCount = 7;
constexpr int kGovernmentCount = 8;
constexpr int kFirstFieldId = 26; // what a current-field byte of 0 names
constexpr int kFieldCount = 75;   // field ids 26..100 have names
constexpr int kObjectiveCount = 7;

// Food is not computed by the editor; the overview says so.
const QString kFoodText = QStringLiteral("--Disabled--");

} // namespace

// Turns a possibly corrupt byte into a text, or into an empty one when textFor gives no id.
QString CCivilizations::rangedText(int first, int count, int value) const
{
    // A corrupt byte shows no text rather than an unrelated one.
    const int id = textFor(first, count, value, -1);
    return id < 0 ? QString() : context().text(id);
}

// All players are summarized before the lists are filled and the painters are set, since the row
// painter and select read the summaries. The first civilization is selected only when the save has
// any player; otherwise nothing is selected and hasPlayer keeps edits off.
CCivilizations::CCivilizations(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
    , m_rows(*this, kCivilizations, {kNameStateText, kAliveText, kDefeatedText, kNameRaceText, kRaceNames}, {5, 16},
          CivilizationRow::standing(
              context(), {kPersonalityObjectiveText, kPersonalityNames, kObjectiveNames, kTreasuryText}))
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);

    summarizeAll();
    const int players = playerCount(image());
    fillLists();
    setRowPainter(kCivilizations, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        m_rows.paint(painter, row, index, rowState.selected);
    });
    setRowPainter(kFlagColour, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        drawFlagColour(painter, row, index, rowState.selected);
    });
    if (players > 0) {
        setCurrentRow(kCivilizations, 0);
        select(0);
    }
}

// Rejects other record kinds and indexes outside the list with false. Otherwise it selects the
// row, scrolls it into view and shows that civilization.
bool CCivilizations::openAt(RecordId record)
{
    if (record.subject != Subject::Civilization || record.index < 0 || record.index >= rowCount(kCivilizations))
        return false;
    setCurrentRow(kCivilizations, record.index);
    scrollToRow(kCivilizations, record.index);
    select(record.index);
    return true;
}

// The civilization list gets one row per player with empty text, its content drawn by the row
// painter. Each other list gets its fixed texts, with the row number as data.
void CCivilizations::fillLists()
{
    const ui::Context& ctx = context();
    const int players = playerCount(image());
    for (int p = 0; p < players; ++p)
        addRow(kCivilizations, QString(), p);
    for (int i = 0; i < civilizations::kRaces; ++i)
        addRow(kRace, ctx.text(kRaceEntries + i), i);
    for (int i = 0; i < kPersonalityCount; ++i)
        addRow(kPersonality, ctx.text(kPersonalityEntries + i), i);
    for (int i = 0; i < kObjectiveCount; ++i)
        addRow(kObjective, ctx.text(kObjectiveEntries + i), i);
    for (int i = 0; i < civilizations::kFlagColours; ++i)
        addRow(kFlagColour, ctx.text(kColourNames + i), i);
    for (int i = 0; i < kTaxEntryCount; ++i)
        addRow(kTaxRate, ctx.text(kTaxEntries + i), i);
}

// True only for an index below kMaxPlayers that the image marks as a player. The editors and
// showCivilization check it first.
bool CCivilizations::hasPlayer() const
{
    return m_player >= 0 && m_player < civilizations::kMaxPlayers && isPlayer(image(), m_player);
}

void CCivilizations::select(int player)
{
    // A field still being typed belongs to the civilization shown so far.
    setCurrentRecord(player);
    m_player = player;
    showCivilization(player);
}

// Every slot is reset to an empty summary, then those below both the player count and kMaxPlayers
// are filled. showOverview can then index by any valid player without running past the vector.
void CCivilizations::summarizeAll()
{
    m_summaries.assign(civilizations::kMaxPlayers, {});
    const int players = playerCount(image());
    for (int p = 0; p < players && p < civilizations::kMaxPlayers; ++p)
        m_summaries[static_cast<std::size_t>(p)] = civilizations::summarize(image(), p);
}

void CCivilizations::refresh(const ui::Changes&)
{
    // The figures derive from the whole image (abilities, ships, colonies): an undo
    // may have changed any of them.
    summarizeAll();
    showCivilization(m_player);
}

// Returns without a valid selected player. Otherwise it loads the profile, sets each field and
// list, rebuilds the capital list, then shows the tax rate and the overview.
void CCivilizations::showCivilization(int player)
{
    if (!hasPlayer())
        return;
    const civilizations::Profile profile = civilizations::profile(image(), player);
    setText(kCivilizationName, ui::fromCp1252(profile.civilizationName));
    setText(kLeaderName, ui::fromCp1252(profile.leaderName));
    setCurrentRow(kRace, profile.race);
    setCurrentRow(kPersonality, profile.personality);
    // The objective byte is mapped to its list row by objectiveEntry rather than used as the row
    // itself.
    setCurrentRow(kObjective, civilizations::objectiveEntry(static_cast<std::uint8_t>(profile.objective)));
    setCurrentRow(kFlagColour, profile.flagColour);
    fillCapitals();
    setText(kTreasury, QString::number(profile.treasury));
    showTaxRate(profile.taxRate);
    setText(kFreighters, QString::number(profile.freighters));
    showOverview();
    redrawRows(kCivilizations);
}

// Row 0 is always the no-capital row, with data -1. Rows from 1 mirror m_capitals from index 1, so
// a list row and its m_capitals index agree, and onSelect indexes m_capitals by row.
void CCivilizations::fillCapitals()
{
    const ui::Context& ctx = context();
    m_capitals = civilizations::capitalList(image(), m_player);
    clearRows(kCapital);
    addRow(kCapital, ctx.text(kNoCapitalText), -1);
    for (std::size_t i = 1; i < m_capitals.size(); ++i) {
        const civilizations::CapitalEntry& entry = m_capitals[i];
        addRow(kCapital, ctx.format(kCapitalText, {entry.starName, ctx.texts().text(kOrbitNumerals + entry.orbit)}),
            entry.planet);
    }
    // Selects the row whose entry holds the profile's capital planet.
    setCurrentRow(
        kCapital, civilizations::capitalEntry(m_capitals, civilizations::profile(image(), m_player).capitalPlanet));
}

// Figures come from the cached summary; the profile is read only for the government.
void CCivilizations::showOverview()
{
    const ui::Context& ctx = context();
    const civilizations::Summary& s = m_summaries[static_cast<std::size_t>(m_player)];
    const civilizations::Profile profile = civilizations::profile(image(), m_player);
    setText(kMilitaryShips, QString::number(s.militaryShips));
    setText(kCivilianShips, QString::number(s.civilianShips));
    setText(kColonies, QString::number(s.colonies));
    setText(kOutposts, QString::number(s.outposts));
    setText(kStationPoints, QString::number(s.stationPoints));
    // Communication level 0..3 picks one of four names.
    setText(kCommunicationLabel, ctx.text(kCommunicationNames + s.communicationLevel));
    setText(kCommunicationPoints, QString::number(s.communicationPoints));
    setText(kOtherPoints, QString::number(s.otherPoints));
    setText(kPointsUsed, QString::number(s.pointsUsed));
    setText(kAvailable, ctx.format(kAvailableText, {std::int64_t{s.available}, std::int64_t{s.maximum}}));
    // Field names start at kFieldNames + 26, so a research field of 30 gives value 4, the fifth of
    // the 75 names. Fields outside 26..100 show no text.
    setText(kResearchField, rangedText(kFieldNames + kFirstFieldId, kFieldCount, s.researchField - kFirstFieldId));
    // The third figure is twice the field cost: a cost of 150 shows as 150 RP and (300 RP).
    setText(kResearchPoints,
        ctx.format(kResearchPointsText,
            {std::int64_t{s.researchPoints}, std::int64_t{s.fieldCost}, 2 * std::int64_t{s.fieldCost}}));
    setText(kGovernment, rangedText(kGovernmentNames, kGovernmentCount, profile.government));
    showFinances();
}

// Food is never computed. Money shows the treasury through thousands() with the tax rate, and the
// free freighters follow.
void CCivilizations::showFinances()
{
    const civilizations::Profile profile = civilizations::profile(image(), m_player);
    setText(kFood, kFoodText);
    setText(
        kMoney, context().format(kMoneyText, {context().thousands(profile.treasury), std::int64_t{profile.taxRate}}));
    setText(kFreeFreighters, QString::number(profile.freeFreighters));
}

void CCivilizations::showTaxRate(int percent)
{
    // While the user types a rate the field keeps it.
    if (keepsText(kTaxRate))
        return;
    // No entry stays selected, so that choosing any entry again is reported.
    setCurrentRow(kTaxRate, -1);
    setText(kTaxRate, context().format(kPercentText, {std::int64_t{percent}}));
}

// A pick in the civilization list changes the selection. Picks in the other lists become edits of
// the shown civilization, and a row of -1 does nothing.
void CCivilizations::onSelect(int id)
{
    if (id == kCivilizations) {
        select(currentRow(kCivilizations));
        return;
    }
    const int row = currentRow(id);
    if (!hasPlayer() || row < 0)
        return;
    const int p = m_player;
    // The key names both the control and the civilization.
    const EditKey key = EditKey::action(id, p);
    switch (id) {
    case kRace:
        edit(key, [&](SaveImage& image) { civilizations::setRace(image, p, row); });
        break;
    case kPersonality:
        edit(key, [&](SaveImage& image) { civilizations::setPersonality(image, p, row); });
        break;
    case kObjective:
        edit(key, [&](SaveImage& image) { civilizations::setObjective(image, p, row); });
        break;
    case kFlagColour:
        edit(key, [&](SaveImage& image) { civilizations::chooseFlagColour(image, p, static_cast<std::uint8_t>(row)); });
        break;
    // Accepted only for a row that m_capitals holds; for rows past 0, only when their planet is
    // not negative. For row 0, the planet of m_capitals[0] is passed on.
    case kCapital:
        if (row < static_cast<int>(m_capitals.size())
            && (row == 0 || m_capitals[static_cast<std::size_t>(row)].planet >= 0)) {
            const int planet = m_capitals[static_cast<std::size_t>(row)].planet;
            edit(key, [&](SaveImage& image) { civilizations::chooseCapital(image, p, planet); });
        }
        break;
    // A pick edits by entry number, 0..5 for the entries 0% to 50%; a typed rate goes through
    // commitField instead.
    case kTaxRate:
        edit(key, [&](SaveImage& image) { civilizations::setTaxEntry(image, p, row); });
        break;
    default:
        break;
    }
}

void CCivilizations::onClick(int id)
{
    if (id == kAbilities)
        openAbilities(m_player);
}

// Pending typing is committed before the child runs. Afterwards the summaries are rebuilt, since
// abilities feed the derived figures, and the page is brought to the front again.
void CCivilizations::openAbilities(int player)
{
    commitPending();
    if (player < 0 || player >= civilizations::kMaxPlayers || !isPlayer(image(), player))
        return;
    {
        // Its store is a step of this page, named by the abilities button.
        CCivilizations_Abilities abilities(*this, player, kAbilities);
        runChild(abilities);
    }
    summarizeAll();
    showCivilization(player);
    raise();
    activateWindow();
}

// Names are stored as typed after conversion by toCp1252. Numbers go through commitTyped, which
// hands the entered text to commitNumber for this civilization.
void CCivilizations::commitField(int id)
{
    if (!hasPlayer())
        return;
    const std::string typed = ui::toCp1252(text(id));
    const int p = m_player;
    const EditKey key = EditKey::field(id, p);
    auto number = [&](civilizations::Number which) {
        ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& entered) {
            return civilizations::commitNumber(image, p, which, entered);
        });
    };
    switch (id) {
    case kCivilizationName:
        edit(key, [&](SaveImage& image) {
            civilizations::commitName(image, p, civilizations::NameField::Civilization, typed);
        });
        break;
    case kLeaderName:
        edit(key,
            [&](SaveImage& image) { civilizations::commitName(image, p, civilizations::NameField::Leader, typed); });
        break;
    case kTreasury:
        number(civilizations::Number::Treasury);
        break;
    case kTaxRate:
        number(civilizations::Number::TaxRate);
        break;
    case kFreighters:
        number(civilizations::Number::Freighters);
        break;
    default:
        break;
    }
}

// Paints a flag colour row: a swatch of the colour, its name, and the taken mark when another
// civilization holds the colour and the row is not the current one.
void CCivilizations::drawFlagColour(QPainter& painter, const QRect& row, int colour, bool selected) const
{
    const ui::Context& ctx = context();
    rows::fillRow(painter, row, selected);
    const int x = row.x();
    // The swatch is inset 2 px and spans x+2 to x+39. The name starts at x+50, and the taken mark
    // at x+105.
    painter.fillRect(QRect(QPoint(x + 2, row.y() + 2), QPoint(x + 39, row.bottom() - 2)), rows::flagColour(colour));
    painter.setFont(rows::rowFont(item(kFlagColour)));
    painter.setPen(rows::kTextColour);
    const QRect line(x + 50, row.y(), row.right() - x - 50, row.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ctx.text(kColourNames + colour));
    if (colour != currentRow(kFlagColour) && civilizations::otherHolders(image(), m_player, colour) > 0)
        painter.drawText(QRect(x + 105, row.y(), row.right() - x - 105, row.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ctx.text(kTakenText));
}

} // namespace kesr
