/*
 * Draws alien portraits by scaling a 58 by 64 design space into any rectangle. Each of the 13
 * species has its own painter, which draws shoulders, neck and head using shared helpers for lit
 * fills, outlines, eyes and seeded spots. raceLook turns a species number into an AlienLook of
 * colours, outfit style and seed. paintAlien then draws the backdrop, the species and the trinket,
 * in that order. paintAgent reuses the same species painters inside a rounded frame with a dark
 * high-collared outfit and a hat. The painter array, the anchor table and the colour table are all
 * indexed by species modulo 13, so their orders must match.
 */
#include "Portraits.h"

#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Paint.h"

namespace kesr::art {

namespace {

// Species painters draw in these design units, and the entry points scale them into the target
// rectangle. x = 29 is half of kW, which is why every face is mirrored about 29.
constexpr double kW = 58.0; // design size
constexpr double kH = 64.0;

// Light from the upper left on a rounded form.
QBrush shaded(const QRectF& bounds, const QColor& base, double contrast = 1.0)
{
    // The gradient's centre is moved up and left by 22% of the width and 26% of the height, and
    // its radius is 0.85 of the larger side. With contrast 1, the centre is lighter(145) and the
    // rim darker(210); with 0.8 they are lighter(136) and darker(188).
    QRadialGradient g(bounds.center() + QPointF(-bounds.width() * 0.22, -bounds.height() * 0.26),
        std::max(bounds.width(), bounds.height()) * 0.85);
    g.setColorAt(0.0, base.lighter(static_cast<int>(100 + 45 * contrast)));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, base.darker(static_cast<int>(100 + 110 * contrast)));
    return g;
}

// The outline is the fill colour darkened to darker(320), so every shape's edge follows its own
// hue.
QPen outline(const QColor& base, double width = 0.9) { return QPen(base.darker(320), width); }

// A shape in its colour, lit from the top left, with a dark outline.
void fillShaded(QPainter& p, const QPainterPath& shape, const QColor& colour, double contrast = 1.0)
{
    // This pen and brush stay set on the painter after the call, so later drawing must set its
    // own.
    p.setPen(outline(colour));
    p.setBrush(shaded(shape.boundingRect(), colour, contrast));
    p.drawPath(shape);
}

// Draws the white of the eye, then an iris gradient, then a pupil and a small highlight up and to
// the left. The painter is left with no pen and a translucent white brush.
void eye(QPainter& p, QPointF c, double rx, double ry, const QColor& iris, const QColor& white, double pupil,
    bool slit = false)
{
    p.setPen(QPen(QColor(20, 14, 20), 0.8));
    p.setBrush(white);
    p.drawEllipse(c, rx, ry);
    p.setPen(Qt::NoPen);
    QRadialGradient g(c, std::max(rx, ry));
    g.setColorAt(0, iris.lighter(140));
    g.setColorAt(1, iris.darker(150));
    p.setBrush(g);
    // The iris radius is 0.78 of the smaller radius; for example, rx 3.4 and ry 3.0 give 2.34.
    const double ir = std::min(rx, ry) * 0.78;
    p.drawEllipse(c, ir, ir);
    p.setBrush(QColor(8, 6, 10));
    // A slit pupil is a tall narrow ellipse, 0.22 by 0.9 of the iris radius. Otherwise pupil
    // scales a round one, and 0 draws nothing visible; amphibian and cephalopod add their own bar
    // pupils afterwards.
    if (slit)
        p.drawEllipse(c, ir * 0.22, ir * 0.9);
    else
        p.drawEllipse(c, ir * pupil, ir * pupil);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(c + QPointF(-ir * 0.35, -ir * 0.4), ir * 0.25, ir * 0.25);
}

void shoulders(QPainter& p, const AlienLook& look, double top = 50, double spread = 1.0)
{
    QPainterPath body;
    // The path starts at x −2 and ends at x 60, one unit below kH, so the body extends past both
    // sides and the bottom. Once clipped, no backdrop shows at the edges.
    body.moveTo(-2, kH + 1);
    // spread moves the shoulders' inner control points outwards. At 1.6 they sit at 5.6 and 52.4
    // instead of 8 and 50, which gives broader, squarer shoulders.
    body.cubicTo(0, top + 4, 12 - 4 * spread, top, 22, top - 1);
    body.lineTo(36, top - 1);
    body.cubicTo(46 + 4 * spread, top, 58, top + 4, 60, kH + 1);
    body.closeSubpath();
    p.setPen(outline(look.outfit));
    p.setBrush(shaded(QRectF(0, top - 4, kW, kH - top + 8), look.outfit, 0.8));
    p.drawPath(body);
    const QColor trim = look.accent.lighter(110);
    // Each style adds its detail on top of the body, positioned relative to top.
    switch (look.outfitStyle) {
    case Outfit::Plain:
        p.setPen(QPen(look.outfit.darker(160), 1.0));
        p.drawLine(QPointF(29, top + 2), QPointF(29, kH));
        break;
    case Outfit::Badge:
        p.setPen(QPen(QColor(60, 40, 0), 0.6));
        p.setBrush(QColor(250, 210, 80));
        p.drawEllipse(QPointF(40, top + 7), 2.6, 2.6);
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(38.8, top + 9.5, 2.4, 3));
        break;
    case Outfit::Epaulettes:
        p.setPen(QPen(QColor(70, 50, 0), 0.6));
        p.setBrush(QColor(240, 200, 70));
        p.drawRoundedRect(QRectF(5, top + 3, 12, 4), 2, 2);
        p.drawRoundedRect(QRectF(41, top + 3, 12, 4), 2, 2);
        break;
    case Outfit::Sash: {
        QPainterPath sash;
        sash.moveTo(14, top);
        sash.lineTo(20, top);
        sash.lineTo(48, kH);
        sash.lineTo(40, kH);
        sash.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(trim);
        p.drawPath(sash);
        break;
    }
    case Outfit::Pendant:
        p.setPen(QPen(QColor(220, 200, 120), 0.8));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree. Starting at 200 degrees and spanning 140
        // covers the lower part of the ellipse, so the chain hangs in a U; the mouths below use
        // the same arc as smiles.
        p.drawArc(QRectF(19, top - 8, 20, 16), 200 * 16, 140 * 16);
        p.setPen(QPen(QColor(40, 30, 10), 0.5));
        p.setBrush(trim);
        p.drawEllipse(QPointF(29, top + 7.5), 2.4, 2.8);
        break;
    case Outfit::HighCollar: {
        QPainterPath collar;
        collar.moveTo(16, top + 2);
        collar.lineTo(13, top - 9);
        collar.lineTo(22, top - 2);
        collar.lineTo(36, top - 2);
        collar.lineTo(45, top - 9);
        collar.lineTo(42, top + 2);
        collar.closeSubpath();
        p.setPen(outline(look.outfit));
        p.setBrush(shaded(QRectF(12, top - 10, 34, 14), look.outfit.lighter(115)));
        p.drawPath(collar);
        break;
    }
    }
}

void neck(QPainter& p, const AlienLook& look, double width, double top, double bottom)
{
    p.setPen(outline(look.skin));
    // The neck is centred on x 29 and drawn a little darker than the skin, so the head in front
    // stands out.
    p.setBrush(shaded(QRectF(29 - width / 2, top, width, bottom - top), look.skin.darker(120)));
    p.drawRect(QRectF(29 - width / 2, top, width, bottom - top));
}

void spots(QPainter& p, const QRectF& area, const QColor& colour, int count, double size, std::uint32_t seed,
    const QPainterPath& clip)
{
    // Seeding from the look makes the same spots appear on every render. Each spot draws x, y,
    // size and aspect in that order.
    Rng rng(seed);
    p.save();
    // Spots are intersected with any existing clip, such as the portrait rectangle, rather than
    // replacing it, so they stay inside both.
    p.setClipPath(clip, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const QPointF c(area.left() + rng.uniform() * area.width(), area.top() + rng.uniform() * area.height());
        const double s = size * rng.uniform(0.5, 1.2);
        p.drawEllipse(c, s, s * rng.uniform(0.7, 1.1));
    }
    // Restoring drops the clip and the pen and brush that spots set.
    p.restore();
}

// 0: tall domed head, huge dark eyes, a gem on the brow.
void sage(QPainter& p, const AlienLook& l)
{
    shoulders(p, l);
    neck(p, l, 9, 40, 52);
    QPainterPath head;
    head.moveTo(29, 3);
    head.cubicTo(45, 3, 46, 26, 41, 36);
    head.cubicTo(37, 45, 33, 47, 29, 47);
    head.cubicTo(25, 47, 21, 45, 17, 36);
    head.cubicTo(12, 26, 13, 3, 29, 3);
    fillShaded(p, head, l.skin);
    // side is −1 or 1, which mirrors each almond-shaped eye about x 29.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath e;
        const double cx = 29 + side * 7;
        e.moveTo(cx - side * 5, 27);
        e.quadTo(cx, 20, cx + side * 6, 24);
        e.quadTo(cx + side * 1, 33, cx - side * 5, 27);
        p.setPen(Qt::NoPen);
        QRadialGradient g(QPointF(cx, 26), 6);
        // The eye's gradient runs from a darkened accent to near black, so the eyes read as large
        // and dark with only a hint of colour.
        g.setColorAt(0, l.accent.darker(250));
        g.setColorAt(1, QColor(5, 5, 10));
        p.setBrush(g);
        p.drawPath(e);
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawEllipse(QPointF(cx - 1.5, 24.5), 1.2, 1.0);
    }
    p.setPen(QPen(l.skin.darker(200), 0.7));
    p.drawPoint(QPointF(27.5, 34));
    p.drawPoint(QPointF(30.5, 34));
    p.drawArc(QRectF(25.5, 37, 7, 3), 200 * 16, 140 * 16);
    p.setPen(QPen(QColor(30, 20, 40), 0.5));
    p.setBrush(l.accent);
    // The brow gem is a small diamond on the centre line.
    p.drawPolygon(QPolygonF{{29, 12}, {31, 15}, {29, 18}, {27, 15}});
}

// 1: broad plated head, tusks, small red eyes under a heavy brow.
void brute(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 48, 1.6);
    // Because x is 10 × headScale + 0.5 and the width is 58 − 20 × headScale, the head's centre
    // stays at 29.5 whatever headScale is. At 1.0 the head spans 10.5 to 48.5.
    QRectF headRect(10 * l.headScale + 0.5, 10, 58 - 20 * l.headScale, 38);
    QPainterPath head;
    head.addRoundedRect(headRect, 13, 13);
    p.setPen(outline(l.skin, 1.1));
    p.setBrush(shaded(headRect, l.skin));
    p.drawPath(head);
    // Plates.
    p.setPen(QPen(l.skin.darker(190), 0.8));
    p.drawLine(QPointF(18, 14), QPointF(22, 20));
    p.drawLine(QPointF(40, 14), QPointF(36, 20));
    p.drawLine(QPointF(14, 34), QPointF(19, 31));
    p.drawLine(QPointF(44, 34), QPointF(39, 31));
    QPainterPath brow;
    brow.moveTo(13, 24);
    brow.quadTo(29, 15, 45, 24);
    brow.lineTo(44, 27);
    brow.quadTo(29, 21, 14, 27);
    brow.closeSubpath();
    p.setPen(outline(l.skin));
    p.setBrush(l.skin.darker(150));
    p.drawPath(brow);
    for (const double side : {-1.0, 1.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 5, 5));
        // Each eye is a dark socket with a smaller accent-coloured iris on top.
        p.drawEllipse(QPointF(29 + side * 8, 28.5), 3.2, 2.2);
        p.setBrush(l.accent);
        p.drawEllipse(QPointF(29 + side * 8, 28.5), 1.6, 1.4);
    }
    p.setPen(QPen(l.skin.darker(220), 1.0));
    p.drawLine(QPointF(27, 33), QPointF(26, 36));
    p.drawLine(QPointF(31, 33), QPointF(32, 36));
    QPainterPath mouth;
    mouth.moveTo(19, 41);
    mouth.quadTo(29, 44, 39, 41);
    p.drawPath(mouth);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath tusk;
        // Each tusk is a closed curved sliver that starts at the mouth corner and rises to y 31.
        tusk.moveTo(29 + side * 7, 42);
        tusk.quadTo(29 + side * 10, 37, 29 + side * 9, 31);
        tusk.quadTo(29 + side * 11.5, 37, 29 + side * 10, 43);
        tusk.closeSubpath();
        p.setPen(QPen(QColor(90, 80, 60), 0.7));
        p.setBrush(QColor(240, 230, 200));
        p.drawPath(tusk);
    }
}

// 2: soft mantle, three eyes in a row, tentacles over the chest.
void cephalopod(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 54, 0.6);
    // The tentacles are drawn first so the mantle, which spans y 4 to 36, covers their roots at y
    // 30. Six run from x 14 to 44 in steps of 6: even ones sway −3 and odd ones +3, and their tips
    // end at y 60, 61 or 62.
    for (int i = 0; i < 6; ++i) {
        const double x = 14 + i * 6.0;
        const double sway = (i % 2 ? 1 : -1) * 3.0;
        QPainterPath t;
        t.moveTo(x - 3, 30);
        t.cubicTo(x - 3 + sway, 42, x + sway * 1.6, 52, x + sway * 0.4, 60 + (i % 3));
        t.cubicTo(x + 1.5 + sway, 52, x + 3 + sway, 42, x + 3, 30);
        t.closeSubpath();
        p.setPen(outline(l.skin, 0.7));
        p.setBrush(shaded(t.boundingRect(), l.skin.darker(112)));
        p.drawPath(t);
        p.setPen(Qt::NoPen);
        p.setBrush(l.skin.lighter(150));
        for (int s = 0; s < 3; ++s)
            p.drawEllipse(QPointF(x + sway * (0.3 + s * 0.3), 40 + s * 6.0), 0.9, 0.9);
    }
    QRectF mantle(12, 4, 34, 32);
    QPainterPath head;
    head.addEllipse(mantle);
    p.setPen(outline(l.skin));
    p.setBrush(shaded(mantle, l.skin));
    p.drawPath(head);
    // The spots are clipped to the mantle ellipse and seeded from seed + 3.
    spots(p, mantle, l.skin.darker(135), 9, 1.8, l.seed + 3, head);
    for (int i = -1; i <= 1; ++i)
        eye(p, QPointF(29 + i * 8.5, 25 - (i == 0 ? 2 : 0)), 3.4, 3.0, l.accent, QColor(250, 245, 225), 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 5, 10));
    for (int i = -1; i <= 1; ++i)
        p.drawRect(QRectF(29 + i * 8.5 - 2, 25 - (i == 0 ? 2 : 0) - 0.5, 4, 1.0));
}

// 3: glossy chitin, faceted eyes, feelers and mandibles.
void insectoid(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 50, 0.8);
    neck(p, l, 8, 38, 51);
    // The feelers are drawn before the head so the head covers their bases.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath feeler;
        feeler.moveTo(29 + side * 4, 12);
        feeler.cubicTo(29 + side * 8, 2, 29 + side * 16, 2, 29 + side * 20, 6);
        p.setPen(QPen(l.skin.darker(170), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(feeler);
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        p.drawEllipse(QPointF(29 + side * 20, 6), 1.6, 1.6);
    }
    QPainterPath head;
    head.moveTo(29, 9);
    head.cubicTo(44, 9, 47, 22, 42, 32);
    head.cubicTo(38, 40, 33, 44, 29, 44);
    head.cubicTo(25, 44, 20, 40, 16, 32);
    head.cubicTo(11, 22, 14, 9, 29, 9);
    // Contrast 1.4 gives lighter(163) and darker(254), a stronger shine than other heads.
    fillShaded(p, head, l.skin, 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(24, 14), 4, 2);
    for (const double side : {-1.0, 1.0}) {
        const QPointF c(29 + side * 8.5, 24);
        QRectF er(c.x() - 6, c.y() - 7, 12, 14);
        QPainterPath e;
        e.addEllipse(er);
        QRadialGradient g(c + QPointF(-2, -3), 9);
        g.setColorAt(0, l.accent.lighter(160));
        g.setColorAt(1, l.accent.darker(220));
        p.setPen(QPen(QColor(10, 10, 10), 0.8));
        p.setBrush(g);
        p.drawPath(e);
        p.save();
        p.setClipPath(e);
        p.setPen(QPen(QColor(0, 0, 0, 90), 0.5));
        // Facet dots are laid on a 2.2-unit grid clipped to the eye. A row shifts by one unit when
        // its integer y is odd.
        for (double y = er.top(); y < er.bottom(); y += 2.2)
            for (double x = er.left() + (static_cast<int>(y) % 2); x < er.right(); x += 2.2)
                p.drawPoint(QPointF(x, y));
        p.restore();
    }
    for (const double side : {-1.0, 1.0}) {
        QPainterPath m;
        m.moveTo(29 + side * 2, 37);
        m.quadTo(29 + side * 8, 40, 29 + side * 6, 47);
        m.quadTo(29 + side * 4, 43, 29 + side * 1, 42);
        m.closeSubpath();
        p.setPen(outline(l.skin, 0.7));
        p.setBrush(l.skin.darker(160));
        p.drawPath(m);
    }
}

// 4: faceted crystal head with a glowing core.
void crystal(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 50, 1.0);
    for (const double side : {-1.0, 1.0}) {
        QPolygonF shard{{29 + side * 12, 52}, {29 + side * 20, 38}, {29 + side * 22, 53}};
        p.setPen(outline(l.skin, 0.6));
        p.setBrush(l.skin.darker(130));
        p.drawPolygon(shard);
    }
    const std::array<QPointF, 7> v{QPointF(29, 4), QPointF(43, 14), QPointF(43, 33), QPointF(29, 47), QPointF(15, 33),
        QPointF(15, 14), QPointF(29, 4)};
    const QPointF core(29, 24);
    // v repeats its first point at the end, so the loop draws six triangles, each from an edge to
    // the core. light follows the cosine of the facet index: facet 5 (upper left) gets about 1.08
    // and facet 2 (lower right) about 0.22, matching light from the upper left.
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        QPolygonF facet{v[i], v[i + 1], core};
        const double light = 0.65 + 0.45 * std::cos((static_cast<double>(i) - 5.3) * 1.05);
        p.setPen(QPen(l.skin.lighter(170), 0.6));
        p.setBrush(scaled(l.skin, light));
        p.drawPolygon(facet);
    }
    // The core glow fades from white through the accent colour to transparent at radius 12.
    QRadialGradient glow(core, 12);
    glow.setColorAt(0, QColor(255, 255, 255, 200));
    glow.setColorAt(0.4, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 120));
    glow.setColorAt(1, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(core, 12, 12);
    p.setBrush(QColor(255, 255, 255));
    for (const double side : {-1.0, 1.0}) {
        // The eye slits reuse the white brush set just above.
        QPolygonF slit{{29 + side * 3, 21}, {29 + side * 11, 19}, {29 + side * 10, 22.5}, {29 + side * 3.5, 23}};
        p.setPen(QPen(l.accent.lighter(130), 0.6));
        p.drawPolygon(slit);
    }
}

// 5: wide flat head, eyes on top, gill frills.
void amphibian(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 51, 1.2);
    // The gill frills are drawn first so the head ellipse covers their inner ends.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath frill;
        frill.moveTo(29 + side * 18, 28);
        frill.lineTo(29 + side * 28, 20);
        frill.lineTo(29 + side * 26, 28);
        frill.lineTo(29 + side * 29, 34);
        frill.lineTo(29 + side * 24, 38);
        frill.lineTo(29 + side * 17, 38);
        frill.closeSubpath();
        p.setPen(outline(l.accent, 0.7));
        p.setBrush(shaded(frill.boundingRect(), l.accent));
        p.drawPath(frill);
    }
    QRectF headRect(7, 17, 44, 30);
    QPainterPath head;
    head.addEllipse(headRect);
    p.setPen(outline(l.skin));
    p.setBrush(shaded(headRect, l.skin));
    p.drawPath(head);
    // The spots are clipped to the head and seeded from seed + 5.
    spots(p, headRect, l.skin.darker(150), 10, 1.7, l.seed + 5, head);
    for (const double side : {-1.0, 1.0}) {
        const QPointF c(29 + side * 12, 18);
        p.setPen(outline(l.skin));
        p.setBrush(shaded(QRectF(c.x() - 7, c.y() - 7, 14, 14), l.skin));
        p.drawEllipse(c, 6.5, 6.5);
        // Each eye sits on a shaded bump on top of the head. It uses pupil 0, so the dark bar
        // drawn next is its only pupil.
        eye(p, c + QPointF(0, -0.5), 4.6, 4.3, QColor(230, 190, 40), QColor(240, 240, 200), 0.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 10, 10));
        p.drawRect(QRectF(c.x() - 3, c.y() - 1.3, 6, 1.8));
    }
    QPainterPath mouth;
    mouth.moveTo(13, 33);
    mouth.quadTo(29, 44, 45, 33);
    p.setPen(QPen(l.skin.darker(260), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    p.drawPoint(QPointF(26, 28));
    p.drawPoint(QPointF(32, 28));
}

// 6: a being of light inside orbiting rings.
void radiant(QPainter& p, const AlienLook& l)
{
    // Radiant draws no shoulders. The aura fades from the accent colour to transparent over 28
    // units.
    QRadialGradient aura(QPointF(29, 27), 28);
    aura.setColorAt(0, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 150));
    aura.setColorAt(1, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(aura);
    p.drawEllipse(QPointF(29, 27), 28, 28);
    QPainterPath body;
    body.moveTo(10, kH);
    body.quadTo(29, 36, 48, kH);
    QLinearGradient bg(QPointF(29, 40), QPointF(29, kH));
    // The body's alpha falls from 220 to 30 downwards, so it dissolves towards the bottom.
    bg.setColorAt(0, QColor(l.skin.red(), l.skin.green(), l.skin.blue(), 220));
    bg.setColorAt(1, QColor(l.skin.red(), l.skin.green(), l.skin.blue(), 30));
    p.setBrush(bg);
    p.drawPath(body);
    QRadialGradient face(QPointF(27, 22), 15);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(0.5, l.skin.lighter(130));
    face.setColorAt(1, l.skin);
    p.setBrush(face);
    p.drawEllipse(QPointF(29, 26), 11, 13);
    p.setBrush(QColor(40, 20, 80, 170));
    p.drawEllipse(QPointF(24.5, 25), 2.8, 1.5);
    p.drawEllipse(QPointF(33.5, 25), 2.8, 1.5);
    p.setBrush(Qt::NoBrush);
    // The three rings are rotated −25, 25 and 75 degrees, shrink from 22 by 6 to 18 by 9, and fade
    // from alpha 150 to 90. Saving and restoring around each ring undoes its transform.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(29, 28);
        p.rotate(-25 + i * 50);
        p.setPen(QPen(QColor(255, 255, 255, 150 - i * 30), 0.9));
        p.drawEllipse(QPointF(0, 0), 22 - i * 2.0, 6 + i * 1.5);
        p.restore();
    }
    p.setBrush(QColor(255, 255, 255));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(47, 20), 1.3, 1.3);
    p.drawEllipse(QPointF(10, 36), 1.0, 1.0);
}

// 7: automaton with one visor and a riveted shell.
void automaton(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 50, 1.3);
    p.setPen(QPen(QColor(30, 30, 30), 0.8));
    p.setBrush(QColor(90, 90, 95));
    // Two grey struts stand in for a neck between the shoulders and the head.
    for (const double x : {24.0, 31.0})
        p.drawRect(QRectF(x, 40, 3, 11));
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    p.drawLine(QPointF(29, 9), QPointF(29, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(l.accent);
    p.drawEllipse(QPointF(29, 2.5), 2, 2);
    QRectF headRect(14, 8, 30, 34);
    p.setPen(outline(l.skin, 1.0));
    p.setBrush(shaded(headRect, l.skin, 1.3));
    p.drawRoundedRect(headRect, 7, 7);
    QRectF visor(16, 19, 26, 7);
    p.setBrush(QColor(10, 12, 16));
    p.drawRoundedRect(visor, 3, 3);
    QLinearGradient strip(visor.topLeft(), visor.topRight());
    // The visor strip is bright in the middle and near transparent at both ends.
    strip.setColorAt(0, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 40));
    strip.setColorAt(0.5, l.accent.lighter(150));
    strip.setColorAt(1, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 40));
    p.setPen(Qt::NoPen);
    p.setBrush(strip);
    p.drawRect(QRectF(18, 21.5, 22, 2));
    p.setBrush(l.skin.darker(230));
    // Four rivets sit at the head's corners.
    for (const QPointF c : {QPointF(17, 11), QPointF(41, 11), QPointF(17, 39), QPointF(41, 39)})
        p.drawEllipse(c, 0.9, 0.9);
    p.setPen(QPen(l.skin.darker(240), 0.9));
    // Five vertical lines, 3.5 apart, form the mouth grille.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(22 + i * 3.5, 31), QPointF(22 + i * 3.5, 37));
}

// 8: scaled head in front of a fan-shaped neck frill.
void frilled(QPainter& p, const AlienLook& l)
{
    QPainterPath fan;
    fan.moveTo(29, 34);
    // The fan starts at the neck point and sweeps from 1.05π to 1.95π. In y-down coordinates the
    // sine is negative there, so it opens upwards; even steps reach radius 27 and odd steps 24,
    // giving the scalloped edge.
    for (int i = 0; i <= 12; ++i) {
        const double a = 3.14159 * (1.05 + i * 0.9 / 12.0);
        const double r = i % 2 ? 24 : 27;
        fan.lineTo(29 + r * std::cos(a), 34 + r * std::sin(a));
    }
    fan.closeSubpath();
    p.setPen(outline(l.accent, 0.8));
    p.setBrush(shaded(QRectF(2, 7, 54, 30), l.accent, 0.6));
    p.drawPath(fan);
    p.setPen(QPen(l.accent.darker(170), 0.8));
    // A spoke runs to each odd, inner vertex at radius 23.
    for (int i = 1; i < 12; i += 2) {
        const double a = 3.14159 * (1.05 + i * 0.9 / 12.0);
        p.drawLine(QPointF(29, 34), QPointF(29 + 23 * std::cos(a), 34 + 23 * std::sin(a)));
    }
    // The shoulders and neck are drawn after the fan so they cover its base.
    shoulders(p, l, 52, 0.9);
    neck(p, l, 11, 40, 53);
    QPainterPath head;
    head.moveTo(29, 12);
    head.cubicTo(40, 12, 42, 22, 40, 30);
    head.cubicTo(38, 40, 34, 47, 29, 47);
    head.cubicTo(24, 47, 20, 40, 18, 30);
    head.cubicTo(16, 22, 18, 12, 29, 12);
    fillShaded(p, head, l.skin);
    p.save();
    p.setClipPath(head);
    p.setPen(QPen(l.skin.darker(135), 0.5));
    // The scale rows are 3 apart. fmod(y, 6) / 2 shifts alternate rows by 1.5, and each arc is the
    // lower half of a 3-unit circle, clipped to the head.
    for (double y = 12; y < 48; y += 3)
        for (double x = 16 + std::fmod(y, 6.0) / 2; x < 42; x += 3)
            p.drawArc(QRectF(x, y, 3, 3), 180 * 16, 180 * 16);
    p.restore();
    eye(p, QPointF(23.5, 25), 3.4, 2.8, l.accent.lighter(120), QColor(250, 240, 160), 0, true);
    eye(p, QPointF(34.5, 25), 3.4, 2.8, l.accent.lighter(120), QColor(250, 240, 160), 0, true);
    p.setPen(QPen(l.skin.darker(250), 1.0));
    p.drawPoint(QPointF(27.3, 38));
    p.drawPoint(QPointF(30.7, 38));
    p.drawLine(QPointF(24, 43), QPointF(34, 43));
}

// 9: glowing spotted cap over a small pale face.
void fungal(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 52, 0.7);
    neck(p, l, 8, 36, 53);
    // The face is drawn before the cap, whose lower edge overlaps the top of the face.
    QRectF face(19, 22, 20, 22);
    p.setPen(outline(l.skin));
    p.setBrush(shaded(face, l.skin));
    p.drawEllipse(face);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 10, 25));
    p.drawEllipse(QPointF(25, 32), 2.2, 2.8);
    p.drawEllipse(QPointF(33, 32), 2.2, 2.8);
    p.setBrush(l.accent.lighter(140));
    p.drawEllipse(QPointF(24.5, 31), 0.8, 0.8);
    p.drawEllipse(QPointF(32.5, 31), 0.8, 0.8);
    p.setPen(QPen(l.skin.darker(220), 0.8));
    p.drawArc(QRectF(26, 37, 6, 3), 200 * 16, 140 * 16);
    QPainterPath cap;
    cap.moveTo(3, 27);
    cap.cubicTo(4, 6, 54, 6, 55, 27);
    cap.quadTo(29, 22, 3, 27);
    // The cap colour is a quarter of the way from skin to accent, then darkened.
    QColor capColour = mix(l.skin, l.accent, 0.25).darker(160);
    fillShaded(p, cap, capColour);
    p.setPen(QPen(capColour.lighter(160), 0.5));
    // Nine gill lines fan out under the cap's rim.
    for (int i = 0; i < 9; ++i)
        p.drawLine(QPointF(8 + i * 5.3, 26 - std::abs(i - 4) * 0.3), QPointF(12 + i * 4.3, 24.5));
    Rng rng(l.seed + 9);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 11; ++i) {
        // The angle stays between 0.15π and 0.85π. Subtracting cos and sin keeps every glowing
        // spot on the upper half-ellipse of the cap, which spans 24 across by 16 high times r. The
        // spots are seeded from seed + 9.
        const double a = rng.uniform(0.15, 0.85) * 3.14159, r = rng.uniform(0.35, 0.9);
        const QPointF c(29 - std::cos(a) * 24 * r, 24 - std::sin(a) * 16 * r);
        QRadialGradient g(c, 3);
        g.setColorAt(0, l.accent.lighter(170));
        g.setColorAt(0.4, l.accent);
        g.setColorAt(1, QColor(l.accent.red(), l.accent.green(), l.accent.blue(), 0));
        p.setBrush(g);
        p.drawEllipse(c, 3, 3);
    }
}

// 10: glossy slug with eyes on stalks.
void stalker(QPainter& p, const AlienLook& l)
{
    QPainterPath body;
    body.moveTo(4, kH + 1);
    body.cubicTo(6, 36, 14, 24, 29, 24);
    body.cubicTo(44, 24, 52, 36, 54, kH + 1);
    body.closeSubpath();
    // The stalks are drawn before the body so it covers their bases. A wide dark stroke with a
    // narrow light one on top makes each stalk look round.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath stalk;
        stalk.moveTo(29 + side * 4, 27);
        stalk.cubicTo(29 + side * 6, 18, 29 + side * 12, 14, 29 + side * 14, 8);
        p.setPen(QPen(l.skin.darker(140), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stalk);
        p.setPen(QPen(l.skin.lighter(110), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stalk);
    }
    fillShaded(p, body, l.skin);
    p.save();
    p.setClipPath(body);
    p.setPen(QPen(l.skin.darker(140), 2.2));
    // Four wide arcs, clipped to the body, give the slug its ridges.
    for (int i = 0; i < 4; ++i)
        p.drawArc(QRectF(4 - i * 3, 30 + i * 7, 50 + i * 6, 30), 30 * 16, 120 * 16);
    p.restore();
    for (const double side : {-1.0, 1.0})
        eye(p, QPointF(29 + side * 14, 7.5), 4.2, 4.2, l.accent, QColor(250, 250, 240), 0.45);
    QPainterPath mouth;
    mouth.moveTo(20, 36);
    mouth.quadTo(29, 42, 38, 36);
    mouth.quadTo(29, 39, 20, 36);
    p.setPen(QPen(l.skin.darker(260), 0.8));
    p.setBrush(QColor(60, 20, 30));
    p.drawPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(20, 31), 4, 1.8);
}

// 11: round furry face with very large ears.
void furred(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 51, 1.0);
    // Each ear is drawn before the face so the face covers its base; the pink inner ear sits
    // inside it.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath ear;
        ear.moveTo(29 + side * 9, 18);
        ear.quadTo(29 + side * 30, 4, 29 + side * 27, 0);
        ear.quadTo(29 + side * 24, 18, 29 + side * 15, 28);
        ear.closeSubpath();
        fillShaded(p, ear, l.skin);
        QPainterPath inner;
        inner.moveTo(29 + side * 12, 19);
        inner.quadTo(29 + side * 26, 7, 29 + side * 25, 3);
        inner.quadTo(29 + side * 22, 17, 29 + side * 15, 24);
        inner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(mix(l.skin, QColor(240, 150, 160), 0.6));
        p.drawPath(inner);
    }
    QPainterPath face;
    const QPointF c(29, 31);
    // The thirty-seven points alternate radius 17 and 15.5 over 36 steps, so the face outline is
    // tufted like fur. Point 36 lands back on the start.
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 3.14159 * 2 / 36;
        const double r = (i % 2 ? 15.5 : 17.0);
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * 0.95 * std::sin(a));
        i == 0 ? face.moveTo(pt) : face.lineTo(pt);
    }
    face.closeSubpath();
    fillShaded(p, face, l.skin);
    p.setPen(Qt::NoPen);
    p.setBrush(l.skin.lighter(135));
    p.drawEllipse(QPointF(29, 39), 8, 5.5);
    // Dark eye whites with accent irises give large dark animal eyes.
    eye(p, QPointF(23, 29), 4.2, 4.6, l.accent.darker(130), QColor(20, 15, 15), 0.55);
    eye(p, QPointF(35, 29), 4.2, 4.6, l.accent.darker(130), QColor(20, 15, 15), 0.55);
    p.setBrush(QColor(40, 25, 25));
    p.drawPolygon(QPolygonF{{27, 35.5}, {31, 35.5}, {29, 38}});
    p.setPen(QPen(QColor(40, 25, 25), 0.6));
    p.drawLine(QPointF(29, 38), QPointF(29, 40));
    p.drawArc(QRectF(25, 38.5, 4, 3), 200 * 16, 140 * 16);
    p.drawArc(QRectF(29, 38.5, 4, 3), 200 * 16, 140 * 16);
}

// 12: fish-faced being inside a water-filled helmet.
void diver(QPainter& p, const AlienLook& l)
{
    shoulders(p, l, 49, 1.1);
    // The collar ring sits under the helmet dome, which covers its upper part.
    QRectF ring(12, 44, 34, 8);
    p.setPen(QPen(QColor(40, 40, 45), 0.8));
    p.setBrush(shaded(ring, QColor(170, 170, 180)));
    p.drawRoundedRect(ring, 3, 3);
    const QRectF dome(7, 2, 44, 46);
    QRadialGradient water(QPointF(29, 24), 24);
    water.setColorAt(0, QColor(60, 150, 170));
    water.setColorAt(1, QColor(15, 60, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawEllipse(dome);
    for (const double side : {-1.0, 1.0}) {
        QPolygonF fin{{29 + side * 11, 26}, {29 + side * 19, 18}, {29 + side * 18, 32}};
        p.setPen(outline(l.accent, 0.6));
        p.setBrush(l.accent);
        p.drawPolygon(fin);
    }
    QRectF face(15, 12, 28, 30);
    p.setPen(outline(l.skin));
    p.setBrush(shaded(face, l.skin));
    p.drawEllipse(face);
    p.setPen(QPen(l.skin.darker(150), 0.6));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(17 + i * 0.5, 14 + i * 3, 24 - i, 8), 30 * 16, 120 * 16);
    eye(p, QPointF(22.5, 25), 4.6, 4.6, QColor(30, 30, 40), QColor(240, 250, 250), 0.65);
    eye(p, QPointF(35.5, 25), 4.6, 4.6, QColor(30, 30, 40), QColor(240, 250, 250), 0.65);
    p.setPen(QPen(l.skin.darker(230), 0.9));
    p.setBrush(l.skin.darker(170));
    p.drawEllipse(QPointF(29, 35.5), 3, 2.2);
    p.setPen(QPen(QColor(220, 250, 255, 200), 0.7));
    p.setBrush(Qt::NoBrush);
    for (const auto& [x, y, r] : {std::tuple{41.0, 14.0, 1.6}, std::tuple{44.0, 9.0, 1.1}, std::tuple{39.0, 8.0, 0.8}})
        p.drawEllipse(QPointF(x, y), r, r);
    // The glare is drawn last over the whole dome, fading from alpha 120 at the top left to 0 by
    // 35% of the diagonal.
    QLinearGradient glare(dome.topLeft(), dome.bottomRight());
    glare.setColorAt(0, QColor(255, 255, 255, 120));
    glare.setColorAt(0.35, QColor(255, 255, 255, 0));
    p.setPen(QPen(QColor(200, 230, 240, 200), 1.0));
    p.setBrush(glare);
    p.drawEllipse(dome);
}

// Where each people's eyes and crown are, for the trinkets of individuals.
struct FaceAnchors {
    // Eye centres in design units; trinkets place patches, monocles and scars relative to them.
    QPointF leftEye, rightEye;
    // The eye radius that patches, monocles and scars scale by.
    double eyeRadius;
    // The y of the top of the head, where circlets and caps sit.
    double crownY;
    // The head width, which sets the width of circlets and caps.
    double headWidth;
};
// Entries follow the kSpecies order. Stalker's entry 10, for example, puts its eyes at (15, 7.5)
// and (43, 7.5), the tips of its stalks. The fields run in order: left eye, right eye, eye radius,
// crown y, head width.
constexpr std::array<FaceAnchors, 13> kAnchors{{
    {{22, 26}, {36, 26}, 4.5, 4, 26},
    {{21, 28.5}, {37, 28.5}, 3.4, 11, 34},
    {{20.5, 25}, {37.5, 25}, 3.6, 5, 30},
    {{20.5, 24}, {37.5, 24}, 6.5, 10, 28},
    {{22, 21}, {36, 21}, 4.0, 5, 24},
    {{17, 18}, {41, 18}, 6.5, 17, 40},
    {{24.5, 25}, {33.5, 25}, 3.0, 14, 20},
    {{22, 22.5}, {36, 22.5}, 4.0, 9, 28},
    {{23.5, 25}, {34.5, 25}, 3.6, 13, 22},
    {{25, 32}, {33, 32}, 2.8, 9, 44},
    {{15, 7.5}, {43, 7.5}, 4.4, 25, 36},
    {{23, 29}, {35, 29}, 4.6, 15, 30},
    {{22.5, 25}, {35.5, 25}, 4.8, 3, 40},
}};

void trinket(QPainter& p, const AlienLook& l)
{
    // The anchors come from species modulo 13, the same index paintAlien uses to choose the
    // painter.
    const FaceAnchors& a = kAnchors[static_cast<std::size_t>(l.species % 13)];
    const QColor gold(235, 195, 70);
    switch (l.trinket) {
    case Trinket::None:
        break;
    case Trinket::EyePatch:
        p.setPen(QPen(QColor(20, 16, 14), 1.1));
        // The strap is a diagonal line across the left eye, drawn before the patch so the patch
        // covers its middle.
        p.drawLine(a.leftEye + QPointF(-a.eyeRadius - 3, -a.eyeRadius + 1),
            a.leftEye + QPointF(a.eyeRadius + 4, -a.eyeRadius - 3));
        p.setPen(QPen(QColor(10, 8, 8), 0.6));
        p.setBrush(QColor(30, 26, 24));
        p.drawEllipse(a.leftEye, a.eyeRadius * 1.15, a.eyeRadius * 1.05);
        break;
    case Trinket::Monocle:
        p.setPen(QPen(gold, 1.1));
        p.setBrush(QColor(220, 240, 255, 50));
        p.drawEllipse(a.rightEye, a.eyeRadius * 1.3, a.eyeRadius * 1.3);
        p.setPen(QPen(gold.darker(130), 0.6));
        // The monocle chain runs from the lens rim down to 16 units below the eye.
        p.drawLine(
            a.rightEye + QPointF(a.eyeRadius * 1.2, a.eyeRadius * 0.5), a.rightEye + QPointF(a.eyeRadius + 3, 16));
        break;
    case Trinket::Circlet: {
        const double y = a.crownY + 3;
        p.setPen(QPen(gold.darker(160), 0.6));
        p.setBrush(gold);
        // The circlet sits 3 below the crown line and spans 0.84 of the head width, centred on 29.
        // A head width of 26 gives a band 21.84 wide starting at x 18.08.
        p.drawRoundedRect(QRectF(29 - a.headWidth * 0.42, y, a.headWidth * 0.84, 2.2), 1, 1);
        p.setBrush(QColor(200, 40, 60));
        p.drawEllipse(QPointF(29, y + 1.1), 1.6, 1.6);
        break;
    }
    case Trinket::Scar:
        p.setPen(QPen(QColor(250, 235, 225, 210), 0.9, Qt::SolidLine, Qt::RoundCap));
        // The scar runs down and right from below the right eye, with three stitch marks across
        // it.
        p.drawLine(a.rightEye + QPointF(-1, a.eyeRadius + 1), a.rightEye + QPointF(5, a.eyeRadius + 8));
        p.setPen(QPen(QColor(250, 235, 225, 170), 0.6));
        for (int i = 0; i < 3; ++i) {
            const QPointF c = a.rightEye + QPointF(0.5 + i * 2.0, a.eyeRadius + 2.6 + i * 2.3);
            p.drawLine(c + QPointF(-1.2, 0.8), c + QPointF(1.2, -0.8));
        }
        break;
    case Trinket::Cap: {
        // The cap's width is 0.95 of the head width, capped at 34; diver's width of 40 gives 32.3.
        // The dark brim is 1.1 times that.
        const double w = std::min(a.headWidth, 34.0) * 0.95;
        const double y = a.crownY;
        QPainterPath crown;
        crown.moveTo(29 - w / 2, y + 3);
        crown.cubicTo(29 - w / 2, y - 6, 29 + w / 2, y - 6, 29 + w / 2, y + 3);
        crown.closeSubpath();
        const QColor cap = l.outfit.darker(115);
        p.setPen(QPen(cap.darker(250), 0.7));
        p.setBrush(shaded(crown.boundingRect(), cap));
        p.drawPath(crown);
        p.setBrush(QColor(25, 25, 30));
        p.drawRoundedRect(QRectF(29 - w * 0.55, y + 2, w * 1.1, 2.6), 1.3, 1.3);
        p.setPen(QPen(gold.darker(150), 0.5));
        p.setBrush(gold);
        p.drawEllipse(QPointF(29, y - 0.5), 1.7, 1.7);
        break;
    }
    }
}

using SpeciesPainter = void (*)(QPainter&, const AlienLook&);
// A species number modulo 13 indexes this array, and its order must match kAnchors and raceLook's
// colour table.
constexpr std::array<SpeciesPainter, 13> kSpecies{sage, brute, cephalopod, insectoid, crystal, amphibian, radiant,
    automaton, frilled, fungal, stalker, furred, diver};

void backdrop(QPainter& p, const AlienLook& look)
{
    QRadialGradient g(QPointF(29, 22), 46);
    g.setColorAt(0, look.backdrop.lighter(150));
    g.setColorAt(1, look.backdrop.darker(180));
    // The gradient fills the whole design rectangle, so the species painters always draw on an
    // opaque ground.
    p.fillRect(QRectF(0, 0, kW, kH), g);
    // Nine faint stars, alpha 40 to 129, fall in the top 70% of the height. They are seeded from
    // seed + 77, so they stay fixed for each look.
    Rng rng(look.seed + 77);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(QColor(255, 255, 255, 40 + rng.below(90)));
        const double s = rng.uniform(0.4, 0.9);
        p.drawEllipse(QPointF(rng.uniform(0, kW), rng.uniform(0, kH * 0.7)), s, s);
    }
}

} // namespace

AlienLook raceLook(int species)
{
    struct Base {
        QColor skin, accent, outfit, backdrop;
        Outfit style;
    };
    // Rows follow the kSpecies order: skin, accent, outfit, backdrop and outfit style.
    static const std::array<Base, 13> kLooks{{
        {QColor(196, 172, 222), QColor(90, 230, 210), QColor(40, 120, 130), QColor(40, 50, 100), Outfit::HighCollar},
        {QColor(128, 118, 98), QColor(255, 60, 30), QColor(110, 60, 40), QColor(90, 60, 50), Outfit::Epaulettes},
        {QColor(200, 110, 170), QColor(250, 220, 60), QColor(50, 60, 110), QColor(20, 70, 100), Outfit::Plain},
        {QColor(60, 120, 70), QColor(230, 60, 40), QColor(70, 70, 60), QColor(80, 90, 40), Outfit::Plain},
        {QColor(90, 200, 230), QColor(160, 240, 255), QColor(60, 70, 120), QColor(30, 30, 70), Outfit::Pendant},
        {QColor(235, 170, 60), QColor(60, 170, 160), QColor(60, 110, 60), QColor(30, 90, 80), Outfit::Sash},
        {QColor(255, 220, 140), QColor(255, 170, 60), QColor(0, 0, 0), QColor(60, 20, 60), Outfit::Plain},
        {QColor(160, 166, 178), QColor(255, 50, 40), QColor(70, 72, 80), QColor(40, 45, 55), Outfit::Plain},
        {QColor(70, 150, 140), QColor(240, 120, 40), QColor(120, 40, 40), QColor(70, 60, 30), Outfit::Badge},
        {QColor(225, 215, 200), QColor(120, 255, 160), QColor(90, 70, 110), QColor(20, 40, 40), Outfit::Pendant},
        {QColor(190, 160, 80), QColor(100, 180, 255), QColor(60, 60, 60), QColor(60, 80, 40), Outfit::Plain},
        {QColor(214, 180, 130), QColor(100, 70, 40), QColor(130, 40, 50), QColor(80, 60, 90), Outfit::Badge},
        {QColor(240, 140, 90), QColor(250, 200, 70), QColor(90, 100, 120), QColor(30, 50, 80), Outfit::HighCollar},
    }};
    const Base& b = kLooks[static_cast<std::size_t>(species % 13)];
    AlienLook look;
    // Fields not assigned here, such as trinket and headScale, keep whatever AlienLook's own
    // initialisation gives them.
    look.species = species % 13;
    look.skin = b.skin;
    look.accent = b.accent;
    look.outfit = b.outfit;
    look.backdrop = b.backdrop;
    look.outfitStyle = b.style;
    // The seed uses the raw species number, not the value modulo 13. Species 2 and 15 therefore
    // share colours and a painter but get different seeds (1664 and 1885), so their spots and
    // backdrop stars differ.
    look.seed = 1630u + static_cast<std::uint32_t>(species) * 17u;
    return look;
}

void paintAlien(QPainter& painter, const QRectF& rect, const AlienLook& look)
{
    painter.save();
    // The clip is set before the transform, so it is in the caller's coordinates and keeps the
    // portrait inside rect.
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    // Each axis is scaled on its own, so a 116 by 128 rectangle doubles the 58 by 64 design.
    painter.scale(rect.width() / kW, rect.height() / kH);
    painter.setRenderHint(QPainter::Antialiasing);
    backdrop(painter, look);
    // The trinket is drawn after the species painter so it sits on top of the face.
    kSpecies[static_cast<std::size_t>(look.species % 13)](painter, look);
    trinket(painter, look);
    // Restoring hands the painter back with the caller's transform, clip and hints.
    painter.restore();
}

void paintAgent(QPainter& painter, const QRectF& rect, const AlienLook& look)
{
    painter.save();
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    // Both axes are divided by kW, so the agent uses a square 58 by 58 design area. The species'
    // body below y 58 falls outside the frame.
    painter.scale(rect.width() / kW, rect.height() / kW);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(29, 22), 40);
    g.setColorAt(0, look.backdrop.lighter(170));
    g.setColorAt(1, look.backdrop.darker(200));
    painter.setPen(QPen(QColor(20, 20, 26), 2.0));
    painter.setBrush(g);
    painter.drawRoundedRect(QRectF(1, 1, 56, 56), 9, 9);
    painter.save();
    // The inner clip keeps the species inside the frame's border.
    painter.setClipRect(QRectF(2, 2, 54, 54));
    // The agent is drawn from a copy of the look with a dark outfit and a high collar; the
    // caller's look is unchanged.
    AlienLook agent = look;
    agent.outfit = QColor(45, 42, 40);
    agent.outfitStyle = Outfit::HighCollar;
    // Shifting down 2 makes room for the hat above the head.
    painter.translate(0, 2);
    kSpecies[static_cast<std::size_t>(look.species % 13)](painter, agent);
    // Restoring here drops the inner clip and the shift, so the hat is drawn in frame coordinates
    // and may reach the border.
    painter.restore();
    // The agent's hat: a wide brim low over the brow.
    QPainterPath hat;
    // The brim is a thin lens between two curves from x 4 to x 54. The crown's rounded rectangle
    // is added to the same path, so one brush shades both.
    hat.moveTo(4, 15);
    hat.quadTo(29, 9, 54, 15);
    hat.quadTo(29, 13, 4, 15);
    hat.addRoundedRect(QRectF(15, 1, 28, 12), 5, 5);
    painter.setPen(QPen(QColor(10, 10, 12), 1.0));
    painter.setBrush(shaded(QRectF(4, 0, 50, 16), QColor(52, 50, 58)));
    painter.drawPath(hat);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.accent.darker(120));
    // The hat band uses a darkened accent, tying the agent to its species' colours.
    painter.drawRect(QRectF(15.5, 9, 27, 2.6));
    painter.restore();
}

} // namespace kesr::art
