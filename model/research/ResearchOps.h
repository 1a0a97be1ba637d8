#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "records/ResearchTree.h"

namespace kesr::research {

// The status byte of a research field, a technology or a hyper-advanced step.
inline constexpr std::uint8_t kNotResearchable = 0;
inline constexpr std::uint8_t kResearchable = 1;
inline constexpr std::uint8_t kNextField = 2; // the next research field of its area
inline constexpr std::uint8_t kResearched = 3;

// Whether a row of the tree carries a status (research fields and technologies).
bool hasStatus(const TreeRow& row);
// Row `row` of area `area`, nullptr outside the tree.
const TreeRow* treeRow(int area, int row);

// The status of a row for `player`, -1 for a row without status or no such player or row.
int rowStatus(const SaveImage& image, int player, int area, int row);

// How a row of the tree is shown for one civilization.
enum class Look { Plain, Current, Unavailable };
struct RowView {
    TreeRow row{kBlank, -1, -1};
    int status = -1; // -1 for rows without status
    Look look = Look::Plain;
};
// A research field is Current when it is the current field; a technology is Current
// when it is the current technology or, for a creative civilization or a technology
// granted with its field, when it belongs to the current field; a technology that
// is not researchable is Unavailable whatever else holds.
RowView rowView(const SaveImage& image, int player, int area, int row);

// ---- marks of the tree

enum class Column { Researched, Researchable };
// A click on a mark: researched 3 becomes 1, anything else 3; researchable 0
// becomes 1, anything else 0. Rows without status are left alone.
void toggle(SaveImage& image, int player, int area, int row, Column column);

enum class AreaAction { Researched, Researchable, None };
// Every research field and technology of `area` (0..8): researched; researchable
// unless researched; not researchable.
void setArea(SaveImage& image, int player, int area, AreaAction action);
// Every row of `area` gets back the status it has in `backup`.
void restoreArea(SaveImage& image, const SaveImage& backup, int player, int area);
// Every area researched.
void researchAll(SaveImage& image, int player);

// The status of research field `fieldId` or technology `technology` set outright
// (the headless tool). False when there is no such player, field or technology.
bool setFieldStatus(SaveImage& image, int player, int fieldId, std::uint8_t status);
bool setTechnologyStatus(SaveImage& image, int player, int technology, std::uint8_t status);
// Whether technology `technology` has a row in the tree.
bool isTechnology(int technology);

// Whether `player`'s research block differs between the two images.
bool treeChanged(const SaveImage& image, const SaveImage& other, int player);

// In each area 0..7 the first research field that is researchable becomes its
// next field and every later "next" field plain researchable; an area without a
// researchable field makes its hyper-advanced step the next one.
void normaliseTree(SaveImage& image, int player);

// ---- numbers

std::int32_t researchPoints(const SaveImage& image, int player);
BoundedResult commitResearchPoints(SaveImage& image, int player, std::string_view text);

// The hyper-advanced level of areas 0..7 as stored (the page shows level + 1).
int hyperLevel(const SaveImage& image, int player, int area);
// RP of the next hyper-advanced step at `level`.
std::int32_t hyperCost(int level);
// Typed text is the shown level 0..255: 1 or 0 store level 0, v stores v - 1.
BoundedResult commitHyperLevel(SaveImage& image, int player, int area, std::string_view text);
// Sets the stored level directly (0..255).
void setHyperLevel(SaveImage& image, int player, int area, int level);

// ---- current research

// The technologies listed under research field `fieldId`, in tree order.
std::vector<int> technologiesOf(int fieldId);

// Makes the current field agree with the current technology: the first field
// whose technologies include it. Returns whether the image changed.
bool syncCurrentField(SaveImage& image, int player);
// Stores field `fieldId` and technology `technology` as the current research. A
// technology that is not one of the field's becomes the field's first; nothing
// happens for an id that is no research field.
void setCurrentResearch(SaveImage& image, int player, int fieldId, int technology);

// ---- the combos of the current research

inline constexpr int kAllAreas = 0; // filter entry 0: every area; entry e: area e - 1
inline constexpr int kFilters = 9;
inline constexpr int kMarkerRow = 100; // the hyper-advanced entry after the fields

struct FieldEntry {
    int area = 0;
    int row = kMarkerRow; // a row of the tree, or kMarkerRow
    bool marker() const { return row == kMarkerRow; }
};
// The research fields of the filter's areas in tree order, then the marker.
std::vector<FieldEntry> fieldEntries(int filter);
// The areas the marker lists for a filter: all eight for kAllAreas, else the filter's one.
std::vector<int> markerAreas(int filter);

// The three choices of the current-research combos.
struct Choice {
    int filter = kAllAreas;
    int field = -1;      // entry of fieldEntries(filter), -1 none
    int technology = -1; // entry of the technology list, -1 none
};
// The choice that shows the stored current research under `filter` (falling back
// to every area when the field is not under it); no entries for no research.
Choice choiceFor(const SaveImage& image, int player, int filter);
// Stores a choice as the current research. The marker and a missing field
// change nothing; a technology entry outside the field's list takes its first.
void applyChoice(SaveImage& image, int player, const Choice& choice);

} // namespace kesr::research
