/*
 * Picks ships by a filter entry and changes or removes them in bulk. pickShips walks the in-use
 * ship records and keeps those that picks() accepts. applyAuto goes over that list and, for each
 * of the eight rows, writes the to-position only where the ship's current value matches the
 * from-position. It then sets the picture and the damage parts and counts the ships whose record
 * bytes differ from a snapshot. removePicked asks one yes/no question showing the count, then
 * removes each picked ship.
 */
#include "ships/ShipAuto.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "records/Record.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr::ships {

namespace {

using S = ShipRecord;

// The six hull entries run from kPickFirstHull to kPickFirstHull + 5, and each picks the hull size
// filter - kPickFirstHull; for example, filter 5 picks hull size 2.
constexpr int kHullPicks = 6;

// Only the five design rows map here; Owner, Builder and Crew fall to Computer, so callers reach
// this only from design-row branches.
Design designOf(AutoRow row)
{
    switch (row) {
    case AutoRow::Hull:
        return Design::Hull;
    case AutoRow::Drive:
        return Design::Drive;
    case AutoRow::Armour:
        return Design::Armour;
    case AutoRow::Shield:
        return Design::Shield;
    default:
        return Design::Computer;
    }
}

// The raw stored value of the field a row edits; -1 only for a value outside the enum.
int designValue(ConstRecordRef<S> rec, AutoRow row)
{
    switch (row) {
    case AutoRow::Hull:
        return rec.get(S::kHullSize);
    case AutoRow::Drive:
        return rec.get(S::kDrive);
    case AutoRow::Armour:
        return rec.get(S::kArmour);
    case AutoRow::Shield:
        return rec.get(S::kShield);
    case AutoRow::Computer:
        return rec.get(S::kComputer);
    case AutoRow::Owner:
        return rec.get(S::kOwner);
    case AutoRow::Builder:
        return rec.get(S::kBuilder);
    case AutoRow::Crew:
        return rec.get(S::kCrewLevel);
    }
    return -1;
}

// Whether from-position `from` takes the value `value`; `owners` when the
// positions name owner codes.
bool fromTakes(int from, int value, bool owners, int n)
{
    // kFromAll matches any value, and kFromNoChange (below kFromFirstValue) matches none.
    if (from == kFromAll)
        return true;
    if (from < kFromFirstValue)
        return false;
    // p is the list position; for example, from 5 means value 3 in a design or crew row, while in
    // owner rows p is turned into an owner code (p < n is civilization p, p = n the Antaraner
    // code).
    const int p = from - kFromFirstValue;
    return owners ? ownerFromPosition(p, n) == value : p == value;
}

} // namespace

// Entries 0..11 are fixed and one per civilization follows, so 8 civilizations give 20 entries.
int pickEntries(const SaveImage& image) { return kPickFirstCivilization + civilizations(image); }

bool picks(const SaveImage& image, int filter, int ship)
{
    // An unlisted ship is never picked, even by kPickAll; kPickNone matches no branch below and so
    // returns false.
    if (!isListed(image, ship))
        return false;
    const ConstRecordRef<S> rec = record<S>(image, ship);
    const int owner = rec.get(S::kOwner);
    if (filter == kPickAll)
        return true;
    // Negative owner codes are excluded.
    if (filter == kPickCivilizations)
        return owner >= 0 && owner <= S::kLastCivilization;
    if (filter >= kPickFirstHull && filter < kPickFirstHull + kHullPicks)
        return rec.get(S::kHullSize) == filter - kPickFirstHull;
    if (filter == kPickAntaraner)
        return owner == S::kOwnerAntaraner;
    if (filter == kPickGuardian)
        return owner == S::kOwnerGuardian;
    if (filter == kPickMonsters)
        return owner >= S::kOwnerFirstMonster && owner <= S::kOwnerLastMonster;
    // Filter 12 + c picks owner c; a filter at or past pickEntries picks nothing.
    if (filter >= kPickFirstCivilization && filter < pickEntries(image))
        return owner == filter - kPickFirstCivilization;
    return false;
}

std::vector<int> pickShips(const SaveImage& image, int filter)
{
    std::vector<int> out;
    for (auto ship : inUse<S>(image))
        if (picks(image, filter, ship.index()))
            out.push_back(ship.index());
    return out;
}

// Owner and builder share the owner positions, crew has kCrewPositions entries, and the design
// rows take designEntries.
int toEntries(AutoRow row, int n)
{
    switch (row) {
    case AutoRow::Owner:
    case AutoRow::Builder:
        return ownerEntries(n);
    case AutoRow::Crew:
        return kCrewPositions;
    default:
        return designEntries(designOf(row));
    }
}

int applyAuto(SaveImage& image, const AutoSettings& settings)
{
    // n is read once; every owner position in this run is converted with it.
    const int n = civilizations(image);
    int changed = 0;
    // The list is built before any change, so a ship that stops matching the filter partway (say
    // its owner is changed under a civilization filter) is still fully processed.
    for (const int ship : pickShips(image, settings.filter)) {
        const RecordRef<S> rec = record<S>(image, ship);
        // Snapshot for the change count: a ship counts once however many rows hit it, and not at
        // all when every write stored a value it already held.
        const std::vector<std::uint8_t> before(rec.bytes().begin(), rec.bytes().end());
        for (int r = 0; r < kAutoRows; ++r) {
            const auto row = static_cast<AutoRow>(r);
            const int from = settings.from[static_cast<std::size_t>(r)];
            const int to = settings.to[static_cast<std::size_t>(r)];
            const bool owners = row == AutoRow::Owner || row == AutoRow::Builder;
            // A row is skipped when its from is "no change", its to lies outside the row's list,
            // or the ship's current value does not match the from-position.
            if (from <= kFromNoChange || to < 0 || to >= toEntries(row, n)
                || !fromTakes(from, designValue(record<S>(std::as_const(image), ship), row), owners, n))
                continue;
            switch (row) {
            case AutoRow::Owner:
                // The owner-class counters are counted from the records, so they follow.
                rec.set(S::kOwner, static_cast<std::int8_t>(ownerFromPosition(to, n)));
                break;
            case AutoRow::Builder:
                rec.set(S::kBuilder, static_cast<std::uint8_t>(ownerFromPosition(to, n)));
                break;
            case AutoRow::Crew:
                // The crew bonus of the owner plays no part here.
                rec.set(S::kCrewLevel, static_cast<std::uint8_t>(to));
                // Experience goes to that level's threshold, so level and experience agree; to is
                // already within the list.
                rec.set(S::kCrewExperience, static_cast<std::uint16_t>(experienceThreshold(to)));
                break;
            default:
                // setDesign range-checks the value again against designEntries.
                setDesign(image, ship, designOf(row), to);
                break;
            }
        }
        // The picture is clamped to the field's maximum; a negative setting leaves it.
        if (settings.picture >= 0)
            rec.set(
                S::kPicture, static_cast<std::uint8_t>(std::min(settings.picture, static_cast<int>(S::kPicture.max))));
        // The maxima of the new design.
        for (int p = 0; p < kParts; ++p) {
            const DamageSetting& d = settings.damage[static_cast<std::size_t>(p)];
            // A None mode leaves the part's stored damage as it was, because setDamage returns
            // early.
            setDamage(image, ship, static_cast<Part>(p), d.mode, d.value);
        }
        if (!std::equal(before.begin(), before.end(), rec.bytes().begin()))
            ++changed;
    }
    return changed;
}

int removePicked(SaveImage& image, int filter, Questions& questions)
{
    const std::vector<int> picked = pickShips(image, filter);
    // No question is asked when nothing is picked.
    if (picked.empty())
        return 0;
    // The count is the question's only argument and No is the default; any answer but Yes removes
    // nothing.
    const Answer answer = questions.ask({kRemoveQuestionText, kRemoveQuestionCaption,
        {std::int64_t{static_cast<std::int64_t>(picked.size())}}, Buttons::YesNo, Icon::Warning, Answer::No});
    if (answer != Answer::Yes)
        return 0;
    // The indices were collected before any removal.
    for (const int ship : picked)
        removeShip(image, ship);
    return static_cast<int>(picked.size());
}

} // namespace kesr::ships
