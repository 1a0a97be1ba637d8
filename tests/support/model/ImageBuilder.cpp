/*
 * Fills a zeroed save image record by record so a test holds only the records it needs. Each
 * helper takes an index, or with -1 the first record its own free test accepts, resets that
 * record, and writes links into related records: a planet into its star's orbit slot, a colony
 * into its planet. A star's index must therefore exist before planet() names it, and a planet's
 * before colony() does. Players are appended at the image's player count, not searched for.
 */
#include "ImageBuilder.h"

#include <stdexcept>
#include <string>

#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::test {

// Copies the text byte by byte and fills the rest of the field with zeros: "Sol" in a 5-byte field
// gives S, o, l, 0, 0. Text as long as the field or longer fills it with no terminating zero.
void putName(ByteSpan field, std::string_view text)
{
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

std::string nameOf(ConstByteSpan field) { return fieldText(field); }

// A zeroed colony or ship would count as in use, so without these loops pick's search for a free
// record could not start at index 0.
ImageBuilder::ImageBuilder()
{
    fields().set(ImageRecord::kFormat, ImageRecord::kSaveFormat);
    for (auto colony : allRecords<ColonyRecord>(m_image))
        colony.set(ColonyRecord::kOwner, ColonyRecord::kFree);
    for (auto ship : allRecords<ShipRecord>(m_image))
        ShipRecord::makeFree(ship);
    for (auto star : allRecords<StarRecord>(m_image))
        StarRecord::makeFree(star);
}

namespace {

// The first record the predicate accepts when `index` is -1.
template <class R, class Free>
int pick(SaveImage& image, int index, Free isFree)
{
    // With index -1 the loop stops at the first free record. If none is free it ends at capacity,
    // so the check below throws both for a full table and for an explicit index that kesr::record
    // gives no record for.
    if (index < 0)
        for (index = 0; index < R::kLayout.capacity; ++index)
            if (isFree(index))
                break;
    if (!kesr::record<R>(image, index))
        throw std::out_of_range("no free record");
    return index;
}

} // namespace

int ImageBuilder::star(std::string_view name, int index, std::uint8_t kind)
{
    index = pick<StarRecord>(m_image, index, [&](int i) { return !StarRecord::inUse(m_image, i); });
    const RecordRef<StarRecord> s = record<StarRecord>(index);
    // Resetting the record first means an explicitly chosen or reused index drops its old contents
    // before the name and type are written.
    StarRecord::makeFree(s);
    putName(s.bytes(StarRecord::kName), name);
    s.set(StarRecord::kStarType, kind);
    s.set(StarRecord::kWormhole, StarRecord::kNoPartner);
    // Every orbit slot starts as kEmptyOrbit. planet() later overwrites the slot of its own orbit
    // with the planet's index.
    for (int o = 0; o < StarRecord::kOrbits; ++o)
        s.set(StarRecord::kPlanetSlots, o, StarRecord::kEmptyOrbit);
    return index;
}

int ImageBuilder::planet(int star, int orbit, std::uint8_t kind, int index)
{
    // A planet counts as free only if it is not in use and its kind byte is still 0. A record
    // whose kind is set is skipped even when inUse reports it unused.
    index = pick<PlanetRecord>(m_image, index, [&](int i) {
        return !PlanetRecord::inUse(m_image, i) && record<PlanetRecord>(i).get(PlanetRecord::kKind) == 0;
    });
    const RecordRef<PlanetRecord> p = record<PlanetRecord>(index);
    p.zero();
    p.set(PlanetRecord::kColony, PlanetRecord::kNoColony);
    p.set(PlanetRecord::kSystem, static_cast<std::int8_t>(star));
    p.set(PlanetRecord::kOrbit, static_cast<std::int8_t>(orbit));
    p.set(PlanetRecord::kKind, kind);
    // Links the star's slot for this orbit to the planet. If planet(0, 2) lands on planet 5, it
    // writes 5 into slot 2 of star 0, so `star` must name an existing star record.
    record<StarRecord>(star).set(StarRecord::kPlanetSlots, orbit, static_cast<std::int16_t>(index));
    return index;
}

int ImageBuilder::colony(int owner, int planet, std::uint8_t outpost, int index)
{
    // Unlike star and ship, nothing is reset here: only owner, planet and kind are written, and
    // the other bytes stay as they were.
    index = pick<ColonyRecord>(m_image, index, [&](int i) { return !ColonyRecord::inUse(m_image, i); });
    const RecordRef<ColonyRecord> c = record<ColonyRecord>(index);
    c.set(ColonyRecord::kOwner, static_cast<std::uint8_t>(owner));
    c.set(ColonyRecord::kPlanet, static_cast<std::int16_t>(planet));
    c.set(ColonyRecord::kKind, outpost);
    // A negative planet gives a colony on no planet and touches no planet record; otherwise the
    // planet's colony field points back at this colony.
    if (planet >= 0)
        record<PlanetRecord>(planet).set(PlanetRecord::kColony, static_cast<std::int16_t>(index));
    return index;
}

int ImageBuilder::ship(int owner, std::uint8_t status, int star, std::string_view name, int index)
{
    index = pick<ShipRecord>(m_image, index, [&](int i) { return !ShipRecord::inUse(m_image, i); });
    const RecordRef<ShipRecord> s = record<ShipRecord>(index);
    ShipRecord::makeFree(s);
    putName(s.chars(ShipRecord::kName, ShipRecord::kConvertedNameLength), name);
    s.set(ShipRecord::kOwner, static_cast<std::int8_t>(owner));
    s.set(ShipRecord::kStatus, status);
    // The place packs status and star. With the stride of 500 from the header, status 2 at star 7
    // stores 1007; star -1 stores -1 whatever the status.
    s.set(ShipRecord::kPlace, static_cast<std::int16_t>(star < 0 ? -1 : status * ShipRecord::kStatusStride + star));
    return index;
}

int ImageBuilder::player(std::string_view leaderName, std::string_view civilizationName)
{
    // The player count serves as the next record index. It is raised only after the record is
    // known to exist, so a full table throws with the count unchanged.
    const int n = fields().get(ImageRecord::kPlayerCount);
    const RecordRef<PlayerRecord> p = record<PlayerRecord>(n);
    if (!p)
        throw std::out_of_range("no free player record");
    fields().set(ImageRecord::kPlayerCount, static_cast<std::int16_t>(n + 1));
    putName(p.chars(PlayerRecord::kLeaderName), leaderName);
    putName(p.chars(PlayerRecord::kCivilizationName), civilizationName);
    p.set(PlayerRecord::kCapital, -1);
    return n;
}

void ImageBuilder::setHomePlanet(int player, int planet)
{
    record<PlayerRecord>(player).set(PlayerRecord::kCapital, static_cast<std::int16_t>(planet));
}

// Writes name, profession and location into the record at the given index as it stands; there is
// no free search and no reset.
void ImageBuilder::leader(int index, std::uint8_t profession, std::int16_t location, std::string_view name)
{
    const RecordRef<LeaderRecord> l = record<LeaderRecord>(index);
    putName(l.chars(LeaderRecord::kName), name);
    l.set(LeaderRecord::kProfession, profession);
    l.set(LeaderRecord::kLocation, location);
}

void ImageBuilder::setSaveName(std::string_view name) { putName(fields().bytes(ImageRecord::kSaveName), name); }

void ImageBuilder::setStarDate(std::int32_t value) { fields().set(ImageRecord::kStarDate, value); }

} // namespace kesr::test
