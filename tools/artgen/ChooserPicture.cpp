// Bitmap 145: the picture across the top of the save-slot chooser.

#include <cmath>

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

#include "Paint.h"
#include "Sheets.h"

namespace kesr::art {

QImage paintChooserPicture()
{
    const int w = kChooserPicture.width, h = kChooserPicture.height;
    QImage image(w, h, QImage::Format_RGB32);
    {
        QPainter p(&image);
        QLinearGradient sky(QPointF(0, 0), QPointF(w, h));
        sky.setColorAt(0, QColor(6, 8, 24));
        sky.setColorAt(0.6, QColor(14, 10, 36));
        sky.setColorAt(1, QColor(24, 12, 40));
        p.fillRect(image.rect(), sky);
    }
    // A band of glowing gas across the picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A Gaussian across a line that waves around y = 40 with amplitude 22. It is 1 on the
            // line and about 1/e at 26 pixels off it.
            const double band = std::exp(-std::pow((y - 40 - 22 * std::sin(x * 0.008 + 0.6)) / 26.0, 2));
            const double n = fbm2(x * 0.018, y * 0.03, 14501, 5);
            // The noise mask is 0 below 0.35. Pixels where d is at most 0.002 are skipped as
            // adding nothing visible.
            const double d = band * smoothstep(0.35, 0.8, n) * 0.75;
            if (d <= 0.002)
                continue;
            const QColor c
                = mix(QColor(120, 40, 150), QColor(90, 160, 230), fbm2(x * 0.006, y * 0.01, 14502, 2) * 1.6 - 0.3);
            addLight(image, x, y, c.red() * d, c.green() * d, c.blue() * d);
        }
    Rng rng(14500);
    const QRect all = image.rect();
    for (int i = 0; i < 260; ++i) {
        const double x = rng.uniform(0, w), y = rng.uniform(0, h);
        // One value sets both look and brightness. Below 0.5 the tint is bluish, otherwise warm.
        // Below 0.85 the star is a single pixel at half of v's brightness.
        const double v = rng.uniform();
        const QColor tint = mix(QColor(255, 255, 255), v < 0.5 ? QColor(160, 190, 255) : QColor(255, 220, 170), 0.4);
        if (v < 0.85)
            addLight(image, static_cast<int>(x), static_cast<int>(y), tint.red() * v * 0.5, tint.green() * v * 0.5,
                tint.blue() * v * 0.5);
        else
            addGlow(image, all, x, y, 0.9 + (v - 0.85) * 8, tint, 0.7);
    }
    // Two glows at one point: a small bright core and a wide faint halo around it.
    addGlow(image, all, 300, 22, 2.2, QColor(255, 240, 200), 0.9);
    addGlow(image, all, 300, 22, 7.0, QColor(255, 180, 90), 0.25);
    // A large world rising at the right, lit by the star above it.
    SphereStyle style;
    style.atmosphere = QColor(120, 190, 255, 220);
    style.specular = 0.3;
    style.ambient = 0.04;
    paintSphere(
        image, 440, 150, 92,
        [](double x, double y, double z) {
            const double n = fbm3(x * 2.2 + 4, y * 2.2, z * 2.2, 14510, 5);
            // Noise below 0.5 picks blues; above it, colours from green to tan.
            QColor c = n < 0.5 ? mix(QColor(20, 60, 150), QColor(40, 100, 190), n / 0.5)
                               : mix(QColor(60, 130, 70), QColor(170, 150, 100), (n - 0.5) * 2.5);
            const double cl = fbm3(x * 3 + 9, y * 5, z * 3, 14511, 4);
            // A second noise field blends in white wherever it passes about 0.56, up to 85%.
            return mix(c, QColor(250, 250, 255), smoothstep(0.56, 0.7, cl) * 0.85);
        },
        style);
    paintSphere(
        image, 352, 70, 7,
        [](double x, double y, double z) {
            return mix(QColor(120, 115, 110), QColor(200, 195, 185), fbm3(x * 3, y * 3, z * 3, 14512, 4));
        },
        SphereStyle{});
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPixelSize(40);
        title.setBold(true);
        title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
        QPainterPath text;
        text.addText(22, 54, title, QStringLiteral("KESR"));
        QLinearGradient fill(QPointF(0, 20), QPointF(0, 56));
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(150, 200, 255));
        // The wide translucent stroke is drawn first and the gradient fill over it without a pen.
        // The fill hides the stroke's inner half, so only a glow outside the letters remains.
        p.setPen(QPen(QColor(60, 120, 220, 160), 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(text);
        QFont sub(QStringLiteral("DejaVu Sans"));
        sub.setPixelSize(13);
        sub.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        p.setFont(sub);
        p.setPen(QColor(190, 210, 240));
        p.drawText(QPointF(25, 76), QStringLiteral("Savegame Editor"));
    }
    return image;
}

} // namespace kesr::art
