/*
 * Works out which star lanes black holes block and keeps the answer as bit masks: bit j of system
 * i's blocked-lane mask marks the lane between i and j. laneBlocked is the geometric test;
 * recomputeLanes, recomputeAllLanes and laneRows run it against every black hole, and setLane
 * writes both ends so their bits agree. LaneList gathers the systems needing this work, switching
 * to all systems when too many pile up.
 */
#include "map/Lanes.h"

#include <algorithm>

#include "records/Record.h"
#include "records/StarRecord.h"

namespace kesr::galaxy {

namespace {

constexpr double kReach = 45.0; // map units around a black hole that block a lane

struct Point {
    double x;
    double y;
};

Point position(ConstRecordRef<StarRecord> star)
{
    return {static_cast<double>(star.get(StarRecord::kX)), static_cast<double>(star.get(StarRecord::kY))};
}

void setLaneBit(RecordRef<StarRecord> star, int other, bool blocked)
{
    star.setBit(StarRecord::kBlockedLanes, other, blocked);
}

// Both ends of a lane keep the same bit.
void setLane(SaveImage& image, int a, int b, bool blocked)
{
    setLaneBit(record<StarRecord>(image, a), b, blocked);
    setLaneBit(record<StarRecord>(image, b), a, blocked);
}

bool blockedByAny(Point a, Point b, const std::vector<Point>& holes)
{
    return std::any_of(holes.begin(), holes.end(), [&](Point h) { return laneBlocked(a.x, a.y, b.x, b.y, h.x, h.y); });
}

std::vector<Point> blackHoles(const SaveImage& image)
{
    std::vector<Point> holes;
    for (ConstRecordRef<StarRecord> star : inUse<StarRecord>(image))
        if (isBlackHole(star))
            holes.push_back(position(star));
    return holes;
}

// Per axis, whether the hole lies within kReach of the span from 0 to the lane's component b,
// whichever sign b has; the upper bound is exclusive when b is negative.
bool withinBox(double b, double h)
{
    return b >= 0 ? (-kReach <= h && h <= b + kReach) : (b - kReach <= h && h < kReach);
}

} // namespace

// With 24 systems listed, one more makes 24 + 1 reach kAllSystems and switches the list to all
// systems; a duplicate changes nothing.
void LaneList::add(int star)
{
    if (m_all || std::find(m_stars.begin(), m_stars.end(), star) != m_stars.end())
        return;
    if (static_cast<int>(m_stars.size()) + 1 >= kAllSystems) {
        setAll();
        return;
    }
    m_stars.push_back(star);
}

void LaneList::remove(int star)
{
    if (!m_all)
        std::erase(m_stars, star);
}

// Drops the removed index, shifts larger ones down by one and keeps only those below starCount.
// Example: [2, 5, 7], removing 5 with 7 stars left, gives [2, 6].
void LaneList::renumberAfterRemoval(int removed, int starCount)
{
    if (m_all)
        return;
    std::vector<int> kept;
    for (int s : m_stars) {
        if (s == removed)
            continue;
        const int moved = s > removed ? s - 1 : s;
        if (moved >= 0 && moved < starCount)
            kept.push_back(moved);
    }
    m_stars = std::move(kept);
}

// Positions are taken relative to A. The hole must lie in the lane's bounding box widened by
// kReach; then cross squared over length squared is the squared distance from the hole to line
// A-B. Example: A (0,0), B (100,0), H (50,30): cross = -3000, 9000000 / 10000 = 900 <= 2025, so
// blocked; with H (50,50) the y box test fails first.
bool laneBlocked(double ax, double ay, double bx, double by, double hx, double hy)
{
    const double h[2] = {hx - ax, hy - ay};
    const double b[2] = {bx - ax, by - ay};
    if (!withinBox(b[0], h[0]) || !withinBox(b[1], h[1]))
        return false;
    const double length = b[0] * b[0] + b[1] * b[1];
    // A lane between two systems at the same place is never blocked.
    if (length == 0)
        return false;
    const double cross = h[0] * b[1] - h[1] * b[0];
    return cross * cross / length <= kReach * kReach;
}

void recomputeLanes(SaveImage& image, int a)
{
    const ConstRecordRef<StarRecord> from = record<StarRecord>(std::as_const(image), a);
    if (!StarRecord::inUse(image, a) || isBlackHole(from))
        return;
    // Clearing the whole mask first leaves bits for black holes and unused records at zero; each
    // other end then gets its matching bit through setLane.
    record<StarRecord>(image, a).fill(StarRecord::kBlockedLanes, 0);
    const std::vector<Point> holes = blackHoles(image);
    const Point pa = position(from);
    // Runs over the table's full capacity, not the star count.
    for (int b = 0; b < StarRecord::kLayout.capacity; ++b) {
        const ConstRecordRef<StarRecord> to = record<StarRecord>(std::as_const(image), b);
        if (b == a || !StarRecord::inUse(image, b) || isBlackHole(to))
            continue;
        setLane(image, a, b, blockedByAny(pa, position(to), holes));
    }
}

void recomputeAllLanes(SaveImage& image)
{
    // Everything is freed first, so the early return for no black hole or at most one system
    // leaves every lane free.
    releaseAllLanes(image);
    const std::vector<Point> holes = blackHoles(image);
    std::vector<int> systems;
    for (ConstRecordRef<StarRecord> star : inUse<StarRecord>(std::as_const(image)))
        if (!isBlackHole(star))
            systems.push_back(star.index());
    if (holes.empty() || systems.size() <= 1)
        return;
    // Each pair i < j is tested once; setLane writes both ends.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const Point pa = position(record<StarRecord>(std::as_const(image), systems[i]));
        for (std::size_t j = i + 1; j < systems.size(); ++j) {
            const Point pb = position(record<StarRecord>(std::as_const(image), systems[j]));
            setLane(image, systems[i], systems[j], blockedByAny(pa, pb, holes));
        }
    }
}

void releaseAllLanes(SaveImage& image)
{
    for (RecordRef<StarRecord> star : inUse<StarRecord>(image))
        star.fill(StarRecord::kBlockedLanes, 0);
}

bool hasBlackHole(const SaveImage& image)
{
    for (ConstRecordRef<StarRecord> star : inUse<StarRecord>(image))
        if (isBlackHole(star))
            return true;
    return false;
}

std::vector<LaneRow> laneRows(const SaveImage& image, int a)
{
    std::vector<LaneRow> rows;
    const ConstRecordRef<StarRecord> from = record<StarRecord>(image, a);
    if (!StarRecord::inUse(image, a) || isBlackHole(from))
        return rows;
    const std::vector<Point> holes = blackHoles(image);
    const Point pa = position(from);
    for (int b = 0; b < StarRecord::kLayout.capacity; ++b) {
        const ConstRecordRef<StarRecord> to = record<StarRecord>(image, b);
        if (b == a || !StarRecord::inUse(image, b) || isBlackHole(to))
            continue;
        const bool current = from.bit(StarRecord::kBlockedLanes, b);
        rows.push_back({b, current, blockedByAny(pa, position(to), holes)});
    }
    return rows;
}

void setLaneBits(SaveImage& image, int a, const std::vector<LaneRow>& rows)
{
    if (!StarRecord::inUse(image, a))
        return;
    const RecordRef<StarRecord> from = record<StarRecord>(image, a);
    // Rows naming this system itself are skipped too.
    for (const LaneRow& row : rows)
        if (row.star != a && StarRecord::inUse(image, row.star))
            setLaneBit(from, row.star, row.current);
}

} // namespace kesr::galaxy
