/*
 * Tests the colony list model. colonyRows builds one ColonyRow per used colony record, for all
 * owners or for one, with owner, planet, star, kind, climate and the ships named in its build
 * list. sortRows orders rows by a Column either way, coloniesAt picks the colonies of a star, and
 * deleteColonyAsking asks through ScriptedAnswers before deleting. A small Colonies fixture covers
 * the details, while a generated full galaxy and the demo saves check counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "ImageBuilder.h"
#include "core/Cp1252.h"
#include "colonies/ColonyList.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using colonies::ColonyRow;
using colonies::Column;

// Three colonies of two owners in two systems; the capital builds a ship.
struct Colonies {
    test::ImageBuilder b;
    // Record indices filled in by the constructor; -1 until then.
    int tau = -1, sol = -1, capital = -1, outpost = -1, third = -1;

    Colonies()
    {
        tau = b.star("Tau");
        sol = b.star("Sol");
        const int terran = b.planet(tau, 0);
        const int giant = b.planet(tau, 2, PlanetRecord::kGasGiant);
        const int ocean = b.planet(sol, 1);
        // Climates 8 and 5 give the climate sort a definite order; the gas giant gets none and
        // reads -1.
        b.record<PlanetRecord>(terran).set(PlanetRecord::kClimate, 8);
        b.record<PlanetRecord>(ocean).set(PlanetRecord::kClimate, 5);
        b.player("Zorax", "darloks"); // a small letter: sorting ignores case
        b.player("Ilsa", "Trilarianer");
        capital = b.colony(0, terran);
        // Player 1 holds the outpost on the gas giant and the colony at Sol.
        outpost = b.colony(1, giant, ColonyRecord::kOutpost);
        third = b.colony(1, ocean);
        // Marks this colony as its owner's capital, which puts it first in the kind sort.
        b.record<ColonyRecord>(capital).set(ColonyRecord::kCapitalMarker, 1);
        // Clears every build slot first, so only the two entries set below name ships.
        for (int k = 0; k < ColonyRecord::kBuildList.count; ++k)
            b.record<ColonyRecord>(capital).set(ColonyRecord::kBuildList, k, ColonyRecord::kEmptyEntry);
        b.ship(0, ShipRecord::kBeingBuilt, tau, "Adler", 7);
        // A build entry names a ship as the negative of kBuildShipBase plus its index: slot 2
        // points at the Adler, ship 7.
        b.record<ColonyRecord>(capital).set(ColonyRecord::kBuildList, 2, -(ColonyRecord::kBuildShipBase + 7));
        b.record<ColonyRecord>(capital).set(ColonyRecord::kBuildList, 3, -(ColonyRecord::kBuildShipBase + 9)); // free
    }
};

// Colony indices of the rows in their current order, used to compare sort results.
std::vector<int> order(const std::vector<ColonyRow>& rows)
{
    std::vector<int> out;
    for (const ColonyRow& r : rows)
        out.push_back(r.colony);
    return out;
}

TEST(ColonyList, RowsNameOwnerPlanetKindClimateAndBuildList)
{
    Colonies c;
    const std::vector<ColonyRow> rows = colonies::colonyRows(c.b.image());
    // Unsorted rows come in the order the colonies were created here.
    ASSERT_EQ(order(rows), (std::vector<int>{c.capital, c.outpost, c.third}));
    const ColonyRow& capital = rows[0];
    EXPECT_EQ(capital.owner, 0);
    EXPECT_EQ(capital.ownerName, "darloks");
    // Planet names are the star name plus a Roman numeral from the orbit: orbit 0 gives Tau I,
    // orbit 2 Tau III, and orbit 1 at Sol gives Sol II.
    EXPECT_EQ(capital.planetName, "Tau I");
    EXPECT_EQ(capital.starName, "Tau");
    EXPECT_EQ(capital.star, c.tau);
    EXPECT_TRUE(capital.capital);
    EXPECT_FALSE(capital.outpost);
    EXPECT_EQ(capital.planetKind, PlanetRecord::kPlanet);
    EXPECT_EQ(capital.climate, 8);
    EXPECT_EQ(capital.ships, std::vector<int>{7}) << "a free ship the list names is left out";
    EXPECT_EQ(capital.shipNames, std::vector<std::string>{"Adler"});
    const ColonyRow& outpost = rows[1];
    EXPECT_TRUE(outpost.outpost);
    EXPECT_EQ(outpost.planetName, "Tau III");
    EXPECT_EQ(outpost.planetKind, PlanetRecord::kGasGiant);
    EXPECT_EQ(outpost.climate, -1);
    EXPECT_TRUE(outpost.ships.empty());

    // Passing an owner keeps only that owner's colonies; owner 5 has none and gets no rows.
    EXPECT_EQ(order(colonies::colonyRows(c.b.image(), 1)), (std::vector<int>{c.outpost, c.third}));
    EXPECT_TRUE(colonies::colonyRows(c.b.image(), 5).empty());
    // coloniesAt works on rows already built; star -1 matches nothing.
    EXPECT_EQ(colonies::coloniesAt(rows, c.tau), (std::vector<int>{c.capital, c.outpost}));
    EXPECT_EQ(colonies::coloniesAt(rows, -1), std::vector<int>{});
}

TEST(ColonyList, SortsByEveryColumnBothWays)
{
    Colonies c;
    // Expected colony orders per column; the trailing comments give the key values in ascending
    // order.
    const struct {
        Column column;
        std::vector<int> ascending;
        std::vector<int> descending; // ties keep the colony's number order both ways
    } cases[] = {
        {Column::Owner, {c.capital, c.outpost, c.third}, {c.outpost, c.third, c.capital}},   // darloks, Trilarianer
        {Column::Planet, {c.third, c.capital, c.outpost}, {c.outpost, c.capital, c.third}},  // Sol II, Tau I, Tau III
        {Column::Kind, {c.capital, c.third, c.outpost}, {c.outpost, c.third, c.capital}},    // capital, colony, outpost
        {Column::Climate, {c.third, c.capital, c.outpost}, {c.outpost, c.capital, c.third}}, // ocean, terran, giant
        {Column::Ships, {c.outpost, c.third, c.capital}, {c.capital, c.outpost, c.third}},   // none, none, one
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.column));
        std::vector<ColonyRow> rows = colonies::colonyRows(c.b.image());
        // Sorting the already ascending rows descending shows that ties stay in colony number
        // order: both Trilarianer colonies keep outpost before third.
        colonies::sortRows(rows, k.column, false);
        EXPECT_EQ(order(rows), k.ascending);
        colonies::sortRows(rows, k.column, true);
        EXPECT_EQ(order(rows), k.descending);
    }
}

TEST(ColonyList, DeletingAsksAndTakesTheColonyWithItsShips)
{
    Colonies c;
    const SaveImage before = c.b.image();
    // Each ScriptedAnswers gives its scripted answer and records what was asked.
    ScriptedAnswers cancel{Answer::Cancel};
    EXPECT_FALSE(colonies::deleteColonyAsking(c.b.image(), c.capital, cancel));
    // Cancel must leave the image byte for byte as before.
    EXPECT_TRUE(c.b.image() == before);
    ASSERT_EQ(cancel.asked().size(), 1u);
    EXPECT_EQ(cancel.asked()[0].textId, colonies::text::kDeleteColony);
    // The question names the colony by its planet.
    EXPECT_EQ(std::get<std::string>(cancel.asked()[0].args.at(0)), "Tau I");

    ScriptedAnswers ok{Answer::Ok};
    EXPECT_TRUE(colonies::deleteColonyAsking(c.b.image(), c.outpost, ok));
    // An outpost is asked about with its own text.
    EXPECT_EQ(ok.asked()[0].textId, colonies::text::kDeleteOutpost);
    ScriptedAnswers again{Answer::Ok};
    EXPECT_TRUE(colonies::deleteColonyAsking(c.b.image(), c.capital, again));
    EXPECT_EQ(order(colonies::colonyRows(c.b.image())), std::vector<int>{c.third});
    EXPECT_FALSE(ShipRecord::inUse(c.b.image(), 7)) << "the ship it was building goes with it";
    ScriptedAnswers unasked;
    // A deleted colony returns false before any question is asked.
    EXPECT_FALSE(colonies::deleteColonyAsking(c.b.image(), c.capital, unasked)) << "no colony any more";
    EXPECT_TRUE(unasked.asked().empty());
}

TEST(ColonyList, FullTableAndDemoGame)
{
    const SaveImage full = demo::makeFullGalaxy();
    const std::vector<ColonyRow> rows = colonies::colonyRows(full);
    // The full galaxy yields 250 rows; 31 belong to owner 3 and 50 are outposts.
    ASSERT_EQ(rows.size(), 250u);
    EXPECT_EQ(colonies::colonyRows(full, 3).size(), 31u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const ColonyRow& r) { return r.outpost; }), 50);
    for (const ColonyRow& r : rows) {
        ASSERT_GE(r.planet, 0);
        // rfind at position 0 is a prefix check: each planet name must start with its star name
        // and a space.
        EXPECT_EQ(r.planetName.rfind(r.starName + " ", 0), 0u) << r.planetName;
    }
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const SaveImage demo = demo::makeDemoSave(slot);
        const std::vector<ColonyRow> demoRows = colonies::colonyRows(demo);
        int inUse = 0;
        // Counts used records directly, so colonyRows is checked against the table rather than
        // against itself.
        for (int k = 0; k < ColonyRecord::kLayout.capacity; ++k)
            inUse += ColonyRecord::inUse(demo, k) ? 1 : 0;
        EXPECT_EQ(static_cast<int>(demoRows.size()), inUse);
        EXPECT_GT(inUse, 0);
        // Every demo colony must resolve to a named planet.
        for (const ColonyRow& r : demoRows)
            EXPECT_FALSE(r.planetName.empty()) << "colony " << r.colony;
    }
}

} // namespace
} // namespace kesr
