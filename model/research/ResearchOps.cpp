/*
 * Reads and edits one civilization's research state in its player record, row by row against the
 * built-in tree. A field row's status lives in the field-status array at its id minus
 * kFirstFieldId, and a technology row's status lives in the technology-status array at its number.
 * Every function first fetches the player record with recordInUse (restoreArea and treeChanged use
 * record) and does nothing when the record is absent. Current research is stored as two bytes: a
 * field id offset by kFirstFieldId, and a technology number. setCurrentResearch and
 * syncCurrentField keep those two bytes consistent with the tree, and fieldEntries, choiceFor and
 * applyChoice map them to and from an index into a filtered list of field rows.
 */
#include "research/ResearchOps.h"

#include <algorithm>

#include "records/Record.h"
#include "records/PlayerRecord.h"

namespace kesr::research {

// The researched code used by this module must equal the player record's own, and this is checked
// at compile time.
static_assert(PlayerRecord::kResearched == kResearched);

namespace {

// Where the status of a row lies: the field array for a research field, the
// technology array for a technology.
template <class Ref>
int statusOf(const Ref& rec, const TreeRow& row)
{
    // Field ids start at kFirstFieldId, so field 30 reads index 4 of the field array. Technology
    // numbers index their array directly.
    if (row.type == kField)
        return rec.get(PlayerRecord::kFieldStatus, row.id - kFirstFieldId);
    return rec.get(PlayerRecord::kTechStatus, row.id);
}

// Picks the array and index exactly as statusOf does, so a value written here reads back through
// statusOf.
void setStatus(const RecordRef<PlayerRecord>& rec, const TreeRow& row, std::uint8_t status)
{
    if (row.type == kField)
        rec.set(PlayerRecord::kFieldStatus, row.id - kFirstFieldId, status);
    else
        rec.set(PlayerRecord::kTechStatus, row.id, status);
}

// Starting technologies count as technologies both for their status and for whether they are
// current research.
bool isTechnologyRow(const TreeRow& row) { return row.type == kTechnology || row.type == kStartingTechnology; }

// The technologies in the rows right after a field row.
std::vector<int> technologiesAfter(int area, int row)
{
    std::vector<int> out;
    const auto rows = areaRows(area);
    // Stops at the first row that is not a technology, so only the unbroken run directly below the
    // field belongs to it.
    for (std::size_t r = static_cast<std::size_t>(row) + 1; r < rows.size() && isTechnologyRow(rows[r]); ++r)
        out.push_back(rows[r].id);
    return out;
}

} // namespace

// Blank rows and group headers carry no status.
bool hasStatus(const TreeRow& row) { return row.type == kField || isTechnologyRow(row); }

const TreeRow* treeRow(int area, int row)
{
    const auto rows = areaRows(area);
    // A negative or too-large row yields null rather than an index past the span.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

int rowStatus(const SaveImage& image, int p, int area, int row)
{
    const TreeRow* r = treeRow(area, row);
    const auto rec = recordInUse<PlayerRecord>(image, p);
    // Returns -1 for an invalid row, an absent record or a row without status.
    if (!r || !rec || !hasStatus(*r))
        return -1;
    return statusOf(rec, *r);
}

// Fills the view in steps: an invalid row leaves everything at its defaults, and a statusless row
// or an absent record keeps only the row.
RowView rowView(const SaveImage& image, int p, int area, int row)
{
    RowView view;
    const TreeRow* r = treeRow(area, row);
    if (!r)
        return view;
    view.row = *r;
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec || !hasStatus(*r))
        return view;
    view.status = statusOf(rec, *r);
    // The byte holds an offset, so a byte of 4 names field 30, and a byte of 0 names 26, which
    // means no current research.
    const int currentField = rec.get(PlayerRecord::kCurrentField) + kFirstFieldId;
    if (r->type == kField) {
        view.look = r->id == currentField ? Look::Current : Look::Plain;
        return view;
    }
    // A technology is current when the record names it. It is also current when its field (the
    // row's value) is the current field and the civilization is creative or the row is a starting
    // technology, since such a field researches all of those at once.
    const bool creative = rec.get(PlayerRecord::kCreative) == 1;
    const bool current = r->id == rec.get(PlayerRecord::kCurrentTech)
        || ((creative || r->type == kStartingTechnology) && r->value == currentField);
    // Unavailable overrides Current.
    view.look = view.status == kNotResearchable ? Look::Unavailable : current ? Look::Current : Look::Plain;
    return view;
}

void toggle(SaveImage& image, int p, int area, int row, Column column)
{
    const TreeRow* r = treeRow(area, row);
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!r || !rec || !hasStatus(*r))
        return;
    const int status = statusOf(rec, *r);
    // The researched column flips between researched and researchable. The other column flips
    // between not researchable and researchable, so any other status becomes the first value of
    // its pair.
    if (column == Column::Researched)
        setStatus(rec, *r, status == kResearched ? kResearchable : kResearched);
    else
        setStatus(rec, *r, status == kNotResearchable ? kResearchable : kNotResearchable);
}

void setArea(SaveImage& image, int p, int area, AreaAction action)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec)
        return;
    for (const TreeRow& r : areaRows(area)) {
        if (!hasStatus(r))
            continue;
        switch (action) {
        case AreaAction::Researched:
            setStatus(rec, r, kResearched);
            break;
        case AreaAction::Researchable:
            // Already researched rows keep their status; every other row, including a next field,
            // becomes researchable.
            if (statusOf(rec, r) != kResearched)
                setStatus(rec, r, kResearchable);
            break;
        case AreaAction::None:
            setStatus(rec, r, kNotResearchable);
            break;
        }
    }
}

// The backup's record only has to exist, not be in use.
void restoreArea(SaveImage& image, const SaveImage& backup, int p, int area)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    const ConstRecordRef<PlayerRecord> old = record<PlayerRecord>(backup, p);
    if (!rec || !old)
        return;
    for (const TreeRow& r : areaRows(area))
        if (hasStatus(r))
            setStatus(rec, r, static_cast<std::uint8_t>(statusOf(old, r)));
}

// Includes area 8, the extra technologies.
void researchAll(SaveImage& image, int p)
{
    for (int a = 0; a < kAreas; ++a)
        setArea(image, p, a, AreaAction::Researched);
}

bool setFieldStatus(SaveImage& image, int p, int fieldId, std::uint8_t status)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec || !isField(fieldId))
        return false;
    rec.set(PlayerRecord::kFieldStatus, fieldId - kFirstFieldId, status);
    return true;
}

// Linear scan of every area, so a number inside the array's range but absent from the tree is
// rejected.
bool isTechnology(int technology)
{
    for (int a = 0; a < kAreas; ++a)
        for (const TreeRow& r : areaRows(a))
            if (isTechnologyRow(r) && r.id == technology)
                return true;
    return false;
}

bool setTechnologyStatus(SaveImage& image, int p, int technology, std::uint8_t status)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec || !isTechnology(technology))
        return false;
    rec.set(PlayerRecord::kTechStatus, technology, status);
    return true;
}

// Returns false, meaning unchanged, when either record is missing.
bool treeChanged(const SaveImage& image, const SaveImage& other, int p)
{
    const ConstRecordRef<PlayerRecord> a = record<PlayerRecord>(image, p);
    const ConstRecordRef<PlayerRecord> b = record<PlayerRecord>(other, p);
    if (!a || !b)
        return false;
    // The field, hyper-step and technology statuses lie side by side.
    const std::size_t first = PlayerRecord::kFieldStatus.offset;
    // The end is the first byte after the technology array.
    const std::size_t end = PlayerRecord::kTechStatus.offset + PlayerRecord::kTechStatus.width();
    return !std::equal(a.bytes().begin() + static_cast<std::ptrdiff_t>(first),
        a.bytes().begin() + static_cast<std::ptrdiff_t>(end), b.bytes().begin() + static_cast<std::ptrdiff_t>(first));
}

// In each research area, the first field that is researchable or next becomes the next field, and
// any later next field drops back to researchable, leaving at most one per area. If no field
// qualifies, for example when every field is researched, the area's hyper step is marked next
// instead.
void normaliseTree(SaveImage& image, int p)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec)
        return;
    for (int a = 0; a < kResearchAreas; ++a) {
        bool found = false;
        for (const TreeRow& r : areaRows(a)) {
            if (r.type != kField)
                continue;
            const int status = statusOf(rec, r);
            if (!found && (status == kResearchable || status == kNextField)) {
                setStatus(rec, r, kNextField);
                found = true;
            } else if (found && status == kNextField) {
                setStatus(rec, r, kResearchable);
            }
        }
        if (!found)
            rec.set(PlayerRecord::kHyperStatus, a, kNextField);
    }
}

std::int32_t researchPoints(const SaveImage& image, int p)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    return rec ? rec.get(PlayerRecord::kResearchPoints) : 0;
}

BoundedResult commitResearchPoints(SaveImage& image, int p, std::string_view text)
{
    return commitBounded(recordInUse<PlayerRecord>(image, p), PlayerRecord::kResearchPoints, text);
}

int hyperLevel(const SaveImage& image, int p, int area)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    return rec ? rec.get(PlayerRecord::kHyperLevel, area) : 0;
}

// Level 0 costs 25000 RP and level 3 costs 25000 + 15000 = 40000.
std::int32_t hyperCost(int level) { return 25000 + 5000 * level; }

// The level is shown one higher than it is stored. Stored 2 offers 3, and entering 5 stores 4,
// while an entry of 0 also stores 0. An invalid area or absent record returns {0, false, nullopt}
// and writes nothing.
BoundedResult commitHyperLevel(SaveImage& image, int p, int area, std::string_view text)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec || area < 0 || area >= kResearchAreas)
        return {0, false, std::nullopt};
    const int level = rec.get(PlayerRecord::kHyperLevel, area);
    BoundedResult r = applyBoundedNumber(text, level + 1, 0, 255, false, FieldWidth::Int);
    rec.set(PlayerRecord::kHyperLevel, area, static_cast<std::uint8_t>(std::max<std::int64_t>(r.value - 1, 0)));
    return r;
}

void setHyperLevel(SaveImage& image, int p, int area, int level)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (rec && area >= 0 && area < kResearchAreas)
        rec.set(PlayerRecord::kHyperLevel, area, static_cast<std::uint8_t>(std::clamp(level, 0, 255)));
}

// A field id outside areas 0..7 gives an empty list.
std::vector<int> technologiesOf(int fieldId)
{
    const FieldPlace place = findField(fieldId);
    return place.area < 0 ? std::vector<int>{} : technologiesAfter(place.area, place.row);
}

// Only areas 0..7 are searched, and the first row holding the current technology decides. Returns
// true only when the field byte was rewritten.
bool syncCurrentField(SaveImage& image, int p)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    if (!rec)
        return false;
    const int technology = rec.get(PlayerRecord::kCurrentTech);
    for (int a = 0; a < kResearchAreas; ++a) {
        for (const TreeRow& r : areaRows(a)) {
            if (!isTechnologyRow(r) || r.id != technology)
                continue;
            // The row's field decides; a field id the byte cannot hold is left alone.
            if (r.value == rec.get(PlayerRecord::kCurrentField) + kFirstFieldId || r.value < kFirstFieldId
                || r.value > kFirstFieldId + 255)
                return false;
            rec.set(PlayerRecord::kCurrentField, static_cast<std::uint8_t>(r.value - kFirstFieldId));
            return true;
        }
    }
    return false;
}

void setCurrentResearch(SaveImage& image, int p, int fieldId, int technology)
{
    const auto rec = recordInUse<PlayerRecord>(image, p);
    const std::vector<int> technologies = technologiesOf(fieldId);
    if (!rec || technologies.empty())
        return;
    // A technology not listed under the field, such as -1 from applyChoice, is replaced by the
    // field's first technology.
    if (std::find(technologies.begin(), technologies.end(), technology) == technologies.end())
        technology = technologies.front();
    rec.set(PlayerRecord::kCurrentField, static_cast<std::uint8_t>(fieldId - kFirstFieldId));
    rec.set(PlayerRecord::kCurrentTech, static_cast<std::uint8_t>(technology));
}

// kAllAreas lists the field rows of all nine areas, and any other valid filter f lists area f-1. A
// marker entry tagged with the first area always ends the list, even an otherwise empty one.
std::vector<FieldEntry> fieldEntries(int filter)
{
    std::vector<FieldEntry> out;
    if (filter < 0 || filter >= kFilters)
        return out;
    const int first = filter == kAllAreas ? 0 : filter - 1;
    const int last = filter == kAllAreas ? kAreas - 1 : filter - 1;
    for (int a = first; a <= last; ++a) {
        const auto rows = areaRows(a);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].type == kField)
                out.push_back({a, static_cast<int>(r)});
    }
    out.push_back({first, kMarkerRow});
    return out;
}

std::vector<int> markerAreas(int filter)
{
    // Lists only areas 0..7, the ones with hyper-advanced steps.
    if (filter == kAllAreas) {
        std::vector<int> all(kResearchAreas);
        for (int a = 0; a < kResearchAreas; ++a)
            all[static_cast<std::size_t>(a)] = a;
        return all;
    }
    if (filter > 0 && filter < kFilters)
        return {filter - 1};
    return {};
}

Choice choiceFor(const SaveImage& image, int p, int filter)
{
    Choice choice;
    // An invalid filter falls back to kAllAreas.
    choice.filter = filter >= 0 && filter < kFilters ? filter : kAllAreas;
    const Current now = current(image, p);
    const FieldPlace place = findField(now.fieldId);
    // A civilization without current research shows none.
    if (place.area < 0)
        return choice;
    auto entryIn = [&](int f) {
        const std::vector<FieldEntry> entries = fieldEntries(f);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].area == place.area && entries[i].row == place.row)
                return static_cast<int>(i);
        return -1;
    };
    choice.field = entryIn(choice.filter);
    // When the current field is not in the filtered list, the choice switches to all areas so it
    // can still be shown.
    if (choice.field < 0) {
        choice.filter = kAllAreas;
        choice.field = entryIn(kAllAreas);
    }
    const std::vector<int> technologies = technologiesAfter(place.area, place.row);
    const auto it = std::find(technologies.begin(), technologies.end(), now.technology);
    // The technology is an index into the field's technologies, and 0 when the current one is not
    // among them.
    choice.technology = it == technologies.end() ? 0 : static_cast<int>(it - technologies.begin());
    return choice;
}

void applyChoice(SaveImage& image, int p, const Choice& choice)
{
    const std::vector<FieldEntry> entries = fieldEntries(choice.filter);
    if (choice.field < 0 || static_cast<std::size_t>(choice.field) >= entries.size())
        return;
    const FieldEntry entry = entries[static_cast<std::size_t>(choice.field)];
    const TreeRow* field = treeRow(entry.area, entry.row);
    // Choosing the marker entry changes nothing.
    if (entry.marker() || !field)
        return;
    const std::vector<int> technologies = technologiesAfter(entry.area, entry.row);
    const int technology = choice.technology >= 0 && static_cast<std::size_t>(choice.technology) < technologies.size()
        ? technologies[static_cast<std::size_t>(choice.technology)]
        : -1;
    setCurrentResearch(image, p, field->id, technology);
}

} // namespace kesr::research
