#pragma once

#include <vector>

#include "core/SaveImage.h"

namespace kesr::galaxy {

// The systems whose star lanes must be worked out again before the page keeps
// its changes: up to 24 star indices, or every system.
class LaneList {
public:
    static constexpr int kAllSystems = 25; // the count that stands for every system

    // Adds a system unless it is listed already or the list stands for all.
    void add(int star);
    // Takes a system out (only while the list names single systems).
    void remove(int star);
    void setAll()
    {
        m_all = true;
        m_stars.clear();
    }
    void clear()
    {
        m_all = false;
        m_stars.clear();
    }
    // Star `removed` left the table and the ones above it moved down by one;
    // entries at or past `starCount` name no system any more.
    void renumberAfterRemoval(int removed, int starCount);

    bool all() const { return m_all; }
    bool empty() const { return !m_all && m_stars.empty(); }
    int count() const { return m_all ? kAllSystems : static_cast<int>(m_stars.size()); }
    const std::vector<int>& stars() const { return m_stars; }

private:
    std::vector<int> m_stars;
    bool m_all = false;
};

// Whether black hole H blocks the lane from A to B (positions in map units).
bool laneBlocked(double ax, double ay, double bx, double by, double hx, double hy);

// Works out the lanes of system `star` against every black hole, keeping the
// bits of both ends alike; nothing for a black hole or a record not in use.
void recomputeLanes(SaveImage& image, int star);
// Works out every lane of the galaxy.
void recomputeAllLanes(SaveImage& image);
// Frees every lane.
void releaseAllLanes(SaveImage& image);

bool hasBlackHole(const SaveImage& image);

// One lane of a system as its lanes dialog shows it: the other end, whether the
// system's bit marks it blocked, and whether the black holes block it now.
struct LaneRow {
    int star = -1;
    bool current = false;
    bool computed = false;
};
// Every other system in use that is not a black hole, in table order; none for
// a black hole or a record not in use.
std::vector<LaneRow> laneRows(const SaveImage& image, int star);
// Writes the rows' current flags into the bits of `star` only; the other ends
// keep theirs. Rows naming no system in use are skipped.
void setLaneBits(SaveImage& image, int star, const std::vector<LaneRow>& rows);

} // namespace kesr::galaxy
