#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ImageBuilder.h"
#include "core/ImageOps.h"
#include "hub/Check.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/leaders/LeaderRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr {
namespace {

// A small sound galaxy: two systems linked by a wormhole, two civilizations with
// colonies and capitals, a ship with its officer, a colony leader and a hero.
struct Sound {
    test::ImageBuilder b;
    int sol, tau, earth, mars, ship;
    Sound()
    {
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        b.record<StarRecord>(sol).set(StarRecord::kWormhole, static_cast<std::int8_t>(tau));
        b.record<StarRecord>(tau).set(StarRecord::kWormhole, static_cast<std::int8_t>(sol));
        b.player("Anna");
        b.player("Bert");
        earth = b.planet(sol, 0);
        mars = b.planet(tau, 2);
        b.colony(0, earth);
        b.colony(1, mars);
        b.setHomePlanet(0, earth);
        b.setHomePlanet(1, mars);
        ship = b.ship(0, 0, sol);
        for (int l = 0; l < LeaderRecord::kLayout.capacity; ++l) {
            b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
            b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
            b.leader(l, LeaderRecord::kShipOfficer, LeaderRecord::kNoLocation);
        }
        assign(3, LeaderRecord::kShipOfficer, ship, 0);
        b.record<ShipRecord>(ship).set(ShipRecord::kCommander, 3);
        assign(4, LeaderRecord::kColonyLeader, tau, 1);
        b.record<StarRecord>(tau).set(StarRecord::kColonyLeaders, 1, 4);
        b.record<StarRecord>(sol).set(StarRecord::kSpecial, StarRecord::kSpecialHero);
        b.leader(5, LeaderRecord::kShipOfficer, static_cast<std::int16_t>(sol));
        b.record<LeaderRecord>(5).set(LeaderRecord::kStatus, LeaderRecord::kLost);
        compactStars(b.image(), false);
        compactPlanets(b.image(), false);
        b.fields().set(ImageRecord::kColonyCount, 2);
    }
    void assign(int l, std::uint8_t profession, int location, int employer)
    {
        b.leader(l, profession, static_cast<std::int16_t>(location));
        b.record<LeaderRecord>(l).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        b.record<LeaderRecord>(l).set(LeaderRecord::kEmployer, static_cast<std::int8_t>(employer));
    }
};

std::string describe(const CheckReport& r)
{
    std::string out;
    for (const Finding& f : r.findings)
        out += f.table + "[" + std::to_string(f.index) + "]." + f.field + ": " + f.message + "\n";
    return out;
}

TEST(Check, ASoundGalaxyHasNoFindings)
{
    Sound g;
    const CheckReport r = checkImage(g.b.image());
    EXPECT_TRUE(r.findings.empty()) << describe(r);
}

TEST(Check, FindsBrokenReferences)
{
    struct Case {
        const char* what;
        std::function<void(Sound&)> corrupt;
        Severity severity;
        const char* table;
        int index;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"planet slot outside the table", [](Sound& g) { g.b.record<StarRecord>(g.sol).set(StarRecord::kPlanetSlots, 3, 400); },
            Severity::Error, "star", 0, "planet_slots[3]", "names planet 400, outside the table (0..359)"},
        {"planet slot of another system", [](Sound& g) { g.b.record<StarRecord>(g.sol).set(StarRecord::kPlanetSlots, 4, static_cast<std::int16_t>(g.mars)); },
            Severity::Error, "star", 0, "planet_slots[4]", "which lies in system 1 orbit 2"},
        {"wormhole to a free system", [](Sound& g) { g.b.record<StarRecord>(g.sol).set(StarRecord::kWormhole, 9); },
            Severity::Error, "star", 0, "wormhole", "names star 9, which is not in use"},
        {"one-way wormhole", [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kWormhole, StarRecord::kNoPartner); },
            Severity::Warning, "star", 0, "wormhole", "does not lead back"},
        {"colony leader outside the table", [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kColonyLeaders, 6, 70); },
            Severity::Error, "star", 1, "colony_leaders[6]", "names leader 70"},
        {"lane to a free system", [](Sound& g) { g.b.record<StarRecord>(g.sol).bytes(StarRecord::kBlockedLanes)[1] = 0x04; },
            Severity::Warning, "star", 0, "blocked_lanes", "the lane to star 10, which is not in use"},
        {"hero special without a hero", [](Sound& g) { g.b.record<LeaderRecord>(5).set(LeaderRecord::kStatus, LeaderRecord::kDead); },
            Severity::Warning, "star", 0, "special", "no leader waits there"},
        {"planet naming a free colony", [](Sound& g) { g.b.record<PlanetRecord>(g.earth).set(PlanetRecord::kColony, 7); },
            Severity::Error, "planet", 0, "colony", "names colony 7, which is not in use"},
        {"colony of a player not in the game", [](Sound& g) { g.b.record<ColonyRecord>(0).set(ColonyRecord::kOwner, 5); },
            Severity::Error, "colony", 0, "owner", "names player 5, but the game has 2"},
        {"colony on a planet outside the table", [](Sound& g) { g.b.record<ColonyRecord>(1).set(ColonyRecord::kPlanet, 500); },
            Severity::Error, "colony", 1, "planet", "names planet 500, outside the table"},
        {"capital on a free planet", [](Sound& g) { g.b.setHomePlanet(1, 200); },
            Severity::Error, "player", 1, "capital", "names planet 200, which is not in use"},
        {"capital on another's colony", [](Sound& g) { g.b.setHomePlanet(1, g.earth); },
            Severity::Warning, "player", 1, "capital", "no colony of player 1"},
        {"ship of a player not in the game", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kOwner, 6); },
            Severity::Error, "ship", 0, "owner", "names player 6"},
        {"ship owner code outside 0..14", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kOwner, 20); },
            Severity::Error, "ship", 0, "owner", "outside 0..14"},
        {"ship at a free system", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kPlace, 500 + 30); g.b.record<ShipRecord>(g.ship).set(ShipRecord::kStatus, 1); },
            Severity::Error, "ship", 0, "place", "names star 30, which is not in use"},
        {"commander outside the table", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kCommander, 67); },
            Severity::Error, "ship", 0, "commander", "names leader 67, outside the table"},
        {"commander elsewhere", [](Sound& g) { g.b.record<ShipRecord>(g.ship).set(ShipRecord::kCommander, 4); },
            Severity::Warning, "ship", 0, "commander", "no officer of this ship"},
        {"employer not in the game", [](Sound& g) { g.b.record<LeaderRecord>(3).set(LeaderRecord::kEmployer, 7); },
            Severity::Error, "leader", 3, "employer", "names player 7"},
        {"officer on a free ship", [](Sound& g) { g.b.record<LeaderRecord>(3).set(LeaderRecord::kLocation, 40); },
            Severity::Error, "leader", 3, "location", "names ship 40, which is not in use"},
        {"colony leader not named by the system", [](Sound& g) { g.b.record<StarRecord>(g.tau).set(StarRecord::kColonyLeaders, 1, 255); },
            Severity::Warning, "leader", 4, "location", "governs star 1, which names another leader"},
        {"hero on a system outside the table", [](Sound& g) { g.b.record<LeaderRecord>(5).set(LeaderRecord::kLocation, 99); },
            Severity::Error, "leader", 5, "location", "names star 99, outside the table"},
        {"star count", [](Sound& g) { g.b.fields().set(ImageRecord::kStarCount, 5); },
            Severity::Warning, "galaxy", 0, "star_count", "holds 5, but 2 records are in use"},
        {"player count", [](Sound& g) { g.b.fields().set(ImageRecord::kPlayerCount, 9); },
            Severity::Error, "galaxy", 0, "player_count", "player count 9 is outside 0..8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sound g;
        c.corrupt(g);
        const SaveImage before = g.b.image();
        const CheckReport r = checkImage(g.b.image());
        EXPECT_TRUE(g.b.image() == before) << "a check reads only";
        const auto found = std::find_if(r.findings.begin(), r.findings.end(), [&](const Finding& f) {
            return f.table == c.table && f.index == c.index && f.field == c.field && f.severity == c.severity
                && f.message.find(c.message) != std::string::npos;
        });
        EXPECT_NE(found, r.findings.end()) << describe(r);
        EXPECT_EQ(r.errors(), c.severity == Severity::Error ? 1 : 0) << describe(r);
    }
}

TEST(Check, RepairsWhatThePagesRulesDefine)
{
    Sound g;
    g.b.setHomePlanet(1, g.earth);              // another civilization's colony
    g.b.setHomePlanet(0, 300);                  // a free planet
    record<ColonyRecord>(g.b.image(), 1).set(ColonyRecord::kCapitalMarker, 1);
    g.b.fields().set(ImageRecord::kPlanetCount, 9);
    const std::vector<std::string> repairs = repairImage(g.b.image());
    EXPECT_EQ(repairs.size(), 3u);
    EXPECT_EQ(record<PlayerRecord>(g.b.image(), 0).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(record<PlayerRecord>(g.b.image(), 1).get(PlayerRecord::kCapital), -1);
    EXPECT_EQ(record<ImageRecord>(g.b.image()).get(ImageRecord::kPlanetCount), 2);
    const CheckReport after = checkImage(g.b.image());
    EXPECT_TRUE(after.findings.empty()) << describe(after);
    EXPECT_TRUE(repairImage(g.b.image()).empty()) << "a repaired image needs nothing more";
}

} // namespace
} // namespace kesr
