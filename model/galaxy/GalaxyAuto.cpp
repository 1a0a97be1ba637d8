/*
 * Runs the automation dialog's galaxy-wide edits on a save image. applyAutomation walks the star
 * table once and treats each star record in use in a fixed order: black-hole conversion, then the
 * size rule, then the type rule, then the special rule. Afterwards it counts the records whose
 * bytes differ. wipeGalaxy clears the star, planet, colony and nebula tables and detaches the
 * ships, capitals and leaders that pointed into them. Lane recomputation is never done here; it is
 * only flagged through the caller's LaneList.
 */
#include "galaxy/GalaxyAuto.h"

#include <algorithm>
#include <vector>

#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "galaxy/GalaxyOps.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::galaxy {

namespace {

// randomSpecial reduces any draw, negative ones included, to one entry 0..49 of this pool before
// picking a band.
constexpr int kSpecialPoolSize = 50;

// The star's own value matches the rule's "from" entry.
bool fires(const AutoRule& rule, bool matches) { return rule.enabled() && (rule.matchesAll() || matches); }

// Resolves the rule's "to" side. A random rule draws random.below(values), and any other rule
// returns its fixed `to`, so no draw is consumed unless the rule asks for one.
int target(const AutoRule& rule, Random& random) { return rule.drawsRandom() ? random.below(rule.values) : rule.to; }

} // namespace

std::uint8_t randomSpecial(int draw)
{
    // 38 x none, 5 x wreck, 4 x pirate treasure, 3 x ancient artefacts.
    const int entry = ((draw % kSpecialPoolSize) + kSpecialPoolSize) % kSpecialPoolSize;
    if (entry < 38)
        return StarRecord::kSpecialNone;
    if (entry < 43)
        return StarRecord::kSpecialWreck;
    if (entry < 47)
        return StarRecord::kSpecialPirateTreasure;
    return StarRecord::kSpecialArtefacts;
}

int applyAutomation(SaveImage& image, const AutoRules& rules, Random& random, LaneList& lanes)
{
    int changed = 0;
    for (int i = 0; i < StarRecord::kLayout.capacity; ++i) {
        if (!StarRecord::inUse(image, i))
            continue;
        const RecordRef<StarRecord> star = record<StarRecord>(image, i);
        // Snapshot of the whole record, so a rule that fires but writes the value already stored
        // does not count as a change.
        const std::vector<std::uint8_t> before(star.bytes().begin(), star.bytes().end());

        // A black hole turned into a star is a new system on the map: nobody has
        // visited it, and every lane has to be worked out again.
        if (rules.convertBlackHoles && star.get(StarRecord::kStarType) == StarRecord::kBlackHole) {
            // The new type is drawn among the kTypeValues colour entries. Clearing kVisited and
            // marking every lane follows the comment above.
            star.set(StarRecord::kStarType, static_cast<std::uint8_t>(random.below(kTypeValues)));
            star.set(StarRecord::kVisited, 0);
            lanes.setAll();
        }

        // The size rule is applied to black holes too; only the type rule below skips them.
        if (fires(rules.size, star.get(StarRecord::kStarSize) == rules.size.from))
            star.set(StarRecord::kStarSize, static_cast<std::uint8_t>(target(rules.size, random)));

        // The type is reread after a possible conversion, so a black hole converted just above can
        // still be changed by the type rule in the same pass.
        const int type = star.get(StarRecord::kStarType);
        if (type != StarRecord::kBlackHole && fires(rules.type, type == rules.type.from))
            star.set(StarRecord::kStarType, static_cast<std::uint8_t>(target(rules.type, random)));

        const int oldSpecial = star.get(StarRecord::kSpecial);
        // `from` is range-checked before it indexes kAutoSpecialCodes. For the "all" and "off"
        // entries, `from` lies outside 0..6, so the match is false and only matchesAll() can fire
        // the rule.
        const bool specialMatches = rules.special.from >= 0 && rules.special.from < kSpecialValues
            && oldSpecial == kAutoSpecialCodes[static_cast<std::size_t>(rules.special.from)];
        if (fires(rules.special, specialMatches)) {
            // Here `to` is within 0..values-1, because enabled() held and drawsRandom() is false,
            // so indexing kAutoSpecialCodes stays in bounds.
            const std::uint8_t code = rules.special.drawsRandom()
                ? randomSpecial(random.next())
                : kAutoSpecialCodes[static_cast<std::size_t>(rules.special.to)];
            // A replaced splinter colony or hero lets go of what it held.
            releaseSpecial(image, i, oldSpecial, code);
            star.set(StarRecord::kSpecial, code);
        }

        // Compared against the snapshot, so a star counts once however many of its rules fired.
        if (!std::equal(before.begin(), before.end(), star.bytes().begin()))
            ++changed;
    }
    return changed;
}

void wipeGalaxy(SaveImage& image)
{
    // Planet indices are gathered while the planet table still reports them in use, and are zeroed
    // only after the stars are freed and their count is reset.
    std::vector<int> planets;
    for (int p = 0; p < PlanetRecord::kLayout.capacity; ++p)
        if (PlanetRecord::inUse(image, p))
            planets.push_back(p);

    for (RecordRef<StarRecord> star : inUse<StarRecord>(image))
        StarRecord::makeFree(star);
    record<ImageRecord>(image).set(ImageRecord::kStarCount, 0);

    for (int p : planets)
        record<PlanetRecord>(image, p).zero();
    record<ImageRecord>(image).set(ImageRecord::kPlanetCount, 0);

    for (RecordRef<ColonyRecord> colony : inUse<ColonyRecord>(image))
        ColonyRecord::makeFree(colony);
    record<ImageRecord>(image).set(ImageRecord::kColonyCount, 0);

    for (int n = 0; n < kMaxNebulae; ++n)
        record<NebulaRecord>(image, n).zero();
    record<GalaxyRecord>(image).set(GalaxyRecord::kNebulaCount, 0);

    // Ships keep their records but lose their system through kNoPlace.
    for (RecordRef<ShipRecord> ship : inUse<ShipRecord>(image))
        ship.set(ShipRecord::kPlace, ShipRecord::kNoPlace);

    // Only the civilizations that exist; the records behind the player count are not ours.
    for (RecordRef<PlayerRecord> player : inUse<PlayerRecord>(image))
        player.set(PlayerRecord::kCapital, -1);

    // Every leader record is scanned, not only those in use. Only lost heroes and assigned colony
    // leaders are touched; every other leader keeps its status and location.
    for (RecordRef<LeaderRecord> leader : allRecords<LeaderRecord>(image)) {
        const int status = leader.get(LeaderRecord::kStatus);
        const bool hero = status == LeaderRecord::kLost;
        const bool governor
            = status == LeaderRecord::kAssigned && leader.get(LeaderRecord::kProfession) == LeaderRecord::kColonyLeader;
        if (!hero && !governor)
            continue;
        // A governor goes back to its employer's pool; one without an employer is simply available.
        const int employer = leader.get(LeaderRecord::kEmployer);
        // An employer index outside 0..kMaxPlayers-1 counts as no employer, so such a governor
        // becomes available instead of returning to a pool.
        const bool employed = employer >= 0 && employer < kMaxPlayers;
        leader.set(LeaderRecord::kStatus, governor && employed ? LeaderRecord::kOfficerPool : LeaderRecord::kAvailable);
        leader.set(LeaderRecord::kTurns, 0);
        leader.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
    }
}

bool wipeGalaxy(SaveImage& image, Questions& questions)
{
    // The default answer is No, so anything but an explicit Yes leaves the image untouched and
    // returns false.
    if (questions.ask({kWipeQuestionText, kWipeQuestionCaption, {}, Buttons::YesNo, Icon::Warning, Answer::No})
        != Answer::Yes)
        return false;
    wipeGalaxy(image);
    return true;
}

} // namespace kesr::galaxy
