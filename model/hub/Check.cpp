#include "hub/Check.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Format.h"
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

std::string num(std::int64_t n) { return std::to_string(n); }

template <RecordType R>
bool inTable(int index)
{
    return index >= 0 && index < R::kLayout.capacity;
}

// Each problem's text in the language table and its English form for the headless
// tool; both take the target's word first (where there is one), then the values.
struct ProblemText {
    Problem problem;
    int textId;
    const char* english;
};

constexpr std::array kProblemTexts = {
    ProblemText{Problem::OutsideTable, 3100, "names %s %i, outside the table (0..%i)"},
    ProblemText{Problem::NotInUse, 3101, "names %s %i, which is not in use"},
    ProblemText{Problem::PlayerCountOutside, 3102, "player count %i is outside 0..8"},
    ProblemText{Problem::NebulaCountAbove, 3103, "nebula count %i is above 4"},
    ProblemText{Problem::StarCountDiffers, 3104, "holds %i, but %i records are in use"},
    ProblemText{Problem::PlanetCountDiffers, 3105, "holds %i, but %i records are in use"},
    ProblemText{Problem::ColonyCountDiffers, 3106, "holds %i, but %i records are in use"},
    ProblemText{Problem::PlanetInOtherSlot, 3107, "names planet %i, which lies in system %i orbit %i"},
    ProblemText{Problem::OneWayWormhole, 3108, "leads to star %i, whose wormhole does not lead back"},
    ProblemText{Problem::LaneToFreeStar, 3109, "blocks the lane to star %i, which is not in use"},
    ProblemText{Problem::HeroWithoutLeader, 3110, "holds a hero, but no leader waits there"},
    ProblemText{Problem::ColonyOnOtherPlanet, 3111, "names colony %i, which stands on planet %i"},
    ProblemText{Problem::PlayerNotInGame, 3112, "names player %i, but the game has %i"},
    ProblemText{Problem::ColonyWithoutPlanet, 3113, "stands on no planet"},
    ProblemText{Problem::PlanetNamesOtherColony, 3114, "stands on planet %i, which names colony %i"},
    ProblemText{Problem::CapitalNotOwnColony, 3115, "names planet %i, which is no colony of player %i"},
    ProblemText{Problem::OwnerCodeOutside, 3116, "owner code %i is outside 0..14"},
    ProblemText{Problem::CommanderNotOfficer, 3117, "names leader %i, who is no officer of this ship"},
    ProblemText{Problem::ShipNamesOtherCommander, 3118, "commands ship %i, which names another commander"},
    ProblemText{Problem::StarNamesOtherLeader, 3119, "governs star %i, which names another leader"},
    ProblemText{Problem::SplinterWithoutMark, 3120, "holds a splinter colony, but none of its planets is marked"},
    ProblemText{Problem::SplinterMarkWithoutSpecial, 3121, "is marked as a splinter colony, but system %i holds none"},
    ProblemText{Problem::SecondSplinterMark, 3122, "is a second splinter colony of its system; planet %i already is one"},
    ProblemText{Problem::CapitalMarkerStray, 3125, "carries the capital marker, but is not the capital of player %i"},
    ProblemText{Problem::CapitalMarkerMissing, 3126, "is the capital of player %i, but lacks the capital marker"},
    ProblemText{Problem::OrphanPlanet, 3127, "belongs to no system (it names system %i orbit %i)"},
};

const ProblemText& problemText(Problem p)
{
    const auto it = std::find_if(kProblemTexts.begin(), kProblemTexts.end(),
        [p](const ProblemText& t) { return t.problem == p; });
    return it != kProblemTexts.end() ? *it : kProblemTexts.front();
}

struct RepairText {
    RepairKind kind;
    int textId;
    const char* english;
};

constexpr std::array kRepairTexts = {
    RepairText{RepairKind::CapitalCleared, 3150, "capital set to none"},
    RepairText{RepairKind::CapitalMarkerCleared, 3151, "capital marker cleared"},
    RepairText{RepairKind::CapitalMarkerSet, 3152, "capital marker set"},
    RepairText{RepairKind::SplinterMarkCleared, 3153, "splinter colony mark cleared"},
    RepairText{RepairKind::OrphanPlanetCleared, 3154, "planet record emptied"},
    RepairText{RepairKind::TablesCompacted, 3155, "star and planet tables compacted, their counts rewritten"},
};

const RepairText& repairTextOf(RepairKind k)
{
    const auto it = std::find_if(kRepairTexts.begin(), kRepairTexts.end(),
        [k](const RepairText& t) { return t.kind == k; });
    return it != kRepairTexts.end() ? *it : kRepairTexts.back();
}

// The words of the tables: "star" is text 3080 "Sternensystem" ...
struct TableWord {
    const char* table;
    int textId;
};
constexpr std::array kTableWords = {
    TableWord{"star", 3080},
    TableWord{"planet", 3081},
    TableWord{"colony", 3082},
    TableWord{"player", 3083},
    TableWord{"ship", 3084},
    TableWord{"leader", 3085},
    TableWord{"galaxy", 3086},
};
constexpr int kRecordPattern = 3088;          // "%s %i"
constexpr int kNamedRecordPattern = 3089;     // "%s %i: %s"
constexpr int kPlanetNamePattern = 3090;      // "%s %s": system and orbit numeral
constexpr int kRepairPattern = 3093;          // "%s: %s"
constexpr int kFirstOrbitNumeral = 1480;      // "I" .. "V"

std::string tableWord(const std::string& table, const LanguageTable& texts)
{
    const auto word = std::find_if(kTableWords.begin(), kTableWords.end(),
        [&](const TableWord& w) { return table == w.table; });
    return word != kTableWords.end() ? texts.text(word->textId) : table;
}

std::vector<PlaceholderValue> arguments(std::string target, const std::vector<std::int64_t>& values)
{
    std::vector<PlaceholderValue> args;
    if (!target.empty())
        args.emplace_back(std::move(target));
    for (const std::int64_t v : values)
        args.emplace_back(v);
    return args;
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
    struct Where {
        const char* table;
        int index;
        std::string field;
    };

    void add(Severity s, Where w, Problem p, std::vector<std::int64_t> values = {}, bool repairable = false,
        std::string target = {})
    {
        Finding f;
        f.severity = s;
        f.table = w.table;
        f.index = w.index;
        f.field = std::move(w.field);
        f.message = formatText(problemText(p).english, arguments(target, values));
        f.repairable = repairable;
        f.problem = p;
        f.target = std::move(target);
        f.values = std::move(values);
        m_report.findings.push_back(std::move(f));
    }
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
            add(Severity::Error, std::move(w), Problem::OutsideTable, {index, R::kLayout.capacity - 1}, repairable, what);
            return false;
        }
        if (!R::inUse(m_image, index)) {
            add(Severity::Error, std::move(w), Problem::NotInUse, {index}, repairable, what);
            return false;
        }
        return true;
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
            if (c.atLeast ? (stored < c.inUse || stored < 0) : stored != c.inUse)
                warning({"galaxy", 0, c.name}, c.problem, {stored, c.inUse}, c.repairable);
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
                    add(Severity::Error, {"star", s, slot}, Problem::OutsideTable,
                        {p, PlanetRecord::kLayout.capacity - 1}, false, "planet");
                    continue;
                }
                const auto planet = record<PlanetRecord>(m_image, p);
                if (planet.get(PlanetRecord::kSystem) != s || planet.get(PlanetRecord::kOrbit) != orbit)
                    error({"star", s, slot}, Problem::PlanetInOtherSlot,
                        {p, planet.get(PlanetRecord::kSystem), planet.get(PlanetRecord::kOrbit)});
            }
            const int partner = star.get(StarRecord::kWormhole);
            if (partner != StarRecord::kNoPartner && reference<StarRecord>({"star", s, "wormhole"}, "star", partner)
                && record<StarRecord>(m_image, partner).get(StarRecord::kWormhole) != s)
                warning({"star", s, "wormhole"}, Problem::OneWayWormhole, {partner});
            for (int p = 0; p < StarRecord::kColonyLeaders.count; ++p) {
                const int leader = star.get(StarRecord::kColonyLeaders, p);
                if (leader != StarRecord::kNoLeader && !inTable<LeaderRecord>(leader))
                    add(Severity::Error, {"star", s, "colony_leaders[" + num(p) + "]"}, Problem::OutsideTable,
                        {leader, LeaderRecord::kLayout.capacity - 1}, false, "leader");
            }
            for (int j = 0; j < StarRecord::kLaneBits; ++j)
                if (star.bit(StarRecord::kBlockedLanes, j))
                    if (!StarRecord::inUse(m_image, j))
                        warning({"star", s, "blocked_lanes"}, Problem::LaneToFreeStar, {j});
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
        const int s = star.index();
        const bool special = star.get(StarRecord::kSpecial) == StarRecord::kSpecialSplinterColony;
        int keeper = -1;
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
            const int p = star.get(StarRecord::kPlanetSlots, orbit);
            const auto planet = record<PlanetRecord>(m_image, p);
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

    bool hasHero(int star) const
    {
        for (auto leader : allRecords<LeaderRecord>(m_image))
            if (leader.get(LeaderRecord::kStatus) == LeaderRecord::kLost && leader.get(LeaderRecord::kLocation) == star)
                return true;
        return false;
    }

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
                if (kind >= PlanetRecord::kAsteroidBelt && kind <= PlanetRecord::kPlanet)
                    warning({"planet", p, "system"}, Problem::OrphanPlanet,
                        {planet.get(PlanetRecord::kSystem), planet.get(PlanetRecord::kOrbit)}, !namedByColonyOrCapital(p));
                continue;
            }
            const int c = planet.get(PlanetRecord::kColony);
            if (c == PlanetRecord::kNoColony)
                continue;
            if (reference<ColonyRecord>({"planet", p, "colony"}, "colony", c)
                && record<ColonyRecord>(m_image, c).get(ColonyRecord::kPlanet) != p)
                warning({"planet", p, "colony"}, Problem::ColonyOnOtherPlanet,
                    {c, record<ColonyRecord>(m_image, c).get(ColonyRecord::kPlanet)});
        }
    }

    // The planet of player n's capital when it is a colony of n, else -1.
    int ownCapital(int n) const
    {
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
            if (owner < 0 || owner > ShipRecord::kOwnerLastMonster)
                error({"ship", s, "owner"}, Problem::OwnerCodeOutside, {owner});
            else if (owner <= ShipRecord::kLastCivilization && owner >= players)
                error({"ship", s, "owner"}, Problem::PlayerNotInGame, {owner, players});
            const int status = ship.get(ShipRecord::kStatus);
            const int place = ship.get(ShipRecord::kPlace);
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
            if (employed && employer != LeaderRecord::kNoEmployer && (employer < 0 || employer >= players))
                error({"leader", l, "employer"}, Problem::PlayerNotInGame, {employer, players});
            const int location = leader.get(LeaderRecord::kLocation);
            if (location == LeaderRecord::kNoLocation
                || (status != LeaderRecord::kAssigned && status != LeaderRecord::kLost))
                continue;
            const bool officer = status == LeaderRecord::kAssigned
                && leader.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer;
            const Where where{"leader", l, "location"};
            if (officer) {
                if (reference<ShipRecord>(where, "ship", location)
                    && record<ShipRecord>(m_image, location).get(ShipRecord::kCommander) != l)
                    warning(where, Problem::ShipNamesOtherCommander, {location});
                continue;
            }
            if (reference<StarRecord>(where, "star", location) && status == LeaderRecord::kAssigned && employer >= 0
                && employer < StarRecord::kColonyLeaders.count
                && record<StarRecord>(m_image, location).get(StarRecord::kColonyLeaders, employer) != l)
                warning(where, Problem::StarNamesOtherLeader, {location});
        }
    }

    const SaveImage& m_image;
    CheckReport m_report;
};

void addRepair(std::vector<Repair>& done, RepairKind kind, std::string table, int index)
{
    std::string text = repairTextOf(kind).english;
    if (table != "galaxy")
        text = table + " " + num(index) + ": " + text;
    done.push_back({kind, std::move(table), index, std::move(text)});
}

bool repairs(const Finding& f, Problem p) { return f.repairable && f.problem == p; }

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

int CheckReport::repairable() const
{
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.repairable; }));
}

CheckReport checkImage(const SaveImage& image)
{
    CheckReport report = Checker(image).run();
    // Errors first; within a severity the order of the tables and records stays.
    std::stable_partition(report.findings.begin(), report.findings.end(),
        [](const Finding& f) { return f.severity == Severity::Error; });
    return report;
}

std::vector<Repair> applyRepairs(SaveImage& image)
{
    std::vector<Repair> done;
    // Each stage looks at the image as the stage before left it; the capital markers
    // come last, when the capitals and the planet table have settled.
    for (const Finding& f : checkImage(image).findings) {
        if (f.repairable && f.table == "player" && f.field == "capital") {
            // Not through the page's capital choice: that would clear the marker of the
            // colony the bad capital names, which may be another civilization's own capital.
            record<PlayerRecord>(image, f.index).set(PlayerRecord::kCapital, -1);
            addRepair(done, RepairKind::CapitalCleared, "player", f.index);
        }
    }
    for (const Finding& f : checkImage(image).findings) {
        if (repairs(f, Problem::SplinterMarkWithoutSpecial) || repairs(f, Problem::SecondSplinterMark)) {
            record<PlanetRecord>(image, f.index).set(PlanetRecord::kSpecial, StarRecord::kSpecialNone);
            addRepair(done, RepairKind::SplinterMarkCleared, "planet", f.index);
        } else if (repairs(f, Problem::OrphanPlanet)) {
            record<PlanetRecord>(image, f.index).zero();
            addRepair(done, RepairKind::OrphanPlanetCleared, "planet", f.index);
        }
    }
    const auto single = record<ImageRecord>(std::as_const(image));
    const std::int16_t stars = single.get(ImageRecord::kStarCount);
    const std::int16_t planets = single.get(ImageRecord::kPlanetCount);
    compactStars(image, false);
    compactPlanets(image, false);
    if (single.get(ImageRecord::kStarCount) != stars || single.get(ImageRecord::kPlanetCount) != planets)
        addRepair(done, RepairKind::TablesCompacted, "galaxy", 0);
    for (const Finding& f : checkImage(image).findings) {
        const bool stray = repairs(f, Problem::CapitalMarkerStray);
        if (stray || repairs(f, Problem::CapitalMarkerMissing)) {
            record<ColonyRecord>(image, f.index).set(ColonyRecord::kCapitalMarker, stray ? 0 : 1);
            addRepair(done, stray ? RepairKind::CapitalMarkerCleared : RepairKind::CapitalMarkerSet, "colony", f.index);
        }
    }
    return done;
}

std::vector<std::string> repairImage(SaveImage& image)
{
    std::vector<std::string> lines;
    for (Repair& r : applyRepairs(image))
        lines.push_back(std::move(r.text));
    return lines;
}

RepairStep repairWithUndo(SaveImage& image)
{
    const SaveImage before = image;
    RepairStep step;
    step.repairs = applyRepairs(image);
    step.runs = differences(before, image);
    return step;
}

bool canUndoRepair(const SaveImage& image, const RepairStep& step)
{
    if (step.runs.empty())
        return false;
    for (const ByteRun& run : step.runs) {
        if (run.offset > SaveImage::kSize || run.after.size() > SaveImage::kSize - run.offset)
            return false;
        if (!std::equal(run.after.begin(), run.after.end(), image.data() + run.offset))
            return false;
    }
    return true;
}

bool undoRepair(SaveImage& image, const RepairStep& step)
{
    if (!canUndoRepair(image, step))
        return false;
    for (const ByteRun& run : step.runs)
        std::copy(run.before.begin(), run.before.end(), image.data() + run.offset);
    return true;
}

std::string findingText(const Finding& finding, const LanguageTable& texts)
{
    const std::string target = finding.target.empty() ? std::string() : tableWord(finding.target, texts);
    return formatText(texts.text(problemText(finding.problem).textId), arguments(target, finding.values));
}

std::string recordText(const SaveImage& image, const std::string& table, int index, const LanguageTable& texts)
{
    return recordText(image, table, index, texts, kNamedRecordPattern);
}

std::string recordText(
    const SaveImage& image, const std::string& table, int index, const LanguageTable& texts, int namedPattern)
{
    const std::string name = tableWord(table, texts);
    if (index < 0 || table == "galaxy")
        return name;
    // A planet is named by its system and orbit, a colony by its planet.
    auto planetName = [&](int p) -> std::string {
        if (!PlanetRecord::inUse(image, p))
            return {};
        const auto planet = record<PlanetRecord>(image, p);
        const auto star = record<StarRecord>(image, planet.get(PlanetRecord::kSystem));
        return formatText(texts.text(kPlanetNamePattern),
            {star.text(StarRecord::kName), texts.text(kFirstOrbitNumeral + planet.get(PlanetRecord::kOrbit))});
    };
    std::string own;
    if (table == "star" && StarRecord::inUse(image, index))
        own = record<StarRecord>(image, index).text(StarRecord::kName);
    else if (table == "planet")
        own = planetName(index);
    else if (table == "colony" && ColonyRecord::inUse(image, index))
        own = planetName(record<ColonyRecord>(image, index).get(ColonyRecord::kPlanet));
    else if (table == "player" && PlayerRecord::inUse(image, index))
        own = record<PlayerRecord>(image, index).text(PlayerRecord::kCivilizationName);
    else if (table == "ship" && ShipRecord::inUse(image, index))
        own = record<ShipRecord>(image, index).text(ShipRecord::kName);
    else if (table == "leader" && LeaderRecord::inUse(image, index))
        own = record<LeaderRecord>(image, index).text(LeaderRecord::kName);
    if (own.empty())
        return formatText(texts.text(kRecordPattern), {name, V{index}});
    return formatText(texts.text(namedPattern), {name, V{index}, own});
}

std::string repairText(const SaveImage& image, const Repair& repair, const LanguageTable& texts)
{
    const std::string what = texts.text(repairTextOf(repair.kind).textId);
    if (repair.table == "galaxy")
        return what;
    return formatText(texts.text(kRepairPattern), {recordText(image, repair.table, repair.index, texts), what});
}

} // namespace kesr
