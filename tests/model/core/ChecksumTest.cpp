#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "core/SafeWrite.h"
#include "records/ImageOps.h"

namespace kesr {
namespace {

ConstByteSpan bytesOf(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

TEST(Checksum, MatchesTheGenibusCheckValue)
{
    EXPECT_EQ(checksum(bytesOf("123456789")), 0xD64E);
    EXPECT_EQ(checksum(bytesOf("")), 0x0000); // 0xFFFF ^ 0xFFFF
}

TEST(Checksum, SeesASingleChangedByteAnywhereInTheImage)
{
    SaveImage image;
    const auto base = checksum(image);
    for (std::size_t at : {std::size_t{0}, std::size_t{103999}, SaveImage::kSize - 1}) {
        SCOPED_TRACE(at);
        SaveImage changed = image;
        changed.bytes()[at] = 1;
        EXPECT_NE(checksum(changed), base);
    }
}

TEST(Checksum, TheEightByteFormAgreesWithTheBytewiseTable)
{
    std::mt19937 random(20261213);
    std::vector<std::uint8_t> bytes(SaveImage::kSize);
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(random());
    // Every length around the eight-byte steps, from every alignment, and the whole image.
    for (std::size_t start = 0; start < 8; ++start)
        for (std::size_t length = 0; length <= 40; ++length) {
            const ConstByteSpan part = ConstByteSpan(bytes).subspan(start, length);
            ASSERT_EQ(checksum(part), checksumBytewise(part)) << "start " << start << ", length " << length;
        }
    EXPECT_EQ(checksum(bytes), checksumBytewise(bytes));
    EXPECT_EQ(checksumBytewise(bytesOf("123456789")), 0xD64E);
}

// The stamp of an open file notices the game rewriting it through this hash: a change
// of one byte must show wherever it is, in a whole eight-byte word or in the bytes after
// the last one, and the length counts too.
TEST(ContentHash, SeesASingleChangedByteAndTheLength)
{
    for (const std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{13}, SaveImage::kSize}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> base(size, 0x5A);
        const std::uint64_t hash = contentHash(base);
        EXPECT_EQ(contentHash(std::vector<std::uint8_t>(base)), hash);
        for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
            SCOPED_TRACE(at);
            std::vector<std::uint8_t> changed = base;
            changed[at] ^= 0x80;
            EXPECT_NE(contentHash(changed), hash);
        }
        std::vector<std::uint8_t> longer = base;
        longer.push_back(0);
        EXPECT_NE(contentHash(longer), hash);
    }
}

} // namespace
} // namespace kesr
