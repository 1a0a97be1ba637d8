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
#include "core/Random.h"
#include "core/RecordTables.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/research/ResearchTree.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/GalaxyFields.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/leaders/LeaderRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr::demo {

namespace {

struct SlotPlan {
    int sizeFactor;
    int players;
    int minStars;     // star records in use, black holes included
    int maxStars;
    int blackHoles;
    int nebulae;
    int firstStarDate; // star dates of the slots lie apart, so every slot shows another year
    std::string_view saveName;
};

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
constexpr std::array<int, 3> kPlanetGaps{0, 38, 90};
constexpr int kStalePlanet = 38;

constexpr std::array<int, PlanetRecord::kClimates> kBaseFoodOfClimate{0, 0, 0, 1, 1, 2, 2, 1, 2, 3};
constexpr std::uint8_t kTerran = 8;

// Names are written here as display text (UTF-8 in this file) and stored in the game's set.
constexpr std::string_view kStarPrefixes[] = {"Al", "Bren", "Cor", "Dra", "El", "Fen", "Gal", "Hal", "Ir",
    "Jor", "Kal", "Lum", "Mär", "Nor", "Öst", "Pra", "Quel", "Ros", "Sül", "Tor", "Ul", "Ves", "Wen", "Zir"};
constexpr std::string_view kStarSuffixes[] = {"ara", "brück", "dor", "enfels", "gard", "heim", "ion", "kar",
    "lon", "mos", "nis", "os", "stern", "tal", "ux", "wey"};
constexpr std::string_view kRulers[] = {"Ardan Vell", "Mira Solvej", "Tobias Kühn", "Jorek Tann", "Selma Örn",
    "Kaito Brand", "Lysa Fahr", "Orin Vask", "Henrike Maß", "Dariel Som", "Yara Lind", "Bastian Grau"};
constexpr std::string_view kCivilizations[] = {"Vorlanden", "Kessiten", "Solmarer", "Drakonier", "Nebelvolk",
    "Tiefenbund", "Glutkinder", "Äthervolk", "Eisenclan", "Morgenbund", "Silberhorn", "Grünsaat",
    "Ödmarker", "Funkenreich"};
constexpr std::string_view kShipNames[] = {"Sturmvogel", "Morgenröte", "Eisenfaust", "Nordlicht",
    "Kühner Blick", "Falkenherz", "Sonnenspeer", "Glutwind", "Schattenlied", "Graufalke", "Löwenmut",
    "Frostbringer", "Silberpfeil", "Donnerhall", "Sternenstaub", "Weitblick", "Übermut", "Sühne"};
constexpr std::string_view kDesignNames[] = {"Späher", "Jäger", "Zerstörer", "Kolonist", "Frachter",
    "Außenposten", "Schlachtross", "Wachboot"};
constexpr std::string_view kMonsterNames[] = {"Amöbe", "Kristall", "Drache", "Aal", "Hydra"};
constexpr std::string_view kLeaderFirst[] = {"Aren", "Bela", "Cato", "Dinah", "Emric", "Freya", "Goran",
    "Hilde", "Ivo", "Jula", "Kjell", "Lore", "Malte", "Nele"};
constexpr std::string_view kLeaderLast[] = {"Vogt", "Brand", "Kühn", "Sorel", "Maß", "Tarn", "Wendt", "Öhler",
    "Rask", "Lund"};
constexpr std::string_view kOfficerTitles[] = {"der Kühne", "die Schnelle", "der Stille", "die Eiserne",
    "der Gerissene", "die Unbeugsame"};
constexpr std::string_view kGovernorTitles[] = {"die Gerechte", "der Baumeister", "die Gütige",
    "der Sparsame", "die Weitsichtige", "der Gelehrte"};
constexpr std::string_view kRomans[] = {"", " II", " III", " IV", " V", " VI", " VII", " VIII"};

constexpr std::uint8_t kMilitary = 0;
constexpr std::uint8_t kColonyShip = 1;
constexpr std::uint8_t kTransport = 2;
constexpr std::uint8_t kGuardianShip = 3;
constexpr std::uint8_t kOutpostShip = 4;
constexpr int kMaxWeapon = 45;
constexpr int kMaxSpecialSystem = 38;

class Generator {
public:
    Generator(int slot, std::uint32_t seed)
        : m_plan(kPlans[static_cast<std::size_t>(slot - 1)]), m_gaps(slot == kSlotWithGaps)
    {
        m_random.seed(seed * 2654435761u + static_cast<std::uint32_t>(slot) * 40503u);
    }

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
        writeCounts();
        return m_image;
    }

private:
    struct Star {
        int index = -1;
        int x = 0;
        int y = 0;
        bool blackHole = false;
        bool home = false;
        int homePlanet = -1;
        std::array<int, StarRecord::kOrbits> planets{-1, -1, -1, -1, -1};
    };
    struct Colony {
        int index;
        int owner;
        int planet;
        int star;
    };

    int range(int lo, int hi) { return lo + m_random.below(hi - lo + 1); }
    bool chance(int percent) { return m_random.below(100) < percent; }
    template <typename T>
    void shuffle(std::vector<T>& v)
    {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<std::size_t>(m_random.below(static_cast<int>(i)))]);
    }

    StarRecord star(int i) { return StarRecord(recordBytes(m_image, TableType::Stars, i)); }
    PlanetRecord planet(int i) { return PlanetRecord(recordBytes(m_image, TableType::Planets, i)); }
    ColonyRecord colony(int i) { return ColonyRecord(recordBytes(m_image, TableType::Colonies, i)); }
    ShipRecord ship(int i) { return ShipRecord(recordBytes(m_image, TableType::Ships, i)); }
    PlayerRecord player(int i) { return PlayerRecord(recordBytes(m_image, TableType::Players, i)); }
    LeaderRecord leader(int i) { return LeaderRecord(recordBytes(m_image, TableType::Leaders, i)); }
    ByteSpan image(std::size_t offset, std::size_t length) { return m_image.bytes().subspan(offset, length); }

    // Writes display text into a name field, NUL-padded, and converts the first `converted`
    // bytes to the game's set as the game itself stores them.
    void putName(ByteSpan field, std::string_view utf8, std::size_t converted)
    {
        const std::string text = utf8ToCp1252(utf8);
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i + 1 < field.size() && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
        m_chars.convert(field.first(std::min(converted, field.size())), ConvertDirection::ToGame);
    }

    static void fill(ByteSpan field, std::uint8_t value) { std::fill(field.begin(), field.end(), value); }

    double distance(const Star& a, const Star& b) const { return std::hypot(a.x - b.x, a.y - b.y); }
    int width() const { return static_cast<int>(m_plan.sizeFactor * galaxy::kWidthPerFactor); }
    int height() const { return m_plan.sizeFactor * galaxy::kHeightPerFactor; }

    void emptyTables()
    {
        m_image.bytes()[SaveImage::kFormat] = SaveImage::kFormatByte;
        for (int i = 0; i < tables::kStars.capacity; ++i)
            star(i).clear();
        for (int i = 0; i < tables::kColonies.capacity; ++i)
            fill(colony(i).field(0, 6), 255); // owner 255, planet -1, int16 at +4 -1
        for (int i = 0; i < tables::kShips.capacity; ++i)
            ship(i).clear();
    }

    void header()
    {
        putName(image(SaveImage::kSaveName, SaveImage::kSaveNameLength), m_plan.saveName, 0);
        m_starDate = m_plan.firstStarDate + range(0, 99);
        writeI32(m_image.bytes(), SaveImage::kStarDate, m_starDate);

        const int factor = m_plan.sizeFactor;
        const std::uint8_t sizeClass = factor <= 10 ? 0 : factor <= 15 ? 1 : factor <= 20 ? 2 : factor <= 30 ? 3 : 4;
        writeI16(m_image.bytes(), galaxy::kSizeFactor, static_cast<std::int16_t>(factor));
        writeI16(m_image.bytes(), galaxy::kSizeFactorCopy, static_cast<std::int16_t>(factor));
        writeU8(m_image.bytes(), galaxy::kSizeClass, sizeClass);
        writeU8(m_image.bytes(), galaxy::kSizeClassCopy, sizeClass);
        writeI16(m_image.bytes(), galaxy::kWidth, static_cast<std::int16_t>(width()));
        writeI16(m_image.bytes(), galaxy::kHeight, static_cast<std::int16_t>(height()));

        std::vector<int> forms(NebulaRecord::kForms);
        std::iota(forms.begin(), forms.end(), 0);
        shuffle(forms);
        for (int k = 0; k < m_plan.nebulae; ++k) {
            NebulaRecord n(image(galaxy::kNebulae + NebulaRecord::kSize * static_cast<std::size_t>(k), NebulaRecord::kSize));
            n.setI16(NebulaRecord::kX, static_cast<std::int16_t>(range(0, width() - 70)));
            n.setI16(NebulaRecord::kY, static_cast<std::int16_t>(range(0, height() - 65)));
            n.setU8(NebulaRecord::kForm, static_cast<std::uint8_t>(forms[static_cast<std::size_t>(k)]));
        }
        writeU8(m_image.bytes(), galaxy::kNebulaCount, static_cast<std::uint8_t>(m_plan.nebulae));
    }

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
        const int count = range(m_plan.minStars, m_plan.maxStars);
        const int cols = static_cast<int>(std::ceil(std::sqrt(count * static_cast<double>(width()) / height())));
        const int rows = (count + cols - 1) / cols;
        std::vector<int> cells(static_cast<std::size_t>(cols * rows));
        std::iota(cells.begin(), cells.end(), 0);
        shuffle(cells);
        const int cellW = width() / cols;
        const int cellH = height() / rows;
        const int margin = 6;

        std::vector<std::string> names;
        for (auto p : kStarPrefixes)
            for (auto s : kStarSuffixes)
                names.push_back(std::string(p) + std::string(s));
        shuffle(names);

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

            StarRecord r = star(s.index);
            putName(r.field(StarRecord::kName, StarRecord::kNameLength + 1),
                s.blackHole ? std::string_view("Schwarzes Loch") : names[static_cast<std::size_t>(i)],
                StarRecord::kNameLength);
            r.setI16(StarRecord::kX, static_cast<std::int16_t>(s.x));
            r.setI16(StarRecord::kY, static_cast<std::int16_t>(s.y));
            r.setU8(StarRecord::kStarSize, static_cast<std::uint8_t>(s.blackHole ? 0 : range(0, 2)));
            r.setU8(StarRecord::kReserved20, 255);
            r.setU8(StarRecord::kKind, s.blackHole ? StarRecord::kBlackHole : static_cast<std::uint8_t>(range(0, 5)));
            r.setLinkedStar(StarRecord::kNoStar);
            r.setU8(StarRecord::kVisited, s.blackHole ? 255 : 0);
            r.setU8(StarRecord::kReserved55, 255);
            fill(r.field(StarRecord::kColonyLeaders, 8), StarRecord::kNoLeader);
            fill(r.field(StarRecord::kReserved84, StarRecord::kReserved84Length), 255);
            fill(r.field(StarRecord::kReserved103, StarRecord::kReserved103Length), 255);
            for (int o = 0; o < StarRecord::kOrbits; ++o)
                r.setPlanetSlot(o, -1);
        }
    }

    // Home systems far apart: each next one is the system farthest from those already chosen.
    void chooseHomes()
    {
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
                star(s.index).setPlanetSlot(orbit, static_cast<std::int16_t>(index));
                makePlanet(index, s.index, orbit, orbit == homeOrbit);
                if (orbit == homeOrbit)
                    s.homePlanet = index;
                m_planetStar.resize(static_cast<std::size_t>(index + 1), -1);
                m_planetStar[static_cast<std::size_t>(index)] = s.index;
            }
        }
        if (m_gaps) {
            // A leftover copy of the planet before it, no longer named by its system.
            ByteSpan from = recordBytes(m_image, TableType::Planets, kStalePlanet - 1);
            ByteSpan to = recordBytes(m_image, TableType::Planets, kStalePlanet);
            std::copy(from.begin(), from.end(), to.begin());
        }
    }

    void makePlanet(int index, int system, int orbit, bool home)
    {
        PlanetRecord p = planet(index);
        p.setI16(PlanetRecord::kColony, -1);
        p.setSystem(system);
        p.setU8(PlanetRecord::kOrbit, static_cast<std::uint8_t>(orbit));
        const int roll = range(0, 99);
        std::uint8_t kind = roll < 18 ? PlanetRecord::kAsteroidBelt : roll < 36 ? PlanetRecord::kGasGiant : PlanetRecord::kPlanet;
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
        p.setU8(PlanetRecord::kKind, kind);
        p.setU8(PlanetRecord::kPlanetSize, size);
        p.setU8(PlanetRecord::kGravity, static_cast<std::uint8_t>(home ? 1 : size <= 1 ? range(0, 1) : size >= 3 ? range(1, 2) : 1));
        setClimate(index, climate);
        p.setU8(PlanetRecord::kLandscape, static_cast<std::uint8_t>(range(0, 2)));
        p.setU8(PlanetRecord::kMinerals, static_cast<std::uint8_t>(home ? 2 : range(0, 4)));
    }

    void setClimate(int index, std::uint8_t climate)
    {
        PlanetRecord p = planet(index);
        p.setU8(PlanetRecord::kClimate, climate);
        p.setU8(PlanetRecord::kBaseFood, static_cast<std::uint8_t>(kBaseFoodOfClimate[climate]));
    }

    std::vector<int> planetsOf(const Star& s, std::uint8_t kind)
    {
        std::vector<int> out;
        for (int index : s.planets)
            if (index >= 0 && planet(index).kind() == kind)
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
            const bool present = std::any_of(ordinary.begin(), ordinary.end(), [&](int i) { return planet(i).kind() == kind; });
            if (!present && next < ordinary.size())
                planet(ordinary[next++]).setU8(PlanetRecord::kKind, kind);
        }
        std::uint8_t climate = 0;
        for (; next < ordinary.size() && climate < PlanetRecord::kClimates; ++next) {
            PlanetRecord p = planet(ordinary[next]);
            if (p.kind() != PlanetRecord::kPlanet)
                continue;
            setClimate(ordinary[next], climate++);
        }
    }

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

        const std::uint8_t onPlanet[] = {StarRecord::kSpecialGold, StarRecord::kSpecialGems, StarRecord::kSpecialNatives,
            StarRecord::kSpecialSplinterColony, StarRecord::kSpecialArtefacts, StarRecord::kSpecialSystem};
        const std::uint8_t onStar[] = {StarRecord::kSpecialWreck, StarRecord::kSpecialPirateTreasure, StarRecord::kSpecialHero};
        std::size_t next = 0;
        for (std::uint8_t code : onPlanet) {
            Star* s = candidates[next++];
            star(s->index).setU8(StarRecord::kSpecial, code);
            const auto planets = planetsOf(*s, PlanetRecord::kPlanet);
            if (!planets.empty())
                planet(planets.front()).setU8(PlanetRecord::kSpecial, code);
            if (code == StarRecord::kSpecialSystem)
                m_specialSystem = s->index;
        }
        // Stars without a planet may carry these; take them from the far end.
        for (std::uint8_t code : onStar) {
            Star* s = candidates.back();
            candidates.pop_back();
            star(s->index).setU8(StarRecord::kSpecial, code);
            if (code == StarRecord::kSpecialHero)
                m_heroSystem = s->index;
        }
        // One wormhole between two systems, each pointing at the other.
        Star* a = candidates[next++];
        Star* b = candidates[next++];
        star(a->index).setLinkedStar(static_cast<std::uint8_t>(b->index));
        star(b->index).setLinkedStar(static_cast<std::uint8_t>(a->index));
        star(a->index).setU8(StarRecord::kMarkerA, 1);
        star(candidates[next]->index).setU8(StarRecord::kMarkerB, 1);
    }

    // A research state as a game in progress has it: in every area the first
    // fields researched, the next one marked, and a current field with a technology.
    void makeResearch(const PlayerRecord& p)
    {
        constexpr std::uint8_t kResearchable = 1;
        constexpr std::uint8_t kNext = 2;
        constexpr std::uint8_t kResearched = 3;
        constexpr int kFieldIdBase = 26;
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
                    p.setU8(PlayerRecord::kFieldStatus + static_cast<std::size_t>(row.id), status);
                    if (status == kNext && area == currentArea)
                        currentField = row.id;
                } else if (row.type == research::kTechnology || row.type == research::kStartingTechnology) {
                    const std::uint8_t tech = status == kResearched ? kResearched
                        : status == kNext                           ? kResearchable
                                                                    : 0;
                    p.setU8(PlayerRecord::kTechStatus + static_cast<std::size_t>(row.id), tech);
                    if (currentField != 0 && row.value == currentField && currentTech == 0)
                        currentTech = row.id;
                }
            }
        }
        if (currentField != 0) {
            p.setU8(PlayerRecord::kCurrentField, static_cast<std::uint8_t>(currentField - kFieldIdBase));
            p.setU8(PlayerRecord::kCurrentTech, static_cast<std::uint8_t>(currentTech));
        }
        p.setI32(PlayerRecord::kResearchPoints, range(0, 40) * 25);
    }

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
        writeI16(m_image.bytes(), SaveImage::kPlayerCount, static_cast<std::int16_t>(m_plan.players));

        for (int n = 0; n < m_plan.players; ++n) {
            const auto k = static_cast<std::size_t>(n);
            PlayerRecord p = player(n);
            putName(p.field(PlayerRecord::kLeaderName, PlayerRecord::kLeaderNameLength + 1),
                kRulers[static_cast<std::size_t>(rulers[k])], PlayerRecord::kLeaderNameLength);
            putName(p.field(PlayerRecord::kRaceName, PlayerRecord::kRaceNameLength + 1),
                kCivilizations[static_cast<std::size_t>(civs[k])], PlayerRecord::kRaceNameLength);
            p.setU8(PlayerRecord::kRace, static_cast<std::uint8_t>(races[k]));
            p.setU8(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(colours[k]));
            p.setU8(PlayerRecord::kPersonality, static_cast<std::uint8_t>(range(0, 6)));
            p.setU8(PlayerRecord::kObjective, n == 0 ? PlayerRecord::kHumanObjective : static_cast<std::uint8_t>(range(0, 5)));
            p.setU8(PlayerRecord::kTaxRate, static_cast<std::uint8_t>(range(0, 8) * 5));
            p.setI32(PlayerRecord::kTreasury, range(1, 150) * 100 + range(0, 99));
            const int freighters = range(0, 40);
            p.setI16(PlayerRecord::kFreighters, static_cast<std::int16_t>(freighters));
            p.setI16(PlayerRecord::kFreeFreighters, static_cast<std::int16_t>(range(0, freighters)));
            p.setU8(PlayerRecord::kGovernment, static_cast<std::uint8_t>(range(0, 7)));
            makeResearch(p);

            const Star& home = *m_homes[k];
            p.setHomePlanet(static_cast<std::int16_t>(home.homePlanet));
            for (int d = 0; d < PlayerRecord::kNamedEntryCount; ++d) {
                ByteSpan design = p.field(PlayerRecord::kNamedEntries + PlayerRecord::kNamedEntryStride * static_cast<std::size_t>(d),
                    PlayerRecord::kNamedEntryStride);
                const auto type = d == 3 ? kColonyShip : d == 4 ? kTransport : kMilitary;
                writeDesign(design, kDesignNames[static_cast<std::size_t>((d + n) % std::size(kDesignNames))], n,
                    type, d == 3 || d == 4 ? 1 : std::min(d + 1, 5));
            }
        }
        // Relations are mutual: both sides hold the same value and treaty.
        for (int a = 0; a < m_plan.players; ++a)
            for (int b = a + 1; b < m_plan.players; ++b) {
                const auto relation = static_cast<std::uint8_t>(static_cast<std::int8_t>(range(-60, 80)));
                const auto treaty = static_cast<std::uint8_t>(chance(60) ? 0 : range(1, 3));
                for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                    player(from).setU8(PlayerRecord::kRelations + static_cast<std::size_t>(to), relation);
                    player(from).setU8(PlayerRecord::kTreatyStatus + static_cast<std::size_t>(to), treaty);
                }
            }
    }

    // Writes the design part of a ship record (the first ShipRecord::kDesignSize bytes).
    void writeDesign(ByteSpan design, std::string_view name, int builder, std::uint8_t type, int hull)
    {
        RecordView d(design);
        putName(d.field(ShipRecord::kName, ShipRecord::kNameField), name, ShipRecord::kNameLength);
        d.setU8(ShipRecord::kHullSize, static_cast<std::uint8_t>(hull));
        d.setU8(ShipRecord::kShipType, type);
        d.setU8(ShipRecord::kShield, static_cast<std::uint8_t>(range(0, std::min(hull, 5))));
        d.setU8(ShipRecord::kDrive, static_cast<std::uint8_t>(range(1, 6)));
        d.setU8(ShipRecord::kComputer, static_cast<std::uint8_t>(range(0, 5)));
        d.setU8(ShipRecord::kArmour, static_cast<std::uint8_t>(range(1, 6)));
        ByteSpan specials = d.field(ShipRecord::kSpecialSystems, ShipRecord::kSpecialSystemsLength);
        const int fitted = hull >= 2 ? range(1, 2) : 0;
        if (fitted == 0)
            specials[0] = 1; // the marker for "no special system"
        for (int i = 0; i < fitted; ++i) {
            const int bit = range(1, kMaxSpecialSystem);
            specials[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
        }
        const int slots = type == kMilitary || type == kGuardianShip ? std::min(range(1, 2 + hull), ShipRecord::kWeaponSlotCount)
                                                                      : range(0, 1);
        for (int k = 0; k < slots; ++k) {
            const std::size_t at = ShipRecord::kWeaponSlots + ShipRecord::kWeaponSlotSize * static_cast<std::size_t>(k);
            const int count = range(1, 2 + 2 * hull);
            d.setI16(at + ShipRecord::kSlotWeapon, static_cast<std::int16_t>(range(1, kMaxWeapon)));
            d.setU8(at + ShipRecord::kSlotCount, static_cast<std::uint8_t>(count));
            d.setU8(at + ShipRecord::kSlotIntact, static_cast<std::uint8_t>(chance(85) ? count : range(0, count)));
            d.setU8(at + ShipRecord::kSlotArc, static_cast<std::uint8_t>(1 << range(0, 4)));
            if (chance(30))
                writeU16(design, at + ShipRecord::kSlotModifications, static_cast<std::uint16_t>(1 << range(1, 14)));
        }
        d.setU8(ShipRecord::kPicture, static_cast<std::uint8_t>(range(0, 47)));
        d.setU8(ShipRecord::kBuilder, static_cast<std::uint8_t>(builder));
        writeU16(design, ShipRecord::kBuildCost, static_cast<std::uint16_t>(range(40, 300) * (hull + 1)));
        writeU16(design, ShipRecord::kDesignDate, static_cast<std::uint16_t>(range(35000, m_starDate)));
    }

    void makeColonies()
    {
        std::vector<bool> taken(tables::kPlanets.capacity, false);
        int next = 0;
        auto settle = [&](int owner, int planetIndex, std::uint8_t kind, bool capital) {
            const int index = next++;
            ColonyRecord c = colony(index);
            c.setU8(ColonyRecord::kOwner, static_cast<std::uint8_t>(owner));
            c.setU8(ColonyRecord::kReserved1, 0);
            c.setPlanet(static_cast<std::int16_t>(planetIndex));
            c.setI16(ColonyRecord::kReserved4, 0);
            c.setU8(ColonyRecord::kOutpost, kind);
            c.setU8(ColonyRecord::kClimateCopy, planet(planetIndex).u8(PlanetRecord::kClimate));
            for (int e = 0; e < ColonyRecord::kBuildListLength; ++e)
                c.setI16(ColonyRecord::kBuildList + 2 * static_cast<std::size_t>(e), -1);
            c.setU8(ColonyRecord::kCapital, capital ? 1 : 0);
            // Capitals and some other colonies guard their orbit with a station.
            if (kind == ColonyRecord::kKindColony && (capital || chance(30))) {
                const int station = range(0, 2);
                c.setU8(station == 0 ? ColonyRecord::kStarBase
                        : station == 1 ? ColonyRecord::kBattleStation
                                       : ColonyRecord::kStarFortress,
                    1);
            }
            planet(planetIndex).setI16(PlanetRecord::kColony, static_cast<std::int16_t>(index));
            taken[static_cast<std::size_t>(planetIndex)] = true;
            m_colonies.push_back({index, owner, planetIndex, m_planetStar[static_cast<std::size_t>(planetIndex)]});
        };

        for (int n = 0; n < m_plan.players; ++n)
            settle(n, player(n).homePlanet(), ColonyRecord::kKindColony, true);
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
                    const bool isPlanet = planet(index).kind() == PlanetRecord::kPlanet;
                    if (isPlanet && colonies > 0) {
                        settle(n, index, ColonyRecord::kKindColony, false);
                        --colonies;
                    } else if (!isPlanet && outposts > 0) {
                        settle(n, index, ColonyRecord::kKindOutpost, false);
                        --outposts;
                    }
                }
                if (colonies == 0 && outposts == 0)
                    break;
            }
        }
    }

    std::string shipName(int serial)
    {
        const auto n = std::size(kShipNames);
        const std::string base(kShipNames[static_cast<std::size_t>(serial) % n]);
        const auto generation = static_cast<std::size_t>(serial) / n % std::size(kRomans);
        const std::string suffix(kRomans[generation]);
        return base.size() + suffix.size() <= ShipRecord::kNameLength ? base + suffix : base;
    }

    int newShip(int owner, std::string_view name, std::uint8_t type, int hull)
    {
        const int index = m_ships++;
        ShipRecord s = ship(index);
        s.clear();
        writeDesign(s.bytes().first(ShipRecord::kDesignSize), name, owner, type, hull);
        s.setU8(ShipRecord::kOwner, static_cast<std::uint8_t>(owner));
        s.setU8(ShipRecord::kCrewLevel, static_cast<std::uint8_t>(range(0, 4)));
        writeU16(s.bytes(), ShipRecord::kCrewExperience,
            static_cast<std::uint16_t>(std::min(500, s.u8(ShipRecord::kCrewLevel) * 100 + range(0, 99))));
        if (owner > 0 && owner < 8)
            s.setU8(ShipRecord::kAiMission, static_cast<std::uint8_t>(range(0, 12)));
        return index;
    }

    void place(int index, std::uint8_t status, const Star& at, const Star* from = nullptr)
    {
        ShipRecord s = ship(index);
        s.setStatus(status);
        s.setLocation(static_cast<std::int16_t>(status * ShipRecord::kStatusStride + at.index));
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
        s.setI16(ShipRecord::kX, static_cast<std::int16_t>(x));
        s.setI16(ShipRecord::kY, static_cast<std::int16_t>(y));
        const bool moving = status == ShipRecord::kInHyperspace || status == ShipRecord::kLeaving;
        s.setU8(ShipRecord::kSpeed, static_cast<std::uint8_t>(range(2, 9)));
        s.setU8(ShipRecord::kFlightTime, static_cast<std::uint8_t>(moving ? range(1, 6) : 0));
        s.setU8(ShipRecord::kNavigatorInGroup, static_cast<std::uint8_t>(moving && chance(30) ? 1 : 0));
    }

    const Star& starAt(int index) const
    {
        return *std::find_if(m_stars.begin(), m_stars.end(), [&](const Star& s) { return s.index == index; });
    }

    const Star& randomStar(bool allowBlackHole = false)
    {
        for (;;) {
            const Star& s = m_stars[static_cast<std::size_t>(m_random.below(static_cast<int>(m_stars.size())))];
            if (allowBlackHole || !s.blackHole)
                return s;
        }
    }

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
                const std::uint8_t type = k == 0 ? kColonyShip : k == 1 ? kOutpostShip : k == 2 ? kTransport : kMilitary;
                const int hull = type == kMilitary ? range(0, 5) : range(1, 2);
                const int index = newShip(n, shipName(serial++), type, hull);
                const Star& base = starAt(own[static_cast<std::size_t>(m_random.below(static_cast<int>(own.size())))]->star);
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
                place(index, ShipRecord::kStatusWithoutStar, starAt(capital.star));
                colony(capital.index).setI16(ColonyRecord::kBuildList,
                    static_cast<std::int16_t>(-(ColonyRecord::kBuildListShipBase + index)));
            }
        }
        if (m_plan.players > 1) {
            // A wreck of the first war: destroyed, still in the table.
            const int index = newShip(1, shipName(serial++), kMilitary, 2);
            place(index, ShipRecord::kDestroyed, randomStar());
        }
        const int antaraner = range(2, 3);
        for (int k = 0; k < antaraner; ++k) {
            const int index = newShip(ShipRecord::kOwnerAntaraner, std::string("Antaraner") + std::string(kRomans[static_cast<std::size_t>(k)]),
                kMilitary, range(2, 4));
            const Star& target = *m_homes[static_cast<std::size_t>(m_random.below(m_plan.players))];
            place(index, k == 0 ? ShipRecord::kInOrbit : ShipRecord::kInHyperspace, target, &randomStar());
        }
        const int guardian = newShip(ShipRecord::kOwnerGuardian, "Wächter", kGuardianShip, 5);
        place(guardian, ShipRecord::kInOrbit, starAt(m_specialSystem));
        for (int owner = ShipRecord::kOwnerFirstMonster; owner <= ShipRecord::kOwnerLastMonster; ++owner) {
            const int count = range(1, 2);
            for (int k = 0; k < count; ++k) {
                const Star* at = &randomStar();
                while (at->home)
                    at = &randomStar();
                const int index = newShip(owner, kMonsterNames[static_cast<std::size_t>(owner - ShipRecord::kOwnerFirstMonster)],
                    kMilitary, range(3, 5));
                place(index, ShipRecord::kInOrbit, *at);
            }
        }
    }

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

    void makeLeaders()
    {
        int next = 0;
        auto make = [&](std::uint8_t profession, std::int8_t status, int owner, int location) {
            const int index = next++;
            LeaderRecord l = leader(index);
            putName(l.field(LeaderRecord::kName, LeaderRecord::kNameLength + 1), leaderName(index), LeaderRecord::kNameLength);
            const auto& titles = profession == LeaderRecord::kShipOfficer ? kOfficerTitles : kGovernorTitles;
            putName(l.field(LeaderRecord::kTitle, LeaderRecord::kTitleLength + 1),
                titles[static_cast<std::size_t>(m_random.below(static_cast<int>(std::size(titles))))], LeaderRecord::kTitleLength);
            l.setU8(LeaderRecord::kProfession, profession);
            l.setI16(LeaderRecord::kExperience,
                static_cast<std::int16_t>(status == LeaderRecord::kStatusAssigned ? range(60, 900) : range(0, 400)));
            ByteSpan skills = l.field(LeaderRecord::kSkills, LeaderRecord::kSkillsLength);
            // One common skill (bits 0..19) and one of the profession (bits 32 and up); odd bits are the expert forms.
            for (int bit : {2 * range(0, 9) + (chance(20) ? 1 : 0), 32 + 2 * range(0, 7) + (chance(20) ? 1 : 0)})
                skills[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
            l.setU8(LeaderRecord::kPortrait, static_cast<std::uint8_t>(index));
            l.setU8(LeaderRecord::kHireCost, static_cast<std::uint8_t>(range(10, 90)));
            l.setPost(static_cast<std::int16_t>(location));
            l.setU8(LeaderRecord::kTurns, static_cast<std::uint8_t>(status == LeaderRecord::kStatusWaitingForHire ? range(1, 12) : 0));
            l.setU8(LeaderRecord::kStatus, static_cast<std::uint8_t>(status));
            l.setU8(LeaderRecord::kOwner, owner < 0 ? LeaderRecord::kNoOwner : static_cast<std::uint8_t>(owner));
            return index;
        };

        // Officers on about a third of the warships of the civilizations.
        for (int shipIndex : m_warships) {
            if (next >= 14 || !chance(35))
                continue;
            ShipRecord s = ship(shipIndex);
            const int index = make(LeaderRecord::kShipOfficer, LeaderRecord::kStatusAssigned, s.owner(), shipIndex);
            s.setI16(ShipRecord::kCommander, static_cast<std::int16_t>(index));
        }
        // Governors of the home systems of every other civilization.
        for (int n = 0; n < m_plan.players; n += 2) {
            const int system = m_homes[static_cast<std::size_t>(n)]->index;
            const int index = make(LeaderRecord::kColonyLeader, LeaderRecord::kStatusAssigned, n, system);
            star(system).setU8(StarRecord::kColonyLeaders + static_cast<std::size_t>(n), static_cast<std::uint8_t>(index));
        }
        // The hero waiting in the hero system.
        make(LeaderRecord::kColonyLeader, LeaderRecord::kStatusLost, -1, m_heroSystem);
        for (int k = 0; k < 2; ++k)
            make(static_cast<std::uint8_t>(k), LeaderRecord::kStatusDead, -1, -1);
        for (int k = 0; k < 3; ++k)
            make(static_cast<std::uint8_t>(k % 2), LeaderRecord::kStatusOfficerPool, m_random.below(m_plan.players), -1);
        for (int k = 0; k < 4; ++k)
            make(static_cast<std::uint8_t>(k % 2), LeaderRecord::kStatusWaitingForHire, -1, -1);
        while (next < tables::kLeaders.capacity)
            make(static_cast<std::uint8_t>(range(0, 1)), LeaderRecord::kStatusAvailable, -1, -1);
    }

    // Each civilization knows the systems near its colonies and those its ships orbit.
    void markVisits()
    {
        const double reach = width() / 5.0;
        for (const Colony& c : m_colonies) {
            const Star& at = starAt(c.star);
            const auto bit = static_cast<std::uint8_t>(1 << c.owner);
            StarRecord own = star(at.index);
            own.setU8(StarRecord::kExtraInfo, own.u8(StarRecord::kExtraInfo) | bit);
            for (const Star& s : m_stars)
                if (!s.blackHole && distance(s, at) <= reach)
                    star(s.index).setU8(StarRecord::kVisited, star(s.index).u8(StarRecord::kVisited) | bit);
        }
        for (int i = 0; i < m_ships; ++i) {
            ShipRecord s = ship(i);
            if (s.status() != ShipRecord::kInOrbit || s.owner() >= 8)
                continue;
            const StarRecord at = star(s.location());
            if (at.kind() != StarRecord::kBlackHole)
                at.setU8(StarRecord::kVisited, at.u8(StarRecord::kVisited) | static_cast<std::uint8_t>(1 << s.owner()));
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
                    ByteSpan bits = star(a.index).field(StarRecord::kBlockedLanes, StarRecord::kBlockedLanesLength);
                    bits[static_cast<std::size_t>(b.index / 8)] |= static_cast<std::uint8_t>(1 << (b.index % 8));
                }
            }
    }

    void writeCounts()
    {
        writeI16(m_image.bytes(), SaveImage::kColonyCount, static_cast<std::int16_t>(m_colonies.size()));
        int planets = 0;
        for (int i = 0; i < tables::kPlanets.capacity; ++i)
            planets += isRecordInUse(m_image, TableType::Planets, i) ? 1 : 0;
        writeI16(m_image.bytes(), SaveImage::kPlanetCount, static_cast<std::int16_t>(planets));
        writeI16(m_image.bytes(), SaveImage::kStarCount, static_cast<std::int16_t>(m_stars.size()));
    }

    const SlotPlan& m_plan;
    const bool m_gaps;
    Random m_random;
    CharTables m_chars;
    SaveImage m_image;
    int m_starDate = 0;
    std::vector<Star> m_stars;
    std::vector<Star*> m_homes;
    std::vector<int> m_planetStar; // star index of each planet record made
    std::vector<Colony> m_colonies;
    std::vector<int> m_warships;
    std::vector<std::string> m_leaderNames;
    int m_ships = 0;
    int m_specialSystem = -1;
    int m_heroSystem = -1;
};

} // namespace

int playerCountOfSlot(int slot)
{
    return slot >= 1 && slot <= kSlotCount ? kPlans[static_cast<std::size_t>(slot - 1)].players : 0;
}

SaveImage makeDemoSave(int slot, std::uint32_t seed)
{
    if (slot < 1 || slot > kSlotCount)
        return SaveImage();
    return Generator(slot, seed).run();
}

std::string slotFileName(int slot)
{
    return "save" + std::to_string(slot) + ".gam";
}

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

} // namespace kesr::demo
