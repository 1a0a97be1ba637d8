#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Bytes.h"
#include "core/SaveImage.h"
#include "records/PlayerRecord.h"
#include "records/LeaderRecord.h"

namespace kesr {

// Exchange files (*.kse): the leader table and the player table of one save.
namespace exchange {
inline constexpr std::uint8_t kId[9] = {0, 255, 0, 75, 69, 83, 0, 255, 0};
inline constexpr std::size_t kLengthField = 9;
inline constexpr std::size_t kLeaders = 13;
inline constexpr std::size_t kLeaderTableSize
    = LeaderRecord::kSize * static_cast<std::size_t>(LeaderRecord::kLayout.capacity);
inline constexpr std::size_t kPlayerCount = 3966;
inline constexpr std::size_t kPlayers = 3968;
inline constexpr std::size_t kPlayerTableSize
    = PlayerRecord::kSize * static_cast<std::size_t>(PlayerRecord::kLayout.capacity);
inline constexpr std::size_t kFileSize = kPlayers + kPlayerTableSize; // 33992
} // namespace exchange

// The bytes of an exchange file for the image as it stands (names in display form).
std::vector<std::uint8_t> exportExchange(const SaveImage& image);

struct ImportChoice {
    bool leaders = true;
    bool civilizations = true;
    bool abilities = true;
    bool research = true;
};

enum class ImportResult { Imported, BadId, BadSize };

// Copies the chosen parts of an exchange file into the image. The file is
// checked before any byte is copied; a part the file is too short to hold
// completely is not imported, so no byte that is not in the file reaches the image.
ImportResult importExchange(SaveImage& image, ConstByteSpan file, const ImportChoice& choice);

// How many records an import of `file` would overwrite: the leader records and the
// player records (for any of the three player parts); 0 for a part not chosen or
// one the file is too short to hold.
struct ImportExtent {
    int leaders = 0;
    int players = 0;
};
ImportExtent importExtent(const SaveImage& image, ConstByteSpan file, const ImportChoice& choice);

// Gives every player record a flag colour of its own where a free one exists:
// the first holder of a colour keeps it, later ones get the smallest colour no
// record holds. Colours above 7 are left alone.
void makeFlagColoursUnique(SaveImage& image);

} // namespace kesr
