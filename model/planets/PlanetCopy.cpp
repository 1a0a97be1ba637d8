/*
 * Copies one planet's record onto several target planets, each keeping its own system and orbit.
 * The specials of the target systems are then derived again. A target's colony is either kept, and
 * demoted to an outpost where the new kind needs it, or deleted. The source's colony can move to
 * the first target that takes it, bringing the capital and its colony leader along. copyRows lists
 * planets for choosing, and confirmCopy asks about the colonies that coloniesLostByCopy finds for
 * the same arguments copyPlanet takes.
 */
#include "planets/PlanetCopy.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/Cp1252.h"
#include "core/Format.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "colonies/ColonyOps.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "planets/PlanetAuto.h"
#include "planets/PlanetOps.h"
#include "records/PlanetRecord.h"

namespace kesr::planets {

namespace {

// Whether `owner` keeps a colony in a slot of `star`.
bool ownerHoldsAt(const SaveImage& image, int star, int owner)
{
    for (int orbit = 0; orbit < kOrbits; ++orbit) {
        const int planet = planetAt(image, star, orbit);
        if (planet < 0)
            continue;
        const int colony = colonies::colonyOf(image, planet);
        if (colony >= 0 && ColonyRecord::inUse(image, colony)
            && record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner) == owner)
            return true;
    }
    return false;
}

// The colony of `owner` left system `from` for system `to`: the leader who
// governed `from` for the owner follows it when nobody governs `to` for the
// owner yet, and goes back to the owner's pool otherwise. Nothing happens
// while the owner keeps another colony at `from`.
void followColony(SaveImage& image, int owner, int from, int to)
{
    // Returns at once for the same system, a non-star, an owner outside the colony-leader table,
    // or while the owner still holds a colony at from.
    if (from == to || !isStar(image, from) || !isStar(image, to) || owner < 0
        || owner >= StarRecord::kColonyLeaders.count || ownerHoldsAt(image, from, owner))
        return;
    // Only a leader who really governs `to` for the owner counts.
    const int present = record<StarRecord>(image, to).get(StarRecord::kColonyLeaders, owner);
    // A leader named in the slot counts only if it points back to this star and owner as colony
    // leader, so a stale slot counts as ungoverned.
    const bool governed = present != StarRecord::kNoLeader
        && leaders::backReference(image, present) == leaders::BackRef{leaders::RefKind::ColonyLeader, to, owner};
    bool followed = false;
    // Only the first matching leader, and only when to is ungoverned, moves. Every other assigned
    // colony leader of this owner at from is detached and sent to the officer pool with zero
    // turns.
    for (RecordRef<LeaderRecord> leader : allRecords<LeaderRecord>(image)) {
        if (leader.get(LeaderRecord::kStatus) != LeaderRecord::kAssigned
            || leader.get(LeaderRecord::kProfession) != LeaderRecord::kColonyLeader
            || leader.get(LeaderRecord::kEmployer) != owner || leader.get(LeaderRecord::kLocation) != from)
            continue;
        if (!governed && !followed) {
            leaders::moveLeader(image, leader.index(), to);
            followed = true;
            continue;
        }
        leaders::clearReference(image, leader.index());
        leader.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
        leader.set(LeaderRecord::kTurns, 0);
        leader.set(LeaderRecord::kStatus, LeaderRecord::kOfficerPool);
    }
}

} // namespace

bool canMoveColony(const SaveImage& image, int source)
{
    if (!canCopyFrom(image, source))
        return false;
    const int colony = colonies::colonyOf(image, source);
    if (colony < 0 || !ColonyRecord::inUse(image, colony))
        return false;
    const int kind = record<ColonyRecord>(image, colony).get(ColonyRecord::kKind);
    return kind == ColonyRecord::kColony || kind == ColonyRecord::kOutpost;
}

bool sourceIsOutpost(const SaveImage& image, int source)
{
    return canMoveColony(image, source)
        && record<ColonyRecord>(image, colonies::colonyOf(image, source)).get(ColonyRecord::kKind)
        == ColonyRecord::kOutpost;
}

const RowPatterns& builtinRowPatterns()
{
    static const RowPatterns patterns{"%s - I", "%s - II", "%s - III", "%s - IV", "%s - V"};
    return patterns;
}

std::string rowText(const CopyRow& row) { return row.text; }

// Each row's orbit is clamped into the pattern range. The case-blind sort is stable, so rows with
// equal text keep planet-index order.
std::vector<CopyRow> copyRows(const SaveImage& image, const RowPatterns& patterns)
{
    std::vector<CopyRow> rows;
    for (int planet = 0; planet < kMaxPlanets; ++planet) {
        if (!isPlanet(image, planet))
            continue;
        const ConstRecordRef<PlanetRecord> p = record<PlanetRecord>(image, planet);
        const int star = p.get(PlanetRecord::kSystem);
        const int orbit = p.get(PlanetRecord::kOrbit);
        std::string name = record<StarRecord>(image, star).text(StarRecord::kName);
        std::string text = formatText(patterns[static_cast<std::size_t>(std::clamp(orbit, 0, kOrbits - 1))], {name});
        rows.push_back({planet, orbit, std::move(name), std::move(text)});
    }
    std::stable_sort(rows.begin(), rows.end(),
        [](const CopyRow& a, const CopyRow& b) { return compareIgnoringCase(rowText(a), rowText(b)) < 0; });
    return rows;
}

bool canCopyFrom(const SaveImage& image, int source)
{
    if (!isPlanet(image, source))
        return false;
    const int kind = record<PlanetRecord>(image, source).get(PlanetRecord::kKind);
    return kind >= 1 && kind < kKinds;
}

// A colony named by several targets is listed once. stable_partition moves capitals to the front
// and keeps the order otherwise.
std::vector<LostColony> coloniesLostByCopy(
    const SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options)
{
    std::vector<LostColony> lost;
    if (options.keepColonies || !canCopyFrom(image, source))
        return lost;
    for (const int t : targets) {
        if (t == source || !isPlanet(image, t))
            continue;
        const int c = colonies::colonyOf(image, t);
        if (c < 0 || !ColonyRecord::inUse(image, c)
            || std::any_of(lost.begin(), lost.end(), [c](const LostColony& l) { return l.colony == c; }))
            continue;
        const PlanetView view = planetView(image, t);
        lost.push_back({c, t, view.owner, view.capital, view.outpost});
    }
    std::stable_partition(lost.begin(), lost.end(), [](const LostColony& l) { return l.capital; });
    return lost;
}

bool confirmCopy(const SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options,
    const LanguageTable& texts, Questions& questions)
{
    const std::vector<LostColony> lost = coloniesLostByCopy(image, source, targets, options);
    if (lost.empty())
        return true;
    // Each entry joins a capital, outpost or colony text with the planet name and the
    // civilization, or "?" for no owner, with entries separated by "; ".
    std::string names;
    for (const LostColony& l : lost) {
        const int id = l.capital ? text::kLostCapital : l.outpost ? text::kLostOutpost : text::kLostColony;
        const std::string owner = l.owner >= 0 ? playerNames(image, l.owner).civilization : std::string("?");
        if (!names.empty())
            names += "; ";
        names += formatText(texts.text(id), {planetName(image, l.planet), owner});
    }
    const Question q{
        text::kCopyDeletes, text::kCopyCaption, {std::move(names)}, Buttons::YesNo, Icon::Warning, Answer::No};
    return questions.ask(q) == Answer::Yes;
}

bool copyPlanet(SaveImage& image, int source, const std::vector<int>& targets, CopyOptions options)
{
    if (!canCopyFrom(image, source))
        return false;
    const RecordRef<PlanetRecord> src = record<PlanetRecord>(image, source);
    const int colony = colonies::colonyOf(image, source);
    const bool hasColony = colony >= 0 && ColonyRecord::inUse(image, colony);
    const int owner = hasColony ? record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner) : -1;
    const RecordRef<PlayerRecord> player
        = owner >= 0 && owner < playerCount(image) ? record<PlayerRecord>(image, owner) : RecordRef<PlayerRecord>{};
    const int sourceStar = src.get(PlanetRecord::kSystem);
    // A colony of an unknown kind stays where it is, as the dialog offers no move for it.
    bool moved = !hasColony || !canMoveColony(image, source);
    bool copied = false;
    std::set<int> systems;

    // A full colony cannot live on an asteroid belt or a gas giant.
    auto fitColony = [&](int planet) {
        const int c = colonies::colonyOf(image, planet);
        if (c >= 0 && ColonyRecord::inUse(image, c)
            && record<PlanetRecord>(image, planet).get(PlanetRecord::kKind) != PlanetRecord::kPlanet)
            record<ColonyRecord>(image, c).set(ColonyRecord::kKind, ColonyRecord::kOutpost);
    };

    for (const int t : targets) {
        if (t == source || !isPlanet(image, t))
            continue;
        const RecordRef<PlanetRecord> target = record<PlanetRecord>(image, t);
        const int old = colonies::colonyOf(image, t);
        const std::int8_t system = target.get(PlanetRecord::kSystem);
        const std::int8_t orbit = target.get(PlanetRecord::kOrbit);
        // copyFrom overwrites the whole record, including system, orbit and colony link, so system
        // and orbit are restored and every path below sets the link.
        target.copyFrom(src);
        target.set(PlanetRecord::kSystem, system);
        target.set(PlanetRecord::kOrbit, orbit);
        // The splinter colony belongs to one planet: copies do not carry it.
        if (target.get(PlanetRecord::kSpecial) == StarRecord::kSpecialSplinterColony)
            target.set(PlanetRecord::kSpecial, 0);
        systems.insert(system);
        copied = true;

        // Kept colonies are re-linked, take the new climate and become outposts on a belt or gas
        // giant.
        if (options.keepColonies && old >= 0 && ColonyRecord::inUse(image, old)) {
            target.set(PlanetRecord::kColony, static_cast<std::int16_t>(old));
            record<ColonyRecord>(image, old).set(ColonyRecord::kClimateCopy, target.get(PlanetRecord::kClimate));
            fitColony(t);
            continue;
        }
        // The target's own colony goes before anything moves in, so a capital moved here stays.
        target.set(PlanetRecord::kColony, static_cast<std::int16_t>(old));
        if (old >= 0)
            colonies::deleteColony(image, old);
        target.set(PlanetRecord::kColony, PlanetRecord::kNoColony);
        // Links swap between source and target, and the colony points at the target with its
        // climate. The capital moves when it was the source, then followColony handles the leader
        // for the move between systems.
        if (options.moveColony && !moved) {
            target.set(PlanetRecord::kColony, static_cast<std::int16_t>(colony));
            src.set(PlanetRecord::kColony, PlanetRecord::kNoColony);
            record<ColonyRecord>(image, colony).set(ColonyRecord::kPlanet, static_cast<std::int16_t>(t));
            record<ColonyRecord>(image, colony).set(ColonyRecord::kClimateCopy, target.get(PlanetRecord::kClimate));
            moved = true;
            if (player && player.get(PlayerRecord::kCapital) == source)
                player.set(PlayerRecord::kCapital, static_cast<std::int16_t>(t));
            fitColony(t);
            followColony(image, owner, sourceStar, system);
        }
    }
    // Only target systems are derived again. The source's system joins the set only when a target
    // lies there.
    for (const int star : systems)
        deriveSystemSpecial(image, star);
    return copied;
}

} // namespace kesr::planets
