#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "TestPaths.h"
#include "DemoGame.h"
#include "core/CharTables.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "core/SaveFile.h"
#include "core/UndoHistory.h"
#include "hub/OpenSave.h"
#include "hub/Summary.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "leaders/LeaderOps.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

std::set<int> shipOwners(const SaveImage& image)
{
    std::set<int> owners;
    for (auto ship : inUse<ShipRecord>(image))
        owners.insert(ship.get(ShipRecord::kOwner));
    return owners;
}

class DemoSlot : public testing::TestWithParam<int> { };

TEST_P(DemoSlot, OpensToAPlausibleSummary)
{
    const int slot = GetParam();
    SaveImage image = demo::makeDemoSave(slot);
    ASSERT_EQ(image.bytes().size(), SaveImage::kSize);
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kFormat), ImageRecord::kSaveFormat);
    prepareOpenedImage(image, CharTables());

    const HubSummary s = summarize(image);
    EXPECT_GE(s.stars + s.blackHoles, 40);
    EXPECT_LE(s.stars + s.blackHoles, 70);
    EXPECT_GE(s.blackHoles, 1);
    EXPECT_LE(s.blackHoles, 5);
    EXPECT_GE(s.nebulae, 1);
    EXPECT_LE(s.nebulae, NebulaRecord::kLayout.capacity);
    EXPECT_GT(s.planets, s.gasGiants);
    EXPECT_GT(s.asteroidBelts, 0);
    EXPECT_GT(s.gasGiants, 0);
    for (auto planet : inUse<PlanetRecord>(image))
        EXPECT_NE(planet.get(PlanetRecord::kKind), PlanetRecord::kEmpty) << "no empty body in a generated galaxy";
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
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kStarCount), s.stars + s.blackHoles);
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kColonyCount), s.colonies + s.outposts);
}

// Every reference of the prepared image leads where its back reference says.
TEST_P(DemoSlot, ReferencesAreConsistentAfterOpening)
{
    SaveImage image = demo::makeDemoSave(GetParam());
    prepareOpenedImage(image, CharTables());
    const int stars = record<ImageRecord>(image).get(ImageRecord::kStarCount);
    const int players = record<ImageRecord>(image).get(ImageRecord::kPlayerCount);
    const ConstRecordRef<GalaxyRecord> galaxy = record<GalaxyRecord>(std::as_const(image));
    const int width = galaxy.get(GalaxyRecord::kWidth);
    const int height = galaxy.get(GalaxyRecord::kHeight);
    EXPECT_EQ(width, static_cast<int>(galaxy.get(GalaxyRecord::kSizeFactor) * GalaxyRecord::kWidthPerFactor));

    std::set<int> climates;
    std::set<int> orbits;
    for (auto star : inUse<StarRecord>(std::as_const(image))) {
        EXPECT_LT(star.index(), stars) << "the star table is compact";
        EXPECT_GE(star.get(StarRecord::kX), 0);
        EXPECT_LE(star.get(StarRecord::kX), width);
        EXPECT_GE(star.get(StarRecord::kY), 0);
        EXPECT_LE(star.get(StarRecord::kY), height);
        const int partner = star.get(StarRecord::kWormhole);
        if (partner != StarRecord::kNoPartner) {
            EXPECT_EQ(record<StarRecord>(std::as_const(image), partner).get(StarRecord::kWormhole), star.index());
        }
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
            const int p = star.get(StarRecord::kPlanetSlots, orbit);
            if (p == -1)
                continue;
            const ConstRecordRef<PlanetRecord> planet = record<PlanetRecord>(std::as_const(image), p);
            ASSERT_TRUE(planet.valid()) << "star " << star.index() << " orbit " << orbit;
            EXPECT_EQ(planet.get(PlanetRecord::kSystem), star.index());
            EXPECT_EQ(planet.get(PlanetRecord::kOrbit), orbit);
            orbits.insert(orbit);
            if (planet.get(PlanetRecord::kKind) == PlanetRecord::kPlanet)
                climates.insert(planet.get(PlanetRecord::kClimate));
        }
    }
    EXPECT_EQ(climates.size(), static_cast<std::size_t>(PlanetRecord::kClimates)) << "every climate occurs";
    EXPECT_EQ(orbits.size(), static_cast<std::size_t>(StarRecord::kOrbits)) << "every orbit is used";

    for (auto colony : inUse<ColonyRecord>(std::as_const(image))) {
        const int planet = colony.get(ColonyRecord::kPlanet);
        EXPECT_LT(colony.get(ColonyRecord::kOwner), players);
        ASSERT_TRUE(PlanetRecord::inUse(image, planet)) << "colony " << colony.index();
        EXPECT_EQ(record<PlanetRecord>(std::as_const(image), planet).get(PlanetRecord::kColony), colony.index());
    }

    std::set<int> colours;
    for (auto player : inUse<PlayerRecord>(std::as_const(image))) {
        const int capital = player.get(PlayerRecord::kCapital);
        colours.insert(player.get(PlayerRecord::kFlagColour));
        EXPECT_EQ(findHomePlanet(image, player.index()), capital) << "player " << player.index();
        const auto home = record<PlanetRecord>(std::as_const(image), capital);
        const auto colony = record<ColonyRecord>(std::as_const(image), home.get(PlanetRecord::kColony));
        EXPECT_EQ(colony.get(ColonyRecord::kOwner), player.index());
        EXPECT_EQ(colony.get(ColonyRecord::kCapitalMarker), 1);
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(players)) << "flag colours differ";

    for (auto ship : inUse<ShipRecord>(std::as_const(image))) {
        const int system = ship.get(ShipRecord::kPlace) % ShipRecord::kStatusStride;
        EXPECT_GE(system, 0);
        EXPECT_LT(system, stars) << "ship " << ship.index();
        const int commander = ship.get(ShipRecord::kCommander);
        if (commander != ShipRecord::kNoCommander) {
            const auto officer = record<LeaderRecord>(std::as_const(image), commander);
            EXPECT_EQ(officer.get(LeaderRecord::kProfession), LeaderRecord::kShipOfficer);
            EXPECT_EQ(officer.get(LeaderRecord::kLocation), ship.index());
        }
    }

    int governors = 0;
    for (auto leader : allRecords<LeaderRecord>(std::as_const(image))) {
        const int system = leader.get(LeaderRecord::kLocation);
        if (leader.get(LeaderRecord::kProfession) != LeaderRecord::kColonyLeader || system == -1)
            continue;
        ASSERT_TRUE(StarRecord::inUse(image, system)) << "leader " << leader.index();
        const int employer = leader.get(LeaderRecord::kEmployer);
        if (employer >= 0 && employer < 8) {
            ++governors;
            EXPECT_EQ(record<StarRecord>(std::as_const(image), system).get(StarRecord::kColonyLeaders, employer),
                leader.index());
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

    for (auto leader : allRecords<LeaderRecord>(raw)) {
        for (std::uint8_t b : leader.chars(LeaderRecord::kName))
            EXPECT_LE(b, 125) << "leader " << leader.index();
        EXPECT_NE(leader.text(LeaderRecord::kName), "") << "leader " << leader.index() << " has a name";
    }
}

// What the leaders page repairs on OK, a save the game wrote never needs: an
// untouched page must leave the file as it was.
TEST_P(DemoSlot, NeedsNoRepairOfTheLeadersPage)
{
    SaveImage image = demo::makeDemoSave(GetParam());
    prepareOpenedImage(image, CharTables());
    const SaveImage opened = image;
    leaders::cleanUp(image);
    EXPECT_TRUE(image == opened) << "first changed byte at " << differences(opened, image).front().offset;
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
        const SaveImage image = demo::makeDemoSave(slot);
        const std::int32_t date = record<ImageRecord>(image).get(ImageRecord::kStarDate);
        dates.insert(date);
        EXPECT_GT(date, ImageRecord::kFirstStarDate);
        std::string first;
        for (auto star : inUse<StarRecord>(image))
            if (star.get(StarRecord::kStarType) != StarRecord::kBlackHole) {
                first = star.text(StarRecord::kName);
                break;
            }
        ASSERT_FALSE(first.empty());
        firstStars.insert(first);
    }
    EXPECT_EQ(dates.size(), static_cast<std::size_t>(demo::kSlotCount));
    EXPECT_EQ(firstStars.size(), static_cast<std::size_t>(demo::kSlotCount));
}

// The slot with gaps gives the editor's compaction work: records move, references follow.
TEST(DemoGame, GapSlotIsCompactedOnOpening)
{
    SaveImage image = demo::makeDemoSave(demo::kSlotWithGaps);
    auto used = [&]<class R>(std::type_identity<R>) {
        std::vector<int> indices;
        for (auto r : inUse<R>(std::as_const(image)))
            indices.push_back(r.index());
        return indices;
    };
    constexpr std::type_identity<StarRecord> kStars;
    constexpr std::type_identity<PlanetRecord> kPlanets;
    const auto starsBefore = used(kStars);
    const auto planetsBefore = used(kPlanets);
    ASSERT_FALSE(starsBefore.empty());
    ASSERT_FALSE(planetsBefore.empty());
    EXPECT_GT(starsBefore.back(), static_cast<int>(starsBefore.size()) - 1) << "the star table has gaps";
    EXPECT_GT(planetsBefore.back(), static_cast<int>(planetsBefore.size()) - 1) << "the planet table has gaps";

    prepareOpenedImage(image, CharTables());
    const auto starsAfter = used(kStars);
    const auto planetsAfter = used(kPlanets);
    EXPECT_EQ(starsAfter.size(), starsBefore.size());
    EXPECT_EQ(planetsAfter.size(), planetsBefore.size());
    EXPECT_EQ(starsAfter.back(), static_cast<int>(starsAfter.size()) - 1);
    EXPECT_EQ(planetsAfter.back(), static_cast<int>(planetsAfter.size()) - 1);
    EXPECT_EQ(record<ImageRecord>(image).get(ImageRecord::kPlanetCount), static_cast<int>(planetsAfter.size()));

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
    const auto folder = kesr::test::binaryDir() / "test-demo-folder";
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
    const auto blocked = kesr::test::binaryDir() / "test-demo-blocked";
    std::ofstream(blocked) << "a file in the way";
    EXPECT_NE(demo::writeDemoFolder(blocked / "sub"), "");
    std::filesystem::remove(blocked);
}

} // namespace
} // namespace kesr
