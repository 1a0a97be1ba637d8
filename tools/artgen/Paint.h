#pragma once

// Small painting helpers shared by the sheet painters: a seeded generator, value noise and
// per-pixel light that QPainter does not offer (additive glows, shaded spheres).

#include <cmath>
#include <cstdint>
#include <functional>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include "map/SheetLayout.h"

namespace kesr::art {

// The colour of empty space on the galaxy map; every map cell is painted on it.
inline const QColor kSpaceBase(3, 4, 10);
// The orbit view's background colour around the planet and arrow cells.
inline const QColor kOrbitBase(7, 9, 22);
inline const QColor kListBackground(255, 255, 255);

// SplitMix64: a tiny generator with fixed output for a fixed seed on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0; }

private:
    std::uint64_t m_state;
};

// Smooth lattice noise in 0..1, 2D and 3D, and fractal sums of it.
double noise2(double x, double y, std::uint32_t seed);
double noise3(double x, double y, double z, std::uint32_t seed);
double fbm2(double x, double y, std::uint32_t seed, int octaves = 4);
double fbm3(double x, double y, double z, std::uint32_t seed, int octaves = 4);

double smoothstep(double edge0, double edge1, double x);
double clamp01(double v);
QColor mix(const QColor& a, const QColor& b, double t);
QColor scaled(const QColor& c, double f);

// Light added to a pixel (emissive: stars, glows, nebula gas).
void addLight(QImage& image, int x, int y, double r, double g, double b);
// Soft round glow centred at (cx, cy), added to the image, clipped to clip.
void addGlow(
    QImage& image, const QRect& clip, double cx, double cy, double radius, const QColor& colour, double intensity);

// Fills a cell with one colour.
void fillCell(QImage& image, const Cell& cell, const QColor& colour);

// A lit sphere: the surface function gets the unit normal (x right, y down, z towards the
// viewer) and returns the albedo; light comes from the upper left. Supersampled for smooth edges,
// composited onto what the image holds.
struct SphereStyle {
    double specular = 0.0;                  // highlight strength (oceans, ice)
    QColor atmosphere = QColor(0, 0, 0, 0); // rim glow, alpha = strength
    double ambient = 0.12;
};
void paintSphere(QImage& image, double cx, double cy, double radius,
    const std::function<QColor(double nx, double ny, double nz)>& surface, const SphereStyle& style);

// Vector painting with antialiasing on an image.
class Pen {
public:
    explicit Pen(QImage& image)
        : m_painter(&image)
    {
        m_painter.setRenderHint(QPainter::Antialiasing);
    }
    QPainter& operator*() { return m_painter; }
    QPainter* operator->() { return &m_painter; }

private:
    QPainter m_painter;
};

QPointF centre(const Cell& cell);
QRectF rectOf(const Cell& cell);

} // namespace kesr::art
