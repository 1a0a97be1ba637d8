#include "hub/Tables.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::script {

namespace {

// The player record's fields that the diplomacy table shows in place of the player table.
constexpr std::string_view kDiplomacyFields[] = {"trade_amount", "research_amount", "relation", "treaty_status",
    "trade_treaty", "research_treaty", "tribute", "defensive_agents", "spies", "ignored"};

bool isDiplomacy(std::string_view name)
{
    return std::find(std::begin(kDiplomacyFields), std::end(kDiplomacyFields), name) != std::end(kDiplomacyFields);
}

enum class Only { All, Diplomacy, NotDiplomacy };

// A table of records of kind R with a reader for each field of its list.
template <RecordType R>
Table tableOf(std::string name, std::string meaning, Only only = Only::All)
{
    Table t{std::move(name), std::move(meaning), [](const SaveImage&) { return R::kLayout.capacity; },
        [](const SaveImage& image, int index) {
            return index >= 0 && index < R::kLayout.capacity && R::inUse(image, index);
        },
        {}, R::kLayout.first, R::kSize};
    for (const FieldInfo& info : R::kFields) {
        if ((only == Only::Diplomacy && !isDiplomacy(info.name)) || (only == Only::NotDiplomacy && isDiplomacy(info.name)))
            continue;
        t.fields.push_back(recordField(info, R::kLayout.first, R::kSize));
    }
    return t;
}

std::string hexBytes(ConstByteSpan bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

} // namespace

FieldAccess recordField(const FieldInfo& info, std::size_t first, std::size_t size)
{
    FieldAccess f;
    f.name = std::string(info.name);
    f.meaning = std::string(info.meaning);
    f.count = info.count;
    const bool number = info.kind == ValueKind::Signed || info.kind == ValueKind::Unsigned;
    f.type = number ? ValueType::Integer : info.kind == ValueKind::Text ? ValueType::Text : ValueType::Bytes;
    f.min = number ? info.min : 0;
    f.clamps = info.bounded;
    f.max = number ? info.max : static_cast<std::int64_t>(info.kind == ValueKind::Text ? info.width - 1 : info.width);
    f.place = {first + info.offset, info.width, size, info.stride};
    f.get = [info, first, size](const SaveImage& image, int record, int element) -> Value {
        if (record < 0 || element < 0 || element >= info.count)
            return std::int64_t{0};
        const std::size_t at = first + size * static_cast<std::size_t>(record) + info.offset
            + info.stride * static_cast<std::size_t>(element);
        const ConstByteSpan bytes = image.bytes();
        if (!fits(bytes, at, info.width))
            return std::int64_t{0};
        switch (info.kind) {
        case ValueKind::Signed:
            return info.width == 1 ? std::int64_t{readI8(bytes, at)}
                : info.width == 2  ? std::int64_t{readI16(bytes, at)}
                                   : std::int64_t{readI32(bytes, at)};
        case ValueKind::Unsigned:
            return info.width == 1 ? std::int64_t{readU8(bytes, at)}
                : info.width == 2  ? std::int64_t{readU16(bytes, at)}
                                   : std::int64_t{readU32(bytes, at)};
        case ValueKind::Text:
            return fieldText(bytes.subspan(at, info.width - 1));
        case ValueKind::Raw:
            break;
        }
        return hexBytes(bytes.subspan(at, info.width));
    };
    return f;
}

void addTables(Registry& registry)
{
    registry.addTable(tableOf<StarRecord>("star", "star systems and black holes"));
    registry.addTable(tableOf<NebulaRecord>("nebula", "galactic nebulae"));
    registry.addTable(tableOf<PlanetRecord>("planet", "planets"));
    registry.addTable(tableOf<ColonyRecord>("colony", "colonies and outposts"));
    registry.addTable(tableOf<ShipRecord>("ship", "ships"));
    registry.addTable(tableOf<PlayerRecord>("player", "civilizations (player records)", Only::NotDiplomacy));
    registry.addTable(tableOf<LeaderRecord>("leader", "ship officers and colony leaders"));
    // The image's single fields and the galaxy's: both records are the whole image.
    Table galaxy = tableOf<ImageRecord>("galaxy", "the galaxy and the save as a whole (one record, index 0)");
    for (FieldAccess& f : tableOf<GalaxyRecord>("galaxy", "").fields)
        galaxy.fields.push_back(std::move(f));
    registry.addTable(std::move(galaxy));
    registry.addTable(
        tableOf<PlayerRecord>("diplomacy", "relations, treaties and spies of each civilization", Only::Diplomacy));
}

} // namespace kesr::script
