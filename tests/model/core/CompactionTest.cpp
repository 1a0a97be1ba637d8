/*
 * Tests the passes that close holes in the star and planet tables of a save image and rewrite
 * every reference to the moved records, and the search for a player's home planet. Each test
 * builds an image with ImageBuilder, runs compactStars or compactPlanets once or twice, and reads
 * the result back through the RecordRef shorthands defined first. The boolean argument forces the
 * rewrite: without it a table with no holes only gets its count written, while with it even a
 * gapless table has its references to free records cleared.
 */
#include <gtest/gtest.h>

#include "ImageBuilder.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using test::ImageBuilder;

// Views record i of one table, or the single header record, inside the given image; set on the
// returned reference writes into that image, which the builders and checks below rely on.
RecordRef<ShipRecord> ship(SaveImage& image, int i) { return record<ShipRecord>(image, i); }
RecordRef<StarRecord> star(SaveImage& image, int i) { return record<StarRecord>(image, i); }
RecordRef<PlanetRecord> planet(SaveImage& image, int i) { return record<PlanetRecord>(image, i); }
RecordRef<LeaderRecord> leader(SaveImage& image, int i) { return record<LeaderRecord>(image, i); }
RecordRef<ImageRecord> fields(SaveImage& image) { return record<ImageRecord>(image); }

// Lets an image built directly at the new indices carry the same header counts that the compaction
// pass writes, so the two images can be compared byte for byte.
void setCounts(SaveImage& image, int stars, int planets)
{
    fields(image).set(ImageRecord::kStarCount, static_cast<std::int16_t>(stars));
    fields(image).set(ImageRecord::kPlanetCount, static_cast<std::int16_t>(planets));
}

// A corrupt byte as it lies in the image, read back through a signed field.
constexpr std::int8_t byteValue(int stored) { return static_cast<std::int8_t>(stored); }

// Stars at 1, 3 and 70 with holes before, between and after them move to 0, 1 and 2;
// the result must equal, byte for byte, the same galaxy built at the new indices.
TEST(CompactStars, ClosesHolesAndRenumbersEveryReferenceByteExact)
{
    // Builds one galaxy with its three stars at indices a, c and e, so calling it once with the
    // old and once with the new indices gives both the input and the expected output. Every kind
    // of star reference is present: a wormhole partner, planet systems, ship places under three
    // statuses and a colony leader's location.
    auto galaxy = [](ImageBuilder& b, int a, int c, int e) {
        b.star("Alpha", a);
        b.star("Ceti", c);
        b.star("Eridani", e);
        star(b.image(), a).set(StarRecord::kWormhole, static_cast<std::int8_t>(e));
        b.planet(a, 0, 3, 0);
        b.planet(c, 4, 2, 1);
        b.planet(e, 2, 1, 2);
        b.ship(0, ShipRecord::kInOrbit, e, "Orbit", 0);
        b.ship(1, ShipRecord::kInHyperspace, a, "Jump", 1);
        b.ship(2, ShipRecord::kLeaving, c, "Away", 2);
        b.leader(0, LeaderRecord::kColonyLeader, static_cast<std::int16_t>(c), "Gov");
        b.leader(1, LeaderRecord::kShipOfficer, 3, "Officer"); // a ship index, not a star
    };
    ImageBuilder before;
    galaxy(before, 1, 3, 70);
    ImageBuilder expected;
    galaxy(expected, 0, 1, 2);
    // The officer still names ship 3 after the renumbering.
    setCounts(expected.image(), 3, 0);
    SaveImage image = before.take();
    compactStars(image, false);
    // Zeroed to match the planet count that setCounts gave the expected image, so only the star
    // pass decides the comparison.
    fields(image).set(ImageRecord::kPlanetCount, 0);
    EXPECT_TRUE(image == expected.image());
    EXPECT_EQ(star(image, 0).get(StarRecord::kWormhole), 2);
    EXPECT_EQ(planet(image, 1).get(PlanetRecord::kSystem), 1);
    EXPECT_EQ(ship(image, 0).get(ShipRecord::kPlace), 2);
    // Places follow status times 500 plus the star: the ship in hyperspace at old star 1, now 0,
    // gives 500, and the leaving ship at old star 3, now 1, gives 1001.
    EXPECT_EQ(ship(image, 1).get(ShipRecord::kPlace), 500);
    EXPECT_EQ(ship(image, 2).get(ShipRecord::kPlace), 1001);
    EXPECT_EQ(leader(image, 0).get(LeaderRecord::kLocation), 1);
    // A ship officer's location names a ship, so 3 is not mapped even though star 3 moved to index
    // 1.
    EXPECT_EQ(leader(image, 1).get(LeaderRecord::kLocation), 3);
}

TEST(CompactStars, WithoutGapsAndWithoutForceOnlyWritesTheCount)
{
    ImageBuilder b;
    b.star("A", 0);
    b.star("B", 1);
    // References to free records would be rewritten if the pass ran; it must not.
    star(b.image(), 0).set(StarRecord::kWormhole, 40);
    b.leader(0, LeaderRecord::kColonyLeader, 50);
    SaveImage image = b.take();
    SaveImage expected = image;
    // Stars 0 and 1 leave no hole, so the count of 2 is the only byte the unforced pass may
    // change.
    fields(expected).set(ImageRecord::kStarCount, 2);
    compactStars(image, false);
    EXPECT_TRUE(image == expected);

    // Forced, the rewrite runs anyway; 40 and 50 name free star records with no new index, so they
    // become kNoPartner and -1.
    compactStars(image, true);
    EXPECT_EQ(star(image, 0).get(StarRecord::kWormhole), StarRecord::kNoPartner);
    EXPECT_EQ(leader(image, 0).get(LeaderRecord::kLocation), -1);
}

TEST(CompactStars, ShipsAtAVanishedSystem)
{
    ImageBuilder b;
    const int home = b.star("Home", 0);
    const int homePlanet = b.planet(home, 1, 3, 0);
    b.player("Hasan");
    b.player("Nomad");
    b.setHomePlanet(0, homePlanet);
    const int gone = 30; // a free record: references to it have no new index

    // Every case ships a vessel to the free star 30 under a different owner and status, and the
    // forced pass must decide per row what becomes of it.
    struct Case {
        const char* what;
        int owner;
        std::uint8_t status;
        std::uint8_t wantStatus;
        std::int16_t wantLocation;
    };
    // Ships of players and of owner 8 are sent into hyperspace with location 500, that is star 0,
    // where player 0's home planet also lies; owners 9 and 12 lose the ship entirely.
    const Case cases[] = {
        {"in orbit, owner with a home", 0, ShipRecord::kInOrbit, ShipRecord::kInHyperspace, 500 + 0},
        {"leaving, owner without a home", 1, ShipRecord::kLeaving, ShipRecord::kInHyperspace, 500},
        {"in hyperspace, player beyond the count", 7, ShipRecord::kInHyperspace, ShipRecord::kInHyperspace, 500},
        {"Antaraner are sent away too", 8, ShipRecord::kInOrbit, ShipRecord::kInHyperspace, 500},
        {"a monster is erased", 12, ShipRecord::kInOrbit, ShipRecord::kFreeStatus, -1},
        {"a guardian is erased", 9, ShipRecord::kInHyperspace, ShipRecord::kFreeStatus, -1},
        {"status 4 keeps its location", 0, 4, 4, 4 * 500 + gone},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        b.ship(cases[i].owner, cases[i].status, gone, "S", static_cast<int>(i));
    // A ship being built stores a location that encodes no star, so 1234 must pass through the
    // forced rewrite unchanged.
    const int building = b.ship(0, ShipRecord::kBeingBuilt, -1, "Yard", 20);
    ship(b.image(), building).set(ShipRecord::kPlace, 1234); // status 6 has no star in its location
    SaveImage image = b.take();
    compactStars(image, true);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const RecordRef<ShipRecord> s = ship(image, static_cast<int>(i));
        EXPECT_EQ(s.get(ShipRecord::kStatus), cases[i].wantStatus);
        EXPECT_EQ(s.get(ShipRecord::kPlace), cases[i].wantLocation);
        // Erased ships must also lose their commander and name, which is checked only for the rows
        // expecting the free status.
        if (cases[i].wantStatus == ShipRecord::kFreeStatus) {
            EXPECT_EQ(s.get(ShipRecord::kCommander), -1);
            EXPECT_EQ(s.text(ShipRecord::kName), "");
        }
    }
    EXPECT_EQ(ship(image, building).get(ShipRecord::kPlace), 1234);
}

TEST(CompactStars, CorruptReferencesAreLeftAlone)
{
    ImageBuilder b;
    b.star("A", 5);
    // byteValue(200) reads back as -56 through the signed field, a value no star index can take.
    star(b.image(), 5).set(StarRecord::kWormhole, byteValue(200));
    b.leader(0, LeaderRecord::kColonyLeader, 900);
    b.ship(0, ShipRecord::kInOrbit, 5, "Odd", 0);
    ship(b.image(), 0).set(ShipRecord::kPlace, -300); // star -300 after subtracting the status
    planet(b.image(), 10).set(PlanetRecord::kSystem, byteValue(200));
    SaveImage image = b.take();
    // Forced, so the rewrite certainly runs; all four references lie outside any mapping and must
    // come back exactly as stored.
    compactStars(image, true);
    EXPECT_EQ(star(image, 0).get(StarRecord::kWormhole), byteValue(200));
    EXPECT_EQ(leader(image, 0).get(LeaderRecord::kLocation), 900);
    EXPECT_EQ(ship(image, 0).get(ShipRecord::kPlace), -300);
    EXPECT_EQ(planet(image, 10).get(PlanetRecord::kSystem), byteValue(200));
}

TEST(CompactPlanets, DropsInvalidPlanetsAndRenumbersStarsColoniesAndHomes)
{
    ImageBuilder b;
    const int s = b.star("Sol", 0);
    const int t = b.star("Tau", 1);
    const int p3 = b.planet(s, 0, 3, 3);
    const int p5 = b.planet(s, 3, 1, 5);
    const int p9 = b.planet(t, 2, 2, 9);
    // Planet 7 claims orbit 3 of Sol, but Sol's slot names planet 5: not in use.
    const RecordRef<PlanetRecord> orphan = planet(b.image(), 7);
    orphan.set(PlanetRecord::kSystem, static_cast<std::int8_t>(s));
    orphan.set(PlanetRecord::kOrbit, 3);
    orphan.set(PlanetRecord::kKind, PlanetRecord::kPlanet);
    b.player();
    b.player();
    b.setHomePlanet(0, p9);
    b.setHomePlanet(1, 7);
    const int c1 = b.colony(0, p5, 0, 0);
    const int c2 = b.colony(1, 7, 0, 1);
    const int c3 = b.colony(1, 400, 0, 2); // out of the table: left as it is
    SaveImage image = b.take();
    // Unforced, but the table has holes, so the pass runs: the valid planets 3, 5 and 9 move in
    // order to 0, 1 and 2, and planet 7 is dropped.
    compactPlanets(image, false);

    EXPECT_EQ(fields(image).get(ImageRecord::kPlanetCount), 3);
    EXPECT_EQ(star(image, s).get(StarRecord::kPlanetSlots, 0), 0);
    EXPECT_EQ(star(image, s).get(StarRecord::kPlanetSlots, 3), 1);
    EXPECT_EQ(star(image, t).get(StarRecord::kPlanetSlots, 2), 2);
    // Sol's slot for orbit 1 never named a planet and stays -1.
    EXPECT_EQ(star(image, s).get(StarRecord::kPlanetSlots, 1), -1);
    // Planet 9 moved to index 2 and took its record's contents along, which the kind check
    // confirms.
    EXPECT_EQ(planet(image, 2).get(PlanetRecord::kKind), PlanetRecord::kGasGiant);
    // Moved records are emptied; the dropped one is only no longer referenced.
    for (int i : {3, 5, 9}) {
        SCOPED_TRACE(i);
        for (auto byte : planet(image, i).bytes())
            EXPECT_EQ(byte, 0);
    }
    EXPECT_FALSE(PlanetRecord::inUse(image, 7));
    auto colonyPlanet = [&](int c) { return record<ColonyRecord>(image, c).get(ColonyRecord::kPlanet); };
    EXPECT_EQ(colonyPlanet(c1), 1);
    // Colony c2 named the dropped planet 7, which has no new index, so its planet becomes -1.
    EXPECT_EQ(colonyPlanet(c2), -1);
    EXPECT_EQ(colonyPlanet(c3), 400);
    auto home = [&](int p) { return record<PlayerRecord>(image, p).get(PlayerRecord::kCapital); };
    // Player 0's home p9 is now 2; player 1's home, the dropped planet 7, becomes -1.
    EXPECT_EQ(home(0), 2);
    EXPECT_EQ(home(1), -1);
    (void)p3;
}

TEST(CompactPlanets, WithoutGapsAndWithoutForceOnlyWritesTheCount)
{
    ImageBuilder b;
    const int s = b.star("Sol", 0);
    b.planet(s, 0, 3, 0);
    b.player();
    b.setHomePlanet(0, 300); // would become -1 if the references were rewritten
    SaveImage image = b.take();
    SaveImage expected = image;
    fields(expected).set(ImageRecord::kPlanetCount, 1);
    compactPlanets(image, false);
    EXPECT_TRUE(image == expected);
    // Forced, the rewrite clears the capital 300 to -1, whereas a colony's out-of-table planet in
    // the test above is kept.
    compactPlanets(image, true);
    EXPECT_EQ(record<PlayerRecord>(image, 0).get(PlayerRecord::kCapital), -1);
}

TEST(FindHomePlanet, StoredHomeFirstThenTheFirstCountingColony)
{
    ImageBuilder b;
    const int s = b.star("Sol", 0);
    const int p0 = b.planet(s, 0, 3, 0);
    const int p1 = b.planet(s, 1, 3, 1);
    const int p2 = b.planet(s, 2, 3, 2);
    b.player();
    b.player();
    b.colony(1, p0, 255, 0); // does not count
    b.colony(0, p1, 0, 1);   // another owner
    b.colony(1, -1, 0, 2);   // no planet
    b.colony(1, p2, 3, 3);   // the first that counts
    b.setHomePlanet(0, p1);
    EXPECT_EQ(findHomePlanet(b.image(), 0), p1);
    // Player 1 has no stored home, so colonies are tried in index order: colony 0 fails on its
    // 255, colony 1 on its owner, colony 2 on its missing planet, leaving p2.
    EXPECT_EQ(findHomePlanet(b.image(), 1), p2);

    // A stored home whose planet has no system falls back to the colonies.
    planet(b.image(), p1).set(PlanetRecord::kSystem, PlanetRecord::kNoSystem);
    // The stored home p1 no longer counts, and player 0's only colony lies on that same planet, so
    // nothing qualifies.
    EXPECT_EQ(findHomePlanet(b.image(), 0), -1);
    // Player indices -1 and 2 fall outside the two players and give -1.
    EXPECT_EQ(findHomePlanet(b.image(), -1), -1);
    EXPECT_EQ(findHomePlanet(b.image(), 2), -1);
    // A stored home of 5000 lies outside the planet table and is ignored, so player 1 again falls
    // back to colony p2.
    b.setHomePlanet(1, 5000);
    EXPECT_EQ(findHomePlanet(b.image(), 1), p2);
}

} // namespace
} // namespace kesr
