/*
 * Counts the figures of the hub summary. It walks the in-use stars, planets, ships and colonies of
 * a save image and adds the galaxy record's nebula count and the image's player count and star
 * date. summaryLines then fills texts 44 to 49 with those figures. The two functions share only
 * HubSummary.
 */
#include "hub/Summary.h"

#include "core/Format.h"
#include "records/ImageRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {

HubSummary summarize(const SaveImage& image)
{
    HubSummary s;
    for (auto star : inUse<StarRecord>(image))
        (star.get(StarRecord::kStarType) == StarRecord::kBlackHole ? s.blackHoles : s.stars)++;
    s.nebulae = record<GalaxyRecord>(image).get(GalaxyRecord::kNebulaCount);

    for (auto planet : inUse<PlanetRecord>(image)) {
        // Planet kinds other than these three, such as an empty orbit, are not counted.
        switch (planet.get(PlanetRecord::kKind)) {
        case PlanetRecord::kAsteroidBelt:
            ++s.asteroidBelts;
            break;
        case PlanetRecord::kGasGiant:
            ++s.gasGiants;
            break;
        case PlanetRecord::kPlanet:
            ++s.planets;
            break;
        default:
            break;
        }
    }

    // Owners outside 0..14 are not counted.
    for (auto ship : inUse<ShipRecord>(image)) {
        const int owner = ship.get(ShipRecord::kOwner);
        // The tests run in order, and an owner that passes none of them is skipped.
        if (owner >= 0 && owner <= ShipRecord::kLastCivilization)
            ++s.civilizationShips;
        else if (owner == ShipRecord::kOwnerAntaraner)
            ++s.antaraner;
        else if (owner == ShipRecord::kOwnerGuardian)
            ++s.guardians;
        else if (owner >= ShipRecord::kOwnerFirstMonster && owner <= ShipRecord::kOwnerLastMonster)
            ++s.monsters;
    }

    for (auto colony : inUse<ColonyRecord>(image))
        (colony.get(ColonyRecord::kKind) == ColonyRecord::kColony ? s.colonies : s.outposts)++;

    const ConstRecordRef<ImageRecord> fields = record<ImageRecord>(image);
    s.players = fields.get(ImageRecord::kPlayerCount);
    s.starDate = fields.get(ImageRecord::kStarDate);
    return s;
}

std::array<std::string, 6> summaryLines(const HubSummary& s, const LanguageTable& texts)
{
    using V = std::int64_t;
    // The date is in tenths: 12345 gives 1234 and 5. The third value is the time since
    // kFirstStarDate, in the same tenths.
    const V date = s.starDate;
    return {
        formatText(texts.text(44), {V{s.stars}, V{s.blackHoles}, V{s.nebulae}}),
        formatText(texts.text(45), {V{s.planets}, V{s.asteroidBelts}, V{s.gasGiants}}),
        formatText(texts.text(46), {V{s.monsters}, V{s.guardians}, V{s.antaraner}, V{s.civilizationShips}}),
        formatText(texts.text(47), {V{s.colonies}, V{s.outposts}}),
        formatText(texts.text(48), {V{s.players}}),
        formatText(texts.text(49), {date / 10, date % 10, date - ImageRecord::kFirstStarDate}),
    };
}

} // namespace kesr
