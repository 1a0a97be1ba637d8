/*
 * Edits one weapon slot of the current ship. m_remembered holds a snapshot from ships::remember
 * for a slot and a ship, which chooseWeapon, tickModification and commitAmmunition receive. The
 * snapshot is retaken only when the slot, the ship or visibility changes, so reopening the same
 * slot of the same ship while shown keeps it. Edit keys combine ship and slot as s * kWeaponSlots
 * + slot, so each slot of each ship gets its own key.
 */
#include "pages/ships/CShips_WeaponEditor.h"

#include <algorithm>

#include "core/TextIds.h"
#include "pages/ships/CShips.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kWeaponNames = 1117;        // "Keine Waffen", then weapons 1..45
constexpr int kArcNames = 1163;           // "Vorne 120°" .. "Rundum 360°"
constexpr int kWeaponDescriptions = 1038; // weapons 0..39
constexpr int kDescribedWeapons = 40;

} // namespace

CShips_WeaponEditor::CShips_WeaponEditor(ui::Page& page)
    : ui::Companion(page, kTemplate)
{
    // Row data equals the row index, so the stored weapon and arc select rows directly.
    for (int w = 0; w < ships::kWeapons; ++w)
        addRow(kWeapon, context().text(kWeaponNames + w), w);
    for (int a = 0; a < ships::kArcs; ++a)
        addRow(kArc, context().text(kArcNames + a), a);
    // The first snapshot is of slot 0 of the current ship, as m_slot starts at 0.
    m_remembered = ships::remember(image(), record(), m_slot);
    m_rememberedShip = record();
    load(true);
}

bool CShips_WeaponEditor::hasShip() const { return ships::isListed(image(), record()); }

void CShips_WeaponEditor::openSlot(int slot)
{
    // Text typed for the old slot is stored before the slot changes. Out-of-range slots are
    // ignored only after that.
    commitPending();
    if (slot < 0 || slot >= ships::kWeaponSlots)
        return;
    if (slot != m_slot || !isVisible() || record() != m_rememberedShip) {
        m_remembered = ships::remember(image(), record(), slot);
        m_rememberedShip = record();
    }
    m_slot = slot;
    load(true);
    // The editor is centred on the page only when it was hidden; a shown editor stays where it is.
    if (!isVisible()) {
        const QRect pageFrame = page().frameGeometry();
        move(pageFrame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void CShips_WeaponEditor::follow(int record)
{
    // The same slot of the next ship, as it stands. The ship clicked again keeps
    // what the editor would bring back.
    if (record != m_rememberedShip) {
        m_remembered = ships::remember(image(), record, m_slot);
        m_rememberedShip = record;
    }
    load(true);
}

// Typed fields are rewritten only on undo or on a change from outside any control.
void CShips_WeaponEditor::refresh(const ui::Changes& changes) { load(changes.restored || changes.source < 0); }

void CShips_WeaponEditor::load(bool fields)
{
    const bool has = hasShip();
    const ships::WeaponRow w = ships::weaponRow(image(), record(), m_slot);
    // With no ship, weapon 0 is given, and every control is disabled anyway.
    const ships::Enabling e = ships::enabling(has ? w.weapon : 0);
    setItemEnabled(kWeapon, has);
    setItemEnabled(kCount, has && e.countAndArc);
    setItemEnabled(kArc, has && e.countAndArc);
    setItemEnabled(kAmmunition, has && e.ammunition);
    setCurrentRow(kWeapon, textFor(0, ships::kWeapons, w.weapon, -1));
    setCurrentRow(kArc, w.arc);
    if (fields) {
        if (!keepsText(kCount))
            setText(kCount, QString::number(w.count));
        if (!keepsText(kAmmunition))
            setText(kAmmunition, QString::number(w.ammunition));
    }
    for (int j = 0; j < ships::kModifications; ++j) {
        setItemEnabled(kFirstModification + j, has && e.boxes[static_cast<std::size_t>(j)]);
        // Box j shows bit j + 1 of the modifications, so bit 0 has no box. For example,
        // modifications 6 ticks boxes 0 and 1.
        setChecked(kFirstModification + j, (w.modifications >> (j + 1)) & 1);
    }
    setText(
        kDescription, context().text(textFor(kWeaponDescriptions, kDescribedWeapons, w.weapon, kWeaponDescriptions)));
}

void CShips_WeaponEditor::onClick(int id)
{
    if (id == kOk) {
        dismiss();
        return;
    }
    // Only the modification boxes edit; other ids are ignored.
    const int box = id - kFirstModification;
    if (box < 0 || box >= ships::kModifications || !hasShip())
        return;
    const int s = record();
    const int slot = m_slot;
    const bool on = checked(id);
    edit(EditKey::action(id, s * ships::kWeaponSlots + slot),
        [&](SaveImage& image) { ships::tickModification(image, s, slot, box, on, m_remembered); });
    // The fields are not rewritten, so count and ammunition keep any typed text.
    load(false);
}

void CShips_WeaponEditor::onSelect(int id)
{
    const int row = currentRow(id);
    if (row < 0 || !hasShip())
        return;
    const int s = record();
    const int slot = m_slot;
    const EditKey key = EditKey::action(id, s * ships::kWeaponSlots + slot);
    if (id == kWeapon) {
        // The new weapon keeps the chosen arc, or arc 0 when none is selected.
        const int arc = std::max(0, currentRow(kArc));
        edit(key, [&](SaveImage& image) { ships::chooseWeapon(image, s, slot, row, arc, m_remembered); });
    } else if (id == kArc) {
        edit(key, [&](SaveImage& image) { ships::chooseArc(image, s, slot, row); });
    } else {
        return;
    }
    // Fields are rewritten, since a new weapon or arc may change count, ammunition and enabling.
    load(true);
}

void CShips_WeaponEditor::commitField(int id)
{
    // Only count and ammunition are typed fields, and they are committed only for a listed ship.
    if (!hasShip() || (id != kCount && id != kAmmunition))
        return;
    const int s = record();
    const int slot = m_slot;
    const EditKey key = EditKey::field(id, s * ships::kWeaponSlots + slot);
    ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& typed) {
        return id == kCount ? ships::commitCount(image, s, slot, typed)
                            : ships::commitAmmunition(image, s, slot, typed, m_remembered);
    });
}

} // namespace kesr
