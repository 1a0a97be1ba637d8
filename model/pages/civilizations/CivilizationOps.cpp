/*
 * Reads and edits one civilization's player record in a save image, and derives the ship-point and
 * research figures shown for it. summarize, profile and capitalList only read: they walk the ship,
 * colony, star and planet tables with a TableCursor or by index, and build views through the
 * mutable accessors. The chooser, setter and commit functions write straight into the player
 * record. chooseCapital also updates the capital byte on colony records, and chooseFlagColour may
 * rewrite other players' records. Every entry point first checks the player index with isPlayer or
 * editable, and does nothing on a failed check.
 */
#include "pages/civilizations/CivilizationOps.h"

#include <algorithm>

#include "core/RecordTables.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/research/ResearchTree.h"
#include "pages/ships/ShipRecord.h"

namespace kesr::civ {

namespace {

constexpr std::uint8_t kResearched = 3;
constexpr int kHyperspaceCommunications = 91;
constexpr int kSubspaceCommunications = 176;
constexpr int kTachyonCommunications = 180;
constexpr std::uint8_t kImperialRegime = 3;
constexpr int kFieldIdBase = 26;

// Lets the read-only functions reuse the record accessors, which take a mutable image. The
// functions that use it only read through it.
SaveImage& mut(const SaveImage& image) { return const_cast<SaveImage&>(image); }

PlayerRecord player(SaveImage& image, int p) { return PlayerRecord(recordBytes(image, TableType::Players, p)); }

// Combo handlers act on the eight possible records, as the page lists them.
bool editable(const SaveImage& image, int p) { return p >= 0 && p < kMaxPlayers && isPlayer(image, p); }

} // namespace

// A player exists when its index falls inside the record count of the players table.
bool isPlayer(const SaveImage& image, int p)
{
    return p >= 0 && p < recordCount(image, TableType::Players);
}

Summary summarize(const SaveImage& constImage, int p)
{
    Summary s;
    if (!isPlayer(constImage, p))
        return s;
    SaveImage& image = mut(constImage);
    const PlayerRecord rec = player(image, p);

    // Each ship owned by p costs ship points. Type 0 costs its hull size plus one, so hull size 2
    // costs 3. Any other type costs 1.
    TableCursor cursor(image, TableType::Ships);
    while (Record r = cursor.take(TableType::Ships)) {
        ShipRecord ship(r.bytes);
        if (ship.owner() != p)
            continue;
        if (ship.u8(ShipRecord::kShipType) == 0) {
            ++s.militaryShips;
            s.pointsUsed += ship.u8(ShipRecord::kHullSize) + 1;
        } else {
            ++s.civilianShips;
            s.pointsUsed += 1;
        }
    }

    // A technology counts as researched when its status byte, at kTechStatus plus the technology
    // number, equals 3.
    auto researched = [&](int tech) { return rec.u8(PlayerRecord::kTechStatus + static_cast<std::size_t>(tech)) == kResearched; };
    // The checks run from the best level down, so the first researched technology sets the level.
    // The level must be known before the colony loop, which adds it once for each colony with a
    // station.
    s.communicationLevel = researched(kHyperspaceCommunications) ? 3
        : researched(kSubspaceCommunications)                    ? 2
        : researched(kTachyonCommunications)                     ? 1
                                                                 : 0;

    cursor.open(TableType::Colonies);
    while (Record r = cursor.take(TableType::Colonies)) {
        ColonyRecord colony(r.bytes);
        if (colony.owner() != p)
            continue;
        (colony.outpostByte() == 0 ? s.colonies : s.outposts)++;
        // Only the first station found counts: star base 1, battle station 2, star fortress 3.
        int station = 0;
        if (colony.u8(ColonyRecord::kStarBase) == 1)
            station = 1;
        else if (colony.u8(ColonyRecord::kBattleStation) == 1)
            station = 2;
        else if (colony.u8(ColonyRecord::kStarFortress) == 1)
            station = 3;
        s.stationPoints += station;
        if (station)
            s.communicationPoints += s.communicationLevel;
    }

    // For example, with station points 3, communication points 3 and no warlord, other points are
    // 5. An imperial regime adds (3+3+5)>>1 = 5, so other points become 10 and the maximum is 16.
    s.otherPoints = rec.u8(PlayerRecord::kWarlord) == 1 ? 2 * s.colonies + 5 : 5;
    if (rec.u8(PlayerRecord::kGovernment) == kImperialRegime)
        s.otherPoints += (s.stationPoints + s.communicationPoints + s.otherPoints) >> 1;
    s.maximum = s.communicationPoints + s.stationPoints + s.otherPoints;
    // Available points can be negative when ships cost more than the maximum.
    s.available = s.maximum - s.pointsUsed;

    // The stored byte is the field id minus 26, so adding the base restores the id. A stored 0
    // gives 26.
    s.researchField = rec.u8(PlayerRecord::kCurrentField) + kFieldIdBase;
    s.researchPoints = rec.i32(PlayerRecord::kResearchPoints);
    s.fieldCost = research::fieldCost(s.researchField);
    return s;
}

Profile profile(const SaveImage& constImage, int p)
{
    Profile out;
    if (!isPlayer(constImage, p))
        return out;
    const PlayerRecord rec = player(mut(constImage), p);
    out.leaderName = fieldText(rec.field(PlayerRecord::kLeaderName, PlayerRecord::kLeaderNameLength));
    out.civilizationName = fieldText(rec.field(PlayerRecord::kRaceName, PlayerRecord::kRaceNameLength));
    out.defeated = rec.u8(PlayerRecord::kDefeated) != 0;
    out.race = rec.u8(PlayerRecord::kRace);
    out.flagColour = rec.u8(PlayerRecord::kFlagColour);
    out.personality = rec.u8(PlayerRecord::kPersonality);
    out.objective = rec.u8(PlayerRecord::kObjective);
    out.government = rec.u8(PlayerRecord::kGovernment);
    out.capitalPlanet = rec.homePlanet();
    out.treasury = rec.treasury();
    out.taxRate = rec.u8(PlayerRecord::kTaxRate);
    out.freighters = rec.i16(PlayerRecord::kFreighters);
    out.freeFreighters = rec.i16(PlayerRecord::kFreeFreighters);
    return out;
}

// Counts the players other than p whose flag colour equals colour. It walks every record in the
// players table.
int otherHolders(const SaveImage& constImage, int p, int colour)
{
    int holders = 0;
    TableCursor cursor(mut(constImage), TableType::Players);
    while (Record r = cursor.take(TableType::Players))
        if (r.index != p && PlayerRecord(r.bytes).u8(PlayerRecord::kFlagColour) == colour)
            ++holders;
    return holders;
}

std::vector<CapitalEntry> capitalList(const SaveImage& constImage, int p)
{
    // Entry 0 stays default-constructed and stands for "none". That is why capitalEntry returns 0
    // when nothing matches.
    std::vector<CapitalEntry> list(1);
    if (!isPlayer(constImage, p))
        return list;
    SaveImage& image = mut(constImage);
    TableCursor cursor(image, TableType::Stars);
    while (Record r = cursor.take(TableType::Stars)) {
        StarRecord star(r.bytes);
        // Each of the star's orbit slots holds a planet index. Slots whose planet view, or whose
        // colony view, is not valid are skipped.
        for (int slot = 0; slot < StarRecord::kOrbits; ++slot) {
            PlanetRecord planet(recordBytes(image, TableType::Planets, star.planetSlot(slot)));
            if (!planet.valid())
                continue;
            ColonyRecord colony(recordBytes(image, TableType::Colonies, planet.colony()));
            // Only a used colony record owned by p qualifies. An outpost, whose outpost byte is
            // not 0, is never listed.
            if (!colony.valid() || !colony.inUse() || colony.outpostByte() != 0 || colony.owner() != p)
                continue;
            list.push_back({star.planetSlot(slot), r.index, planet.orbit(), fieldText(star.name())});
        }
    }
    return list;
}

int capitalEntry(const std::vector<CapitalEntry>& list, int capitalPlanet)
{
    // The search starts at 1 so the placeholder entry never matches.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].planet == capitalPlanet)
            return static_cast<int>(i);
    return 0;
}

void chooseCapital(SaveImage& image, int p, int planet)
{
    if (!editable(image, p))
        return;
    // The old capital's colony is unmarked before the home planet is overwritten, because
    // markColony reads the old index from the record. Either step is skipped when its planet or
    // colony view is not valid.
    PlayerRecord rec = player(image, p);
    auto markColony = [&](int planetIndex, std::uint8_t mark) {
        PlanetRecord pl(recordBytes(image, TableType::Planets, planetIndex));
        if (!pl.valid())
            return;
        ColonyRecord colony(recordBytes(image, TableType::Colonies, pl.colony()));
        if (colony.valid())
            colony.setU8(ColonyRecord::kCapital, mark);
    };
    markColony(rec.homePlanet(), 0);
    rec.setHomePlanet(static_cast<std::int16_t>(planet));
    markColony(planet, 1);
}

void chooseFlagColour(SaveImage& image, int p, std::uint8_t colour)
{
    if (!editable(image, p))
        return;
    // This is a swap. For example, if p has colour 2 and picks 5, every other player holding 5 is
    // given 2, and then p takes 5.
    const std::uint8_t old = player(image, p).u8(PlayerRecord::kFlagColour);
    TableCursor cursor(image, TableType::Players);
    while (Record r = cursor.take(TableType::Players))
        if (r.index != p && PlayerRecord(r.bytes).u8(PlayerRecord::kFlagColour) == colour)
            PlayerRecord(r.bytes).setU8(PlayerRecord::kFlagColour, old);
    player(image, p).setU8(PlayerRecord::kFlagColour, colour);
}

// Maps a stored objective to its combo entry. Values 0..5 map to themselves, the human value maps
// to 6, and anything else gives -1.
int objectiveEntry(std::uint8_t stored)
{
    if (stored == PlayerRecord::kHumanObjective)
        return 6;
    return stored <= 5 ? stored : -1;
}

std::uint8_t objectiveValue(int entry)
{
    return entry == 6 ? PlayerRecord::kHumanObjective : static_cast<std::uint8_t>(entry);
}

namespace {
void setByte(SaveImage& image, int p, std::size_t off, int value)
{
    // A negative value, such as a combo with no selection, leaves the byte unchanged.
    if (editable(image, p) && value >= 0)
        player(image, p).setU8(off, static_cast<std::uint8_t>(value));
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
    if (entry >= 0)
        setByte(image, p, PlayerRecord::kTaxRate, 10 * entry);
}

void commitName(SaveImage& image, int p, NameField field, std::string_view text)
{
    if (!isPlayer(image, p))
        return;
    const bool civilization = field == NameField::Civilization;
    // The span is one byte longer than the name so there is room for the terminator. For a leader
    // that is 20 bytes and at most 19 characters.
    ByteSpan target = player(image, p).field(civilization ? PlayerRecord::kRaceName : PlayerRecord::kLeaderName,
        (civilization ? PlayerRecord::kRaceNameLength : PlayerRecord::kLeaderNameLength) + 1);
    // The text is cut at its first NUL and at the span size minus one. find returns npos when
    // there is no NUL, so min then picks the size limit.
    text = text.substr(0, std::min(text.find('\0'), target.size() - 1));
    std::copy(text.begin(), text.end(), target.begin());
    target[text.size()] = 0; // bytes behind the terminator keep their values
}

namespace {
BoundedResult commitNumber(SaveImage& image, int p, std::size_t off, FieldWidth width, std::int64_t max,
    std::string_view text)
{
    PlayerRecord rec = player(image, p);
    // The current value is read at the field's width and passed to applyBoundedNumber with a range
    // of 0..max and clamping on. The result is then written back at the same width.
    const std::int64_t current = width == FieldWidth::Int ? rec.i32(off)
        : width == FieldWidth::Word                       ? rec.u16(off)
                                                          : rec.u8(off);
    BoundedResult r = applyBoundedNumber(text, current, 0, max, true, width);
    if (width == FieldWidth::Int)
        rec.setI32(off, static_cast<std::int32_t>(r.value));
    else if (width == FieldWidth::Word)
        rec.setI16(off, static_cast<std::int16_t>(r.value));
    else
        rec.setU8(off, static_cast<std::uint8_t>(r.value));
    return r;
}
} // namespace

BoundedResult commitTreasury(SaveImage& image, int p, std::string_view text)
{
    if (!isPlayer(image, p))
        return {0, false, std::nullopt};
    return commitNumber(image, p, PlayerRecord::kTreasury, FieldWidth::Int, 2147483647, text);
}

BoundedResult commitTaxRate(SaveImage& image, int p, std::string_view text)
{
    if (!isPlayer(image, p))
        return {0, false, std::nullopt};
    return commitNumber(image, p, PlayerRecord::kTaxRate, FieldWidth::Byte, 100, text);
}

BoundedResult commitFreighters(SaveImage& image, int p, std::string_view text)
{
    if (!isPlayer(image, p))
        return {0, false, std::nullopt};
    PlayerRecord rec = player(image, p);
    // The old count is read before the commit, so the free freighters change by the same
    // difference. For example, going from 10 to 15 adds 5 free freighters.
    const std::int16_t old = rec.i16(PlayerRecord::kFreighters);
    BoundedResult r = commitNumber(image, p, PlayerRecord::kFreighters, FieldWidth::Word, 32767, text);
    const auto diff = static_cast<std::int16_t>(r.value) - old;
    rec.setI16(PlayerRecord::kFreeFreighters, static_cast<std::int16_t>(rec.i16(PlayerRecord::kFreeFreighters) + diff));
    return r;
}

} // namespace kesr::civ
