#include "pages/planets/PlanetSprites.h"

#include <array>

#include <QImage>
#include <QPainter>
#include <QRect>

namespace kesr::planetsprites {

namespace {

constexpr std::array<int, planets::kSizes> kCellSize{11, 14, 17, 20, 21};
constexpr std::array<int, planets::kSizes> kListRowY{155, 130, 99, 62, 21};
constexpr std::array<int, planets::kSizes> kViewRowY{144, 116, 82, 42, 0};
constexpr int kBox = 21;

constexpr std::array<QRgb, 8> kListColours{
    qRgb(255, 0, 0), qRgb(175, 175, 0), qRgb(0, 175, 0), qRgb(169, 169, 169),
    qRgb(86, 86, 255), qRgb(192, 127, 0), qRgb(221, 221, 255), qRgb(255, 192, 0)};
constexpr std::array<QRgb, 8> kMapColours{
    qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(153, 153, 153),
    qRgb(153, 153, 255), qRgb(192, 127, 0), qRgb(221, 221, 255), qRgb(255, 192, 0)};

bool inRange(int v, int n) { return v >= 0 && v < n; }

QColor colourOf(const std::array<QRgb, 8>& table, int colour)
{
    return inRange(colour, 8) ? QColor(table[static_cast<std::size_t>(colour)]) : QColor(Qt::black);
}

} // namespace

void draw(QPainter& painter, const QImage& sheet, QPoint box, const planets::PlanetView& v, bool orbitView)
{
    QRect cell;
    if (v.kind == 1)
        cell = QRect(167, orbitView ? 119 : 138, 19, 19);
    else if (v.kind == 2)
        cell = QRect(146, orbitView ? 119 : 140, 21, 21);
    else if (v.kind == 3 && inRange(v.size, planets::kSizes) && inRange(v.climate, planets::kClimates)) {
        const int w = kCellSize[static_cast<std::size_t>(v.size)];
        const int y = (orbitView ? kViewRowY : kListRowY)[static_cast<std::size_t>(v.size)];
        cell = QRect((9 - v.climate) * w, y, w, w);
    } else {
        return;
    }
    painter.drawImage(QPoint(box.x() + (kBox - cell.width()) / 2, box.y() + (kBox - cell.height()) / 2), sheet, cell);
}

QColor listColour(int flagColour) { return colourOf(kListColours, flagColour); }
QColor mapColour(int flagColour) { return colourOf(kMapColours, flagColour); }

} // namespace kesr::planetsprites
