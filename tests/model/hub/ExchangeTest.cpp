/*
 * Tests export and import of exchange files, which carry a save's leader table and its eight
 * player records between saves. The layout checked here is a 13-byte header (the identifier, then
 * a 32-bit total length at offset 9), 67 leader records of 59 bytes, a 16-bit player count at
 * 3966, and eight player records of 3753 bytes from 3968, 33992 bytes in all. importExchange
 * copies only the parts an ImportChoice selects, only into the target's players in use, and only
 * what a possibly short file holds; refused files leave the target as it was. Imported flag
 * colours are made unique afterwards.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ImageBuilder.h"
#include "records/RecordTables.h"
#include "hub/Exchange.h"
#include "records/PlayerRecord.h"
#include "records/LeaderRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

// Two saves whose leader and player bytes differ everywhere, so every copied
// and every kept byte can be told apart.
struct Saves {
    SaveImage source;
    SaveImage target;
    // Source and target differ in seed and may differ in player count, which limits how many
    // player records an import touches.
    Saves(int sourcePlayers, int targetPlayers)
    {
        fill(source, 1, sourcePlayers);
        fill(target, 2, targetPlayers);
    }
    static void fill(SaveImage& image, int seed, int players)
    {
        // Fills every byte from the first leader record up to the first ship record. Source byte i
        // is (7i + 101) mod 251 and target byte i is (7i + 202) mod 251; the two differ by 101 mod
        // 251, so they never match before the player count and colours are written.
        for (std::size_t i = LeaderRecord::kLayout.first; i < ShipRecord::kLayout.first; ++i)
            image.bytes()[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed) * 101) % 251);
        record<ImageRecord>(image).set(ImageRecord::kPlayerCount, static_cast<std::int16_t>(players));
        // Flag colours 0 to 7, one per player, so the colour pass finds nothing to change.
        for (int p = 0; p < 8; ++p)
            record<PlayerRecord>(image, p).set(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(p));
    }
};

// Reads a byte straight from the image: the table's first offset plus index times the record size
// plus off.
std::uint8_t byteOf(const SaveImage& image, TableType t, int index, std::size_t off)
{
    const TableInfo& table = tableInfo(t);
    return image.bytes()[table.first + table.size * static_cast<std::size_t>(index) + off];
}

void setColour(SaveImage& image, int player, std::uint8_t colour)
{
    record<PlayerRecord>(image, player).set(PlayerRecord::kFlagColour, colour);
}

std::uint8_t colourOf(const SaveImage& image, int player)
{
    return record<PlayerRecord>(image, player).get(PlayerRecord::kFlagColour);
}

TEST(Exchange, ExportWritesIdLengthLeadersCountAndAllEightPlayers)
{
    Saves s(5, 5);
    const auto file = exportExchange(s.source);
    // 13 + 67 × 59 + 2 + 8 × 3753 = 33992, and the file's own length field at offset 9 must say
    // the same.
    ASSERT_EQ(file.size(), 33992u);
    EXPECT_EQ(readU32(file, 9), 33992u);
    EXPECT_TRUE(std::equal(std::begin(exchange::kId), std::end(exchange::kId), file.begin()));
    // The player count written is the source's, 5.
    EXPECT_EQ(readI16(file, 3966), 5);
    // The last byte of leader 66, at 13 + 66 × 59 + 58, and the last byte of player 7, at 3968 + 7
    // × 3753 + 3752, must be the source's.
    EXPECT_EQ(file[13 + 66 * 59 + 58], byteOf(s.source, TableType::Leaders, 66, 58));
    EXPECT_EQ(file[3968 + 7 * 3753 + 3752], byteOf(s.source, TableType::Players, 7, 3752));
}

TEST(Exchange, LeadersKeepTheirPostStatusAndOwner)
{
    Saves s(8, 8);
    const SaveImage before = s.target;
    ASSERT_EQ(importExchange(s.target, exportExchange(s.source), {true, false, false, false}), ImportResult::Imported);
    for (int l = 0; l < 67; ++l)
        for (std::size_t b = 0; b < 59; ++b) {
            // Only leader bytes 0..45, 49 and 50 come from the file; bytes 46..48 and 51..58 must
            // keep the target's values.
            const bool copied = b <= 45 || b == 49 || b == 50;
            const SaveImage& from = copied ? s.source : before;
            ASSERT_EQ(byteOf(s.target, TableType::Leaders, l, b), byteOf(from, TableType::Leaders, l, b))
                << "leader " << l << " byte " << b;
        }
    // Nothing else moved.
    for (int p = 0; p < 8; ++p)
        EXPECT_TRUE(
            std::ranges::equal(record<PlayerRecord>(s.target, p).bytes(), record<PlayerRecord>(before, p).bytes()));
}

TEST(Exchange, EachPlayerPartCopiesExactlyItsBytes)
{
    struct Case {
        const char* what;
        ImportChoice choice;
        std::vector<std::pair<std::size_t, std::size_t>> ranges; // inclusive
    };
    const Case cases[] = {
        {"civilizations", {false, true, false, false}, {{1, 35}, {37, 40}, {49, 57}}},
        {"abilities", {false, false, true, false}, {{2207, 2237}}},
        {"research", {false, false, false, true}, {{196, 494}, {540, 547}, {801, 802}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saves s(8, 5);
        // Distinct colours in the source keep the colour pass out of the way.
        const SaveImage before = s.target;
        const auto file = exportExchange(s.source);
        ASSERT_EQ(importExchange(s.target, file, c.choice), ImportResult::Imported);
        for (int p = 0; p < 8; ++p)
            for (std::size_t b = 0; b < 3753; ++b) {
                bool inPart = false;
                for (auto [lo, hi] : c.ranges)
                    inPart = inPart || (b >= lo && b <= hi);
                // The target has five players, so records 5 to 7 stay untouched even inside the
                // chosen ranges.
                const bool imported = p < 5 && inPart;
                std::uint8_t want = byteOf(imported ? s.source : before, TableType::Players, p, b);
                // Worked: byte 56 takes the source's byte 54 and byte 57 takes its byte 55, not
                // the source's own bytes 56 and 57.
                if (imported && (b == 56 || b == 57)) // all freighters are free
                    want = byteOf(s.source, TableType::Players, p, b - 2);
                ASSERT_EQ(byteOf(s.target, TableType::Players, p, b), want) << "player " << p << " byte " << b;
            }
    }
}

TEST(Exchange, RefusedFilesLeaveTheImageUntouched)
{
    Saves s(8, 8);
    const SaveImage before = s.target;
    auto file = exportExchange(s.source);

    auto badLength = file;
    // A length one short of the real size refuses the file as BadSize.
    writeU32(badLength, 9, 33991);
    EXPECT_EQ(importExchange(s.target, badLength, {}), ImportResult::BadSize);
    auto badId = file;
    badId[3] = 'X';
    EXPECT_EQ(importExchange(s.target, badId, {}), ImportResult::BadId);
    // Five bytes cannot hold the whole identifier, so the id check refuses. Eleven bytes hold it
    // but not the full length field at 9..12, so the size check refuses.
    EXPECT_EQ(
        importExchange(s.target, std::vector<std::uint8_t>(file.begin(), file.begin() + 5), {}), ImportResult::BadId);
    EXPECT_EQ(importExchange(s.target, std::vector<std::uint8_t>(file.begin(), file.begin() + 11), {}),
        ImportResult::BadSize);
    EXPECT_TRUE(s.target == before);
}

// What the import's question names: the records a file would overwrite.
TEST(Exchange, ExtentCountsTheRecordsTheFileWouldOverwrite)
{
    Saves s(8, 5);
    const auto file = exportExchange(s.source);
    // 13 + 3953 + 2 = 3968 bytes: the header, all leaders and the player count, with no player
    // record.
    std::vector<std::uint8_t> leadersOnly(file.begin(), file.begin() + 13 + 3953 + 2);
    // The length field is rewritten to the cut size, so the short file passes the size check.
    writeU32(leadersOnly, 9, static_cast<std::uint32_t>(leadersOnly.size()));
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& file;
        ImportChoice choice;
        int leaders;
        int players;
    };
    const Case cases[] = {
        {"everything: the target's five players", file, {}, 67, 5},
        {"research only", file, {false, false, false, true}, 0, 5},
        {"nothing chosen", file, {false, false, false, false}, 0, 0},
        {"a file without player records", leadersOnly, {}, 67, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportExtent extent = importExtent(s.target, c.file, c.choice);
        EXPECT_EQ(extent.leaders, c.leaders);
        EXPECT_EQ(extent.players, c.players);
    }
}

TEST(Exchange, AShortFileImportsOnlyWhatItHolds)
{
    Saves s(8, 8);
    auto file = exportExchange(s.source);
    // The cuts are: header only, inside the leaders, all leaders without the count, leaders with
    // the count, and two whole player records plus ten bytes of a third.
    const std::size_t cuts[] = {13, 100, 3966, 3968, 3968 + 3753 * 2 + 10};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        SaveImage target = s.target;
        std::vector<std::uint8_t> shortFile(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        writeU32(shortFile, 9, static_cast<std::uint32_t>(cut));
        ASSERT_EQ(importExchange(target, shortFile, {}), ImportResult::Imported);
        // Leaders are imported only when all 67 records, up to offset 3966, are present; 100 bytes
        // import none.
        const bool leaders = cut >= 13 + 3953;
        EXPECT_EQ(byteOf(target, TableType::Leaders, 66, 0),
            byteOf(leaders ? s.source : s.target, TableType::Leaders, 66, 0));
        // Only whole player records count: 3968 + 3753 × 2 + 10 gives 2. Byte 2210 lies in the
        // abilities range, which the default choice imports.
        const int complete = cut >= 3968 ? static_cast<int>((cut - 3968) / 3753) : 0;
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(byteOf(target, TableType::Players, p, 2210),
                byteOf(p < complete ? s.source : s.target, TableType::Players, p, 2210));
    }
}

TEST(Exchange, FlagColoursBecomeUnique)
{
    struct Case {
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };
    // In player order, a later duplicate takes the smallest colour 0..7 that nobody holds. Two 2s
    // make player 1 take 5; three 2s give 3 and 4; eight 1s give 0, 2, 3 and onward. Values above
    // 7 are left alone, even when repeated.
    const Case cases[] = {
        {{2, 2, 0, 1, 3, 4, 6, 7}, {2, 5, 0, 1, 3, 4, 6, 7}},
        {{2, 2, 2, 0, 1, 9, 9, 200}, {2, 3, 4, 0, 1, 9, 9, 200}}, // above 7: ignored
        {{0, 1, 2, 3, 4, 5, 6, 6}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SaveImage image;
        for (int p = 0; p < 8; ++p)
            setColour(image, p, c.before[static_cast<std::size_t>(p)]);
        makeFlagColoursUnique(image);
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(colourOf(image, p), c.after[static_cast<std::size_t>(p)]) << "player " << p;
    }
}

TEST(Exchange, ImportedCivilizationsGetUniqueColours)
{
    Saves s(8, 8);
    const std::uint8_t colours[] = {2, 2, 0, 1, 3, 4, 6, 7}; // nobody holds 5, the smallest free colour
    for (int p = 0; p < 8; ++p)
        setColour(s.source, p, colours[p]);
    ASSERT_EQ(importExchange(s.target, exportExchange(s.source), {false, true, false, false}), ImportResult::Imported);
    EXPECT_EQ(colourOf(s.target, 0), 2);
    // Player 1 repeated player 0's colour 2 and takes 5, the only free colour.
    EXPECT_EQ(colourOf(s.target, 1), 5);
}

} // namespace
} // namespace kesr
