/*
 * Writes and reads an exchange file that carries the leader and player tables. Export writes the
 * id and the file's length, then copies both tables and the player count from the image. Import
 * checks the id and the length, lets importExtent decide how many records can be copied, and then
 * copies only the chosen byte ranges of each record, leaving the other fields as the image had
 * them. After civilizations are imported, flag colours are made distinct.
 */
#include "hub/Exchange.h"

#include <algorithm>
#include <array>

#include "records/ImageRecord.h"

namespace kesr {

namespace {

struct ByteRange {
    std::size_t first;
    std::size_t last; // inclusive
};

template <class F, class G>
constexpr ByteRange fromTo(F first, G last)
{
    // `last` is inclusive: a field at offset 10 of width 2 gives last 11.
    return {first.offset, last.offset + last.width() - 1};
}

using L = LeaderRecord;
using P = PlayerRecord;

// Leader bytes an import copies; the location, turns, status and employer stay.
constexpr ByteRange kLeaderBytes[] = {fromTo(L::kName, L::kReserved45), fromTo(L::kPortrait, L::kHireCost)};
// Identity and treasury; the capital and the defeated flag stay.
constexpr ByteRange kCivilizationBytes[] = {
    fromTo(P::kLeaderName, P::kCivilizationName), fromTo(P::kRace, P::kObjective), fromTo(P::kTaxRate, P::kFreighters)};
constexpr ByteRange kAbilityBytes[] = {fromTo(P::kGovernment, P::kWarlord)};
constexpr ByteRange kResearchBytes[] = {fromTo(P::kFieldStatus, P::kResearchPoints),
    fromTo(P::kHyperLevel, P::kHyperLevel), fromTo(P::kCurrentField, P::kCurrentTech)};

template <std::size_t N>
void copyRanges(ByteSpan to, ConstByteSpan from, const ByteRange (&ranges)[N])
{
    // Each range is copied to the same offsets, so both spans are laid out as one record.
    for (const ByteRange& r : ranges)
        std::copy(from.begin() + static_cast<std::ptrdiff_t>(r.first),
            from.begin() + static_cast<std::ptrdiff_t>(r.last + 1), to.begin() + static_cast<std::ptrdiff_t>(r.first));
}

} // namespace

std::vector<std::uint8_t> exportExchange(const SaveImage& image)
{
    // Fixed size, zero-filled, so any byte no copy writes reads 0.
    std::vector<std::uint8_t> out(exchange::kFileSize, 0);
    std::copy(std::begin(exchange::kId), std::end(exchange::kId), out.begin());
    writeU32(out, exchange::kLengthField, static_cast<std::uint32_t>(exchange::kFileSize));
    const auto bytes = image.bytes();
    auto copyFrom = [&](std::size_t imageOffset, std::size_t size, std::size_t fileOffset) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(imageOffset), size,
            out.begin() + static_cast<std::ptrdiff_t>(fileOffset));
    };
    copyFrom(LeaderRecord::kLayout.first, exchange::kLeaderTableSize, exchange::kLeaders);
    // The player count goes into its own 16-bit field, not into the tables.
    writeI16(out, exchange::kPlayerCount, record<ImageRecord>(image).get(ImageRecord::kPlayerCount));
    copyFrom(PlayerRecord::kLayout.first, exchange::kPlayerTableSize, exchange::kPlayers);
    return out;
}

ImportResult importExchange(SaveImage& image, ConstByteSpan file, const ImportChoice& choice)
{
    if (file.size() < sizeof exchange::kId
        || !std::equal(std::begin(exchange::kId), std::end(exchange::kId), file.begin()))
        return ImportResult::BadId;
    // The length field must equal the file's actual size exactly, not just fit within it.
    if (!fits(file, exchange::kLengthField, 4) || readU32(file, exchange::kLengthField) != file.size())
        return ImportResult::BadSize;

    const ImportExtent extent = importExtent(image, file, choice);
    if (extent.leaders > 0) {
        for (auto leader : allRecords<LeaderRecord>(image))
            copyRanges(leader.bytes(),
                file.subspan(exchange::kLeaders + static_cast<std::size_t>(leader.index()) * LeaderRecord::kSize,
                    LeaderRecord::kSize),
                kLeaderBytes);
    }

    if (extent.players > 0) {
        // Already the least of the file's player count, the image's player count and the records
        // the file holds.
        const int n = extent.players;
        for (int i = 0; i < n; ++i) {
            const RecordRef<PlayerRecord> to = record<PlayerRecord>(image, i);
            const ConstByteSpan from = file.subspan(
                exchange::kPlayers + static_cast<std::size_t>(i) * PlayerRecord::kSize, PlayerRecord::kSize);
            if (choice.abilities)
                copyRanges(to.bytes(), from, kAbilityBytes);
            if (choice.civilizations) {
                copyRanges(to.bytes(), from, kCivilizationBytes);
                // Every imported freighter is free.
                const ConstRecordRef<PlayerRecord> imported(from, i);
                // The imported freighter count is written as the free freighter count too.
                to.set(PlayerRecord::kFreeFreighters, imported.get(PlayerRecord::kFreighters));
            }
            if (choice.research)
                copyRanges(to.bytes(), from, kResearchBytes);
        }
        if (choice.civilizations)
            makeFlagColoursUnique(image);
    }
    return ImportResult::Imported;
}

ImportExtent importExtent(const SaveImage& image, ConstByteSpan file, const ImportChoice& choice)
{
    ImportExtent extent;
    if (choice.leaders && fits(file, exchange::kLeaders, exchange::kLeaderTableSize))
        extent.leaders = LeaderRecord::kLayout.capacity;
    if ((choice.civilizations || choice.abilities || choice.research) && fits(file, exchange::kPlayerCount, 2)) {
        // The min keeps the subtraction from wrapping when the file ends before the player table.
        const std::size_t available = (file.size() - std::min(file.size(), exchange::kPlayers)) / PlayerRecord::kSize;
        extent.players = static_cast<int>(std::min<std::size_t>(
            {readU16(file, exchange::kPlayerCount), static_cast<std::size_t>(PlayerRecord::count(image)), available}));
    }
    return extent;
}

void makeFlagColoursUnique(SaveImage& image)
{
    constexpr int kColours = 8;
    // `held` marks colours any record uses; `kept` marks colours an earlier record has already
    // claimed.
    std::array<bool, kColours> held{};
    std::array<bool, kColours> kept{};
    // All eight records, whatever the player count.
    auto player = [&](int i) { return record<PlayerRecord>(image, i); };
    constexpr int kRecords = PlayerRecord::kLayout.capacity;
    for (int i = 0; i < kRecords; ++i) {
        const std::uint8_t c = player(i).get(PlayerRecord::kFlagColour);
        if (c < kColours)
            held[c] = true;
    }
    for (int i = 0; i < kRecords; ++i) {
        const std::uint8_t c = player(i).get(PlayerRecord::kFlagColour);
        if (c >= kColours)
            continue;
        // The first record with a colour keeps it; each later one takes the lowest colour no
        // record holds. Colours 0, 0, 1 become 0, 2, 1. When no colour is free, the duplicate
        // stays, and colours of 8 or more are not touched.
        if (!kept[c]) {
            kept[c] = true;
            continue;
        }
        for (int free = 0; free < kColours; ++free)
            if (!held[static_cast<std::size_t>(free)]) {
                player(i).set(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(free));
                held[static_cast<std::size_t>(free)] = kept[static_cast<std::size_t>(free)] = true;
                break;
            }
    }
}

} // namespace kesr
