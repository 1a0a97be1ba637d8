// The record templates byte for byte, with the positions typed in from the
// save format, and the small rules the record types carry.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "records/Record.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

// Runs `make` on record 1 of a table filled with 0xAA and checks every byte of
// that record: `expected` lists the bytes that are not 0; records 0 and 2 keep 0xAA.
template <class R, class Make>
void expectTemplate(Make make, const std::vector<std::pair<std::size_t, std::uint8_t>>& expected)
{
    SaveImage image;
    for (int i = 0; i < 3; ++i)
        record<R>(image, i).fill(0xAA);
    make(record<R>(image, 1));
    const ConstRecordRef<R> made = record<R>(std::as_const(image), 1);
    for (std::size_t at = 0; at < R::kSize; ++at) {
        std::uint8_t want = 0;
        for (auto [offset, value] : expected)
            if (offset == at)
                want = value;
        EXPECT_EQ(made.bytes()[at], want) << "byte " << at;
    }
    EXPECT_EQ(record<R>(std::as_const(image), 0).bytes()[R::kSize - 1], 0xAA);
    EXPECT_EQ(record<R>(std::as_const(image), 2).bytes()[0], 0xAA);
}

std::vector<std::pair<std::size_t, std::uint8_t>> run(std::size_t first, std::size_t last, std::uint8_t value)
{
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
    for (std::size_t at = first; at <= last; ++at)
        bytes.push_back({at, value});
    return bytes;
}

TEST(RecordTemplates, EmptyRecords)
{
    {
        SCOPED_TRACE("star: zero but int16 -1 at +100");
        expectTemplate<StarRecord>(StarRecord::makeFree, run(100, 101, 255));
    }
    {
        SCOPED_TRACE("colony: bytes 0..5 are 255");
        expectTemplate<ColonyRecord>(ColonyRecord::makeFree, run(0, 5, 255));
    }
    {
        SCOPED_TRACE("ship: status 5, place -1, commander -1");
        expectTemplate<ShipRecord>(ShipRecord::makeFree, {{100, 5}, {101, 255}, {102, 255}, {116, 255}, {117, 255}});
    }
}

TEST(RecordTemplates, NewSystemAndNewShip)
{
    // A new system: +20, +41, +55, +66..+101 and +103..+110 are 255.
    auto system = run(66, 101, 255);
    for (std::size_t at : {20u, 41u, 55u})
        system.push_back({at, 255});
    const auto tail = run(103, 110, 255);
    system.insert(system.end(), tail.begin(), tail.end());
    expectTemplate<StarRecord>(StarRecord::makeNew, system);

    // A new ship: "Schiff 000", hull 3, drive 1, armour 1, commander -1.
    std::vector<std::pair<std::size_t, std::uint8_t>> ship;
    const char name[] = "Schiff 000";
    for (std::size_t i = 0; i + 1 < sizeof name; ++i)
        ship.push_back({i, static_cast<std::uint8_t>(name[i])});
    ship.insert(ship.end(), {{16, 3}, {19, 1}, {22, 1}, {116, 255}, {117, 255}});
    expectTemplate<ShipRecord>(ShipRecord::makeNew, ship);
}

TEST(RecordRules, FreeShipStatuses)
{
    // The walk skips 3, 5 and 7; a free record is looked for among every status but 0, 1, 2, 4 and 6.
    const std::set<int> walked = {0, 1, 2, 4, 6};
    for (int status = 0; status < 256; ++status) {
        SCOPED_TRACE(status);
        EXPECT_EQ(ShipRecord::isFreeStatus(status), status == 3 || status == 5 || status == 7);
        EXPECT_EQ(ShipRecord::holdsShip(status), walked.count(status) == 1);
    }
}

TEST(RecordRules, BuildListEntriesNameShips)
{
    const std::pair<std::int16_t, int> cases[]
        = {{-100, 0}, {-599, 499}, {-600, -1}, {-32768, -1}, {-1, -1}, {0, -1}, {-99, -1}, {250, -1}};
    for (auto [entry, ship] : cases)
        EXPECT_EQ(ColonyRecord::builtShip(entry), ship) << entry;
}

TEST(RecordRules, GalaxySizeClassOfAFactor)
{
    const std::pair<int, int> cases[]
        = {{5, 0}, {10, 0}, {11, 1}, {15, 1}, {20, 2}, {21, 3}, {30, 3}, {31, 4}, {100, 4}};
    for (auto [factor, sizeClass] : cases)
        EXPECT_EQ(GalaxyRecord::sizeClass(factor), sizeClass) << factor;
}

} // namespace
} // namespace kesr
