// Bitmap 168: civilization ships in the eight flag colours, the pictures of the non-player
// owners, the map icon strip and the status icons of the ships page.

#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Paint.h"
#include "Sheets.h"

namespace kesr::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The flag colour table of the civilizations page; the list pictures use it.
const std::array<QColor, kFlagColourCount> kFlagColours{QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0),
    QColor(169, 169, 169), QColor(0, 0, 255), QColor(192, 127, 0), QColor(221, 127, 255), QColor(255, 192, 0)};
// The map palette of the galaxy map; the map icons use it, and one colour per non-player owner.
const std::array<QColor, kLastNonPlayerOwner + 1> kMapColours{QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0),
    QColor(153, 153, 153), QColor(153, 153, 255), QColor(192, 127, 0), QColor(221, 221, 255), QColor(255, 192, 0),
    QColor(190, 90, 255), QColor(255, 255, 255), QColor(110, 255, 110), QColor(120, 240, 255), QColor(255, 110, 40),
    QColor(90, 140, 255), QColor(205, 235, 60)};

// Light colours get a stronger darkening so their outline still stands out: (221, 127, 255) has
// lightness 191, which takes the 260 branch, and a second darker(130) is applied after either
// branch.
QPen darkOutline(const QColor& c) { return QPen(c.darker(c.lightness() > 150 ? 260 : 200).darker(130), 0.9); }

// Draws one ship pointing right, with its nose at x = 19 and its engine on the left, in the cell's
// own coordinates. save and restore undo the translate, so the shared painter in paintShipSheet
// keeps an unchanged transform across the eight calls. The glow is drawn first, then the wings,
// then the hull, so each layer covers the roots of the one before.
void civilizationShip(QPainter& p, const Cell& cell, const QColor& colour)
{
    p.save();
    p.translate(cell.x, cell.y);
    // Engine glow behind the hull.
    QRadialGradient flame(QPointF(2.5, 9.5), 3.2);
    flame.setColorAt(0, QColor(255, 255, 255));
    flame.setColorAt(0.4, QColor(120, 220, 255));
    flame.setColorAt(1, QColor(120, 220, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(flame);
    p.drawEllipse(QPointF(2.5, 9.5), 3.0, 2.4);
    QPainterPath wings;
    wings.moveTo(10, 7);
    wings.lineTo(4.5, 1.0);
    wings.lineTo(2.5, 1.5);
    wings.lineTo(5, 8);
    wings.lineTo(5, 11);
    wings.lineTo(2.5, 17.5);
    wings.lineTo(4.5, 18);
    wings.lineTo(10, 12);
    wings.closeSubpath();
    QLinearGradient wingShade(QPointF(0, 1), QPointF(0, 18));
    wingShade.setColorAt(0, colour.darker(115));
    wingShade.setColorAt(0.5, colour.darker(150));
    wingShade.setColorAt(1, colour.darker(200));
    p.setPen(darkOutline(colour));
    p.setBrush(wingShade);
    p.drawPath(wings);
    QPainterPath hull;
    hull.moveTo(19, 9.5);
    hull.cubicTo(15, 6.3, 10, 5.8, 4.5, 6.8);
    hull.lineTo(3.8, 9.5);
    hull.lineTo(4.5, 12.2);
    hull.cubicTo(10, 13.2, 15, 12.7, 19, 9.5);
    QLinearGradient shade(QPointF(0, 6), QPointF(0, 13));
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(0.45, colour);
    shade.setColorAt(1, colour.darker(170));
    p.setBrush(shade);
    p.drawPath(hull);
    // A thin dark seam along the hull's centre line, followed by the blue canopy just behind the
    // nose.
    p.setPen(QPen(colour.darker(220), 0.5));
    p.drawLine(QPointF(7, 9.5), QPointF(12, 9.5));
    p.setPen(QPen(QColor(10, 20, 40), 0.5));
    p.setBrush(QColor(90, 200, 255));
    p.drawEllipse(QPointF(14.2, 9.0), 1.9, 1.1);
    p.restore();
}

// The owner painters below draw in cell coordinates of about 26 x 19. ownerPicture has already
// translated and clipped the painter to the cell and builds a new Pen for each owner, so these
// functions leave pen, brush and transform as they are.
void antaranShip(QPainter& p)
{
    QPainterPath s;
    s.moveTo(25, 9.5);
    s.lineTo(16, 6);
    s.lineTo(20, 1.5);
    s.lineTo(8, 4.5);
    s.lineTo(2, 3);
    s.lineTo(5, 9.5);
    s.lineTo(2, 16);
    s.lineTo(8, 14.5);
    s.lineTo(20, 17.5);
    s.lineTo(16, 13);
    s.closeSubpath();
    QLinearGradient g(QPointF(0, 2), QPointF(0, 17));
    g.setColorAt(0, QColor(110, 80, 150));
    g.setColorAt(0.5, QColor(45, 30, 70));
    g.setColorAt(1, QColor(20, 12, 35));
    p.setPen(QPen(QColor(10, 5, 20), 0.9));
    p.setBrush(g);
    p.drawPath(s);
    p.setPen(Qt::NoPen);
    // Four soft green lights along the hull, each fading to transparent at its 2.2 radius.
    for (const QPointF c : {QPointF(19, 9.5), QPointF(11, 6.5), QPointF(11, 12.5), QPointF(6.5, 9.5)}) {
        QRadialGradient l(c, 2.2);
        l.setColorAt(0, QColor(230, 255, 200));
        l.setColorAt(0.5, QColor(90, 255, 90, 200));
        l.setColorAt(1, QColor(90, 255, 90, 0));
        p.setBrush(l);
        p.drawEllipse(c, 2.2, 2.2);
    }
}

void guardian(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 45), 0.8));
    p.setBrush(QColor(120, 120, 130));
    // Eight spikes at 45-degree steps, offset by 22.5 degrees. Each triangle has its base at
    // radius 6.5 (±0.25 rad) and its tip near radius 9.5. They are drawn before the 7.2-radius
    // body, which covers their bases.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + kPi / 8;
        QPolygonF spike{{13 + 6.5 * std::cos(a - 0.25), 9.5 + 6.5 * std::sin(a - 0.25)},
            {13 + 9.5 * std::cos(a), 9.5 + 9.2 * std::sin(a)},
            {13 + 6.5 * std::cos(a + 0.25), 9.5 + 6.5 * std::sin(a + 0.25)}};
        p.drawPolygon(spike);
    }
    QRadialGradient body(QPointF(10.5, 7), 9);
    body.setColorAt(0, QColor(230, 230, 240));
    body.setColorAt(0.6, QColor(130, 132, 145));
    body.setColorAt(1, QColor(50, 50, 60));
    p.setBrush(body);
    p.drawEllipse(QPointF(13, 9.5), 7.2, 7.2);
    p.setPen(QPen(QColor(60, 60, 70), 0.6));
    p.drawLine(QPointF(6, 9.5), QPointF(20, 9.5));
    // drawArc takes angles in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the
    // circle.
    p.drawArc(QRectF(8, 4.5, 10, 10), 0, 180 * 16);
    QRadialGradient eyeGlow(QPointF(13, 9.5), 3);
    eyeGlow.setColorAt(0, QColor(255, 240, 200));
    eyeGlow.setColorAt(0.5, QColor(255, 40, 20));
    eyeGlow.setColorAt(1, QColor(120, 0, 0));
    p.setPen(QPen(QColor(40, 0, 0), 0.6));
    p.setBrush(eyeGlow);
    p.drawEllipse(QPointF(13, 9.5), 2.6, 2.6);
}

void amoeba(QPainter& p)
{
    QPainterPath b;
    const QPointF c(13, 9.5);
    // i runs to 40 inclusive, so the last point lands back on the first at a = 2π and the outline
    // closes. The radius wobbles between 3.4 and 9.0, and the 1.45 factor stretches the blob
    // sideways.
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 2 * kPi / 40;
        const double r = 6.2 + 1.8 * std::sin(3 * a + 0.5) + 1.0 * std::sin(5 * a);
        const QPointF pt(c.x() + r * 1.45 * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? b.moveTo(pt) : b.lineTo(pt);
    }
    QRadialGradient g(QPointF(10, 7), 11);
    g.setColorAt(0, QColor(200, 255, 190, 230));
    g.setColorAt(0.6, QColor(80, 200, 90, 220));
    g.setColorAt(1, QColor(30, 110, 50, 240));
    p.setPen(QPen(QColor(20, 90, 30), 0.9));
    p.setBrush(g);
    p.drawPath(b);
    p.setPen(QPen(QColor(60, 20, 80), 0.6));
    p.setBrush(QColor(170, 90, 200));
    p.drawEllipse(QPointF(14.5, 10), 2.8, 2.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 60, 200));
    for (const QPointF v : {QPointF(8, 8), QPointF(19, 7), QPointF(10, 13), QPointF(18, 13)})
        p.drawEllipse(v, 0.9, 0.9);
}

void crystalEntity(QPainter& p)
{
    // Each row gives a shard's base x, base y, half-width w and tip direction in degrees; lengths
    // holds the matching lengths in the same order.
    const std::array<std::array<double, 4>, 6> shards{{{13, 18, 3.2, -90}, {9, 17, 2.4, -115}, {17, 17, 2.6, -62},
        {5.5, 17, 1.8, -140}, {21, 17, 1.9, -40}, {13, 17, 2.0, -100}}};
    const std::array<double, 6> lengths{15, 11, 12, 7, 8, 9};
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const auto& [x, y, w, angle] = shards[i];
        p.save();
        p.translate(x, y);
        // The shard polygon points along −y, so rotating by angle + 90 makes -90 stand straight
        // up, while -62 leans its tip to the right and -140 far to the left.
        p.rotate(angle + 90);
        QPolygonF s{{-w, 0}, {-w * 0.8, -lengths[i] * 0.8}, {0, -lengths[i]}, {w * 0.8, -lengths[i] * 0.8}, {w, 0}};
        QLinearGradient g(QPointF(-w, 0), QPointF(w, 0));
        g.setColorAt(0, QColor(200, 250, 255));
        g.setColorAt(0.5, QColor(80, 200, 240));
        g.setColorAt(1, QColor(30, 100, 160));
        p.setPen(QPen(QColor(20, 70, 110), 0.7));
        p.setBrush(g);
        p.drawPolygon(s);
        p.restore();
    }
}

void dragon(QPainter& p)
{
    // Wings first, then the coiled body and the head facing right.
    QPainterPath wing;
    wing.moveTo(11, 9);
    wing.lineTo(6, 0.8);
    wing.lineTo(9, 3.5);
    wing.lineTo(11, 1);
    wing.lineTo(13, 4);
    wing.lineTo(16, 1.5);
    wing.lineTo(15, 9);
    wing.closeSubpath();
    p.setPen(QPen(QColor(90, 10, 10), 0.7));
    p.setBrush(QColor(230, 120, 60));
    p.drawPath(wing);
    QPainterPath body;
    body.moveTo(1, 14);
    body.cubicTo(5, 18, 9, 10, 13, 11);
    body.cubicTo(17, 12, 19, 9, 21, 7.5);
    p.setBrush(Qt::NoBrush);
    // The body is stroked twice: a 4.2-wide dark pass, then a 2.8-wide red pass on top, which
    // leaves a 0.7-unit dark edge on each side.
    p.setPen(QPen(QColor(90, 10, 10), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(body);
    p.setPen(QPen(QColor(215, 45, 30), 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(body);
    QPainterPath head;
    head.moveTo(19, 5.5);
    head.lineTo(25.5, 7.5);
    head.lineTo(20, 10.5);
    head.closeSubpath();
    p.setPen(QPen(QColor(90, 10, 10), 0.7));
    p.setBrush(QColor(215, 45, 30));
    p.drawPath(head);
    // A short yellow horn above the head, followed by the yellow eye.
    p.setPen(QPen(QColor(255, 230, 120), 0.8));
    p.drawLine(QPointF(19.5, 5.5), QPointF(18, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 60));
    p.drawEllipse(QPointF(21.3, 7.3), 0.8, 0.8);
}

void eel(QPainter& p)
{
    QPainterPath body;
    body.moveTo(1.5, 11);
    // 21 points along a sine wave, with x running from 1.5 to 23.5 in steps of 1.1 and y swinging
    // 3.4 either side of 10.
    for (int i = 1; i <= 20; ++i) {
        const double x = 1.5 + i * 1.1;
        body.lineTo(x, 10 + 3.4 * std::sin(i * 0.55));
    }
    p.setBrush(Qt::NoBrush);
    // Dark, mid and light passes get narrower each time. The last one is shifted up 0.8 to give a
    // highlight along the back.
    p.setPen(QPen(QColor(30, 20, 80), 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body);
    p.setPen(QPen(QColor(100, 90, 220), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body);
    p.setPen(QPen(QColor(170, 160, 255), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body.translated(0, -0.8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 255, 230));
    // The spots at i = 3, 6, ..., 18 reuse the body's formula so they sit on it, 0.6 below its
    // centre line. The eye at the end uses i = 20, 0.6 above the line.
    for (int i = 3; i <= 18; i += 3)
        p.drawEllipse(QPointF(1.5 + i * 1.1, 10 + 3.4 * std::sin(i * 0.55) + 0.6), 0.7, 0.7);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(23.8, 10 + 3.4 * std::sin(20 * 0.55) - 0.6), 0.9, 0.9);
}

void hydra(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // The necks run from (10, 10) to 2 units short of each head. They are drawn first, so the body
    // ellipse covers their roots and the heads cover their ends.
    const std::array<QPointF, 3> heads{QPointF(22, 3.5), QPointF(24, 9.5), QPointF(21.5, 15.5)};
    for (const QPointF h : heads) {
        QPainterPath neck;
        neck.moveTo(10, 10);
        neck.cubicTo(14, 10, 16, h.y(), h.x() - 2, h.y());
        p.setPen(QPen(QColor(20, 70, 20), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(neck);
        p.setPen(QPen(QColor(90, 170, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(neck);
    }
    QRadialGradient g(QPointF(6, 8), 8);
    g.setColorAt(0, QColor(150, 210, 100));
    g.setColorAt(1, QColor(40, 100, 30));
    p.setPen(QPen(QColor(20, 60, 20), 0.8));
    p.setBrush(g);
    p.drawEllipse(QPointF(7, 10.5), 6, 5);
    for (const QPointF h : heads) {
        p.setPen(QPen(QColor(20, 60, 20), 0.7));
        p.setBrush(QColor(110, 190, 70));
        p.drawEllipse(h, 2.4, 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 60, 40));
        p.drawEllipse(h + QPointF(0.6, -0.5), 0.6, 0.6);
    }
}

// Paints one non-player owner's picture on the list background. The clip keeps the larger shapes
// out of the neighbouring cells. Owners 8 to 13 each get their own painter, and every other owner
// number falls to the hydra.
void ownerPicture(QImage& image, int owner)
{
    const Cell cell = ownerSpriteCell(owner);
    fillCell(image, cell, kListBackground);
    Pen p(image);
    p->setClipRect(rectOf(cell));
    p->translate(cell.x, cell.y);
    switch (owner) {
    case 8:
        antaranShip(*p);
        break;
    case 9:
        guardian(*p);
        break;
    case 10:
        amoeba(*p);
        break;
    case 11:
        crystalEntity(*p);
        break;
    case 12:
        dragon(*p);
        break;
    case 13:
        eel(*p);
        break;
    default:
        hydra(*p);
        break;
    }
}

// Map icons are tiny and copied opaque onto the map, so they are set pixel by pixel.
void mapIcon(QImage& image, int colourNumber)
{
    // Each '#' is a set pixel: kShip is a 5 x 5 arrow pointing right, and kOther is a 6 x 6 ring.
    // The loops index these by cell.width and cell.height, so a cell must be no larger than its
    // pattern.
    static constexpr std::array<const char*, 5> kShip{"##...", ".###.", ".####", ".###.", "##..."};
    static constexpr std::array<const char*, 6> kOther{"..##..", ".####.", "##..##", "##..##", ".####.", "..##.."};
    const Cell cell = shipMapIconCell(colourNumber);
    // colourNumber indexes kMapColours directly, so it must lie in 0..kLastNonPlayerOwner.
    const QColor colour = kMapColours[static_cast<std::size_t>(colourNumber)];
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x) {
            // Colours below kFirstNonPlayerOwner belong to civilizations and get the arrow; the
            // rest get the ring. Unset pixels take kSpaceBase, so an icon's background matches the
            // map.
            const bool set = colourNumber < kFirstNonPlayerOwner ? kShip[y][x] == '#' : kOther[y][x] == '#';
            image.setPixelColor(cell.x + x, cell.y + y, set ? colour : kSpaceBase);
        }
}

// The entry of kIconStatuses at index chooses the picture. Statuses 1, 2 and 4 each have their own
// drawing, and any other value falls to the blueprint. The drawings use a 16 x 16 design.
void statusIcon(QImage& image, int index)
{
    const Cell cell = shipStatusIconCell(index);
    fillCell(image, cell, kListBackground);
    Pen pen(image);
    QPainter& p = *pen;
    p.translate(cell.x, cell.y);
    switch (kIconStatuses[static_cast<std::size_t>(index)]) {
    case 1: { // in hyperspace: speed lines and a chevron
        p.setPen(QPen(QColor(90, 120, 230), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, 4.5), QPointF(8, 4.5));
        p.drawLine(QPointF(0.8, 8), QPointF(9, 8));
        p.drawLine(QPointF(1.5, 11.5), QPointF(8, 11.5));
        p.setPen(QPen(QColor(30, 50, 170), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{9.5, 3}, {14.5, 8}, {9.5, 13}});
        break;
    }
    case 2: { // leaving: a planet and an arrow curving away from it
        QRadialGradient g(QPointF(3.5, 10.5), 5);
        g.setColorAt(0, QColor(140, 210, 255));
        g.setColorAt(1, QColor(30, 80, 160));
        p.setPen(QPen(QColor(20, 50, 100), 0.7));
        p.setBrush(g);
        p.drawEllipse(QPointF(4.5, 11), 3.6, 3.6);
        QPainterPath arc;
        arc.moveTo(6, 6);
        arc.quadTo(9, 2, 13.5, 3.5);
        p.setPen(QPen(QColor(20, 150, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 150, 50));
        p.drawPolygon(QPolygonF{{15.5, 4.5}, {11.5, 1}, {11.3, 6.5}});
        break;
    }
    case 4: { // destroyed: a burst
        QPolygonF burst;
        // Sixteen points at 22.5-degree steps. Odd i sits at radius 3.2, forming the notches.
        // Multiples of 4 reach 7.4, giving long rays at 0, 90, 180 and 270 degrees, and the other
        // even i reach 6.0, so long and short rays alternate.
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8;
            const double r = i % 2 ? 3.2 : 7.4 - (i % 4 == 0 ? 0 : 1.4);
            burst << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
        }
        p.setPen(QPen(QColor(150, 20, 0), 0.8));
        QRadialGradient g(QPointF(8, 8), 7);
        g.setColorAt(0, QColor(255, 250, 180));
        g.setColorAt(0.4, QColor(255, 170, 40));
        g.setColorAt(1, QColor(220, 40, 20));
        p.setBrush(g);
        p.drawPolygon(burst);
        break;
    }
    default: { // being built: a ship's blueprint
        p.setPen(QPen(QColor(20, 50, 120), 0.8));
        p.setBrush(QColor(40, 90, 190));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
        p.setPen(QPen(QColor(110, 150, 220), 0.4));
        // Grid lines at 4, 8 and 12 both ways, inside the 0.5 to 15.5 rounded frame.
        for (int i = 4; i < 16; i += 4) {
            p.drawLine(QPointF(i, 1), QPointF(i, 15));
            p.drawLine(QPointF(1, i), QPointF(15, i));
        }
        QPen dash(QColor(255, 255, 255), 1.0);
        // Dashes are two pen widths on and 1.2 off, outlining a ship shape with its nose at the
        // right.
        dash.setDashPattern({2.0, 1.2});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF{{13.5, 8}, {5, 4}, {3, 4}, {4.5, 8}, {3, 12}, {5, 12}});
        break;
    }
    }
}

} // namespace

QImage paintShipSheet()
{
    // The sheet has no alpha. Every cell starts on the list background, which the map strip later
    // replaces with kSpaceBase.
    QImage image(kShipSheet.width, kShipSheet.height, QImage::Format_RGB32);
    image.fill(kListBackground);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int c = 0; c < kFlagColourCount; ++c)
            civilizationShip(p, shipSpriteCell(c), kFlagColours[static_cast<std::size_t>(c)]);
    }
    for (int o = kFirstNonPlayerOwner; o <= kLastNonPlayerOwner; ++o)
        ownerPicture(image, o);
    // The map strip lies on the map's colour, so the gaps between icons match it too.
    fillCell(image, {0, kMapIconStripY, 6 * (kLastNonPlayerOwner + 1), 6}, kSpaceBase);
    // Numbers below kFirstNonPlayerOwner give the civilizations' arrows, and the rest give the
    // owners' rings.
    for (int n = 0; n <= kLastNonPlayerOwner; ++n)
        mapIcon(image, n);
    for (int i = 0; i < static_cast<int>(kIconStatuses.size()); ++i)
        statusIcon(image, i);
    return image;
}

} // namespace kesr::art
