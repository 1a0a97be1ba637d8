/*
 * Reads and edits a civilization's player record for the civilizations page. summarize derives
 * fleet counts, command points and current research from ship, colony and research data, profile
 * copies the stored fields, and capitalList with capitalEntry builds the capital combo. The
 * editing calls change the record in place: chooseCapital also moves the colony capital marker,
 * chooseFlagColour swaps colours with whoever held the new one, and commitNumber keeps the free
 * freighters in step with the freighters. The combo setters go through editable, which limits them
 * to records 0..7 that isPlayer accepts.
 */
#include "civilizations/CivilizationOps.h"

#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"
#include "records/ResearchTree.h"
#include "records/ShipRecord.h"

namespace kesr::civilizations {

// Ties the page's counts to the record layout, so the race combo and the 0..7 player range cannot
// drift from the records.
static_assert(kRaces == PlayerRecord::kRaces);
static_assert(kMaxPlayers == PlayerRecord::kLayout.capacity);

namespace {

// Indices into kTechStatus; the best one of them that is researched sets the communication level.
constexpr int kHyperspaceCommunications = 91;
constexpr int kSubspaceCommunications = 176;
constexpr int kTachyonCommunications = 180;
// Government value whose command points get the half bonus in summarize.
constexpr std::uint8_t kImperialRegime = 3;

// Combo handlers act on the eight possible records, as the page lists them.
bool editable(const SaveImage& image, int p) { return p >= 0 && p < kMaxPlayers && isPlayer(image, p); }

} // namespace

Summary summarize(const SaveImage& image, int p)
{
    Summary s;
    if (!isPlayer(image, p))
        return s;
    const ConstRecordRef<PlayerRecord> rec = record<PlayerRecord>(image, p);

    // Military ships cost their hull size plus one point and civilian ships one point each, so a
    // military ship of hull size 2 uses 3.
    for (auto ship : inUse<ShipRecord>(image)) {
        if (ship.get(ShipRecord::kOwner) != p)
            continue;
        if (ship.get(ShipRecord::kShipType) == ShipRecord::kMilitary) {
            ++s.militaryShips;
            s.pointsUsed += ship.get(ShipRecord::kHullSize) + 1;
        } else {
            ++s.civilianShips;
            s.pointsUsed += 1;
        }
    }

    auto researched = [&](int tech) { return rec.get(PlayerRecord::kTechStatus, tech) == PlayerRecord::kResearched; };
    // Computed before the colony loop, which adds this level once for each colony with a station;
    // hyperspace is checked first, so the highest level researched wins.
    s.communicationLevel = researched(kHyperspaceCommunications) ? 3
        : researched(kSubspaceCommunications)                    ? 2
        : researched(kTachyonCommunications)                     ? 1
                                                                 : 0;

    for (auto colony : inUse<ColonyRecord>(image)) {
        if (colony.get(ColonyRecord::kOwner) != p)
            continue;
        (colony.get(ColonyRecord::kKind) == ColonyRecord::kColony ? s.colonies : s.outposts)++;
        // Only the first set flag counts, so a colony marked as both star base and star fortress
        // gives 1 point, not 3.
        int station = 0;
        if (colony.get(ColonyRecord::kStarBase) == 1)
            station = 1;
        else if (colony.get(ColonyRecord::kBattleStation) == 1)
            station = 2;
        else if (colony.get(ColonyRecord::kStarFortress) == 1)
            station = 3;
        s.stationPoints += station;
        if (station)
            s.communicationPoints += s.communicationLevel;
    }

    // Warlords get two points per colony (outposts excluded) on top of the base 5. Under the
    // imperial regime half of the points so far is added, rounded down: station 4, communication 2
    // and other 5 give 11 >> 1 = 5, so other becomes 10 and the maximum 16.
    s.otherPoints = rec.get(PlayerRecord::kWarlord) == 1 ? 2 * s.colonies + 5 : 5;
    if (rec.get(PlayerRecord::kGovernment) == kImperialRegime)
        s.otherPoints += (s.stationPoints + s.communicationPoints + s.otherPoints) >> 1;
    s.maximum = s.communicationPoints + s.stationPoints + s.otherPoints;
    // Goes below zero when the ships use more points than the maximum.
    s.available = s.maximum - s.pointsUsed;

    // The research page's rule: a field id the tree does not list is no current research.
    const research::Current now = research::current(image, p);
    s.researchField = research::isField(now.fieldId) ? now.fieldId : kNoResearch;
    s.researchPoints = rec.get(PlayerRecord::kResearchPoints);
    s.fieldCost = research::fieldCost(s.researchField);
    return s;
}

Profile profile(const SaveImage& image, int p)
{
    Profile out;
    if (!isPlayer(image, p))
        return out;
    const ConstRecordRef<PlayerRecord> rec = record<PlayerRecord>(image, p);
    out.leaderName = rec.text(PlayerRecord::kLeaderName);
    out.civilizationName = rec.text(PlayerRecord::kCivilizationName);
    out.defeated = rec.get(PlayerRecord::kDefeated) != 0;
    out.race = rec.get(PlayerRecord::kRace);
    out.flagColour = rec.get(PlayerRecord::kFlagColour);
    out.personality = rec.get(PlayerRecord::kPersonality);
    out.objective = rec.get(PlayerRecord::kObjective);
    out.government = rec.get(PlayerRecord::kGovernment);
    out.capitalPlanet = rec.get(PlayerRecord::kCapital);
    out.treasury = rec.get(PlayerRecord::kTreasury);
    out.taxRate = rec.get(PlayerRecord::kTaxRate);
    out.freighters = rec.get(PlayerRecord::kFreighters);
    out.freeFreighters = rec.get(PlayerRecord::kFreeFreighters);
    return out;
}

int otherHolders(const SaveImage& image, int p, int colour)
{
    int holders = 0;
    for (auto player : inUse<PlayerRecord>(image))
        if (player.index() != p && player.get(PlayerRecord::kFlagColour) == colour)
            ++holders;
    return holders;
}

std::vector<CapitalEntry> capitalList(const SaveImage& image, int p)
{
    // Entry 0 keeps its defaults (planet -1) and is returned alone for a missing player, so the
    // combo always has its no-seat entry.
    std::vector<CapitalEntry> list(1);
    if (!isPlayer(image, p))
        return list;
    for (auto star : inUse<StarRecord>(image)) {
        for (int slot = 0; slot < StarRecord::kOrbits; ++slot) {
            const int planetIndex = star.get(StarRecord::kPlanetSlots, slot);
            const ConstRecordRef<PlanetRecord> planet = record<PlanetRecord>(image, planetIndex);
            // Orbit slots without a planet reference are skipped; the colony must also be in use,
            // a colony rather than an outpost, and owned by p.
            if (!planet)
                continue;
            const ConstRecordRef<ColonyRecord> colony = record<ColonyRecord>(image, planet.get(PlanetRecord::kColony));
            if (!colony || !ColonyRecord::inUse(image, colony.index())
                || colony.get(ColonyRecord::kKind) != ColonyRecord::kColony || colony.get(ColonyRecord::kOwner) != p)
                continue;
            list.push_back({planetIndex, star.index(), planet.get(PlanetRecord::kOrbit), star.text(StarRecord::kName)});
        }
    }
    return list;
}

int capitalEntry(const std::vector<CapitalEntry>& list, int capitalPlanet)
{
    // Starts at 1 so the no-seat entry is never matched; 0 doubles as "not listed", which the
    // capital script uses to refuse a planet.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].planet == capitalPlanet)
            return static_cast<int>(i);
    return 0;
}

void chooseCapital(SaveImage& image, int p, int planet)
{
    if (!editable(image, p))
        return;
    const RecordRef<PlayerRecord> rec = record<PlayerRecord>(image, p);
    // Marks the colony on a planet; when either the planet or the colony reference is empty,
    // nothing is marked.
    auto markColony = [&](int planetIndex, std::uint8_t mark) {
        const RecordRef<PlanetRecord> pl = record<PlanetRecord>(image, planetIndex);
        if (!pl)
            return;
        const RecordRef<ColonyRecord> colony = record<ColonyRecord>(image, pl.get(PlanetRecord::kColony));
        if (colony)
            colony.set(ColonyRecord::kCapitalMarker, mark);
    };
    // Unmarks before marking, so choosing the current capital again leaves its marker at 1.
    markColony(rec.get(PlayerRecord::kCapital), 0);
    rec.set(PlayerRecord::kCapital, static_cast<std::int16_t>(planet));
    markColony(planet, 1);
}

void chooseFlagColour(SaveImage& image, int p, std::uint8_t colour)
{
    if (!editable(image, p))
        return;
    const RecordRef<PlayerRecord> chosen = record<PlayerRecord>(image, p);
    const std::uint8_t old = chosen.get(PlayerRecord::kFlagColour);
    // Every other holder of the new colour takes the player's old one; when the colour already is
    // the player's own, the holders keep it unchanged.
    for (auto other : inUse<PlayerRecord>(image))
        if (other.index() != p && other.get(PlayerRecord::kFlagColour) == colour)
            other.set(PlayerRecord::kFlagColour, old);
    chosen.set(PlayerRecord::kFlagColour, colour);
}

int objectiveEntry(std::uint8_t stored)
{
    // Stored 100 maps to combo entry 6 and 0..5 map to themselves; anything else has no entry.
    // objectiveValue is the reverse for entries 0..6.
    if (stored == PlayerRecord::kHumanObjective)
        return 6;
    return stored <= 5 ? stored : -1;
}

std::uint8_t objectiveValue(int entry)
{
    return entry == 6 ? PlayerRecord::kHumanObjective : static_cast<std::uint8_t>(entry);
}

namespace {
void setByte(SaveImage& image, int p, Field<std::uint8_t> field, int value)
{
    // Negative values and records outside editable are ignored without any report.
    if (editable(image, p) && value >= 0)
        record<PlayerRecord>(image, p).set(field, static_cast<std::uint8_t>(value));
}
} // namespace

void setRace(SaveImage& image, int p, int entry) { setByte(image, p, PlayerRecord::kRace, entry); }
void setPersonality(SaveImage& image, int p, int entry) { setByte(image, p, PlayerRecord::kPersonality, entry); }
void setObjective(SaveImage& image, int p, int entry)
{
    if (entry >= 0)
        setByte(image, p, PlayerRecord::kObjective, objectiveValue(entry));
}
void setTaxEntry(SaveImage& image, int p, int entry)
{
    // Entry 4 stores 40; a negative entry is dropped here before setByte would drop it as well.
    if (entry >= 0)
        setByte(image, p, PlayerRecord::kTaxRate, 10 * entry);
}

void commitName(SaveImage& image, int p, NameField field, std::string_view text)
{
    // Checks only isPlayer, not the 0..7 bound that editable adds.
    if (!isPlayer(image, p))
        return;
    record<PlayerRecord>(image, p).setText(
        field == NameField::Civilization ? PlayerRecord::kCivilizationName : PlayerRecord::kLeaderName, text);
}

BoundedResult commitNumber(SaveImage& image, int p, Number number, std::string_view text)
{
    if (!isPlayer(image, p))
        return {0, false, std::nullopt};
    const RecordRef<PlayerRecord> rec = record<PlayerRecord>(image, p);
    switch (number) {
    case Number::Treasury:
        return commitBounded(rec, PlayerRecord::kTreasury, text);
    case Number::TaxRate:
        return commitBounded(rec, PlayerRecord::kTaxRate, percentNumber(text));
    case Number::Freighters:
        break;
    }
    // The difference is taken from the value actually stored, so a clamped commit moves the free
    // freighters only by what was kept: with 10 freighters and 4 free, typing 15 stores 15 and
    // makes 9 free.
    const std::int16_t old = rec.get(PlayerRecord::kFreighters);
    const BoundedResult r = commitBounded(rec, PlayerRecord::kFreighters, text);
    const int diff = rec.get(PlayerRecord::kFreighters) - old;
    rec.set(PlayerRecord::kFreeFreighters, static_cast<std::int16_t>(rec.get(PlayerRecord::kFreeFreighters) + diff));
    return r;
}

} // namespace kesr::civilizations
