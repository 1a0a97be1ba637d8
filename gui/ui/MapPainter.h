#pragma once

#include <QColor>
#include <QRect>

#include "core/SaveImage.h"
#include "map/MapScene.h"
#include "ui/MapSurfaces.h"
#include "ui/Surface.h"

namespace kesr::ui {

// Turns map scenes into pixels on the shared map surfaces, for every page that
// shows the galaxy map. Everything drawn is clipped to the target surface.
QColor toQColor(galaxy::map::Colour colour);
QRect toQRect(const galaxy::map::Cell& cell);

// Draws `scene` onto `target`, taking sprites from the sheet.
void paintScene(Surface& target, const galaxy::map::Scene& scene, const Surface& sheet);

// Brings the plain map (and the named map, with `names`) up to the image, drawing
// only what changed, and copies one of them to the working map.
void renderMapBackground(MapSurfaces& surfaces, const SaveImage& image, bool names);
// The plain map, or the named map brought up to the image's names, as the base the
// working map starts from.
const Surface& mapBase(MapSurfaces& surfaces, const SaveImage& image, bool names);

// What the working map shows over the plain or named map.
struct MapOverlay {
    bool names = false;
    int highlighted = galaxy::map::kHighlightNone;                  // a player or a marker of map/MapScene.h
    int selectedRow = -1;                                           // the row whose marker is drawn, -1 none
    bool showLanes = false;                                         // the lanes of the selected system
    galaxy::map::Decides decides = galaxy::map::Decides::AnyColony; // which colony names a system for a player
};
// The working map in full; returns where the marker's square was saved from
// (empty when no marker is drawn), so that the caller can save those pixels first.
void redrawWorkingMap(
    MapSurfaces& surfaces, const SaveImage& image, const MapOverlay& overlay, Surface* underMarker = nullptr);

// The 11 x 11 square under a marker at `at`.
QRect markerSquare(galaxy::map::Point at);

// The map as a picture of its own, `scale` times as large, for tools without a window.
QImage renderMapPicture(const SaveImage& image, const MapOverlay& overlay, const Surface& sheet, int scale = 1);

} // namespace kesr::ui
