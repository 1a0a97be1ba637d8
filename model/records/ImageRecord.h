#pragma once

#include <cstdint>

#include "records/Record.h"

namespace kesr {

// The single fields of the image outside the record tables. The whole image is
// its one record, so its fields are image offsets:
// `record<ImageRecord>(image).get(ImageRecord::kStarDate)`.
struct ImageRecord : RecordKind<RecordLayout{0, SaveImage::kSize, 1}> {
    static constexpr Field<std::uint8_t> kFormat{SaveImage::kFormatOffset}; // kSaveFormat in a save the game wrote
    static constexpr Name kSaveName{4, 36};                                 // game characters, NUL-terminated
    static constexpr Field<std::int32_t> kStarDate{41};
    static constexpr Field<std::int16_t> kColonyCount{603};
    static constexpr Field<std::int16_t> kPlanetCount{90855}; // rewritten by the planet compaction
    static constexpr Field<std::int16_t> kStarCount{96977};   // rewritten by the star compaction
    static constexpr Field<std::int16_t> kPlayerCount{109068};

    static constexpr std::uint8_t kSaveFormat = SaveImage::kSaveFormat;
    static constexpr std::int32_t kFirstStarDate = 34999; // turn = star date value - this

    static constexpr FieldInfo kFields[] = {
        describe("format", kFormat, "format byte, 224 in a save of the game"),
        describe("save_name", kSaveName, "name of the save, 36 characters"),
        describe("star_date", kStarDate, "star date times ten; the turn is this minus 34999"),
        describe("colony_count", kColonyCount, "number of colonies"),
        describe("planet_count", kPlanetCount, "number of planet records in use"),
        describe("star_count", kStarCount, "number of star records in use"),
        describe("player_count", kPlayerCount, "number of civilizations in the game"),
    };
};

static_assert(fieldsFit<ImageRecord>());

} // namespace kesr
