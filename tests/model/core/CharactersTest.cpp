/*
 * Tests the conversion between the game's name bytes and display bytes. It covers CharTables with
 * its built-in tables and a file that can override them, convertNames over every name field of a
 * save image, and sanitizeSaveName. ToGame treats a field as a zero-terminated string while
 * ToDisplay maps every byte, so round trips are checked byte by byte.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "TempDir.h"
#include "core/CharTables.h"
#include "records/ImageOps.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

// Zero-padded field of the given size holding s; s must be no longer than size.
std::vector<std::uint8_t> bytes(std::string_view s, std::size_t size)
{
    std::vector<std::uint8_t> v(size, 0);
    std::copy(s.begin(), s.end(), v.begin());
    return v;
}

TEST(CharTables, MuellerRoundTrip)
{
    const CharTables t;
    // A 14-byte field, the size of the star, ship and civilization names below.
    auto field = bytes("M\xFCller", 14);
    t.convert(field, ConvertDirection::ToGame);
    // The display character becomes '#' in game form and comes back on the way to display.
    EXPECT_EQ(field, bytes("M#ller", 14));
    t.convert(field, ConvertDirection::ToDisplay);
    EXPECT_EQ(field, bytes("M\xFCller", 14));
}

TEST(CharTables, ToGameStopsAtTheFirstNulAndZeroesTheRest)
{
    const CharTables t;
    std::vector<std::uint8_t> field = {'A', 'b', 0, 'x', 'y', 200, 1, 2, 3, 4, 5, 6, 7, 8};
    t.convert(field, ConvertDirection::ToGame);
    // Every byte after the first zero, including 200 and 1 to 8, ends up zero.
    EXPECT_EQ(field, bytes("Ab", 14));

    // To display every byte is mapped, the terminator and what follows included.
    std::vector<std::uint8_t> shown = {'A', 0, 35, 200};
    t.convert(shown, ConvertDirection::ToDisplay);
    // Byte 35 comes back as 252, and 200 becomes a space (32).
    EXPECT_EQ(shown, (std::vector<std::uint8_t>{'A', 0, 252, 32}));
}

// Every character the game has a display form for comes back unchanged, and
// every display character the game stores comes back as itself.
TEST(CharTables, EveryByteRoundTripsWhereTheTablesSaySo)
{
    const CharTables t;
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const auto g = static_cast<std::uint8_t>(c);
        // Game bytes 0 and 32 to 125 have a display form and return to themselves; every other
        // byte shows as a space.
        if (c == 0 || (c >= 32 && c <= 125))
            EXPECT_EQ(t.toGame(t.toDisplay(g)), g); // every character the game can show
        else
            EXPECT_EQ(t.toDisplay(g), 32);
    }
    // Display characters: plain ASCII (less what the game uses for its umlauts) and the German letters.
    const std::string ascii = " !\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_`abcdefghijklmnopqrstuvwxyz";
    // The second string holds single-byte display characters, checked the same way as the ASCII
    // ones.
    const std::string german = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xB0~";
    for (char c : ascii + german) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        const auto d = static_cast<std::uint8_t>(c);
        EXPECT_EQ(t.toDisplay(t.toGame(d)), d);
    }
    // The listed mappings.
    const std::pair<int, int> toGame[] = {{36, 83}, {167, 83}, {123, 40}, {125, 41}, {166, 58}, {126, 64}, {180, 39},
        {161, 33}, {231, 99}, {163, 69}, {186, 94}, {165, 86}, {168, 34}, {199, 67}, {170, 97}, {171, 60}, {173, 45},
        {174, 82}, {177, 43}, {178, 50}, {179, 51}, {181, 117}, {182, 113}, {184, 44}, {185, 49}, {187, 62}, {191, 63},
        {196, 93}, {203, 69}, {207, 73}, {208, 68}, {209, 78}, {214, 123}, {215, 42}, {248, 48}, {220, 36}, {221, 89},
        {255, 121}, {222, 112}, {223, 124}, {228, 91}, {235, 101}, {239, 105}, {240, 111}, {241, 110}, {246, 125},
        {252, 35}, {254, 80}, {35, 32}, {64, 32}, {130, 32}, {150, 32}, {175, 32}, {189, 32}, {247, 32}, {145, 39},
        {146, 39}, {176, 94}};
    // Each pair is display byte, then game byte, traced by the display byte.
    for (auto [display, game] : toGame) {
        SCOPED_TRACE(display);
        EXPECT_EQ(t.toGame(static_cast<std::uint8_t>(display)), game);
    }
}

TEST(CharTables, FileRedefinesOnly32To255InItsTwoSections)
{
    const test::TempDir dir;
    // Keys 20 and 300 lie outside 32 to 255 and are ignored, as is the whole [other] section.
    const auto file = dir.write("Kesr_CharTableGer.lng",
        "[KESR_to_PC]\n65 = \"B\"\n20 = \"x\"\n300 = \"y\"\n"
        "[other]\n66 = \"Q\"\n"
        "[pc_to_kesr]\n67 = \"\"\n252 = \"u\"\n");
    CharTables t;
    ASSERT_TRUE(t.load(file));
    EXPECT_EQ(t.toDisplay('A'), 'B');
    EXPECT_EQ(t.toDisplay(20), 32);
    // Only the [other] section set 'B', so its display form stays unchanged.
    EXPECT_EQ(t.toDisplay('B'), 'B');
    // An empty value maps 'C' to 0.
    EXPECT_EQ(t.toGame('C'), 0);
    EXPECT_EQ(t.toGame(252), 'u');

    CharTables untouched;
    EXPECT_FALSE(untouched.load("/nonexistent/Kesr_CharTableGer.lng"));
    // A failed load returns false and leaves the default tables.
    EXPECT_EQ(untouched.gameToDisplay(), CharTables().gameToDisplay());
}

TEST(ConvertNames, ConvertsEveryNameFieldAndNothingElse)
{
    test::ImageBuilder b;
    const int s = b.star("#Sol", 4);
    const int free = 9; // a free star keeps its bytes
    test::putName(b.record<StarRecord>(free).chars(StarRecord::kName), "#");
    b.player("Kr#ger", "[rger");
    const RecordRef<PlayerRecord> player = b.record<PlayerRecord>(0);
    // Fills the five 14-byte names at 806 + 99 * k inside the player record by offset.
    for (int k = 0; k < 5; ++k)
        test::putName(player.bytes().subspan(806 + 99 * static_cast<std::size_t>(k), 14), "{");
    const int ship = b.ship(0, 0, s, "}ber");
    b.leader(66, 1, -1, "B|r");
    test::putName(b.record<LeaderRecord>(66).bytes().subspan(15, 19), "$berst");
    b.setSaveName("#save");
    SaveImage image = b.take();
    const SaveImage before = image;

    // Converts every name field to display form in place; the free star keeps its bytes.
    convertNames(image, CharTables(), ConvertDirection::ToDisplay);
    // Positions as the save format places them, not as the record headers name them.
    auto name = [&]<class R>(std::type_identity<R>, int i, std::size_t off, std::size_t len) {
        return test::nameOf(record<R>(image, i).bytes().subspan(off, len));
    };
    constexpr std::type_identity<StarRecord> kStar;
    constexpr std::type_identity<PlayerRecord> kPlayer;
    EXPECT_EQ(name(kStar, s, 0, 14), "\xFCSol");
    EXPECT_EQ(name(kStar, free, 0, 14), "#");
    EXPECT_EQ(name(kPlayer, 0, 1, 19), "Kr\xFCger");
    EXPECT_EQ(name(kPlayer, 0, 21, 14), "\xE4rger");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(name(kPlayer, 0, 806 + 99 * static_cast<std::size_t>(k), 14), "\xD6");
    EXPECT_EQ(name(std::type_identity<ShipRecord>{}, ship, 0, 14),
        "\xF6"
        "ber");
    EXPECT_EQ(name(std::type_identity<LeaderRecord>{}, 66, 0, 14), "B\xDFr");
    EXPECT_EQ(name(std::type_identity<LeaderRecord>{}, 66, 15, 19),
        "\xDC"
        "berst");
    // The save name sits at bytes 4 to 40 of the image.
    EXPECT_EQ(test::nameOf(image.bytes().subspan(4, 37)), "#save");

    convertNames(image, CharTables(), ConvertDirection::ToGame);
    // Converting back to game form must restore the image exactly, so no other byte was touched.
    EXPECT_TRUE(image == before);
}

TEST(SanitizeSaveName, KeepsPrintableBytesUpToTheTerminator)
{
    struct Case {
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
    };
    // In the first case 1 and 200 are dropped, the kept A, B and C shift left, and a zero goes
    // after them while later bytes stay as they were. In the last case 15 is dropped, so the zero
    // lands at index 2 and the 128 behind it is left alone. A full field of kept bytes gets no
    // terminator.
    const Case cases[] = {
        {{'A', 1, 'B', 200, 'C', 0, 'x', 'y'}, {'A', 'B', 'C', 0, 'C', 0, 'x', 'y'}},
        {{'A', 'B', 'C', 'D'}, {'A', 'B', 'C', 'D'}}, // full field, nothing to terminate
        {{'A', 'B', 'C', 5}, {'A', 'B', 'C', 0}},
        {{0, 'x', 'y', 'z'}, {0, 'x', 'y', 'z'}},
        {{16, 127, 15, 128}, {16, 127, 0, 128}},
    };
    for (const Case& c : cases) {
        auto field = c.in;
        sanitizeSaveName(field);
        EXPECT_EQ(field, c.out);
    }
}

} // namespace
} // namespace kesr
