#pragma once

#include <vector>

#include "core/SaveImage.h"
#include "core/UndoHistory.h"

// Taking back the byte runs of a step recorded outside a page (the hub's steps and
// the check's repairs), only while nothing has written over them since.

namespace kesr {

// Whether `image` still holds what each run changed the bytes to (so that taking
// the runs back restores what stood before); false for no runs.
bool runsStand(const SaveImage& image, const std::vector<ByteRun>& runs);
// Takes the runs back when they stand; false, with the image untouched, when not.
bool takeBackRuns(SaveImage& image, const std::vector<ByteRun>& runs);

} // namespace kesr
