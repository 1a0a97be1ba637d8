#pragma once

#include <algorithm>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "records/GalaxyRecord.h"
#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"

namespace kesr {

// What is in use in the tables whose records the image counts. Windows may ask
// these; the records' bytes stay behind the operations.

// A star record in use, wherever it stands in the table: its planets, colonies and
// ships are shown and kept.
inline bool isStar(const SaveImage& image, int star) { return StarRecord::inUse(image, star); }
inline bool isBlackHole(const SaveImage& image, int star)
{
    return isStar(image, star) && isBlackHole(record<StarRecord>(image, star));
}

// The stored count of systems, clamped to the table. The table is kept compacted,
// so the galaxy's list shows the records below the count that are in use; the
// galaxy page edits only those.
inline int starCount(const SaveImage& image)
{
    return std::clamp<int>(record<ImageRecord>(image).get(ImageRecord::kStarCount), 0, StarRecord::kLayout.capacity);
}
inline bool isListedStar(const SaveImage& image, int star)
{
    return inRange(star, starCount(image)) && isStar(image, star);
}
inline bool isListedBlackHole(const SaveImage& image, int star)
{
    return isListedStar(image, star) && isBlackHole(record<StarRecord>(image, star));
}

inline int nebulaCount(const SaveImage& image) { return NebulaRecord::count(image); }

// The civilizations of the game: players 0..count-1.
inline int playerCount(const SaveImage& image) { return PlayerRecord::count(image); }
inline bool isPlayer(const SaveImage& image, int player) { return PlayerRecord::inUse(image, player); }

} // namespace kesr
