// Bitmap 152: planets of every size and climate (list and orbit-view versions), asteroid belts,
// gas giants, the small kind icons, the orbit arrows and the orbit view's background.

#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Paint.h"
#include "Sheets.h"

namespace kesr::art {

namespace {

// Angles in this file are in radians: asteroid positions take a full turn of 2 × kPi, and the star
// icon steps by kPi / 12, which is 15 degrees.
constexpr double kPi = 3.14159265358979323846;

// Pairs a climate's albedo function, which paintSphere calls with a unit normal, with the sphere
// style that goes with it; climateLook fills one for each climate index.
struct ClimateLook {
    std::function<QColor(double, double, double)> surface;
    SphereStyle style;
};

// Computes an Earth-like albedo from one 3D fbm height taken at the normal. Heights below sea are
// water, growing darker towards n = 0; a band 0.03 above sea is shore; higher ground blends from
// land towards high. Polar ice is then laid over it wherever |y| passes ice. When cloud is below
// 1, a separate cloud noise whitens the result. An ice value of 2.0 never produces caps, because a
// unit normal's |y| never exceeds 1.
QColor terrain(double x, double y, double z, std::uint32_t seed, double sea, const QColor& ocean, const QColor& shore,
    const QColor& land, const QColor& high, double ice, double cloud)
{
    // The constant offsets move the sphere to another part of the noise field, and five octaves
    // give coastlines finer detail than the default four.
    const double n = fbm3(x * 1.9 + 3, y * 1.9 + 5, z * 1.9 + 7, seed, 5);
    QColor c;
    // A worked example with sea 0.5: n 0.3 gives t 0.6 between the darkened and the full ocean
    // colour, and n 0.51 falls in the shore band. n 0.6 gives a land-to-high t of (0.1 / 0.5) ×
    // 2.2 = 0.44, and this t passes 1 from about n 0.73 upwards.
    if (n < sea)
        c = mix(ocean.darker(130), ocean, n / sea);
    else if (n < sea + 0.03)
        c = shore;
    else
        c = mix(land, high, (n - sea) / (1.0 - sea) * 2.2);
    // Ice fades in over 0.08 of |y| beyond the threshold. With ice 0.82, for example, the surface
    // turns fully white from |y| 0.90.
    if (std::abs(y) > ice)
        c = mix(c, QColor(240, 245, 255), smoothstep(ice, ice + 0.08, std::abs(y)));
    if (cloud < 1.0) {
        // y is scaled by 4.0 against 2.6 for x and z, so cloud features are squeezed vertically
        // into horizontal streaks. Using seed + 50 keeps the cloud pattern independent of the
        // terrain.
        const double cl = fbm3(x * 2.6 + 11, y * 4.0, z * 2.6, seed + 50, 4);
        // The cloud weight is capped at 0.85, so some of the surface colour still shows through
        // even under full cover.
        c = mix(c, QColor(250, 252, 255), smoothstep(cloud, cloud + 0.12, cl) * 0.85);
    }
    return c;
}

// Builds the look for a climate index. Cases 0 to 8 each have their own look, and every other
// value, including 9, falls through to the gaia default. The seed is 15200 + climate × 7 (15221
// for desert), so each climate gets different noise that still repeats from run to run. Any style
// field a case does not set keeps SphereStyle's default: no specular, no atmosphere and ambient
// 0.12.
ClimateLook climateLook(int climate)
{
    const auto seed = static_cast<std::uint32_t>(15200 + climate * 7);
    ClimateLook look;
    switch (climate) {
    case 0: // toxic: sickly swirling clouds
        look.surface = [seed](double x, double y, double z) {
            // The inner fbm shifts the y sample by up to 2.5, which bends the bands into swirls.
            // The factor 1.3 and offset −0.15 then stretch the contrast of the blend.
            const double n = fbm3(x * 1.5, y * 5.0 + fbm3(x * 2, y * 2, z * 2, seed + 1, 3) * 2.5, z * 1.5, seed, 4);
            return mix(QColor(95, 110, 20), QColor(205, 215, 70), n * 1.3 - 0.15);
        };
        look.style.atmosphere = QColor(190, 230, 60, 150);
        break;
    case 1: // radiated: violet crust with glowing fissures
        look.surface = [seed](double x, double y, double z) {
            const double n = fbm3(x * 2.4, y * 2.4, z * 2.4, seed, 5);
            // crack is 1 where n is exactly 0.5 and falls to 0 at n 0 or 1. The smoothstep from
            // 0.86 to 0.97 therefore lights only n between about 0.43 and 0.57, and gives full
            // glow only between 0.485 and 0.515.
            const double crack = 1.0 - std::abs(2.0 * n - 1.0);
            QColor c = mix(QColor(70, 30, 90), QColor(140, 70, 150), n);
            return mix(c, QColor(255, 150, 255), smoothstep(0.86, 0.97, crack));
        };
        look.style.atmosphere = QColor(230, 90, 255, 170);
        // The raised ambient keeps the shadowed side of the crust visible.
        look.style.ambient = 0.2;
        break;
    case 2: // barren: grey rock and craters
        look.surface = [seed](double x, double y, double z) {
            const double n = fbm3(x * 2.2, y * 2.2, z * 2.2, seed, 5);
            // A single octave at five times the frequency places the craters, which darken
            // wherever it passes 0.68.
            const double pits = noise3(x * 5, y * 5, z * 5, seed + 3);
            QColor c = mix(QColor(95, 92, 88), QColor(170, 165, 158), n);
            return mix(c, QColor(70, 66, 64), smoothstep(0.68, 0.8, pits));
        };
        // Barren sets no atmosphere, so its alpha stays 0 and paintPlanet gives it the larger
        // radius.
        break;
    case 3: // desert: dunes and sand
        look.surface = [seed](double x, double y, double z) {
            // y is sampled at 3.2 against 2.0 for x and z, so the dunes form horizontal bands.
            const double n = fbm3(x * 2.0, y * 3.2, z * 2.0, seed, 4);
            return mix(QColor(175, 115, 55), QColor(240, 200, 120), n * 1.4 - 0.2);
        };
        look.style.atmosphere = QColor(255, 210, 150, 110);
        break;
    case 4: // tundra: ice fields and grey-blue ground
        look.surface = [seed](double x, double y, double z) {
            // Cloud 1.1 switches terrain's clouds off, and ice 0.55 gives large polar caps.
            return terrain(x, y, z, seed, 0.45, QColor(140, 165, 190), QColor(170, 185, 200), QColor(215, 228, 240),
                QColor(255, 255, 255), 0.55, 1.1);
        };
        look.style.atmosphere = QColor(190, 220, 255, 140);
        look.style.specular = 0.25;
        break;
    case 5: // ocean: deep water, a few islands, clouds
        look.surface = [seed](double x, double y, double z) {
            return terrain(x, y, z, seed, 0.66, QColor(30, 80, 185), QColor(220, 210, 150), QColor(70, 150, 80),
                QColor(90, 160, 90), 0.88, 0.62);
        };
        look.style.atmosphere = QColor(110, 170, 255, 190);
        look.style.specular = 0.45;
        break;
    case 6: // swamp: murky greens and browns
        look.surface = [seed](double x, double y, double z) {
            // Swamp's ice of 2.0 means it never gets polar caps.
            return terrain(x, y, z, seed, 0.42, QColor(45, 75, 60), QColor(70, 80, 40), QColor(85, 105, 40),
                QColor(110, 90, 50), 2.0, 0.66);
        };
        look.style.atmosphere = QColor(150, 190, 120, 140);
        break;
    case 7: // arid: red-brown steppe
        look.surface = [seed](double x, double y, double z) {
            const double n = fbm3(x * 2.2, y * 2.2, z * 2.2, seed, 5);
            QColor c = mix(QColor(140, 70, 45), QColor(215, 150, 100), n * 1.3 - 0.1);
            // A separate low-frequency noise tints patches above 0.72 by up to 70% towards olive.
            const double dry = noise3(x * 3.5, y * 3.5, z * 3.5, seed + 9);
            return mix(c, QColor(110, 120, 60), smoothstep(0.72, 0.85, dry) * 0.7);
        };
        look.style.atmosphere = QColor(255, 180, 140, 110);
        break;
    case 8: // terran: continents, seas, polar caps, clouds
        look.surface = [seed](double x, double y, double z) {
            return terrain(x, y, z, seed, 0.5, QColor(35, 85, 185), QColor(200, 190, 130), QColor(60, 135, 60),
                QColor(150, 130, 80), 0.82, 0.6);
        };
        look.style.atmosphere = QColor(120, 180, 255, 190);
        look.style.specular = 0.3;
        break;
    default: // 9 gaia: lush green world under bright skies
        look.surface = [seed](double x, double y, double z) {
            return terrain(x, y, z, seed, 0.4, QColor(30, 150, 175), QColor(200, 230, 140), QColor(50, 175, 70),
                QColor(120, 210, 90), 2.0, 0.63);
        };
        look.style.atmosphere = QColor(140, 255, 230, 200);
        look.style.specular = 0.3;
        break;
    }
    return look;
}

void paintPlanet(QImage& image, const Cell& cell, int climate, const QColor& background)
{
    // The cell is cleared first because paintSphere composites onto whatever the image already
    // holds.
    fillCell(image, cell, background);
    const ClimateLook look = climateLook(climate);
    // The radius leaves a 0.9-pixel margin when the climate has an atmosphere rim and 0.4
    // otherwise; for a 20-pixel cell that is 9.1 against 9.6. Only the width sets the radius, so a
    // non-square cell is fitted by its width.
    const double radius = cell.width / 2.0 - (look.style.atmosphere.alpha() > 0 ? 0.9 : 0.4);
    paintSphere(image, cell.x + cell.width / 2.0, cell.y + cell.height / 2.0, radius, look.surface, look.style);
}

// Banded giant with a thin ring; the far half of the ring passes behind the planet.
void paintGasGiant(QImage& image, const Cell& cell, const QColor& background)
{
    fillCell(image, cell, background);
    const double cx = cell.x + cell.width / 2.0, cy = cell.y + cell.height / 2.0;
    // The ring is drawn twice. The back half is clipped to the cell above cy and drawn before the
    // sphere, so the planet covers it; the front half is clipped below cy and drawn after. Each
    // call makes its own Pen, so no QPainter is active on the image while paintSphere writes
    // pixels.
    const auto ring = [&](bool front) {
        Pen p(image);
        // The clip is set before translate and rotate, so it splits the cell along the horizontal
        // line through cy in image coordinates, not along the tilted ring.
        p->setClipRect(
            front ? QRectF(cell.x, cy, cell.width, cell.height) : QRectF(cell.x, cell.y, cell.width, cy - cell.y));
        p->translate(cx, cy);
        p->rotate(-18);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(QColor(200, 180, 150, 220), 1.4));
        // Both ellipses, outer 10.2 by 2.9 and inner 8.6 by 2.3, are tilted 18 degrees
        // anticlockwise on screen by the negative rotate.
        p->drawEllipse(QPointF(0, 0), 10.2, 2.9);
        p->setPen(QPen(QColor(140, 120, 100, 160), 0.7));
        p->drawEllipse(QPointF(0, 0), 8.6, 2.3);
    };
    ring(false);
    SphereStyle style;
    style.atmosphere = QColor(255, 220, 170, 90);
    paintSphere(
        image, cx, cy, 6.9,
        [](double x, double y, double z) {
            // The fixed seed 15290 makes the list and orbit gas giants identical.
            const double turb = fbm3(x * 3, y * 3, z * 3, 15290, 3) - 0.5;
            // Turbulence of ±0.5 moves y by up to 0.125, so the band edges wobble. At frequency
            // 11, the y range from −1 to 1 holds about 3.5 dark-light cycles.
            const double band = std::sin((y + turb * 0.25) * 11.0);
            QColor c = mix(QColor(190, 130, 80), QColor(240, 215, 170), 0.5 + 0.5 * band);
            // storm is an elliptical distance around the normal (−0.3, 0.35). It reaches 1 at 0.5
            // across or 0.25 down, so the spot is twice as wide as it is tall. Its edges are
            // passed from high to low so that the red grows towards the centre.
            const double storm = (x + 0.3) * (x + 0.3) * 4 + (y - 0.35) * (y - 0.35) * 16;
            return mix(c, QColor(200, 90, 60), smoothstep(1.0, 0.3, storm));
        },
        style);
    ring(true);
}

void paintAsteroidBelt(QImage& image, const Cell& cell, const QColor& background, std::uint64_t seed)
{
    fillCell(image, cell, background);
    Pen p(image);
    // The list and orbit belts both pass seed 15201, so their rock layouts match. Each rock draws
    // angle, radial factor, size, colour and aspect in that order; reordering these draws moves
    // every later rock.
    Rng rng(seed);
    const QPointF c = centre(cell);
    // A lightness below 100 separates the dark orbit base from the white list background. On dark
    // ground, rocks get no outline and a stronger highlight and shadow.
    const bool dark = background.lightness() < 100;
    for (int i = 0; i < 26; ++i) {
        const double a = rng.uniform(0, 2 * kPi);
        const double rr = rng.uniform(0.78, 1.1);
        // Rocks sit on an ellipse of 8 by 3.8 pixels, scaled by 0.78 to 1.1, and are then rotated
        // by tilt (−0.42 radians) about the cell centre.
        const double x = std::cos(a) * 8.0 * rr, y = std::sin(a) * 3.8 * rr;
        const double tilt = -0.42;
        const QPointF pos(
            c.x() + x * std::cos(tilt) - y * std::sin(tilt), c.y() + x * std::sin(tilt) + y * std::cos(tilt));
        // The first five rocks are larger, with radius 1.4 to 2.0 against 0.6 to 1.2 for the rest.
        const double size = i < 5 ? rng.uniform(1.4, 2.0) : rng.uniform(0.6, 1.2);
        const QColor rock = mix(QColor(120, 105, 90), QColor(175, 160, 140), rng.uniform());
        QRadialGradient g(pos + QPointF(-size * 0.4, -size * 0.4), size * 1.6);
        g.setColorAt(0, rock.lighter(dark ? 150 : 125));
        g.setColorAt(1, rock.darker(dark ? 200 : 150));
        p->setPen(dark ? Qt::NoPen : QPen(QColor(60, 50, 45), 0.5));
        p->setBrush(g);
        p->drawEllipse(pos, size, size * rng.uniform(0.7, 1.0));
    }
}

void paintStarIcon(QImage& image)
{
    const Cell& cell = kSystemStarIcon;
    fillCell(image, cell, kListBackground);
    Pen p(image);
    const QPointF c = centre(cell);
    QPolygonF rays;
    // Twenty-four vertices at 15-degree steps, alternating radius 9.6 and 6.2, form a
    // twelve-pointed outline behind the disc.
    for (int i = 0; i < 24; ++i) {
        const double a = i * kPi / 12;
        const double r = i % 2 ? 6.2 : 9.6;
        rays << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    p->setPen(QPen(QColor(220, 120, 20), 0.6));
    p->setBrush(QColor(255, 190, 50));
    p->drawPolygon(rays);
    QRadialGradient g(c + QPointF(-1.8, -1.8), 7.5);
    g.setColorAt(0, QColor(255, 255, 220));
    g.setColorAt(0.5, QColor(255, 225, 80));
    g.setColorAt(1, QColor(240, 140, 20));
    p->setPen(QPen(QColor(200, 110, 10), 0.7));
    p->setBrush(g);
    p->drawEllipse(c, 5.8, 5.8);
}

void paintSmallIcons(QImage& image)
{
    // All three icon cells are cleared before a single Pen draws into them.
    for (const Cell& cell : {kSmallAsteroidIcon, kSmallGasGiantIcon, kSmallPlanetIcon})
        fillCell(image, cell, kListBackground);
    Pen p(image);
    p->setPen(QPen(QColor(60, 50, 40), 0.5));
    // Three rocks sit at fixed offsets inside the asteroid icon cell, each squashed to 0.85 of its
    // height.
    for (const auto& [dx, dy, r] : {std::tuple{2.6, 6.4, 1.7}, std::tuple{5.8, 3.2, 1.5}, std::tuple{7.6, 7.0, 1.9}}) {
        const QPointF pos(kSmallAsteroidIcon.x + dx, kSmallAsteroidIcon.y + dy);
        QRadialGradient g(pos + QPointF(-0.6, -0.6), r * 1.5);
        g.setColorAt(0, QColor(190, 170, 150));
        g.setColorAt(1, QColor(100, 85, 70));
        p->setBrush(g);
        p->drawEllipse(pos, r, r * 0.85);
    }
    const QPointF gc = centre(kSmallGasGiantIcon);
    QLinearGradient bands(gc + QPointF(0, -4), gc + QPointF(0, 4));
    // Seven stops at sixths alternate dark and light across 8 pixels of height, giving the disc
    // its stripes.
    for (int i = 0; i <= 6; ++i)
        bands.setColorAt(i / 6.0, i % 2 ? QColor(230, 200, 150) : QColor(190, 120, 70));
    p->setPen(QPen(QColor(110, 70, 40), 0.6));
    p->setBrush(bands);
    p->drawEllipse(gc, 3.6, 3.6);
    p->setPen(QPen(QColor(120, 100, 80), 0.8));
    p->setBrush(Qt::NoBrush);
    // A single diagonal line across the disc stands for the ring.
    p->drawLine(gc + QPointF(-4.8, 1.4), gc + QPointF(4.8, -1.4));
    const QPointF pc = centre(kSmallPlanetIcon);
    QRadialGradient g(pc + QPointF(-1.3, -1.3), 5);
    g.setColorAt(0, QColor(150, 220, 255));
    g.setColorAt(0.5, QColor(50, 120, 200));
    g.setColorAt(1, QColor(20, 50, 110));
    p->setPen(QPen(QColor(20, 40, 90), 0.6));
    p->setBrush(g);
    p->drawEllipse(pc, 4.0, 4.0);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(80, 170, 80));
    p->drawEllipse(pc + QPointF(-1.2, 0.6), 1.6, 1.1);
    p->drawEllipse(pc + QPointF(1.5, -1.2), 1.0, 0.8);
}

void paintOrbitArrow(QImage& image, const Cell& cell, bool pointsRight)
{
    fillCell(image, cell, kOrbitBase);
    Pen p(image);
    // The triangle keeps 1.2 pixels from the sides and 2 from the top and bottom. With pointsRight
    // the tip is at r, otherwise at l, always at mid-height m. paintPlanetSheet passes true for
    // kOrbitArrowLeft.
    const double l = cell.x + 1.2, r = cell.x + cell.width - 1.2, t = cell.y + 2.0, b = cell.y + cell.height - 2.0;
    const double m = cell.y + cell.height / 2.0;
    QPolygonF tri = pointsRight ? QPolygonF{{l, t}, {r, m}, {l, b}} : QPolygonF{{r, t}, {l, m}, {r, b}};
    QLinearGradient g(QPointF(0, t), QPointF(0, b));
    g.setColorAt(0, QColor(200, 255, 170));
    g.setColorAt(1, QColor(40, 190, 60));
    p->setPen(QPen(QColor(120, 255, 140), 0.8));
    p->setBrush(g);
    p->drawPolygon(tri);
}

// The orbit view: the star's glow along the top, five orbit rows below. Where the planets and
// arrows are copied in, the background is the plain orbit colour so the cells fit seamlessly.
void paintOrbitView(QImage& image)
{
    const Cell& view = kOrbitView;
    fillCell(image, view, kOrbitBase);
    // The star's glow covers only the top 15 rows. At the top centre it is 0.9, adding (229.5,
    // 171, 81); by row 14 exp(−14 / 4.5) has fallen to about 0.045. dx reaches only about ±0.71 at
    // the edges, so 1 − dx² stays near 0.49 and the glow never reaches zero across the width.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < view.width; ++x) {
            const double dx = (x - view.width / 2.0) / (view.width * 0.7);
            const double glow = std::exp(-y / 4.5) * (1.0 - dx * dx) * 0.9;
            if (glow > 0)
                addLight(image, view.x + x, view.y + y, 255 * glow, 190 * glow, 90 * glow);
        }
    Pen p(image);
    for (int k = 0; k <= 5; ++k) {
        // k from 0 to 5 draws six lines that bound five orbit rows. The −0.5 offset puts a 1-pixel
        // pen exactly over one pixel row instead of blurring it across two.
        const double y = view.y + kOrbitRowTop + kOrbitRowHeight * k - 0.5;
        QLinearGradient line(QPointF(view.x, y), QPointF(view.x + view.width, y));
        // The line's alpha ramps from 0 over the first and last 15% of the width, so the ends fade
        // out.
        line.setColorAt(0, QColor(60, 70, 120, 0));
        line.setColorAt(0.15, QColor(60, 70, 120, 200));
        line.setColorAt(0.85, QColor(60, 70, 120, 200));
        line.setColorAt(1, QColor(60, 70, 120, 0));
        p->setPen(QPen(QBrush(line), 1.0));
        p->drawLine(QPointF(view.x, y), QPointF(view.x + view.width, y));
    }
    // The painter is ended before addLight writes pixels directly into the image.
    p->end();
    // Faint stars, kept away from the columns where cells are copied in.
    Rng rng(152500);
    for (int i = 0; i < 40; ++i) {
        // Star positions are relative to the view: x 50 to 129, y 17 to 156. A fixed seed puts
        // them in the same places on every run.
        const int x = 50 + rng.below(80);
        const int y = 17 + rng.below(140);
        const double v = rng.uniform(0.08, 0.3);
        addLight(image, view.x + x, view.y + y, 200 * v, 210 * v, 255 * v);
    }
}

} // namespace

QImage paintPlanetSheet()
{
    // RGB32 holds no alpha. The whole sheet is filled with the list background first, so any area
    // no painter touches stays white.
    QImage image(kPlanetSheet.width, kPlanetSheet.height, QImage::Format_RGB32);
    image.fill(kListBackground);
    // Each size and climate is painted twice, once for the list and once for the orbit view; the
    // climate index picks both the cell and the look.
    for (int s = 0; s < kPlanetSizeCount; ++s)
        for (int c = 0; c < kClimateCount; ++c) {
            paintPlanet(image, planetCell(PlanetPlace::List, s, c), c, kListBackground);
            paintPlanet(image, planetCell(PlanetPlace::Orbit, s, c), c, kOrbitBase);
        }
    paintAsteroidBelt(image, kAsteroidBeltList, kListBackground, 15201);
    paintAsteroidBelt(image, kAsteroidBeltOrbit, kOrbitBase, 15201);
    paintGasGiant(image, kGasGiantList, kListBackground);
    paintGasGiant(image, kGasGiantOrbit, kOrbitBase);
    paintStarIcon(image);
    paintSmallIcons(image);
    paintOrbitArrow(image, kOrbitArrowLeft, true);
    paintOrbitArrow(image, kOrbitArrowRight, false);
    paintOrbitView(image);
    return image;
}

} // namespace kesr::art
