/*
 * Builds save images of a space strategy game for the editor: four demo slots and one image with
 * every record table filled to capacity. Generator::run fills one SaveImage in a fixed order:
 * stars, home systems, planets, specials, players, colonies, ships, leaders, visit bits, blocked
 * lanes and counts. Later steps read what earlier ones left in m_stars, m_homes, m_planetStar,
 * m_colonies, m_warships and the special and hero systems, so that order has to be kept. Every
 * random choice is drawn from m_random, which is seeded from the seed and the slot, so changing
 * the number or order of draws changes the galaxy that is produced. The slot kSlotWithGaps leaves
 * some star and planet indices free, leaves a stale planet copy, and skips blocked lanes and ships
 * under construction.
 */
#include "DemoGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/CharTables.h"
#include "core/Cp1252.h"
#include "records/ImageRecord.h"
#include "core/Random.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ResearchTree.h"
#include "records/ShipRecord.h"

namespace kesr::demo {

namespace {

// Parameters of one slot. The star count is drawn from minStars..maxStars, both ends included, and
// sizeFactor scales the galaxy's width and height.
struct SlotPlan {
    int sizeFactor;
    int players;
    int minStars; // star records in use, black holes included
    int maxStars;
    int blackHoles;
    int nebulae;
    int firstStarDate; // star dates of the slots lie apart, so every slot shows another year
    std::string_view saveName;
};

// Indexed by slot - 1. For example, slot 4 gets 40 to 45 star records, of which 2 are black holes,
// and 5 players.
constexpr std::array<SlotPlan, kSlotCount> kPlans{{
    {15, 8, 46, 54, 3, 3, 35020, "Demo 1 - Randwelten"},
    {20, 8, 55, 62, 4, 4, 35340, "Demo 2 - Der lange Krieg"},
    {30, 8, 62, 68, 4, 2, 35180, "Demo 3 - Weite Leere"},
    {10, 5, 40, 45, 2, 1, 35060, "Demo 4 - Kleine Galaxie"},
}};

// Records left free in the slot with gaps. The planet record at kStalePlanet is a
// leftover copy of the planet before it: its system's slot names the other planet,
// so the record is not in use and the editor drops it.
constexpr std::array<int, 2> kStarGaps{4, 19};
// Planet indices skipped in the gap slot. Index 0 is among them, so the first planet there is
// record 1, and kStalePlanet is also listed, so its record is free for the stale copy.
constexpr std::array<int, 3> kPlanetGaps{0, 38, 90};
constexpr int kStalePlanet = 38;

// The climate value given to every home planet.
constexpr std::uint8_t kTerran = 8;

// Names are written here as display text (UTF-8 in this file) and stored in the game's set.
constexpr std::string_view kStarPrefixes[] = {"Al", "Bren", "Cor", "Dra", "El", "Fen", "Gal", "Hal", "Ir", "Jor", "Kal",
    "Lum", "Mär", "Nor", "Öst", "Pra", "Quel", "Ros", "Sül", "Tor", "Ul", "Ves", "Wen", "Zir"};
// The 24 prefixes and 16 suffixes combine into 384 distinct names. That is more than any plan's
// maxStars, so each non-black-hole star gets a different name.
constexpr std::string_view kStarSuffixes[] = {"ara", "brück", "dor", "enfels", "gard", "heim", "ion", "kar", "lon",
    "mos", "nis", "os", "stern", "tal", "ux", "wey"};
// makePlayers draws ruler and civilization names by shuffled index without repetition, so a plan
// can have no more players than there are rulers.
constexpr std::string_view kRulers[] = {"Ardan Vell", "Mira Solvej", "Tobias Kühn", "Jorek Tann", "Selma Örn",
    "Kaito Brand", "Lysa Fahr", "Orin Vask", "Henrike Maß", "Dariel Som", "Yara Lind", "Bastian Grau"};
constexpr std::string_view kCivilizations[]
    = {"Vorlanden", "Kessiten", "Solmarer", "Drakonier", "Nebelvolk", "Tiefenbund", "Glutkinder", "Äthervolk",
        "Eisenclan", "Morgenbund", "Silberhorn", "Grünsaat", "Ödmarker", "Funkenreich"};
// shipName cycles through these names and adds a Roman numeral for each further round.
constexpr std::string_view kShipNames[] = {"Sturmvogel", "Morgenröte", "Eisenfaust", "Nordlicht", "Kühner Blick",
    "Falkenherz", "Sonnenspeer", "Glutwind", "Schattenlied", "Graufalke", "Löwenmut", "Frostbringer", "Silberpfeil",
    "Donnerhall", "Sternenstaub", "Weitblick", "Übermut", "Sühne"};
constexpr std::string_view kDesignNames[]
    = {"Späher", "Jäger", "Zerstörer", "Kolonist", "Frachter", "Außenposten", "Schlachtross", "Wachboot"};
constexpr std::string_view kMonsterNames[] = {"Amöbe", "Kristall", "Drache", "Aal", "Hydra"};
// The 14 first names and 10 last names give 140 combinations. leaderName indexes that list by
// leader number, so the leader table can hold no more than 140 leaders.
constexpr std::string_view kLeaderFirst[] = {"Aren", "Bela", "Cato", "Dinah", "Emric", "Freya", "Goran", "Hilde", "Ivo",
    "Jula", "Kjell", "Lore", "Malte", "Nele"};
constexpr std::string_view kLeaderLast[]
    = {"Vogt", "Brand", "Kühn", "Sorel", "Maß", "Tarn", "Wendt", "Öhler", "Rask", "Lund"};
constexpr std::string_view kOfficerTitles[]
    = {"der Kühne", "die Schnelle", "der Stille", "die Eiserne", "der Gerissene", "die Unbeugsame"};
constexpr std::string_view kGovernorTitles[]
    = {"die Gerechte", "der Baumeister", "die Gütige", "der Sparsame", "die Weitsichtige", "der Gelehrte"};
// Entry 0 is empty, so the first round of ship names, and the first Antaraner ship, carry no
// numeral.
constexpr std::string_view kRomans[] = {"", " II", " III", " IV", " V", " VI", " VII", " VIII"};

constexpr std::uint8_t kMilitary = ShipRecord::kMilitary;
constexpr std::uint8_t kColonyShip = ShipRecord::kColonyShip;
constexpr std::uint8_t kTransport = ShipRecord::kTransport;
constexpr std::uint8_t kGuardianShip = ShipRecord::kGuardianShip;
constexpr std::uint8_t kOutpostShip = ShipRecord::kOutpostShip;
// Highest weapon code and highest special-system bit drawn by writeDesign. Bit 0 of the special
// systems is kept for the "none" marker.
constexpr int kMaxWeapon = 45;
constexpr int kMaxSpecialSystem = 38;

// Fills one SaveImage for one slot. An instance is meant to run once, because run() appends to its
// vectors and counters.
class Generator {
public:
    // The slot must be 1..kSlotCount, which makeDemoSave checks. The seed and slot are mixed with
    // unsigned wrap-around, so the four slots of one seed start from different random states.
    Generator(int slot, std::uint32_t seed)
        : m_plan(kPlans[static_cast<std::size_t>(slot - 1)])
        , m_gaps(slot == kSlotWithGaps)
    {
        m_random.seed(seed * 2654435761u + static_cast<std::uint32_t>(slot) * 40503u);
    }

    // Order matters: chooseHomes needs the stars, makePlayers reads the home planets, makeColonies
    // reads each player's capital, makeShips needs colonies and the special system, makeLeaders
    // needs warships and the hero system, and markVisits needs colonies and ships.
    SaveImage run()
    {
        emptyTables();
        header();
        placeStars();
        chooseHomes();
        makePlanets();
        coverKindsAndClimates();
        placeSpecials();
        makePlayers();
        makeColonies();
        makeShips();
        makeLeaders();
        markVisits();
        if (!m_gaps)
            blockLanes(); // lane bits name star indices, which the editor's compaction leaves alone
        // The counts are written last because they count the records made by all steps before.
        writeCounts();
        return m_image;
    }

private:
    // Index is the star record number, which in the gap slot differs from the position in m_stars.
    // planets holds the planet record number of each orbit, or -1 when the orbit is empty.
    struct Star {
        int index = -1;
        int x = 0;
        int y = 0;
        bool blackHole = false;
        bool home = false;
        int homePlanet = -1;
        std::array<int, StarRecord::kOrbits> planets{-1, -1, -1, -1, -1};
    };
    // A colony as made: its record index, the owning player, its planet record and that planet's
    // star record.
    struct Colony {
        int index;
        int owner;
        int planet;
        int star;
    };

    // Both ends are included: range(1, 3) yields 1, 2 or 3.
    int range(int lo, int hi) { return lo + m_random.below(hi - lo + 1); }
    // True when a draw of 0..99 falls below percent, so chance(8) holds for about 8 of 100 draws.
    bool chance(int percent) { return m_random.below(100) < percent; }
    template <typename T>
    void shuffle(std::vector<T>& v)
    {
        // Fisher–Yates from the back: position i - 1 is swapped with a random position below i. A
        // vector of n elements costs n - 1 draws.
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<std::size_t>(m_random.below(static_cast<int>(i)))]);
    }

    RecordRef<StarRecord> star(int i) { return record<StarRecord>(m_image, i); }
    RecordRef<PlanetRecord> planet(int i) { return record<PlanetRecord>(m_image, i); }
    RecordRef<ColonyRecord> colony(int i) { return record<ColonyRecord>(m_image, i); }
    RecordRef<ShipRecord> ship(int i) { return record<ShipRecord>(m_image, i); }
    RecordRef<PlayerRecord> player(int i) { return record<PlayerRecord>(m_image, i); }
    RecordRef<LeaderRecord> leader(int i) { return record<LeaderRecord>(m_image, i); }

    // Writes display text into a name field, NUL-padded, and converts the first `converted`
    // bytes to the game's set as the game itself stores them.
    void putName(ByteSpan field, std::string_view utf8, std::size_t converted)
    {
        // The text is copied up to one byte short of the field, so the last byte always stays NUL.
        // For example, a 10-byte field keeps 9 characters and a terminator. converted = 0 leaves
        // the bytes in Windows-1252.
        const std::string text = utf8ToCp1252(utf8);
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i + 1 < field.size() && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
        m_chars.convert(field.first(std::min(converted, field.size())), ConvertDirection::ToGame);
    }

    // A name field of a record: its characters and terminator, the first `converted` in the game's set.
    template <class R>
    void putName(RecordRef<R> rec, Name field, std::string_view utf8, std::size_t converted)
    {
        putName(rec.bytes(field), utf8, converted);
    }

    // Bits count from the lowest bit of each byte: bit 10 sets mask 0x04 in byte 1.
    static void setBit(ByteSpan bits, int bit)
    {
        bits[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
    }

    double distance(const Star& a, const Star& b) const { return std::hypot(a.x - b.x, a.y - b.y); }
    int width() const { return static_cast<int>(m_plan.sizeFactor * GalaxyRecord::kWidthPerFactor); }
    int height() const { return m_plan.sizeFactor * GalaxyRecord::kHeightPerFactor; }

    // Only the star, colony and ship tables are set to free records here. Planet, player and
    // leader records are left as the new SaveImage holds them.
    void emptyTables()
    {
        record<ImageRecord>(m_image).set(ImageRecord::kFormat, ImageRecord::kSaveFormat);
        for (auto s : allRecords<StarRecord>(m_image))
            StarRecord::makeFree(s);
        for (auto c : allRecords<ColonyRecord>(m_image))
            ColonyRecord::makeFree(c);
        for (auto s : allRecords<ShipRecord>(m_image))
            ShipRecord::makeFree(s);
    }

    void header()
    {
        const RecordRef<ImageRecord> fields = record<ImageRecord>(m_image);
        // A converted length of 0 keeps the save name in Windows-1252, without the game's
        // character conversion.
        putName(fields, ImageRecord::kSaveName, m_plan.saveName, 0);
        // The star date lies between firstStarDate and firstStarDate + 99. writeDesign later uses
        // it as the upper bound of design dates, so header has to run before makePlayers.
        m_starDate = m_plan.firstStarDate + range(0, 99);
        fields.set(ImageRecord::kStarDate, m_starDate);

        const int factor = m_plan.sizeFactor;
        const std::uint8_t sizeClass = GalaxyRecord::sizeClass(factor);
        const RecordRef<GalaxyRecord> galaxy = record<GalaxyRecord>(m_image);
        galaxy.set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(factor));
        galaxy.set(GalaxyRecord::kSizeFactorCopy, static_cast<std::int16_t>(factor));
        galaxy.set(GalaxyRecord::kSizeClass, sizeClass);
        galaxy.set(GalaxyRecord::kSizeClassCopy, sizeClass);
        galaxy.set(GalaxyRecord::kWidth, static_cast<std::int16_t>(width()));
        galaxy.set(GalaxyRecord::kHeight, static_cast<std::int16_t>(height()));

        // Forms are dealt from a shuffled list, so the nebulae of one slot never share a form.
        // This needs nebulae <= kForms.
        std::vector<int> forms(NebulaRecord::kForms);
        std::iota(forms.begin(), forms.end(), 0);
        shuffle(forms);
        for (int k = 0; k < m_plan.nebulae; ++k) {
            const RecordRef<NebulaRecord> n = record<NebulaRecord>(m_image, k);
            n.set(NebulaRecord::kX, static_cast<std::int16_t>(range(0, width() - 70)));
            n.set(NebulaRecord::kY, static_cast<std::int16_t>(range(0, height() - 65)));
            n.set(NebulaRecord::kForm, static_cast<std::uint8_t>(forms[static_cast<std::size_t>(k)]));
        }
        galaxy.set(GalaxyRecord::kNebulaCount, static_cast<std::uint8_t>(m_plan.nebulae));
    }

    // In the gap slot, indices listed in gaps are skipped before the cursor's value is returned
    // and advanced. With gaps {4, 19} and cursor 4, it returns 5 and leaves the cursor at 6.
    // Without gaps it simply counts up.
    template <std::size_t N>
    int nextIndex(int& cursor, const std::array<int, N>& gaps) const
    {
        while (m_gaps && std::find(gaps.begin(), gaps.end(), cursor) != gaps.end())
            ++cursor;
        return cursor++;
    }

    // Stars spread over the galaxy: one per cell of a grid, jittered inside the cell.
    void placeStars()
    {
        // The grid keeps the cells roughly square. For 50 stars in a galaxy twice as wide as high,
        // cols = ceil(sqrt(100)) = 10 and rows = 5. Rows are rounded up, so there can be more
        // cells than stars; the unused cells of the shuffled list stay empty.
        const int count = range(m_plan.minStars, m_plan.maxStars);
        const int cols = static_cast<int>(std::ceil(std::sqrt(count * static_cast<double>(width()) / height())));
        const int rows = (count + cols - 1) / cols;
        std::vector<int> cells(static_cast<std::size_t>(cols * rows));
        std::iota(cells.begin(), cells.end(), 0);
        shuffle(cells);
        const int cellW = width() / cols;
        const int cellH = height() / rows;
        // Each star lies between margin and cellW - margin inside its cell, which keeps stars of
        // neighbouring cells at least 12 apart across a border.
        const int margin = 6;

        std::vector<std::string> names;
        for (auto p : kStarPrefixes)
            for (auto s : kStarSuffixes)
                names.push_back(std::string(p) + std::string(s));
        shuffle(names);

        // The black holes are the stars at the first blackHoles positions of a shuffled order, so
        // they can fall anywhere in the grid.
        std::vector<int> order(static_cast<std::size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        shuffle(order);
        std::vector<bool> blackHole(static_cast<std::size_t>(count), false);
        for (int k = 0; k < m_plan.blackHoles; ++k)
            blackHole[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = true;

        int cursor = 0;
        for (int i = 0; i < count; ++i) {
            const int cell = cells[static_cast<std::size_t>(i)];
            Star s;
            s.index = nextIndex(cursor, kStarGaps);
            s.x = (cell % cols) * cellW + range(margin, cellW - margin);
            s.y = (cell / cols) * cellH + range(margin, cellH - margin);
            s.blackHole = blackHole[static_cast<std::size_t>(i)];
            m_stars.push_back(s);

            const RecordRef<StarRecord> r = star(s.index);
            StarRecord::makeNew(r);
            putName(r, StarRecord::kName,
                s.blackHole ? std::string_view("Schwarzes Loch") : names[static_cast<std::size_t>(i)],
                StarRecord::kName.length);
            r.set(StarRecord::kX, static_cast<std::int16_t>(s.x));
            r.set(StarRecord::kY, static_cast<std::int16_t>(s.y));
            r.set(StarRecord::kStarSize, static_cast<std::uint8_t>(s.blackHole ? 0 : range(0, 2)));
            r.set(StarRecord::kStarType, s.blackHole ? StarRecord::kBlackHole : static_cast<std::uint8_t>(range(0, 5)));
            // A black hole starts with every visit bit set, while ordinary stars start with none;
            // markVisits sets those later.
            r.set(StarRecord::kVisited, s.blackHole ? 255 : 0);
        }
    }

    // Home systems far apart: each next one is the system farthest from those already chosen.
    void chooseHomes()
    {
        // Farthest-point selection. The first home is random; each next one is the candidate whose
        // nearest chosen home is farthest away, with ties going to the earlier candidate because
        // of the strict comparison. There must be at least as many non-black-hole stars as
        // players.
        std::vector<Star*> candidates;
        for (Star& s : m_stars)
            if (!s.blackHole)
                candidates.push_back(&s);
        Star* first = candidates[static_cast<std::size_t>(m_random.below(static_cast<int>(candidates.size())))];
        first->home = true;
        m_homes.push_back(first);
        while (static_cast<int>(m_homes.size()) < m_plan.players) {
            Star* best = nullptr;
            double bestDistance = -1;
            for (Star* c : candidates) {
                if (c->home)
                    continue;
                double nearest = 1e9;
                for (const Star* h : m_homes)
                    nearest = std::min(nearest, distance(*c, *h));
                if (nearest > bestDistance) {
                    bestDistance = nearest;
                    best = c;
                }
            }
            best->home = true;
            m_homes.push_back(best);
        }
        shuffle(m_homes); // player 0 does not always live in the first system found
    }

    // A home system puts its home planet in orbit 1..3 and adds 2 or 3 other planets from the
    // remaining orbits. Other systems are empty in 8% of draws, otherwise they get 1..5 planets.
    // For example, home orbit 2 with count 2 might take orbits {4, 0}, which sorts to {0, 2, 4}.
    // Sorting makes planet indices rise with the orbit.
    void makePlanets()
    {
        int cursor = 0;
        for (Star& s : m_stars) {
            if (s.blackHole)
                continue;
            std::vector<int> orbits{0, 1, 2, 3, 4};
            int homeOrbit = -1;
            int count = 0;
            if (s.home) {
                homeOrbit = range(1, 3);
                orbits.erase(orbits.begin() + homeOrbit);
                count = range(2, 3);
            } else {
                count = chance(8) ? 0 : range(1, 5);
            }
            shuffle(orbits);
            orbits.resize(static_cast<std::size_t>(count));
            if (homeOrbit >= 0)
                orbits.push_back(homeOrbit);
            std::sort(orbits.begin(), orbits.end());
            for (int orbit : orbits) {
                const int index = nextIndex(cursor, kPlanetGaps);
                s.planets[static_cast<std::size_t>(orbit)] = index;
                star(s.index).set(StarRecord::kPlanetSlots, orbit, static_cast<std::int16_t>(index));
                makePlanet(index, s.index, orbit, orbit == homeOrbit);
                if (orbit == homeOrbit)
                    s.homePlanet = index;
                // Entries for skipped gap indices stay -1.
                m_planetStar.resize(static_cast<std::size_t>(index + 1), -1);
                m_planetStar[static_cast<std::size_t>(index)] = s.index;
            }
        }
        if (m_gaps) {
            // A leftover copy of the planet before it, no longer named by its system.
            planet(kStalePlanet).copyFrom(planet(kStalePlanet - 1));
        }
    }

    // Kind rolls 0..17 give an asteroid belt, 18..35 a gas giant, and the rest a planet. Size and
    // climate are drawn before the overrides, so every planet costs the same number of draws
    // whatever its kind.
    void makePlanet(int index, int system, int orbit, bool home)
    {
        const RecordRef<PlanetRecord> p = planet(index);
        p.set(PlanetRecord::kColony, PlanetRecord::kNoColony);
        p.set(PlanetRecord::kSystem, static_cast<std::int8_t>(system));
        p.set(PlanetRecord::kOrbit, static_cast<std::int8_t>(orbit));
        const int roll = range(0, 99);
        std::uint8_t kind = roll < 18 ? PlanetRecord::kAsteroidBelt
            : roll < 36               ? PlanetRecord::kGasGiant
                                      : PlanetRecord::kPlanet;
        std::uint8_t size = static_cast<std::uint8_t>(range(0, 4));
        std::uint8_t climate = static_cast<std::uint8_t>(range(0, 9));
        if (home) {
            kind = PlanetRecord::kPlanet;
            size = 2;
            climate = kTerran;
        } else if (kind == PlanetRecord::kAsteroidBelt) {
            size = 0;
            climate = 2; // barren
        } else if (kind == PlanetRecord::kGasGiant) {
            size = 4;
            climate = 0; // toxic
        }
        p.set(PlanetRecord::kKind, kind);
        p.set(PlanetRecord::kPlanetSize, size);
        // Small planets (size 0 or 1) draw gravity 0 or 1, large ones (size 3 or 4) draw 1 or 2,
        // and size 2 and home planets get 1.
        p.set(PlanetRecord::kGravity,
            static_cast<std::uint8_t>(home ? 1
                    : size <= 1            ? range(0, 1)
                    : size >= 3            ? range(1, 2)
                                           : 1));
        setClimate(index, climate);
        p.set(PlanetRecord::kLandscape, static_cast<std::uint8_t>(range(0, 2)));
        p.set(PlanetRecord::kMinerals, static_cast<std::uint8_t>(home ? 2 : range(0, 4)));
    }

    // The base food is taken from the climate's table entry, so it always changes together with
    // the climate. climate must be a valid index into that table.
    void setClimate(int index, std::uint8_t climate)
    {
        const RecordRef<PlanetRecord> p = planet(index);
        p.set(PlanetRecord::kClimate, climate);
        p.set(PlanetRecord::kBaseFood, PlanetRecord::kBaseFoodOfClimate[climate]);
    }

    // Planets are listed in orbit order, so front() is the innermost planet of that kind.
    std::vector<int> planetsOf(const Star& s, std::uint8_t kind)
    {
        std::vector<int> out;
        for (int index : s.planets)
            if (index >= 0 && planet(index).get(PlanetRecord::kKind) == kind)
                out.push_back(index);
        return out;
    }

    // Every climate among the planets and every kind at least once, whatever the dice said.
    void coverKindsAndClimates()
    {
        std::vector<int> ordinary;
        for (const Star& s : m_stars)
            if (!s.home)
                for (int index : s.planets)
                    if (index >= 0)
                        ordinary.push_back(index);
        shuffle(ordinary);
        const std::uint8_t kinds[] = {PlanetRecord::kAsteroidBelt, PlanetRecord::kGasGiant};
        std::size_t next = 0;
        for (std::uint8_t kind : kinds) {
            const bool present = std::any_of(
                ordinary.begin(), ordinary.end(), [&](int i) { return planet(i).get(PlanetRecord::kKind) == kind; });
            if (!present && next < ordinary.size())
                planet(ordinary[next++]).set(PlanetRecord::kKind, kind);
        }
        std::uint8_t climate = 0;
        for (; next < ordinary.size() && climate < PlanetRecord::kClimates; ++next) {
            if (planet(ordinary[next]).get(PlanetRecord::kKind) != PlanetRecord::kPlanet)
                continue;
            setClimate(ordinary[next], climate++);
        }
    }

    // Candidates are shuffled, and a stable partition then puts systems with a kPlanet first while
    // keeping the shuffled order. The six planet specials take positions 0..5, the wormhole pair
    // takes 6 and 7, marker B goes to 8, and the three star specials come from the back. So at
    // least twelve candidates are needed.
    void placeSpecials()
    {
        std::vector<Star*> candidates;
        for (Star& s : m_stars)
            if (!s.blackHole && !s.home)
                candidates.push_back(&s);
        shuffle(candidates);
        // Systems with a planet first: most specials sit on a planet.
        std::stable_partition(candidates.begin(), candidates.end(),
            [&](Star* s) { return !planetsOf(*s, PlanetRecord::kPlanet).empty(); });

        const std::uint8_t onPlanet[]
            = {StarRecord::kSpecialGold, StarRecord::kSpecialGems, StarRecord::kSpecialNatives,
                StarRecord::kSpecialSplinterColony, StarRecord::kSpecialArtefacts, StarRecord::kSpecialSystem};
        const std::uint8_t onStar[]
            = {StarRecord::kSpecialWreck, StarRecord::kSpecialPirateTreasure, StarRecord::kSpecialHero};
        std::size_t next = 0;
        for (std::uint8_t code : onPlanet) {
            Star* s = candidates[next++];
            star(s->index).set(StarRecord::kSpecial, code);
            const auto planets = planetsOf(*s, PlanetRecord::kPlanet);
            // A system without a kPlanet planet carries the code only on its star record.
            if (!planets.empty())
                planet(planets.front()).set(PlanetRecord::kSpecial, code);
            // The guardian ship in makeShips orbits this system, and the lost leader in
            // makeLeaders waits in m_heroSystem.
            if (code == StarRecord::kSpecialSystem)
                m_specialSystem = s->index;
        }
        // Stars without a planet may carry these; take them from the far end.
        for (std::uint8_t code : onStar) {
            Star* s = candidates.back();
            candidates.pop_back();
            star(s->index).set(StarRecord::kSpecial, code);
            if (code == StarRecord::kSpecialHero)
                m_heroSystem = s->index;
        }
        // One wormhole between two systems, each pointing at the other.
        Star* a = candidates[next++];
        Star* b = candidates[next++];
        star(a->index).set(StarRecord::kWormhole, static_cast<std::int8_t>(b->index));
        star(b->index).set(StarRecord::kWormhole, static_cast<std::int8_t>(a->index));
        star(a->index).set(StarRecord::kMarkerA, 1);
        star(candidates[next]->index).set(StarRecord::kMarkerB, 1);
    }

    // A research state as a game in progress has it: in every area the first
    // fields researched, the next one marked, and a current field with a technology.
    void makeResearch(RecordRef<PlayerRecord> p)
    {
        constexpr std::uint8_t kResearchable = 1;
        constexpr std::uint8_t kNext = 2;
        constexpr std::uint8_t kResearched = PlayerRecord::kResearched;
        constexpr int kFieldIdBase = PlayerRecord::kFieldIdBase;
        int currentField = 0;
        int currentTech = 0;
        const int currentArea = range(0, research::kResearchAreas - 1);
        for (int area = 0; area < research::kResearchAreas; ++area) {
            int researched = range(1, 4);
            std::uint8_t status = kResearched;
            for (const research::TreeRow& row : research::areaRows(area)) {
                if (row.type == research::kField) {
                    if (status == kNext)
                        status = kResearchable;
                    else if (status == kResearched && researched-- == 0)
                        status = kNext;
                    p.set(PlayerRecord::kFieldStatus, row.id - kFieldIdBase, status);
                    if (status == kNext && area == currentArea)
                        currentField = row.id;
                } else if (row.type == research::kTechnology || row.type == research::kStartingTechnology) {
                    const std::uint8_t tech = status == kResearched ? kResearched : status == kNext ? kResearchable : 0;
                    p.set(PlayerRecord::kTechStatus, row.id, tech);
                    if (currentField != 0 && row.value == currentField && currentTech == 0)
                        currentTech = row.id;
                }
            }
        }
        if (currentField != 0) {
            p.set(PlayerRecord::kCurrentField, static_cast<std::uint8_t>(currentField - kFieldIdBase));
            p.set(PlayerRecord::kCurrentTech, static_cast<std::uint8_t>(currentTech));
        }
        // Research points are a multiple of 25 between 0 and 1000.
        p.set(PlayerRecord::kResearchPoints, range(0, 40) * 25);
    }

    // Rulers, civilizations, races and flag colours are dealt from shuffled index lists, so no two
    // players share one. There are eight colours, so a plan allows at most eight players, and
    // kRaces must be at least the player count.
    void makePlayers()
    {
        std::vector<int> rulers(std::size(kRulers)), civs(std::size(kCivilizations));
        std::vector<int> races(PlayerRecord::kRaces), colours{0, 1, 2, 3, 4, 5, 6, 7};
        std::iota(rulers.begin(), rulers.end(), 0);
        std::iota(civs.begin(), civs.end(), 0);
        std::iota(races.begin(), races.end(), 0);
        shuffle(rulers);
        shuffle(civs);
        shuffle(races);
        shuffle(colours);
        record<ImageRecord>(m_image).set(ImageRecord::kPlayerCount, static_cast<std::int16_t>(m_plan.players));

        for (int n = 0; n < m_plan.players; ++n) {
            const auto k = static_cast<std::size_t>(n);
            const RecordRef<PlayerRecord> p = player(n);
            putName(p, PlayerRecord::kLeaderName, kRulers[static_cast<std::size_t>(rulers[k])],
                PlayerRecord::kLeaderName.length);
            putName(p, PlayerRecord::kCivilizationName, kCivilizations[static_cast<std::size_t>(civs[k])],
                PlayerRecord::kCivilizationName.length);
            p.set(PlayerRecord::kRace, static_cast<std::uint8_t>(races[k]));
            p.set(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(colours[k]));
            p.set(PlayerRecord::kPersonality, static_cast<std::uint8_t>(range(0, 6)));
            // Player 0 always gets the human objective.
            p.set(PlayerRecord::kObjective,
                n == 0 ? PlayerRecord::kHumanObjective : static_cast<std::uint8_t>(range(0, 5)));
            p.set(PlayerRecord::kTaxRate, static_cast<std::uint8_t>(range(0, 8) * 5));
            // The treasury ranges from 100 to 15099.
            p.set(PlayerRecord::kTreasury, range(1, 150) * 100 + range(0, 99));
            const int freighters = range(0, 40);
            p.set(PlayerRecord::kFreighters, static_cast<std::int16_t>(freighters));
            // Free freighters never exceed the freighters owned.
            p.set(PlayerRecord::kFreeFreighters, static_cast<std::int16_t>(range(0, freighters)));
            p.set(PlayerRecord::kGovernment, static_cast<std::uint8_t>(range(0, 7)));
            makeResearch(p);

            const Star& home = *m_homes[k];
            // The capital is the home planet's record index; makeColonies reads it back to settle
            // the capital.
            p.set(PlayerRecord::kCapital, static_cast<std::int16_t>(home.homePlanet));
            const ByteSpan designs = p.bytes(PlayerRecord::kDesigns);
            // Design 3 is a colony ship and design 4 a transport, both with hull 1. The others are
            // military with hull d + 1, capped at 5. The names rotate per player, so player n's
            // design d is named kDesignNames[(d + n) % 8].
            for (int d = 0; d < PlayerRecord::kDesignCount; ++d) {
                const ByteSpan design = designs.subspan(
                    PlayerRecord::kDesignSize * static_cast<std::size_t>(d), PlayerRecord::kDesignSize);
                const auto type = d == 3 ? kColonyShip : d == 4 ? kTransport : kMilitary;
                writeDesign(design, kDesignNames[static_cast<std::size_t>((d + n) % std::size(kDesignNames))], n, type,
                    d == 3 || d == 4 ? 1 : std::min(d + 1, 5));
            }
        }
        // Relations are mutual: both sides hold the same value and treaty.
        for (int a = 0; a < m_plan.players; ++a)
            for (int b = a + 1; b < m_plan.players; ++b) {
                // Relations range from -60 to 80. The treaty is 0 in 60% of draws and 1..3
                // otherwise.
                const auto relation = static_cast<std::int8_t>(range(-60, 80));
                const auto treaty = static_cast<std::uint8_t>(chance(60) ? 0 : range(1, 3));
                for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                    player(from).set(PlayerRecord::kRelation, to, relation);
                    player(from).set(PlayerRecord::kTreatyStatus, to, treaty);
                }
            }
    }

    // Writes the design part of a ship record, its first ShipRecord::kDesignSize bytes; a
    // civilization's stored designs have the same layout.
    void writeDesign(ByteSpan design, std::string_view name, int builder, std::uint8_t type, int hull)
    {
        // The RecordRef is a view with index -1 over the span, so the same field offsets serve a
        // full ship record and a stored design.
        const RecordRef<ShipRecord> d(design.first(ShipRecord::kDesignSize), -1);
        putName(d, ShipRecord::kName, name, ShipRecord::kConvertedNameLength);
        d.set(ShipRecord::kHullSize, static_cast<std::uint8_t>(hull));
        d.set(ShipRecord::kShipType, type);
        // The shield never exceeds the hull size or 5.
        d.set(ShipRecord::kShield, static_cast<std::uint8_t>(range(0, std::min(hull, 5))));
        d.set(ShipRecord::kDrive, static_cast<std::uint8_t>(range(1, 6)));
        d.set(ShipRecord::kComputer, static_cast<std::uint8_t>(range(0, 5)));
        d.set(ShipRecord::kArmour, static_cast<std::uint8_t>(range(1, 6)));
        const ByteSpan specials = d.bytes(ShipRecord::kSpecialSystems);
        // Hull 2 and above get one or two random special-system bits, and the two draws may hit
        // the same bit. Smaller hulls get only the "none" bit.
        const int fitted = hull >= 2 ? range(1, 2) : 0;
        if (fitted == 0)
            setBit(specials, 0); // the marker for "no special system"
        for (int i = 0; i < fitted; ++i)
            setBit(specials, range(1, kMaxSpecialSystem));
        // Military and guardian designs get 1..2 + hull weapon slots, capped at kWeaponSlots.
        // Other types get 0 or 1. For hull 3 that is 1..5 slots.
        const int slots = type == kMilitary || type == kGuardianShip
            ? std::min(range(1, 2 + hull), ShipRecord::kWeaponSlots)
            : range(0, 1);
        for (int k = 0; k < slots; ++k) {
            const int count = range(1, 2 + 2 * hull);
            d.set(ShipRecord::kSlotWeapon, k, static_cast<std::int16_t>(range(1, kMaxWeapon)));
            d.set(ShipRecord::kSlotCount, k, static_cast<std::uint8_t>(count));
            // In 85% of draws the intact count equals the count; otherwise it is 0..count.
            d.set(ShipRecord::kSlotIntact, k, static_cast<std::uint8_t>(chance(85) ? count : range(0, count)));
            // The arc is a single bit from 0 to 4, and a modification, when drawn, is a single bit
            // from 1 to 14.
            d.set(ShipRecord::kSlotArc, k, static_cast<std::uint8_t>(1 << range(0, 4)));
            if (chance(30))
                d.set(ShipRecord::kSlotModifications, k, static_cast<std::uint16_t>(1 << range(1, 14)));
        }
        d.set(ShipRecord::kPicture, static_cast<std::uint8_t>(range(0, 47)));
        d.set(ShipRecord::kBuilder, static_cast<std::uint8_t>(builder));
        // The build cost ranges from 40 to 300 per hull step: hull 2 gives 120..900.
        d.set(ShipRecord::kBuildCost, static_cast<std::uint16_t>(range(40, 300) * (hull + 1)));
        // Design dates run from 35000 to the star date, which needs m_starDate >= 35000.
        d.set(ShipRecord::kDesignDate, static_cast<std::uint16_t>(range(35000, m_starDate)));
    }

    // All capitals are settled first, so colony indices 0..players-1 are the capitals in player
    // order. Then each player in turn takes the nearest free planets: 2..5 colonies on kPlanet
    // planets and 1..3 outposts on the other kinds. Player 0 chooses first, later players get what
    // is left, and quotas may stay unfilled. Home systems are excluded from the search. Ties in
    // distance keep m_stars order because of the stable sort.
    void makeColonies()
    {
        std::vector<bool> taken(PlanetRecord::kLayout.capacity, false);
        int next = 0;
        auto settle = [&](int owner, int planetIndex, std::uint8_t kind, bool capital) {
            const int index = next++;
            const RecordRef<ColonyRecord> c = colony(index);
            c.set(ColonyRecord::kOwner, static_cast<std::uint8_t>(owner));
            c.set(ColonyRecord::kReserved1, 0);
            c.set(ColonyRecord::kPlanet, static_cast<std::int16_t>(planetIndex));
            c.set(ColonyRecord::kReserved4, 0);
            c.set(ColonyRecord::kKind, kind);
            // coverKindsAndClimates has already run, so the copied climate is the planet's final
            // one.
            c.set(ColonyRecord::kClimateCopy, planet(planetIndex).get(PlanetRecord::kClimate));
            for (int e = 0; e < ColonyRecord::kBuildList.count; ++e)
                c.set(ColonyRecord::kBuildList, e, ColonyRecord::kEmptyEntry);
            c.set(ColonyRecord::kCapitalMarker, capital ? 1 : 0);
            // Capitals and some other colonies guard their orbit with a station.
            if (kind == ColonyRecord::kColony && (capital || chance(30))) {
                const int station = range(0, 2);
                c.set(station == 0     ? ColonyRecord::kStarBase
                        : station == 1 ? ColonyRecord::kBattleStation
                                       : ColonyRecord::kStarFortress,
                    1);
            }
            // Planet and colony point at each other, and `taken` keeps later searches off this
            // planet.
            planet(planetIndex).set(PlanetRecord::kColony, static_cast<std::int16_t>(index));
            taken[static_cast<std::size_t>(planetIndex)] = true;
            m_colonies.push_back({index, owner, planetIndex, m_planetStar[static_cast<std::size_t>(planetIndex)]});
        };

        for (int n = 0; n < m_plan.players; ++n)
            settle(n, player(n).get(PlayerRecord::kCapital), ColonyRecord::kColony, true);
        // Then, player by player, the nearest free planets: colonies on planets, outposts on the rest.
        for (int n = 0; n < m_plan.players; ++n) {
            const Star& home = *m_homes[static_cast<std::size_t>(n)];
            std::vector<const Star*> near;
            for (const Star& s : m_stars)
                if (!s.blackHole && !s.home)
                    near.push_back(&s);
            std::stable_sort(near.begin(), near.end(),
                [&](const Star* a, const Star* b) { return distance(*a, home) < distance(*b, home); });
            int colonies = range(2, 5);
            int outposts = range(1, 3);
            for (const Star* s : near) {
                for (int index : s->planets) {
                    if (index < 0 || taken[static_cast<std::size_t>(index)])
                        continue;
                    const bool isPlanet = planet(index).get(PlanetRecord::kKind) == PlanetRecord::kPlanet;
                    if (isPlanet && colonies > 0) {
                        settle(n, index, ColonyRecord::kColony, false);
                        --colonies;
                    } else if (!isPlanet && outposts > 0) {
                        settle(n, index, ColonyRecord::kOutpost, false);
                        --outposts;
                    }
                }
                if (colonies == 0 && outposts == 0)
                    break;
            }
        }
    }

    // Serials 0..17 give the plain names, 18..35 add " II", and so on; after eight rounds (144
    // serials) the numerals start again from none. For example, serial 20 gives "Eisenfaust II".
    // The numeral is dropped when the UTF-8 length would exceed kConvertedNameLength.
    std::string shipName(int serial)
    {
        const auto n = std::size(kShipNames);
        const std::string base(kShipNames[static_cast<std::size_t>(serial) % n]);
        const auto generation = static_cast<std::size_t>(serial) / n % std::size(kRomans);
        const std::string suffix(kRomans[generation]);
        return base.size() + suffix.size() <= ShipRecord::kConvertedNameLength ? base + suffix : base;
    }

    // Ship indices are handed out consecutively from 0, and m_ships ends as the number of ships
    // made. The record is freed first and the design bytes are then written over its front. An AI
    // mission is drawn only for owners 1..kLastCivilization.
    int newShip(int owner, std::string_view name, std::uint8_t type, int hull)
    {
        const int index = m_ships++;
        const RecordRef<ShipRecord> s = ship(index);
        ShipRecord::makeFree(s);
        writeDesign(s.bytes(), name, owner, type, hull);
        s.set(ShipRecord::kOwner, static_cast<std::int8_t>(owner));
        s.set(ShipRecord::kCrewLevel, static_cast<std::uint8_t>(range(0, 4)));
        s.set(ShipRecord::kCrewExperience,
            static_cast<std::uint16_t>(std::min(500, s.get(ShipRecord::kCrewLevel) * 100 + range(0, 99))));
        if (owner > 0 && owner <= ShipRecord::kLastCivilization)
            s.set(ShipRecord::kAiMission, static_cast<std::uint8_t>(range(0, 12)));
        return index;
    }

    // kPlace packs the status and the star: status * kStatusStride + star index. In hyperspace the
    // position lies 20..80% of the way from `from` to `at`. A leaving ship sits at `from`, with
    // `at` as its goal. Flight time and the navigator flag are set only for moving ships.
    void place(int index, std::uint8_t status, const Star& at, const Star* from = nullptr)
    {
        const RecordRef<ShipRecord> s = ship(index);
        s.set(ShipRecord::kStatus, status);
        s.set(ShipRecord::kPlace, static_cast<std::int16_t>(status * ShipRecord::kStatusStride + at.index));
        int x = at.x;
        int y = at.y;
        if (status == ShipRecord::kInHyperspace && from) {
            const double f = range(20, 80) / 100.0;
            x = static_cast<int>(from->x + (at.x - from->x) * f);
            y = static_cast<int>(from->y + (at.y - from->y) * f);
        } else if (status == ShipRecord::kLeaving && from) {
            x = from->x;
            y = from->y;
        }
        s.set(ShipRecord::kX, static_cast<std::int16_t>(x));
        s.set(ShipRecord::kY, static_cast<std::int16_t>(y));
        const bool moving = status == ShipRecord::kInHyperspace || status == ShipRecord::kLeaving;
        s.set(ShipRecord::kSpeed, static_cast<std::uint8_t>(range(2, 9)));
        s.set(ShipRecord::kFlightTime, static_cast<std::uint8_t>(moving ? range(1, 6) : 0));
        s.set(ShipRecord::kNavigatorInGroup, static_cast<std::uint8_t>(moving && chance(30) ? 1 : 0));
    }

    // A linear search by record index. The index must belong to a made star, because the result is
    // dereferenced without a check.
    const Star& starAt(int index) const
    {
        return *std::find_if(m_stars.begin(), m_stars.end(), [&](const Star& s) { return s.index == index; });
    }

    // Draws until a star is acceptable, so at least one non-black-hole star must exist when black
    // holes are not allowed.
    const Star& randomStar(bool allowBlackHole = false)
    {
        for (;;) {
            const Star& s = m_stars[static_cast<std::size_t>(m_random.below(static_cast<int>(m_stars.size())))];
            if (allowBlackHole || !s.blackHole)
                return s;
        }
    }

    // Each player gets 6..11 ships: a colony ship, an outpost ship and a transport first, then
    // military ships with hull 0..5. Each starts at the star of a random own colony; every player
    // has at least the capital, so `own` is never empty. Rolls 0..64 put the ship in orbit, 65..87
    // in hyperspace from there to a random star, and 88..99 leaving it. Military ships are
    // recorded for officers.
    void makeShips()
    {
        int serial = 0;
        for (int n = 0; n < m_plan.players; ++n) {
            std::vector<const Colony*> own;
            for (const Colony& c : m_colonies)
                if (c.owner == n)
                    own.push_back(&c);
            const int count = range(6, 11);
            for (int k = 0; k < count; ++k) {
                const std::uint8_t type = k == 0 ? kColonyShip
                    : k == 1                     ? kOutpostShip
                    : k == 2                     ? kTransport
                                                 : kMilitary;
                const int hull = type == kMilitary ? range(0, 5) : range(1, 2);
                const int index = newShip(n, shipName(serial++), type, hull);
                const Star& base
                    = starAt(own[static_cast<std::size_t>(m_random.below(static_cast<int>(own.size())))]->star);
                const int roll = range(0, 99);
                if (roll < 65)
                    place(index, ShipRecord::kInOrbit, base);
                else if (roll < 88)
                    place(index, ShipRecord::kInHyperspace, randomStar(), &base);
                else
                    place(index, ShipRecord::kLeaving, randomStar(), &base);
                if (type == kMilitary)
                    m_warships.push_back(index);
            }
            if (!m_gaps) {
                // One ship on the slipway of the capital, entered in the colony's build list. The
                // editor's compaction does not renumber ships being built, so the slot with gaps has none.
                const Colony& capital = *own.front();
                const int index = newShip(n, shipName(serial++), kMilitary, range(1, 4));
                place(index, ShipRecord::kBeingBuilt, starAt(capital.star));
                colony(capital.index).set(ColonyRecord::kBuildList, 0, ColonyRecord::buildEntry(index));
            }
        }
        // The wreck belongs to player 1 and is made only when that player exists.
        if (m_plan.players > 1) {
            // A wreck of the first war: destroyed, still in the table.
            const int index = newShip(1, shipName(serial++), kMilitary, 2);
            place(index, ShipRecord::kDestroyed, randomStar());
        }
        // Two or three Antaraner ships head for a random home system: the first orbits it, the
        // others are in hyperspace toward it from a random star.
        const int antaraner = range(2, 3);
        for (int k = 0; k < antaraner; ++k) {
            const int index = newShip(ShipRecord::kOwnerAntaraner,
                std::string("Antaraner") + std::string(kRomans[static_cast<std::size_t>(k)]), kMilitary, range(2, 4));
            const Star& target = *m_homes[static_cast<std::size_t>(m_random.below(m_plan.players))];
            place(index, k == 0 ? ShipRecord::kInOrbit : ShipRecord::kInHyperspace, target, &randomStar());
        }
        // Needs m_specialSystem from placeSpecials.
        const int guardian = newShip(ShipRecord::kOwnerGuardian, "Wächter", kGuardianShip, 5);
        place(guardian, ShipRecord::kInOrbit, starAt(m_specialSystem));
        // Each monster owner gets one or two ships at non-home stars, named by its offset from
        // kOwnerFirstMonster. kMonsterNames has five entries, so that owner range can span at most
        // five owners.
        for (int owner = ShipRecord::kOwnerFirstMonster; owner <= ShipRecord::kOwnerLastMonster; ++owner) {
            const int count = range(1, 2);
            for (int k = 0; k < count; ++k) {
                const Star* at = &randomStar();
                while (at->home)
                    at = &randomStar();
                const int index
                    = newShip(owner, kMonsterNames[static_cast<std::size_t>(owner - ShipRecord::kOwnerFirstMonster)],
                        kMilitary, range(3, 5));
                place(index, ShipRecord::kInOrbit, *at);
            }
        }
    }

    // Builds and shuffles the 140 names on the first call. That shuffle draws from m_random inside
    // makeLeaders, at the point of the first leader.
    std::string leaderName(int k)
    {
        if (m_leaderNames.empty()) {
            for (auto first : kLeaderFirst)
                for (auto last : kLeaderLast)
                    m_leaderNames.push_back(std::string(first) + " " + std::string(last));
            shuffle(m_leaderNames);
        }
        return m_leaderNames[static_cast<std::size_t>(k)];
    }

    // Leaders are numbered consecutively. Officers first, at most 14 and on about 35% of the
    // civilizations' warships, then governors, the lost hero, two dead leaders, three in the
    // officer pool, four waiting for hire, and available leaders up to the table's capacity. The
    // capacity must hold all leaders made before the filling loop.
    void makeLeaders()
    {
        int next = 0;
        auto make = [&](std::uint8_t profession, std::int8_t status, int owner, int location) {
            const int index = next++;
            const RecordRef<LeaderRecord> l = leader(index);
            putName(l, LeaderRecord::kName, leaderName(index), LeaderRecord::kName.length);
            const auto& titles = profession == LeaderRecord::kShipOfficer ? kOfficerTitles : kGovernorTitles;
            putName(l, LeaderRecord::kTitle,
                titles[static_cast<std::size_t>(m_random.below(static_cast<int>(std::size(titles))))],
                LeaderRecord::kTitle.length);
            l.set(LeaderRecord::kProfession, profession);
            l.set(LeaderRecord::kExperience,
                static_cast<std::int16_t>(status == LeaderRecord::kAssigned ? range(60, 900) : range(0, 400)));
            // One common skill (bits 0..19) and one of the profession (bits 32 and up); odd bits are the expert forms.
            for (int bit : {2 * range(0, 9) + (chance(20) ? 1 : 0), 32 + 2 * range(0, 7) + (chance(20) ? 1 : 0)})
                setBit(l.bytes(LeaderRecord::kSkills), bit);
            // The portrait number is the leader's index.
            l.set(LeaderRecord::kPortrait, static_cast<std::uint8_t>(index));
            l.set(LeaderRecord::kHireCost, static_cast<std::uint8_t>(range(10, 90)));
            l.set(LeaderRecord::kLocation, static_cast<std::int16_t>(location));
            l.set(LeaderRecord::kTurns,
                static_cast<std::uint8_t>(status == LeaderRecord::kWaitingForHire ? range(1, 12) : 0));
            l.set(LeaderRecord::kStatus, status);
            // A negative owner means no employer.
            l.set(LeaderRecord::kEmployer, owner < 0 ? LeaderRecord::kNoEmployer : static_cast<std::int8_t>(owner));
            return index;
        };

        // Officers on about a third of the warships of the civilizations.
        for (int shipIndex : m_warships) {
            if (next >= 14 || !chance(35))
                continue;
            const RecordRef<ShipRecord> s = ship(shipIndex);
            const int index
                = make(LeaderRecord::kShipOfficer, LeaderRecord::kAssigned, s.get(ShipRecord::kOwner), shipIndex);
            s.set(ShipRecord::kCommander, static_cast<std::int16_t>(index));
        }
        // Governors of the home systems of every other civilization.
        for (int n = 0; n < m_plan.players; n += 2) {
            const int system = m_homes[static_cast<std::size_t>(n)]->index;
            const int index = make(LeaderRecord::kColonyLeader, LeaderRecord::kAssigned, n, system);
            star(system).set(StarRecord::kColonyLeaders, n, static_cast<std::uint8_t>(index));
        }
        // The hero waiting in the hero system.
        make(LeaderRecord::kColonyLeader, LeaderRecord::kLost, -1, m_heroSystem);
        // k is used directly as the profession code.
        for (int k = 0; k < 2; ++k)
            make(static_cast<std::uint8_t>(k), LeaderRecord::kDead, -1, -1);
        for (int k = 0; k < 3; ++k)
            make(static_cast<std::uint8_t>(k % 2), LeaderRecord::kOfficerPool, m_random.below(m_plan.players), -1);
        // A leader waits for hire at a civilization that offers him.
        for (int k = 0; k < 4; ++k)
            make(static_cast<std::uint8_t>(k % 2), LeaderRecord::kWaitingForHire, k % m_plan.players, -1);
        while (next < LeaderRecord::kLayout.capacity)
            make(static_cast<std::uint8_t>(range(0, 1)), LeaderRecord::kAvailable, -1, -1);
    }

    // Each civilization knows the systems near its colonies and those its ships orbit.
    void markVisits()
    {
        const double reach = width() / 5.0;
        for (const Colony& c : m_colonies) {
            const Star& at = starAt(c.star);
            const auto bit = static_cast<std::uint8_t>(1 << c.owner);
            const RecordRef<StarRecord> own = star(at.index);
            own.set(StarRecord::kExtraInfo, own.get(StarRecord::kExtraInfo) | bit);
            for (const Star& s : m_stars)
                if (!s.blackHole && distance(s, at) <= reach)
                    star(s.index).set(StarRecord::kVisited, star(s.index).get(StarRecord::kVisited) | bit);
        }
        for (int i = 0; i < m_ships; ++i) {
            const RecordRef<ShipRecord> s = ship(i);
            const int owner = s.get(ShipRecord::kOwner);
            if (s.get(ShipRecord::kStatus) != ShipRecord::kInOrbit || owner < 0
                || owner > ShipRecord::kLastCivilization)
                continue;
            // The star is read from kPlace. The test on `at` skips places that name no star
            // record, and black holes keep their preset bits.
            const RecordRef<StarRecord> at = star(s.get(ShipRecord::kPlace));
            if (at && at.get(StarRecord::kStarType) != StarRecord::kBlackHole)
                at.set(StarRecord::kVisited, at.get(StarRecord::kVisited) | static_cast<std::uint8_t>(1 << owner));
        }
    }

    // A lane between two systems is blocked when it passes close to a black hole.
    void blockLanes()
    {
        constexpr double kBlockRadius = 25.0;
        for (const Star& a : m_stars)
            for (const Star& b : m_stars) {
                if (a.index == b.index || a.blackHole || b.blackHole)
                    continue;
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                const double length2 = dx * dx + dy * dy;
                for (const Star& hole : m_stars) {
                    if (!hole.blackHole)
                        continue;
                    const double t = std::clamp(((hole.x - a.x) * dx + (hole.y - a.y) * dy) / length2, 0.0, 1.0);
                    if (std::hypot(a.x + t * dx - hole.x, a.y + t * dy - hole.y) > kBlockRadius)
                        continue;
                    setBit(star(a.index).bytes(StarRecord::kBlockedLanes), b.index);
                }
            }
    }

    void writeCounts()
    {
        const RecordRef<ImageRecord> fields = record<ImageRecord>(m_image);
        // The planet count counts records in use, so the stale copy is not included. The star
        // count includes black holes.
        fields.set(ImageRecord::kColonyCount, static_cast<std::int16_t>(m_colonies.size()));
        int planets = 0;
        for ([[maybe_unused]] auto planet : inUse<PlanetRecord>(m_image))
            ++planets;
        fields.set(ImageRecord::kPlanetCount, static_cast<std::int16_t>(planets));
        fields.set(ImageRecord::kStarCount, static_cast<std::int16_t>(m_stars.size()));
    }

    // Refers into the constexpr kPlans table, which lives for the whole program.
    const SlotPlan& m_plan;
    const bool m_gaps;
    Random m_random;
    CharTables m_chars;
    SaveImage m_image;
    int m_starDate = 0;
    std::vector<Star> m_stars;
    // Pointers into m_stars. They stay valid because m_stars does not grow after placeStars.
    std::vector<Star*> m_homes;
    std::vector<int> m_planetStar; // star index of each planet record made
    std::vector<Colony> m_colonies;
    // Military ships of the players only; officers are assigned from this list.
    std::vector<int> m_warships;
    std::vector<std::string> m_leaderNames;
    // The next free ship index, and at the end the number of ships made.
    int m_ships = 0;
    int m_specialSystem = -1;
    int m_heroSystem = -1;
};

} // namespace

int playerCountOfSlot(int slot)
{
    // Slots outside 1..kSlotCount have 0 players.
    return slot >= 1 && slot <= kSlotCount ? kPlans[static_cast<std::size_t>(slot - 1)].players : 0;
}

SaveImage makeDemoSave(int slot, std::uint32_t seed)
{
    // An invalid slot yields a default SaveImage.
    if (slot < 1 || slot > kSlotCount)
        return SaveImage();
    return Generator(slot, seed).run();
}

// Slot 2 gives "save2.gam".
std::string slotFileName(int slot) { return "save" + std::to_string(slot) + ".gam"; }

// Returns an empty string on success, otherwise a message. It stops at the first slot that cannot
// be written, and files of earlier slots stay. Each file is exactly SaveImage::kSize bytes.
std::string writeDemoFolder(const std::filesystem::path& folder, std::uint32_t seed)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return folder.string() + ": " + ec.message();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const SaveImage image = makeDemoSave(slot, seed);
        const auto path = folder / slotFileName(slot);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(SaveImage::kSize));
        if (!out)
            return path.string() + ": cannot write";
    }
    return {};
}

// Fills every table to capacity without random draws. Names such as "Stern 13" are stored with
// setText. Stars stand 12 per row, 40 apart across and 60 down, so star 13 sits at (60, 80).
// Planets follow their stars kOrbits at a time, which needs a planet table of at least kOrbits
// records per star. Colony c lives on planet c, belongs to player c % players, and every fifth
// colony is an outpost.
SaveImage makeFullGalaxy()
{
    SaveImage image;
    const auto name
        = [](std::string_view utf8, int n) { return utf8ToCp1252(std::string(utf8) + ' ' + std::to_string(n)); };
    constexpr int kPlayers = PlayerRecord::kLayout.capacity;
    record<ImageRecord>(image).set(ImageRecord::kPlayerCount, static_cast<std::int16_t>(kPlayers));
    for (int p = 0; p < kPlayers; ++p) {
        const RecordRef<PlayerRecord> player = record<PlayerRecord>(image, p);
        player.setText(PlayerRecord::kCivilizationName, name("Völker", p));
        player.setText(PlayerRecord::kLeaderName, name("Herrscher", p));
        player.set(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(p));
    }
    int planet = 0;
    for (int s = 0; s < StarRecord::kLayout.capacity; ++s) {
        const RecordRef<StarRecord> star = record<StarRecord>(image, s);
        StarRecord::makeNew(star);
        star.setText(StarRecord::kName, name("Stern", s));
        star.set(StarRecord::kX, static_cast<std::int16_t>(20 + (s % 12) * 40));
        star.set(StarRecord::kY, static_cast<std::int16_t>(20 + (s / 12) * 60));
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit, ++planet) {
            star.set(StarRecord::kPlanetSlots, orbit, static_cast<std::int16_t>(planet));
            const RecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
            p.set(PlanetRecord::kColony, -1);
            p.set(PlanetRecord::kSystem, static_cast<std::int8_t>(s));
            p.set(PlanetRecord::kOrbit, static_cast<std::int8_t>(orbit));
            // Kinds cycle through 1, 2 and 3, and climates through 0..9.
            p.set(PlanetRecord::kKind, static_cast<std::uint8_t>(1 + planet % 3));
            p.set(PlanetRecord::kClimate, static_cast<std::uint8_t>(planet % 10));
        }
    }
    for (int c = 0; c < ColonyRecord::kLayout.capacity; ++c) {
        const RecordRef<ColonyRecord> colony = record<ColonyRecord>(image, c);
        ColonyRecord::makeFree(colony);
        colony.set(ColonyRecord::kOwner, static_cast<std::uint8_t>(c % kPlayers));
        colony.set(ColonyRecord::kPlanet, static_cast<std::int16_t>(c));
        colony.set(ColonyRecord::kKind,
            static_cast<std::uint8_t>(c % 5 == 0 ? ColonyRecord::kOutpost : ColonyRecord::kColony));
        for (int k = 0; k < ColonyRecord::kBuildList.count; ++k)
            colony.set(ColonyRecord::kBuildList, k, ColonyRecord::kEmptyEntry);
        record<PlanetRecord>(image, c).set(PlanetRecord::kColony, static_cast<std::int16_t>(c));
    }
    for (int i = 0; i < ShipRecord::kLayout.capacity; ++i) {
        const RecordRef<ShipRecord> ship = record<ShipRecord>(image, i);
        ship.setText(ShipRecord::kName, name(i % 2 ? "Möwe" : "Falke", i));
        ship.set(ShipRecord::kOwner, static_cast<std::int8_t>(i % kPlayers));
        ship.set(ShipRecord::kStatus, ShipRecord::kInOrbit);
        // Ship i orbits star i modulo the star table's capacity.
        ship.set(ShipRecord::kPlace, static_cast<std::int16_t>(i % StarRecord::kLayout.capacity));
        ship.set(ShipRecord::kCommander, ShipRecord::kNoCommander);
    }
    for (int l = 0; l < LeaderRecord::kLayout.capacity; ++l) {
        const RecordRef<LeaderRecord> leader = record<LeaderRecord>(image, l);
        leader.setText(LeaderRecord::kName, name("Anführer", l));
        leader.set(LeaderRecord::kProfession, static_cast<std::uint8_t>(l % 2));
        leader.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
        leader.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
    }
    return image;
}

} // namespace kesr::demo
