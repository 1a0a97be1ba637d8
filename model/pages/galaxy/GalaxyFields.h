#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Bytes.h"

namespace kesr {

// Single fields of the image that describe the galaxy as a whole.
namespace galaxy {
inline constexpr std::size_t kSizeClassCopy = 260;  // copy of kSizeClass
inline constexpr std::size_t kSizeFactor = 203748;  // int16; the game uses 10, 15, 20 and 30
inline constexpr std::size_t kSizeClass = 203750;   // 0 up to 10, 1 up to 15, 2 up to 20, 3 up to 30, 4 above
inline constexpr std::size_t kWidth = 203753;       // int16, integer part of factor x 50.6
inline constexpr std::size_t kHeight = 203755;      // int16, factor x 40
inline constexpr std::size_t kNebulae = 203759;     // kMaxNebulae records of NebulaRecord::kSize bytes
inline constexpr std::size_t kNebulaCount = 203779; // byte, nebulae 0..count-1 are in use
inline constexpr std::size_t kSizeFactorCopy = 206994; // int16, second copy of kSizeFactor
inline constexpr int kMaxNebulae = 4;
inline constexpr double kWidthPerFactor = 50.6;
inline constexpr int kHeightPerFactor = 40;
} // namespace galaxy

// One galactic nebula (5 bytes): the top-left corner of its picture and its form.
class NebulaRecord : public RecordView {
public:
    static constexpr std::size_t kSize = 5;
    static constexpr std::size_t kX = 0;     // int16, map units
    static constexpr std::size_t kY = 2;     // int16, map units
    static constexpr std::size_t kForm = 4;  // 0..11
    static constexpr int kForms = 12;

    using RecordView::RecordView;
};

} // namespace kesr
