/*
 * Converts between the damage a ship record stores and the strength the user sees remaining.
 * maxima derives each part's full strength from the hull, the armour, the fitted systems and two
 * special systems. damageRow turns stored damage into remaining, maximum and percent.
 * damageForRemaining and damageFromSetting go the other way, and storeDamage clamps the result to
 * each field's width. Structure, armour and computer damage are points lost; shield and drive
 * damage are per cent lost. Weapon slots and special systems have their own readers and writers,
 * and isDamaged and repairShip check and clear all of them.
 */
#include "ships/ShipDamage.h"

#include <algorithm>
#include <cstdint>

#include "records/Record.h"
#include "records/ShipRecord.h"

namespace kesr::ships {

namespace {

using S = ShipRecord;

constexpr int kHulls = 6;
constexpr int kArmours = 7; // 0 none, 1..6
// System maxima per hull size in tenths of a point per unit of factor; for example, hull 1 gives
// 2.5 points.
constexpr int kSystemTenths[kHulls] = {10, 25, 50, 75, 100, 200};
// Armour and structure maxima are kArmourFactor[armour] * kHullBase[hull]; for example, hull 2
// with armour 3 gives 4 * 30 = 120.
constexpr int kHullBase[kHulls] = {4, 10, 30, 50, 80, 150};
constexpr int kArmourFactor[kArmours] = {0, 1, 2, 4, 6, 8, 10};
constexpr int kNoSystemTenths = 10; // a part fitted to a hull of unknown size
constexpr int kPercent = 100;

bool validHull(int hull) { return hull >= 0 && hull < kHulls; }

// Tenths of a point of a shield, computer or drive of value `fitted` (0 none).
int systemTenths(int fitted, int hull, int factor)
{
    // An unfitted system has maximum 0 whatever the hull.
    if (fitted == 0)
        return 0;
    // For example, a drive (factor 2) on hull 3 gives 2 * 75 = 150 tenths, shown as 15.
    return factor * (validHull(hull) ? kSystemTenths[hull] : kNoSystemTenths);
}

// Truncating integer per cent, so 7 of 12 gives 58; a zero whole gives 0 instead of dividing.
int percentOf(int part, int whole) { return whole > 0 ? part * kPercent / whole : 0; }

// Per cent lost when `remaining` whole points of `tenths` remain; the whole
// points shown as the maximum count as no loss.
int percentLost(int tenths, int remaining)
{
    // For example, with tenths 25 the shown maximum is 2: remaining 2 gives 0, remaining 1 gives
    // (25 - 10) * 100 / 25 = 60, and remaining 0 gives 100. A negative remaining counts as 0.
    if (tenths <= 0 || remaining >= tenths / 10)
        return 0;
    return std::clamp((tenths - 10 * std::max(remaining, 0)) * kPercent / tenths, 0, kPercent);
}

void storeDamage(RecordRef<S> rec, Part part, int damage)
{
    switch (part) {
    case Part::Structure:
        rec.set(S::kStructureDamage, static_cast<std::int16_t>(std::clamp(damage, 0, 32767)));
        break;
    case Part::Armour:
        rec.set(S::kArmourDamage, static_cast<std::int16_t>(std::clamp(damage, 0, 32767)));
        break;
    case Part::Shield:
        rec.set(S::kShieldDamage, static_cast<std::uint8_t>(std::clamp(damage, 0, 255)));
        break;
    case Part::Computer:
        rec.set(S::kComputerDamage, static_cast<std::uint8_t>(std::clamp(damage, 0, 255)));
        break;
    case Part::Drive:
        rec.set(S::kDriveDamage, static_cast<std::uint8_t>(std::clamp(damage, 0, 255)));
        break;
    }
}

int damageOf(ConstRecordRef<S> rec, Part part)
{
    switch (part) {
    case Part::Structure:
        return rec.get(S::kStructureDamage);
    case Part::Armour:
        return rec.get(S::kArmourDamage);
    case Part::Shield:
        return rec.get(S::kShieldDamage);
    case Part::Computer:
        return rec.get(S::kComputerDamage);
    case Part::Drive:
        return rec.get(S::kDriveDamage);
    }
    return 0;
}

} // namespace

DamageDesign damageDesign(const SaveImage& image, int ship)
{
    // A ship not in use gives the all-default design.
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return {};
    return {rec.get(S::kHullSize), rec.get(S::kArmour), rec.get(S::kShield), rec.get(S::kComputer), rec.get(S::kDrive),
        rec.bit(S::kSpecialSystems, kHeavyArmour), rec.bit(S::kSpecialSystems, kReinforcedHull)};
}

Maxima maxima(const DamageDesign& d)
{
    Maxima m;
    // Without a valid hull and an armour of 1..6, armour and structure keep Maxima's default of 1
    // rather than 0.
    if (validHull(d.hull) && d.armour >= 1 && d.armour < kArmours) {
        const int base = kArmourFactor[d.armour] * kHullBase[d.hull];
        // Heavy armour triples only armour, and the reinforced hull triples structure here and the
        // drive below.
        m.armour = base * (d.heavyArmour ? 3 : 1);
        m.structure = base * (d.reinforcedHull ? 3 : 1);
    }
    m.shieldTenths = systemTenths(d.shield, d.hull, 1);
    m.computerTenths = systemTenths(d.computer, d.hull, 1);
    m.driveTenths = systemTenths(d.drive, d.hull, 2) * (d.reinforcedHull ? 3 : 1);
    return m;
}

Maxima maxima(const SaveImage& image, int ship) { return maxima(damageDesign(image, ship)); }

int shownMaximum(const Maxima& m, Part part)
{
    switch (part) {
    case Part::Structure:
        return m.structure;
    case Part::Armour:
        return m.armour;
    case Part::Shield:
        // Tenths are truncated for display, so 25 tenths are shown as 2.
        return m.shieldTenths / 10;
    case Part::Computer:
        return m.computerTenths / 10;
    case Part::Drive:
        return m.driveTenths / 10;
    }
    return 0;
}

int storedDamage(const SaveImage& image, int ship, Part part)
{
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    return rec ? damageOf(rec, part) : 0;
}

DamageRow damageRow(const SaveImage& image, int ship, Part part)
{
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    // A missing ship gives an all-zero row that cannot be edited.
    if (!rec)
        return {0, 0, 0, false};
    const Maxima m = maxima(image, ship);
    const int damage = damageOf(rec, part);
    DamageRow row;
    row.maximum = shownMaximum(m, part);
    switch (part) {
    case Part::Structure:
    case Part::Armour:
        row.remaining = row.maximum - damage;
        row.percent = percentOf(row.remaining, row.maximum);
        break;
    case Part::Shield:
    case Part::Drive: {
        const int tenths = part == Part::Shield ? m.shieldTenths : m.driveTenths;
        // Per cent lost is scaled back into whole points; for example, tenths 150 with damage 40
        // give 60 * 150 / 1000 = 9. The percent is 100 - damage whenever the part has a maximum.
        row.remaining = (kPercent - damage) * tenths / (10 * kPercent);
        row.percent = tenths > 0 ? kPercent - damage : 0;
        // The drive row is always editable; the shield row only when a shield is fitted.
        row.enabled = part == Part::Drive || rec.get(S::kShield) != 0;
        break;
    }
    case Part::Computer:
        // For example, tenths 50 with damage 2 give remaining (50 - 20) / 10 = 3 and percent 30 *
        // 100 / 50 = 60.
        row.remaining = (m.computerTenths - 10 * damage) / 10;
        row.percent = percentOf(m.computerTenths - 10 * damage, m.computerTenths);
        row.enabled = rec.get(S::kComputer) != 0;
        break;
    }
    return row;
}

int damageForRemaining(const Maxima& m, Part part, int remaining)
{
    switch (part) {
    case Part::Structure:
        return std::max(m.structure - remaining, 0);
    case Part::Armour:
        return std::max(m.armour - remaining, 0);
    case Part::Shield:
        return percentLost(m.shieldTenths, remaining);
    case Part::Drive:
        return percentLost(m.driveTenths, remaining);
    case Part::Computer:
        // For example, tenths 25 with remaining 2 give (25 - 20) / 10 = 0, so the shown maximum
        // repairs the part; remaining 1 gives 1.
        return m.computerTenths > 0 ? std::max((m.computerTenths - 10 * std::max(remaining, 0)) / 10, 0) : 0;
    }
    return 0;
}

BoundedResult commitRemaining(SaveImage& image, int ship, Part part, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return {0, false, {}};
    const DamageRow shown = damageRow(image, ship, part);
    // The shown remaining is the current value; the text is clamped to 0..shown maximum.
    const BoundedResult r = applyBoundedNumber(text, shown.remaining, 0, shown.maximum, false, FieldWidth::Int);
    // For example, shield tenths 25 with damage 30 show remaining 70 * 25 / 1000 = 1; storing that
    // 1 back would give percentLost(25, 1) = 60, not 30, so an unchanged value writes nothing.
    if (r.value == shown.remaining)
        return r;
    const int damage = damageForRemaining(maxima(image, ship), part, static_cast<int>(r.value));
    // The write is also skipped when the converted damage equals what is stored.
    if (damage != damageOf(rec, part))
        storeDamage(rec, part, damage);
    return r;
}

// ---- weapons

WeaponDamage weaponDamage(const SaveImage& image, int ship, int slot)
{
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    // An unused ship or a slot outside 0..kWeaponSlots - 1 gives a default, disabled entry.
    if (!rec || slot < 0 || slot >= kWeaponSlots)
        return {};
    WeaponDamage w;
    // A negative weapon number reads as 0, so such a slot is not editable.
    w.weapon = std::max<int>(rec.get(S::kSlotWeapon, slot), 0);
    w.count = rec.get(S::kSlotCount, slot);
    w.intact = rec.get(S::kSlotIntact, slot);
    w.percent = percentOf(w.intact, w.count);
    w.enabled = w.weapon > 0;
    return w;
}

BoundedResult commitIntact(SaveImage& image, int ship, int slot, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || slot < 0 || slot >= kWeaponSlots)
        return {0, false, {}};
    const int intact = rec.get(S::kSlotIntact, slot);
    // Intact is clamped to 0..the slot's count and written only when it changed.
    const BoundedResult r = applyBoundedNumber(text, intact, 0, rec.get(S::kSlotCount, slot), false, FieldWidth::Byte);
    if (r.value != intact)
        rec.set(S::kSlotIntact, slot, static_cast<std::uint8_t>(r.value));
    return r;
}

// ---- special systems

std::array<SpecialEntry, kSpecialLists> specialEntries(const SaveImage& image, int ship)
{
    std::array<SpecialEntry, kSpecialLists> out{};
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return out;
    // specialList gives the fitted system numbers, one per entry; a positive number's bit in the
    // damaged set decides between Destroyed and Ready, and entries of 0 stay NotPresent.
    const std::array<int, kSpecialLists> systems = specialList(image, ship);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const int e = systems[j];
        out[j].system = e;
        if (e > 0)
            out[j].state = rec.bit(S::kDamagedSpecialSystems, e) ? SpecialState::Destroyed : SpecialState::Ready;
    }
    return out;
}

bool setSpecialReady(SaveImage& image, int ship, int entry, bool ready)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || entry < 0 || entry >= kSpecialLists)
        return false;
    // The same list as specialEntries, so entry positions match the dialog rows.
    const int e = specialList(image, ship)[static_cast<std::size_t>(entry)];
    if (e <= 0)
        return false;
    // A set bit means destroyed, so ready clears it.
    rec.setBit(S::kDamagedSpecialSystems, e, !ready);
    return true;
}

// ---- by rule

int damageFromSetting(const Maxima& m, Part part, DamageMode mode, int value)
{
    // setDamage returns before calling this with None, so None never overwrites stored damage.
    if (mode == DamageMode::None)
        return 0;
    // A negative setting counts as 0.
    const int v = std::max(value, 0);
    const bool percent = mode == DamageMode::Percent;
    switch (part) {
    case Part::Structure:
    case Part::Armour: {
        const int max = part == Part::Structure ? m.structure : m.armour;
        // For example, with max 120, percent mode 25 gives 75 * 120 / 100 = 90, and points mode 30
        // gives 120 - 30 = 90; values above the maximum give 0.
        return std::max(percent ? (kPercent - v) * max / kPercent : max - v, 0);
    }
    case Part::Shield:
        if (m.shieldTenths <= 0)
            return 0;
        // Percent mode stores the lost share directly: 25 remaining gives 75, and anything over
        // 100 gives 0.
        return percent ? std::max(kPercent - v, 0) : percentLost(m.shieldTenths, v);
    case Part::Computer:
        if (m.computerTenths <= 0)
            return 0;
        // The computer stores points, so per cent is converted; for example, tenths 50 with 40 per
        // cent give 60 * 50 / 1000 = 3.
        return percent ? std::max((kPercent - v) * m.computerTenths / (10 * kPercent), 0)
                       : damageForRemaining(m, Part::Computer, v);
    case Part::Drive:
        return percent ? std::max(kPercent - v, 0) : percentLost(m.driveTenths, v);
    }
    return 0;
}

void setDamage(SaveImage& image, int ship, Part part, DamageMode mode, int value)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec || mode == DamageMode::None)
        return;
    storeDamage(rec, part, damageFromSetting(maxima(image, ship), part, mode, value));
}

bool isDamaged(const SaveImage& image, int ship)
{
    const ConstRecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return false;
    // Any nonzero stored part damage counts.
    for (const Part p : {Part::Structure, Part::Armour, Part::Shield, Part::Computer, Part::Drive})
        if (damageOf(rec, p) != 0)
            return true;
    for (int k = 0; k < kWeaponSlots; ++k)
        if (rec.get(S::kSlotWeapon, k) > 0 && rec.get(S::kSlotIntact, k) != rec.get(S::kSlotCount, k))
            return true;
    const ConstByteSpan damaged = rec.bytes(S::kDamagedSpecialSystems);
    // Any nonzero byte of the destroyed-systems set counts.
    return std::any_of(damaged.begin(), damaged.end(), [](std::uint8_t b) { return b != 0; });
}

bool repairShip(SaveImage& image, int ship)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    // Nothing is written when there is nothing to repair, so false means nothing changed.
    if (!rec || !isDamaged(image, ship))
        return false;
    for (const Part p : {Part::Structure, Part::Armour, Part::Shield, Part::Computer, Part::Drive})
        storeDamage(rec, p, 0);
    for (int k = 0; k < kWeaponSlots; ++k)
        if (rec.get(S::kSlotWeapon, k) > 0)
            rec.set(S::kSlotIntact, k, rec.get(S::kSlotCount, k));
    rec.fill(S::kDamagedSpecialSystems, 0);
    return true;
}

} // namespace kesr::ships
