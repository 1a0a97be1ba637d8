/*
 * Operations on a whole save image: a CRC-16 checksum, compaction of the star and planet tables,
 * lookup of a player's home planet, and conversion of name fields between character tables.
 * Compaction has two steps. closeGaps slides in-use records down over free ones and fills a remap
 * array from old to new indices. The compact function then rewrites, through that array, each
 * field it visits that holds a star or planet index. Records are views built over bytes from
 * recordBytes, so their setters change the image in place.
 */
#include "core/ImageOps.h"

#include <algorithm>
#include <array>

#include "core/RecordTables.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/leaders/LeaderRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr {

namespace {

// Builds a byte-wise lookup table for a CRC-16 with polynomial 0x1021, most significant bit first,
// shifting each index through eight rounds.
constexpr std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

StarRecord star(SaveImage& image, int i) { return StarRecord(recordBytes(image, TableType::Stars, i)); }
PlanetRecord planet(SaveImage& image, int i) { return PlanetRecord(recordBytes(image, TableType::Planets, i)); }

// Moves in-use records down over the free ones; returns whether any record moved.
// `remap[i]` receives the new index of record i, or -1 when it is free.
template <std::size_t N, typename InUse, typename Clear>
bool closeGaps(SaveImage& image, TableType type, std::array<int, N>& remap, int& count, InUse inUse, Clear clear)
{
    // hole is the first free slot. Once it is set, each in-use record is copied there and hole
    // advances by one, because every slot from hole up to i is free or already copied. Example:
    // pattern used, free, used, used gives hole 1; record 2 moves to 1 and record 3 moves to 2;
    // remap is {0, -1, 1, 2} and count is 3.
    remap.fill(-1);
    count = 0;
    int hole = -1;
    bool moved = false;
    for (int i = 0; i < static_cast<int>(N); ++i) {
        if (inUse(i)) {
            remap[static_cast<std::size_t>(i)] = count;
            if (hole >= 0) {
                ByteSpan from = recordBytes(image, type, i);
                ByteSpan to = recordBytes(image, type, hole);
                std::copy(from.begin(), from.end(), to.begin());
                ++hole;
                // The old slot is cleared after the copy, so it reads as free and no record
                // appears twice.
                clear(i);
                moved = true;
            }
            ++count;
        } else if (hole < 0) {
            hole = i;
        }
    }
    return moved;
}

bool inRange(int v, int capacity) { return v >= 0 && v < capacity; }

} // namespace

// Starts from 0xFFFF and inverts the result, so an empty span gives 0.
std::uint16_t checksum(ConstByteSpan bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ b) & 0xFF]);
    return static_cast<std::uint16_t>(crc ^ 0xFFFF);
}

void compactStars(SaveImage& image, bool force)
{
    constexpr int kStars = tables::kStars.capacity;
    std::array<int, kStars> remap{};
    int count = 0;
    const bool moved = closeGaps(
        image, TableType::Stars, remap, count, [&](int i) { return star(image, i).inUse(); },
        [&](int i) { star(image, i).clear(); });
    // The stored count is written even when nothing moved; force makes the references below be
    // rewritten anyway.
    writeI16(image.bytes(), SaveImage::kStarCount, static_cast<std::int16_t>(count));
    if (!moved && !force)
        return;

    auto mapped = [&](int old) { return inRange(old, kStars) ? remap[static_cast<std::size_t>(old)] : -1; };

    for (int i = 0; i < kStars; ++i) {
        StarRecord s = star(image, i);
        // A link to a star that was free maps to -1 and is stored as 255 through the uint8_t cast.
        if (!s.inUse() || s.linkedStar() == StarRecord::kNoStar)
            continue;
        // A link to a star outside the table is left as it is.
        if (inRange(s.linkedStar(), kStars))
            s.setLinkedStar(static_cast<std::uint8_t>(mapped(s.linkedStar())));
    }

    for (int i = 0; i < tables::kPlanets.capacity; ++i) {
        PlanetRecord p = planet(image, i);
        const int system = p.systemByte();
        if (!inRange(system, kStars) || mapped(system) < 0)
            continue;
        const int orbit = p.orbit();
        if (!inRange(orbit, StarRecord::kOrbits))
            continue;
        // The system is updated only when the moved star still lists this planet in that orbit.
        // Planet slots still hold planet indices here, because this function does not compact
        // planets.
        if (star(image, mapped(system)).planetSlot(orbit) == i)
            p.setSystem(mapped(system));
    }

    for (int i = 0; i < tables::kLeaders.capacity; ++i) {
        LeaderRecord l(recordBytes(image, TableType::Leaders, i));
        // Only colony leaders hold a star index in post; -1 means no post.
        if (l.profession() != LeaderRecord::kColonyLeader || l.post() == -1)
            continue;
        if (inRange(l.post(), kStars))
            l.setPost(static_cast<std::int16_t>(mapped(l.post())));
    }

    for (int i = 0; i < tables::kShips.capacity; ++i) {
        ShipRecord ship(recordBytes(image, TableType::Ships, i));
        if (!ship.inUse() || ship.status() == ShipRecord::kStatusWithoutStar || ship.location() == -1)
            continue;
        const int status = ship.status();
        // The location packs status * kStatusStride + star index, so subtracting the status part
        // leaves the star index.
        const auto systemIndex
            = static_cast<std::int16_t>(ship.location() - status * ShipRecord::kStatusStride);
        if (!inRange(systemIndex, kStars))
            continue;
        if (mapped(systemIndex) >= 0) {
            ship.setLocation(static_cast<std::int16_t>(status * ShipRecord::kStatusStride + mapped(systemIndex)));
            continue;
        }
        // A ship whose star is gone is left unchanged when its status is above kLeaving.
        if (status > ShipRecord::kLeaving)
            continue;
        const int owner = ship.owner();
        // Ships of owners 9 to 14 are cleared. Other ships are put into hyperspace toward the
        // system of the owner's home planet, or toward system 0 when no home planet is found.
        if (owner >= 9 && owner <= 14) {
            ship.clear();
            continue;
        }
        int target = 0;
        const int home = findHomePlanet(image, owner);
        if (home >= 0)
            target = planet(image, home).systemByte();
        ship.setStatus(ShipRecord::kInHyperspace);
        ship.setLocation(static_cast<std::int16_t>(ShipRecord::kStatusStride + target));
    }
}

void compactPlanets(SaveImage& image, bool force)
{
    constexpr int kPlanets = tables::kPlanets.capacity;
    std::array<int, kPlanets> remap{};
    int count = 0;
    const bool moved = closeGaps(
        image, TableType::Planets, remap, count, [&](int i) { return isRecordInUse(image, TableType::Planets, i); },
        [&](int i) { planet(image, i).clear(); });
    writeI16(image.bytes(), SaveImage::kPlanetCount, static_cast<std::int16_t>(count));
    if (!moved && !force)
        return;

    // A reference outside the table is left as it is; one to a dropped planet becomes -1.
    auto remapRef = [&](std::int16_t ref) -> std::int16_t {
        // A dropped planet maps to -1 through remap.
        if (ref == -1 || !inRange(ref, kPlanets))
            return ref;
        return static_cast<std::int16_t>(remap[static_cast<std::size_t>(ref)]);
    };

    for (int i = 0; i < tables::kStars.capacity; ++i) {
        StarRecord s = star(image, i);
        if (!s.inUse())
            continue;
        for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit)
            s.setPlanetSlot(orbit, remapRef(s.planetSlot(orbit)));
    }
    for (int i = 0; i < tables::kColonies.capacity; ++i) {
        ColonyRecord c(recordBytes(image, TableType::Colonies, i));
        if (c.inUse())
            c.setPlanet(remapRef(c.planet()));
    }
    // Every player record up to the count is remapped, with no in-use check.
    for (int i = 0; i < recordCount(image, TableType::Players); ++i) {
        PlayerRecord p(recordBytes(image, TableType::Players, i));
        p.setHomePlanet(remapRef(p.homePlanet()));
    }
}

int findHomePlanet(const SaveImage& constImage, int player)
{
    auto& image = const_cast<SaveImage&>(constImage);
    if (player < 0 || player >= recordCount(image, TableType::Players))
        return -1;
    // A planet counts as on the map when its index is within capacity and its system byte is not
    // kNoSystem.
    auto onMap = [&](int p) {
        return inRange(p, tables::kPlanets.capacity) && planet(image, p).systemByte() != PlanetRecord::kNoSystem;
    };
    const int home = PlayerRecord(recordBytes(image, TableType::Players, player)).homePlanet();
    if (home != -1 && onMap(home))
        return home;
    // Fallback: the first colony in cursor order that the player owns, whose outpost byte is not
    // 255 and whose planet is on the map.
    TableCursor cursor(image, TableType::Colonies);
    while (Record r = cursor.take(TableType::Colonies)) {
        ColonyRecord c(r.bytes);
        if (c.owner() == player && c.outpostByte() != 255 && c.planet() != -1 && onMap(c.planet()))
            return c.planet();
    }
    return -1;
}

void convertNames(SaveImage& image, const CharTables& tables, ConvertDirection direction)
{
    // Star and ship names are converted only in in-use records; leader fields and player fields
    // are converted in every record.
    auto convert = [&](ByteSpan field) { tables.convert(field, direction); };

    for (int i = 0; i < tables::kStars.capacity; ++i) {
        StarRecord s = star(image, i);
        if (s.inUse())
            convert(s.name());
    }
    for (int i = 0; i < recordCount(image, TableType::Players); ++i) {
        PlayerRecord p(recordBytes(image, TableType::Players, i));
        convert(p.field(PlayerRecord::kLeaderName, PlayerRecord::kLeaderNameLength));
        convert(p.field(PlayerRecord::kRaceName, PlayerRecord::kRaceNameLength));
        for (int k = 0; k < PlayerRecord::kNamedEntryCount; ++k)
            convert(p.field(PlayerRecord::kNamedEntries + PlayerRecord::kNamedEntryStride * static_cast<std::size_t>(k),
                PlayerRecord::kNamedEntryNameLength));
    }
    for (int i = 0; i < tables::kShips.capacity; ++i) {
        ShipRecord s(recordBytes(image, TableType::Ships, i));
        if (s.inUse())
            convert(s.name());
    }
    for (int i = 0; i < tables::kLeaders.capacity; ++i) {
        LeaderRecord l(recordBytes(image, TableType::Leaders, i));
        convert(l.field(LeaderRecord::kName, LeaderRecord::kNameLength));
        convert(l.field(LeaderRecord::kTitle, LeaderRecord::kTitleLength));
    }
}

std::string saveName(const SaveImage& image)
{
    // Passes one byte less than the field, so the last byte of the field is never read as text.
    return fieldText(image.bytes().subspan(SaveImage::kSaveName, SaveImage::kSaveNameLength - 1));
}

// Keeps bytes from 16 to 127 up to the first zero, moving them left, and ends the kept text with a
// zero when there is room. Example: 'A', 5, 'B', 0 becomes 'A', 'B', 0, 0.
void sanitizeSaveName(ByteSpan name)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i)
        if (name[i] >= 16 && name[i] <= 127)
            name[kept++] = name[i];
    if (kept < name.size())
        name[kept] = 0;
}

} // namespace kesr
