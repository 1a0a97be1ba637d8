#include "ImageBuilder.h"

#include <stdexcept>
#include <string>

#include "core/RecordTables.h"
#include "pages/civilizations/PlayerRecord.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/leaders/LeaderRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr::test {

void putName(ByteSpan field, std::string_view text)
{
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

std::string nameOf(ConstByteSpan field)
{
    return fieldText(field);
}

ImageBuilder::ImageBuilder()
{
    m_image.bytes()[SaveImage::kFormat] = SaveImage::kFormatByte;
    for (int i = 0; i < tables::kColonies.capacity; ++i)
        recordBytes(m_image, TableType::Colonies, i)[ColonyRecord::kOwner] = ColonyRecord::kFree;
    for (int i = 0; i < tables::kShips.capacity; ++i)
        ShipRecord(recordBytes(m_image, TableType::Ships, i)).clear();
    for (int i = 0; i < tables::kStars.capacity; ++i)
        StarRecord(recordBytes(m_image, TableType::Stars, i)).clear();
}

int ImageBuilder::star(std::string_view name, int index, std::uint8_t kind)
{
    if (index < 0)
        for (index = 0; index < tables::kStars.capacity; ++index)
            if (!isRecordInUse(m_image, TableType::Stars, index))
                break;
    StarRecord s(recordBytes(m_image, TableType::Stars, index));
    if (!s.valid())
        throw std::out_of_range("no free star record");
    s.clear();
    putName(s.name(), name);
    s.setU8(StarRecord::kKind, kind);
    s.setLinkedStar(StarRecord::kNoStar);
    for (int o = 0; o < StarRecord::kOrbits; ++o)
        s.setPlanetSlot(o, -1);
    return index;
}

int ImageBuilder::planet(int star, int orbit, std::uint8_t kind, int index)
{
    if (index < 0)
        for (index = 0; index < tables::kPlanets.capacity; ++index)
            if (!isRecordInUse(m_image, TableType::Planets, index)
                && PlanetRecord(recordBytes(m_image, TableType::Planets, index)).kind() == 0)
                break;
    PlanetRecord p(recordBytes(m_image, TableType::Planets, index));
    if (!p.valid())
        throw std::out_of_range("no free planet record");
    p.clear();
    p.setI16(PlanetRecord::kColony, -1);
    p.setSystem(star);
    p.setU8(PlanetRecord::kOrbit, static_cast<std::uint8_t>(orbit));
    p.setU8(PlanetRecord::kKind, kind);
    StarRecord(recordBytes(m_image, TableType::Stars, star)).setPlanetSlot(orbit, static_cast<std::int16_t>(index));
    return index;
}

int ImageBuilder::colony(int owner, int planet, std::uint8_t outpost, int index)
{
    if (index < 0)
        for (index = 0; index < tables::kColonies.capacity; ++index)
            if (!isRecordInUse(m_image, TableType::Colonies, index))
                break;
    ColonyRecord c(recordBytes(m_image, TableType::Colonies, index));
    if (!c.valid())
        throw std::out_of_range("no free colony record");
    c.setU8(ColonyRecord::kOwner, static_cast<std::uint8_t>(owner));
    c.setPlanet(static_cast<std::int16_t>(planet));
    c.setU8(ColonyRecord::kOutpost, outpost);
    if (planet >= 0)
        PlanetRecord(recordBytes(m_image, TableType::Planets, planet)).setI16(PlanetRecord::kColony,
            static_cast<std::int16_t>(index));
    return index;
}

int ImageBuilder::ship(int owner, std::uint8_t status, int star, std::string_view name, int index)
{
    if (index < 0)
        for (index = 0; index < tables::kShips.capacity; ++index)
            if (!isRecordInUse(m_image, TableType::Ships, index))
                break;
    ShipRecord s(recordBytes(m_image, TableType::Ships, index));
    if (!s.valid())
        throw std::out_of_range("no free ship record");
    s.clear();
    putName(s.name(), name);
    s.setU8(ShipRecord::kOwner, static_cast<std::uint8_t>(owner));
    s.setStatus(status);
    s.setLocation(static_cast<std::int16_t>(star < 0 ? -1 : status * ShipRecord::kStatusStride + star));
    return index;
}

int ImageBuilder::player(std::string_view leaderName, std::string_view raceName)
{
    const int n = m_image.playerCount();
    PlayerRecord p(recordBytes(m_image, TableType::Players, n));
    if (!p.valid())
        throw std::out_of_range("no free player record");
    writeI16(m_image.bytes(), SaveImage::kPlayerCount, static_cast<std::int16_t>(n + 1));
    putName(p.field(PlayerRecord::kLeaderName, PlayerRecord::kLeaderNameLength), leaderName);
    putName(p.field(PlayerRecord::kRaceName, PlayerRecord::kRaceNameLength), raceName);
    p.setHomePlanet(-1);
    return n;
}

void ImageBuilder::setHomePlanet(int player, int planet)
{
    PlayerRecord(recordBytes(m_image, TableType::Players, player)).setHomePlanet(static_cast<std::int16_t>(planet));
}

void ImageBuilder::leader(int index, std::uint8_t profession, std::int16_t post, std::string_view name)
{
    LeaderRecord l(recordBytes(m_image, TableType::Leaders, index));
    putName(l.field(LeaderRecord::kName, LeaderRecord::kNameLength), name);
    l.setU8(LeaderRecord::kProfession, profession);
    l.setPost(post);
}

void ImageBuilder::setSaveName(std::string_view name)
{
    putName(m_image.bytes().subspan(SaveImage::kSaveName, SaveImage::kSaveNameLength), name);
}

void ImageBuilder::setStarDate(std::int32_t value)
{
    writeI32(m_image.bytes(), SaveImage::kStarDate, value);
}

} // namespace kesr::test
