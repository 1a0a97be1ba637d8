#pragma once

#include <cstdint>
#include <span>

#include "core/SaveImage.h"

namespace kesr::research {

// The built-in research tree: nine areas of rows.
struct TreeRow {
    std::int16_t type;  // kBlank, kField, kTechnology, kGroupHeader, kStartingTechnology
    std::int16_t id;    // field id (name text 1605 + id) or technology number (name text 1706 + n)
    std::int32_t value; // a field's cost in RP; a technology's field id
};

inline constexpr std::int16_t kBlank = 0;
inline constexpr std::int16_t kField = 1;
inline constexpr std::int16_t kTechnology = 2;
inline constexpr std::int16_t kGroupHeader = 3;
inline constexpr std::int16_t kStartingTechnology = 4;

inline constexpr int kAreas = 9;         // 0..7 research areas, 8 the extra technologies
inline constexpr int kResearchAreas = 8; // areas with research fields and hyper-advanced steps
inline constexpr int kMaxRows = 61;

std::span<const TreeRow> areaRows(int area);

// Cost in RP of a research field of areas 0..7, 0 when no field has that id.
std::int32_t fieldCost(int fieldId);

inline constexpr int kFirstFieldId = 26; // what a current-field byte of 0 names: no research
inline constexpr int kLastFieldId = 100;

// The row of research field `fieldId` in areas 0..7; area and row -1 for none.
struct FieldPlace {
    int area = -1;
    int row = -1;
};
FieldPlace findField(int fieldId);
// Whether `fieldId` is a research field of areas 0..7.
bool isField(int fieldId);

// A civilization's current research as its record holds it.
struct Current {
    int fieldId = kFirstFieldId; // kFirstFieldId: no current research
    int technology = 0;
};
Current current(const SaveImage& image, int player);

// How a civilization researches the tree: a creative one gets every technology of
// a field, an uncreative one only some.
enum class Creativity { Uncreative, Normal, Creative };
Creativity creativity(const SaveImage& image, int player);
// Creative and uncreative exclude each other.
void setCreativity(SaveImage& image, int player, Creativity creativity);

} // namespace kesr::research
