// The exchange-file import on any bytes of any length, with every combination of
// parts and a save of any player count: the first input byte picks the parts (low
// four bits) and the save's player count, the rest is the file. The file is held
// in a buffer of exactly its length, so a read past it is caught by the sanitizer;
// afterwards every byte of the save that the chosen parts may not write is compared.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "hub/EditorState.h"
#include "records/ImageRecord.h"
#include "hub/Exchange.h"
#include "hub/Hub.h"
#include "records/PlayerRecord.h"
#include "records/LeaderRecord.h"

using namespace kesr;

namespace {

constexpr std::int16_t kPlayerCounts[] = {0, 1, 3, 5, 8, 9, -1, 300};

// The bytes of one record an import may change.
std::array<bool, PlayerRecord::kSize> playerBytes(const ImportChoice& c)
{
    std::array<bool, PlayerRecord::kSize> may{};
    auto allow = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            may[i] = true;
    };
    if (c.civilizations) {
        allow(1, 35);
        allow(37, 40);
        allow(49, 57);
    }
    if (c.abilities)
        allow(2207, 2237);
    if (c.research) {
        allow(196, 494);
        allow(540, 547);
        allow(801, 802);
    }
    return may;
}

std::array<bool, LeaderRecord::kSize> leaderBytes(const ImportChoice& c)
{
    std::array<bool, LeaderRecord::kSize> may{};
    if (c.leaders) {
        for (std::size_t i = 0; i <= 45; ++i)
            may[i] = true;
        may[49] = may[50] = true;
    }
    return may;
}

// The patterned save for each player count, made once: copying and comparing whole
// images per input would cost more than the import under test.
const SaveImage& patterned(std::size_t which)
{
    static const std::vector<SaveImage> images = [] {
        SaveImage pattern;
        std::uint8_t* p = pattern.data();
        for (std::size_t i = 0; i < SaveImage::kSize; ++i)
            p[i] = static_cast<std::uint8_t>(i * 7 + 3);
        std::vector<SaveImage> all;
        for (std::int16_t players : kPlayerCounts) {
            all.push_back(pattern);
            record<ImageRecord>(all.back()).set(ImageRecord::kPlayerCount, players);
        }
        return all;
    }();
    return images[which];
}

bool same(const SaveImage& a, const SaveImage& b) { return std::memcmp(a.data(), b.data(), SaveImage::kSize) == 0; }

void checkUnchangedOutside(const SaveImage& before, const SaveImage& after, const ImportChoice& choice, bool imported)
{
    const auto leaders = leaderBytes(choice);
    const auto players = playerBytes(choice);
    const std::size_t leaderFirst = LeaderRecord::kLayout.first;
    const std::size_t leaderEnd = leaderFirst + exchange::kLeaderTableSize;
    const std::size_t playerFirst = PlayerRecord::kLayout.first;
    const std::size_t playerEnd = playerFirst + exchange::kPlayerTableSize;
    const int saveCount = PlayerRecord::count(before);
    const std::uint8_t* a = before.data();
    const std::uint8_t* b = after.data();
    if (same(before, after))
        return;
    // Jump from difference to difference: most of the image is equal.
    for (const std::uint8_t* at = std::mismatch(a, a + SaveImage::kSize, b).first; at != a + SaveImage::kSize;
         at = std::mismatch(at + 1, a + SaveImage::kSize, b + (at + 1 - a)).first) {
        const std::size_t i = static_cast<std::size_t>(at - a);
        fuzz::check(imported, "a refused file changes nothing");
        if (i >= leaderFirst && i < leaderEnd) {
            fuzz::check(leaders[(i - leaderFirst) % LeaderRecord::kSize], "only the imported leader bytes change");
        } else if (i >= playerFirst && i < playerEnd) {
            const std::size_t index = (i - playerFirst) / PlayerRecord::kSize;
            fuzz::check(static_cast<int>(index) < saveCount, "players past the save's count stay");
            fuzz::check(players[(i - playerFirst) % PlayerRecord::kSize], "only the imported player bytes change");
        } else {
            fuzz::check(false, "nothing outside the leader and player tables changes");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    ImportChoice choice{(selector & 1) != 0, (selector & 2) != 0, (selector & 4) != 0, (selector & 8) != 0};
    // Exactly the file's bytes on the heap: one byte too far is a sanitizer report.
    const std::vector<std::uint8_t> file(data + 1, data + size);

    const SaveImage& before = patterned((selector >> 4) % std::size(kPlayerCounts));
    static SaveImage image;
    std::memcpy(image.data(), before.data(), SaveImage::kSize);
    const ImportResult result = importExchange(image, file, choice);
    checkUnchangedOutside(before, image, choice, result == ImportResult::Imported);
    // The same file through the hub's reader, which reads it from disk.
    static fuzz::ScratchFile scratch("exchange.kse");
    static EditorState state;
    std::memcpy(state.image.data(), before.data(), SaveImage::kSize);
    const auto message = importFrom(state, scratch.write(fuzz::textOf(file.data(), file.size())), choice);
    fuzz::check(
        same(state.image, message ? before : image), "reading from disk imports what the bytes import, or nothing");
    return 0;
}
