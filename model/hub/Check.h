#pragma once

#include <string>
#include <vector>

#include "core/SaveImage.h"

namespace kesr {

// The consistency of a save: references that name a record outside its table or
// one not in use, back references that disagree, and counts that disagree with the
// tables. Reads the image as it is, so it sees what opening would repair.
enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    std::string table;      // the record's table, as the headless tool names it
    int index = -1;         // -1 for a field outside the tables
    std::string field;      // snake_case
    std::string message;    // what is wrong, in words
    bool repairable = false;
};

struct CheckReport {
    std::vector<Finding> findings;
    int errors() const;
    int warnings() const;
};

CheckReport checkImage(const SaveImage& image);

// Applies the repairs the pages' own rules define for the findings marked
// repairable (a capital that is no colony of its civilization becomes none; the
// star and planet counts are rewritten by compaction); one line per repair.
std::vector<std::string> repairImage(SaveImage& image);

} // namespace kesr
