#pragma once

#include <cstdint>
#include <span>

namespace kesr::research {

// The built-in research tree: nine areas of rows.
struct TreeRow {
    std::int16_t type;   // kBlank, kField, kTechnology, kGroupHeader, kStartingTechnology
    std::int16_t id;     // field id (name text 1605 + id) or technology number (name text 1706 + n)
    std::int32_t value;  // a field's cost in RP; a technology's field id
};

inline constexpr std::int16_t kBlank = 0;
inline constexpr std::int16_t kField = 1;
inline constexpr std::int16_t kTechnology = 2;
inline constexpr std::int16_t kGroupHeader = 3;
inline constexpr std::int16_t kStartingTechnology = 4;

inline constexpr int kAreas = 9;          // 0..7 research areas, 8 the extra technologies
inline constexpr int kResearchAreas = 8;  // areas with research fields and hyper-advanced steps
inline constexpr int kMaxRows = 61;

std::span<const TreeRow> areaRows(int area);

// Cost in RP of a research field of areas 0..7, 0 when no field has that id.
std::int32_t fieldCost(int fieldId);

} // namespace kesr::research
