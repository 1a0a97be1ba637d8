#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"
#include "hub/Check.h"

namespace kesr {

// Each problem's text in the language table and its English form for the headless
// tool; both take the target's word first (where there is one), then the values.
struct ProblemText {
    Problem problem;
    int textId;
    const char* english;
};
const ProblemText& problemText(Problem p);

struct RepairText {
    RepairKind kind;
    int textId;
    const char* english;
};
const RepairText& repairTextOf(RepairKind k);

// The placeholders of a finding's text.
std::vector<PlaceholderValue> findingArguments(std::string target, const std::vector<std::int64_t>& values);

} // namespace kesr
