#pragma once

#include "core/Questions.h"
#include "core/SaveImage.h"
#include "galaxy/GalaxyOps.h"
#include "script/Registry.h"

namespace kesr::galaxy {

// The star systems page's OK step at the end of a script: every command of the
// page (the star, galaxy and lanes commands and the pickers alike) runs through
// it, so the step runs once after the last of them, whichever ran.
struct PendingLanes final : script::Pending {
    LaneList lanes;
    void finish(SaveImage& image, Questions& questions, script::Outcome& outcome) override
    {
        const bool marked = !lanes.empty();
        applyChanges(image, lanes, questions);
        if (marked)
            outcome.notes.push_back("star lanes of the moved, added or removed systems handled");
    }
};

// Runs `edit` with the script's list of marked lanes (outside a script, the OK
// step follows at once).
template <class Edit>
auto withLanes(SaveImage& image, Questions& questions, Edit&& edit)
{
    return script::withPending<PendingLanes>(
        image, questions, [&](PendingLanes& pending) { return edit(pending.lanes); });
}

} // namespace kesr::galaxy
