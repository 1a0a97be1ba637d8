/*
 * Builds a read-only script field for one field of a record table. The field's kind decides its
 * script type and range, and its offset, width and stride give its place in the image. The getter
 * closure keeps copies of the description and the table geometry, so it can read any record and
 * element later. Numbers come back as 64-bit integers, texts through fieldText, and raw bytes as
 * spaced hexadecimal pairs.
 */
#include "script/RecordFields.h"

#include <cstdint>
#include <string>

namespace kesr::script {

namespace {

std::string hexBytes(ConstByteSpan bytes)
{
    // Each byte becomes two lowercase digits, high nibble first, and pairs are joined by single
    // spaces: {0x0f, 0xa0} gives "0f a0", and an empty span gives an empty string.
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
    // A text keeps its last byte back, so its longest value is width - 1 characters, while raw
    // bytes may fill the whole width.
    f.max = number ? info.max : static_cast<std::int64_t>(info.kind == ValueKind::Text ? info.width - 1 : info.width);
    f.place = {first + info.offset, info.width, size, info.stride};
    f.get = [info, first, size](const SaveImage& image, int record, int element) -> Value {
        if (record < 0 || element < 0 || element >= info.count)
            return std::int64_t{0};
        // For example, first 100, size 20, record 2, offset 4, stride 2 and element 1 give 100 +
        // 40 + 4 + 2 = 146.
        const std::size_t at = first + size * static_cast<std::size_t>(record) + info.offset
            + info.stride * static_cast<std::size_t>(element);
        const ConstByteSpan bytes = image.bytes();
        // A record that lies past the end of the image reads as 0 instead of throwing.
        if (!fits(bytes, at, info.width))
            return std::int64_t{0};
        switch (info.kind) {
        case ValueKind::Signed:
            // Any width other than 1 or 2 is read as 32 bits.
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

} // namespace kesr::script
