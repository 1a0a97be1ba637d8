#pragma once

#include <array>
#include <string_view>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "ships/ShipOps.h"

// A ship's damage: the record keeps what was lost, the user sees and types what
// remains. The maxima that join the two come from the design. Every rule is in
// whole numbers; the fractional system sizes (2.5, 7.5) are kept in tenths, so
// no result depends on how a float rounds.
namespace kesr::ships {

enum class Part { Structure, Armour, Shield, Computer, Drive };
inline constexpr int kParts = 5;

// Special systems that raise the maxima.
inline constexpr int kHeavyArmour = 14;    // armour x 3
inline constexpr int kReinforcedHull = 27; // structure and drive x 3

// The design values the maxima depend on.
struct DamageDesign {
    int hull = 0;
    int armour = 0;
    int shield = 0;
    int computer = 0;
    int drive = 0;
    bool heavyArmour = false;
    bool reinforcedHull = false;
};
DamageDesign damageDesign(const SaveImage& image, int ship);

// Armour and structure in points; shield, computer and drive in tenths of a point.
struct Maxima {
    int armour = 1;
    int structure = 1;
    int shieldTenths = 0;
    int computerTenths = 0;
    int driveTenths = 0;
    bool operator==(const Maxima&) const = default;
};
Maxima maxima(const DamageDesign& design);
Maxima maxima(const SaveImage& image, int ship);
// The maximum of a part as the user sees it, in whole points (truncated).
int shownMaximum(const Maxima& m, Part part);

// One row of the dialog: the strength that remains, the maximum, the share that
// remains in per cent (0 when the maximum is 0), whether the row can be edited.
struct DamageRow {
    int remaining = 0;
    int maximum = 0;
    int percent = 0;
    bool enabled = true;
};
DamageRow damageRow(const SaveImage& image, int ship, Part part);

// The damage stored for a remaining strength `remaining` (already within
// 0..maximum): points for structure, armour and computer, per cent for shield
// and drive. The maximum shown repairs the part completely.
int damageForRemaining(const Maxima& m, Part part, int remaining);
// The stored damage of a part.
int storedDamage(const SaveImage& image, int ship, Part part);

// The remaining strength typed into a row: clamped to 0..maximum, converted, and
// stored only when it differs from what the row shows, so a key in an unchanged
// field never re-stores a rounded value.
BoundedResult commitRemaining(SaveImage& image, int ship, Part part, std::string_view text);

// ---- weapons

struct WeaponDamage {
    int weapon = 0; // negative numbers as 0
    int count = 0;
    int intact = 0;
    int percent = 0; // intact of count; 0 for an empty count
    bool enabled = false;
};
WeaponDamage weaponDamage(const SaveImage& image, int ship, int slot);
// Intact weapons typed into a slot's row, clamped to 0..count.
BoundedResult commitIntact(SaveImage& image, int ship, int slot, std::string_view text);

// ---- special systems

enum class SpecialState { NotPresent, Ready, Destroyed };
struct SpecialEntry {
    int system = 0; // 1..38, 0 for none
    SpecialState state = SpecialState::NotPresent;
};
// The up to eight fitted special systems in number order, with their states.
std::array<SpecialEntry, kSpecialLists> specialEntries(const SaveImage& image, int ship);
// Marks the system of entry `entry` ready or destroyed; false when the entry holds none.
bool setSpecialReady(SaveImage& image, int ship, int entry, bool ready);

// ---- setting damage by rule (the automatic changes) and repairing

enum class DamageMode { None, Percent, Points };
// The damage a part gets when `value` per cent or points of it are to remain;
// never negative, and 0 for a shield or computer the ship does not have.
int damageFromSetting(const Maxima& m, Part part, DamageMode mode, int value);
void setDamage(SaveImage& image, int ship, Part part, DamageMode mode, int value);

// Every loss undone: the five parts, every weapon of a fitted slot, every
// destroyed special system. False when there was nothing to repair.
bool repairShip(SaveImage& image, int ship);
bool isDamaged(const SaveImage& image, int ship);

} // namespace kesr::ships
