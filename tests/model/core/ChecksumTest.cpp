#include <gtest/gtest.h>

#include <string_view>

#include "core/ImageOps.h"

namespace kesr {
namespace {

ConstByteSpan bytesOf(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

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

} // namespace
} // namespace kesr
