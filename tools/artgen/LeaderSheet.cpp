// Bitmap 164: 68 leader portraits (individuals of the thirteen peoples) and the 27 skill icons.

#include <array>
#include <cmath>

#include <QPainterPath>

#include "Paint.h"
#include "Portraits.h"
#include "Sheets.h"

namespace kesr::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rotates the hue by degrees and multiplies the HSL lightness by a factor, keeping saturation.
// Achromatic colours report a negative hue and are pinned to 0, so only their lightness changes.
// Adding 360 keeps the modulo non-negative: hue 10 shifted by -18 gives 352. Lightness is clamped,
// so factor 1.12 on lightness 240 gives 255 rather than 268.
QColor shiftHue(const QColor& c, int degrees, double lightness)
{
    const QColor hsl = c.toHsl();
    const int hue = hsl.hslHue() < 0 ? 0 : (hsl.hslHue() + degrees + 360) % 360;
    return QColor::fromHsl(hue, hsl.hslSaturation(), std::clamp(static_cast<int>(hsl.lightness() * lightness), 0, 255));
}

// Builds leader i's look from its people's base look, varied by i alone. Because 7 and 13 share no
// factor, the 13 indices of each variant block (13v to 13v+12) hit every species once. Example, i
// = 20: species 140 % 13 = 10, variant 1, outfit index (60+10) % 8 = 6, backdrop (100+1) % 10 = 1,
// outfit style (1+10+0) % 6 = 5, Rng seed 164020, look seed 2260.
AlienLook leaderLook(int i)
{
    // The modulo in the index formulas below keeps every pick inside these tables, eight outfits
    // and ten backdrops.
    static const std::array<QColor, 8> kOutfits{QColor(40, 60, 120), QColor(120, 30, 40), QColor(40, 100, 60),
        QColor(90, 60, 120), QColor(150, 110, 40), QColor(60, 60, 66), QColor(30, 110, 120), QColor(140, 70, 30)};
    static const std::array<QColor, 10> kBackdrops{QColor(40, 50, 100), QColor(90, 40, 60), QColor(30, 80, 80),
        QColor(80, 70, 30), QColor(50, 30, 90), QColor(30, 60, 40), QColor(100, 60, 30), QColor(40, 40, 50),
        QColor(20, 60, 100), QColor(80, 30, 80)};
    const int species = (i * 7) % 13;
    const int variant = i / 13;
    AlienLook look = raceLook(species);
    // The seed depends only on i, so the same leader always gets the same seed. Draws are taken in
    // sequence, so adding, removing or moving one shifts every later value for that leader.
    Rng rng(164000 + static_cast<std::uint64_t>(i));
    // The base hue shift centres on variant 2: variant 0 starts 18 degrees down and variant 5
    // starts 27 up, before the small random offset is added.
    look.skin = shiftHue(look.skin, (variant - 2) * 9 + rng.below(7) - 3, rng.uniform(0.85, 1.12));
    look.accent = shiftHue(look.accent, rng.below(41) - 20, 1.0);
    look.outfit = kOutfits[static_cast<std::size_t>((i * 3 + species) % 8)];
    look.backdrop = kBackdrops[static_cast<std::size_t>((i * 5 + variant) % 10)];
    // The modulo 6 here and below requires Outfit and Trinket to have values 0 to 5.
    look.outfitStyle = static_cast<Outfit>((variant + species + i % 2) % 6);
    look.headScale = rng.uniform(0.9, 1.1);
    // Each people's individuals wear different trinkets, so no two portraits look alike.
    look.trinket = static_cast<Trinket>((variant + species) % 6);
    // Seeds step by 31 per leader: i = 0 gives 1640, i = 1 gives 1671.
    look.seed = 1640u + static_cast<std::uint32_t>(i) * 31u;
    return look;
}

// ---- skill pictograms, drawn on 16 x 16 ---------------------------------------------------------

const QColor kInk(30, 34, 48);

// Outline pen for the pictograms; round caps and joins avoid square stroke ends at this small
// scale.
QPen ink(double width = 1.0) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Blade polygon from the tip at upper right down to the hilt, then a thick crossguard across its
// base and a red grip below-left, each drawn over the last.
void dagger(QPainter& p)
{
    p.setPen(ink(0.8));
    p.setBrush(QColor(205, 215, 230));
    p.drawPolygon(QPolygonF{{13.5, 2.5}, {12.5, 6}, {6.5, 12}, {4.8, 10.3}, {10.8, 4.3}});
    p.setPen(ink(1.8));
    p.drawLine(QPointF(3.2, 8.8), QPointF(7.8, 13.4));
    p.setPen(QPen(QColor(150, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.3, 12.8), QPointF(2.5, 14.5));
}

// Body ellipse centred at (8, 10) with two seam lines, then a grey cap and, with NoBrush, a hollow
// ring beside it.
void grenade(QPainter& p)
{
    p.setPen(ink(0.9));
    p.setBrush(QColor(90, 120, 60));
    p.drawEllipse(QPointF(8, 10), 4.6, 4.8);
    p.setPen(QPen(QColor(50, 70, 30), 0.7));
    p.drawLine(QPointF(4, 10), QPointF(12, 10));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 14.5));
    p.setPen(ink(0.9));
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(QRectF(6.2, 3.2, 3.6, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 3.6), 1.6, 1.6);
}

// The yellow bubble is drawn second so it overlaps the blue one.
void speech(QPainter& p)
{
    p.setPen(ink(0.9));
    p.setBrush(QColor(120, 180, 240));
    p.drawRoundedRect(QRectF(1.5, 2, 9, 6.5), 2.2, 2.2);
    p.drawPolygon(QPolygonF{{3.5, 8}, {3.5, 10.5}, {6, 8}});
    p.setBrush(QColor(250, 210, 100));
    p.drawRoundedRect(QRectF(5.5, 7, 9, 6.5), 2.2, 2.2);
    p.drawPolygon(QPolygonF{{12.5, 13}, {12.5, 15.2}, {10, 13}});
}

// Head and handle are united and the jaw subtracted around the origin. The transform then rotates
// the shape 45 degrees and moves the head centre to (10.5, 5.5). Mapping the path leaves the
// painter's own transform untouched.
void wrench(QPainter& p)
{
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 3.6, 3.6);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-1.3, 2, 2.6, 11), 1, 1);
    QPainterPath jaw;
    jaw.addRect(QRectF(-1.2, -4.5, 2.4, 3.5));
    QTransform t;
    t.translate(10.5, 5.5);
    t.rotate(45);
    p.setPen(ink(0.9));
    p.setBrush(QColor(170, 180, 195));
    p.drawPath(t.map(head.united(handle).subtracted(jaw)));
}

// Two cubics run from the stem end (2.5, 13.5) out to the tip near (14, 2) and back. The vein
// starts at the same point.
void leaf(QPainter& p)
{
    QPainterPath l;
    l.moveTo(2.5, 13.5);
    l.cubicTo(2, 5, 8, 1.5, 14, 2);
    l.cubicTo(14.5, 9, 10, 14, 2.5, 13.5);
    p.setPen(ink(0.9));
    p.setBrush(QColor(70, 170, 70));
    p.drawPath(l);
    p.setPen(QPen(QColor(30, 90, 30), 0.8));
    p.drawLine(QPointF(2.5, 13.5), QPointF(11, 5));
}

// Ten vertices 36 degrees apart, starting straight up (-pi/2, since y grows downward), alternate
// radius 7 and 2.9. The top point lands at y = 8.6 - 7 = 1.6.
void star(QPainter& p)
{
    QPolygonF s;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? 2.9 : 7.0;
        s << QPointF(8 + r * std::cos(a), 8.6 + r * std::sin(a));
    }
    p.setPen(ink(0.9));
    p.setBrush(QColor(250, 200, 40));
    p.drawPolygon(s);
}

// Stalk first, then grain pairs either side at y = 5, 7.6, 10.2 and 12.8, and one upright grain at
// the tip.
void wheat(QPainter& p)
{
    p.setPen(QPen(QColor(130, 100, 30), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 15), QPointF(8, 3));
    p.setPen(QPen(QColor(120, 90, 20), 0.7));
    p.setBrush(QColor(235, 190, 70));
    for (int i = 0; i < 4; ++i) {
        const double y = 4 + i * 2.6;
        p.drawEllipse(QPointF(6, y + 1), 1.9, 1.2);
        p.drawEllipse(QPointF(10, y + 1), 1.9, 1.2);
    }
    p.drawEllipse(QPointF(8, 2.6), 1.2, 1.8);
}

// The thirteen-point outline is symmetric about x = 8. The cockpit ellipse has no outline.
void fighter(QPainter& p)
{
    p.setPen(ink(0.8));
    p.setBrush(QColor(140, 160, 190));
    p.drawPolygon(QPolygonF{{8, 1.5}, {9.5, 6}, {14.5, 11}, {14.5, 12.5}, {9.3, 10.8}, {9, 13}, {11, 14.5}, {5, 14.5},
        {7, 13}, {6.7, 10.8}, {1.5, 12.5}, {1.5, 11}, {6.5, 6}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 200, 255));
    p.drawEllipse(QPointF(8, 6), 0.9, 1.6);
}

// Coins are drawn bottom up with tops at y = 11.5, 8.9, 6.3 and 3.7, so each overlaps the one
// below. Shades alternate by parity.
void coins(QPainter& p)
{
    p.setPen(ink(0.8));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? QColor(230, 180, 40) : QColor(250, 205, 70));
        p.drawEllipse(QRectF(2.5, 11.5 - i * 2.6, 11, 3.6));
    }
    p.setPen(QPen(QColor(140, 100, 0), 0.8));
    p.drawLine(QPointF(8, 3.2), QPointF(8, 4.6));
}

void book(QPainter& p)
{
    p.setPen(ink(0.8));
    p.setBrush(QColor(245, 240, 225));
    p.drawPolygon(QPolygonF{{8, 4.5}, {14.5, 3}, {14.5, 12.5}, {8, 14}, {1.5, 12.5}, {1.5, 3}});
    p.drawLine(QPointF(8, 4.5), QPointF(8, 14));
    p.setPen(QPen(QColor(110, 120, 160), 0.6));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(3, 6 + i * 2.2), QPointF(6.8, 6.6 + i * 2.2));
        p.drawLine(QPointF(9.2, 6.6 + i * 2.2), QPointF(13, 6 + i * 2.2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 60, 180));
    p.drawEllipse(QPointF(11, 2), 1.2, 1.2);
}

// Eight spokes, 45 degrees apart, run from radius 2 to 7. The rim at radius 4.8 and the hub are
// drawn afterwards, so they cover the spokes' inner ends.
void helm(QPainter& p)
{
    p.setPen(QPen(QColor(110, 70, 30), 1.3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        p.drawLine(
            QPointF(8 + 2 * std::cos(a), 8 + 2 * std::sin(a)), QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a)));
    }
    p.setPen(QPen(QColor(140, 90, 40), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 4.8, 4.8);
    p.setPen(ink(0.7));
    p.setBrush(QColor(200, 150, 80));
    p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
}

// Board rhombus first, then the cap below it meeting at (8, 9), then a gold tassel from the board
// centre to the right and down.
void mortarboard(QPainter& p)
{
    p.setPen(ink(0.8));
    p.setBrush(QColor(60, 70, 110));
    p.drawPolygon(QPolygonF{{8, 2.5}, {15, 5.8}, {8, 9}, {1, 5.8}});
    p.drawPolygon(QPolygonF{{4, 7.4}, {4, 11.5}, {8, 13}, {12, 11.5}, {12, 7.4}, {8, 9}});
    p.setPen(QPen(QColor(230, 180, 30), 0.9));
    p.drawLine(QPointF(8, 5.8), QPointF(13.8, 7));
    p.drawLine(QPointF(13.8, 7), QPointF(13.8, 11.5));
}

// Rotation is about the icon centre. save and restore keep it from reaching later drawing. The
// handle goes first so the head covers its top end.
void hammer(QPainter& p)
{
    p.setPen(ink(0.8));
    p.setBrush(QColor(160, 110, 60));
    p.save();
    p.translate(8, 8);
    p.rotate(-40);
    p.drawRoundedRect(QRectF(-1.1, -2, 2.2, 9.5), 0.8, 0.8);
    p.setBrush(QColor(150, 155, 170));
    p.drawRoundedRect(QRectF(-5, -6, 10, 4), 0.8, 0.8);
    p.restore();
}

// QPainterPath fills with the odd-even rule by default, so the overlapping square would come out
// unfilled. simplified() merges both bars into one outline, and no seam is stroked across the
// centre.
void redCross(QPainter& p)
{
    p.setPen(QPen(QColor(120, 0, 0), 0.8));
    p.setBrush(QColor(220, 30, 40));
    QPainterPath c;
    c.addRect(QRectF(5.7, 2, 4.6, 12));
    c.addRect(QRectF(2, 5.7, 12, 4.6));
    p.drawPath(c.simplified());
}

// Facet lines run from the girdle at y = 6.5 to the bottom point and the top centre. A translucent
// white glint goes last.
void gem(QPainter& p)
{
    p.setPen(ink(0.8));
    p.setBrush(QColor(90, 200, 240));
    p.drawPolygon(QPolygonF{{4.5, 3}, {11.5, 3}, {14.5, 6.5}, {8, 14.5}, {1.5, 6.5}});
    p.setPen(QPen(QColor(30, 100, 150), 0.6));
    p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
    p.drawLine(QPointF(6, 6.5), QPointF(8, 14.5));
    p.drawLine(QPointF(10, 6.5), QPointF(8, 14.5));
    p.drawLine(QPointF(6, 6.5), QPointF(8, 3));
    p.drawLine(QPointF(10, 6.5), QPointF(8, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(5, 5), 1, 0.8);
}

void compass(QPainter& p)
{
    p.setPen(ink(0.9));
    p.setBrush(QColor(240, 240, 230));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 40));
    p.drawPolygon(QPolygonF{{8, 2.5}, {9.8, 8}, {6.2, 8}});
    p.setBrush(QColor(60, 70, 90));
    p.drawPolygon(QPolygonF{{8, 13.5}, {9.8, 8}, {6.2, 8}});
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 8), 0.9, 0.9);
}

// Sixteen steps of 22.5 degrees alternate radius 7 and 5. Each step adds two points, 0.17 rad
// before and 0.22 rad after its angle, giving flat teeth and flat valleys. With odd-even fill, the
// added circle punches a hole through the middle.
void gear(QPainter& p)
{
    QPolygonF teeth;
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8, r = i % 2 ? 5.0 : 7.0;
        teeth << QPointF(8 + r * std::cos(a - 0.17), 8 + r * std::sin(a - 0.17))
              << QPointF(8 + r * std::cos(a + 0.22), 8 + r * std::sin(a + 0.22));
    }
    QPainterPath g;
    g.addPolygon(teeth);
    g.closeSubpath();
    g.addEllipse(QPointF(8, 8), 2.1, 2.1);
    g.setFillRule(Qt::OddEvenFill);
    p.setPen(ink(0.8));
    p.setBrush(QColor(120, 135, 160));
    p.drawPath(g);
}

// Body is built upright around the origin: curved nose from y = -7.5, straight sides down to y =
// 5, then fins and exhaust. Everything is rotated 45 degrees about the icon centre inside save and
// restore.
void missile(QPainter& p)
{
    p.save();
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(ink(0.8));
    p.setBrush(QColor(200, 200, 210));
    QPainterPath m;
    m.moveTo(0, -7.5);
    m.quadTo(2.4, -4.5, 2.2, -1);
    m.lineTo(2.2, 5);
    m.lineTo(-2.2, 5);
    m.lineTo(-2.2, -1);
    m.quadTo(-2.4, -4.5, 0, -7.5);
    p.drawPath(m);
    p.setBrush(QColor(200, 50, 40));
    p.drawPolygon(QPolygonF{{2.2, 2}, {4.6, 6.5}, {2.2, 5}});
    p.drawPolygon(QPolygonF{{-2.2, 2}, {-4.6, 6.5}, {-2.2, 5}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 40));
    p.drawEllipse(QPointF(0, 7), 1.4, 1.8);
    p.restore();
}

// Outline first, then green liquid clipped to the flask below y = 9.5. The liquid covers the inner
// half of the first stroke, so the outline is stroked again with no brush before the bubble.
void flask(QPainter& p)
{
    QPainterPath f;
    f.moveTo(6, 1.8);
    f.lineTo(10, 1.8);
    f.lineTo(10, 6);
    f.lineTo(14.2, 13.2);
    f.quadTo(14.4, 14.6, 13, 14.6);
    f.lineTo(3, 14.6);
    f.quadTo(1.6, 14.6, 1.8, 13.2);
    f.lineTo(6, 6);
    f.closeSubpath();
    p.setPen(ink(0.9));
    p.setBrush(QColor(235, 245, 250));
    p.drawPath(f);
    p.save();
    p.setClipPath(f);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 200, 120));
    p.drawRect(QRectF(0, 9.5, 16, 7));
    p.restore();
    p.setPen(ink(0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(f);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(7, 11.5), 0.9, 0.9);
}

// Three orbit ellipses at 0, 60 and 120 degrees about the centre. Each rotation is undone by
// restore before the next.
void atom(QPainter& p)
{
    p.setPen(QPen(QColor(40, 90, 200), 0.9));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 60);
        p.drawEllipse(QPointF(0, 0), 7, 2.6);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 40));
    p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
}

// The outline runs from the top point to the right shoulder, then two cubics reach the tip at (8,
// 14.8) and come back. An unstroked cross of two rectangles is drawn on top.
void shield(QPainter& p)
{
    QPainterPath s;
    s.moveTo(8, 1.5);
    s.lineTo(14, 3.5);
    s.cubicTo(14, 9, 12, 12.5, 8, 14.8);
    s.cubicTo(4, 12.5, 2, 9, 2, 3.5);
    s.closeSubpath();
    p.setPen(ink(0.9));
    p.setBrush(QColor(60, 110, 200));
    p.drawPath(s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 235, 250));
    p.drawRect(QRectF(7, 3, 2, 10.5));
    p.drawRect(QRectF(3, 6, 10, 2));
}

// The last two cubics cut a notch that dips to (8, 8), splitting the flame top. A pale core sits
// low inside.
void flame(QPainter& p)
{
    QPainterPath f;
    f.moveTo(8, 1.2);
    f.cubicTo(11, 5, 14, 7.5, 12.8, 11.2);
    f.cubicTo(12, 14, 10, 15, 8, 15);
    f.cubicTo(6, 15, 4, 14, 3.2, 11.2);
    f.cubicTo(2.5, 8, 5.5, 7, 6, 4);
    f.cubicTo(7, 6, 7.2, 7, 8, 8);
    f.cubicTo(8.5, 5, 8.5, 3, 8, 1.2);
    p.setPen(QPen(QColor(150, 50, 0), 0.8));
    p.setBrush(QColor(250, 140, 30));
    p.drawPath(f);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPointF(8, 11.8), 2.2, 2.6);
}

// The outline dips to (8, 9.6) between the eyes. Odd-even fill turns the two added ellipses into
// eye holes.
void mask(QPainter& p)
{
    QPainterPath m;
    m.moveTo(1.2, 6);
    m.quadTo(8, 3.5, 14.8, 6);
    m.quadTo(15, 11, 11.5, 11.5);
    m.quadTo(9.5, 11.5, 8, 9.6);
    m.quadTo(6.5, 11.5, 4.5, 11.5);
    m.quadTo(1, 11, 1.2, 6);
    m.addEllipse(QPointF(4.8, 7.8), 1.8, 1.3);
    m.addEllipse(QPointF(11.2, 7.8), 1.8, 1.3);
    m.setFillRule(Qt::OddEvenFill);
    p.setPen(ink(0.8));
    p.setBrush(QColor(40, 40, 50));
    p.drawPath(m);
}

void flag(QPainter& p)
{
    p.setPen(QPen(QColor(90, 70, 50), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 1.8), QPointF(3.5, 14.8));
    QPainterPath f;
    f.moveTo(4, 2.2);
    f.quadTo(8, 0.8, 10, 2.8);
    f.quadTo(12, 4.5, 14.5, 3);
    f.lineTo(14.5, 9);
    f.quadTo(12, 10.5, 10, 8.8);
    f.quadTo(8, 7, 4, 8.2);
    f.closeSubpath();
    p.setPen(ink(0.7));
    p.setBrush(QColor(210, 40, 50));
    p.drawPath(f);
    p.setPen(QPen(QColor(255, 230, 120), 0.9));
    p.drawLine(QPointF(6.5, 5.5), QPointF(11.5, 5.5));
}

// Eye from two quadratics with a purple iris, then two arcs above it. Arc angles are in sixteenths
// of a degree: 30*16 starts at 30 degrees and sweeps 120.
void telepathy(QPainter& p)
{
    p.setPen(ink(0.9));
    p.setBrush(QColor(250, 250, 255));
    QPainterPath e;
    e.moveTo(2.5, 10);
    e.quadTo(8, 5, 13.5, 10);
    e.quadTo(8, 15, 2.5, 10);
    p.drawPath(e);
    p.setBrush(QColor(140, 60, 200));
    p.drawEllipse(QPointF(8, 10), 2.2, 2.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(140, 60, 200), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(4.5, 2.5, 7, 5), 30 * 16, 120 * 16);
    p.drawArc(QRectF(2, 0.5, 12, 6.5), 35 * 16, 110 * 16);
}

// A chord starting at 180 degrees and sweeping 180 passes through 270, the bottom in y-down
// coordinates. This keeps the lower half of each ellipse as a pan under its strings.
void scales(QPainter& p)
{
    p.setPen(QPen(QColor(110, 80, 20), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 2), QPointF(8, 13.5));
    p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
    p.drawLine(QPointF(5, 14), QPointF(11, 14));
    p.setPen(QPen(QColor(110, 80, 20), 0.6));
    p.drawLine(QPointF(2.5, 4), QPointF(1, 9));
    p.drawLine(QPointF(2.5, 4), QPointF(4.5, 9));
    p.drawLine(QPointF(13.5, 4), QPointF(11.5, 9));
    p.drawLine(QPointF(13.5, 4), QPointF(15, 9));
    p.setPen(ink(0.7));
    p.setBrush(QColor(240, 195, 60));
    p.drawChord(QRectF(0.6, 6.5, 4.3, 5), 180 * 16, 180 * 16);
    p.drawChord(QRectF(11.1, 6.5, 4.3, 5), 180 * 16, 180 * 16);
}

// Flat caps make the ticks end exactly at 4.5 and 11.5, leaving the inner ring clear.
void crosshair(QPainter& p)
{
    p.setPen(QPen(QColor(200, 30, 30), 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 5.6, 5.6);
    p.drawEllipse(QPointF(8, 8), 2.4, 2.4);
    p.setPen(QPen(kInk, 1.1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8, 0.8), QPointF(8, 4.5));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 15.2));
    p.drawLine(QPointF(0.8, 8), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 8), QPointF(15.2, 8));
}

// Icon order follows the skill descriptions: assassin, commando, diplomat, engineer,
// environmentalist, famous, farming, fighter pilot, financial, galactic lore, helmsman,
// instructor, labour, medicine, megawealth, navigator, operations, ordnance, researcher,
// science, security, spiritual, spymaster, tactics, telepath, trader, weaponry.
using Pictogram = void (*)(QPainter&);
// Entry k draws skill icon k, so reordering here changes which skill gets which picture.
// std::array rejects more initialisers than kSkillIconCount; fewer would leave trailing entries
// null.
constexpr std::array<Pictogram, kSkillIconCount> kSkillPictograms{dagger, grenade, speech, wrench, leaf, star, wheat,
    fighter, coins, book, helm, mortarboard, hammer, redCross, gem, compass, gear, missile, flask, atom, shield, flame,
    mask, flag, telepathy, scales, crosshair};

// icon is not range-checked and must be 0 to kSkillIconCount-1. The cell is filled white, the
// origin moves to the cell corner so the pictogram draws in local coordinates, and antialiasing is
// switched on. restore resets the transform and the hint before the next icon.
void paintSkillIcon(QPainter& p, int icon)
{
    const Cell cell = skillIconCell(icon);
    p.save();
    p.fillRect(rectOf(cell), QColor(255, 255, 255));
    p.translate(cell.x, cell.y);
    p.setRenderHint(QPainter::Antialiasing);
    kSkillPictograms[static_cast<std::size_t>(icon)](p);
    p.restore();
}

} // namespace

// Fills an opaque RGB32 image sized from kLeaderSheet with white. Every portrait is drawn into its
// cell with its generated look, then every skill icon is painted into its own cell.
QImage paintLeaderSheet()
{
    QImage image(kLeaderSheet.width, kLeaderSheet.height, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    for (int i = 0; i < kLeaderPortraitCount; ++i)
        paintAlien(p, rectOf(leaderPortraitCell(i)), leaderLook(i));
    for (int k = 0; k < kSkillIconCount; ++k)
        paintSkillIcon(p, k);
    return image;
}

} // namespace kesr::art
