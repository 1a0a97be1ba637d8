#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kesr::ui {

// An off-screen 24-bit drawing surface (maps, portraits, sprite sheets). Screens
// show copies of it; only changed rectangles are copied again.
class Surface {
public:
    Surface() = default;

    // Releases the surface, then creates a black one; false unless both sizes are positive.
    bool create(int width, int height);
    // A surface holding a copy of `rect` of another surface (parts outside it stay black).
    bool createFrom(const Surface& source, const QRect& rect);
    // A surface holding the top-left width x height pixels of bitmap `id`
    // (the placeholder when the bitmap is not embedded). Nothing happens unless both sizes are positive.
    bool loadBitmap(int id, int width, int height);
    // Frees the pixels; true if there was anything to free.
    bool release();

    bool isCreated() const { return !m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }
    QRgb pixel(int x, int y) const;

    // Copies `from` of `source` with its top-left at `to`; clipped to both surfaces.
    void blit(QPoint to, const Surface& source, const QRect& from);
    // A sprite over what lies under it: the colour of the cell's top-left corner is
    // its see-through surround, and every other pixel adds its light above that
    // colour to the surface (a star's glow over a nebula, a nebula over the stars).
    void blitKeyed(QPoint to, const Surface& source, const QRect& from);
    void fill(const QRect& rect, QColor colour);
    void fill(QColor colour);
    // A one-pixel line from `from` up to, but not including, `to`, so that joined
    // lines never draw a point twice.
    void line(QPoint from, QPoint to, QColor colour);
    // The one-pixel outline of `rect` (its left, top, right and bottom pixels).
    void outline(const QRect& rect, QColor colour);
    // Text with its top-left at `at`, on a transparent background.
    void text(QPoint at, const QString& text, QColor colour, const QFont& font = nameFont());
    static QSize measure(const QString& text, const QFont& font = nameFont());

    // The small condensed font of names on maps and portraits (10 pixels high).
    static QFont nameFont();

private:
    void copyFrom(QPoint to, const Surface& source, const QRect& from, bool keyed);
    void plot(int x, int y, QRgb colour);

    QImage m_image;
};

} // namespace kesr::ui
