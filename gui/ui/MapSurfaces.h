#pragma once

#include "ui/Surface.h"

namespace kesr::ui {

// The shared drawing surfaces of the galaxy map: the sprite sheet and the plain,
// named and working maps. They live as long as the program.
struct MapSurfaces {
    static constexpr int kMapWidth = 388;
    static constexpr int kMapHeight = 269;
    static constexpr int kSpriteSheet = 149;

    Surface sprites;
    Surface plain;
    Surface named;
    Surface working;

    void create()
    {
        sprites.loadBitmap(kSpriteSheet, 490, 134);
        plain.create(kMapWidth, kMapHeight);
        named.create(kMapWidth, kMapHeight);
        working.create(kMapWidth, kMapHeight);
    }
};

} // namespace kesr::ui
