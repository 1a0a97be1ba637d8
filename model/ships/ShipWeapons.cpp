/*
 * Reads and edits the weapon slots and special systems of a ship record in a save image, and backs
 * the weapon editor. Every entry point first resolves the ship record and checks slot, list or box
 * ranges, returning an empty value or doing nothing when a check fails. The editor functions share
 * a Remembered value that the caller keeps: remember takes a snapshot, tickModification and
 * commitAmmunition update it, and chooseWeapon and tickModification end in cleanUp. cleanUp uses
 * enabling to strip what the current weapon does not allow and to restore remembered settings that
 * it does allow, so a setting survives a switch to a weapon without that box and back.
 */
#include "ships/ShipOps.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "core/Bounded.h"
#include "core/Cp1252.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "map/MapScene.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"
#include "ships/ShipDetail.h"

// Weapons and special systems, and the weapon editor.

namespace kesr::ships {

using namespace detail;

// ---- weapons and special systems

WeaponRow weaponRow(const SaveImage& image, int ship, int slot)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    // An unknown ship or out-of-range slot gives a default-constructed row rather than reading
    // past the slot arrays.
    if (!rec || !inRange(slot, kWeaponSlots))
        return {};
    // The weapon number is raised to at least 0, and the arc bit mask is passed through lowestBit
    // to get the arc as a position.
    return {std::max<int>(0, rec.get(S::kSlotWeapon, slot)), rec.get(S::kSlotCount, slot),
        rec.get(S::kSlotAmmunition, slot), lowestBit(rec.get(S::kSlotArc, slot), kArcs),
        rec.get(S::kSlotModifications, slot)};
}

std::vector<int> modificationAbbreviations(int word)
{
    std::vector<int> out;
    // Bit 0 is never read; bit m maps to text kFirstAbbreviation + m - 1. For example, word 0b1010
    // gives kFirstAbbreviation and kFirstAbbreviation + 2.
    for (int m = 1; m <= kModifications; ++m)
        if ((word >> m) & 1)
            out.push_back(kFirstAbbreviation + m - 1);
    return out;
}

std::array<int, kSpecialLists> specialList(const SaveImage& image, int ship)
{
    std::array<int, kSpecialLists> list{};
    const ConstRecordRef<S> rec = record<S>(image, ship);
    std::size_t k = 0;
    // Systems are collected in ascending bit order, including bit kSpecialSystems, until the list
    // is full; unused entries stay 0, so 0 also marks an empty position.
    for (int b = 0; b <= kSpecialSystems && k < list.size(); ++b)
        if (rec.bit(S::kSpecialSystems, b))
            list[k++] = b;
    return list;
}

int chooseSpecial(SaveImage& image, int ship, int list, int system)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(list, kSpecialLists) || !inRange(system, kSpecialSystems + 1))
        return -1;
    const ByteSpan fitted = rec.bytes(S::kSpecialSystems);
    // The old system is looked up before any bit changes, because the list is rebuilt from the
    // bits and shifts once they change.
    const int old = specialList(image, ship)[static_cast<std::size_t>(list)];
    rec.setBit(S::kSpecialSystems, old, false);
    rec.setBit(S::kDamagedSpecialSystems, old, false);
    if (system != 0) {
        rec.setBit(S::kSpecialSystems, system, true);
        rec.setBit(S::kDamagedSpecialSystems, system, false);
    } else if (std::all_of(fitted.begin(), fitted.end(), [](std::uint8_t b) { return b == 0; })) {
        rec.setBit(S::kSpecialSystems, 0, true);
        rec.setBit(S::kDamagedSpecialSystems, 0, false);
    }
    // The list is sorted by bit, so the new system may land in a different position. With {3, 7}
    // and position 0 set to 9, the result is {7, 9} and 1 is returned. Choosing a system already
    // fitted elsewhere shrinks the list by one.
    const std::array<int, kSpecialLists> now = specialList(image, ship);
    for (int k = 0; k < kSpecialLists; ++k)
        if (now[static_cast<std::size_t>(k)] == system)
            return k;
    return -1;
}

// ---- the weapon editor

Enabling enabling(int weapon)
{
    Enabling e;
    const auto boxes = [&e](std::initializer_list<int> which) {
        for (int b : which)
            e.boxes[static_cast<std::size_t>(b)] = true;
        e.countAndArc = true;
    };
    // Three weapon groups each enable a fixed set of modification boxes and the count and arc
    // fields, and the last two groups also enable ammunition. Any other weapon enables no boxes,
    // and count and arc only when a weapon is present (not 0).
    if ((weapon >= 1 && weapon <= 12) || weapon == 27 || (weapon >= 41 && weapon <= 43)) {
        boxes({0, 1, 2, 3, 4, 5, 6, 7});
    } else if (weapon >= 14 && weapon <= 17) {
        boxes({8, 9, 10, 11, 12});
        e.ammunition = true;
    } else if ((weapon >= 18 && weapon <= 20) || weapon == 40) {
        boxes({4, 7, 9, 13});
        e.ammunition = true;
    } else {
        e.countAndArc = weapon != 0;
    }
    return e;
}

Remembered remember(const SaveImage& image, int ship, int slot)
{
    const ConstRecordRef<S> rec = record<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {};
    // The snapshot keeps the modification word and ammunition so cleanUp can bring them back after
    // a weapon change.
    return {rec.get(S::kSlotModifications, slot), rec.get(S::kSlotAmmunition, slot)};
}

void cleanUp(SaveImage& image, int ship, int slot, const Remembered& remembered)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return;
    const Enabling e = enabling(rec.get(S::kSlotWeapon, slot));
    int word = rec.get(S::kSlotModifications, slot);
    for (int j = 0; j < kModifications; ++j) {
        // Box j is bit j + 1, the same offset modificationAbbreviations uses. A box the weapon
        // forbids is cleared, and an allowed box set in remembered is switched back on. Allowed
        // bits that are on now are never cleared here.
        const int bit = 1 << (j + 1);
        if (!e.boxes[static_cast<std::size_t>(j)])
            word &= ~bit;
        else if (remembered.modifications & bit)
            word |= bit;
    }
    // Heavy mount and point defence exclude each other in whatever comes back too.
    if (((word >> kHeavyMountBit) & 1) && ((word >> kPointDefenceBit) & 1))
        word &= ~(1 << kPointDefenceBit);
    rec.set(S::kSlotModifications, slot, static_cast<std::uint16_t>(word));
    // Ammunition is zeroed for weapons without it and otherwise restored from remembered, which
    // may differ from what the slot held.
    rec.set(S::kSlotAmmunition, slot, e.ammunition ? remembered.ammunition : std::uint8_t{0});
}

void tickModification(SaveImage& image, int ship, int slot, int box, bool on, Remembered& remembered)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots) || !inRange(box, kModifications))
        return;
    int word = rec.get(S::kSlotModifications, slot);
    const int bit = 1 << (box + 1);
    word = on ? word | bit : word & ~bit;
    // Ticking heavy mount or point defence clears the other one, and unticking clears only the box
    // itself.
    if (on && box + 1 == kHeavyMountBit)
        word &= ~(1 << kPointDefenceBit);
    if (on && box + 1 == kPointDefenceBit)
        word &= ~(1 << kHeavyMountBit);
    rec.set(S::kSlotModifications, slot, static_cast<std::uint16_t>(word));
    // The whole word is remembered, so unticking also removes that box from what cleanUp would
    // later restore.
    remembered.modifications = static_cast<std::uint16_t>(word);
    cleanUp(image, ship, slot, remembered);
}

void chooseWeapon(SaveImage& image, int ship, int slot, int weapon, int arcPosition, const Remembered& remembered)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots) || !inRange(weapon, kWeapons))
        return;
    const int old = rec.get(S::kSlotWeapon, slot);
    // Only a change from empty to a weapon sets the arc, with the position clamped into range. It
    // also counts every weapon in the slot as intact. A change from one weapon to another keeps
    // count, arc and intact.
    if (old == 0 && weapon != 0) {
        rec.set(S::kSlotArc, slot, static_cast<std::uint8_t>(1u << std::clamp(arcPosition, 0, kArcs - 1)));
        // Weapons fitted into an empty slot are new, so none of them is damaged.
        rec.set(S::kSlotIntact, slot, rec.get(S::kSlotCount, slot));
    }
    // Emptying a slot clears its count, arc, ammunition and intact fields, so an empty slot
    // carries no leftover values.
    if (weapon == 0 && old != 0) {
        rec.set(S::kSlotIntact, slot, 0);
        rec.set(S::kSlotCount, slot, 0);
        rec.set(S::kSlotArc, slot, 0);
        rec.set(S::kSlotAmmunition, slot, 0);
    }
    rec.set(S::kSlotWeapon, slot, static_cast<std::int16_t>(weapon));
    cleanUp(image, ship, slot, remembered);
}

void chooseArc(SaveImage& image, int ship, int slot, int position)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (rec && inRange(slot, kWeaponSlots) && inRange(position, kArcs))
        rec.set(S::kSlotArc, slot, static_cast<std::uint8_t>(1u << position));
}

BoundedResult commitCount(SaveImage& image, int ship, int slot, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {0, false, std::nullopt};
    const int before = rec.get(S::kSlotCount, slot);
    const BoundedResult r = commitBounded(rec, S::kSlotCount.at(slot), text);
    const int after = rec.get(S::kSlotCount, slot);
    // Weapons added are new and intact; weapons taken away take intact ones with them
    // only where fewer remain than were intact.
    const int intact = std::clamp(rec.get(S::kSlotIntact, slot) + std::max(0, after - before), 0, after);
    rec.set(S::kSlotIntact, slot, static_cast<std::uint8_t>(intact));
    return r;
}

BoundedResult commitAmmunition(SaveImage& image, int ship, int slot, std::string_view text, Remembered& remembered)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || !inRange(slot, kWeaponSlots))
        return {0, false, std::nullopt};
    const BoundedResult r = commitBounded(rec, S::kSlotAmmunition.at(slot), text);
    // The stored value, not the typed text, is remembered, so a later cleanUp restores exactly
    // what commitBounded accepted.
    remembered.ammunition = rec.get(S::kSlotAmmunition, slot);
    return r;
}

} // namespace kesr::ships
