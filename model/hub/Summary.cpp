#include "hub/Summary.h"

#include "core/Format.h"
#include "core/RecordTables.h"
#include "pages/colonies/ColonyRecord.h"
#include "pages/galaxy/StarRecord.h"
#include "pages/planets/PlanetRecord.h"
#include "pages/ships/ShipRecord.h"

namespace kesr {

HubSummary summarize(const SaveImage& constImage)
{
    auto& image = const_cast<SaveImage&>(constImage); // the cursor only reads
    HubSummary s;
    TableCursor cursor(image, TableType::Stars);
    while (Record r = cursor.take(TableType::Stars))
        (StarRecord(r.bytes).kind() == StarRecord::kBlackHole ? s.blackHoles : s.stars)++;
    s.nebulae = image.bytes()[kNebulaCount];

    cursor.open(TableType::Planets);
    while (Record r = cursor.take(TableType::Planets)) {
        switch (PlanetRecord(r.bytes).kind()) {
        case 1: ++s.asteroidBelts; break;
        case 2: ++s.gasGiants; break;
        case 3: ++s.planets; break;
        default: break;
        }
    }

    cursor.open(TableType::Ships);
    while (Record r = cursor.take(TableType::Ships)) {
        const int owner = ShipRecord(r.bytes).owner();
        if (owner <= 7)
            ++s.civilizationShips;
        else if (owner == 8)
            ++s.antaraner;
        else if (owner == 9)
            ++s.guardians;
        else if (owner <= 14)
            ++s.monsters;
    }

    cursor.open(TableType::Colonies);
    while (Record r = cursor.take(TableType::Colonies))
        (ColonyRecord(r.bytes).outpostByte() == 0 ? s.colonies : s.outposts)++;

    s.players = image.playerCount();
    s.starDate = image.starDate();
    return s;
}

std::array<std::string, 6> summaryLines(const HubSummary& s, const LanguageTable& texts)
{
    using V = std::int64_t;
    const V date = s.starDate;
    return {
        formatText(texts.text(44), {V{s.stars}, V{s.blackHoles}, V{s.nebulae}}),
        formatText(texts.text(45), {V{s.planets}, V{s.asteroidBelts}, V{s.gasGiants}}),
        formatText(texts.text(46), {V{s.monsters}, V{s.guardians}, V{s.antaraner}, V{s.civilizationShips}}),
        formatText(texts.text(47), {V{s.colonies}, V{s.outposts}}),
        formatText(texts.text(48), {V{s.players}}),
        formatText(texts.text(49), {date / 10, date % 10, date - SaveImage::kFirstStarDate}),
    };
}

} // namespace kesr
