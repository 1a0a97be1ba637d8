/*
 * Locates the record tables of a save image and tells which records hold data. recordBytes slices
 * a record out of the image using the table's first byte, its record size and its capacity, and
 * isRecordInUse applies each table's own rule. TableCursor walks one table: next or nextValid
 * marks a record pending, and take hands it out and clears it. Neither advances while a record is
 * still pending.
 */
#include "core/RecordTables.h"

#include <algorithm>

#include "pages/galaxy/StarRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr {

const TableInfo* tableInfo(int typeCode)
{
    // The type codes are single bits from 1 to 32; any other code has no table.
    switch (typeCode) {
    case 1: return &tables::kStars;
    case 2: return &tables::kPlanets;
    case 4: return &tables::kColonies;
    case 8: return &tables::kShips;
    case 16: return &tables::kPlayers;
    case 32: return &tables::kLeaders;
    default: return nullptr;
    }
}

int recordCount(const SaveImage& image, TableType type)
{
    const TableInfo& info = tableInfo(type);
    // Only the player table is counted from the image, clamped to its capacity, so a negative
    // count gives 0. Other tables report their full capacity, whether their records are used or
    // not.
    if (type == TableType::Players)
        return std::clamp(image.playerCount(), 0, info.capacity);
    return info.capacity;
}

ConstByteSpan recordBytes(const SaveImage& image, TableType type, int index)
{
    const TableInfo& info = tableInfo(type);
    // An index outside the capacity gives an empty span. Otherwise the record starts at first +
    // index * size; for example, index 3 with first 100 and size 20 gives bytes 160..179.
    if (index < 0 || index >= info.capacity)
        return {};
    return image.bytes().subspan(info.first + static_cast<std::size_t>(index) * info.size, info.size);
}

ByteSpan recordBytes(SaveImage& image, TableType type, int index)
{
    const TableInfo& info = tableInfo(type);
    if (index < 0 || index >= info.capacity)
        return {};
    return image.bytes().subspan(info.first + static_cast<std::size_t>(index) * info.size, info.size);
}

namespace {

bool planetInUse(const SaveImage& image, int index)
{
    // The record classes are built on a writable span, so the const image is cast to reach that
    // overload of recordBytes.
    auto& img = const_cast<SaveImage&>(image);
    PlanetRecord planet(recordBytes(img, TableType::Planets, index));
    const int system = planet.system();
    if (system < 0 || system >= tables::kStars.capacity)
        return false;
    StarRecord star(recordBytes(img, TableType::Stars, system));
    // An orbit outside 0..4 names no slot of the system: such a planet is not in use.
    const int orbit = planet.orbit();
    if (orbit < 0 || orbit >= StarRecord::kOrbits)
        return false;
    // The star must name this planet back in that orbit's slot. If two planets claim one slot,
    // only the one the star lists is in use.
    return star.planetSlot(orbit) == index;
}

} // namespace

bool isRecordInUse(const SaveImage& image, TableType type, int index)
{
    if (index < 0 || index >= tableInfo(type).capacity)
        return false;
    auto& img = const_cast<SaveImage&>(image);
    switch (type) {
    case TableType::Stars:
        return StarRecord(recordBytes(img, type, index)).inUse();
    case TableType::Planets:
        return planetInUse(image, index);
    case TableType::Colonies:
        return ColonyRecord(recordBytes(img, type, index)).inUse();
    case TableType::Ships:
        return ShipRecord(recordBytes(img, type, index)).inUse();
    case TableType::Players:
        return index < recordCount(image, type);
    case TableType::Leaders:
        return true;
    }
    return false;
}

void TableCursor::open(int typeCode)
{
    m_type = typeCode;
    m_index = -1;
    m_pending = -1;
    const TableInfo* info = tableInfo(typeCode);
    m_active = info != nullptr;
    // An unknown code leaves the cursor inactive with a count of 0, so next, nextValid and take
    // all return nothing.
    if (!info) {
        m_recordSize = 0;
        m_count = 0;
        return;
    }
    m_recordSize = info->size;
    m_count = recordCount(*m_image, info->type);
}

bool TableCursor::nextValid()
{
    if (!m_active || m_pending >= 0)
        return false;
    const TableType type = static_cast<TableType>(m_type);
    for (;;) {
        ++m_index;
        // Reaching the end leaves the cursor active, unlike next.
        if (m_index >= m_count)
            return false;
        // For example, after record 0 is taken, with record 1 unused and record 2 in use, the walk
        // skips 1 and leaves 2 pending.
        if (isRecordInUse(*m_image, type, m_index)) {
            m_pending = m_index;
            return true;
        }
    }
}

bool TableCursor::next()
{
    if (!m_active || m_pending >= 0)
        return false;
    ++m_index;
    // next visits every index, used or not, and deactivates the cursor at the end.
    if (m_index >= m_count) {
        m_active = false;
        return false;
    }
    m_pending = m_index;
    return true;
}

Record TableCursor::take(TableType type)
{
    // The type must match the code the cursor was opened with.
    if (!m_active || static_cast<int>(type) != m_type)
        return {};
    // With nothing pending, take walks on by itself, so calling take alone yields each in-use
    // record in turn.
    if (m_pending < 0 && !nextValid())
        return {};
    Record r{m_pending, recordBytes(*m_image, type, m_pending)};
    // Clearing the pending index lets the next call advance.
    m_pending = -1;
    return r;
}

} // namespace kesr
