/*
 * Keeps a 24-bit RGB image and draws on it pixel by pixel. It covers creation and loading from
 * embedded bitmaps, clipped copies (plain, or keyed so that light adds to what lies below), fills,
 * exact one-pixel lines and outlines, and text. Every byte-level routine assumes three bytes per
 * pixel in red, green, blue order, so offsets within a row are x * 3. Every drawing call does
 * nothing on a surface that has not been created.
 */
#include "ui/Surface.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

#include <QFontMetrics>
#include <QPainter>

#include "ui/Resources.h"

namespace kesr::ui {

namespace {

constexpr int kNameFontPixels = 10;
// The name font is narrow: about four pixels a character.
constexpr int kNameFontStretch = 90;

} // namespace

bool Surface::create(int width, int height)
{
    // Releasing first means a call that fails leaves the surface empty rather than keeping its old
    // pixels.
    release();
    if (width <= 0 || height <= 0)
        return false;
    // Three bytes per pixel with no alpha; copyFrom and plot address these bytes directly and
    // depend on this format.
    m_image = QImage(width, height, QImage::Format_RGB888);
    if (m_image.isNull())
        return false;
    m_image.fill(Qt::black);
    return true;
}

bool Surface::createFrom(const Surface& source, const QRect& rect)
{
    // create() below would release the source itself when it is this surface, so the source is
    // copied first and the call is repeated on the copy.
    if (&source == this) {
        const Surface copy = source;
        return createFrom(copy, rect);
    }
    if (!create(rect.width(), rect.height()))
        return false;
    // Parts of rect outside the source are clipped away by blit and stay black; for example rect
    // (-5, 0, 10, 10) leaves the left five columns black.
    blit({0, 0}, source, rect);
    return true;
}

bool Surface::loadBitmap(int id, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // A sheet of exactly this size and format is taken as it is. Anything else is painted into a
    // new black surface, so a smaller sheet leaves black at the right and bottom, and a larger one
    // is cut to its top-left corner.
    const QImage sheet = hasBitmap(id) ? bitmap(id) : placeholderImage({width, height});
    if (sheet.size() == QSize(width, height) && sheet.format() == QImage::Format_RGB888) {
        // The whole sheet: its pixels are shared until someone draws on them.
        m_image = sheet;
        return true;
    }
    if (!create(width, height))
        return false;
    QPainter painter(&m_image);
    painter.drawImage(QPoint(0, 0), sheet, QRect(0, 0, width, height));
    return true;
}

bool Surface::release()
{
    const bool had = isCreated();
    m_image = QImage();
    return had;
}

QRgb Surface::pixel(int x, int y) const
{
    // Points off the surface, and any point of an uncreated one, read as 0.
    if (!m_image.valid(x, y))
        return 0;
    return m_image.pixel(x, y);
}

void Surface::blit(QPoint to, const Surface& source, const QRect& from) { copyFrom(to, source, from, false); }

void Surface::blitKeyed(QPoint to, const Surface& source, const QRect& from) { copyFrom(to, source, from, true); }

void Surface::copyFrom(QPoint to, const Surface& source, const QRect& from, bool keyed)
{
    if (!isCreated() || !source.isCreated())
        return;
    // Clip to the source, then to this surface, keeping source and target aligned.
    const QPoint offset = to - from.topLeft();
    const QRect dst = (from & source.m_image.rect()).translated(offset) & m_image.rect();
    if (dst.isEmpty())
        return;
    const QRect src = dst.translated(-offset);
    const int bytes = dst.width() * 3;
    // The colour of the cell's top-left corner is its see-through colour.
    const QRect cell = from & source.m_image.rect();
    const uchar* key = source.m_image.constScanLine(cell.y()) + cell.x() * 3;
    for (int row = 0; row < dst.height(); ++row) {
        const uchar* in = source.m_image.constScanLine(src.y() + row) + src.x() * 3;
        uchar* out = m_image.scanLine(dst.y() + row) + dst.x() * 3;
        if (!keyed) {
            std::memmove(out, in, static_cast<std::size_t>(bytes));
            continue;
        }
        // Each channel adds its amount above the key. With key (0, 0, 20), a source pixel (50, 50,
        // 60) over (10, 10, 10) gives (60, 60, 50); a channel below the key darkens instead, and
        // results are clamped to 0..255.
        for (int i = 0; i < bytes; i += 3) {
            if (in[i] == key[0] && in[i + 1] == key[1] && in[i + 2] == key[2])
                continue;
            // Light adds to what lies under it, as a star's glow over a nebula.
            for (int c = 0; c < 3; ++c)
                out[i + c] = static_cast<uchar>(std::clamp(out[i + c] + in[i + c] - key[c], 0, 255));
        }
    }
}

void Surface::fill(const QRect& rect, QColor colour)
{
    if (!isCreated())
        return;
    const QRect area = rect & m_image.rect();
    if (area.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.fillRect(area, colour);
}

void Surface::fill(QColor colour)
{
    if (isCreated())
        m_image.fill(colour);
}

// Writes the three bytes straight into the row; points off the surface are skipped, which is how
// line and outline clip pixel by pixel.
void Surface::plot(int x, int y, QRgb colour)
{
    if (!m_image.valid(x, y))
        return;
    uchar* p = m_image.scanLine(y) + x * 3;
    p[0] = static_cast<uchar>(qRed(colour));
    p[1] = static_cast<uchar>(qGreen(colour));
    p[2] = static_cast<uchar>(qBlue(colour));
}

void Surface::line(QPoint from, QPoint to, QColor colour)
{
    if (!isCreated())
        return;
    // Bresenham, without antialiasing: the maps need exact pixels.
    const QRgb rgb = colour.rgb();
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    // Example from (0, 0) to (3, 1): dx is 3, dy is -1 and error starts at 2. The loop plots (0,
    // 0), (1, 0) and (2, 1), then stops on reaching (3, 1) without drawing it; equal endpoints
    // draw nothing at all.
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        plot(x, y, rgb);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Surface::outline(const QRect& rect, QColor colour)
{
    if (!isCreated() || rect.isEmpty())
        return;
    const QRgb rgb = colour.rgb();
    // Corners are plotted by both loops; a rect one pixel wide draws a single column.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        plot(x, rect.top(), rgb);
        plot(x, rect.bottom(), rgb);
    }
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        plot(rect.left(), y, rgb);
        plot(rect.right(), y, rgb);
    }
}

void Surface::text(QPoint at, const QString& text, QColor colour, const QFont& font)
{
    if (!isCreated() || text.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    // drawText puts the baseline at the y it is given, so the ascent is added to make at the
    // text's top-left.
    painter.drawText(at + QPoint(0, metrics.ascent()), text);
}

QSize Surface::measure(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    // Width is the advance of the whole string and height is the font's full line height, the area
    // text() covers.
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QFont Surface::nameFont()
{
    // The family is asked for by name; Qt substitutes another family when it is not installed.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(kNameFontPixels);
    // A stretch of 90 is 90 percent of the normal width.
    font.setStretch(kNameFontStretch);
    return font;
}

} // namespace kesr::ui
