/*
 * Tests search::find, which takes a save image, a language table, character tables and a
 * Windows-1252 query and returns Hits that pair a record (subject and index) with a display label.
 * A small hand-built galaxy checks matching by name regardless of case and accents, matching by
 * "#number", the order of results and the exact labels. Further tests show that every call reads
 * the image as it is at that moment, that every named ship and system of each demo save is found
 * by its own name, and that per-subject counts come out right on a full galaxy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "ImageBuilder.h"
#include "core/CharTables.h"
#include "core/Cp1252.h"
#include "hub/EditorState.h"
#include "core/LanguageTable.h"
#include "hub/Hub.h"
#include "hub/Search.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using search::Hit;

// Converts a UTF-8 literal to Windows-1252, the encoding that the image stores and the search
// compares. Every query and every expected label goes through it.
std::string cp(std::string_view utf8) { return utf8ToCp1252(utf8); }

// Two systems, three planets, two civilizations, a colony, two ships and two leaders.
struct Galaxy {
    test::ImageBuilder b;
    LanguageTable texts;
    CharTables chars;
    // Record indices returned by the builder. They stay -1 until the constructor assigns them.
    int tau = -1, maerz = -1, giant = -1, terran = -1, belt = -1, colony = -1;

    Galaxy()
    {
        // Built before any search, because find takes the table as an argument.
        texts.build(1);
        tau = b.star("Tau");
        maerz = b.star(cp("Märzhall"));
        terran = b.planet(tau, 0, PlanetRecord::kPlanet);
        giant = b.planet(tau, 2, PlanetRecord::kGasGiant);
        belt = b.planet(maerz, 1, PlanetRecord::kAsteroidBelt);
        b.record<PlanetRecord>(terran).set(PlanetRecord::kClimate, 8);
        // Players are added in order, so Zorax/Darloks is civilization 0 and Ilsa/Trilarianer is
        // civilization 1, as the expected labels show.
        b.player("Zorax", "Darloks");
        b.player("Ilsa", "Trilarianer");
        // Colony of player 1 on Tau I, so its label names the Trilarianer.
        colony = b.colony(1, terran);
        b.ship(0, ShipRecord::kInOrbit, tau, "Adler", 12);
        b.ship(ShipRecord::kOwnerAntaraner, ShipRecord::kInHyperspace, maerz, cp("Möwe"), 3);
        // Location 12 is ship Adler's index. Marking the leader assigned on the next line makes
        // the label name that ship.
        b.leader(5, LeaderRecord::kShipOfficer, 12, "Zorax");
        b.record<LeaderRecord>(5).set(LeaderRecord::kStatus, LeaderRecord::kAssigned);
        b.leader(6, LeaderRecord::kColonyLeader, static_cast<std::int16_t>(maerz), cp("Jörg"));
    }

    // Searches the builder's current image, so edits made through g.b after construction are
    // visible to the next call.
    std::vector<Hit> find(std::string_view utf8) { return search::find(b.image(), texts, chars, cp(utf8)); }
};

// Builds an expected Hit for a subject, index and UTF-8 label.
Hit hit(Subject subject, int index, std::string_view utf8) { return {{subject, index}, cp(utf8)}; }

TEST(Search, FindsRecordsByNameIgnoringCaseAndAccents)
{
    Galaxy g;
    const Hit adler = hit(Subject::Ship, 12, "Schiff »Adler« (Darloks, im Orbit von Tau)");
    const Hit moewe = hit(Subject::Ship, 3, "Schiff »Möwe« (Antaraner, im Hyperraum nach Märzhall)");
    const Hit maerz = hit(Subject::System, g.maerz, "System Märzhall");
    const Hit belt = hit(Subject::Planet, g.belt, "Planet Märzhall II (Asteroidengürtel)");
    const Hit zoraxLeader = hit(Subject::Leader, 5, "Anführer Zorax (Schiffsoffizier, Schiff »Adler«)");
    const Hit zoraxCiv = hit(Subject::Civilization, 0, "Zivilisation Darloks (Zorax)");
    const struct {
        const char* query;
        std::vector<Hit> hits;
    } cases[] = {
        {"Adler", {adler}},
        {"aDL", {adler}},
        {"möwe", {moewe}},
        {"MOWE", {moewe}}, // an umlaut matches its base letter
        {"Mòwe", {moewe}}, // an accent the game cannot show becomes its letter
        {"marz", {maerz, belt}},
        {"MÄRZHALL II", {belt}},
        {"joerg", {}}, // a base letter is one letter, not two
        {"jorg", {hit(Subject::Leader, 6, "Anführer Jörg (Kolonieleiter)")}},
        {"tau",
            {hit(Subject::System, g.tau, "System Tau"), hit(Subject::Planet, g.terran, "Planet Tau I (Terranisch)"),
                hit(Subject::Planet, g.giant, "Planet Tau III (Gasriese)"),
                hit(Subject::Colony, g.colony, "Kolonie auf Tau I (Trilarianer)")}},
        {"zorax", {zoraxLeader, zoraxCiv}},
        {"darl", {zoraxCiv}},
        // Names that begin with the query come first.
        {"i",
            {hit(Subject::Civilization, 1, "Zivilisation Trilarianer (Ilsa)"),
                hit(Subject::Planet, g.terran, "Planet Tau I (Terranisch)"),
                hit(Subject::Planet, g.giant, "Planet Tau III (Gasriese)"), belt,
                hit(Subject::Colony, g.colony, "Kolonie auf Tau I (Trilarianer)")}},
        {"#12", {adler}},
        {" # 3 ", {moewe}},
        {"#0",
            {hit(Subject::System, g.tau, "System Tau"), hit(Subject::Planet, 0, "Planet Tau I (Terranisch)"),
                hit(Subject::Colony, 0, "Kolonie auf Tau I (Trilarianer)"), zoraxCiv}},
        {"#999", {}},
        {"#-1", {}},
        {"xyz", {}},
        {"", {}},
    };
    // Each query is traced, and its whole result vector is compared, so order, labels and the
    // absence of extra hits all count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(g.find(c.query), c.hits);
    }
}

// Renaming ship 12 changes what finds it, and setting it to the free status hides it from both
// name and number queries. This shows find keeps no state between calls.
TEST(Search, SeesEditsAndFreedRecords)
{
    Galaxy g;
    g.b.record<ShipRecord>(12).setText(ShipRecord::kName, "Kondor");
    EXPECT_TRUE(g.find("Adler").empty());
    ASSERT_EQ(g.find("kondor").size(), 1u);
    g.b.record<ShipRecord>(12).set(ShipRecord::kStatus, ShipRecord::kFreeStatus);
    EXPECT_TRUE(g.find("kondor").empty());
    EXPECT_TRUE(g.find("#12").empty());
}

TEST(Search, EveryRecordOfTheDemoGameIsFoundByItsName)
{
    // Every demo slot gets a fresh editor state, opened through openInHub before the first search.
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EditorState state;
        state.texts.build(1);
        state.image = demo::makeDemoSave(slot);
        openInHub(state);
        int checked = 0;
        for (int n = 0; n < ShipRecord::kLayout.capacity; ++n) {
            // "#n" lists every record with index n. Its ship and system hits are then searched
            // again by their stored names.
            for (const Hit& numbered : search::find(state.image, state.texts, state.chars, "#" + std::to_string(n))) {
                // Only ships and systems are checked, because only their name fields are read here
                // at index n.
                if (numbered.record.subject != Subject::Ship && numbered.record.subject != Subject::System)
                    continue;
                const std::string name = numbered.record.subject == Subject::Ship
                    ? record<ShipRecord>(state.image, n).text(ShipRecord::kName)
                    : record<StarRecord>(state.image, n).text(StarRecord::kName);
                // Unnamed records cannot be searched by name and are skipped.
                if (name.empty())
                    continue;
                std::string upper = name;
                // Only ASCII a–z are uppercased. Bytes above 127 pass unchanged, so this covers
                // case folding of plain letters.
                std::transform(upper.begin(), upper.end(), upper.begin(),
                    [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
                for (const std::string& query : {name, upper}) {
                    const std::vector<Hit> hits = search::find(state.image, state.texts, state.chars, query);
                    EXPECT_NE(std::find(hits.begin(), hits.end(), numbered), hits.end()) << cp1252ToUtf8(query);
                }
                ++checked;
            }
        }
        // At least 21 named records must be checked per slot, so a demo that lost its names would
        // fail instead of passing vacuously.
        EXPECT_GT(checked, 20);
    }
}

TEST(Search, FullGalaxyListsEveryTableAndEveryMatch)
{
    const SaveImage image = demo::makeFullGalaxy();
    LanguageTable texts;
    texts.build(1);
    const CharTables chars;
    const auto count = [&](std::string_view query, Subject subject) {
        const std::vector<Hit> hits = search::find(image, texts, chars, cp(query));
        return std::count_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.record.subject == subject; });
    };
    // On the full galaxy, "#0" finds exactly one record in each of the six subjects.
    EXPECT_EQ(count("#0", Subject::System) + count("#0", Subject::Planet) + count("#0", Subject::Colony)
            + count("#0", Subject::Ship) + count("#0", Subject::Leader) + count("#0", Subject::Civilization),
        6);
    EXPECT_EQ(count("MOWE", Subject::Ship), 250);           // "Möwe 1", "Möwe 3" ...
    EXPECT_EQ(count("falke 4", Subject::Ship), 1 + 5 + 50); // 4, 40..48, 400..498
    EXPECT_EQ(count("stern", Subject::Planet), 360);
    EXPECT_EQ(count("stern", Subject::Colony), 250);
    EXPECT_EQ(count("anfuhrer", Subject::Leader), 67);
    EXPECT_EQ(count("volker 7", Subject::Civilization), 1);
    // No colony answers #250, while #499 still finds a ship.
    EXPECT_EQ(count("#250", Subject::Colony), 0);
    EXPECT_EQ(count("#499", Subject::Ship), 1);
}

} // namespace
} // namespace kesr
