/*
 * Checks the galaxy map scene builders against a small save image: the background draw list, star
 * names, civilization highlights, lanes, marker brackets, hit testing, dragging, dropping and
 * marker positions. The Galaxy helper sets the size factor and appends star and nebula records
 * through ImageBuilder, keeping the image's counts in step. Each test then hands the image to one
 * scene function and compares the result with hand-worked pixel numbers. itemsOf pulls one kind of
 * item out of a Scene so the assertions can index lines or labels directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ImageBuilder.h"
#include "galaxy/GalaxyOps.h"
#include "records/GalaxyRecord.h"
#include "map/MapScene.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"

namespace kesr {
namespace {

using namespace galaxy::map;

// A galaxy of `factor` with stars at the given positions (records 0..n-1).
struct Galaxy {
    // Owns the image under test; tests reach through it for players, planets and colonies.
    test::ImageBuilder b;
    // Writes the size factor as a 16-bit value, so a factor outside that range would wrap before
    // the scene code sees it.
    explicit Galaxy(int factor)
    {
        b.fields();
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kSizeFactor, static_cast<std::int16_t>(factor));
    }
    // Appends a star and sets the star count to i + 1, so stars must be added in index order and
    // each call makes its star the last one counted. Size and type are stored as single bytes,
    // which lets tests write values outside the sprite tables.
    int star(int x, int y, int size = 0, int type = 0, std::string_view name = "Sol")
    {
        const int i = b.star(name);
        const RecordRef<StarRecord> s = b.record<StarRecord>(i);
        s.set(StarRecord::kX, static_cast<std::int16_t>(x));
        s.set(StarRecord::kY, static_cast<std::int16_t>(y));
        s.set(StarRecord::kStarSize, static_cast<std::uint8_t>(size));
        s.set(StarRecord::kStarType, static_cast<std::uint8_t>(type));
        b.fields().set(ImageRecord::kStarCount, static_cast<std::int16_t>(i + 1));
        return i;
    }
    // The new nebula's index is the current nebula count, so each call appends one. The count is a
    // single byte, so more than 255 nebulae would wrap.
    int nebula(int x, int y, int form)
    {
        const int k = nebulaCount(b.image());
        const RecordRef<NebulaRecord> n = b.record<NebulaRecord>(k);
        n.set(NebulaRecord::kX, static_cast<std::int16_t>(x));
        n.set(NebulaRecord::kY, static_cast<std::int16_t>(y));
        n.set(NebulaRecord::kForm, static_cast<std::uint8_t>(form));
        record<GalaxyRecord>(b.image()).set(GalaxyRecord::kNebulaCount, static_cast<std::uint8_t>(k + 1));
        return k;
    }
    SaveImage& image() { return b.image(); }
};

// Keeps the scene's order, which the tests rely on when they check lines[0] or sprites.back().
template <class T>
std::vector<T> itemsOf(const Scene& scene)
{
    std::vector<T> items;
    for (const Item& item : scene)
        if (const T* t = std::get_if<T>(&item))
            items.push_back(*t);
    return items;
}

// Each case draws one star alone, so the last sprite in the background is that star.
TEST(MapScene, StarSpritesSitOnTheirScaledPositions)
{
    struct Case {
        const char* what;
        int factor, x, y, size, type;
        Sprite sprite;
    };
    // At factor 20 the scale is 388/1012 across and 269/800 down, so (506, 400) maps to (194,
    // 134.5), truncated to (194, 134). The corner is the centre minus half the sprite: 15 gives
    // (187, 127), 13 gives (188, 128), 11 gives (189, 129) and 25 gives (182, 122). (20, 20) maps
    // to (7, 6), so the top corner is -1. At factor 10 the scale is 388/506 and 269/400, so (506,
    // 400) maps to (388, 269).
    const Case cases[] = {
        {"factor 20, centre, large", 20, 506, 400, 0, 0, {{187, 127}, {0, 119, 15, 15}}},
        {"medium yellow", 20, 506, 400, 1, 2, {{188, 128}, {116, 119, 13, 13}}},
        {"small brown", 20, 506, 400, 2, 5, {{189, 129}, {55, 108, 11, 11}}},
        {"black hole", 20, 506, 400, 0, 6, {{182, 122}, {74, 90, 25, 25}}},
        {"new system at (20, 20)", 20, 20, 20, 0, 0, {{0, -1}, {0, 119, 15, 15}}},
        {"factor 10 bottom right", 10, 506, 400, 0, 0, {{381, 262}, {0, 119, 15, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Galaxy g(c.factor);
        g.star(c.x, c.y, c.size, c.type);
        // ASSERT_FALSE keeps back() from running on an empty vector.
        const std::vector<Sprite> sprites = itemsOf<Sprite>(background(g.image()));
        ASSERT_FALSE(sprites.empty());
        EXPECT_EQ(sprites.back(), c.sprite);
    }
}

TEST(MapScene, BackgroundDrawsStarfieldNebulaeWormholesMarkersThenStars)
{
    Galaxy g(20);
    const int a = g.star(100, 100);
    const int b = g.star(500, 300);
    g.nebula(0, 0, 3);
    record<StarRecord>(g.image(), a).set(StarRecord::kWormhole, static_cast<std::int8_t>(b));
    record<StarRecord>(g.image(), a).set(StarRecord::kMarkerA, 1);
    record<StarRecord>(g.image(), a).set(StarRecord::kMarkerB, 1);
    const Scene scene = background(g.image());
    // 4 x 4 starfield tiles come first.
    ASSERT_GE(scene.size(), 16u);
    EXPECT_EQ(std::get<Sprite>(scene[0]), (Sprite{{0, 0}, art::kStarfieldTile}));
    EXPECT_EQ(std::get<Sprite>(scene[15]), (Sprite{{309, 261}, art::kStarfieldTile}));
    // Item 16 is nebula form 3 drawn at its unscaled-origin pixel (0, 0), ahead of any line or
    // star.
    EXPECT_EQ(std::get<Sprite>(scene[16]), (Sprite{{0, 0}, Cell{327, 66, 54, 51}}));
    // 100 * 388 / 1012 = 38.3, 100 * 269 / 800 = 33.6; 500 -> 191.7, 300 -> 100.8
    EXPECT_EQ(std::get<Line>(scene[17]), (Line{{38, 33}, {191, 100}, kWormholeColour}));
    // Marker A and marker B are drawn at fixed offsets from star a's pixel (38, 33).
    EXPECT_EQ(std::get<Sprite>(scene[18]), (Sprite{{29, 38}, art::kMarkerA}));
    EXPECT_EQ(std::get<Sprite>(scene[19]), (Sprite{{38, 36}, art::kMarkerB}));
    // The 22 items are 16 tiles, one nebula, one wormhole line, two markers and two star sprites.
    EXPECT_EQ(scene.size(), 22u);
}

// Each bad value drops only its own item: the size-7 star, the type-9 star, the form-12 nebula and
// the wormhole to star 100, which does not exist.
TEST(MapScene, CorruptBytesDrawNothingOutsideTheTables)
{
    Galaxy g(20);
    const int a = g.star(100, 100, 7, 0); // size outside the table
    g.star(200, 100, 0, 9);               // type outside the table
    g.nebula(0, 0, 12);                   // form outside the table
    record<StarRecord>(g.image(), a).set(StarRecord::kWormhole, static_cast<std::int8_t>(100));
    EXPECT_EQ(background(g.image()).size(), 16u) << "only the starfield";
}

// Even with these factors, exactly one item beyond the 16 tiles is drawn and one name is produced,
// for a star far outside the normal range.
TEST(MapScene, AFactorOfZeroOrLessStillGivesAFiniteScale)
{
    for (const int factor : {0, -5, -32768}) {
        SCOPED_TRACE(factor);
        Galaxy g(factor);
        g.star(30000, -30000);
        const Geometry geo = geometry(g.image());
        EXPECT_GT(geo.sx, 0);
        EXPECT_LT(geo.sx, 1000);
        EXPECT_EQ(background(g.image()).size(), 17u);
        EXPECT_EQ(names(g.image()).size(), 1u);
    }
}

TEST(MapScene, NamesSitBelowTheStarAndStayAboveTheBottom)
{
    struct Case {
        int factor, x, y;
        double centre;
        int top;
    };
    // The top is the star's pixel row plus 8, unless row + 17 passes 269; in that case it is
    // pinned at 260. Row 134 gives 142 and row 201 gives 209. Row 269 (y 400 at factor 10) and row
    // 255 (y 380) both give 260.
    const Case cases[] = {
        {20, 506, 400, 506 * 388.0 / 1012, 134 + 8},
        {10, 100, 400, 100 * 388.0 / 506, 269 - 17 + 8},
        {10, 100, 380, 100 * 388.0 / 506, 260}, // 255 + 17 > 269 as well
        {10, 100, 300, 100 * 388.0 / 506, 201 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Galaxy g(c.factor);
        g.star(c.x, c.y, 0, 0, "Vega");
        const std::vector<Label> labels = itemsOf<Label>(names(g.image()));
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_DOUBLE_EQ(labels[0].centreX, c.centre);
        EXPECT_EQ(labels[0].top, c.top);
        EXPECT_EQ(labels[0].text(), "Vega");
        EXPECT_EQ(labels[0].colour, kNameColour);
    }
}

TEST(MapScene, HighlightNamesOnlyTheChosenCivilizationsSystemsInItsColour)
{
    Galaxy g(20);
    const int sol = g.star(100, 100, 0, 0, "Sol");
    const int tau = g.star(200, 200, 0, 0, "Tau");
    g.star(300, 300, 0, 0, "Leer");
    // Player 0 is A with flag colour 2 and player 1 is B with flag colour 4. Sol's first colony is
    // B's and its second is A's, Tau has one colony of A's, and Leer has none.
    g.b.player("A");
    g.b.player("B");
    record<PlayerRecord>(g.image(), 0).set(PlayerRecord::kFlagColour, 2);
    record<PlayerRecord>(g.image(), 1).set(PlayerRecord::kFlagColour, 4);
    g.b.colony(1, g.b.planet(sol, 0));
    g.b.colony(0, g.b.planet(sol, 1));
    g.b.colony(0, g.b.planet(tau, 2));

    struct Case {
        int highlighted;
        Decides decides;
        std::vector<std::pair<std::string, Colour>> expected;
    };
    // AnyColony names every system in which the player holds a colony. FirstColony names only
    // systems whose first colony is the player's. For -1, each system is named in the colour of
    // its first colony's owner. -2 and the unknown player 2 name nothing.
    const Case cases[] = {
        {-2, Decides::AnyColony, {}},
        {0, Decides::AnyColony, {{"Sol", {0, 255, 0}}, {"Tau", {0, 255, 0}}}},
        {1, Decides::AnyColony, {{"Sol", {153, 153, 255}}}},
        {-1, Decides::AnyColony, {{"Sol", {153, 153, 255}}, {"Tau", {0, 255, 0}}}}, // the first colony decides
        {2, Decides::AnyColony, {}},                                                // no such player
        // The ships page: Sol's first colony is B's, so A's view names Tau only.
        {0, Decides::FirstColony, {{"Tau", {0, 255, 0}}}},
        {1, Decides::FirstColony, {{"Sol", {153, 153, 255}}}},
        {-1, Decides::FirstColony, {{"Sol", {153, 153, 255}}, {"Tau", {0, 255, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        const std::vector<Label> labels = itemsOf<Label>(highlight(g.image(), c.highlighted, c.decides));
        ASSERT_EQ(labels.size(), c.expected.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].text(), c.expected[i].first);
            EXPECT_EQ(labels[i].colour, c.expected[i].second);
        }
    }
    // The list colour for Sol under player 1 is a darker blue than that player's map highlight.
    // Tau holds no colony of player 1, so it has no list colour.
    EXPECT_EQ(listNameColour(g.image(), sol, 1), (Colour{86, 86, 255}));
    EXPECT_FALSE(listNameColour(g.image(), tau, 1));
    // A flag colour outside the table draws no highlight rather than a wrong one.
    record<PlayerRecord>(g.image(), 1).set(PlayerRecord::kFlagColour, 9);
    // With only two arguments, highlight uses the default rule for deciding which colony counts.
    EXPECT_TRUE(itemsOf<Label>(highlight(g.image(), 1)).empty());
}

TEST(MapScene, LanesAreRedWhenBlockedAndSkipBlackHoles)
{
    Galaxy g(20);
    const int a = g.star(100, 100);
    const int b = g.star(500, 100);
    g.star(300, 100, 0, 6);
    const int c = g.star(100, 500);
    // The blocked-lanes byte is a bit mask indexed by star, so bit 1 blocks the lane from a to b.
    record<StarRecord>(g.image(), a).bytes()[StarRecord::kBlockedLanes.offset] = static_cast<std::uint8_t>(1 << b);
    // Star 2 is a black hole, so only the lanes to b (blocked) and c (free) appear, in star order.
    // c at (100, 500) maps to (38, 168).
    const std::vector<Line> lines = itemsOf<Line>(lanes(g.image(), a));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, kBlockedLaneColour);
    EXPECT_EQ(lines[1].colour, kFreeLaneColour);
    EXPECT_EQ(lines[1].to, (Point{38, 168}));
    EXPECT_TRUE(lanes(g.image(), 2).empty()) << "a black hole has no lanes";
    (void)c;
}

// Each corner bracket is two lines with 2-pixel arms, ending 5 pixels from the centre: the first
// runs from (x-5, y-3) to (x-5, y-5) and then to (x-3, y-5).
TEST(MapScene, MarkerIsFourCornerBrackets)
{
    const std::vector<Line> lines = itemsOf<Line>(marker({50, 60}));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], (Line{{45, 57}, {45, 55}, kMarkerColour}));
    EXPECT_EQ(lines[1], (Line{{45, 55}, {47, 55}, kMarkerColour}));
    EXPECT_EQ(lines[7], (Line{{55, 65}, {53, 65}, kMarkerColour}));
}

TEST(MapScene, HitBoxesReach17PixelsAndTheEarlierStarWins)
{
    Galaxy g(20);
    // The box starts 8 pixels above and left of the pixel centre and covers 18 pixels, so x from
    // 186 to 203 hits while 185 and 205 miss. The second star maps to x 195, so both boxes cover
    // the mouse and row 0 is reported.
    g.star(506, 400); // pixel (194, 134), hit box from (186, 126)
    g.star(510, 400); // overlaps
    struct Case {
        Point mouse;
        int row;
    };
    const Case cases[] = {
        {{194, 134}, 0},
        {{186 + 17, 134}, 0},
        {{186, 126}, 0},
        {{187 + 18, 134}, -1},
        {{185, 134}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse.x);
        const std::optional<Hold> hold = hitTest(g.image(), c.mouse);
        EXPECT_EQ(hold ? hold->row : -1, c.row);
    }
    const Hold hold = *hitTest(g.image(), {194, 134});
    EXPECT_EQ(hold.sprite, (Cell{0, 119, 15, 15}));
    // The held corner equals the hit box corner, (186, 126), which is not the drawn sprite's
    // corner of (187, 127).
    EXPECT_EQ(hold.corner, (Point{186 - 7 + 7, 126 - 7 + 7}));
}

// Rows number the stars first and the nebulae after them, so nebula k is row starCount + k. The
// held cell is a 15x15 piece 24 pixels into form 1's art.
TEST(MapScene, OverlappingNebulaeGiveTheLaterOneAndStarsComeFirst)
{
    Galaxy g(20);
    g.nebula(0, 0, 0);
    g.nebula(10, 10, 1);
    const std::optional<Hold> hold = hitTest(g.image(), {10, 10});
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->row, 1) << "no stars: nebula 1 is row 1";
    EXPECT_EQ(hold->sprite, (Cell{381 + 24, 69 + 24, 15, 15}));
    g.star(20, 20);
    // The star at (20, 20) maps to (7, 6), so its box covers (10, 10) ahead of both nebulae, and
    // nebula 1 becomes row 2.
    EXPECT_EQ(hitTest(g.image(), {10, 10})->row, 0) << "the star is hit before any nebula";
    EXPECT_EQ(hitTest(g.image(), {40, 40})->row, 2);
}

TEST(MapScene, DragNeedsEightPixelsFromTheSpriteCentre)
{
    // For a 15x15 sprite with its corner at (100, 100), distances are measured from (108, 108),
    // and a drag starts once the squared distance reaches 64.
    const Hold hold{0, {0, 119, 15, 15}, {100, 100}}; // centre + 1 at (108, 108)
    EXPECT_FALSE(dragStarts(hold, {108, 108}));
    EXPECT_FALSE(dragStarts(hold, {115, 111})); // 49 + 9 = 58
    EXPECT_TRUE(dragStarts(hold, {116, 108}));  // 64
    EXPECT_TRUE(dragStarts(hold, {100, 100}));
    // The new corner is the mouse minus 8 on each axis, which keeps the sprite under the cursor as
    // the hit box placed it.
    EXPECT_EQ(dragCorner(hold, {50, 60}), (Point{42, 52}));
}

TEST(MapScene, DropsStoreClampedPositionsUpToTheEdgeItself)
{
    struct Case {
        const char* what;
        int factor;
        Point mouse;
        int x, y;
    };
    // Pixels divide back by the scale: 194 / (388/1012) is 506 and 134 / (269/800) is 398.5,
    // truncated to 398. Clamping includes the edge itself: 1012 x 800 at factor 20, 506 x 400 at
    // 10, 759 x 600 at 15 and 1872 x 1480 at 37.
    const Case cases[] = {
        {"inside", 20, {194, 134}, 506, 398},
        {"beyond the right and bottom edges", 20, {500, 400}, 1012, 800},
        {"beyond the left and top edges", 20, {-30, -2}, 0, 0},
        {"factor 10 beyond the edge", 10, {1000, 1000}, 506, 400},
        {"factor 15 beyond the edge", 15, {389, 270}, 759, 600},
        {"factor 37 beyond the edge", 37, {389, 270}, 1872, 1480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Galaxy g(c.factor);
        g.star(1, 1);
        // drop records the moved star's index in this list; the assertion expects exactly star 0.
        galaxy::LaneList lanes;
        EXPECT_TRUE(drop(g.image(), 0, c.mouse, lanes));
        EXPECT_EQ(record<StarRecord>(g.image(), 0).get(StarRecord::kX), c.x);
        EXPECT_EQ(record<StarRecord>(g.image(), 0).get(StarRecord::kY), c.y);
        EXPECT_EQ(lanes.stars(), std::vector<int>{0});
    }
}

TEST(MapScene, ADroppedNebulaIsCentredAndNeverNegative)
{
    Galaxy g(20);
    g.nebula(300, 300, 0); // 59 x 55
    galaxy::LaneList lanes;
    // The mouse is treated as the picture's centre, so half its size (29 and 27) is taken off
    // before scaling back.
    EXPECT_TRUE(drop(g.image(), 0, {100, 100}, lanes));
    // (100 - 29) / (388 / 1012) = 185.2, (100 - 27) / (269 / 800) = 217.1
    EXPECT_EQ(record<NebulaRecord>(g.image(), 0).get(NebulaRecord::kX), 185);
    EXPECT_EQ(record<NebulaRecord>(g.image(), 0).get(NebulaRecord::kY), 217);
    // (3, 3) would give negative coordinates, which are clamped to 0. Moving a nebula records no
    // lanes.
    EXPECT_TRUE(drop(g.image(), 0, {3, 3}, lanes));
    EXPECT_EQ(record<NebulaRecord>(g.image(), 0).get(NebulaRecord::kX), 0);
    EXPECT_EQ(record<NebulaRecord>(g.image(), 0).get(NebulaRecord::kY), 0);
    EXPECT_TRUE(lanes.empty());
}

TEST(MapScene, BlackHoleDropMarksEveryLane)
{
    Galaxy g(20);
    g.star(1, 1, 0, 6);
    galaxy::LaneList lanes;
    // A black hole's drop records every lane, not just its own. Dropping it again on the same spot
    // returns false because nothing changes.
    EXPECT_TRUE(drop(g.image(), 0, {100, 100}, lanes));
    EXPECT_TRUE(lanes.all());
    EXPECT_FALSE(drop(g.image(), 0, {100, 100}, lanes)) << "the same place changes nothing";
}

TEST(MapScene, MarkerOfANebulaIsThePicturesCentre)
{
    Galaxy g(20);
    g.star(506, 400);
    g.nebula(100, 100, 1); // 48 x 48
    // A star's marker sits at its pixel centre, and a nebula's at its scaled position plus half
    // its 48 x 48 picture. Rows past the last nebula, and negative rows, give no position.
    EXPECT_EQ(markerPosition(g.image(), 0), (Point{194, 134}));
    EXPECT_EQ(
        markerPosition(g.image(), 1), (Point{truncate(100 * 388.0 / 1012 + 24), truncate(100 * 269.0 / 800 + 24)}));
    EXPECT_FALSE(markerPosition(g.image(), 2));
    EXPECT_FALSE(markerPosition(g.image(), -1));
}

} // namespace
} // namespace kesr
