#pragma once

#include "core/SaveImage.h"

namespace kesr::galaxy {

// The rows of the galaxy: the systems first, then the nebulae. The map's hits and
// the galaxy page's list both name elements by these rows.
struct Element {
    enum class Kind { None, Star, Nebula };
    Kind kind = Kind::None;
    int index = -1;
    bool isStar() const { return kind == Kind::Star; }
    bool isNebula() const { return kind == Kind::Nebula; }
};
Element elementOfRow(const SaveImage& image, int row);
int rowCount(const SaveImage& image);
int rowOfNebula(const SaveImage& image, int nebula);

} // namespace kesr::galaxy
