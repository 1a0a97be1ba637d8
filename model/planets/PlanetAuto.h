#pragma once

#include <vector>

#include "core/Questions.h"
#include "core/Random.h"
#include "core/SaveImage.h"

namespace kesr::planets {

// The choices of the automatic changes, as the dialog's combo positions.
struct AutoSettings {
    static constexpr int kCountOff = 6; // minimum "Aus"
    static constexpr int kOrbitOff = 7; // from: 0 empty, 1..3 kinds, 4 occupied, 5 random, 6 all, 7 off
    static constexpr int kSizeAll = 5, kSizeOff = 6, kSizeRandom = 5;
    static constexpr int kGravityAll = 3, kGravityOff = 4, kGravityRandom = 3;
    static constexpr int kMineralAll = 5, kMineralOff = 6, kMineralRandom = 5;
    static constexpr int kSpecialAll = 7, kSpecialOff = 8, kSpecialRandom = 7;
    static constexpr int kClimateAll = 10, kClimateOff = 11, kClimateRandom = 10;
    static constexpr int kSoilSet = 0, kSoilClear = 1, kSoilInvert = 2, kSoilOff = 3;

    int minimum = kCountOff; // 0..5
    int maximum = 5;
    bool reroll = false;
    bool keep = false;
    bool removeForCount = false;
    int countTarget = 0; // 0..6 system targets, 7 + p player p's systems

    int orbitFrom = kOrbitOff;
    int orbitTo = 3; // 0 empty, 1..3 kinds, 4 random occupied, 5 random
    bool removeForOrbit = false;
    int orbitTarget = 0; // 0..6 system targets, 7 new planets, 8 + 2p p's systems, 9 + 2p p's planets

    int sizeFrom = kSizeOff, sizeTo = 2;
    int gravityFrom = kGravityOff, gravityTo = 1;
    int mineralFrom = kMineralOff, mineralTo = 2;
    int specialFrom = kSpecialOff, specialTo = 0; // positions of the codes 0, 4, 5, 6, 7, 10, 11
    int climateFrom = kClimateOff, climateTo = 8;
    int soil = kSoilOff;
    bool adjustFood = true; // acts only while a climate or soil rule is chosen
    int propertyTarget = 0; // 0 all, 1 current system, 2 new, 3 uncolonised, 4 colonised,
                            // 5 random, 6 + 2p p's systems, 7 + 2p p's planets
};

// Which controls of the dialog take input for these settings.
struct AutoEnabling {
    bool maximum = false, reroll = false, keep = false, removeForCount = false, countTarget = false;
    bool orbitTo = false, removeForOrbit = false, orbitTarget = false;
    bool sizeTo = false, gravityTo = false, mineralTo = false, specialTo = false, climateTo = false;
    bool adjustFood = false, propertyTarget = false;
};
AutoEnabling autoEnabling(const AutoSettings& s);

// Entries of the target combos beyond the fixed ones, per player.
int countTargetEntries(const SaveImage& image);
int orbitTargetEntries(const SaveImage& image);
int propertyTargetEntries(const SaveImage& image);

// "Ändern": planet counts, orbit rules, properties, then the specials of the
// systems whose planets changed. `current` is the page's system. Draws from
// `random` in the order of the rules. Returns whether anything changed.
bool runAutomaticChanges(SaveImage& image, const AutoSettings& settings, int current, Random& random);

inline constexpr int kWipeQuestionText = 3600;
inline constexpr int kWipeQuestionCaption = 466;
// "Alle löschen": asks first; every planet, colony and capital goes, the
// systems stay. False when declined.
bool deleteAllPlanets(SaveImage& image, Questions& questions);

// The special of a system as its planets' specials call for (one splinter
// colony planet is kept per system).
void deriveSystemSpecial(SaveImage& image, int star);

} // namespace kesr::planets
