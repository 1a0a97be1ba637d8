/*
 * Edits leader records in a save image: ship officers and colony leaders. It reads a profile,
 * counts a player's staff, chooses from the status which controls are enabled, lists the offered
 * locations, and sets status, employer, location, profession, rank, portrait, text, numbers and
 * skills. Changes that take a leader off a place call clearReference before the location is reset.
 * setEmployer calls setReference again when the location stays. Most setters check the record and
 * their input and do nothing when either is refused. releaseAll and cleanUp sweep every record to
 * make status, employer, location and turns agree.
 */
#include "leaders/LeaderOps.h"

#include <algorithm>

#include "core/Bounded.h"
#include "records/Record.h"
#include "records/Counts.h"
#include "records/ColonyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "leaders/LeaderRefs.h"
#include "leaders/LeaderSkills.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::leaders {

// These asserts tie the editor's constants to the record layout at compile time.
static_assert(kLeaders == LeaderRecord::kLayout.capacity);
static_assert(kPortraits == LeaderRecord::kPortraits);
static_assert(kShipOfficer == LeaderRecord::kShipOfficer && kColonyLeader == LeaderRecord::kColonyLeader);

namespace {

// The profession-specific skills: bits 32..55, bytes 42..44 of the skill set.
constexpr std::size_t kFirstOwnSkillByte = 4;
// This must equal the length of the skill field, which restoreSkills asserts.
constexpr std::size_t kSkillBytes = 7;

// An employer is a player index within the capacity of the player records, so kNoEmployer and
// other values fail.
bool hasEmployer(int owner) { return inRange(owner, PlayerRecord::kLayout.capacity); }

RecordRef<LeaderRecord> leaderAt(SaveImage& image, int leader) { return record<LeaderRecord>(image, leader); }

// A star holds a colony of owner when one of its orbit slots points at a planet whose colony
// record is in use and belongs to owner. Slots that give no planet record are skipped.
bool holdsColonyOf(const SaveImage& image, ConstRecordRef<StarRecord> star, int owner)
{
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const ConstRecordRef<PlanetRecord> planet
            = record<PlanetRecord>(image, star.get(StarRecord::kPlanetSlots, orbit));
        if (!planet)
            continue;
        const int colony = planet.get(PlanetRecord::kColony);
        if (ColonyRecord::inUse(image, colony)
            && record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner) == owner)
            return true;
    }
    return false;
}

bool offered(const SaveImage& image, int leader, int location)
{
    // No location is always accepted. Any other location must be one of the entries that
    // locations() offers, from entry 1 on, since entry 0 is no location itself.
    if (location == LeaderRecord::kNoLocation)
        return true;
    const LocationList list = locations(image, leader);
    return std::any_of(list.entries.begin() + 1, list.entries.end(),
        [location](const LocationEntry& e) { return e.index == location; });
}

// Available for hire: nobody's, nowhere, no turns.
void makeAvailable(SaveImage& image, RecordRef<LeaderRecord> rec, bool keepStatus = false)
{
    // The reference is cleared while the record still holds its old location and employer.
    clearReference(image, rec.index());
    rec.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
    rec.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
    rec.set(LeaderRecord::kTurns, 0);
    // keepStatus lets cleanUp reset available and dead leaders without changing their status.
    if (!keepStatus)
        rec.set(LeaderRecord::kStatus, LeaderRecord::kAvailable);
}

void dropLocation(SaveImage& image, RecordRef<LeaderRecord> rec)
{
    clearReference(image, rec.index());
    rec.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
}

bool inSkillList(int profession, int bit)
{
    // Only bits that appear as skill rows of the profession can be set.
    const auto rows = skillRows(profession);
    return std::any_of(rows.begin(), rows.end(), [bit](const SkillRow& r) { return r.isSkill() && r.bit == bit; });
}

} // namespace

int statusEntry(int status)
{
    const auto it = std::find(kStatusByEntry.begin(), kStatusByEntry.end(), status);
    // The result is the position in kStatusByEntry, or -1 for a status that is not listed, which
    // setStatus refuses.
    return it == kStatusByEntry.end() ? -1 : static_cast<int>(it - kStatusByEntry.begin());
}

bool countsForEmployer(int status)
{
    // Only pool, assigned and waiting leaders count toward an employer's totals.
    return status == LeaderRecord::kOfficerPool || status == LeaderRecord::kAssigned
        || status == LeaderRecord::kWaitingForHire;
}

Profile profile(const SaveImage& image, int leader)
{
    Profile out;
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    // A missing record gives a default Profile.
    if (!rec)
        return out;
    out.name = rec.text(LeaderRecord::kName);
    out.title = rec.text(LeaderRecord::kTitle);
    out.profession = rec.get(LeaderRecord::kProfession);
    out.experience = rec.get(LeaderRecord::kExperience);
    out.level = rankLevel(out.experience);
    out.portrait = rec.get(LeaderRecord::kPortrait);
    out.hireCost = rec.get(LeaderRecord::kHireCost);
    out.location = rec.get(LeaderRecord::kLocation);
    out.turns = rec.get(LeaderRecord::kTurns);
    out.status = rec.get(LeaderRecord::kStatus);
    out.employer = rec.get(LeaderRecord::kEmployer);
    return out;
}

int shownTurns(int status, int storedTurns)
{
    // Waiting leaders store turns counted down, so a stored 3 shows as kMaxTurns - 3. Other
    // statuses show the stored value.
    return status == LeaderRecord::kWaitingForHire ? kMaxTurns - storedTurns : storedTurns;
}

Totals totals(const SaveImage& image, int player)
{
    Totals t;
    // A player outside the player range gets zero totals.
    if (!hasEmployer(player))
        return t;
    for (auto rec : allRecords<LeaderRecord>(image)) {
        // Every record is scanned, and the employer and status tests filter out the rest.
        if (rec.get(LeaderRecord::kEmployer) != player || !countsForEmployer(rec.get(LeaderRecord::kStatus)))
            continue;
        const int profession = rec.get(LeaderRecord::kProfession);
        if (profession == LeaderRecord::kShipOfficer)
            ++t.officers;
        else if (profession == LeaderRecord::kColonyLeader)
            ++t.colonyLeaders;
    }
    return t;
}

Enabling enabling(int status)
{
    // Any status not listed here, the dead one among them, enables nothing.
    switch (status) {
    case LeaderRecord::kAvailable:
        return {false, true, false, false, TurnsMeaning::None};
    case LeaderRecord::kOfficerPool:
        return {true, false, false, false, TurnsMeaning::None};
    case LeaderRecord::kAssigned:
        return {true, false, true, true, TurnsMeaning::Arrival};
    case LeaderRecord::kWaitingForHire:
        return {true, true, true, false, TurnsMeaning::Waiting};
    case LeaderRecord::kLost:
        return {false, false, false, true, TurnsMeaning::None};
    default:
        return {};
    }
}

LocationList locations(const SaveImage& image, int leader)
{
    LocationList list;
    // Entry 0 is always "no location" with an empty name, so the list is never empty.
    list.entries.push_back({LeaderRecord::kNoLocation, {}});
    const ConstRecordRef<LeaderRecord> rec = record<LeaderRecord>(image, leader);
    if (!rec)
        return list;
    const int status = rec.get(LeaderRecord::kStatus);
    const int owner = rec.get(LeaderRecord::kEmployer);
    const bool assigned = status == LeaderRecord::kAssigned;
    // Assigned ship officers choose among their employer's ships. Everyone else chooses among
    // stars: all in-use stars for leaders who are not assigned, and only stars holding their
    // employer's colony for assigned ones.
    if (assigned && rec.get(LeaderRecord::kProfession) == LeaderRecord::kShipOfficer) {
        list.ships = true;
        if (hasEmployer(owner)) {
            for (auto ship : inUse<ShipRecord>(image)) {
                if (ship.get(ShipRecord::kOwner) == owner)
                    list.entries.push_back({ship.index(), ship.text(ShipRecord::kName)});
            }
        }
    } else {
        for (auto star : inUse<StarRecord>(image)) {
            // An assigned colony leader without a valid employer is offered no star.
            if (!assigned || (hasEmployer(owner) && holdsColonyOf(image, star, owner)))
                list.entries.push_back({star.index(), star.text(StarRecord::kName)});
        }
    }
    const int location = rec.get(LeaderRecord::kLocation);
    // The scan starts at 1, so no location never sets selected. When the stored location matches
    // no entry, selected keeps its default.
    for (std::size_t i = 1; i < list.entries.size(); ++i) {
        if (list.entries[i].index == location)
            list.selected = static_cast<int>(i);
    }
    return list;
}

void setStatus(SaveImage& image, int leader, int status)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    const int old = rec.get(LeaderRecord::kStatus);
    // An unlisted status or an unchanged status does nothing.
    if (!rec || statusEntry(status) < 0 || status == old)
        return;
    // Every change of status drops the place and its reference.
    clearReference(image, leader);
    rec.set(LeaderRecord::kStatus, static_cast<std::int8_t>(status));
    rec.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
    // Turns change meaning on entering or leaving the waiting status. They are capped at kMaxTurns
    // and then mirrored, so a stored 2 becomes kMaxTurns - 2, which is never negative.
    if ((old == LeaderRecord::kWaitingForHire) != (status == LeaderRecord::kWaitingForHire)) {
        const int turns = std::min<int>(rec.get(LeaderRecord::kTurns), kMaxTurns);
        rec.set(LeaderRecord::kTurns, static_cast<std::uint8_t>(kMaxTurns - turns));
    }
}

void setEmployer(SaveImage& image, int leader, int player)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    // kNoEmployer is accepted to dismiss a leader. Any other value must be a player of the image.
    if (!rec || (player != LeaderRecord::kNoEmployer && !isPlayer(image, player)))
        return;
    // This needs a status whose enabling allows an employer, and the same employer again is a
    // no-op.
    if (!enabling(rec.get(LeaderRecord::kStatus)).employer || rec.get(LeaderRecord::kEmployer) == player)
        return;
    clearReference(image, leader);
    rec.set(LeaderRecord::kEmployer, static_cast<std::int8_t>(player));
    const int location = rec.get(LeaderRecord::kLocation);
    // A location the new employer does not offer, such as another player's ship, is dropped.
    // Otherwise the reference is set again for the new employer.
    if (location != LeaderRecord::kNoLocation && !offered(image, leader, location))
        rec.set(LeaderRecord::kLocation, LeaderRecord::kNoLocation);
    else
        setReference(image, leader);
}

void setLocation(SaveImage& image, int leader, int location)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    // The location must be enabled by the status and offered. No location is always offered, so
    // moveLeader can also unplace a leader.
    if (!rec || !enabling(rec.get(LeaderRecord::kStatus)).location || !offered(image, leader, location))
        return;
    moveLeader(image, leader, location);
}

void setProfession(SaveImage& image, int leader, int profession)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    if (!rec || (profession != LeaderRecord::kShipOfficer && profession != LeaderRecord::kColonyLeader)
        || rec.get(LeaderRecord::kProfession) == profession)
        return;
    // An assigned leader loses its place, because ship and star locations do not carry over
    // between professions.
    if (rec.get(LeaderRecord::kStatus) == LeaderRecord::kAssigned)
        dropLocation(image, rec);
    const ByteSpan skills = rec.bytes(LeaderRecord::kSkills);
    // Skill bytes from kFirstOwnSkillByte on are zeroed, and the shared first four bytes are kept.
    std::fill(skills.begin() + kFirstOwnSkillByte, skills.end(), std::uint8_t{0});
    rec.set(LeaderRecord::kProfession, static_cast<std::uint8_t>(profession));
}

void setRank(SaveImage& image, int leader, int level)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    // The rank is set only through experience: level must be in 0..kRanks-1, and
    // rankExperience(level) is written.
    if (rec && level >= 0 && level < kRanks)
        rec.set(LeaderRecord::kExperience, static_cast<std::int16_t>(rankExperience(level)));
}

void setPortrait(SaveImage& image, int leader, int portrait)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    if (rec && portrait >= 0 && portrait < kPortraits)
        rec.set(LeaderRecord::kPortrait, static_cast<std::uint8_t>(portrait));
}

void commitText(SaveImage& image, int leader, TextField field, std::string_view text)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    if (rec)
        rec.setText(field == TextField::Name ? LeaderRecord::kName : LeaderRecord::kTitle, text);
}

BoundedResult commitNumber(SaveImage& image, int leader, Number number, std::string_view text)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    if (!rec)
        return {0, false, std::nullopt};
    switch (number) {
    case Number::HireCost:
        return commitBounded(rec, LeaderRecord::kHireCost, text);
    case Number::Experience:
        return commitBounded(rec, LeaderRecord::kExperience, text);
    case Number::Turns:
        if (rec.get(LeaderRecord::kStatus) == LeaderRecord::kWaitingForHire) {
            // While a leader waits, the user edits the turns as shown, in 1..kMaxTurns. The stored
            // value is the mirror, and it is written only when it changed.
            const int shown = kMaxTurns - std::min<int>(rec.get(LeaderRecord::kTurns), kMaxTurns);
            const BoundedResult r = applyBoundedNumber(text, shown, 1, kMaxTurns, true, FieldWidth::Int);
            if (r.value != shown)
                rec.set(LeaderRecord::kTurns, static_cast<std::uint8_t>(kMaxTurns - r.value));
            return r;
        }
        // For every other status the stored turns are edited directly within 0..127.
        return commitBounded(rec, LeaderRecord::kTurns, 0, 127, text);
    }
    return {0, false, std::nullopt};
}

void setSkill(SaveImage& image, int leader, int bit, bool on)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    if (!rec || !inSkillList(rec.get(LeaderRecord::kProfession), bit))
        return;
    rec.setBit(LeaderRecord::kSkills, bit, on);
}

// The toggle goes through setSkill, so a bit outside the profession's list stays unchanged.
void toggleSkill(SaveImage& image, int leader, int bit) { setSkill(image, leader, bit, !hasSkill(image, leader, bit)); }

void setAllSkills(SaveImage& image, int leader)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    if (!rec)
        return;
    // The profession's preset is copied over the start of the skill bytes.
    const auto preset = allSkillsPreset(rec.get(LeaderRecord::kProfession));
    std::copy(preset.begin(), preset.end(), rec.bytes(LeaderRecord::kSkills).begin());
}

void clearSkills(SaveImage& image, int leader)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    // Unlike setProfession, this also zeroes the shared skill bytes.
    if (rec)
        rec.fill(LeaderRecord::kSkills, 0);
}

void restoreSkills(SaveImage& image, int leader, const SaveImage& backup)
{
    const RecordRef<LeaderRecord> rec = leaderAt(image, leader);
    const ConstRecordRef<LeaderRecord> old = record<LeaderRecord>(backup, leader);
    if (!rec || !old)
        return;
    const ConstByteSpan from = old.bytes(LeaderRecord::kSkills);
    std::copy(from.begin(), from.end(), rec.bytes(LeaderRecord::kSkills).begin());
    // Byte 45 is restored together with the skill bytes.
    rec.set(LeaderRecord::kReserved45, old.get(LeaderRecord::kReserved45));
    static_assert(LeaderRecord::kSkills.length == kSkillBytes);
}

int stripPosition(int position) { return std::clamp(position, 0, kLastStripPosition); }

PortraitPick pickPortrait(int position, int x)
{
    position = stripPosition(position);
    PortraitPick pick{-1, position};
    if (x < 0)
        return pick;
    // The strip shows three cells of kPortraitCell each. Clicking the third cell scrolls the strip
    // by one: at position 5 it picks portrait 7 and moves to 6, clamped. A negative x, a cell past
    // the third or a portrait past the last gives portrait -1.
    const int cell = x / kPortraitCell;
    if (cell > 2 || cell + position >= kPortraits)
        return pick;
    pick.portrait = cell + position;
    if (cell == 2)
        pick.position = stripPosition(position + 1);
    return pick;
}

bool releaseAll(SaveImage& image, Questions& questions)
{
    Question q;
    q.textId = kReleaseAllQuestion;
    q.captionId = kReleaseAllCaption;
    q.buttons = Buttons::YesNo;
    q.icon = Icon::Warning;
    q.defaultAnswer = Answer::No;
    // Nothing changes unless the answer is Yes, and the result tells whether records were changed.
    if (questions.ask(q) != Answer::Yes)
        return false;
    for (auto rec : allRecords<LeaderRecord>(image)) {
        const int status = rec.get(LeaderRecord::kStatus);
        // Dead and lost leaders keep their records.
        if (status != LeaderRecord::kDead && status != LeaderRecord::kLost)
            makeAvailable(image, rec);
    }
    return true;
}

void cleanUp(SaveImage& image)
{
    for (auto rec : allRecords<LeaderRecord>(image)) {
        const bool employed = hasEmployer(rec.get(LeaderRecord::kEmployer));
        const bool placed = rec.get(LeaderRecord::kLocation) != LeaderRecord::kNoLocation;
        switch (rec.get(LeaderRecord::kStatus)) {
        // A lost leader with a place keeps its location but loses its employer and turns. Without
        // a place it becomes available.
        case LeaderRecord::kLost:
            if (placed) {
                rec.set(LeaderRecord::kEmployer, LeaderRecord::kNoEmployer);
                rec.set(LeaderRecord::kTurns, 0);
            } else {
                makeAvailable(image, rec);
            }
            break;
        case LeaderRecord::kAssigned:
            // An assigned leader without an employer becomes available. With an employer but no
            // place, it goes back to the pool.
            if (!employed) {
                makeAvailable(image, rec);
            } else if (!placed) {
                rec.set(LeaderRecord::kStatus, LeaderRecord::kOfficerPool);
                rec.set(LeaderRecord::kTurns, 0);
            }
            break;
        case LeaderRecord::kOfficerPool:
            if (employed) {
                dropLocation(image, rec);
                rec.set(LeaderRecord::kTurns, 0);
            } else {
                makeAvailable(image, rec);
            }
            break;
        case LeaderRecord::kWaitingForHire:
            // A waiting leader with an employer keeps its countdown and loses only its place.
            if (employed)
                dropLocation(image, rec);
            else
                makeAvailable(image, rec);
            break;
        case LeaderRecord::kAvailable:
        case LeaderRecord::kDead:
            // Available and dead leaders lose their place, employer and turns, but keep their
            // status.
            makeAvailable(image, rec, true);
            break;
        default:
            break;
        }
    }
}

} // namespace kesr::leaders
