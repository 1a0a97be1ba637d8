#include "records/Names.h"

#include <array>

#include "core/Bounded.h"
#include "records/Counts.h"
#include "records/PlanetRecord.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"

namespace kesr {

std::string starName(const SaveImage& image, int star)
{
    return isStar(image, star) ? record<StarRecord>(image, star).text(StarRecord::kName) : std::string();
}

std::string planetName(const SaveImage& image, int planet)
{
    static constexpr std::array<const char*, StarRecord::kOrbits> kNumerals{"I", "II", "III", "IV", "V"};
    if (!PlanetRecord::inUse(image, planet))
        return {};
    const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
    const int orbit = p.get(PlanetRecord::kOrbit);
    const std::string star = starName(image, p.get(PlanetRecord::kSystem));
    return inRange(orbit, StarRecord::kOrbits) ? star + ' ' + kNumerals[static_cast<std::size_t>(orbit)] : star;
}

PlayerNames playerNames(const SaveImage& image, int player)
{
    if (!isPlayer(image, player))
        return {};
    const ConstRecordRef<PlayerRecord> p = record<PlayerRecord>(image, player);
    return {p.text(PlayerRecord::kCivilizationName), p.text(PlayerRecord::kLeaderName)};
}

std::string civilizationName(const SaveImage& image, int player) { return playerNames(image, player).civilization; }

int flagColour(const SaveImage& image, int player)
{
    if (!isPlayer(image, player))
        return -1;
    const int colour = record<PlayerRecord>(image, player).get(PlayerRecord::kFlagColour);
    return inRange(colour, PlayerRecord::kFlagColours) ? colour : -1;
}

} // namespace kesr
