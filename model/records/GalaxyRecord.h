#pragma once

#include <algorithm>
#include <cstdint>

#include "records/Record.h"

namespace kesr {

// The galaxy's single fields. The whole image is its one record, so the fields
// are image offsets: `record<GalaxyRecord>(image).get(GalaxyRecord::kWidth)`.
struct GalaxyRecord : RecordKind<RecordLayout{0, SaveImage::kSize, 1}> {
    static constexpr Field<std::uint8_t> kSizeClassCopy{260};                  // copy of kSizeClass
    static constexpr BoundedField<std::int16_t> kSizeFactor{{203748}, 5, 100}; // the game uses 10, 15, 20, 30
    static constexpr Field<std::uint8_t> kSizeClass{203750}; // 0 up to 10, 1 up to 15, 2 up to 20, 3 up to 30, 4 above
    static constexpr Field<std::int16_t> kWidth{203753};     // integer part of factor x 50.6
    static constexpr Field<std::int16_t> kHeight{203755};
    static constexpr Field<std::uint8_t> kNebulaCount{203779};    // nebulae 0..count-1 are in use
    static constexpr Field<std::int16_t> kSizeFactorCopy{206994}; // second copy of kSizeFactor

    static constexpr double kWidthPerFactor = 50.6;
    static constexpr int kHeightPerFactor = 40;

    // The size class of a factor.
    static constexpr std::uint8_t sizeClass(int factor)
    {
        return factor <= 10 ? 0 : factor <= 15 ? 1 : factor <= 20 ? 2 : factor <= 30 ? 3 : 4;
    }

    static constexpr FieldInfo kFields[] = {
        describe("size_class_copy", kSizeClassCopy, "copy of the size class"),
        describe("size_factor", kSizeFactor, "galaxy size factor; the game uses 10, 15, 20 and 30"),
        describe("size_class", kSizeClass, "0 up to factor 10, 1 up to 15, 2 up to 20, 3 up to 30, 4 above"),
        describe("width", kWidth, "galaxy width in map units, factor x 50.6"),
        describe("height", kHeight, "galaxy height in map units, factor x 40"),
        describe("nebula_count", kNebulaCount, "number of nebulae in use, 0..4"),
        describe("size_factor_copy", kSizeFactorCopy, "second copy of the size factor"),
    };
};

static_assert(fieldsFit<GalaxyRecord>());

// One galactic nebula (5 bytes): the top-left corner of its picture and its form.
// Nebulae 0..count-1 are in use, the count clamped to the four records.
struct NebulaRecord : RecordKind<RecordLayout{203759, 5, 4}> {
    static constexpr Field<std::int16_t> kX{0};
    static constexpr Field<std::int16_t> kY{2};
    static constexpr Field<std::uint8_t> kForm{4};

    static constexpr int kForms = 12;

    static int count(const SaveImage& image)
    {
        return std::clamp<int>(record<GalaxyRecord>(image).get(GalaxyRecord::kNebulaCount), 0, kLayout.capacity);
    }
    static bool inUse(const SaveImage& image, int index) { return index >= 0 && index < count(image); }

    static constexpr FieldInfo kFields[] = {
        describe("x", kX, "X of the picture's top-left corner in map units"),
        describe("y", kY, "Y of the picture's top-left corner in map units"),
        describe("form", kForm, "picture 0..11"),
    };
};

static_assert(fieldsFit<NebulaRecord>());

} // namespace kesr
