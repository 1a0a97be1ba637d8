#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/SaveImage.h"
#include "map/Lanes.h"
#include "map/SheetLayout.h"

// The galaxy map as what is drawn where: sprites of the sheet, lines and names
// at pixel positions of the 388 x 269 map, colours as numbers. A painter turns a
// scene into pixels; everything here is pure.
namespace kesr::galaxy::map {

inline constexpr int kWidth = 388;
inline constexpr int kHeight = 269;
inline constexpr int kSheetWidth = 490;
inline constexpr int kSheetHeight = 134;
inline constexpr int kMarkerSize = 11; // the square under the selection marker
inline constexpr int kNameLift = 17;   // a name keeps this far above the map's bottom
inline constexpr int kNameDrop = 8;

// The highlight the maps share: a player number, or one of these.
inline constexpr int kHighlightColonised = -1; // every colonised system
inline constexpr int kHighlightNone = -2;
inline constexpr int kHighlightUnset = -99; // a save was opened and no page has chosen yet

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kWormholeColour{0, 127, 0};
inline constexpr Colour kNameColour{197, 197, 197};
inline constexpr Colour kMarkerColour{255, 255, 255};
inline constexpr Colour kBlockedLaneColour{255, 0, 0};
inline constexpr Colour kFreeLaneColour{0, 0, 255};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A cell of the galaxy sprite sheet (bitmap 149); art:: names each one.
using Cell = art::Cell;

// The cell of a star of size 0..2 and type 0..5; none outside the tables.
std::optional<Cell> starCell(int size, int type);
// The picture of nebula form 0..11; none outside the table.
std::optional<Cell> nebulaCell(int form);

// A copy of a sheet cell with its top-left at `at`.
struct Sprite {
    Point at;
    Cell cell;
    bool operator==(const Sprite&) const = default;
};
// A one-pixel line from `from` up to, but not including, `to`.
struct Line {
    Point from;
    Point to;
    Colour colour;
    bool operator==(const Line&) const = default;
};
// A name in the small map font, transparent: its left edge lies at `centreX`
// less half its measured width, its top at `top`.
struct Label {
    static constexpr std::size_t kMaxLength = 14;
    double centreX = 0;
    int top = 0;
    std::array<char, kMaxLength + 1> chars{}; // display characters, NUL-terminated
    Colour colour;
    std::string_view text() const
    {
        return {chars.data(), std::min(kMaxLength, std::string_view(chars.data(), chars.size()).find('\0'))};
    }
    bool operator==(const Label&) const = default;
};

using Item = std::variant<Sprite, Line, Label>;
// Items in drawing order; later ones cover earlier ones.
using Scene = std::vector<Item>;

// Map units to pixels for the galaxy's size factor.
struct Geometry {
    double width = 0; // galaxy width in map units
    double height = 0;
    double sx = 0; // pixels per map unit
    double sy = 0;
    // Pixel of a map position, truncated toward zero.
    int px(double x) const;
    int py(double y) const;
};
// A stored factor of 0 or less draws as the smallest galaxy, so the scale is always finite.
Geometry geometry(const SaveImage& image);
// The integer part of a double, held to a range every pixel computation can take.
int truncate(double value);

// The plain map: starfield, nebulae, wormholes, markers and stars.
Scene background(const SaveImage& image);
// The names of every star record, placed as on the named map.
Scene names(const SaveImage& image);
// Which colony of a system decides whether a player's view names it.
enum class Decides { AnyColony, FirstColony };
// The names of the systems colonised by `highlighted` (a player, or
// kHighlightColonised for every colonised system in its first colony's colour);
// nothing for kHighlightNone. The
// galaxy map names a system for a player owning any of its colonies; the ships
// page only when the first colony (in orbit order) is the player's.
Scene highlight(const SaveImage& image, int highlighted, Decides decides = Decides::AnyColony);
// The names of the systems `stars` (records not in use are left out), in `colour`.
Scene systemNames(const SaveImage& image, const std::vector<int>& stars, Colour colour);
// The lanes from `star` to every other system, red when blocked.
Scene lanes(const SaveImage& image, int star);
// The four white corner brackets of the selection marker at `at`.
Scene marker(Point at);

// Where the marker of a list row stands; none for a row without an element.
std::optional<Point> markerPosition(const SaveImage& image, int row);

// The highlight colour of a flag colour on the map and in the galaxy list.
std::optional<Colour> mapHighlightColour(int flagColour);
std::optional<Colour> listHighlightColour(int flagColour);
// The list colour of a star's name while `highlighted` names a player who
// holds a colony in the system; none when the name is drawn in black.
std::optional<Colour> listNameColour(const SaveImage& image, int star, int highlighted);

// ---- the mouse

// What a press on the map takes hold of.
struct Hold {
    int row = -1;
    Cell sprite;  // dragged along under the mouse
    Point corner; // where the sprite was drawn last
};
std::optional<Hold> hitTest(const SaveImage& image, Point mouse);
// How far (squared, in pixels) the mouse must go from where it held something on
// the map before that is dragged.
inline constexpr int kDragDistanceSquared = 64;

// Whether the mouse has gone far enough from the held sprite for a drag.
bool dragStarts(const Hold& hold, Point mouse);
// The mouse held inside the galaxy.
Point clampToGalaxy(const Geometry& g, Point mouse);
// Top-left of the dragged sprite under a clamped mouse position.
Point dragCorner(const Hold& hold, Point clamped);

// Stores the element of `row` where the mouse let go; a moved system's lanes
// are marked. False when nothing changed.
bool drop(SaveImage& image, int row, Point mouse, LaneList& lanes);

} // namespace kesr::galaxy::map
