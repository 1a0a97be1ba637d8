#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "DemoGame.h"
#include "core/CharTables.h"
#include "core/ImageOps.h"
#include "core/RecordTables.h"
#include "core/SaveFile.h"
#include "hub/OpenSave.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/GalaxyFields.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/leaders/LeaderRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr {
namespace {

// The hub's summary, counted with the table cursors.
struct Summary {
    int stars = 0;
    int blackHoles = 0;
    int nebulae = 0;
    std::array<int, 4> planetsByKind{};  // index: kind byte 0..3
    int civilizationShips = 0;
    int antaraner = 0;
    int guardians = 0;
    int monsters = 0;
    int colonies = 0;
    int outposts = 0;
    int players = 0;
};

Summary summarize(SaveImage& image)
{
    Summary s;
    TableCursor cursor(image, TableType::Stars);
    while (Record r = cursor.take(TableType::Stars))
        ++(StarRecord(r.bytes).kind() == StarRecord::kBlackHole ? s.blackHoles : s.stars);
    s.nebulae = readU8(image.bytes(), galaxy::kNebulaCount);
    cursor.open(TableType::Planets);
    while (Record r = cursor.take(TableType::Planets)) {
        const auto kind = PlanetRecord(r.bytes).kind();
        if (kind < s.planetsByKind.size())
            ++s.planetsByKind[kind];
    }
    cursor.open(TableType::Ships);
    while (Record r = cursor.take(TableType::Ships)) {
        const int owner = ShipRecord(r.bytes).owner();
        if (owner < 8)
            ++s.civilizationShips;
        else if (owner == ShipRecord::kOwnerAntaraner)
            ++s.antaraner;
        else if (owner == ShipRecord::kOwnerGuardian)
            ++s.guardians;
        else if (owner <= ShipRecord::kOwnerLastMonster)
            ++s.monsters;
    }
    cursor.open(TableType::Colonies);
    while (Record r = cursor.take(TableType::Colonies))
        ++(ColonyRecord(r.bytes).outpostByte() == 0 ? s.colonies : s.outposts);
    s.players = image.playerCount();
    return s;
}

std::set<int> shipOwners(SaveImage& image)
{
    std::set<int> owners;
    TableCursor cursor(image, TableType::Ships);
    while (Record r = cursor.take(TableType::Ships))
        owners.insert(ShipRecord(r.bytes).owner());
    return owners;
}

class DemoSlot : public testing::TestWithParam<int> { };

TEST_P(DemoSlot, OpensToAPlausibleSummary)
{
    const int slot = GetParam();
    SaveImage image = demo::makeDemoSave(slot);
    ASSERT_EQ(image.bytes().size(), SaveImage::kSize);
    EXPECT_EQ(image.bytes()[SaveImage::kFormat], SaveImage::kFormatByte);
    prepareOpenedImage(image, CharTables());

    const Summary s = summarize(image);
    EXPECT_GE(s.stars + s.blackHoles, 40);
    EXPECT_LE(s.stars + s.blackHoles, 70);
    EXPECT_GE(s.blackHoles, 1);
    EXPECT_LE(s.blackHoles, 5);
    EXPECT_GE(s.nebulae, 1);
    EXPECT_LE(s.nebulae, galaxy::kMaxNebulae);
    EXPECT_GT(s.planetsByKind[PlanetRecord::kPlanet], s.planetsByKind[PlanetRecord::kGasGiant]);
    EXPECT_GT(s.planetsByKind[PlanetRecord::kAsteroidBelt], 0);
    EXPECT_GT(s.planetsByKind[PlanetRecord::kGasGiant], 0);
    EXPECT_EQ(s.planetsByKind[0], 0) << "no planet of kind 0 (empty) in a generated galaxy";
    EXPECT_EQ(s.players, demo::playerCountOfSlot(slot));
    EXPECT_GE(s.civilizationShips, 6 * s.players);
    EXPECT_GE(s.antaraner, 1);
    EXPECT_EQ(s.guardians, 1);
    EXPECT_GE(s.monsters, 5);
    EXPECT_GE(s.colonies, 3 * s.players);
    EXPECT_GE(s.outposts, s.players);

    // Every owner class: each civilization, the Antaraner, the guardian and all five monsters.
    const std::set<int> owners = shipOwners(image);
    for (int owner = 0; owner < s.players; ++owner)
        EXPECT_TRUE(owners.count(owner)) << "civilization " << owner;
    for (int owner = ShipRecord::kOwnerAntaraner; owner <= ShipRecord::kOwnerLastMonster; ++owner)
        EXPECT_TRUE(owners.count(owner)) << "owner " << owner;

    // Stored counts agree with what the cursors find.
    EXPECT_EQ(readI16(image.bytes(), SaveImage::kStarCount), s.stars + s.blackHoles);
    EXPECT_EQ(readI16(image.bytes(), SaveImage::kColonyCount), s.colonies + s.outposts);
}

// Every reference of the prepared image leads where its back reference says.
TEST_P(DemoSlot, ReferencesAreConsistentAfterOpening)
{
    SaveImage image = demo::makeDemoSave(GetParam());
    prepareOpenedImage(image, CharTables());
    const int stars = readI16(image.bytes(), SaveImage::kStarCount);
    const int width = readI16(image.bytes(), galaxy::kWidth);
    const int height = readI16(image.bytes(), galaxy::kHeight);
    EXPECT_EQ(width, static_cast<int>(readI16(image.bytes(), galaxy::kSizeFactor) * galaxy::kWidthPerFactor));

    std::set<int> climates;
    std::set<int> orbits;
    TableCursor cursor(image, TableType::Stars);
    while (Record r = cursor.take(TableType::Stars)) {
        StarRecord star(r.bytes);
        EXPECT_LT(r.index, stars) << "the star table is compact";
        EXPECT_GE(star.i16(StarRecord::kX), 0);
        EXPECT_LE(star.i16(StarRecord::kX), width);
        EXPECT_GE(star.i16(StarRecord::kY), 0);
        EXPECT_LE(star.i16(StarRecord::kY), height);
        if (star.linkedStar() != StarRecord::kNoStar) {
            EXPECT_EQ(StarRecord(recordBytes(image, TableType::Stars, star.linkedStar())).linkedStar(), r.index);
        }
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
            const int p = star.planetSlot(orbit);
            if (p == -1)
                continue;
            PlanetRecord planet(recordBytes(image, TableType::Planets, p));
            ASSERT_TRUE(planet.valid()) << "star " << r.index << " orbit " << orbit;
            EXPECT_EQ(planet.system(), r.index);
            EXPECT_EQ(planet.orbit(), orbit);
            orbits.insert(orbit);
            if (planet.kind() == PlanetRecord::kPlanet)
                climates.insert(planet.u8(PlanetRecord::kClimate));
        }
    }
    EXPECT_EQ(climates.size(), static_cast<std::size_t>(PlanetRecord::kClimates)) << "every climate occurs";
    EXPECT_EQ(orbits.size(), static_cast<std::size_t>(StarRecord::kOrbits)) << "every orbit is used";

    cursor.open(TableType::Colonies);
    while (Record r = cursor.take(TableType::Colonies)) {
        ColonyRecord colony(r.bytes);
        EXPECT_LT(colony.owner(), image.playerCount());
        ASSERT_TRUE(isRecordInUse(image, TableType::Planets, colony.planet())) << "colony " << r.index;
        EXPECT_EQ(PlanetRecord(recordBytes(image, TableType::Planets, colony.planet())).colony(), r.index);
    }

    std::set<int> colours;
    cursor.open(TableType::Players);
    while (Record r = cursor.take(TableType::Players)) {
        PlayerRecord player(r.bytes);
        colours.insert(player.u8(PlayerRecord::kFlagColour));
        EXPECT_EQ(findHomePlanet(image, r.index), player.homePlanet()) << "player " << r.index;
        PlanetRecord home(recordBytes(image, TableType::Planets, player.homePlanet()));
        ColonyRecord capital(recordBytes(image, TableType::Colonies, home.colony()));
        EXPECT_EQ(capital.owner(), r.index);
        EXPECT_EQ(capital.u8(ColonyRecord::kCapital), 1);
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(image.playerCount())) << "flag colours differ";

    cursor.open(TableType::Ships);
    while (Record r = cursor.take(TableType::Ships)) {
        ShipRecord ship(r.bytes);
        const int system = ship.location() % ShipRecord::kStatusStride;
        EXPECT_GE(system, 0);
        EXPECT_LT(system, stars) << "ship " << r.index;
        const int commander = ship.i16(ShipRecord::kCommander);
        if (commander != -1) {
            LeaderRecord officer(recordBytes(image, TableType::Leaders, commander));
            EXPECT_EQ(officer.profession(), LeaderRecord::kShipOfficer);
            EXPECT_EQ(officer.post(), r.index);
        }
    }

    int governors = 0;
    cursor.open(TableType::Leaders);
    while (Record r = cursor.take(TableType::Leaders)) {
        LeaderRecord leader(r.bytes);
        if (leader.profession() != LeaderRecord::kColonyLeader || leader.post() == -1)
            continue;
        ASSERT_TRUE(isRecordInUse(image, TableType::Stars, leader.post())) << "leader " << r.index;
        const int owner = leader.u8(LeaderRecord::kOwner);
        if (owner < 8) {
            ++governors;
            EXPECT_EQ(StarRecord(recordBytes(image, TableType::Stars, leader.post())).u8(StarRecord::kColonyLeaders + owner),
                r.index);
        }
    }
    EXPECT_GT(governors, 0);
}

// Names are stored as the game stores them: converting to display and back gives the same bytes,
// and the game's set has no byte above 125 in a name.
TEST_P(DemoSlot, StoresNamesInTheGamesCharacterSet)
{
    const SaveImage raw = demo::makeDemoSave(GetParam());
    SaveImage shown = raw;
    const CharTables tables;
    convertNames(shown, tables, ConvertDirection::ToDisplay);
    SaveImage back = shown;
    convertNames(back, tables, ConvertDirection::ToGame);
    EXPECT_TRUE(back == raw);
    EXPECT_FALSE(shown == raw) << "some names carry umlauts";

    SaveImage copy = raw;
    TableCursor cursor(copy, TableType::Leaders);
    while (Record r = cursor.take(TableType::Leaders)) {
        for (std::uint8_t b : LeaderRecord(r.bytes).field(LeaderRecord::kName, LeaderRecord::kNameLength))
            EXPECT_LE(b, 125) << "leader " << r.index;
        EXPECT_NE(r.bytes[LeaderRecord::kName], 0) << "leader " << r.index << " has a name";
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, DemoSlot, testing::Range(1, demo::kSlotCount + 1));

TEST(DemoGame, SameSeedSameBytesOtherSeedOtherGame)
{
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(demo::makeDemoSave(slot, 7) == demo::makeDemoSave(slot, 7));
        EXPECT_FALSE(demo::makeDemoSave(slot, 7) == demo::makeDemoSave(slot, 8));
    }
}

TEST(DemoGame, SlotsDifferInStarDateAndNames)
{
    std::set<std::int32_t> dates;
    std::set<std::string> firstStars;
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SaveImage image = demo::makeDemoSave(slot);
        dates.insert(image.starDate());
        EXPECT_GT(image.starDate(), SaveImage::kFirstStarDate);
        TableCursor cursor(image, TableType::Stars);
        Record first = cursor.take(TableType::Stars);
        while (first && StarRecord(first.bytes).kind() == StarRecord::kBlackHole)
            first = cursor.take(TableType::Stars);
        ASSERT_TRUE(first);
        firstStars.insert(std::string(first.bytes.begin(), first.bytes.begin() + StarRecord::kNameLength));
    }
    EXPECT_EQ(dates.size(), static_cast<std::size_t>(demo::kSlotCount));
    EXPECT_EQ(firstStars.size(), static_cast<std::size_t>(demo::kSlotCount));
}

// The slot with gaps gives the editor's compaction work: records move, references follow.
TEST(DemoGame, GapSlotIsCompactedOnOpening)
{
    SaveImage image = demo::makeDemoSave(demo::kSlotWithGaps);
    auto inUse = [&](TableType type) {
        std::vector<int> used;
        for (int i = 0; i < tableInfo(type).capacity; ++i)
            if (isRecordInUse(image, type, i))
                used.push_back(i);
        return used;
    };
    const auto starsBefore = inUse(TableType::Stars);
    const auto planetsBefore = inUse(TableType::Planets);
    ASSERT_FALSE(starsBefore.empty());
    ASSERT_FALSE(planetsBefore.empty());
    EXPECT_GT(starsBefore.back(), static_cast<int>(starsBefore.size()) - 1) << "the star table has gaps";
    EXPECT_GT(planetsBefore.back(), static_cast<int>(planetsBefore.size()) - 1) << "the planet table has gaps";

    prepareOpenedImage(image, CharTables());
    const auto starsAfter = inUse(TableType::Stars);
    const auto planetsAfter = inUse(TableType::Planets);
    EXPECT_EQ(starsAfter.size(), starsBefore.size());
    EXPECT_EQ(planetsAfter.size(), planetsBefore.size());
    EXPECT_EQ(starsAfter.back(), static_cast<int>(starsAfter.size()) - 1);
    EXPECT_EQ(planetsAfter.back(), static_cast<int>(planetsAfter.size()) - 1);
    EXPECT_EQ(readI16(image.bytes(), SaveImage::kPlanetCount), static_cast<int>(planetsAfter.size()));

    // Other slots open without moving a record.
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        if (slot == demo::kSlotWithGaps)
            continue;
        SaveImage plain = demo::makeDemoSave(slot);
        SaveImage opened = plain;
        prepareOpenedImage(opened, CharTables());
        convertNames(opened, CharTables(), ConvertDirection::ToGame);
        EXPECT_TRUE(opened == plain) << "slot " << slot;
    }
}

TEST(DemoGame, WritesAFolderOfSavesTheEditorAccepts)
{
    const auto folder = std::filesystem::path(KESR_BINARY_DIR) / "test-demo-folder";
    std::filesystem::remove_all(folder);
    ASSERT_EQ(demo::writeDemoFolder(folder, 3), "");
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const auto path = folder / demo::slotFileName(slot);
        EXPECT_EQ(std::filesystem::file_size(path), SaveImage::kSize);
        const ReadResult read = readSaveFile(path, true);
        ASSERT_EQ(read.error, ReadError::None);
        EXPECT_TRUE(*read.image == demo::makeDemoSave(slot, 3));
    }
    std::filesystem::remove_all(folder);

    // A folder that cannot be made is reported, not written.
    const auto blocked = std::filesystem::path(KESR_BINARY_DIR) / "test-demo-blocked";
    std::ofstream(blocked) << "a file in the way";
    EXPECT_NE(demo::writeDemoFolder(blocked / "sub"), "");
    std::filesystem::remove(blocked);
}

} // namespace
} // namespace kesr
