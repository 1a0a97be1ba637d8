/*
 * Tests colonies::deleteColony. Removing a colony must free the ship it is building, unassign that
 * ship's officer and clear the owner's capital. It frees the system's colony leader unless the
 * owner keeps another colony there, and bad indices return false and change nothing.
 */
#include <gtest/gtest.h>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "colonies/ColonyOps.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

TEST(DeleteColony, TakesItsShipsCapitalAndLeaderAlong)
{
    // Runs once with a lone colony and once with a second colony of the same owner in the system;
    // that decides whether the colony leader stays.
    for (const bool secondColony : {false, true}) {
        SCOPED_TRACE(secondColony);
        test::ImageBuilder b;
        const int s = b.star();
        const int p = b.planet(s, 0);
        const int q = b.planet(s, 1);
        b.player();
        const int c = b.colony(0, p);
        if (secondColony)
            b.colony(0, q);
        b.setHomePlanet(0, p);
        const int ship = b.ship(0, ShipRecord::kBeingBuilt, s);
        // Build slot 3 names the ship being built, which ties the ship to the colony.
        b.record<ColonyRecord>(c).set(ColonyRecord::kBuildList, 3, static_cast<std::int16_t>(-(100 + ship)));
        b.record<ShipRecord>(ship).set(ShipRecord::kCommander, 1);
        // Leader 1 commands that ship and leader 2 leads colonies at the star, both employed by
        // player 0.
        b.leader(1, LeaderRecord::kShipOfficer, static_cast<std::int16_t>(ship));
        b.record<LeaderRecord>(1).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        b.record<LeaderRecord>(1).set(LeaderRecord::kEmployer, 0);
        b.leader(2, LeaderRecord::kColonyLeader, static_cast<std::int16_t>(s));
        b.record<LeaderRecord>(2).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        b.record<LeaderRecord>(2).set(LeaderRecord::kEmployer, 0);
        b.record<StarRecord>(s).set(StarRecord::kColonyLeaders, 0, 2);

        ASSERT_TRUE(colonies::deleteColony(b.image(), c));
        EXPECT_FALSE(ColonyRecord::inUse(b.image(), c));
        EXPECT_EQ(b.record<ColonyRecord>(c).get(ColonyRecord::kPlanet), -1);
        EXPECT_EQ(b.record<PlanetRecord>(p).get(PlanetRecord::kColony), -1);
        EXPECT_FALSE(ShipRecord::inUse(b.image(), ship));
        EXPECT_EQ(b.record<LeaderRecord>(1).get(LeaderRecord::kLocation), -1);
        // setHomePlanet made the colony's planet the capital, so deleting it clears the capital to
        // -1.
        EXPECT_EQ(b.record<PlayerRecord>(0).get(PlayerRecord::kCapital), -1);
        // The colony leader stays while the owner keeps another colony in the system.
        EXPECT_EQ(b.record<LeaderRecord>(2).get(LeaderRecord::kLocation), secondColony ? s : -1);
        EXPECT_EQ(b.record<StarRecord>(s).get(StarRecord::kColonyLeaders, 0), secondColony ? 2 : StarRecord::kNoLeader);
        // A second delete of the freed index returns false.
        EXPECT_FALSE(colonies::deleteColony(b.image(), c));
    }
}

TEST(DeleteColony, OutOfRangeIndicesChangeNothing)
{
    test::ImageBuilder b;
    EXPECT_FALSE(colonies::deleteColony(b.image(), -1));
    EXPECT_FALSE(colonies::deleteColony(b.image(), 250));
    b.record<PlanetRecord>(0).set(PlanetRecord::kColony, 300);
    // A planet pointing at colony 300, outside the table, reports no colony.
    EXPECT_EQ(colonies::colonyOf(b.image(), 0), -1);
}

} // namespace
} // namespace kesr
