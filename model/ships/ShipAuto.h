#pragma once

#include <array>
#include <vector>

#include "core/Questions.h"
#include "core/SaveImage.h"
#include "ships/ShipDamage.h"

// The automatic changes: many ships at once, picked by a filter, changed by
// from/to rules, set to a damage state, or removed. Nothing here is random.
namespace kesr::ships {

// The rows of from/to lists, in the dialog's order.
enum class AutoRow { Hull, Drive, Armour, Shield, Computer, Owner, Builder, Crew };
inline constexpr int kAutoRows = 8;

// Ship filter entries: no ships, all ships, all civilizations' ships, the six
// hull sizes, Antaraner, guardian, monsters (owners 10..14), then one per civilization.
inline constexpr int kPickNone = 0;
inline constexpr int kPickAll = 1;
inline constexpr int kPickCivilizations = 2;
inline constexpr int kPickFirstHull = 3;
inline constexpr int kPickAntaraner = 9;
inline constexpr int kPickGuardian = 10;
inline constexpr int kPickMonsters = 11;
inline constexpr int kPickFirstCivilization = 12;
int pickEntries(const SaveImage& image);
bool picks(const SaveImage& image, int filter, int ship);
std::vector<int> pickShips(const SaveImage& image, int filter);

// List positions: from 0 leaves the value, 1 takes every value, 2 + v only the
// value v; to-position v gives value v. Owner and builder positions count the
// civilizations first, then the codes 8..14.
inline constexpr int kFromNoChange = 0;
inline constexpr int kFromAll = 1;
inline constexpr int kFromFirstValue = 2;
int toEntries(AutoRow row, int civilizations);

struct DamageSetting {
    DamageMode mode = DamageMode::None;
    int value = 0; // per cent or points that remain
};

struct AutoSettings {
    int filter = kPickNone;
    std::array<int, kAutoRows> from{};
    std::array<int, kAutoRows> to{};
    int picture = -1; // -1 leaves the pictures
    std::array<DamageSetting, kParts> damage{};

    int& fromOf(AutoRow row) { return from[static_cast<std::size_t>(row)]; }
    int& toOf(AutoRow row) { return to[static_cast<std::size_t>(row)]; }
    DamageSetting& damageOf(Part part) { return damage[static_cast<std::size_t>(part)]; }
};

// Changes every picked ship; returns how many of them changed.
int applyAuto(SaveImage& image, const AutoSettings& settings);

// Removes every picked ship through the one removal rule, after the user agreed.
// Returns how many were removed (0 for an empty pick or a "no").
int removePicked(SaveImage& image, int filter, Questions& questions);

// The question asked before ships are removed: "%i Raumschiffe entfernen? ..."
inline constexpr int kRemoveQuestionText = 3800;
inline constexpr int kRemoveQuestionCaption = 3801;

} // namespace kesr::ships
