#pragma once

#include <cstdint>

#include "ImageBuilder.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::test {

// Two civilizations and the places their leaders can go:
//   Sol (0): colonies of Anna (player 0) and Bert (player 1)
//   Tau (1): a colony of Bert only; a planet with gold and one with ancient artefacts
//   Vega (2): nobody's
//   ships: Falke (Anna), Adler (Anna), Kranich (Bert)
// Every leader starts available, nowhere; no system names a colony leader.
struct LeaderWorld {
    ImageBuilder b;
    int sol, tau, vega;
    int falke, adler, kranich;
    int goldPlanet, artefactPlanet;

    LeaderWorld()
    {
        sol = b.star("Sol", 0);
        tau = b.star("Tau", 1);
        vega = b.star("Vega", 2);
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        b.colony(0, b.planet(sol, 0));
        b.colony(1, b.planet(sol, 1));
        b.colony(1, b.planet(tau, 0));
        goldPlanet = b.planet(tau, 2);
        artefactPlanet = b.planet(tau, 3);
        b.record<PlanetRecord>(goldPlanet).set(PlanetRecord::kSpecial, StarRecord::kSpecialGold);
        b.record<PlanetRecord>(artefactPlanet).set(PlanetRecord::kSpecial, StarRecord::kSpecialArtefacts);
        b.planet(vega, 0);
        for (int s : {sol, tau, vega})
            for (int p = 0; p < 8; ++p)
                b.record<StarRecord>(s).set(StarRecord::kColonyLeaders, p, StarRecord::kNoLeader);
        falke = b.ship(0, 0, sol, "Falke");
        adler = b.ship(0, 0, tau, "Adler");
        kranich = b.ship(1, 0, tau, "Kranich");
        for (auto l : allRecords<LeaderRecord>(b.image())) {
            l.set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
            l.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
            l.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
        }
    }

    RecordRef<LeaderRecord> leader(int i) { return b.record<LeaderRecord>(i); }
    RecordRef<StarRecord> star(int i) { return b.record<StarRecord>(i); }
    RecordRef<ShipRecord> ship(int i) { return b.record<ShipRecord>(i); }
    SaveImage& image() { return b.image(); }

    // A leader as a case needs it, with its references in place.
    void place(int i, std::uint8_t profession, std::int8_t status, std::int8_t employer, std::int16_t location,
        std::uint8_t turns = 0)
    {
        const RecordRef<LeaderRecord> l = leader(i);
        l.set(LeaderRecord::kProfession, profession);
        l.set(LeaderRecord::kStatus, status);
        l.set(LeaderRecord::kEmployer, employer);
        l.set(LeaderRecord::kLocation, location);
        l.set(LeaderRecord::kTurns, turns);
        if (status == LeaderRecord::kAssigned && profession == LeaderRecord::kShipOfficer && location >= 0)
            ship(location).set(ShipRecord::kCommander, static_cast<std::int16_t>(i));
        if (status == LeaderRecord::kAssigned && profession == LeaderRecord::kColonyLeader && location >= 0
            && employer >= 0)
            star(location).set(StarRecord::kColonyLeaders, employer, static_cast<std::uint8_t>(i));
        if (status == LeaderRecord::kLost && location >= 0)
            star(location).set(StarRecord::kSpecial, StarRecord::kSpecialHero);
    }
};

} // namespace kesr::test
