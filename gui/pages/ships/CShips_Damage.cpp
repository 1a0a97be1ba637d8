/*
 * Shows and edits the damage of the ship the companion follows: five part rows with remaining and
 * maximum values, one intact count per weapon slot, and a ready box per special system. Every
 * follow, reload and refresh rebuilds all controls through load(true). load skips only the fields
 * keepsText reports as still being typed in. Typed values reach the ship through commitField, the
 * repair button and the ready boxes through onClick. Hovering over a special row puts its state
 * into the status bar.
 */
#include "pages/ships/CShips_Damage.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/TextIds.h"
#include "pages/ships/CShips.h"
#include "ships/ShipDamage.h"
#include "ships/ShipOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 676;        // "Schäden: %s"
constexpr int kSpecialNameText = 927;  // "%s"
constexpr int kNoSpecialText = 842;    // then 843..880 for systems 1..38
constexpr int kWeaponNameText = 928;   // "%s"
constexpr int kWeaponNames = 881;      // "Keine Waffen", then weapons 1..45
constexpr int kWeaponCountText = 1250; // " / %i ( %i%% )"
constexpr int kSpecialHelpText = 1316; // " Die bis zu acht Spezialsysteme ( %s )"
constexpr int kReadyText = 1317;
constexpr int kDestroyedText = 1318;
constexpr int kNotPresentText = 1319;

// One damage part: its label, edit and maximum control ids, and the text id used to format the
// maximum.
struct PartRow {
    ships::Part part;
    int label;
    int edit;
    int maximum;
    int text; // " / %i", or " / %i ( %i%% )"
};
constexpr PartRow kPartRows[] = {
    {ships::Part::Structure, CShips_Damage::kStructureLabel, CShips_Damage::kStructure, CShips_Damage::kStructureMax,
        836},
    {ships::Part::Armour, CShips_Damage::kArmourLabel, CShips_Damage::kArmour, CShips_Damage::kArmourMax, 837},
    {ships::Part::Shield, CShips_Damage::kShieldLabel, CShips_Damage::kShield, CShips_Damage::kShieldMax, 838},
    {ships::Part::Computer, CShips_Damage::kComputerLabel, CShips_Damage::kComputer, CShips_Damage::kComputerMax, 839},
    {ships::Part::Drive, CShips_Damage::kDriveLabel, CShips_Damage::kDrive, CShips_Damage::kDriveMax, 840},
};

// Structure and armour show only their maximum. The other three parts also show a percentage,
// which matches the two formats noted on PartRow::text.
bool showsPercent(ships::Part part) { return part != ships::Part::Structure && part != ships::Part::Armour; }

// The special row (0..7) a control belongs to, or -1.
int specialRowOf(int id)
{
    // Both the ready boxes and their labels count as a special row. For example,
    // kFirstSpecialLabel + 3 gives row 3.
    for (const int first : {CShips_Damage::kFirstSpecialBox, CShips_Damage::kFirstSpecialLabel})
        if (id >= first && id < first + ships::kSpecialLists)
            return id - first;
    return -1;
}

} // namespace

CShips_Damage::CShips_Damage(ui::Page& page)
    : ui::Companion(page, kTemplate, ui::Beside::RightBottom)
{
    load(true);
}

bool CShips_Damage::hasShip() const { return ships::isListed(image(), record()); }

void CShips_Damage::reload() { load(true); }

void CShips_Damage::follow(int) { load(true); }

void CShips_Damage::refresh(const ui::Changes&)
{
    // The field being typed in keeps its text (the layer sees to it).
    load(true);
}

void CShips_Damage::load(bool fields)
{
    const ui::Context& ctx = context();
    const bool has = hasShip();
    const int s = record();
    // With no ship the title is formatted with an empty name, so the title text stays put and no
    // name is shown.
    setTitle(ctx.format(kTitleText, {has ? ships::row(image(), s).name : std::string()}));

    for (const PartRow& p : kPartRows) {
        const ships::DamageRow row = ships::damageRow(image(), s, p.part);
        // A part row is usable only when there is a ship and that part reports itself enabled.
        for (const int id : {p.label, p.edit, p.maximum})
            setItemEnabled(id, has && row.enabled);
        setText(p.maximum,
            !has                       ? QString()
                : showsPercent(p.part) ? ctx.format(p.text, {std::int64_t{row.maximum}, std::int64_t{row.percent}})
                                       : ctx.format(p.text, {std::int64_t{row.maximum}}));
        // The fields flag and keepsText together keep a field the user is typing in from being
        // overwritten.
        if (fields && !keepsText(p.edit))
            setText(p.edit, has ? QString::number(row.remaining) : QString());
    }

    for (int k = 0; k < ships::kWeaponSlots; ++k) {
        const ships::WeaponDamage w = ships::weaponDamage(image(), s, k);
        // w.weapon picks the weapon's name from the block starting at kWeaponNames.
        const std::string name = ctx.texts().text(textFor(kWeaponNames, ships::kWeapons, w.weapon, kWeaponNames));
        setText(kFirstWeaponLabel + k, has ? ctx.format(kWeaponNameText, {name}) : QString());
        setText(kFirstWeaponCount + k,
            has ? ctx.format(kWeaponCountText, {std::int64_t{w.count}, std::int64_t{w.percent}}) : QString());
        if (fields && !keepsText(kFirstIntact + k))
            setText(kFirstIntact + k, has ? QString::number(w.intact) : QString());
        for (const int id : {kFirstWeaponLabel + k, kFirstIntact + k, kFirstWeaponCount + k})
            setItemEnabled(id, has && w.enabled);
    }

    const auto entries = ships::specialEntries(image(), s);
    for (int j = 0; j < ships::kSpecialLists; ++j) {
        const ships::SpecialEntry& e = entries[static_cast<std::size_t>(j)];
        // The special label text is set even without a ship. It is only enabled when the system is
        // present on a listed ship.
        const bool present = has && e.state != ships::SpecialState::NotPresent;
        const std::string name
            = ctx.texts().text(textFor(kNoSpecialText, ships::kSpecialSystems + 1, e.system, kNoSpecialText));
        setText(kFirstSpecialLabel + j, ctx.format(kSpecialNameText, {name}));
        // The box is checked only for Ready, so Destroyed and NotPresent both show unchecked.
        setChecked(kFirstSpecialBox + j, e.state == ships::SpecialState::Ready);
        setItemEnabled(kFirstSpecialBox + j, present);
        setItemEnabled(kFirstSpecialLabel + j, present);
    }
    // Repair stays disabled unless the ship has damage to repair.
    setItemEnabled(kRepair, has && ships::isDamaged(image(), s));
    // After a reload the hover help is shown again, so the status text follows the new state of
    // the row under the mouse.
    if (const int j = specialRowOf(m_hovered); j >= 0)
        showSpecialHelp(j);
}

void CShips_Damage::onClick(int id)
{
    if (id == kOk) {
        dismiss();
        return;
    }
    // Every action below edits the current ship, so nothing happens when there is none.
    if (!hasShip())
        return;
    const int s = record();
    if (id == kRepair) {
        // Pending typed text is committed first, so a value still being typed is written before
        // the repair.
        commitPending();
        edit(EditKey::action(kRepair, s), [&](SaveImage& image) { return ships::repairShip(image, s); });
        // Reloading afterwards shows the repaired values in every field.
        load(true);
        return;
    }
    // Any other id is handled only if it is one of the ready boxes, checked by its offset from the
    // first box.
    const int j = id - kFirstSpecialBox;
    if (j >= 0 && j < ships::kSpecialLists) {
        const bool ready = checked(id);
        // The box's new checked state becomes the system's ready flag, and the help text then
        // shows the changed state.
        edit(EditKey::action(id, s), [&](SaveImage& image) { return ships::setSpecialReady(image, s, j, ready); });
        showSpecialHelp(j);
    }
}

void CShips_Damage::commitField(int id)
{
    if (!hasShip())
        return;
    const int s = record();
    const EditKey key = EditKey::field(id, s);
    // Part edits are found by their control id in kPartRows. Weapon intact fields are found by
    // their range from kFirstIntact. Any other field is ignored.
    const auto part
        = std::find_if(std::begin(kPartRows), std::end(kPartRows), [id](const PartRow& p) { return p.edit == id; });
    if (part != std::end(kPartRows)) {
        ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& typed) {
            return ships::commitRemaining(image, s, part->part, typed);
        });
    } else if (id >= kFirstIntact && id < kFirstIntact + ships::kWeaponSlots) {
        const int slot = id - kFirstIntact;
        ui::commitTyped(*this, id, key,
            [&](SaveImage& image, const std::string& typed) { return ships::commitIntact(image, s, slot, typed); });
    }
}

bool CShips_Damage::onInput(const ui::InputEvent& input)
{
    // Help is refreshed only when the mouse moves onto a different control, not on every move
    // within one.
    if (input.kind == ui::InputEvent::Kind::MouseMove && input.control != m_hovered) {
        m_hovered = input.control;
        if (const int j = specialRowOf(input.control); j >= 0)
            showSpecialHelp(j);
    }
    // Returning false leaves the input to the normal handling.
    return false;
}

void CShips_Damage::showSpecialHelp(int j)
{
    const ui::Context& ctx = context();
    const ships::SpecialState state = ships::specialEntries(image(), record())[static_cast<std::size_t>(j)].state;
    // Any state other than Ready or Destroyed shows the not-present text.
    const int stateText = state == ships::SpecialState::Ready ? kReadyText
        : state == ships::SpecialState::Destroyed             ? kDestroyedText
                                                              : kNotPresentText;
    setStatusText(0, ctx.format(kSpecialHelpText, {ctx.texts().text(stateText)}));
}

} // namespace kesr
