// Bitmap 149: starfield, nebulae, stars, black hole and the small controls of the galaxy page.

#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>

#include "Paint.h"
#include "Sheets.h"

namespace kesr::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One colour per star type, indexed by type in paintStar. paintStar also makes type 5 smaller and
// dimmer.
const std::array<QColor, kStarTypeCount> kStarColours{
    QColor(150, 185, 255),
    QColor(232, 238, 255),
    QColor(255, 228, 120),
    QColor(255, 158, 70),
    QColor(255, 82, 52),
    QColor(150, 88, 52),
};

// A few faint stars of the kind the tile holds, so a nebula's edge blends into the map.
void sprinkleStars(QImage& image, const Cell& cell, Rng& rng, int count, bool wrap)
{
    // Glows are clipped to the cell, so they never spill into neighbouring cells of the sheet.
    const QRect clip(cell.x, cell.y, cell.width, cell.height);
    for (int i = 0; i < count; ++i) {
        const double x = cell.x + rng.uniform(0, cell.width), y = cell.y + rng.uniform(0, cell.height);
        const double kind = rng.uniform();
        const QColor tint = kStarColours[static_cast<std::size_t>(rng.below(5))];
        const QColor colour = mix(QColor(255, 255, 255), tint, 0.45);
        // With wrap, each star is drawn at its place and again shifted by one cell width and
        // height in all eight directions, clipped to the cell. A glow cut at one edge reappears at
        // the opposite edge, so the tile repeats without seams.
        for (int oy = wrap ? -1 : 0; oy <= (wrap ? 1 : 0); ++oy)
            for (int ox = wrap ? -1 : 0; ox <= (wrap ? 1 : 0); ++ox) {
                const double px = x + ox * cell.width, py = y + oy * cell.height;
                // About 72% of stars are single faint pixels and 23% small glows. The rest are
                // larger glows with a white core.
                if (kind < 0.72) {
                    // A one-pixel light never crosses an edge, so only the unshifted copy is lit.
                    // The random value is still drawn for every copy, keeping the sequence the
                    // same.
                    const double v = rng.uniform(0.10, 0.38) * (ox == 0 && oy == 0 ? 1 : 0);
                    if (v > 0)
                        addLight(image, static_cast<int>(px), static_cast<int>(py), colour.red() * v,
                            colour.green() * v, colour.blue() * v);
                } else if (kind < 0.95) {
                    addGlow(image, clip, px, py, 0.75, colour, 0.55);
                } else {
                    addGlow(image, clip, px, py, 1.3, colour, 0.55);
                    addGlow(image, clip, px, py, 0.55, QColor(255, 255, 255), 0.7);
                }
            }
    }
}

void paintStarfield(QImage& image)
{
    fillCell(image, kStarfieldTile, kSpaceBase);
    Rng rng(149001);
    // Fixed seed and 46 wrapped stars over the base colour, so the tile comes out the same every
    // time.
    sprinkleStars(image, kStarfieldTile, rng, 46, true);
}

// The shape of nebula form f at (u, v) in -1..1, before the gas texture; 0..1.
double nebulaShape(int form, double u, double v, double n)
{
    const double r = std::sqrt(u * u + v * v);
    const double theta = std::atan2(v, u);
    // Rotates (u, v) by `angle` into (a, b); the shapes below then stretch along a and b.
    const auto rot = [&](double angle, double& a, double& b) {
        a = u * std::cos(angle) + v * std::sin(angle);
        b = -u * std::sin(angle) + v * std::cos(angle);
    };
    double a = 0, b = 0;
    switch (form) {
    case 0: // round puff
        return std::exp(-r * r * 2.4);
    case 1: // ring shell with a faint centre
        // The shell peaks at radius 0.52 with a width of 0.17. A narrow Gaussian adds a faint glow
        // at the centre.
        return std::exp(-std::pow((r - 0.52) / 0.17, 2)) + 0.3 * std::exp(-r * r * 14);
    case 2: // diagonal streak
        rot(0.6, a, b);
        return std::exp(-(a * a * 1.3 + b * b * 10));
    case 3: // crescent
        rot(-0.8, a, b);
        return std::exp(-std::pow((r - 0.5) / 0.2, 2)) * smoothstep(-0.35, 0.45, a);
    case 4: // two lobes around a waist
        rot(0.35, a, b);
        return std::exp(-((a - 0.42) * (a - 0.42) * 7 + b * b * 6))
            + std::exp(-((a + 0.42) * (a + 0.42) * 7 + b * b * 6)) + 0.7 * std::exp(-r * r * 30);
    case 5: // wisps
        // Largest where the noise is 0.5 and zero where it reaches 0 or 1, so the gas follows the
        // noise's middle contours.
        return std::pow(1.0 - std::abs(2 * n - 1), 2) * 1.25 * std::exp(-r * r * 1.6);
    case 6: // spiral
        // cos(2θ − 7r) gives two arms whose angle turns as the radius grows. A narrow Gaussian
        // adds a bright core.
        return std::exp(-r * r * 2.2) * std::pow(0.5 + 0.5 * std::cos(2 * theta - 7 * r), 2)
            + 0.8 * std::exp(-r * r * 18);
    case 7: // broad cloud (the dust lane is cut afterwards)
        return std::exp(-r * r * 1.7);
    case 8: // three clumps
        return std::exp(-((u + 0.35) * (u + 0.35) + (v + 0.25) * (v + 0.25)) * 9)
            + 0.8 * std::exp(-((u - 0.35) * (u - 0.35) + (v + 0.1) * (v + 0.1)) * 11)
            + 0.9 * std::exp(-((u - 0.05) * (u - 0.05) + (v - 0.42) * (v - 0.42)) * 10);
    case 9: // horseshoe
        // With v growing downwards, cos(θ + π/2) = −sin θ falls below −0.75 where sin θ > 0.75.
        // The smoothstep is 0 there, leaving the ring open at the bottom of the cell.
        return std::exp(-std::pow((r - 0.5) / 0.2, 2)) * smoothstep(-0.75, -0.1, std::cos(theta + kPi / 2));
    case 10: // curved veil
        // Two Gaussian ridges along parabolas: v = 0.75u² − 0.3 and a weaker one along v = 0.6u² −
        // 0.02.
        return std::exp(-std::pow((v - 0.75 * u * u + 0.3) / 0.11, 2))
            + 0.6 * std::exp(-std::pow((v - 0.6 * u * u + 0.02) / 0.08, 2));
    default: // 11: ragged cloud with a bright heart
        // Taken for form 11 and for any form number without a case of its own.
        return smoothstep(0.3, 0.75, n) * std::exp(-r * r * 1.6) + 0.6 * std::exp(-r * r * 20);
    }
}

// The gas colour runs from `thin` at low density to `dense` at high density, mixed by density to
// the power 1.3.
struct NebulaColours {
    QColor thin;
    QColor dense;
};

const std::array<NebulaColours, kNebulaFormCount> kNebulaColours{{
    {QColor(170, 50, 150), QColor(255, 170, 225)},
    {QColor(30, 140, 165), QColor(175, 255, 240)},
    {QColor(45, 70, 200), QColor(165, 195, 255)},
    {QColor(200, 65, 35), QColor(255, 200, 125)},
    {QColor(105, 55, 200), QColor(230, 160, 255)},
    {QColor(80, 110, 200), QColor(220, 232, 255)},
    {QColor(30, 150, 95), QColor(180, 255, 205)},
    {QColor(190, 40, 60), QColor(255, 160, 140)},
    {QColor(175, 125, 35), QColor(255, 232, 150)},
    {QColor(125, 165, 35), QColor(232, 255, 165)},
    {QColor(35, 105, 200), QColor(150, 255, 255)},
    {QColor(195, 75, 110), QColor(195, 205, 255)},
}};

void paintNebula(QImage& image, int form)
{
    const Cell& cell = kNebulaForms[static_cast<std::size_t>(form)];
    fillCell(image, cell, kSpaceBase);
    Rng rng(149100 + static_cast<std::uint64_t>(form));
    // Star count scales with cell area against a 103 x 87 cell, which gets 46 like the starfield
    // tile. A cell of half that area gets 23, rounded down by integer division.
    sprinkleStars(image, cell, rng, cell.width * cell.height * 46 / (103 * 87), false);
    // Seeds depend on the form, so each nebula has its own noise and its own stars.
    const auto seed = static_cast<std::uint32_t>(7000 + form * 13);
    const NebulaColours& colours = kNebulaColours[static_cast<std::size_t>(form)];
    const double hx = cell.width / 2.0, hy = cell.height / 2.0;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x) {
            // Pixel centres mapped to −1..1 across the cell in each direction.
            double u = (x + 0.5 - hx) / hx, v = (y + 0.5 - hy) / hy;
            // A warp of the coordinates by noise turns smooth shapes into ragged gas.
            const double wu = fbm2(x * 0.07, y * 0.07, seed + 1, 3) - 0.5;
            const double wv = fbm2(x * 0.07 + 9.1, y * 0.07 + 3.3, seed + 2, 3) - 0.5;
            const double n = fbm2(x * 0.11, y * 0.11, seed, 5);
            const double su = u + wu * 0.45, sv = v + wv * 0.45;
            // The shape is scaled by 0.3 + n, so the noise thickens or thins the gas everywhere.
            double density = nebulaShape(form, su, sv, n) * (0.3 + 1.0 * n);
            if (form == 7)
                density *= 1.0 - 0.85 * std::exp(-std::pow((sv - 0.25 * std::sin(3.0 * su) - 0.05) / 0.13, 2));
            // Fade to nothing towards the cell edge so the opaque copy shows no seam.
            const double e = std::pow(std::pow(std::abs(u), 4) + std::pow(std::abs(v), 4), 0.25);
            // e is a power-4 norm, close to a square, so the corners fade as well as the sides. At
            // u = 1, v = 0, e is 1 and the density becomes 0.
            density *= 1.0 - smoothstep(0.70, 0.97, e);
            // The cap of 1.2 lets the colour mix go a little past `dense`.
            density = std::clamp(density, 0.0, 1.2);
            if (density < 0.004)
                continue;
            const QColor c = mix(colours.thin, colours.dense, std::pow(density, 1.3));
            const double gain = 0.62 * density;
            addLight(image, cell.x + x, cell.y + y, c.red() * gain, c.green() * gain, c.blue() * gain);
        }
    // A handful of young stars inside the gas.
    const QRect clip(cell.x, cell.y, cell.width, cell.height);
    // Two, three or four stars, depending on form % 3.
    for (int i = 0; i < 2 + form % 3; ++i) {
        // Each lies within 35% of the half-size from the cell centre.
        const double px = cell.x + hx + rng.uniform(-0.35, 0.35) * hx;
        const double py = cell.y + hy + rng.uniform(-0.35, 0.35) * hy;
        addGlow(image, clip, px, py, 1.1, mix(colours.dense, QColor(255, 255, 255), 0.6), 0.5);
    }
}

void paintStar(QImage& image, int size, int type)
{
    const Cell cell = starCell(size, type);
    fillCell(image, cell, kSpaceBase);
    const QRect clip(cell.x, cell.y, cell.width, cell.height);
    const QColor colour = kStarColours[static_cast<std::size_t>(type)];
    const double cx = cell.x + cell.width / 2.0, cy = cell.y + cell.height / 2.0;
    // Size 0 is full size, size 1 is 0.82 and size 2 is 0.64. Type 5 shrinks by a further 0.8, so
    // size 2 of type 5 gives 0.512.
    const double scale = (size == 0 ? 1.0 : size == 1 ? 0.82 : 0.64) * (type == 5 ? 0.8 : 1.0);
    // Three nested glows: a wide halo in the star's colour, a whiter middle and a near-white core.
    // Type 5's core stays close to its own colour.
    addGlow(image, clip, cx, cy, 3.1 * scale, colour, type == 5 ? 0.55 : 0.75);
    addGlow(image, clip, cx, cy, 1.5 * scale, mix(colour, QColor(255, 255, 255), 0.4), 0.9);
    addGlow(image, clip, cx, cy, 0.8 * scale, mix(colour, QColor(255, 255, 255), type == 5 ? 0.1 : 0.8), 1.1);
    if (size == 0 && type != 5) {
        // Faint diffraction cross on the large stars.
        for (int d = 2; d <= 6; ++d) {
            // Cross arms from 2 to 6 pixels out, fading from 0.34 · 5/7 ≈ 0.24 to 0.34 · 1/7 ≈
            // 0.05.
            const double v = 0.34 * (1.0 - d / 7.0);
            const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
            for (const auto& [dx, dy] : {std::pair{d, 0}, std::pair{-d, 0}, std::pair{0, d}, std::pair{0, -d}})
                addLight(image, ix + dx, iy + dy, colour.red() * v, colour.green() * v, colour.blue() * v);
        }
    }
}

void paintBlackHole(QImage& image)
{
    const Cell& cell = kBlackHole;
    fillCell(image, cell, kSpaceBase);
    // The centre sits 12.5 pixels into the cell, both across and down.
    const double cx = cell.x + 12.5, cy = cell.y + 12.5;
    const QRect clip(cell.x, cell.y, cell.width, cell.height);
    addGlow(image, clip, cx, cy, 6.0, QColor(120, 60, 170), 0.35);
    // Four samples per pixel on a 2 x 2 grid. Each sample counts only on its own half, the lower
    // half for the front. disk(false) paints the far half before the hole; disk(true) paints the
    // near half over it.
    const auto disk = [&](bool front) {
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x) {
                double acc = 0;
                for (int s = 0; s < 4; ++s) {
                    const double dx = x + 0.25 + 0.5 * (s % 2) - cx, dy = y + 0.25 + 0.5 * (s / 2) - cy;
                    if ((dy >= 0) != front)
                        continue;
                    // An elliptical radius with half-axes 11 and 3.6, so the disk looks tilted.
                    // The ring peaks at rho = 0.72.
                    const double rho = std::sqrt((dx / 11.0) * (dx / 11.0) + (dy / 3.6) * (dy / 3.6));
                    // The right side is brighter: the factor is 1.45 at dx = +11 and 0.55 at dx =
                    // −11.
                    acc += std::exp(-std::pow((rho - 0.72) / 0.2, 2)) * (1.0 + 0.45 * dx / 11.0);
                }
                // The average over all four samples; samples on the other half add zero.
                acc /= 4;
                if (acc > 0.01)
                    addLight(image, x, y, 255 * acc * 0.95, 175 * acc * 0.95, 90 * acc * 0.95);
            }
    };
    disk(false);
    // The lensed far side of the disk arches over the hole.
    Pen pen(image);
    pen->setPen(QPen(QColor(255, 190, 120, 150), 1.0));
    // Angles in sixteenths of a degree: 140° starting at 20°, which is the arc over the top.
    pen->drawArc(QRectF(cx - 6.6, cy - 6.6, 13.2, 13.2), 20 * 16, 140 * 16);
    pen->setPen(QPen(QColor(255, 230, 190), 0.9));
    pen->setBrush(QColor(0, 0, 0));
    // A black disk with a pale rim hides the far half of the disk behind the hole.
    pen->drawEllipse(QPointF(cx, cy), 4.3, 4.3);
    // The painter is ended before disk(true) adds light pixel by pixel.
    pen->end();
    disk(true);
}

void paintArrowButton(QImage& image, const Cell& cell, bool next, bool pressed)
{
    Pen p(image);
    const QRectF r = rectOf(cell);
    // The light background shows only in the corners outside the rounded face.
    p->fillRect(r, QColor(240, 240, 240));
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, pressed ? QColor(22, 30, 58) : QColor(64, 86, 140));
    face.setColorAt(1, pressed ? QColor(40, 56, 100) : QColor(24, 34, 70));
    p->setPen(QPen(pressed ? QColor(120, 200, 255) : QColor(20, 26, 48), 1.0));
    p->setBrush(face);
    // Inset by half a pixel so the 1-pixel outline falls on pixel centres and stays sharp.
    p->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // When pressed, the arrow moves one pixel down and right.
    const double shift = pressed ? 1.0 : 0.0;
    const double mx = r.center().x() + shift, my = r.center().y() + shift;
    // dir mirrors the arrow: next has its tip 8 pixels right of centre, previous 8 pixels left.
    const double dir = next ? 1.0 : -1.0;
    QPainterPath arrow;
    arrow.moveTo(mx + dir * 8, my);
    arrow.lineTo(mx - dir * 3, my - 6.5);
    arrow.lineTo(mx - dir * 3, my - 2.6);
    arrow.lineTo(mx - dir * 9, my - 2.6);
    arrow.lineTo(mx - dir * 9, my + 2.6);
    arrow.lineTo(mx - dir * 3, my + 2.6);
    arrow.lineTo(mx - dir * 3, my + 6.5);
    arrow.closeSubpath();
    p->setPen(QPen(QColor(10, 20, 40), 1.0));
    p->setBrush(pressed ? QColor(255, 235, 140) : QColor(150, 220, 255));
    p->drawPath(arrow);
}

void paintLaneIcon(QImage& image, const Cell& cell, bool blocked)
{
    Pen p(image);
    const QRectF r = rectOf(cell);
    p->fillRect(r, kListBackground);
    const double y = r.top() + 5;
    // Blocked: a red line with a white circle and a slash. Free: a blue line with arrowheads at
    // both ends.
    if (blocked) {
        p->setPen(QPen(QColor(220, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
        p->setPen(QPen(QColor(160, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
        p->setBrush(QColor(255, 255, 255));
        p->drawEllipse(QPointF(r.center().x(), y), 3.6, 3.6);
        p->drawLine(QPointF(r.center().x() - 2.2, y - 2.2), QPointF(r.center().x() + 2.2, y + 2.2));
    } else {
        p->setPen(QPen(QColor(30, 60, 230), 1.6, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
        p->setBrush(QColor(30, 60, 230));
        p->setPen(Qt::NoPen);
        QPolygonF left{{r.left() + 0.5, y}, {r.left() + 4.5, y - 3.2}, {r.left() + 4.5, y + 3.2}};
        QPolygonF right{{r.right() - 0.5, y}, {r.right() - 4.5, y - 3.2}, {r.right() - 4.5, y + 3.2}};
        p->drawPolygon(left);
        p->drawPolygon(right);
    }
}

// The map copies a system's star after its markers, and the star cell covers the markers' upper
// rows; so the rings sit low in their cells.
void paintMarker(QImage& image, const Cell& cell, const QColor& colour, QPointF ringCentre, double radius)
{
    fillCell(image, cell, kSpaceBase);
    Pen p(image);
    p->setPen(QPen(colour, 1.3));
    p->setBrush(Qt::NoBrush);
    // The ring centre is relative to the cell's top-left corner.
    p->drawEllipse(QPointF(cell.x, cell.y) + ringCentre, radius, radius);
}

void paintCheckBox(QImage& image, const Cell& cell, bool ticked)
{
    Pen p(image);
    const QRectF r = rectOf(cell);
    p->fillRect(r, kListBackground);
    const QRectF box(r.left() + 2.5, r.top() + 1.5, 9, 9);
    QLinearGradient face(box.topLeft(), box.bottomRight());
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(222, 228, 238));
    p->setPen(QPen(QColor(80, 88, 104), 1.0));
    p->setBrush(face);
    p->drawRoundedRect(box, 1.5, 1.5);
    if (ticked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 1.5, box.top() + 4.5);
        tick.lineTo(box.left() + 4.0, box.top() + 7.5);
        // The tick ends above and beyond the box's top-right corner, so it overhangs the box.
        tick.lineTo(box.right() + 2.0, box.top() - 1.5);
        p->setPen(QPen(QColor(20, 140, 45), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        p->drawPath(tick);
    }
}

} // namespace

QImage paintGalaxySheet()
{
    QImage image(kGalaxySheet.width, kGalaxySheet.height, QImage::Format_RGB32);
    // The whole sheet starts as the base colour, so any area outside a painted cell is plain
    // space.
    image.fill(kSpaceBase);
    paintStarfield(image);
    for (int f = 0; f < kNebulaFormCount; ++f)
        paintNebula(image, f);
    for (int s = 0; s < kStarSizeCount; ++s)
        for (int t = 0; t < kStarTypeCount; ++t)
            paintStar(image, s, t);
    paintBlackHole(image);
    paintArrowButton(image, kPreviousArrowPressed, false, true);
    paintArrowButton(image, kNextArrowPressed, true, true);
    paintArrowButton(image, kNextArrow, true, false);
    paintArrowButton(image, kPreviousArrow, false, false);
    paintLaneIcon(image, kLaneBlocked, true);
    paintLaneIcon(image, kLaneFree, false);
    paintMarker(image, kMarkerA, QColor(255, 60, 50), QPointF(3.6, 5.0), 2.4);
    paintMarker(image, kMarkerB, QColor(175, 175, 182), QPointF(5.0, 6.6), 2.7);
    paintCheckBox(image, kTickedBox, true);
    paintCheckBox(image, kEmptyBox, false);
    return image;
}

} // namespace kesr::art
