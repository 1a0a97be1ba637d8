/*
 * Turns the save's galaxy into scenes of sprites, lines and labels in pixels, and handles dragging
 * elements on the map. geometry scales map units to pixels from the galaxy's size factor, and the
 * builders that read the save start from it. background pushes starfield tiles, nebulae, wormhole
 * lines, system markers and then stars, in that order; names, highlight and systemNames add
 * labels, lanes adds one system's lane lines. A drag runs hitTest on press, dragStarts and
 * dragCorner while moving, and drop on release, which writes new map units and marks in a LaneList
 * which lanes need recomputing.
 */
#include "map/MapScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Bounded.h"
#include "records/Counts.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "map/MapRows.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"

namespace kesr::galaxy::map {

namespace {

// A star's hit box runs from its pixel minus 8 to its pixel plus 9 on each axis, both ends
// included.
constexpr int kHitReach = 8;
constexpr int kHitSize = 17;
constexpr int kBlackHoleHalf = art::kBlackHole.width / 2;
constexpr double kPixelLimit = 1.0e6;

// Indexed by a player's flag colour, 0 to 7; kListHighlight is the counterpart for list rows.
constexpr std::array<Colour, 8> kMapHighlight{{
    {255, 0, 0},
    {255, 255, 0},
    {0, 255, 0},
    {153, 153, 153},
    {153, 153, 255},
    {192, 127, 0},
    {221, 221, 255},
    {255, 192, 0},
}};
constexpr std::array<Colour, 8> kListHighlight{{
    {255, 0, 0},
    {175, 175, 0},
    {0, 175, 0},
    {169, 169, 169},
    {86, 86, 255},
    {192, 127, 0},
    {221, 221, 255},
    {255, 192, 0},
}};

// The star records the map shows: those in use within the star count.
template <class F>
void forEachStar(const SaveImage& image, F&& f)
{
    const int count = starCount(image);
    for (int i = 0; i < count; ++i)
        if (StarRecord::inUse(image, i))
            f(record<StarRecord>(image, i));
}

Point pixelOf(const Geometry& g, ConstRecordRef<StarRecord> star)
{
    return {g.px(star.get(StarRecord::kX)), g.py(star.get(StarRecord::kY))};
}

// x is scaled without truncation, y is the truncated pixel; a label whose y plus kNameLift would
// pass the galaxy's bottom is moved up to bottom minus kNameLift. The name is copied up to its
// first zero byte, at most Label::kMaxLength bytes.
Label nameLabel(const Geometry& g, ConstRecordRef<StarRecord> star, Colour colour)
{
    const double x = star.get(StarRecord::kX) * g.sx;
    double y = g.py(star.get(StarRecord::kY));
    const double bottom = g.height * g.sy;
    if (bottom < y + kNameLift)
        y = bottom - kNameLift;
    Label label{x, truncate(y + kNameDrop), {}, colour};
    const ConstByteSpan name = star.chars(StarRecord::kName, Label::kMaxLength);
    std::copy(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}), label.chars.begin());
    return label;
}

// The owners of the colonies on the planets of `star`, in orbit order; owners
// outside the player table are left out.
std::vector<int> colonyOwners(const SaveImage& image, ConstRecordRef<StarRecord> star)
{
    std::vector<int> owners;
    for (int orbit = 0; orbit < StarRecord::kOrbits; ++orbit) {
        const int planet = star.get(StarRecord::kPlanetSlots, orbit);
        // Slots outside the planet table, planets without a colony and colony indices outside the
        // colony table are all skipped; a player owning several colonies here appears once per
        // colony.
        if (!inRange(planet, PlanetRecord::kLayout.capacity))
            continue;
        const int colony = record<PlanetRecord>(image, planet).get(PlanetRecord::kColony);
        if (colony == PlanetRecord::kNoColony)
            continue;
        if (!inRange(colony, ColonyRecord::kLayout.capacity))
            continue;
        const int owner = record<ColonyRecord>(image, colony).get(ColonyRecord::kOwner);
        if (inRange(owner, playerCount(image)))
            owners.push_back(owner);
    }
    return owners;
}

int flagColourOf(const SaveImage& image, int player)
{
    return record<PlayerRecord>(image, player).get(PlayerRecord::kFlagColour);
}

} // namespace

int truncate(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -kPixelLimit, kPixelLimit)));
}

int Geometry::px(double x) const { return truncate(x * sx); }

int Geometry::py(double y) const { return truncate(y * sy); }

Geometry geometry(const SaveImage& image)
{
    // A stored factor of 0 or less is taken as 1, so the scales never divide by zero.
    const int factor = std::max<int>(1, record<GalaxyRecord>(image).get(GalaxyRecord::kSizeFactor));
    Geometry g;
    g.width = factor * GalaxyRecord::kWidthPerFactor;
    g.height = static_cast<double>(factor) * GalaxyRecord::kHeightPerFactor;
    g.sx = kWidth / g.width;
    g.sy = kHeight / g.height;
    return g;
}

std::optional<Cell> starCell(int size, int type)
{
    if (!inRange(size, StarRecord::kStarSizes) || !inRange(type, StarRecord::kStarTypes))
        return std::nullopt;
    return art::starCell(size, type);
}

std::optional<Cell> nebulaCell(int form)
{
    if (!inRange(form, art::kNebulaFormCount))
        return std::nullopt;
    return art::kNebulaForms[static_cast<std::size_t>(form)];
}

Scene background(const SaveImage& image)
{
    const Geometry g = geometry(image);
    Scene scene;
    // Tiles step from 0 by the tile size until they pass kWidth and kHeight, so the last row and
    // column may overhang the edge.
    for (int x = 0; x < kWidth; x += art::kStarfieldTile.width)
        for (int y = 0; y < kHeight; y += art::kStarfieldTile.height)
            scene.push_back(Sprite{{x, y}, art::kStarfieldTile});

    // A nebula's stored position is its sprite's top-left corner; an unknown form draws nothing.
    for (int k = 0; k < nebulaCount(image); ++k) {
        const ConstRecordRef<NebulaRecord> nebula = record<NebulaRecord>(image, k);
        if (const std::optional<Cell> cell = nebulaCell(nebula.get(NebulaRecord::kForm)))
            scene.push_back(Sprite{{g.px(nebula.get(NebulaRecord::kX)), g.py(nebula.get(NebulaRecord::kY))}, *cell});
    }

    forEachStar(image, [&](ConstRecordRef<StarRecord> star) {
        // The partner must be a system in use below the star count; a pair naming each other gets
        // a line from each end.
        const int partner = star.get(StarRecord::kWormhole);
        if (partner == StarRecord::kNoPartner || !inRange(partner, starCount(image))
            || !StarRecord::inUse(image, partner))
            return;
        scene.push_back(Line{pixelOf(g, star), pixelOf(g, record<StarRecord>(image, partner)), kWormholeColour});
    });

    forEachStar(image, [&](ConstRecordRef<StarRecord> star) {
        if (isBlackHole(star))
            return;
        const Point p = pixelOf(g, star);
        // Marker A sits at (-9, +5) from the star's pixel, marker B at (0, +3).
        const int x = p.x - 9;
        const int y = p.y + 5;
        if (star.get(StarRecord::kMarkerA) != 0)
            scene.push_back(Sprite{{x, y}, art::kMarkerA});
        if (star.get(StarRecord::kMarkerB) != 0)
            scene.push_back(Sprite{{x + 9, y - 2}, art::kMarkerB});
    });

    forEachStar(image, [&](ConstRecordRef<StarRecord> star) {
        const Point p = pixelOf(g, star);
        // Black holes and stars are centred on their pixel by taking off half the sprite size.
        if (isBlackHole(star)) {
            scene.push_back(Sprite{{p.x - kBlackHoleHalf, p.y - kBlackHoleHalf}, art::kBlackHole});
            return;
        }
        const int size = star.get(StarRecord::kStarSize);
        if (const std::optional<Cell> cell = starCell(size, star.get(StarRecord::kStarType))) {
            const int half = art::kStarCellSize[static_cast<std::size_t>(size)] / 2;
            scene.push_back(Sprite{{p.x - half, p.y - half}, *cell});
        }
    });
    return scene;
}

Scene names(const SaveImage& image)
{
    const Geometry g = geometry(image);
    Scene scene;
    forEachStar(image, [&](ConstRecordRef<StarRecord> star) { scene.push_back(nameLabel(g, star, kNameColour)); });
    return scene;
}

Scene highlight(const SaveImage& image, int highlighted, Decides decides)
{
    Scene scene;
    // Values below kHighlightColonised and players outside the player table give an empty scene.
    if (highlighted < kHighlightColonised || highlighted >= playerCount(image))
        return scene;
    const Geometry g = geometry(image);
    forEachStar(image, [&](ConstRecordRef<StarRecord> star) {
        const std::vector<int> owners = colonyOwners(image, star);
        // kHighlightColonised colours by the first colony's owner, FirstColony needs the first
        // colony to be the highlighted player's, AnyColony accepts any of that player's colonies.
        // A flag colour outside the table draws no label.
        int owner = -1;
        if (highlighted == kHighlightColonised && !owners.empty())
            owner = owners.front();
        else if (highlighted >= 0 && decides == Decides::FirstColony && !owners.empty()
            && owners.front() == highlighted)
            owner = highlighted;
        else if (highlighted >= 0 && decides == Decides::AnyColony
            && std::find(owners.begin(), owners.end(), highlighted) != owners.end())
            owner = highlighted;
        if (owner < 0)
            return;
        if (const std::optional<Colour> colour = mapHighlightColour(flagColourOf(image, owner)))
            scene.push_back(nameLabel(g, star, *colour));
    });
    return scene;
}

Scene systemNames(const SaveImage& image, const std::vector<int>& stars, Colour colour)
{
    const Geometry g = geometry(image);
    Scene scene;
    for (const int star : stars)
        if (inRange(star, starCount(image)) && StarRecord::inUse(image, star))
            scene.push_back(nameLabel(g, record<StarRecord>(image, star), colour));
    return scene;
}

Scene lanes(const SaveImage& image, int star)
{
    Scene scene;
    if (!inRange(star, starCount(image)) || !StarRecord::inUse(image, star))
        return scene;
    const ConstRecordRef<StarRecord> a = record<StarRecord>(image, star);
    if (isBlackHole(a))
        return scene;
    const Geometry g = geometry(image);
    // One line to each other system that is not a black hole, coloured by this system's own bit
    // only.
    forEachStar(image, [&](ConstRecordRef<StarRecord> b) {
        const int j = b.index();
        if (j == star || isBlackHole(b))
            return;
        const bool blocked = a.bit(StarRecord::kBlockedLanes, j);
        scene.push_back(Line{pixelOf(g, a), pixelOf(g, b), blocked ? kBlockedLaneColour : kFreeLaneColour});
    });
    return scene;
}

Scene marker(Point at)
{
    Scene scene;
    // An L-shaped bracket at each corner of a 10 by 10 box: for dx = dy = 1 the corner is (x+5,
    // y+5), with arms to (x+5, y+3) and (x+3, y+5).
    for (const int dx : {-1, 1}) {
        for (const int dy : {-1, 1}) {
            const Point corner{at.x + 5 * dx, at.y + 5 * dy};
            scene.push_back(Line{{at.x + 5 * dx, at.y + 3 * dy}, corner, kMarkerColour});
            scene.push_back(Line{corner, {at.x + 3 * dx, at.y + 5 * dy}, kMarkerColour});
        }
    }
    return scene;
}

std::optional<Point> markerPosition(const SaveImage& image, int row)
{
    const Element element = elementOfRow(image, row);
    const Geometry g = geometry(image);
    if (element.isStar()) {
        if (!StarRecord::inUse(image, element.index))
            return std::nullopt;
        return pixelOf(g, record<StarRecord>(image, element.index));
    }
    if (element.isNebula()) {
        const ConstRecordRef<NebulaRecord> nebula = record<NebulaRecord>(image, element.index);
        // A nebula's marker sits at its scaled position plus half its sprite, truncated once: the
        // centre of the drawn sprite.
        const Cell cell = nebulaCell(nebula.get(NebulaRecord::kForm)).value_or(Cell{});
        return Point{truncate(g.sx * nebula.get(NebulaRecord::kX) + cell.width / 2),
            truncate(g.sy * nebula.get(NebulaRecord::kY) + cell.height / 2)};
    }
    return std::nullopt;
}

std::optional<Colour> mapHighlightColour(int flagColour)
{
    if (!inRange(flagColour, static_cast<int>(kMapHighlight.size())))
        return std::nullopt;
    return kMapHighlight[static_cast<std::size_t>(flagColour)];
}

std::optional<Colour> listHighlightColour(int flagColour)
{
    if (!inRange(flagColour, static_cast<int>(kListHighlight.size())))
        return std::nullopt;
    return kListHighlight[static_cast<std::size_t>(flagColour)];
}

// Unlike highlight, any colony of the player at the star counts, and the colour comes from the
// list table.
std::optional<Colour> listNameColour(const SaveImage& image, int star, int highlighted)
{
    if (!inRange(highlighted, playerCount(image)) || !inRange(star, starCount(image))
        || !StarRecord::inUse(image, star))
        return std::nullopt;
    const std::vector<int> owners = colonyOwners(image, record<StarRecord>(image, star));
    if (std::find(owners.begin(), owners.end(), highlighted) == owners.end())
        return std::nullopt;
    return listHighlightColour(flagColourOf(image, highlighted));
}

std::optional<Hold> hitTest(const SaveImage& image, Point mouse)
{
    const Geometry g = geometry(image);
    std::optional<Hold> hold;
    // Stars are tried first in table order and the first hit wins, so a star hit always beats a
    // nebula under it.
    forEachStar(image, [&](ConstRecordRef<StarRecord> star) {
        if (hold)
            return;
        const Point p = pixelOf(g, star);
        const int x0 = p.x - kHitReach;
        const int y0 = p.y - kHitReach;
        if (mouse.x < x0 || mouse.x > x0 + kHitSize || mouse.y < y0 || mouse.y > y0 + kHitSize)
            return;
        // A star outside the sprite tables is dragged as a large blue-white one.
        const Cell cell = isBlackHole(star)
            ? art::kBlackHole
            : starCell(star.get(StarRecord::kStarSize), star.get(StarRecord::kStarType)).value_or(*starCell(0, 0));
        hold = Hold{star.index(), cell, {x0 - cell.width / 2 + 7, y0 - cell.width / 2 + 7}};
    });
    if (hold)
        return hold;
    // Overlapping nebulae: the last one in the table wins.
    for (int k = 0; k < nebulaCount(image); ++k) {
        const ConstRecordRef<NebulaRecord> nebula = record<NebulaRecord>(image, k);
        const std::optional<Cell> cell = nebulaCell(nebula.get(NebulaRecord::kForm));
        if (!cell)
            continue;
        const int x0 = g.px(nebula.get(NebulaRecord::kX));
        const int y0 = g.py(nebula.get(NebulaRecord::kY));
        if (mouse.x < x0 || mouse.x > x0 + cell->width || mouse.y < y0 || mouse.y > y0 + cell->height)
            continue;
        // A nebula is dragged as a 15 by 15 cell placed at the centre of its sprite, with the hold
        // corner at the nebula's top-left pixel.
        const Cell sprite{cell->x + cell->width / 2, cell->y + cell->height / 2, 15, 15};
        hold = Hold{rowOfNebula(image, k), sprite, {x0, y0}};
    }
    return hold;
}

// Measures from the sprite's centre, corner plus half its width plus 1, to the mouse; dragCorner
// inverts this, so the centre follows the clamped mouse.
bool dragStarts(const Hold& hold, Point mouse)
{
    const int s = hold.sprite.width;
    const int dx = hold.corner.x + s / 2 - mouse.x + 1;
    const int dy = hold.corner.y + s / 2 - mouse.y + 1;
    return dx * dx + dy * dy >= kDragDistanceSquared;
}

// Compares in map units by dividing by the scale, snapping a pixel before the galaxy to 0 and one
// past its far edge to that edge's pixel.
Point clampToGalaxy(const Geometry& g, Point mouse)
{
    Point p = mouse;
    if (p.x / g.sx < 0)
        p.x = 0;
    if (p.x / g.sx > g.width)
        p.x = truncate(g.width * g.sx);
    if (p.y / g.sy < 0)
        p.y = 0;
    if (p.y / g.sy > g.height)
        p.y = truncate(g.height * g.sy);
    return p;
}

Point dragCorner(const Hold& hold, Point clamped)
{
    const int s = hold.sprite.width;
    return {clamped.x - s / 2 - 1, clamped.y - s / 2 - 1};
}

bool drop(SaveImage& image, int row, Point mouse, LaneList& lanes)
{
    const Geometry g = geometry(image);
    // Clamped in map units, so that a drop beyond the edge stores the edge itself
    // and not the unit a rounded pixel falls short of it.
    auto unit = [](double value, double limit) {
        const double top = std::min(std::trunc(limit), 32767.0);
        // The 1e-9 keeps a quotient a hair below a whole unit from dropping to the unit below; the
        // cap at 32767 keeps the result within the 16-bit field.
        return static_cast<std::int16_t>(std::clamp(std::trunc(std::clamp(value, 0.0, limit) + 1e-9), 0.0, top));
    };
    const Element element = elementOfRow(image, row);
    if (element.isStar()) {
        if (!StarRecord::inUse(image, element.index))
            return false;
        const RecordRef<StarRecord> star = record<StarRecord>(image, element.index);
        const std::int16_t x = unit(mouse.x / g.sx, g.width);
        const std::int16_t y = unit(mouse.y / g.sy, g.height);
        // An unchanged position returns false and marks nothing for lane work.
        if (x == star.get(StarRecord::kX) && y == star.get(StarRecord::kY))
            return false;
        star.set(StarRecord::kX, x);
        star.set(StarRecord::kY, y);
        // A moved black hole can block or free any lane, so all systems are marked; any other
        // system changes only its own lanes.
        if (isBlackHole(star))
            lanes.setAll();
        else
            lanes.add(element.index);
        return true;
    }
    if (element.isNebula()) {
        const RecordRef<NebulaRecord> nebula = record<NebulaRecord>(image, element.index);
        const Cell cell = nebulaCell(nebula.get(NebulaRecord::kForm)).value_or(Cell{});
        const Point p = clampToGalaxy(g, mouse);
        // Half the sprite is taken off so the stored top-left corner keeps the nebula centred on
        // the mouse; a negative result is clamped to 0 by unit.
        const std::int16_t x = unit((p.x - cell.width / 2) / g.sx, g.width);
        const std::int16_t y = unit((p.y - cell.height / 2) / g.sy, g.height);
        if (x == nebula.get(NebulaRecord::kX) && y == nebula.get(NebulaRecord::kY))
            return false;
        nebula.set(NebulaRecord::kX, x);
        nebula.set(NebulaRecord::kY, y);
        return true;
    }
    return false;
}

} // namespace kesr::galaxy::map
