/*
 * Registers the script's tables over the save image's record areas and builds read accessors for
 * record fields. Most tables come from tableOf, which takes their capacity and in-use test from
 * the record tables; player records count as in use up to the stored player count. The nebula and
 * galaxy tables are built by hand. recordField turns a field description into a FieldAccess whose
 * getter finds a value from the table start, record size, field offset and element stride, and
 * then decodes it as a signed or unsigned integer, as text, or as hex of raw bytes.
 */
#include "script/Tables.h"

#include <algorithm>
#include <string>

#include "core/RecordTables.h"
#include "pages/galaxy/GalaxyFields.h"

namespace kesr::script {

namespace {

Table tableOf(std::string name, std::string meaning, TableType type)
{
    // Capacity is fixed by the table type and does not depend on the image.
    return {std::move(name), std::move(meaning),
        [type](const SaveImage&) { return tableInfo(type).capacity; },
        [type](const SaveImage& image, int index) {
            // Player records beyond the player count are not in use.
            return type == TableType::Players ? index >= 0 && index < recordCount(image, type)
                                              : isRecordInUse(image, type, index);
        },
        {}, tableInfo(type).first, tableInfo(type).size};
}

std::string hexBytes(ConstByteSpan bytes)
{
    // Lowercase hex pairs separated by spaces: bytes 0x0A and 0xFF give "0a ff".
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
    f.type = number ? ValueType::Integer : ValueType::Text;
    f.min = number ? info.min : 0;
    // Text keeps its last byte out of the readable characters, so its limit is width - 1; raw
    // fields report their full width.
    f.max = number ? info.max : static_cast<std::int64_t>(info.kind == ValueKind::Text ? info.width - 1 : info.width);
    f.place = {first + info.offset, info.width, size, info.stride};
    // The description is captured by value, so the getter does not depend on `info` staying alive.
    f.get = [info, first, size](const SaveImage& image, int record, int element) -> Value {
        // A bad record or element gives 0 instead of throwing.
        if (record < 0 || element < 0 || element >= info.count)
            return std::int64_t{0};
        // With first 100, size 50, record 2, offset 4, stride 2 and element 3, this gives 100 +
        // 100 + 4 + 6 = 210.
        const std::size_t at = first + size * static_cast<std::size_t>(record) + info.offset
            + info.stride * static_cast<std::size_t>(element);
        const ConstByteSpan bytes = image.bytes();
        // Bytes that would run past the end of the image read as 0.
        if (!fits(bytes, at, info.width))
            return std::int64_t{0};
        switch (info.kind) {
        case ValueKind::Signed:
            // Widths other than 1 and 2 are read as 32-bit values.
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
        // Raw fields, and any kind not handled above, are shown as hex.
        return hexBytes(bytes.subspan(at, info.width));
    };
    return f;
}

void addTables(Registry& registry)
{
    registry.addTable(tableOf("star", "star systems and black holes", TableType::Stars));
    registry.addTable(
        {"nebula", "galactic nebulae",
            [](const SaveImage&) { return galaxy::kMaxNebulae; },
            [](const SaveImage& image, int index) {
                // The stored nebula count is capped at the table's capacity, so a larger stored
                // count cannot mark records beyond it as in use.
                return index >= 0 && index < std::min<int>(readU8(image.bytes(), galaxy::kNebulaCount), galaxy::kMaxNebulae);
            },
            {}, galaxy::kNebulae, NebulaRecord::kSize});
    registry.addTable(tableOf("planet", "planets", TableType::Planets));
    registry.addTable(tableOf("colony", "colonies and outposts", TableType::Colonies));
    registry.addTable(tableOf("ship", "ships", TableType::Ships));
    registry.addTable(tableOf("player", "civilizations (player records)", TableType::Players));
    registry.addTable(tableOf("leader", "ship officers and colony leaders", TableType::Leaders));
    // The galaxy table has exactly one record, and only index 0 is in use.
    registry.addTable({"galaxy", "the galaxy as a whole (one record, index 0)",
        [](const SaveImage&) { return 1; }, [](const SaveImage&, int index) { return index == 0; }, {}});
    // Diplomacy is another view of the player records, with the same capacity and in-use test.
    registry.addTable(tableOf("diplomacy", "relations, treaties and spies of each civilization", TableType::Players));
}

} // namespace kesr::script
