#include "records/RecordTables.h"

#include <type_traits>

#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {

namespace {

template <class R>
constexpr TableInfo infoOf(TableType type)
{
    return {type, R::kLayout.first, R::kSize, R::kLayout.capacity};
}

constexpr TableInfo kStars = infoOf<StarRecord>(TableType::Stars);
constexpr TableInfo kPlanets = infoOf<PlanetRecord>(TableType::Planets);
constexpr TableInfo kColonies = infoOf<ColonyRecord>(TableType::Colonies);
constexpr TableInfo kShips = infoOf<ShipRecord>(TableType::Ships);
constexpr TableInfo kPlayers = infoOf<PlayerRecord>(TableType::Players);
constexpr TableInfo kLeaders = infoOf<LeaderRecord>(TableType::Leaders);

// Calls `f` with the record type of a table.
template <class F>
auto withRecordType(TableType type, F f)
{
    switch (type) {
    case TableType::Stars:
        return f(std::type_identity<StarRecord>{});
    case TableType::Planets:
        return f(std::type_identity<PlanetRecord>{});
    case TableType::Colonies:
        return f(std::type_identity<ColonyRecord>{});
    case TableType::Ships:
        return f(std::type_identity<ShipRecord>{});
    case TableType::Players:
        return f(std::type_identity<PlayerRecord>{});
    case TableType::Leaders:
        break;
    }
    return f(std::type_identity<LeaderRecord>{});
}

ByteSpan recordBytes(SaveImage& image, TableType type, int index)
{
    const TableInfo& info = tableInfo(type);
    if (index < 0 || index >= info.capacity)
        return {};
    return image.bytes().subspan(info.first + static_cast<std::size_t>(index) * info.size, info.size);
}

} // namespace

const TableInfo* tableInfo(int typeCode)
{
    switch (typeCode) {
    case 1:
        return &kStars;
    case 2:
        return &kPlanets;
    case 4:
        return &kColonies;
    case 8:
        return &kShips;
    case 16:
        return &kPlayers;
    case 32:
        return &kLeaders;
    default:
        return nullptr;
    }
}

int recordCount(const SaveImage& image, TableType type)
{
    return withRecordType(type, [&]<class R>(std::type_identity<R>) { return R::count(image); });
}

bool isRecordInUse(const SaveImage& image, TableType type, int index)
{
    return withRecordType(type, [&]<class R>(std::type_identity<R>) { return R::inUse(image, index); });
}

void TableCursor::open(int typeCode)
{
    m_type = typeCode;
    m_index = -1;
    m_pending = -1;
    const TableInfo* info = tableInfo(typeCode);
    m_active = info != nullptr;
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
        if (m_index >= m_count)
            return false;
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
    if (m_index >= m_count) {
        m_active = false;
        return false;
    }
    m_pending = m_index;
    return true;
}

Record TableCursor::take(TableType type)
{
    if (!m_active || static_cast<int>(type) != m_type)
        return {};
    if (m_pending < 0 && !nextValid())
        return {};
    Record r{m_pending, recordBytes(*m_image, type, m_pending)};
    m_pending = -1;
    return r;
}

} // namespace kesr
