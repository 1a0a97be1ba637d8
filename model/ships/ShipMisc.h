#pragma once

#include <string_view>

#include "core/Bounded.h"
#include "core/SaveImage.h"

// The values of a ship no other dialog shows: the date its design was made, the
// just-completed mark and the mission a computer player gives it.
namespace kesr::ships {

// The design date is a star date in tenths of a year; turn 1 is star date 35000
// (the year 3500.0), so turn = stored value - 34999. The turns a 16-bit date can hold:
inline constexpr int kTurnOffset = 34999;
inline constexpr int kFirstTurn = -kTurnOffset;       // stored 0
inline constexpr int kLastTurn = 65535 - kTurnOffset; // stored 65535

struct MiscValues {
    int turn = 0;
    int year = 0; // the year of the design date and its tenth
    int tenth = 0;
    bool justCompleted = false;
    int aiMission = 0;
};
MiscValues miscValues(const SaveImage& image, int ship);

// A typed turn, clamped to the turns the date can hold ("-" and empty text keep
// it); the record changes only when the date differs.
BoundedResult commitDesignTurn(SaveImage& image, int ship, std::string_view text);
// The mission type, 0..255.
BoundedResult commitAiMission(SaveImage& image, int ship, std::string_view text);
// The just-completed box: 1 when the field was not 1, else 0. Returns the new state.
bool toggleJustCompleted(SaveImage& image, int ship);

} // namespace kesr::ships
