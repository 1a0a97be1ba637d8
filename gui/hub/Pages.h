#pragma once

#include <span>
#include <string_view>

class QWidget;

namespace kesr::ui {
struct Workspace;
}

namespace kesr {

// One row per page: the hub button that opens it and how it runs.
struct PageEntry {
    int button;
    // Creates the page, runs its loop and destroys it: 1 when it was closed, 0 when
    // the session is ending. Null while the page is not built.
    int (*run)(ui::Workspace& workspace, QWidget* hub);
    // The same, showing record `record` first (a row of the page's list: a star
    // system, planet, ship, civilization or leader); null for a page without a list of records.
    int (*runAt)(ui::Workspace& workspace, QWidget* hub, int record) = nullptr;
};

// Every page button of the hub, in the order of the buttons.
std::span<const PageEntry> pageTable();
// The entry of hub button `button`, nullptr when it is no page button.
const PageEntry* findPage(int button);
// The page that shows the records of a script table ("ship", "player" ...), nullptr for none.
const PageEntry* pageOfTable(std::string_view table);

} // namespace kesr
