#pragma once

// Where every picture lies in the editor's bitmaps: the artwork generator paints these cells,
// the artwork test checks them, and the map scene and the pages copy from them. Standard
// library only, so the generator and every layer above the map may include it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kesr::art {

struct Cell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Cell&) const = default;
};

struct NamedCell {
    std::string name;
    Cell cell;
};

struct SheetInfo {
    int id = 0;            // resource number of the bitmap (120 is the program icon)
    std::string_view file; // name under resources/art and under :/art
    int width = 0;
    int height = 0;
};

// ---------------------------------------------------------------------------------------------
// 145: the picture across the top of the save-slot chooser.
inline constexpr SheetInfo kChooserPicture{145, "bitmap145.png", 500, 96};

// ---------------------------------------------------------------------------------------------
// 149: galaxy sprite sheet. Every cell is copied opaque onto the map, so cells that land on the
// map have the starfield's base colour around their picture.
inline constexpr SheetInfo kGalaxySheet{149, "bitmap149.png", 490, 134};

inline constexpr Cell kStarfieldTile{0, 0, 103, 87};
inline constexpr Cell kPreviousArrowPressed{0, 87, 35, 21};
inline constexpr Cell kNextArrowPressed{35, 87, 35, 21};
inline constexpr Cell kBlackHole{74, 90, 25, 25};
inline constexpr Cell kLaneBlocked{437, 59, 17, 10};
inline constexpr Cell kLaneFree{437, 70, 17, 10};
inline constexpr Cell kMarkerA{436, 81, 8, 8};  // red ring
inline constexpr Cell kMarkerB{445, 81, 9, 10}; // grey ring
inline constexpr Cell kNextArrow{455, 58, 35, 21};
inline constexpr Cell kPreviousArrow{455, 79, 35, 21};
inline constexpr Cell kTickedBox{455, 102, 15, 12};
inline constexpr Cell kEmptyBox{470, 102, 15, 12};

inline constexpr int kNebulaFormCount = 12;
inline constexpr std::array<Cell, kNebulaFormCount> kNebulaForms{{
    {163, 62, 59, 55},
    {381, 69, 48, 48},
    {230, 0, 65, 60},
    {327, 66, 54, 51},
    {357, 0, 65, 58},
    {422, 0, 68, 58},
    {103, 62, 60, 55},
    {103, 0, 64, 62},
    {222, 62, 52, 55},
    {274, 64, 53, 53},
    {295, 0, 62, 59},
    {167, 0, 63, 60},
}};

inline constexpr int kStarTypeCount = 6; // blue-white, white, yellow, orange, red, brown
inline constexpr int kStarSizeCount = 3; // 0 large, 1 medium, 2 small
inline constexpr std::array<int, kStarSizeCount> kStarCellSize{15, 13, 11};
inline constexpr std::array<int, kStarSizeCount> kStarRowY{119, 119, 108};
inline constexpr std::array<int, kStarSizeCount> kStarFirstX{0, 90, 0};

constexpr Cell starCell(int size, int type)
{
    const auto s = static_cast<std::size_t>(size);
    return {kStarFirstX[s] + kStarCellSize[s] * type, kStarRowY[s], kStarCellSize[s], kStarCellSize[s]};
}

// ---------------------------------------------------------------------------------------------
// 152: planet sprites and the orbit view. List cells sit on white list rows, orbit cells on the
// orbit view's dark background.
inline constexpr SheetInfo kPlanetSheet{152, "bitmap152.png", 366, 166};

inline constexpr int kClimateCount = 10; // toxic, radiated, barren, desert, tundra, ocean, swamp, arid, terran, gaia
inline constexpr int kPlanetSizeCount = 5;
inline constexpr std::array<int, kPlanetSizeCount> kPlanetCellSize{11, 14, 17, 20, 21};
inline constexpr std::array<int, kPlanetSizeCount> kPlanetListRowY{155, 130, 99, 62, 21};
inline constexpr std::array<int, kPlanetSizeCount> kPlanetOrbitRowY{144, 116, 82, 42, 0};

enum class PlanetPlace { List, Orbit };

constexpr Cell planetCell(PlanetPlace place, int size, int climate)
{
    const auto s = static_cast<std::size_t>(size);
    const int side = kPlanetCellSize[s];
    const int y = place == PlanetPlace::List ? kPlanetListRowY[s] : kPlanetOrbitRowY[s];
    return {(9 - climate) * side, y, side, side};
}

inline constexpr Cell kAsteroidBeltList{167, 138, 19, 19};
inline constexpr Cell kGasGiantList{146, 140, 21, 21};
inline constexpr Cell kAsteroidBeltOrbit{167, 119, 19, 19};
inline constexpr Cell kGasGiantOrbit{146, 119, 21, 21};
inline constexpr Cell kSystemStarIcon{175, 87, 20, 20};
inline constexpr Cell kSmallAsteroidIcon{113, 150, 10, 10};
inline constexpr Cell kSmallGasGiantIcon{123, 150, 10, 10};
inline constexpr Cell kSmallPlanetIcon{133, 150, 10, 10};
inline constexpr Cell kOrbitArrowLeft{189, 143, 10, 18};  // drawn left of the planet, points right
inline constexpr Cell kOrbitArrowRight{199, 143, 10, 18}; // drawn right of the texts, points left
inline constexpr Cell kOrbitView{210, 0, 156, 166};
inline constexpr int kOrbitRowTop = 17; // row k of the orbit view starts at 17 + 27 k
inline constexpr int kOrbitRowHeight = 27;

// ---------------------------------------------------------------------------------------------
// 163: race portraits, one strip.
inline constexpr int kRaceCount = 13;
inline constexpr SheetInfo kRaceSheet{163, "bitmap163.png", 58 * kRaceCount, 64};

constexpr Cell racePortraitCell(int race) { return {58 * race, 0, 58, 64}; }

// ---------------------------------------------------------------------------------------------
// 164: leader portraits in columns of four, skill icons in the bottom row.
inline constexpr SheetInfo kLeaderSheet{164, "bitmap164.png", 884, 264};
inline constexpr int kLeaderPortraitCount = 68;
inline constexpr int kSkillIconCount = 27;

constexpr Cell leaderPortraitCell(int portrait) { return {52 * (portrait / 4), 62 * (portrait % 4), 52, 62}; }
constexpr Cell skillIconCell(int icon) { return {16 * icon, 248, 16, 16}; }

// ---------------------------------------------------------------------------------------------
// 168: ship sprites. List pictures sit on white list rows; the map icons land on the map.
inline constexpr SheetInfo kShipSheet{168, "bitmap168.png", 184, 54};
inline constexpr int kFlagColourCount = 8;
inline constexpr int kFirstNonPlayerOwner = 8; // 8 Antaraner, 9 guardian, 10-14 the monsters
inline constexpr int kLastNonPlayerOwner = 14;
inline constexpr int kMapIconStripY = 40;

// A civilization's ship in the list, by the civilization's flag colour 0-7.
constexpr Cell shipSpriteCell(int flagColour) { return {20 * flagColour, 0, 20, 19}; }
// The picture of a non-player owner 8-14 in the list.
constexpr Cell ownerSpriteCell(int owner) { return {26 * (owner - kFirstNonPlayerOwner), 19, 26, 19}; }
// The map icon of colour number n: a civilization's flag colour 0-7 (5 x 5) or the owner 8-14 (6 x 6).
constexpr Cell shipMapIconCell(int colourNumber)
{
    const int side = colourNumber < kFirstNonPlayerOwner ? 5 : 6;
    return {6 * colourNumber, kMapIconStripY, side, side};
}
// Ship statuses with an icon; status 0 (in orbit) has none.
inline constexpr std::array<int, 4> kIconStatuses{1, 2, 4, 6};
constexpr Cell shipStatusIconCell(int statusIndex) { return {100 + 17 * statusIndex, 38, 16, 16}; }

// ---------------------------------------------------------------------------------------------
// 169: spy icons, one per race.
inline constexpr SheetInfo kSpySheet{169, "bitmap169.png", 350, 24};

constexpr Cell spyIconCell(int race) { return {24 * race, 0, 24, 24}; }

// ---------------------------------------------------------------------------------------------
// 120: the program icon; icon120.png is the 256-pixel master, the sized files serve the desktop.
inline constexpr SheetInfo kProgramIcon{120, "icon120.png", 256, 256};
inline constexpr std::array<int, 6> kProgramIconSizes{16, 32, 48, 64, 128, 256};

inline std::string programIconFile(int size) { return "icon120-" + std::to_string(size) + ".png"; }

// ---------------------------------------------------------------------------------------------

inline constexpr std::array<SheetInfo, 8> kSheets{
    kChooserPicture, kGalaxySheet, kPlanetSheet, kRaceSheet, kLeaderSheet, kShipSheet, kSpySheet, kProgramIcon};

// Every cell of a sheet, named for the contact sheet and the test.
inline std::vector<NamedCell> sheetCells(int sheetId)
{
    std::vector<NamedCell> cells;
    const auto add = [&cells](std::string name, Cell cell) { cells.push_back({std::move(name), cell}); };
    const auto num = [](int n) { return std::to_string(n); };
    switch (sheetId) {
    case 145:
        add("picture", {0, 0, kChooserPicture.width, kChooserPicture.height});
        break;
    case 149:
        add("starfield", kStarfieldTile);
        for (int f = 0; f < kNebulaFormCount; ++f)
            add("nebula " + num(f), kNebulaForms[static_cast<std::size_t>(f)]);
        add("prev pressed", kPreviousArrowPressed);
        add("next pressed", kNextArrowPressed);
        add("black hole", kBlackHole);
        for (int s = 0; s < kStarSizeCount; ++s)
            for (int t = 0; t < kStarTypeCount; ++t)
                add("star s" + num(s) + " t" + num(t), starCell(s, t));
        add("lane blocked", kLaneBlocked);
        add("lane free", kLaneFree);
        add("marker A", kMarkerA);
        add("marker B", kMarkerB);
        add("next", kNextArrow);
        add("previous", kPreviousArrow);
        add("ticked", kTickedBox);
        add("empty", kEmptyBox);
        break;
    case 152:
        for (int s = 0; s < kPlanetSizeCount; ++s)
            for (int c = 0; c < kClimateCount; ++c) {
                add("list s" + num(s) + " c" + num(c), planetCell(PlanetPlace::List, s, c));
                add("orbit s" + num(s) + " c" + num(c), planetCell(PlanetPlace::Orbit, s, c));
            }
        add("belt list", kAsteroidBeltList);
        add("giant list", kGasGiantList);
        add("belt orbit", kAsteroidBeltOrbit);
        add("giant orbit", kGasGiantOrbit);
        add("star icon", kSystemStarIcon);
        add("belt icon", kSmallAsteroidIcon);
        add("giant icon", kSmallGasGiantIcon);
        add("planet icon", kSmallPlanetIcon);
        add("arrow L", kOrbitArrowLeft);
        add("arrow R", kOrbitArrowRight);
        add("orbit view", kOrbitView);
        break;
    case 163:
        for (int r = 0; r < kRaceCount; ++r)
            add("race " + num(r), racePortraitCell(r));
        break;
    case 164:
        for (int i = 0; i < kLeaderPortraitCount; ++i)
            add("leader " + num(i), leaderPortraitCell(i));
        for (int k = 0; k < kSkillIconCount; ++k)
            add("skill " + num(k), skillIconCell(k));
        break;
    case 168:
        for (int c = 0; c < kFlagColourCount; ++c)
            add("ship c" + num(c), shipSpriteCell(c));
        for (int o = kFirstNonPlayerOwner; o <= kLastNonPlayerOwner; ++o)
            add("owner " + num(o), ownerSpriteCell(o));
        for (int n = 0; n <= kLastNonPlayerOwner; ++n)
            add("map " + num(n), shipMapIconCell(n));
        for (int i = 0; i < static_cast<int>(kIconStatuses.size()); ++i)
            add("status " + num(kIconStatuses[static_cast<std::size_t>(i)]), shipStatusIconCell(i));
        break;
    case 169:
        for (int r = 0; r < kRaceCount; ++r)
            add("spy " + num(r), spyIconCell(r));
        break;
    case 120:
        add("icon", {0, 0, kProgramIcon.width, kProgramIcon.height});
        break;
    default:
        break;
    }
    return cells;
}

} // namespace kesr::art
