/*
 * Edits the galaxy page's star and nebula tables directly in a save image. Most setters check the
 * index and the value, return false when nothing would change, and then write through RecordRef.
 * Edits that can invalidate hyperlanes are only recorded in the caller's LaneList, and
 * applyChanges settles them later. applyChanges also cuts wormholes that touch black holes and
 * snaps ships onto their systems. Planet deletion and star removal ask through Questions first and
 * stop at any answer but Yes. Star removal compacts the table, then renumbers the leader and ship
 * references the compaction leaves alone.
 */
#include "galaxy/GalaxyOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "core/Bounded.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr::galaxy {

namespace {

// Position given to every new star and nebula.
constexpr int kNewX = 20;
constexpr int kNewY = 20;
// Maps a special combo entry to its stored code; specialEntry and specialCode convert in each
// direction through this table.
constexpr std::array<std::uint8_t, kSpecialEntries> kSpecialCodes{0, 2, 3, 4, 5, 6, 7, 8, 10, 11};

// The partner a wormhole byte names, -1 for none or a byte outside the table.
int partnerOf(ConstRecordRef<StarRecord> star)
{
    const int partner = star.get(StarRecord::kWormhole);
    // A byte outside 0..kMaxStars-1, such as a negative no-partner value, reads as -1, so callers
    // never index the star table with it.
    return inRange(partner, kMaxStars) ? partner : -1;
}

// A double turned into a map coordinate, clamped to 0..limit.
std::int16_t toCoordinate(double value, double limit)
{
    // The value is truncated, then clamped to the truncated limit, which is never below 0. For
    // example, 812.7 with a limit of 800.5 gives 800, and -3.2 gives 0.
    const double clamped = std::clamp(std::trunc(value), 0.0, std::max(0.0, std::trunc(limit)));
    // The cap keeps the result inside the int16 range of the coordinate fields.
    return static_cast<std::int16_t>(std::min(clamped, 32767.0));
}

double galaxyWidth(int factor) { return factor * GalaxyRecord::kWidthPerFactor; }

double galaxyHeight(int factor) { return static_cast<double>(factor) * GalaxyRecord::kHeightPerFactor; }

// Every planet index in the slots of `star` that lies inside the planet table.
std::vector<int> planetsOf(const SaveImage& image, int star)
{
    std::vector<int> planets;
    const ConstRecordRef<StarRecord> s = record<StarRecord>(image, star);
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const int planet = s.get(StarRecord::kPlanetSlots, orbit);
        // Empty orbits and bytes pointing outside the planet table are skipped.
        if (inRange(planet, PlanetRecord::kLayout.capacity))
            planets.push_back(planet);
    }
    return planets;
}

int colonyOf(const SaveImage& image, int planet)
{
    const int colony = record<PlanetRecord>(image, planet).get(PlanetRecord::kColony);
    // -1 when the planet's colony byte names no slot of the colony table.
    return inRange(colony, ColonyRecord::kLayout.capacity) ? colony : -1;
}

// Drops bit `removed` from a 72-bit lane set; the bits above it move down.
void dropLaneBit(RecordRef<StarRecord> star, int removed)
{
    // The bits are copied into a buffer first, because shifting in place would overwrite bits not
    // yet read. For example, removing bit 3 from {1, 3, 5} reads bit 5 into position 4, giving {1,
    // 4}.
    std::array<bool, StarRecord::kLaneBits> kept{};
    int count = 0;
    for (int n = 0; n < StarRecord::kLaneBits; ++n)
        if (n != removed)
            kept[static_cast<std::size_t>(count++)] = star.bit(StarRecord::kBlockedLanes, n);
    // Clearing first leaves the top bit at 0 after the shift.
    star.fill(StarRecord::kBlockedLanes, 0);
    for (int n = 0; n < count; ++n)
        star.setBit(StarRecord::kBlockedLanes, n, kept[static_cast<std::size_t>(n)]);
}

} // namespace

Question lanesQuestion()
{
    // The default is Yes. applyChanges treats Yes as recompute and No as release; any other answer
    // leaves the lane data as it is.
    return {kLanesQuestionText, kLanesQuestionCaption, {}, Buttons::YesNoCancel, Icon::Warning, Answer::Yes};
}

Statistics statistics(const SaveImage& image)
{
    // `all` always equals systems + blackHoles; nebulae are counted separately.
    Statistics s;
    for (ConstRecordRef<StarRecord> star : inUse<StarRecord>(image)) {
        ++s.all;
        if (star.get(StarRecord::kStarType) == StarRecord::kBlackHole)
            ++s.blackHoles;
        else
            ++s.systems;
    }
    s.nebulae = nebulaCount(image);
    return s;
}

bool StarView::blackHole() const { return type == StarRecord::kBlackHole; }

StarView starView(const SaveImage& image, int star)
{
    StarView v;
    const ConstRecordRef<StarRecord> s = record<StarRecord>(image, star);
    // A null reference gives a default view instead of reading past the table.
    if (!s)
        return v;
    const ConstByteSpan name = s.chars(StarRecord::kName);
    // The name runs up to the first zero byte, or the full field width when there is none.
    v.name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    v.x = s.get(StarRecord::kX);
    v.y = s.get(StarRecord::kY);
    v.size = s.get(StarRecord::kStarSize);
    v.type = s.get(StarRecord::kStarType);
    v.special = s.get(StarRecord::kSpecial);
    v.partner = partnerOf(s);
    v.visited = s.get(StarRecord::kVisited);
    v.extraInfo = s.get(StarRecord::kExtraInfo);
    return v;
}

NebulaView nebulaView(const SaveImage& image, int nebula)
{
    const ConstRecordRef<NebulaRecord> n = record<NebulaRecord>(image, nebula);
    return {n.get(NebulaRecord::kX), n.get(NebulaRecord::kY), n.get(NebulaRecord::kForm)};
}

int specialEntry(int code)
{
    const auto* it = std::find(kSpecialCodes.begin(), kSpecialCodes.end(), code);
    // A code not in the table shows as entry 0.
    return it == kSpecialCodes.end() ? 0 : static_cast<int>(it - kSpecialCodes.begin());
}

std::uint8_t specialCode(int entry)
{
    // An entry outside the combo writes kSpecialNone instead of indexing out of bounds.
    return inRange(entry, kSpecialEntries) ? kSpecialCodes[static_cast<std::size_t>(entry)] : StarRecord::kSpecialNone;
}

bool specialHasPicker(int code)
{
    return code == StarRecord::kSpecialSplinterColony || code == StarRecord::kSpecialHero;
}

GalaxySize galaxySize(const SaveImage& image)
{
    GalaxySize size;
    size.factor = record<GalaxyRecord>(image).get(GalaxyRecord::kSizeFactor);
    size.width = galaxyWidth(size.factor);
    size.height = galaxyHeight(size.factor);
    // Factors 10, 15, 20 and 30 each have their own name text; any other factor falls back to one
    // shared text.
    switch (size.factor) {
    case 10:
        size.sizeNameText = 165;
        break;
    case 15:
        size.sizeNameText = 166;
        break;
    case 20:
        size.sizeNameText = 167;
        break;
    case 30:
        size.sizeNameText = 168;
        break;
    default:
        size.sizeNameText = 220;
        break;
    }
    return size;
}

BoundedResult readFactor(const SaveImage& image, std::string_view text)
{
    const int current = record<GalaxyRecord>(image).get(GalaxyRecord::kSizeFactor);
    // The typed text is parsed against the current factor and bounded to kMinFactor..kMaxFactor.
    return applyBoundedNumber(text, current, kMinFactor, kMaxFactor, true, FieldWidth::Int);
}

bool setGalaxySize(SaveImage& image, int factor, bool relative, LaneList& lanes)
{
    // The factor is clamped first, so an out-of-range request can still succeed at the nearest
    // bound, and it returns false when that bound equals the current factor.
    factor = std::clamp(factor, kMinFactor, kMaxFactor);
    const RecordRef<GalaxyRecord> galaxy = record<GalaxyRecord>(image);
    const int old = galaxy.get(GalaxyRecord::kSizeFactor);
    if (factor == old)
        return false;
    const double width = galaxyWidth(factor);
    const double height = galaxyHeight(factor);

    // Moves one position; a stored factor of 0 or less gives no ratio to scale by,
    // so such a galaxy is treated as one whose positions already fit.
    const bool scale = relative && old > 0;
    // With relative scaling, the ratio is the ratio of the widths. For example, going from factor
    // 20 to 10 gives 0.5, so x = 300 becomes 150, and the result is still clamped to the new
    // limits.
    const double ratio = scale ? width / galaxyWidth(old) : 1.0;
    auto move = [&](auto ref, auto fx, auto fy) {
        const int x = ref.get(fx);
        const int y = ref.get(fy);
        if (scale) {
            ref.set(fx, toCoordinate(ratio * x, width));
            ref.set(fy, toCoordinate(ratio * y, height));
        } else if (factor < old || old <= 0) {
            if (x > width || x < 0)
                ref.set(fx, toCoordinate(x, width));
            if (y > height || y < 0)
                ref.set(fy, toCoordinate(y, height));
        }
    };
    for (RecordRef<StarRecord> star : inUse<StarRecord>(image))
        move(star, StarRecord::kX, StarRecord::kY);
    for (RecordRef<ShipRecord> ship : inUse<ShipRecord>(image))
        move(ship, ShipRecord::kX, ShipRecord::kY);
    for (RecordRef<NebulaRecord> nebula : inUse<NebulaRecord>(image))
        move(nebula, NebulaRecord::kX, NebulaRecord::kY);
    // Only a non-scaling shrink marks every lane. Scaling and growth leave the lane list as it is.
    if (!scale && factor < old)
        lanes.setAll();

    // Each value is written together with its copy field, so the pairs always agree.
    galaxy.set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(factor));
    galaxy.set(GalaxyRecord::kSizeFactorCopy, static_cast<std::int16_t>(factor));
    galaxy.set(GalaxyRecord::kWidth, static_cast<std::int16_t>(width));
    galaxy.set(GalaxyRecord::kHeight, static_cast<std::int16_t>(height));
    galaxy.set(GalaxyRecord::kSizeClass, GalaxyRecord::sizeClass(factor));
    galaxy.set(GalaxyRecord::kSizeClassCopy, GalaxyRecord::sizeClass(factor));
    return true;
}

void setName(SaveImage& image, int star, std::string_view text)
{
    if (!isListedStar(image, star))
        return;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    // Nothing of an older, longer name survives behind the terminator.
    s.fill(Bytes{StarRecord::kName.offset, StarRecord::kName.width()}, 0);
    s.setText(StarRecord::kName, text);
}

BoundedResult commitPosition(SaveImage& image, Element element, Axis axis, std::string_view text, LaneList& lanes)
{
    const GalaxySize size = galaxySize(image);
    const double limit = axis == Axis::X ? size.width : size.height;
    // The upper bound is the galaxy limit, truncated and kept within 0..32767, the same range
    // toCoordinate gives.
    const std::int64_t max = static_cast<std::int64_t>(std::clamp(std::trunc(limit), 0.0, 32767.0));
    // Nebula moves never mark lanes.
    if (element.isNebula() && inRange(element.index, nebulaCount(image))) {
        const RecordRef<NebulaRecord> n = record<NebulaRecord>(image, element.index);
        return commitBounded(n, axis == Axis::X ? NebulaRecord::kX : NebulaRecord::kY, 0, max, text);
    }
    // Anything that is neither a listed star nor a nebula inside the count yields an unapplied
    // result and changes nothing.
    if (!element.isStar() || !isListedStar(image, element.index))
        return {0, false, std::nullopt};
    const RecordRef<StarRecord> s = record<StarRecord>(image, element.index);
    const Field<std::int16_t> field = axis == Axis::X ? StarRecord::kX : StarRecord::kY;
    const std::int16_t before = s.get(field);
    BoundedResult result = commitBounded(s, field, 0, max, text);
    // Lanes are marked only when the stored value actually moved. A moved black hole marks every
    // lane; a moved star marks only itself.
    if (s.get(field) != before) {
        if (s.get(StarRecord::kStarType) == StarRecord::kBlackHole)
            lanes.setAll();
        else
            lanes.add(element.index);
    }
    return result;
}

bool setStarType(SaveImage& image, int star, int type, LaneList& lanes, Questions& questions)
{
    // Types 0..kStarTypes are accepted, one more than kStarTypes, so that the black-hole type
    // passes the check.
    if (!isListedStar(image, star) || !inRange(type, StarRecord::kStarTypes + 1))
        return false;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    const int old = s.get(StarRecord::kStarType);
    if (type == old)
        return false;
    if (type == StarRecord::kBlackHole) {
        // Becoming a black hole requires the confirmed deletion of the star's planets. A declined
        // question changes nothing, not even the type.
        if (!deletePlanets(image, star, questions))
            return false;
        // A black hole holds no special: what the old one held is released.
        releaseSpecial(image, star, s.get(StarRecord::kSpecial), StarRecord::kSpecialNone);
        s.set(StarRecord::kSpecial, StarRecord::kSpecialNone);
        // kVisited is set to 255, the same value addElement gives a new black hole.
        s.set(StarRecord::kVisited, 255);
        lanes.setAll();
    } else if (old == StarRecord::kBlackHole) {
        // Going back from a black hole clears kVisited, as the automation's conversion does.
        s.set(StarRecord::kVisited, 0);
        lanes.setAll();
    }
    s.set(StarRecord::kStarType, static_cast<std::uint8_t>(type));
    return true;
}

bool setNebulaForm(SaveImage& image, int nebula, int form)
{
    if (!inRange(nebula, nebulaCount(image)) || !inRange(form, NebulaRecord::kForms))
        return false;
    const RecordRef<NebulaRecord> n = record<NebulaRecord>(image, nebula);
    if (n.get(NebulaRecord::kForm) == form)
        return false;
    n.set(NebulaRecord::kForm, static_cast<std::uint8_t>(form));
    return true;
}

bool setStarSize(SaveImage& image, int star, int size)
{
    if (!isListedStar(image, star) || !inRange(size, StarRecord::kStarSizes))
        return false;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    if (s.get(StarRecord::kStarSize) == size)
        return false;
    s.set(StarRecord::kStarSize, static_cast<std::uint8_t>(size));
    return true;
}

bool setWormhole(SaveImage& image, int star, int partner, bool adjust)
{
    // A partner of -1 clears the wormhole. Self-links and links to unlisted stars are refused.
    if (!isListedStar(image, star) || partner == star || (partner != -1 && !isListedStar(image, partner)))
        return false;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    const int raw = s.get(StarRecord::kWormhole);
    if (raw == partner)
        return false;
    const int old = partnerOf(s);
    // With `adjust`, the links are kept in pairs. For example, with A<->B and C<->D, linking A to
    // C clears B, clears D, and points C back to A. Without `adjust`, only this star's byte is
    // written.
    if (old != -1 && adjust) {
        const RecordRef<StarRecord> m = record<StarRecord>(image, old);
        // The old partner is cleared only if it still points back here, so a partner already
        // linked elsewhere keeps its own link.
        if (m.get(StarRecord::kWormhole) == star)
            m.set(StarRecord::kWormhole, StarRecord::kNoPartner);
    }
    s.set(StarRecord::kWormhole, StarRecord::kNoPartner);
    if (partner >= 0) {
        const RecordRef<StarRecord> n = record<StarRecord>(image, partner);
        if (adjust) {
            const int former = partnerOf(n);
            if (former != -1 && former != star) {
                const RecordRef<StarRecord> d = record<StarRecord>(image, former);
                if (d.get(StarRecord::kWormhole) == partner)
                    d.set(StarRecord::kWormhole, StarRecord::kNoPartner);
            }
            n.set(StarRecord::kWormhole, static_cast<std::int8_t>(star));
        }
        // This byte is written last, after kNoPartner was stored above, so the star ends up
        // pointing at the new partner.
        s.set(StarRecord::kWormhole, static_cast<std::int8_t>(partner));
    }
    return true;
}

bool setSpecialEntry(SaveImage& image, int star, int entry)
{
    if (!isListedStar(image, star) || !inRange(entry, kSpecialEntries))
        return false;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    const int old = s.get(StarRecord::kSpecial);
    const std::uint8_t code = specialCode(entry);
    if (old == code)
        return false;
    // Called before the write, so releaseSpecial still sees the old code.
    releaseSpecial(image, star, old, code);
    s.set(StarRecord::kSpecial, code);
    return true;
}

bool toggleFlag(SaveImage& image, int star, int player, PlayerFlag flag)
{
    if (!isListedStar(image, star) || !inRange(player, playerCount(image)))
        return false;
    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    const Field<std::uint8_t> field = flag == PlayerFlag::Visited ? StarRecord::kVisited : StarRecord::kExtraInfo;
    // Each player owns one bit of the mask, and the toggle flips only that bit. For example,
    // player 2 XORs with 4.
    s.set(field, static_cast<std::uint8_t>(s.get(field) ^ (1u << player)));
    return true;
}

bool deletePlanets(SaveImage& image, int star, Questions& questions)
{
    if (!isListedStar(image, star))
        return false;
    // The first question is always asked, even when the star has no planets, and a Yes then
    // returns true with nothing to delete.
    if (questions.ask({kDeletePlanetsText, kDeletePlanetsCaption, {}, Buttons::YesNo, Icon::Warning, Answer::Yes})
        != Answer::Yes)
        return false;
    const std::vector<int> planets = planetsOf(image, star);
    const bool colonies = std::any_of(planets.begin(), planets.end(), [&](int p) { return colonyOf(image, p) >= 0; });
    // The second question is asked only when a planet in the system holds a colony.
    if (colonies
        && questions.ask({kDeleteColoniesText, kDeleteColoniesCaption, {}, Buttons::YesNo, Icon::Warning, Answer::Yes})
            != Answer::Yes)
        return false;

    const RecordRef<StarRecord> s = record<StarRecord>(image, star);
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const int planet = s.get(StarRecord::kPlanetSlots, orbit);
        if (!inRange(planet, PlanetRecord::kLayout.capacity))
            continue;
        const int colony = colonyOf(image, planet);
        if (colony >= 0)
            ColonyRecord::makeFree(record<ColonyRecord>(image, colony));
        // The planet record is zeroed and the orbit emptied, so no slot keeps pointing at the
        // freed record.
        record<PlanetRecord>(image, planet).zero();
        s.set(StarRecord::kPlanetSlots, orbit, StarRecord::kEmptyOrbit);
    }
    compactPlanets(image, false);
    // A capital on a deleted planet names none, whether or not the table moved.
    for (int p = 0; p < playerCount(image); ++p) {
        const RecordRef<PlayerRecord> player = record<PlayerRecord>(image, p);
        const int capital = player.get(PlayerRecord::kCapital);
        if (capital != -1 && !PlanetRecord::inUse(image, capital))
            player.set(PlayerRecord::kCapital, -1);
    }
    return true;
}

std::optional<int> addElement(
    SaveImage& image, NewElement kind, std::string_view newName, LaneList& lanes, Questions& questions)
{
    if (kind == NewElement::Nebula) {
        const int raw = record<GalaxyRecord>(image).get(GalaxyRecord::kNebulaCount);
        // Nebulae are appended at the stored count. The returned value is the new nebula's table
        // row, as rowOfNebula gives it.
        if (raw >= kMaxNebulae) {
            questions.ask({kTooManyNebulaeText, kTooManyNebulaeCaption, {}, Buttons::Ok, Icon::None, Answer::Ok});
            return std::nullopt;
        }
        const RecordRef<NebulaRecord> n = record<NebulaRecord>(image, raw);
        n.set(NebulaRecord::kX, kNewX);
        n.set(NebulaRecord::kY, kNewY);
        n.set(NebulaRecord::kForm, 0);
        record<GalaxyRecord>(image).set(GalaxyRecord::kNebulaCount, static_cast<std::uint8_t>(raw + 1));
        return rowOfNebula(image, raw);
    }
    const int n = starCount(image);
    if (n >= kMaxStars) {
        questions.ask({kTooManyStarsText, kTooManyStarsCaption, {}, Buttons::Ok, Icon::None, Answer::Ok});
        return std::nullopt;
    }
    // The star count is raised before the new record is initialised at index n.
    record<ImageRecord>(image).set(ImageRecord::kStarCount, static_cast<std::int16_t>(n + 1));
    const RecordRef<StarRecord> s = record<StarRecord>(image, n);
    StarRecord::makeNew(s);
    if (kind == NewElement::BlackHole) {
        s.set(StarRecord::kStarType, StarRecord::kBlackHole);
        s.set(StarRecord::kVisited, 255);
        lanes.setAll();
    } else {
        lanes.add(n);
    }
    s.set(StarRecord::kX, kNewX);
    s.set(StarRecord::kY, kNewY);
    s.setText(StarRecord::kName, newName);
    return n;
}

std::optional<int> removeRow(SaveImage& image, int row, LaneList& lanes, Questions& questions)
{
    // Rows cover both stars and nebulae; elementOfRow tells which table the row belongs to.
    const Element element = elementOfRow(image, row);
    if (element.isNebula()) {
        const int count = nebulaCount(image);
        const int last = count - 1;
        // A nebula is removed by moving the last one into its slot, so the nebula order is not
        // kept.
        if (element.index != last)
            record<NebulaRecord>(image, element.index).copyFrom(record<NebulaRecord>(std::as_const(image), last));
        record<NebulaRecord>(image, last).zero();
        record<GalaxyRecord>(image).set(GalaxyRecord::kNebulaCount, static_cast<std::uint8_t>(last));
        // The selection goes back to row 0, or to -1 when no rows are left.
        return rowCount(image) > 0 ? 0 : -1;
    }
    if (!element.isStar() || !isListedStar(image, element.index))
        return std::nullopt;
    const int removed = element.index;
    // A declined question aborts the removal before anything else changes.
    if (!deletePlanets(image, removed, questions))
        return std::nullopt;
    if (isListedBlackHole(image, removed))
        lanes.setAll();
    else
        lanes.remove(removed);
    releaseHeroes(image, removed);
    StarRecord::makeFree(record<StarRecord>(image, removed));
    // Lane bits are indexed by star, so every remaining star loses the removed star's bit and the
    // bits above it shift down, as the compaction will renumber them.
    for (RecordRef<StarRecord> star : inUse<StarRecord>(image))
        dropLaneBit(star, removed);

    // The new index of every star, as the compaction will number them.
    std::array<int, kMaxStars> remap{};
    // The map is built after makeFree, so the removed slot maps to -1. For example, removing star
    // 2 of 0..4 gives {0, 1, -1, 2, 3}.
    remap.fill(-1);
    int next = 0;
    for (int i = 0; i < kMaxStars; ++i)
        if (StarRecord::inUse(image, i))
            remap[static_cast<std::size_t>(i)] = next++;
    compactStars(image, true);

    // What the compaction leaves alone: heroes of every profession waiting in a
    // system, and ships being built there.
    for (RecordRef<LeaderRecord> leader : allRecords<LeaderRecord>(image)) {
        const int system = leader.get(LeaderRecord::kLocation);
        // Only lost leaders outside the colony-leader profession carry a system index here.
        if (leader.get(LeaderRecord::kStatus) == LeaderRecord::kLost
            && leader.get(LeaderRecord::kProfession) != LeaderRecord::kColonyLeader && inRange(system, kMaxStars))
            leader.set(LeaderRecord::kLocation, static_cast<std::int16_t>(remap[static_cast<std::size_t>(system)]));
    }
    for (RecordRef<ShipRecord> ship : inUse<ShipRecord>(image)) {
        const int place = ship.get(ShipRecord::kPlace);
        if (ship.get(ShipRecord::kStatus) != ShipRecord::kBeingBuilt || place < 0)
            continue;
        // For a ship being built, the system is the remainder of its place modulo kStatusStride,
        // and only that part is renumbered.
        const int system = place % ShipRecord::kStatusStride;
        if (!inRange(system, kMaxStars))
            continue;
        const int moved = remap[static_cast<std::size_t>(system)];
        if (moved < 0)
            ShipRecord::makeFree(ship); // its colony went with the system
        else
            ship.set(ShipRecord::kPlace, static_cast<std::int16_t>(place - system + moved));
    }

    const int count = starCount(image);
    // The lane list's star indices are shifted to match the compacted table.
    lanes.renumberAfterRemoval(removed, count);
    if (count == 0)
        return rowCount(image) > 0 ? 0 : -1;
    // The selection stays on the same index, which now holds the next star, or wraps to 0 when the
    // last star was removed.
    return removed < count ? removed : 0;
}

int previousStar(const SaveImage& image, int row)
{
    const bool selected = inRange(row, starCount(image));
    // With no valid selection, the search starts from the top of the table.
    const int start = selected ? row - 1 : kMaxStars - 1;
    for (int step = 0; step < kMaxStars; ++step) {
        // The double modulo wraps below 0. For example, row 0 with step 0 gives start -1, which
        // becomes kMaxStars - 1.
        const int i = ((start - step) % kMaxStars + kMaxStars) % kMaxStars;
        if (isListedStar(image, i))
            return i;
    }
    return -1;
}

int nextStar(const SaveImage& image, int row)
{
    const bool selected = inRange(row, starCount(image));
    // With no valid selection, the search starts at index 0; it wraps over all kMaxStars slots and
    // gives -1 when no star is listed.
    const int start = selected ? row + 1 : 0;
    for (int step = 0; step < kMaxStars; ++step) {
        const int i = (start + step) % kMaxStars;
        if (isListedStar(image, i))
            return i;
    }
    return -1;
}

bool applyChanges(SaveImage& image, LaneList& lanes, Questions& questions)
{
    bool changed = false;
    // No wormhole leads into or out of a black hole.
    for (RecordRef<StarRecord> star : inUse<StarRecord>(image)) {
        if (star.get(StarRecord::kWormhole) == StarRecord::kNoPartner)
            continue;
        const int partner = partnerOf(star);
        if (isListedBlackHole(image, star.index()) || (partner >= 0 && isListedBlackHole(image, partner))) {
            star.set(StarRecord::kWormhole, StarRecord::kNoPartner);
            changed = true;
        }
    }

    if (!lanes.empty()) {
        // When there is no black hole, all lanes are released without a question.
        if (!hasBlackHole(image)) {
            releaseAllLanes(image);
        } else {
            switch (questions.ask(lanesQuestion())) {
            case Answer::Yes:
                if (lanes.all()) {
                    recomputeAllLanes(image);
                } else {
                    for (int star : lanes.stars())
                        recomputeLanes(image, star);
                }
                break;
            case Answer::No:
                releaseAllLanes(image);
                break;
            default:
                break;
            }
        }
        // The list is cleared whatever was answered, Cancel included, and the call counts as a
        // change.
        lanes.clear();
        changed = true;
    }

    for (RecordRef<ShipRecord> ship : inUse<ShipRecord>(image)) {
        const int place = ship.get(ShipRecord::kPlace);
        const int status = ship.get(ShipRecord::kStatus);
        if (place == ShipRecord::kNoPlace)
            continue;
        // Orbiting ships take their system's coordinates, so moved stars carry their ships along.
        if (status == ShipRecord::kInOrbit && isListedStar(image, place)) {
            const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), place);
            ship.set(ShipRecord::kX, star.get(StarRecord::kX));
            ship.set(ShipRecord::kY, star.get(StarRecord::kY));
        } else if (status == ShipRecord::kLeaving) {
            // A leaving ship keeps its system as place - 2 * kStatusStride. Once it is at that
            // star's coordinates again, it is put back in orbit there.
            const int system = place - 2 * ShipRecord::kStatusStride;
            if (!isListedStar(image, system))
                continue;
            const ConstRecordRef<StarRecord> star = record<StarRecord>(std::as_const(image), system);
            if (ship.get(ShipRecord::kX) == star.get(StarRecord::kX)
                && ship.get(ShipRecord::kY) == star.get(StarRecord::kY)) {
                ship.set(ShipRecord::kPlace, static_cast<std::int16_t>(system));
                ship.set(ShipRecord::kStatus, ShipRecord::kInOrbit);
            }
        }
    }
    return changed;
}

} // namespace kesr::galaxy
