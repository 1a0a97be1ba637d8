#include "hub/Exchange.h"

#include <algorithm>
#include <array>

#include "core/RecordTables.h"
#include "pages/civilizations/PlayerRecord.h"

namespace kesr {

namespace {

struct ByteRange {
    std::size_t first;
    std::size_t last; // inclusive
};

// Leader bytes an import copies; 46..48 and 51..58 (post, status, owner ...) stay.
constexpr ByteRange kLeaderBytes[] = {{0, 45}, {49, 50}};
// Identity and treasury; home planet (41) and defeated flag (36) stay.
constexpr ByteRange kCivilizationBytes[] = {{1, 35}, {37, 40}, {49, 55}};
constexpr ByteRange kAbilityBytes[] = {{2207, 2237}};
constexpr ByteRange kResearchBytes[] = {{196, 494}, {540, 547}, {801, 802}};

template <std::size_t N>
void copyRanges(ByteSpan to, ConstByteSpan from, const ByteRange (&ranges)[N])
{
    for (const ByteRange& r : ranges)
        std::copy(from.begin() + static_cast<std::ptrdiff_t>(r.first),
            from.begin() + static_cast<std::ptrdiff_t>(r.last + 1), to.begin() + static_cast<std::ptrdiff_t>(r.first));
}

} // namespace

std::vector<std::uint8_t> exportExchange(const SaveImage& image)
{
    std::vector<std::uint8_t> out(exchange::kFileSize, 0);
    std::copy(std::begin(exchange::kId), std::end(exchange::kId), out.begin());
    writeU32(out, exchange::kLengthField, static_cast<std::uint32_t>(exchange::kFileSize));
    const auto bytes = image.bytes();
    auto copyFrom = [&](std::size_t imageOffset, std::size_t size, std::size_t fileOffset) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(imageOffset), size,
            out.begin() + static_cast<std::ptrdiff_t>(fileOffset));
    };
    copyFrom(tables::kLeaders.first, exchange::kLeaderTableSize, exchange::kLeaders);
    copyFrom(SaveImage::kPlayerCount, 2, exchange::kPlayerCount);
    copyFrom(tables::kPlayers.first, exchange::kPlayerTableSize, exchange::kPlayers);
    return out;
}

ImportResult importExchange(SaveImage& image, ConstByteSpan file, const ImportChoice& choice)
{
    if (file.size() < sizeof exchange::kId || !std::equal(std::begin(exchange::kId), std::end(exchange::kId), file.begin()))
        return ImportResult::BadId;
    if (!fits(file, exchange::kLengthField, 4) || readU32(file, exchange::kLengthField) != file.size())
        return ImportResult::BadSize;

    if (choice.leaders && fits(file, exchange::kLeaders, exchange::kLeaderTableSize)) {
        for (int i = 0; i < tables::kLeaders.capacity; ++i)
            copyRanges(recordBytes(image, TableType::Leaders, i),
                file.subspan(exchange::kLeaders + static_cast<std::size_t>(i) * tables::kLeaders.size, tables::kLeaders.size),
                kLeaderBytes);
    }

    if ((choice.civilizations || choice.abilities || choice.research) && fits(file, exchange::kPlayerCount, 2)) {
        const std::size_t available = (file.size() - std::min(file.size(), exchange::kPlayers)) / tables::kPlayers.size;
        const int n = static_cast<int>(std::min<std::size_t>(
            {readU16(file, exchange::kPlayerCount), static_cast<std::size_t>(recordCount(image, TableType::Players)),
                available}));
        for (int i = 0; i < n; ++i) {
            ByteSpan to = recordBytes(image, TableType::Players, i);
            ConstByteSpan from = file.subspan(exchange::kPlayers + static_cast<std::size_t>(i) * tables::kPlayers.size,
                tables::kPlayers.size);
            if (choice.abilities)
                copyRanges(to, from, kAbilityBytes);
            if (choice.civilizations) {
                copyRanges(to, from, kCivilizationBytes);
                // Every imported freighter is free.
                writeU16(to, PlayerRecord::kFreeFreighters, readU16(from, PlayerRecord::kFreighters));
            }
            if (choice.research)
                copyRanges(to, from, kResearchBytes);
        }
        if (choice.civilizations)
            makeFlagColoursUnique(image);
    }
    return ImportResult::Imported;
}

void makeFlagColoursUnique(SaveImage& image)
{
    constexpr int kColours = 8;
    std::array<bool, kColours> held{};
    std::array<bool, kColours> kept{};
    for (int i = 0; i < tables::kPlayers.capacity; ++i) {
        const std::uint8_t c = recordBytes(image, TableType::Players, i)[PlayerRecord::kFlagColour];
        if (c < kColours)
            held[c] = true;
    }
    for (int i = 0; i < tables::kPlayers.capacity; ++i) {
        std::uint8_t& c = recordBytes(image, TableType::Players, i)[PlayerRecord::kFlagColour];
        if (c >= kColours)
            continue;
        if (!kept[c]) {
            kept[c] = true;
            continue;
        }
        for (int free = 0; free < kColours; ++free)
            if (!held[static_cast<std::size_t>(free)]) {
                c = static_cast<std::uint8_t>(free);
                held[static_cast<std::size_t>(free)] = kept[static_cast<std::size_t>(free)] = true;
                break;
            }
    }
}

} // namespace kesr
