#include "hub/Check.h"

#include <algorithm>
#include <utility>

#include "core/ImageOps.h"
#include "core/ImageRecord.h"
#include "core/Record.h"
#include "pages/civilizations/CivilizationOps.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/GalaxyRecord.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/leaders/LeaderRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr {

namespace {

std::string num(std::int64_t n) { return std::to_string(n); }

template <RecordType R>
bool inTable(int index)
{
    return index >= 0 && index < R::kLayout.capacity;
}

class Checker {
public:
    explicit Checker(const SaveImage& image) : m_image(image) { }

    CheckReport run()
    {
        counts();
        stars();
        planets();
        colonies();
        players();
        ships();
        leaders();
        return std::move(m_report);
    }

private:
    void add(Severity s, std::string table, int index, std::string field, std::string message, bool repairable = false)
    {
        m_report.findings.push_back({s, std::move(table), index, std::move(field), std::move(message), repairable});
    }
    void error(std::string table, int index, std::string field, std::string message, bool repairable = false)
    {
        add(Severity::Error, std::move(table), index, std::move(field), std::move(message), repairable);
    }
    void warning(std::string table, int index, std::string field, std::string message, bool repairable = false)
    {
        add(Severity::Warning, std::move(table), index, std::move(field), std::move(message), repairable);
    }

    // "names star 80, outside the table (0..71)" or "names star 5, which is not in use"; empty when sound.
    template <RecordType R>
    std::string badReference(const char* what, int index) const
    {
        if (!inTable<R>(index))
            return "names " + std::string(what) + " " + num(index) + ", outside the table (0.."
                + num(R::kLayout.capacity - 1) + ")";
        if (!R::inUse(m_image, index))
            return "names " + std::string(what) + " " + num(index) + ", which is not in use";
        return {};
    }

    template <RecordType R>
    int inUseCount() const
    {
        int n = 0;
        for (auto r : inUse<R>(m_image)) {
            (void)r;
            ++n;
        }
        return n;
    }

    void counts()
    {
        const auto single = record<ImageRecord>(m_image);
        const int players = single.get(ImageRecord::kPlayerCount);
        if (players < 0 || players > PlayerRecord::kLayout.capacity)
            error("galaxy", 0, "player_count", "player count " + num(players) + " is outside 0..8");
        const int nebulae = record<GalaxyRecord>(m_image).get(GalaxyRecord::kNebulaCount);
        if (nebulae > NebulaRecord::kLayout.capacity)
            error("galaxy", 0, "nebula_count", "nebula count " + num(nebulae) + " is above 4");
        struct Count {
            const char* name;
            Field<std::int16_t> field;
            int inUse;
            bool repairable;
        };
        const Count counts[] = {
            {"star_count", ImageRecord::kStarCount, inUseCount<StarRecord>(), true},
            {"planet_count", ImageRecord::kPlanetCount, inUseCount<PlanetRecord>(), true},
            {"colony_count", ImageRecord::kColonyCount, inUseCount<ColonyRecord>(), false},
        };
        for (const Count& c : counts) {
            const int stored = single.get(c.field);
            if (stored != c.inUse)
                warning("galaxy", 0, c.name,
                    "holds " + num(stored) + ", but " + num(c.inUse) + " records are in use", c.repairable);
        }
    }

    void stars()
    {
        for (auto star : inUse<StarRecord>(m_image)) {
            const int s = star.index();
            for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
                const int p = star.get(StarRecord::kPlanetSlots, orbit);
                if (p == StarRecord::kEmptyOrbit)
                    continue;
                const std::string slot = "planet_slots[" + num(orbit) + "]";
                if (!inTable<PlanetRecord>(p)) {
                    error("star", s, slot, "names planet " + num(p) + ", outside the table (0..359)");
                    continue;
                }
                const auto planet = record<PlanetRecord>(m_image, p);
                if (planet.get(PlanetRecord::kSystem) != s || planet.get(PlanetRecord::kOrbit) != orbit)
                    error("star", s, slot,
                        "names planet " + num(p) + ", which lies in system " + num(planet.get(PlanetRecord::kSystem))
                            + " orbit " + num(planet.get(PlanetRecord::kOrbit)));
            }
            const int partner = star.get(StarRecord::kWormhole);
            if (partner != StarRecord::kNoPartner) {
                if (const std::string bad = badReference<StarRecord>("star", partner); !bad.empty())
                    error("star", s, "wormhole", bad);
                else if (record<StarRecord>(m_image, partner).get(StarRecord::kWormhole) != s)
                    warning("star", s, "wormhole",
                        "leads to star " + num(partner) + ", whose wormhole does not lead back");
            }
            for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p) {
                const int leader = star.get(StarRecord::kColonyLeaders, p);
                if (leader != StarRecord::kNoLeader && !inTable<LeaderRecord>(leader))
                    error("star", s, "colony_leaders[" + num(p) + "]",
                        "names leader " + num(leader) + ", outside the table (0..66)");
            }
            const ConstByteSpan lanes = star.bytes(StarRecord::kBlockedLanes);
            for (int j = 0; j < StarRecord::kLaneBits && static_cast<std::size_t>(j / 8) < lanes.size(); ++j)
                if ((lanes[static_cast<std::size_t>(j / 8)] >> (j % 8)) & 1)
                    if (!StarRecord::inUse(m_image, j))
                        warning("star", s, "blocked_lanes", "blocks the lane to star " + num(j) + ", which is not in use");
            if (star.get(StarRecord::kSpecial) == StarRecord::kSpecialHero && !hasHero(s))
                warning("star", s, "special", "holds a hero, but no leader waits there");
        }
    }

    bool hasHero(int star) const
    {
        for (auto leader : allRecords<LeaderRecord>(m_image))
            if (leader.get(LeaderRecord::kStatus) == LeaderRecord::kLost && leader.get(LeaderRecord::kLocation) == star)
                return true;
        return false;
    }

    void planets()
    {
        for (auto planet : inUse<PlanetRecord>(m_image)) {
            const int p = planet.index();
            const int c = planet.get(PlanetRecord::kColony);
            if (c == PlanetRecord::kNoColony)
                continue;
            if (const std::string bad = badReference<ColonyRecord>("colony", c); !bad.empty())
                error("planet", p, "colony", bad);
            else if (record<ColonyRecord>(m_image, c).get(ColonyRecord::kPlanet) != p)
                warning("planet", p, "colony", "names colony " + num(c) + ", which stands on planet "
                    + num(record<ColonyRecord>(m_image, c).get(ColonyRecord::kPlanet)));
        }
    }

    void colonies()
    {
        const int players = PlayerRecord::count(m_image);
        for (auto colony : inUse<ColonyRecord>(m_image)) {
            const int c = colony.index();
            const int owner = colony.get(ColonyRecord::kOwner);
            if (owner >= players)
                error("colony", c, "owner", "names player " + num(owner) + ", but the game has " + num(players));
            const int p = colony.get(ColonyRecord::kPlanet);
            if (p == -1) {
                warning("colony", c, "planet", "stands on no planet");
                continue;
            }
            if (const std::string bad = badReference<PlanetRecord>("planet", p); !bad.empty())
                error("colony", c, "planet", bad);
            else if (record<PlanetRecord>(m_image, p).get(PlanetRecord::kColony) != c)
                warning("colony", c, "planet", "stands on planet " + num(p) + ", which names colony "
                    + num(record<PlanetRecord>(m_image, p).get(PlanetRecord::kColony)));
        }
    }

    void players()
    {
        for (auto player : inUse<PlayerRecord>(m_image)) {
            const int n = player.index();
            const int capital = player.get(PlayerRecord::kCapital);
            if (capital == -1)
                continue;
            if (const std::string bad = badReference<PlanetRecord>("planet", capital); !bad.empty()) {
                error("player", n, "capital", bad, true);
                continue;
            }
            const int c = record<PlanetRecord>(m_image, capital).get(PlanetRecord::kColony);
            if (!inTable<ColonyRecord>(c) || !ColonyRecord::inUse(m_image, c)
                || record<ColonyRecord>(m_image, c).get(ColonyRecord::kOwner) != n)
                warning("player", n, "capital", "names planet " + num(capital) + ", which is no colony of player " + num(n), true);
        }
    }

    void ships()
    {
        const int players = PlayerRecord::count(m_image);
        for (auto ship : inUse<ShipRecord>(m_image)) {
            const int s = ship.index();
            const int owner = ship.get(ShipRecord::kOwner);
            if (owner < 0 || owner > ShipRecord::kOwnerLastMonster)
                error("ship", s, "owner", "owner code " + num(owner) + " is outside 0..14");
            else if (owner <= ShipRecord::kLastCivilization && owner >= players)
                error("ship", s, "owner", "names player " + num(owner) + ", but the game has " + num(players));
            const int status = ship.get(ShipRecord::kStatus);
            const int place = ship.get(ShipRecord::kPlace);
            if (status <= ShipRecord::kLeaving && place != ShipRecord::kNoPlace) {
                const int star = place - status * ShipRecord::kStatusStride;
                if (const std::string bad = badReference<StarRecord>("star", star); !bad.empty())
                    error("ship", s, "place", bad);
            }
            const int commander = ship.get(ShipRecord::kCommander);
            if (commander == ShipRecord::kNoCommander)
                continue;
            if (!inTable<LeaderRecord>(commander)) {
                error("ship", s, "commander", "names leader " + num(commander) + ", outside the table (0..66)");
                continue;
            }
            const auto leader = record<LeaderRecord>(m_image, commander);
            if (leader.get(LeaderRecord::kProfession) != LeaderRecord::kShipOfficer
                || leader.get(LeaderRecord::kStatus) != LeaderRecord::kAssigned || leader.get(LeaderRecord::kLocation) != s)
                warning("ship", s, "commander", "names leader " + num(commander) + ", who is no officer of this ship");
        }
    }

    // Only an employed leader (officer pool, assigned, waiting for hire) has an employer, and only
    // an assigned or lost one a location: a ship for an officer, a star for a colony leader or a hero.
    void leaders()
    {
        const int players = PlayerRecord::count(m_image);
        for (auto leader : allRecords<LeaderRecord>(m_image)) {
            const int l = leader.index();
            const int status = leader.get(LeaderRecord::kStatus);
            const int employer = leader.get(LeaderRecord::kEmployer);
            const bool employed = status == LeaderRecord::kOfficerPool || status == LeaderRecord::kAssigned
                || status == LeaderRecord::kWaitingForHire;
            if (employed && employer != LeaderRecord::kNoEmployer && (employer < 0 || employer >= players))
                error("leader", l, "employer", "names player " + num(employer) + ", but the game has " + num(players));
            const int location = leader.get(LeaderRecord::kLocation);
            if (location == LeaderRecord::kNoLocation
                || (status != LeaderRecord::kAssigned && status != LeaderRecord::kLost))
                continue;
            const bool officer = status == LeaderRecord::kAssigned
                && leader.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer;
            if (officer) {
                if (const std::string bad = badReference<ShipRecord>("ship", location); !bad.empty())
                    error("leader", l, "location", bad);
                else if (record<ShipRecord>(m_image, location).get(ShipRecord::kCommander) != l)
                    warning("leader", l, "location", "commands ship " + num(location) + ", which names another commander");
                continue;
            }
            if (const std::string bad = badReference<StarRecord>("star", location); !bad.empty()) {
                error("leader", l, "location", bad);
            } else if (status == LeaderRecord::kAssigned && employer >= 0 && employer < StarRecord::kColonyLeaders.count
                && record<StarRecord>(m_image, location).get(StarRecord::kColonyLeaders, employer) != l) {
                warning("leader", l, "location", "governs star " + num(location) + ", which names another leader");
            }
        }
    }

    const SaveImage& m_image;
    CheckReport m_report;
};

} // namespace

int CheckReport::errors() const
{
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
        [](const Finding& f) { return f.severity == Severity::Error; }));
}

int CheckReport::warnings() const
{
    return static_cast<int>(findings.size()) - errors();
}

CheckReport checkImage(const SaveImage& image)
{
    return Checker(image).run();
}

std::vector<std::string> repairImage(SaveImage& image)
{
    std::vector<std::string> done;
    for (const Finding& f : checkImage(image).findings) {
        if (!f.repairable)
            continue;
        if (f.table == "player" && f.field == "capital") {
            civ::chooseCapital(image, f.index, -1);
            done.push_back("player " + num(f.index) + ": capital set to none");
        }
    }
    const auto single = record<ImageRecord>(std::as_const(image));
    const std::int16_t stars = single.get(ImageRecord::kStarCount);
    const std::int16_t planets = single.get(ImageRecord::kPlanetCount);
    compactStars(image, false);
    compactPlanets(image, false);
    if (single.get(ImageRecord::kStarCount) != stars || single.get(ImageRecord::kPlanetCount) != planets)
        done.push_back("star and planet tables compacted, their counts rewritten");
    return done;
}

} // namespace kesr
