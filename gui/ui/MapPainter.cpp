/*
 * Draws the galaxy map in three layers: a plain map painted from the save's background scene, a
 * named map copied from the plain one with name labels added, and a working map copied from either
 * of them with highlights, lanes and the selection marker on top. The plain and named layers each
 * keep the scene they were last painted from and are repainted only when a newly built scene
 * differs, so most redraws cost just the overlay. Repainting the plain map marks the named map
 * stale, because it is a copy of the plain one.
 */
#include "ui/MapPainter.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include <QImage>

#include "map/MapRows.h"
#include "ui/Texts.h"

namespace kesr::ui {

namespace map = galaxy::map;

QColor toQColor(map::Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

QRect toQRect(const map::Cell& cell) { return QRect(cell.x, cell.y, cell.width, cell.height); }

// Sprites are copied with their colour key from the sheet cell; lines are drawn directly; texts
// are converted from Windows-1252 and shifted left by half their measured width, so a 40-pixel
// name with centreX 100 gets 80 passed through map::truncate.
void paintScene(Surface& target, const map::Scene& scene, const Surface& sheet)
{
    const QFont font = Surface::nameFont();
    for (const map::Item& item : scene) {
        std::visit(
            [&](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, map::Sprite>) {
                    target.blitKeyed({it.at.x, it.at.y}, sheet, toQRect(it.cell));
                } else if constexpr (std::is_same_v<T, map::Line>) {
                    target.line({it.from.x, it.from.y}, {it.to.x, it.to.y}, toQColor(it.colour));
                } else {
                    const QString text = fromCp1252(it.text());
                    const int half = Surface::measure(text, font).width() / 2;
                    target.text({map::truncate(it.centreX - half), it.top}, text, toQColor(it.colour), font);
                }
            },
            item);
    }
}

namespace {

// Draws the plain map when it was never drawn or was released; with `compare`, also
// when the map of the save no longer matches what it shows.
void drawPlain(MapSurfaces& surfaces, const SaveImage& image, bool compare)
{
    // When the sprite sheet already exists, only the plain map is made; otherwise create() loads
    // the sheet, makes the plain and working maps and clears both drawn flags.
    if (!surfaces.plain.isCreated()) {
        if (surfaces.sprites.isCreated())
            surfaces.plain.create(MapSurfaces::kMapWidth, MapSurfaces::kMapHeight);
        else
            surfaces.create();
    }
    // Without `compare`, an already drawn plain map is used as it stands, without even building
    // its scene.
    if (surfaces.plainDrawn && !compare)
        return;
    map::Scene scene = map::background(image);
    if (!surfaces.plainDrawn || scene != surfaces.plainScene) {
        surfaces.plain.fill(Qt::black);
        paintScene(surfaces.plain, scene, surfaces.sprites);
        surfaces.plainScene = std::move(scene);
        surfaces.plainDrawn = true;
        // The named map began as a copy of the old plain map, so it has to be rebuilt.
        surfaces.namedDrawn = false;
    }
}

} // namespace

void renderMapBackground(MapSurfaces& surfaces, const SaveImage& image, bool names)
{
    // Comparing here picks up background changes in the save; mapBase then skips that comparison
    // because the plain map is already current.
    drawPlain(surfaces, image, true);
    surfaces.working = mapBase(surfaces, image, names);
}

const Surface& mapBase(MapSurfaces& surfaces, const SaveImage& image, bool names)
{
    drawPlain(surfaces, image, false);
    if (!names)
        return surfaces.plain;
    map::Scene scene = map::names(image);
    if (!surfaces.namedDrawn || scene != surfaces.namesScene) {
        // The named map restarts from the current plain map, so old labels never stay behind; with
        // names off, the named map is left untouched.
        surfaces.named = surfaces.plain;
        paintScene(surfaces.named, scene, surfaces.sprites);
        surfaces.namesScene = std::move(scene);
        surfaces.namedDrawn = true;
    }
    return surfaces.named;
}

// The square starts five pixels up and to the left of the point.
QRect markerSquare(map::Point at) { return QRect(at.x - 5, at.y - 5, map::kMarkerSize, map::kMarkerSize); }

void redrawWorkingMap(MapSurfaces& surfaces, const SaveImage& image, const MapOverlay& overlay, Surface* underMarker)
{
    surfaces.working = mapBase(surfaces, image, overlay.names);
    paintScene(surfaces.working, map::highlight(image, overlay.highlighted, overlay.decides), surfaces.sprites);
    // Without a marker position, the working map shows the highlights only: no lanes and no
    // marker.
    const std::optional<map::Point> at = map::markerPosition(image, overlay.selectedRow);
    if (!at)
        return;
    // The pixels are saved before the lanes and the marker are drawn, so they hold only the map
    // and the highlights.
    if (underMarker)
        underMarker->createFrom(surfaces.working, markerSquare(*at));
    if (overlay.showLanes) {
        const galaxy::Element element = galaxy::elementOfRow(image, overlay.selectedRow);
        // Lanes are drawn only when the selected row is a star.
        if (element.isStar())
            paintScene(surfaces.working, map::lanes(image, element.index), surfaces.sprites);
    }
    paintScene(surfaces.working, map::marker(*at), surfaces.sprites);
}

QImage renderMapPicture(const SaveImage& image, const MapOverlay& overlay, const Surface& sheet, int scale)
{
    // The surfaces are local, and the plain map is created before rendering, so drawPlain never
    // calls create() and the given sheet is used as it is.
    MapSurfaces surfaces;
    surfaces.sprites = sheet;
    surfaces.plain.create(MapSurfaces::kMapWidth, MapSurfaces::kMapHeight);
    renderMapBackground(surfaces, image, overlay.names);
    redrawWorkingMap(surfaces, image, overlay);
    const QImage& picture = surfaces.working.image();
    // Scale 1 or less returns the map unscaled; scale 3 turns 388 x 269 into 1164 x 807, with each
    // pixel repeated rather than smoothed.
    if (scale <= 1)
        return picture;
    return picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace kesr::ui
