/*
 * Runs the diplomacy page. The constructor fills the civilizations list with one row per player,
 * and each slot's mission and level lists. Picking a row stores m_player, and showSlots then
 * rereads everything for that player from the save image through the diplomacy ops, including the
 * defensive agents and every slot. Each click, pick or typed field goes back through slotOfControl
 * to a slot and role, and edit or ui::commitTyped then writes it under an EditKey built from the
 * control and player. The treaties button opens the companion dialog for the pair.
 */
#include "pages/diplomacy/CDiplomacy.h"

#include <string>

#include <QPainter>
#include <QRect>

#include "core/Format.h"
#include "core/LanguageTable.h"
#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "pages/diplomacy/CDiplomacy_Treaties.h"
#include "diplomacy/DiplomacyOps.h"
#include "map/SheetLayout.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Texts.h"

namespace kesr {

namespace dip = diplomacy;

namespace {

// Texts of the page.
constexpr int kTitleText = 2146; // "%s - Diplomatie"
constexpr int kQuestionText = 2170;
constexpr int kQuestionCaption = 2171;
constexpr int kNotMarkedText = 2172;
constexpr int kIgnoredText = 2173;      // " (ignoriert)"
constexpr int kSlotDefeatedText = 2174; // " (besiegt)"
constexpr int kSlotNameText = 2175;     // "%NAME%, %LEADER%%STATE%"
// Mission texts sit at consecutive ids, one per mission index, and are added in that order as the
// entries of each Mission list.
constexpr int kMissionEntries = 2176;   // spy, sabotage, hide
constexpr int kNameStateText = 2179;    // "%NAME%%STATE%"
constexpr int kNameRaceText = 2180;     // "%s (%s)"
constexpr int kRaceNames = 2181;
constexpr int kPersonalityObjectiveText = 2194;
constexpr int kPersonalityNames = 2195;
constexpr int kObjectiveNames = 2202; // 7 names, the last one the human player
constexpr int kTreasuryText = 2209;   // "%s MC"
constexpr int kAliveText = 2210;
constexpr int kDefeatedText = 2211;
constexpr int kTreatyNames = 2212;  // by treaty status
// Level texts are consecutive as well, so row e of a Level list is relation level e.
constexpr int kLevelEntries = 2219; // harmony .. feud

constexpr int kSpySheet = art::kSpySheet.id;

// Slot 0's ids are scattered rather than consecutive, so this table lists them in SlotRole order
// and both lookups below index it by role.
constexpr int kSlot0Ids[CDiplomacy::kSlotRoles] = {
    CDiplomacy::kPortrait0,
    CDiplomacy::kSpyIcon0,
    CDiplomacy::kName0,
    CDiplomacy::kTimes0,
    CDiplomacy::kSpies0,
    CDiplomacy::kRelation0,
    CDiplomacy::kMission0,
    CDiplomacy::kTreaty0,
    CDiplomacy::kTreaties0,
    CDiplomacy::kLevel0,
    CDiplomacy::kIgnore0,
};

} // namespace

// Slots outside the range give -1. For example, slot 2 with role Spies (index 4) gives 1618 + 11 *
// 1 + 4 = 1633.
int CDiplomacy::slotControl(int slot, SlotRole role)
{
    const int r = static_cast<int>(role);
    if (slot < 0 || slot >= dip::kSlots)
        return -1;
    return slot == 0 ? kSlot0Ids[r] : kSlotBase + kSlotStride * (slot - 1) + r;
}

// This is the inverse of slotControl. Slot 0's table is checked first; any other id is decoded
// from its offset. For example, 1633 gives offset 15, which is slot 1 + 15 / 11 = 2 and role 15 %
// 11 = 4 (Spies). The role cast is only valid because kSlotStride equals kSlotRoles. An unknown id
// gives slot -1 with role Portrait.
CDiplomacy::SlotControl CDiplomacy::slotOfControl(int id)
{
    for (int r = 0; r < kSlotRoles; ++r)
        if (kSlot0Ids[r] == id)
            return {0, static_cast<SlotRole>(r)};
    const int offset = id - kSlotBase;
    if (offset >= 0 && offset < kSlotStride * (dip::kSlots - 1))
        return {1 + offset / kSlotStride, static_cast<SlotRole>(offset % kSlotStride)};
    return {};
}

// m_rows paints the civilization rows from the given texts.
CDiplomacy::CDiplomacy(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
    , m_rows(*this, kCivilizations, {kNameStateText, kAliveText, kDefeatedText, kNameRaceText, kRaceNames}, {5, 16},
          CivilizationRow::standing(
              context(), {kPersonalityObjectiveText, kPersonalityNames, kObjectiveNames, kTreasuryText}))
    , m_spyIcons(ui::bitmap(kSpySheet))
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);

    const ui::Context& ctx = context();
    const int players = playerCount(image());
    // Each row carries its player number as data, so a current row index is also a player index.
    for (int p = 0; p < players; ++p)
        addRow(kCivilizations, QString(), p);
    // The entry's data in each Mission and Level list is its index, which onSelect passes on as
    // the stored value.
    for (int s = 0; s < dip::kSlots; ++s) {
        for (int m = 0; m < dip::kMissions; ++m)
            addRow(slotControl(s, SlotRole::Mission), ctx.text(kMissionEntries + m), m);
        for (int e = 0; e < dip::kRelationLevels; ++e)
            addRow(slotControl(s, SlotRole::Level), ctx.text(kLevelEntries + e), e);
    }
    setRowPainter(kCivilizations, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        m_rows.paint(painter, row, index, rowState.selected);
    });
    // Selecting row 0 fills the slots for the first player. With no players, the slots are only
    // shown for the starting m_player of -1.
    if (players > 0) {
        setCurrentRow(kCivilizations, 0);
        select(0);
    } else {
        showSlots();
    }
}

bool CDiplomacy::hasPlayer() const { return isPlayer(image(), m_player); }

void CDiplomacy::select(int player)
{
    // A field still being typed belongs to the civilization shown so far; the
    // treaties dialog follows the new one.
    setCurrentRecord(player);
    m_player = player;
    showSlots();
}

void CDiplomacy::refresh(const ui::Changes&) { showSlots(); }

void CDiplomacy::beforeKeep() { showSlots(); }

QImage CDiplomacy::portrait(int race) const
{
    const QImage picture = m_rows.portraits().portrait(race);
    // A race without a stored portrait gets a placeholder of portrait size, so the slot layout
    // does not shift.
    return picture.isNull() ? ui::placeholderImage(QSize(RacePortraits::kWidth, RacePortraits::kHeight)) : picture;
}

QImage CDiplomacy::spyIcon(int race) const
{
    // An out-of-range race gives a null image, the same picture showEmptySlot sets.
    if (race < 0 || race >= civilizations::kRaces)
        return QImage();
    return m_spyIcons.copy(ui::toQRect(art::spyIconCell(race)));
}

void CDiplomacy::setNumber(int id, int value)
{
    // The field being typed in keeps the user's text.
    if (!keepsText(id))
        setText(id, QString::number(value));
}

void CDiplomacy::showSlots()
{
    const bool player = hasPlayer();
    // Both bulk buttons and the defensive field need a player to act on.
    for (const int id : {kDefensiveAgents, kRemoveAll, kRecallAll})
        setItemEnabled(id, player);
    if (!player) {
        setPicture(kDefensiveIcon, QImage());
        setText(kDefensiveAgents, QString());
        for (int s = 0; s < dip::kSlots; ++s)
            showEmptySlot(s);
        return;
    }

    const ui::Context& ctx = context();
    // Every slot's spy icon shows the selected player's own race, the race of the agents it sends.
    const int ownRace = dip::spyRace(image(), m_player);
    setPicture(kDefensiveIcon, spyIcon(ownRace));
    setNumber(kDefensiveAgents, dip::defensiveAgents(image(), m_player));

    const auto views = dip::slotViews(image(), m_player);
    for (int s = 0; s < dip::kSlots; ++s) {
        const dip::SlotView& v = views[static_cast<std::size_t>(s)];
        // A negative other marks a slot without a civilization.
        if (v.other < 0) {
            showEmptySlot(s);
            continue;
        }
        auto id = [s](SlotRole role) { return slotControl(s, role); };
        for (int r = 0; r < kSlotRoles; ++r)
            setItemEnabled(id(static_cast<SlotRole>(r)), true);

        setPicture(id(SlotRole::Portrait), portrait(v.race));
        setPicture(id(SlotRole::SpyIcon), spyIcon(ownRace));
        // Defeated wins over ignored, and either wins over the plain text.
        const int state = v.defeated ? kSlotDefeatedText : v.ignored ? kIgnoredText : kNotMarkedText;
        // If formatting fails, the name is left empty rather than showing the raw template.
        const std::string name = formatPlaceholders(ctx.texts().text(kSlotNameText),
            "NAME=string;LEADER=string;STATE=string", {v.leaderName, v.civilizationName, ctx.texts().text(state)})
                                     .value_or(std::string());
        setText(id(SlotRole::Name), ui::fromCp1252(name));
        // A status outside the treaty range comes back as -1 and leaves the text blank.
        const int treaty = textFor(kTreatyNames, dip::kTreatyStatuses, v.treatyStatus, -1);
        setText(id(SlotRole::Treaty), treaty < 0 ? QString() : ctx.text(treaty));
        setNumber(id(SlotRole::Spies), v.spies);
        // A mission index at or beyond kMissions shows no entry selected.
        setCurrentRow(id(SlotRole::Mission), v.mission < dip::kMissions ? v.mission : -1);
        setChecked(id(SlotRole::Ignore), v.ignored);
        setNumber(id(SlotRole::Relation), v.relation);
        setCurrentRow(id(SlotRole::Level), v.level);
    }
    // The list rows are repainted so their standing text follows the stored data.
    redrawRows(kCivilizations);
}

// Times and Treaties are only disabled; they hold nothing to clear.
void CDiplomacy::showEmptySlot(int s)
{
    // No civilization sits here: nothing to show and nothing to edit.
    for (int r = 0; r < kSlotRoles; ++r) {
        const int id = slotControl(s, static_cast<SlotRole>(r));
        setItemEnabled(id, false);
        switch (static_cast<SlotRole>(r)) {
        case SlotRole::Portrait:
        case SlotRole::SpyIcon:
            setPicture(id, QImage());
            break;
        case SlotRole::Name:
        case SlotRole::Treaty:
        case SlotRole::Spies:
        case SlotRole::Relation:
            setText(id, QString());
            break;
        case SlotRole::Mission:
        case SlotRole::Level:
            setCurrentRow(id, -1);
            break;
        case SlotRole::Ignore:
            setChecked(id, false);
            break;
        case SlotRole::Times:
        case SlotRole::Treaties:
            break;
        }
    }
}

void CDiplomacy::onSelect(int id)
{
    if (id == kCivilizations) {
        select(currentRow(kCivilizations));
        return;
    }
    const SlotControl c = slotOfControl(id);
    const int row = currentRow(id);
    // A row of -1 means the list was cleared, for example by showEmptySlot, and must not be
    // written back.
    if (!hasPlayer() || c.slot < 0 || row < 0)
        return;
    const int p = m_player;
    const int o = dip::slotPlayer(p, c.slot);
    // A mission belongs to the slot, while a level is chosen toward the other player the slot maps
    // to.
    if (c.role == SlotRole::Mission)
        edit(EditKey::action(id, p), [&](SaveImage& image) { dip::setMission(image, p, c.slot, row); });
    else if (c.role == SlotRole::Level)
        edit(EditKey::action(id, p), [&](SaveImage& image) { dip::chooseLevel(image, p, o, row); });
}

void CDiplomacy::onClick(int id)
{
    if (!hasPlayer())
        return;
    const int p = m_player;
    // The bulk buttons are not slot controls, so they are handled before the slot lookup.
    if (id == kRemoveAll) {
        edit(EditKey::action(id, p), [&](SaveImage& image) { dip::removeAllAgents(image, p); });
        return;
    }
    if (id == kRecallAll) {
        edit(EditKey::action(id, p), [&](SaveImage& image) { dip::recallAllAgents(image, p); });
        return;
    }
    const SlotControl c = slotOfControl(id);
    if (c.slot < 0)
        return;
    // Only Ignore and Treaties act here. Other slot clicks fall through with nothing done.
    const int o = dip::slotPlayer(p, c.slot);
    if (c.role == SlotRole::Ignore) {
        const bool on = checked(id);
        edit(EditKey::action(id, p), [&](SaveImage& image) { dip::setIgnored(image, p, o, on); });
        // The box and the name show the stored bit, even when nothing changed.
        showSlots();
    } else if (c.role == SlotRole::Treaties) {
        openTreaties(c.slot);
    }
}

void CDiplomacy::openTreaties(int slot)
{
    const int o = dip::slotPlayer(m_player, slot);
    // The dialog opens only for a real pair, so an empty slot's button does nothing.
    if (!dip::isPair(image(), m_player, o))
        return;
    // The companion is opened with the other player; the page's own player is the first side.
    auto& treaties = companion<CDiplomacy_Treaties>();
    treaties.open(o);
}

void CDiplomacy::commitField(int id)
{
    if (!hasPlayer())
        return;
    const int p = m_player;
    const EditKey key = EditKey::field(id, p);
    using Typed = const std::string&;
    // The defensive field is not a slot control, so it is matched before slotOfControl.
    if (id == kDefensiveAgents) {
        ui::commitTyped(
            *this, id, key, [&](SaveImage& image, Typed typed) { return dip::commitDefensiveAgents(image, p, typed); });
        return;
    }
    const SlotControl c = slotOfControl(id);
    // An unknown id decodes to role Portrait, so a Spies role always comes with a real slot.
    // Relation still checks the slot before mapping it to a player.
    if (c.role == SlotRole::Spies) {
        ui::commitTyped(
            *this, id, key, [&](SaveImage& image, Typed typed) { return dip::commitSpies(image, p, c.slot, typed); });
    } else if (c.role == SlotRole::Relation && c.slot >= 0) {
        const int o = dip::slotPlayer(p, c.slot);
        ui::commitTyped(
            *this, id, key, [&](SaveImage& image, Typed typed) { return dip::commitRelation(image, p, o, typed); });
    }
}

} // namespace kesr
