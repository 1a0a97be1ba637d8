#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/GalaxyRecord.h"

namespace kesr {
namespace {

// A small record kind for the view rules: 3 records of 16 bytes at 1000.
struct Sample : RecordKind<RecordLayout{1000, 16, 3}> {
    static constexpr Name kName{0, 5};
    static constexpr Field<std::int8_t> kSigned{6};
    static constexpr Field<std::uint16_t> kWord{7};
    static constexpr Field<std::int32_t> kLong{9};
    static constexpr ArrayField<std::int16_t> kPairs{13, 2, 1}; // overlapping values one byte apart
    static constexpr BoundedField<std::int8_t> kBounded{{15}, -100, 100};
    static constexpr FieldInfo kFields[] = {
        describe("name", kName, "name"),
        describe("signed", kSigned, "signed byte"),
        describe("word", kWord, "word"),
        describe("long", kLong, "int32"),
        describe("pairs", kPairs, "two int16"),
        describe("bounded", kBounded, "signed byte the user types"),
    };
};
static_assert(fieldsFit<Sample>());

struct PastTheEnd : RecordKind<RecordLayout{0, 4, 1}> {
    static constexpr Field<std::int32_t> kValue{1};
    static constexpr FieldInfo kFields[] = {describe("value", kValue, "runs past the record")};
};
static_assert(!fieldsFit<PastTheEnd>());

struct OutOfOrder : RecordKind<RecordLayout{0, 4, 1}> {
    static constexpr FieldInfo kFields[] = {
        describe("b", Field<std::uint8_t>{2}, "second"),
        describe("a", Field<std::uint8_t>{1}, "first"),
    };
};
static_assert(!fieldsFit<OutOfOrder>());

// A read-only view has no setters.
template <class View>
concept Settable = requires(View v)
{
    v.set(Sample::kWord, std::uint16_t{1});
};
static_assert(Settable<RecordRef<Sample>>);
static_assert(!Settable<ConstRecordRef<Sample>>);

TEST(RecordView, FieldsTakeWidthAndSignFromTheirType)
{
    SaveImage image;
    const RecordRef<Sample> rec = record<Sample>(image, 2);
    rec.set(Sample::kSigned, -2);
    rec.set(Sample::kWord, 0xBEEF);
    rec.set(Sample::kLong, -123456789);
    rec.set(Sample::kPairs, 1, -2);

    // Record 2 starts at 1000 + 2 * 16; values are little-endian.
    const std::vector<std::pair<std::size_t, std::uint8_t>> bytes = {{1038, 0xFE}, {1039, 0xEF}, {1040, 0xBE},
        {1041, 0xEB}, {1042, 0x32}, {1043, 0xA4}, {1044, 0xF8}, {1046, 0xFE}, {1047, 0xFF}};
    for (auto [at, value] : bytes)
        EXPECT_EQ(image.bytes()[at], value) << "byte " << at;

    const ConstRecordRef<Sample> read = record<Sample>(std::as_const(image), 2);
    EXPECT_EQ(read.get(Sample::kSigned), -2);
    EXPECT_EQ(read.get(Sample::kWord), 0xBEEF);
    EXPECT_EQ(read.get(Sample::kLong), -123456789);
    EXPECT_EQ(read.get(Sample::kPairs, 1), -2);
    EXPECT_EQ(read.get(Sample::kPairs, 0), static_cast<std::int16_t>(0xFE00)); // shares a byte with value 1
    EXPECT_EQ(read.index(), 2);
}

TEST(RecordView, IndicesOutsideTheTableGiveAnEmptyViewThatWritesNothing)
{
    SaveImage image;
    const SaveImage before = image;
    for (int index : {-1, 3, 1000}) {
        SCOPED_TRACE(index);
        const RecordRef<Sample> rec = record<Sample>(image, index);
        EXPECT_FALSE(rec);
        EXPECT_EQ(rec.index(), -1);
        rec.set(Sample::kLong, 5);
        rec.setText(Sample::kName, "abc");
        rec.fill(0xFF);
        EXPECT_EQ(rec.get(Sample::kLong), 0);
        EXPECT_EQ(rec.text(Sample::kName), "");
        EXPECT_TRUE(rec.chars(Sample::kName).empty());
    }
    // Array positions outside the array read 0 and write nothing either.
    const RecordRef<Sample> rec = record<Sample>(image, 0);
    rec.set(Sample::kPairs, 2, 7);
    rec.set(Sample::kPairs, -1, 7);
    EXPECT_EQ(rec.get(Sample::kPairs, 2), 0);
    EXPECT_TRUE(image == before);
}

TEST(RecordView, NamesAreCutTerminatedAndReadUpToTheirField)
{
    SaveImage image;
    const RecordRef<Sample> rec = record<Sample>(image, 0);
    rec.fill(0x7A);
    struct Case {
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {{"abc", "abc"}, {"abcdefgh", "abcde"}, {std::string("ab\0cd", 5), "ab"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rec.setText(Sample::kName, c.typed);
        EXPECT_EQ(rec.text(Sample::kName), c.stored);
        EXPECT_EQ(image.bytes()[1000 + c.stored.size()], 0) << "terminated";
        EXPECT_EQ(rec.get(Sample::kSigned), 0x7A) << "the byte behind the field is untouched";
    }
    // A name without terminator stops at its field.
    for (auto& b : rec.bytes(Sample::kName))
        b = 'x';
    EXPECT_EQ(rec.text(Sample::kName), "xxxxx");
    EXPECT_EQ(rec.chars(Sample::kName, 3).size(), 3u);
}

TEST(RecordView, CommitBoundedStoresTheTypedNumberClamped)
{
    SaveImage image;
    const RecordRef<Sample> rec = record<Sample>(image, 1);
    struct Case {
        const char* text;
        std::int8_t stored;
        const char* shown; // nullptr: the field keeps the user's text
    };
    const Case cases[]
        = {{"-40", -40, nullptr}, {"-150", -100, "-100"}, {"101", 100, "100"}, {"x", 100, "100"}, {"", 100, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoundedResult r = commitBounded(rec, Sample::kBounded, c.text);
        EXPECT_EQ(rec.get(Sample::kBounded), c.stored);
        EXPECT_EQ(r.text.has_value(), c.shown != nullptr);
        if (c.shown && r.text) {
            EXPECT_EQ(*r.text, c.shown);
        }
    }
    // A range given by the image: a word within 0..900.
    EXPECT_TRUE(commitBounded(rec, Sample::kWord, 0, 900, "1000").corrected);
    EXPECT_EQ(rec.get(Sample::kWord), 900);
    // An empty view stores nothing.
    EXPECT_FALSE(commitBounded(record<Sample>(image, 9), Sample::kWord, 0, 900, "5").text);
}

TEST(RecordIteration, RecordsInUseFollowTheStoredCountClampedToTheTable)
{
    struct Case {
        int stored;
        int nebulae;
        int players;
    };
    const Case cases[] = {{0, 0, 0}, {2, 2, 2}, {4, 4, 4}, {5, 4, 5}, {8, 4, 8}, {255, 4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveImage image;
        record<GalaxyRecord>(image).set(GalaxyRecord::kNebulaCount, static_cast<std::uint8_t>(c.stored));
        record<ImageRecord>(image).set(ImageRecord::kPlayerCount, static_cast<std::int16_t>(c.stored));
        std::vector<int> seen;
        for (auto nebula : inUse<NebulaRecord>(std::as_const(image)))
            seen.push_back(nebula.index());
        EXPECT_EQ(static_cast<int>(seen.size()), c.nebulae);
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], static_cast<int>(i));
        int players = 0;
        for (auto player : inUse<PlayerRecord>(image)) {
            player.set(PlayerRecord::kRace, 1); // writable from a writable image
            ++players;
        }
        EXPECT_EQ(players, c.players);
        EXPECT_EQ(record<PlayerRecord>(image, 7).get(PlayerRecord::kRace), c.players == 8 ? 1 : 0);
    }
}

} // namespace
} // namespace kesr
