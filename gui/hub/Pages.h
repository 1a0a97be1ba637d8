#pragma once

#include <optional>
#include <span>

#include "core/RecordId.h"

class QWidget;

namespace kesr::ui {
struct Workspace;
}

namespace kesr {

// One row per page: the hub button that opens it and how it runs.
struct PageEntry {
    int button;
    // Creates the page, opens it at record `at` if one is given, runs its loop and
    // destroys it: 1 when it was closed, 0 when the session is ending. Null while
    // the page is not built.
    // `next` (if given) receives the record the page asked the hub to open next.
    int (*run)(ui::Workspace& workspace, QWidget* hub, std::optional<RecordId> at, std::optional<RecordId>* next);
};

// Every page button of the hub, in the order of the buttons.
std::span<const PageEntry> pageTable();
// The entry of hub button `button`, nullptr when it is no page button.
const PageEntry* findPage(int button);
// The page that edits records of `subject`.
const PageEntry* pageFor(Subject subject);

} // namespace kesr
