/*
 * Supplies the art generator's procedural helpers: value noise, its fractal sums, colour blending
 * and scaling, additive light and glow, and a supersampled lit sphere. Noise flows from hash to a
 * lattice value in 0..1, through the smoothed trilinear blend in noise3, to the octave sum in
 * fbm3; the 2D forms take a fixed z slice. addLight, addGlow and paintSphere read each pixel and
 * add or blend onto it, while fillCell overwrites.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace kesr::art {

namespace {

// Mixes the coordinates and seed into 32 bits with multiply, xor and rotate steps, then finishing
// xor-shift and multiply rounds, spreading nearby inputs apart. Negative coordinates wrap to
// unsigned, which is well defined.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<std::uint32_t>(z) * 0x165667B1u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The low 24 bits divided by their maximum give a value from 0 to 1 inclusive.
double lattice(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    return static_cast<double>(hash(x, y, z, seed) & 0xFFFFFFu) / static_cast<double>(0xFFFFFF);
}

// 6t^5 - 15t^4 + 10t^3 maps 0, 0.5 and 1 to themselves. Its first and second derivatives are zero
// at both ends, so blends meet without creases at cell borders.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

} // namespace

// floor picks the cell (x = -0.3 gives cell -1, local 0.7). The eight corner values are blended
// with faded weights along x, then y, then z. The result stays in 0..1 and equals the lattice
// value at integer points.
double noise3(double x, double y, double z, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy),
               iz = static_cast<std::int32_t>(fz);
    const double tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    double c[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d)
                c[a][b][d] = lattice(ix + a, iy + b, iz + d, seed);
    const auto lerp = [](double p, double q, double t) { return p + (q - p) * t; };
    const double x00 = lerp(c[0][0][0], c[1][0][0], tx), x10 = lerp(c[0][1][0], c[1][1][0], tx);
    const double x01 = lerp(c[0][0][1], c[1][0][1], tx), x11 = lerp(c[0][1][1], c[1][1][1], tx);
    return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

// At z = 0.5 the fade is 0.5, so both z layers weigh equally.
double noise2(double x, double y, std::uint32_t seed) { return noise3(x, y, 0.5, seed); }

// Each octave halves the amplitude, scales frequency by 2.03 and uses a seed 101 further on.
// Dividing by the amplitude total (0.875 for three octaves) keeps the result in 0..1. With zero
// octaves this is 0/0.
double fbm3(double x, double y, double z, std::uint32_t seed, int octaves)
{
    double sum = 0, amplitude = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise3(x, y, z, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amplitude;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
        amplitude *= 0.5;
    }
    return sum / norm;
}

double fbm2(double x, double y, std::uint32_t seed, int octaves) { return fbm3(x, y, 0.37, seed, octaves); }

// 3t^2 - 2t^3 ramp: edges 0.2 and 0.6 with x = 0.4 give t = 0.5 and 0.5. Equal edges divide by
// zero.
double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Blends all four channels, alpha included. t is clamped, so values outside 0..1 return an
// endpoint.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = clamp01(t);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
        static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
        static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
        static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor scaled(const QColor& c, double f)
{
    return QColor::fromRgbF(static_cast<float>(clamp01(c.redF() * f)), static_cast<float>(clamp01(c.greenF() * f)),
        static_cast<float>(clamp01(c.blueF() * f)), c.alphaF());
}

// Pixels outside the image are ignored. Each channel is rounded and clamped, so negative amounts
// darken.
void addLight(QImage& image, int x, int y, double r, double g, double b)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    const QRgb p = image.pixel(x, y);
    const auto add = [](int base, double v) { return std::clamp(static_cast<int>(std::lround(base + v)), 0, 255); };
    image.setPixel(x, y, qRgb(add(qRed(p), r), add(qGreen(p), g), add(qBlue(p), b)));
}

// Adds intensity * exp(-1.6 d^2), with d in radii measured to pixel centres, over a window of
// three radii each way clipped to clip. At d = 1 about 0.2 of intensity is added; contributions of
// 0.002 or less are skipped.
void addGlow(
    QImage& image, const QRect& clip, double cx, double cy, double radius, const QColor& colour, double intensity)
{
    const int x0 = std::max(clip.left(), static_cast<int>(std::floor(cx - radius * 3)));
    const int x1 = std::min(clip.right(), static_cast<int>(std::ceil(cx + radius * 3)));
    const int y0 = std::max(clip.top(), static_cast<int>(std::floor(cy - radius * 3)));
    const int y1 = std::min(clip.bottom(), static_cast<int>(std::ceil(cy + radius * 3)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d2 = (dx * dx + dy * dy) / (radius * radius);
            const double v = intensity * std::exp(-d2 * 1.6);
            if (v > 0.002)
                addLight(image, x, y, colour.red() * v, colour.green() * v, colour.blue() * v);
        }
}

void fillCell(QImage& image, const Cell& cell, const QColor& colour)
{
    QPainter p(&image);
    p.fillRect(QRect(cell.x, cell.y, cell.width, cell.height), colour);
}

// Each pixel takes 4 x 4 subsamples mapped onto the unit disc. surface is called with the unit
// normal there, and the albedo is lit by ambient plus Lambert, an optional Blinn highlight and an
// atmosphere rim whose strength is the atmosphere alpha. Subsamples outside the disc but within
// 1.2 pixels feed a halo that tints the background. radius must be positive.
void paintSphere(QImage& image, double cx, double cy, double radius,
    const std::function<QColor(double, double, double)>& surface, const SphereStyle& style)
{
    constexpr int kSamples = 4;
    const double lx = -0.55, ly = -0.55, lz = 0.63; // towards the light, normalised below
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double rim = style.atmosphere.alphaF();
    const double outer = radius + (rim > 0 ? 1.2 : 0.0);
    const int x0 = static_cast<int>(std::floor(cx - outer)), x1 = static_cast<int>(std::ceil(cx + outer));
    const int y0 = static_cast<int>(std::floor(cy - outer)), y1 = static_cast<int>(std::ceil(cy + outer));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            double r = 0, g = 0, b = 0, cover = 0, halo = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = (x + (sx + 0.5) / kSamples - cx) / radius;
                    const double py = (y + (sy + 0.5) / kSamples - cy) / radius;
                    const double d2 = px * px + py * py;
                    if (d2 > 1.0) {
                        const double d = std::sqrt(d2);
                        if (rim > 0 && d < outer / radius)
                            halo += (1.0 - (d - 1.0) / (outer / radius - 1.0));
                        continue;
                    }
                    const double pz = std::sqrt(1.0 - d2);
                    const QColor albedo = surface(px, py, pz);
                    const double lambert = std::max(0.0, (px * lx + py * ly + pz * lz) / ln);
                    double light = style.ambient + (1.0 - style.ambient) * std::pow(lambert, 0.9);
                    double sr = albedo.redF() * light, sg = albedo.greenF() * light, sb = albedo.blueF() * light;
                    if (style.specular > 0) {
                        // Blinn highlight with the viewer on the z axis.
                        double hx = lx / ln, hy = ly / ln, hz = lz / ln + 1.0;
                        const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
                        const double s
                            = std::pow(std::max(0.0, (px * hx + py * hy + pz * hz) / hn), 24.0) * style.specular;
                        sr += s;
                        sg += s;
                        sb += s;
                    }
                    if (rim > 0) {
                        const double edge = std::pow(1.0 - pz, 2.0) * rim * (0.35 + 0.65 * lambert);
                        sr += style.atmosphere.redF() * edge;
                        sg += style.atmosphere.greenF() * edge;
                        sb += style.atmosphere.blueF() * edge;
                    }
                    r += std::min(1.0, sr);
                    g += std::min(1.0, sg);
                    b += std::min(1.0, sb);
                    cover += 1.0;
                }
            constexpr double kTotal = kSamples * kSamples;
            const QRgb under = image.pixel(x, y);
            double br = qRed(under) / 255.0, bg = qGreen(under) / 255.0, bb = qBlue(under) / 255.0;
            if (halo > 0) {
                const double h = halo / kTotal * rim * 0.6;
                br = br * (1 - h) + style.atmosphere.redF() * h;
                bg = bg * (1 - h) + style.atmosphere.greenF() * h;
                bb = bb * (1 - h) + style.atmosphere.blueF() * h;
            }
            // a is the covered fraction: 8 of 16 subsamples on the disc gives an even blend of
            // sphere and background.
            const double a = cover / kTotal;
            const double fr = cover > 0 ? r / cover : 0, fg = cover > 0 ? g / cover : 0, fb = cover > 0 ? b / cover : 0;
            const auto to8 = [](double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); };
            image.setPixel(
                x, y, qRgb(to8(br * (1 - a) + fr * a), to8(bg * (1 - a) + fg * a), to8(bb * (1 - a) + fb * a)));
        }
}

QPointF centre(const Cell& cell) { return {cell.x + cell.width / 2.0, cell.y + cell.height / 2.0}; }

QRectF rectOf(const Cell& cell) { return QRectF(cell.x, cell.y, cell.width, cell.height); }

} // namespace kesr::art
