// Icon 120: the program icon, a ringed world on a night-blue tile, painted at each size.

#include <algorithm>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Paint.h"
#include "Sheets.h"

namespace kesr::art {

QImage paintProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is in a 64 x 64 design space, so at size 16 the scale s is 0.25 and
    // one design unit is a quarter pixel.
    const double s = size / 64.0; // designed on 64 x 64
    p.scale(s, s);
    // hair is a line width in design units that covers at least one device pixel when the icon is
    // small: at size 16, 1/s gives 4 units, while at size 128 1/s is 0.5 and the 0.6 floor
    // applies.
    const double hair = std::max(1.0 / s, 0.6); // keeps thin lines visible at 16 pixels

    QLinearGradient tile(QPointF(0, 0), QPointF(0, 64));
    tile.setColorAt(0, QColor(28, 40, 96));
    tile.setColorAt(1, QColor(8, 10, 30));
    p.setPen(QPen(QColor(90, 120, 220), std::max(hair, 1.2)));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1.5, 1.5, 61, 61), 12, 12);

    // The stars here and the continents further down are drawn only from 32 pixels up; below that
    // they would be smaller than a pixel.
    if (size >= 32) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        for (const auto& [x, y, r] : {std::tuple{12.0, 12.0, 0.9}, std::tuple{50.0, 10.0, 0.7},
                 std::tuple{8.0, 44.0, 0.6}, std::tuple{54.0, 52.0, 0.8}, std::tuple{28.0, 7.0, 0.5}})
            p.drawEllipse(QPointF(x, y), r, r);
    }
    const QPointF c(32, 34);
    // The ring is drawn in two halves split at the globe's centre line (y = 34 before the
    // rotation). The back half goes before the globe, which covers it, and the front half goes
    // after, so the world sits inside its ring.
    const auto ring = [&](bool front) {
        p.save();
        p.setClipRect(front ? QRectF(0, c.y(), 64, 32) : QRectF(0, 0, 64, c.y()));
        p.translate(c);
        p.rotate(-20);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 210, 140), std::max(3.2, 2.0 * hair)));
        p.drawEllipse(QPointF(0, 0), 27, 8);
        p.restore();
    };
    ring(false);
    // Offsetting the gradient's centre up and to the left puts the highlight there, as if the
    // light came from that side.
    QRadialGradient globe(c + QPointF(-6, -7), 22);
    globe.setColorAt(0, QColor(170, 235, 255));
    globe.setColorAt(0.45, QColor(40, 140, 210));
    globe.setColorAt(1, QColor(10, 40, 100));
    p.setPen(QPen(QColor(10, 25, 60), hair));
    p.setBrush(globe);
    p.drawEllipse(c, 16, 16);
    if (size >= 32) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 190, 100, 220));
        p.drawEllipse(c + QPointF(-6, 2), 6, 4);
        p.drawEllipse(c + QPointF(5, -6), 4, 3);
    }
    ring(true);
    // A bright star at the upper right.
    QPolygonF sparkle;
    // Eight points at 45-degree steps alternate between radius 6 and radius 1.6, giving a
    // four-pointed star whose long tips lie at 0, 90, 180 and 270 degrees.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        const double r = i % 2 ? 1.6 : 6.0;
        sparkle << QPointF(50 + r * std::cos(a), 14 + r * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 245, 200));
    p.drawPolygon(sparkle);
    // Ends the painter before the image is returned, so painting on it has finished.
    p.end();
    return image;
}

} // namespace kesr::art
