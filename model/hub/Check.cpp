/*
 * Checks a save image for references between its tables that do not agree, and for stored counts
 * that differ from the records in use. It turns each fault into a finding that carries a severity,
 * the table, record and field it sits at, a problem code with its numbers, and whether it can be
 * repaired. A Checker runs its parts in a fixed order (counts, stars, planets, colonies, players,
 * ships, leaders), and each part adds findings to one report. checkImage then moves the errors
 * ahead of the warnings. imageIsSound instead runs in first-only mode, which stops at the first
 * finding and never formats a message.
 */
#include "hub/Check.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Format.h"
#include "hub/CheckTexts.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {

namespace {

using V = std::int64_t;

// Builds the bracketed field names of findings, such as "planet_slots[3]".
std::string num(std::int64_t n) { return std::to_string(n); }

// A valid index runs from 0 to capacity - 1: with a capacity of 100, the indices 0 and 99 pass
// while -1 and 100 fail.
template <RecordType R>
bool inTable(int index)
{
    return index >= 0 && index < R::kLayout.capacity;
}

// Holds the image by reference, so the image must outlive the checker; findings go into the report
// in the order the parts run.
class Checker {
public:
    // `firstOnly`: stop at the first finding and leave its message unwritten.
    explicit Checker(const SaveImage& image, bool firstOnly = false)
        : m_image(image)
        , m_firstOnly(firstOnly)
    {
    }

    // In first-only mode the loop leaves out the remaining parts once a finding exists, and add
    // refuses any later finding within a part, so at most one finding is recorded. Both callers
    // build a fresh Checker for each run, because the report is moved out here.
    CheckReport run()
    {
        for (void (Checker::*part)() : {&Checker::counts, &Checker::stars, &Checker::planets, &Checker::colonies,
                 &Checker::players, &Checker::ships, &Checker::leaders}) {
            if (m_firstOnly && !m_report.findings.empty())
                break;
            (this->*part)();
        }
        return std::move(m_report);
    }

private:
    // Where a finding sits: the table name as findings report it, the record index, and the field
    // name including any element index.
    struct Where {
        const char* table;
        int index;
        std::string field;
    };

    // The values and the target (the kind of record a bad reference points to) go to
    // findingArguments to fill the English text of the problem. They are also kept on the finding,
    // so the message can be written again later. In first-only mode the message stays empty, since
    // the only question there is whether anything was found.
    void add(Severity s, Where w, Problem p, std::vector<std::int64_t> values = {}, bool repairable = false,
        std::string target = {})
    {
        if (m_firstOnly && !m_report.findings.empty())
            return;
        Finding f;
        f.severity = s;
        f.table = w.table;
        f.index = w.index;
        f.field = std::move(w.field);
        if (!m_firstOnly)
            f.message = formatText(problemText(p).english, findingArguments(target, values));
        f.repairable = repairable;
        f.problem = p;
        f.target = std::move(target);
        f.values = std::move(values);
        m_report.findings.push_back(std::move(f));
    }
    // error and warning give no target; only add and reference name the kind of record referred
    // to.
    void error(Where w, Problem p, std::vector<std::int64_t> values = {}, bool repairable = false)
    {
        add(Severity::Error, std::move(w), p, std::move(values), repairable);
    }
    void warning(Where w, Problem p, std::vector<std::int64_t> values = {}, bool repairable = false)
    {
        add(Severity::Warning, std::move(w), p, std::move(values), repairable);
    }

    // A reference to a record of kind R outside its table or not in use becomes an
    // error at `w`; true when the reference is sound.
    template <RecordType R>
    bool reference(Where w, const char* what, int index, bool repairable = false)
    {
        if (!inTable<R>(index)) {
            // The values are the bad index and the last valid index: index 300 in a table with a
            // capacity of 250 gives {300, 249}.
            add(Severity::Error, std::move(w), Problem::OutsideTable, {index, R::kLayout.capacity - 1}, repairable,
                what);
            return false;
        }
        if (!R::inUse(m_image, index)) {
            add(Severity::Error, std::move(w), Problem::NotInUse, {index}, repairable, what);
            return false;
        }
        return true;
    }

    // Counts by walking the in-use range, since the count has to match what the other parts
    // iterate over.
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

    // The player count is a count, not an index, so it may equal the capacity; any nebula count up
    // to the capacity is accepted.
    void counts()
    {
        const auto single = record<ImageRecord>(m_image);
        const int players = single.get(ImageRecord::kPlayerCount);
        if (players < 0 || players > PlayerRecord::kLayout.capacity)
            error({"galaxy", 0, "player_count"}, Problem::PlayerCountOutside, {players});
        const int nebulae = record<GalaxyRecord>(m_image).get(GalaxyRecord::kNebulaCount);
        if (nebulae > NebulaRecord::kLayout.capacity)
            error({"galaxy", 0, "nebula_count"}, Problem::NebulaCountAbove, {nebulae});
        struct Count {
            const char* name;
            Field<std::int16_t> field;
            int inUse;
            Problem problem;
            bool repairable;
            // The colony count is the game's own figure: the pages delete colonies without lowering
            // it, so only a count that cannot hold (below the records in use, or negative) is a fault.
            bool atLeast;
        };
        const Count counts[] = {
            {"star_count", ImageRecord::kStarCount, inUseCount<StarRecord>(), Problem::StarCountDiffers, true, false},
            {"planet_count", ImageRecord::kPlanetCount, inUseCount<PlanetRecord>(), Problem::PlanetCountDiffers, true,
                false},
            {"colony_count", ImageRecord::kColonyCount, inUseCount<ColonyRecord>(), Problem::ColonyCountDiffers, false,
                true},
        };
        for (const Count& c : counts) {
            const int stored = single.get(c.field);
            // For example, with 7 colonies in use, a stored colony count of 5 gives a warning
            // while 9 does not; a stored star count of 9 with 7 stars in use gives a warning,
            // because star and planet counts must match exactly.
            if (c.atLeast ? (stored < c.inUse || stored < 0) : stored != c.inUse)
                warning({"galaxy", 0, c.name}, c.problem, {stored, c.inUse}, c.repairable);
        }
    }

    // Each star in use is checked for its planet slots, wormhole partner, colony leader slots,
    // blocked lanes, hero special and splinter marks.
    void stars()
    {
        for (auto star : inUse<StarRecord>(m_image)) {
            const int s = star.index();
            for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
                const int p = star.get(StarRecord::kPlanetSlots, orbit);
                if (p == StarRecord::kEmptyOrbit)
                    continue;
                const std::string slot = "planet_slots[" + num(orbit) + "]";
                // A slot index outside the planet table cannot be read, so the planet lookup below
                // is skipped for it.
                if (!inTable<PlanetRecord>(p)) {
                    add(Severity::Error, {"star", s, slot}, Problem::OutsideTable,
                        {p, PlanetRecord::kLayout.capacity - 1}, false, "planet");
                    continue;
                }
                const auto planet = record<PlanetRecord>(m_image, p);
                // The planet must point back to this star and to this very orbit; the values
                // passed are the slot's planet and the system and orbit that the planet names.
                if (planet.get(PlanetRecord::kSystem) != s || planet.get(PlanetRecord::kOrbit) != orbit)
                    error({"star", s, slot}, Problem::PlanetInOtherSlot,
                        {p, planet.get(PlanetRecord::kSystem), planet.get(PlanetRecord::kOrbit)});
            }
            const int partner = star.get(StarRecord::kWormhole);
            // Because && short-circuits, the partner's record is read only after reference has
            // confirmed that it lies in the table and is in use.
            if (partner != StarRecord::kNoPartner && reference<StarRecord>({"star", s, "wormhole"}, "star", partner)
                && record<StarRecord>(m_image, partner).get(StarRecord::kWormhole) != s)
                warning({"star", s, "wormhole"}, Problem::OneWayWormhole, {partner});
            for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p) {
                const int leader = star.get(StarRecord::kColonyLeaders, p);
                // Colony leader slots are only range-checked here; leaders() checks, from the
                // leader's side, that a slot names its leader.
                if (leader != StarRecord::kNoLeader && !inTable<LeaderRecord>(leader))
                    add(Severity::Error, {"star", s, "colony_leaders[" + num(p) + "]"}, Problem::OutsideTable,
                        {leader, LeaderRecord::kLayout.capacity - 1}, false, "leader");
            }
            // Bit j of the lanes field refers to star j, so a set bit for a star that is not in
            // use is reported.
            for (int j = 0; j < StarRecord::kLaneBits; ++j)
                if (star.bit(StarRecord::kBlockedLanes, j))
                    if (!StarRecord::inUse(m_image, j))
                        warning({"star", s, "blocked_lanes"}, Problem::LaneToFreeStar, {j});
            // A hero special is backed only by a lost leader whose location is this star.
            if (star.get(StarRecord::kSpecial) == StarRecord::kSpecialHero && !hasHero(s))
                warning({"star", s, "special"}, Problem::HeroWithoutLeader);
            splinterMarks(star);
        }
    }

    // A splinter colony is one marked planet of a system whose special says so:
    // changing the system's special away from it removes the marks, and the
    // automatic planet changes keep only the mark in the lowest orbit. Which planet
    // may carry the mark is the picker's choice, not a rule of the save.
    void splinterMarks(ConstRecordRef<StarRecord> star)
    {
        // The keeper is the first marked planet in orbit order, so it is the one in the lowest
        // orbit. For example, with the special set and marks in orbits 1 and 3, the planet in
        // orbit 3 is reported as a second mark naming the planet in orbit 1. Without the special,
        // every marked planet is reported.
        const int s = star.index();
        const bool special = star.get(StarRecord::kSpecial) == StarRecord::kSpecialSplinterColony;
        int keeper = -1;
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
            const int p = star.get(StarRecord::kPlanetSlots, orbit);
            const auto planet = record<PlanetRecord>(m_image, p);
            // Slots whose record does not exist or is not in use are skipped, and so are planets
            // that name another system, so only this system's own marks count.
            if (!planet || !PlanetRecord::inUse(m_image, p) || planet.get(PlanetRecord::kSystem) != s
                || planet.get(PlanetRecord::kSpecial) != StarRecord::kSpecialSplinterColony)
                continue;
            const Where where{"planet", p, "special"};
            if (!special)
                warning(where, Problem::SplinterMarkWithoutSpecial, {s}, true);
            else if (keeper != -1)
                warning(where, Problem::SecondSplinterMark, {keeper}, true);
            if (keeper == -1)
                keeper = p;
        }
        if (special && keeper == -1)
            warning({"star", s, "special"}, Problem::SplinterWithoutMark);
    }

    // Scans every leader record, in use or not, for a lost leader located at the star.
    bool hasHero(int star) const
    {
        for (auto leader : allRecords<LeaderRecord>(m_image))
            if (leader.get(LeaderRecord::kStatus) == LeaderRecord::kLost && leader.get(LeaderRecord::kLocation) == star)
                return true;
        return false;
    }

    // Decides whether an orphan body can be repaired: if a colony in use or a capital still names
    // it, dropping it would leave a dangling reference.
    bool namedByColonyOrCapital(int planet) const
    {
        for (auto colony : inUse<ColonyRecord>(m_image))
            if (colony.get(ColonyRecord::kPlanet) == planet)
                return true;
        for (auto player : inUse<PlayerRecord>(m_image))
            if (player.get(PlayerRecord::kCapital) == planet)
                return true;
        return false;
    }

    void planets()
    {
        for (auto planet : allRecords<PlanetRecord>(m_image)) {
            const int p = planet.index();
            if (!PlanetRecord::inUse(m_image, p)) {
                // A body no slot holds is dropped when the save is opened; what names it loses it then.
                const int kind = planet.get(PlanetRecord::kKind);
                // Only bodies whose kind falls between asteroid belt and planet, inclusive, count
                // as orphans; other unused records are not reported.
                if (kind >= PlanetRecord::kAsteroidBelt && kind <= PlanetRecord::kPlanet)
                    warning({"planet", p, "system"}, Problem::OrphanPlanet,
                        {planet.get(PlanetRecord::kSystem), planet.get(PlanetRecord::kOrbit)},
                        !namedByColonyOrCapital(p));
                continue;
            }
            const int c = planet.get(PlanetRecord::kColony);
            if (c == PlanetRecord::kNoColony)
                continue;
            // The back-reference check runs only when the colony index is sound; the values are
            // the colony and the planet it names instead.
            if (reference<ColonyRecord>({"planet", p, "colony"}, "colony", c)
                && record<ColonyRecord>(m_image, c).get(ColonyRecord::kPlanet) != p)
                warning({"planet", p, "colony"}, Problem::ColonyOnOtherPlanet,
                    {c, record<ColonyRecord>(m_image, c).get(ColonyRecord::kPlanet)});
        }
    }

    // The planet of player n's capital when it is a colony of n, else -1.
    int ownCapital(int n) const
    {
        // Each link must hold in turn: the player is in use, its capital planet is in use, and
        // that planet's colony is in use and owned by this player.
        if (!PlayerRecord::inUse(m_image, n))
            return -1;
        const int capital = record<PlayerRecord>(m_image, n).get(PlayerRecord::kCapital);
        if (!PlanetRecord::inUse(m_image, capital))
            return -1;
        const int c = record<PlanetRecord>(m_image, capital).get(PlanetRecord::kColony);
        if (!ColonyRecord::inUse(m_image, c) || record<ColonyRecord>(m_image, c).get(ColonyRecord::kOwner) != n)
            return -1;
        return capital;
    }

    void colonies()
    {
        const int players = PlayerRecord::count(m_image);
        for (auto colony : inUse<ColonyRecord>(m_image)) {
            const int c = colony.index();
            const int owner = colony.get(ColonyRecord::kOwner);
            if (owner >= players)
                error({"colony", c, "owner"}, Problem::PlayerNotInGame, {owner, players});
            const int p = colony.get(ColonyRecord::kPlanet);
            // This check runs before the check for a missing planet below, so a colony without a
            // planet that still carries the marker gets both warnings.
            if (colony.get(ColonyRecord::kCapitalMarker) != 0 && (p == -1 || ownCapital(owner) != p))
                warning({"colony", c, "capital_marker"}, Problem::CapitalMarkerStray, {owner}, true);
            if (p == -1) {
                warning({"colony", c, "planet"}, Problem::ColonyWithoutPlanet);
                continue;
            }
            if (reference<PlanetRecord>({"colony", c, "planet"}, "planet", p)
                && record<PlanetRecord>(m_image, p).get(PlanetRecord::kColony) != c)
                warning({"colony", c, "planet"}, Problem::PlanetNamesOtherColony,
                    {p, record<PlanetRecord>(m_image, p).get(PlanetRecord::kColony)});
        }
    }

    // A capital of -1 means the player has none. A bad capital reference is marked repairable,
    // unlike most reference errors.
    void players()
    {
        for (auto player : inUse<PlayerRecord>(m_image)) {
            const int n = player.index();
            const int capital = player.get(PlayerRecord::kCapital);
            if (capital == -1 || !reference<PlanetRecord>({"player", n, "capital"}, "planet", capital, true))
                continue;
            const int c = record<PlanetRecord>(m_image, capital).get(PlanetRecord::kColony);
            if (ownCapital(n) == -1)
                warning({"player", n, "capital"}, Problem::CapitalNotOwnColony, {capital, n}, true);
            else if (record<ColonyRecord>(m_image, c).get(ColonyRecord::kCapitalMarker) == 0)
                warning({"colony", c, "capital_marker"}, Problem::CapitalMarkerMissing, {n}, true);
        }
    }

    void ships()
    {
        const int players = PlayerRecord::count(m_image);
        for (auto ship : inUse<ShipRecord>(m_image)) {
            const int s = ship.index();
            const int owner = ship.get(ShipRecord::kOwner);
            // Owner codes up to kLastCivilization stand for players and must be below the player
            // count; higher codes up to kOwnerLastMonster are accepted without a player.
            if (owner < 0 || owner > ShipRecord::kOwnerLastMonster)
                error({"ship", s, "owner"}, Problem::OwnerCodeOutside, {owner});
            else if (owner <= ShipRecord::kLastCivilization && owner >= players)
                error({"ship", s, "owner"}, Problem::PlayerNotInGame, {owner, players});
            const int status = ship.get(ShipRecord::kStatus);
            const int place = ship.get(ShipRecord::kPlace);
            // For statuses up to kLeaving the place packs the status together with a star. For
            // example, with status 1, a place of kStatusStride + 7 names star 7.
            if (status <= ShipRecord::kLeaving && place != ShipRecord::kNoPlace)
                reference<StarRecord>({"ship", s, "place"}, "star", place - status * ShipRecord::kStatusStride);
            const int commander = ship.get(ShipRecord::kCommander);
            if (commander == ShipRecord::kNoCommander)
                continue;
            if (!inTable<LeaderRecord>(commander)) {
                add(Severity::Error, {"ship", s, "commander"}, Problem::OutsideTable,
                    {commander, LeaderRecord::kLayout.capacity - 1}, false, "leader");
                continue;
            }
            const auto leader = record<LeaderRecord>(m_image, commander);
            // A ship may name an officer it has not hired, as long as he holds no post elsewhere.
            if ((leader.get(LeaderRecord::kProfession) != LeaderRecord::kShipOfficer
                    || leader.get(LeaderRecord::kStatus) != LeaderRecord::kAssigned
                    || leader.get(LeaderRecord::kLocation) != s)
                && !leaders::holdsNoPost(m_image, commander))
                warning({"ship", s, "commander"}, Problem::CommanderNotOfficer, {commander});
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
            // Only employed leaders are checked for an employer, and kNoEmployer is allowed even
            // for them.
            if (employed && employer != LeaderRecord::kNoEmployer && (employer < 0 || employer >= players))
                error({"leader", l, "employer"}, Problem::PlayerNotInGame, {employer, players});
            const int location = leader.get(LeaderRecord::kLocation);
            // Leaders with no location, and leaders that are neither assigned nor lost, are done
            // after the employer check.
            if (location == LeaderRecord::kNoLocation
                || (status != LeaderRecord::kAssigned && status != LeaderRecord::kLost))
                continue;
            // An assigned ship officer's location is a ship; for any other leader that reaches
            // this point, the location is a star.
            const bool officer = status == LeaderRecord::kAssigned
                && leader.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer;
            const Where where{"leader", l, "location"};
            if (officer) {
                if (reference<ShipRecord>(where, "ship", location)
                    && record<ShipRecord>(m_image, location).get(ShipRecord::kCommander) != l)
                    warning(where, Problem::ShipNamesOtherCommander, {location});
                continue;
            }
            // The star-side check applies only to assigned leaders whose employer indexes a colony
            // leader slot. The star's slot for that employer must name this leader, while a lost
            // hero is only checked for a valid star.
            if (reference<StarRecord>(where, "star", location) && status == LeaderRecord::kAssigned && employer >= 0
                && employer < StarRecord::kColonyLeaders.count
                && record<StarRecord>(m_image, location).get(StarRecord::kColonyLeaders, employer) != l)
                warning(where, Problem::StarNamesOtherLeader, {location});
        }
    }

    const SaveImage& m_image;
    const bool m_firstOnly;
    CheckReport m_report;
};

} // namespace

int CheckReport::errors() const
{
    return static_cast<int>(std::count_if(
        findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

// The difference gives the warnings because every finding created here is either an error or a
// warning.
int CheckReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

// Repairable findings are counted across both severities.
int CheckReport::repairable() const
{
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.repairable; }));
}

// Any finding, even a warning, makes the image count as unsound.
bool imageIsSound(const SaveImage& image) { return Checker(image, true).run().findings.empty(); }

CheckReport checkImage(const SaveImage& image)
{
    CheckReport report = Checker(image).run();
    // Errors first; within a severity the order of the tables and records stays.
    std::stable_partition(
        report.findings.begin(), report.findings.end(), [](const Finding& f) { return f.severity == Severity::Error; });
    return report;
}

} // namespace kesr
