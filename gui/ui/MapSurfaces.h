#pragma once

#include "map/MapScene.h"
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
    Surface named; // drawn when a map first shows names
    Surface working;

    // What the plain and the named map show: they are drawn again only when that
    // changes, so that a page or a frame that redraws the map pays for the overlay alone.
    galaxy::map::Scene plainScene;
    galaxy::map::Scene namesScene;
    bool plainDrawn = false;
    bool namedDrawn = false;

    void create()
    {
        sprites.loadBitmap(kSpriteSheet, 490, 134);
        plain.create(kMapWidth, kMapHeight);
        named.release();
        working.create(kMapWidth, kMapHeight);
        plainDrawn = false;
        namedDrawn = false;
    }
    // Frees the plain and the named map while no page shows the galaxy: they are
    // drawn again from the save when a page next needs them. The working map stays,
    // as the last page left it.
    void releaseBases()
    {
        plain.release();
        named.release();
        plainScene.clear();
        namesScene.clear();
        plainDrawn = false;
        namedDrawn = false;
    }
};

} // namespace kesr::ui
