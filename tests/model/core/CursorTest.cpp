/*
 * Tests TableCursor, which walks one table of a save image record by record, and isRecordInUse,
 * which decides whether a record counts as occupied. nextValid finds the next record in use and
 * keeps it pending; take hands it out, searching on its own when nothing is pending, and returns
 * an empty Record at the end or for another table type. A star counts unless its first two planet
 * slots are both zero, a planet only when its system's slot at its orbit names it, and the player
 * table's length comes from the header's count clamped to the table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageBuilder.h"
#include "records/RecordTables.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"

namespace kesr {
namespace {

// Collects every index the cursor yields for one table, calling take alone, so it also checks that
// take finds the next valid record by itself.
std::vector<int> walk(SaveImage& image, TableType type)
{
    std::vector<int> seen;
    TableCursor cursor(image, type);
    while (Record r = cursor.take(type))
        seen.push_back(r.index);
    return seen;
}

TEST(TableCursor, SkipsFreeRecordsOfEveryTable)
{
    test::ImageBuilder b;
    const int sol = b.star("Sol", 3);
    b.star("Vega", 10);
    const int p0 = b.planet(sol, 0, 3, 5);
    b.planet(sol, 2, 1, 9);
    b.colony(0, p0, 0, 7);
    b.ship(1, 0, sol, "A", 2);
    b.ship(9, 1, sol, "B", 499);
    b.player();
    b.player();
    SaveImage& image = b.image();

    EXPECT_EQ(walk(image, TableType::Stars), (std::vector<int>{3, 10}));
    // A zeroed planet 0 names orbit 0 of star 0, whose free record holds 0 there;
    // a free star names no planet, so it does not count.
    EXPECT_EQ(walk(image, TableType::Planets), (std::vector<int>{5, 9}));
    b.record<PlanetRecord>(0).set(PlanetRecord::kSystem, PlanetRecord::kNoSystem);
    EXPECT_EQ(walk(image, TableType::Planets), (std::vector<int>{5, 9}));
    EXPECT_EQ(walk(image, TableType::Colonies), (std::vector<int>{7}));
    EXPECT_EQ(walk(image, TableType::Ships), (std::vector<int>{2, 499}));
    EXPECT_EQ(walk(image, TableType::Players), (std::vector<int>{0, 1}));
    // All 67 leader records are yielded in a freshly built image, so here no leader is skipped as
    // free.
    EXPECT_EQ(walk(image, TableType::Leaders).size(), 67u);
}

TEST(TableCursor, StarValidityLooksOnlyAtTheFirstTwoSlots)
{
    test::ImageBuilder b;
    const int a = b.star("A", 0);
    // Slots 0 and 1 both naming planet 0 look like four zero bytes: a free record.
    b.record<StarRecord>(a).set(StarRecord::kPlanetSlots, 0, 0);
    b.record<StarRecord>(a).set(StarRecord::kPlanetSlots, 1, 0);
    EXPECT_FALSE(isRecordInUse(b.image(), TableType::Stars, a));
    // A system without planets (every slot -1) is in use.
    const int empty = b.star("B", 1);
    EXPECT_TRUE(isRecordInUse(b.image(), TableType::Stars, empty));
}

TEST(TableCursor, PlanetIsInUseOnlyWhenItsSystemSlotNamesIt)
{
    test::ImageBuilder b;
    const int s = b.star("A", 4);
    const int p = b.planet(s, 1, 3, 20);
    EXPECT_TRUE(isRecordInUse(b.image(), TableType::Planets, p));

    struct Case {
        const char* what;
        int system;
        int orbit;
        bool inUse;
    };
    // Each row rewrites the same planet, so only its system byte and orbit decide; 72 is one past
    // the star table and orbits run from 0 to 4.
    const Case cases[] = {
        {"slot names it", s, 1, true},
        {"other orbit of the system", s, 2, false},
        {"system byte out of the table", 72, 1, false},
        {"negative system byte", -1, 1, false},
        {"orbit out of 0..4", s, 5, false},
        {"negative orbit", s, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordRef<PlanetRecord> planet = b.record<PlanetRecord>(p);
        planet.set(PlanetRecord::kSystem, static_cast<std::int8_t>(c.system));
        planet.set(PlanetRecord::kOrbit, static_cast<std::int8_t>(c.orbit));
        EXPECT_EQ(isRecordInUse(b.image(), TableType::Planets, p), c.inUse);
    }
}

TEST(TableCursor, PendingRecordIsNotLostByASecondNextValid)
{
    test::ImageBuilder b;
    b.star("A", 2);
    b.star("B", 6);
    TableCursor cursor(b.image(), TableType::Stars);
    // While a found record is pending, a second nextValid returns false without moving on, so take
    // still yields star 2 before star 6.
    ASSERT_TRUE(cursor.nextValid());
    EXPECT_FALSE(cursor.nextValid());
    EXPECT_EQ(cursor.take(TableType::Stars).index, 2);
    EXPECT_EQ(cursor.take(TableType::Stars).index, 6);
    EXPECT_FALSE(cursor.take(TableType::Stars));
}

TEST(TableCursor, PastTheEndNextValidStaysActiveAndNextDeactivates)
{
    test::ImageBuilder b;
    TableCursor valid(b.image(), TableType::Stars);
    // An empty table gives no record, yet the cursor stays active one past the 72 stars.
    EXPECT_FALSE(valid.nextValid());
    EXPECT_TRUE(valid.active());
    EXPECT_EQ(valid.index(), 72);
    EXPECT_FALSE(valid.nextValid());
    EXPECT_EQ(valid.index(), 73); // every further call advances once more

    TableCursor plain(b.image(), TableType::Leaders);
    int n = 0;
    // next steps over each leader without a validity check and deactivates the cursor after the
    // last one.
    while (plain.next()) {
        ++n;
        EXPECT_TRUE(plain.take(TableType::Leaders));
    }
    EXPECT_EQ(n, 67);
    EXPECT_FALSE(plain.active());
    EXPECT_FALSE(plain.take(TableType::Leaders));
}

TEST(TableCursor, TakeRefusesOtherTypesAndUnknownCodes)
{
    test::ImageBuilder b;
    b.star("A", 0);
    TableCursor cursor(b.image(), TableType::Stars);
    EXPECT_FALSE(cursor.take(TableType::Planets));
    EXPECT_EQ(cursor.take(TableType::Stars).index, 0);

    // Code 3 names no table, so the cursor starts inactive and every step fails.
    TableCursor unknown(b.image(), 3);
    EXPECT_FALSE(unknown.active());
    EXPECT_FALSE(unknown.nextValid());
    EXPECT_FALSE(unknown.next());

    // Reopened on another type, the cursor starts over.
    cursor.open(TableType::Leaders);
    EXPECT_EQ(cursor.take(TableType::Leaders).index, 0);
}

TEST(TableCursor, PlayerCountComesFromTheImageAndIsClampedToTheTable)
{
    const struct {
        std::int16_t stored;
        std::size_t walked;
    } cases[] = {{0, 0}, {3, 3}, {8, 8}, {9, 8}, {-1, 0}, {32767, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveImage image;
        record<ImageRecord>(image).set(ImageRecord::kPlayerCount, c.stored);
        EXPECT_EQ(walk(image, TableType::Players).size(), c.walked);
    }
}

} // namespace
} // namespace kesr
