/*
 * Draws every built-in picture of the program with QPainter, so no image files are needed. getIcon
 * looks an id up in iconTable. Each entry gives a pixel size, an optional icon-theme name and one
 * or two painter functions. compiledIcon turns the entry into a QIcon through render and keeps it
 * in a process-wide cache keyed by id and the single flag. render scales the painter so that the
 * longer side of the picture spans 100 units, and every painter and helper works in those units.
 * An entry with a theme name hands the painted icon to the theme lookup as its fallback.
 */
#include "LumoIcons.h"

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QtMath>

// The built-in pictures are painted once, on first request, at the size the
// table gives. Every painter draws in units where the longer side of the
// picture is 100, so the shapes below read the same for every size.

namespace {

using Painter = void (*)(QPainter &, const QRectF &);

// The shared palette. Several helpers take one of these as a default: paper for page, darkGrey for
// textLines and lightBlue for the magnifier lens.
const QColor ink(0x30, 0x30, 0x30);
const QColor paper(0xfc, 0xfc, 0xf8);
const QColor blue(0x2a, 0x62, 0xc4);
const QColor lightBlue(0x8c, 0xb4, 0xe8);
const QColor red(0xd0, 0x20, 0x20);
const QColor green(0x2e, 0x9a, 0x34);
const QColor yellow(0xf2, 0xc4, 0x1c);
const QColor grey(0x90, 0x94, 0x98);
const QColor darkGrey(0x58, 0x5c, 0x60);
const QColor brown(0x8a, 0x5a, 0x2c);

// ---------------------------------------------------------------- helpers

void pen(QPainter &p, const QColor &c, qreal width)
{
    // Round caps and joins keep thick strokes from ending in square corners. The width is in
    // picture units, so a width of 3 on a 32-pixel icon comes out near one device pixel (3 × 0.32
    // = 0.96).
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Used before filled shapes such as arrow heads and dots, so they are not outlined with whatever
// pen the previous step left set.
void noPen(QPainter &p) { p.setPen(Qt::NoPen); }

// The pixel size is in picture units, so text scales with the icon: letterA's 88 on a 32-pixel
// picture becomes about 28 device pixels. setPen(c) replaces the current pen, so later strokes
// need a fresh pen call. If the named family is not installed, Qt's font matching picks a
// substitute.
void text(QPainter &p, const QRectF &r, const QString &s, const QColor &c, int size, bool bold = true,
          bool italic = false, int flags = Qt::AlignCenter)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
}

// A sheet with a folded top right corner.
void page(QPainter &p, const QRectF &r, const QColor &fill = paper)
{
    // The fold is 28% of the width: for paintNew's 64-unit sheet the cut corner has legs of about
    // 17.9 units. The outline runs clockwise with the top right corner cut off diagonally.
    const qreal fold = r.width() * 0.28;
    QPolygonF sheet;
    sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
          << r.bottomLeft();
    pen(p, ink, 3);
    p.setBrush(fill);
    p.drawPolygon(sheet);
    // The flap triangle is drawn after the sheet, with the same ink pen and a darker fill, so it
    // sits on top of the cut corner.
    QPolygonF corner;
    corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
           << QPointF(r.right(), r.top() + fold);
    p.setBrush(QColor(0xd8, 0xd8, 0xd0));
    p.drawPolygon(corner);
}

// Draws count horizontal strokes that suggest lines of text inside r. The first stroke is at r's
// top edge and the last at its bottom edge.
void textLines(QPainter &p, const QRectF &r, int count, Qt::Alignment align, const QColor &c = darkGrey,
               qreal width = 5)
{
    pen(p, c, width);
    // The lines are spread from r.top() to r.bottom() inclusive. Example: count 5 over a height of
    // 40 gives a step of 10, with lines at top+0, 10, 20, 30 and 40. A single line gets step 0,
    // which avoids dividing by zero and leaves it at the top.
    const qreal step = count > 1 ? r.height() / (count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        // Every odd line is 65% as long, which makes the text look ragged. AlignRight is tested
        // before AlignHCenter, and with neither bit set the short lines start at the left edge
        // like the long ones.
        const qreal len = r.width() * ((i % 2) ? 0.65 : 1.0);
        qreal x = r.left();
        if (align & Qt::AlignRight)
            x = r.right() - len;
        else if (align & Qt::AlignHCenter)
            x = r.center().x() - len / 2;
        const qreal y = r.top() + i * step;
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
}

// A line from a to b ending in a filled head at b.
void arrow(QPainter &p, QPointF a, QPointF b, const QColor &c, qreal width, qreal head = 0)
{
    // By default the head is 2.6 times the shaft width: a width of 10 gives a head 26 units long.
    if (head <= 0)
        head = width * 2.6;
    const QLineF line(a, b);
    // QLineF::angle counts degrees counter-clockwise with y pointing up. The sine is therefore
    // negated to get a unit vector from a to b in the painter's y-down frame. Example: a = (50,50)
    // and b = (6,50) give angle 180, dir (-1,0) and normal (0,-1).
    const qreal angle = qDegreesToRadians(line.angle());
    const QPointF dir(qCos(angle), -qSin(angle));
    const QPointF normal(-dir.y(), dir.x());
    // The shaft stops at the base of the head so its round cap does not poke past the tip. The
    // head triangle is 1.5 head lengths wide (±0.75 along the normal).
    const QPointF base = b - dir * head;
    pen(p, c, width);
    p.drawLine(a, base);
    noPen(p);
    p.setBrush(c);
    p.drawPolygon(QPolygonF() << b << base + normal * head * 0.75 << base - normal * head * 0.75);
}

// A thick block arrow filling r, pointing right (rotated for the others).
void blockArrow(QPainter &p, const QRectF &r, qreal rotation, const QColor &c)
{
    // save/restore keeps the caller's transform intact. The polygon is built around the origin so
    // that a rotation of 180 gives paintPrevious the same shape pointing left.
    p.save();
    p.translate(r.center());
    p.rotate(rotation);
    const qreal w = r.width() / 2, h = r.height() / 2;
    QPolygonF poly;
    // The shaft is 38% of the half height on each side of the axis, and the head runs from x = 0
    // to the right edge. The gradient is vertical in the rotated frame, so the arrow turned by 180
    // has its light side at the bottom.
    poly << QPointF(-w, -h * 0.38) << QPointF(0, -h * 0.38) << QPointF(0, -h) << QPointF(w, 0) << QPointF(0, h)
         << QPointF(0, h * 0.38) << QPointF(-w, h * 0.38);
    QLinearGradient g(0, -h, 0, h);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    pen(p, c.darker(160), 3);
    p.setBrush(g);
    p.drawPolygon(poly);
    p.restore();
}

void chevron(QPainter &p, const QRectF &r, bool down, const QColor &c)
{
    QPolygonF poly;
    // t is the thickness of the V, 35% of the height. The polygon traces the outer corner, then
    // the inner apex pulled t short of the tip, then back along the inner edge, giving a chevron
    // with one arm on each side.
    const qreal t = r.height() * 0.35;
    if (down)
        poly << r.topLeft() << QPointF(r.center().x(), r.bottom() - t) << r.topRight()
             << QPointF(r.right(), r.top() + t) << QPointF(r.center().x(), r.bottom())
             << QPointF(r.left(), r.top() + t);
    else
        poly << r.bottomLeft() << QPointF(r.center().x(), r.top() + t) << r.bottomRight()
             << QPointF(r.right(), r.bottom() - t) << QPointF(r.center().x(), r.top())
             << QPointF(r.left(), r.bottom() - t);
    pen(p, c.darker(150), 3);
    p.setBrush(c);
    p.drawPolygon(poly);
}

// A half-circle arrow; toLeft: the head points to the left at the bottom.
void curvedArrow(QPainter &p, const QRectF &r, bool toLeft, const QColor &c, qreal width = 10)
{
    QPainterPath path;
    // The arc is inset by the pen width so that the thick stroke stays inside r.
    const QRectF arc = r.adjusted(width, width, -width, -width);
    if (toLeft) {
        path.moveTo(arc.center().x(), arc.bottom());
        // Qt angles run counter-clockwise from 3 o'clock, so -90 is the bottom. A 270-degree sweep
        // passes right, top and left and ends at 9 o'clock. The head is drawn at the starting
        // point, at the bottom.
        path.arcTo(arc, -90, 270);
    } else {
        path.moveTo(arc.center().x(), arc.bottom());
        // The mirror case: the path starts at the bottom, sweeps clockwise through left and top,
        // and ends at 3 o'clock.
        path.arcTo(arc, 270, -270);
    }
    pen(p, c, width);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The head is a triangle whose tip lies 2.2 widths to the side of the bottom point, with a
    // base 3 widths tall. With width 10 the tip is 22 units from the centre line and the base is
    // 30 tall.
    const QPointF tip(toLeft ? arc.center().x() - width * 2.2 : arc.center().x() + width * 2.2, arc.bottom());
    const QPointF back(arc.center().x(), arc.bottom());
    noPen(p);
    p.setBrush(c);
    p.drawPolygon(QPolygonF() << tip << back + QPointF(0, -width * 1.5) << back + QPointF(0, width * 1.5));
}

void floppy(QPainter &p, const QRectF &r, const QColor &body)
{
    // The clipped corner is 14% of the width. The grey shutter and its dark slot sit at the top,
    // and a paper label with two grey lines fills the lower half.
    const qreal cut = r.width() * 0.14;
    QPolygonF shape;
    shape << r.topLeft() << QPointF(r.right() - cut, r.top()) << QPointF(r.right(), r.top() + cut) << r.bottomRight()
          << r.bottomLeft();
    pen(p, body.darker(180), 3);
    p.setBrush(body);
    p.drawPolygon(shape);
    // shutter
    noPen(p);
    p.setBrush(QColor(0xc8, 0xcc, 0xd0));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.45, r.height() * 0.32));
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(r.left() + r.width() * 0.52, r.top() + r.height() * 0.05, r.width() * 0.1, r.height() * 0.2));
    // label
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.5, r.width() * 0.7, r.height() * 0.42));
    textLines(p, QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.62, r.width() * 0.56, r.height() * 0.2),
              2, Qt::AlignLeft, grey, 3);
}

void magnifier(QPainter &p, QPointF centre, qreal radius, const QColor &lens = lightBlue)
{
    // The handle starts 0.72 radius out along both axes, about 1.02 radius from the centre, so it
    // begins just past the rim. It is drawn before the lens so the lens covers the joint. The
    // stroke widths scale with the radius: radius 20 gives a 9-unit handle and a 4.4-unit rim.
    const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
    pen(p, brown, radius * 0.45);
    p.drawLine(handle, handle + QPointF(radius * 0.9, radius * 0.9));
    // The gradient centre is offset up and to the left, which puts a white highlight on the glass.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, lens);
    pen(p, darkGrey, radius * 0.22);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void crossOut(QPainter &p, const QRectF &r, qreal width = 10)
{
    // Alpha 230 lets the picture under the red diagonals show faintly. The two lines join opposite
    // corners of r.
    pen(p, QColor(0xe0, 0x10, 0x10, 230), width);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Draws in a local frame with the tip at the origin and the body along positive x. Positive angles
// turn clockwise on screen, so -45 points the body up and to the right. Example from paintEdit
// (width 18, length 100): the cone spans 0 to 23.4, the yellow body 23.4 to 85.6 and the eraser
// 85.6 to 100. The far end lands near (82.7, 17.3).
void pencil(QPainter &p, QPointF tip, qreal angle, qreal length, qreal width)
{
    p.save();
    p.translate(tip);
    p.rotate(angle);
    const qreal cone = width * 1.3;
    noPen(p);
    p.setBrush(QColor(0xf0, 0xd0, 0xa0));
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(cone, -width / 2) << QPointF(cone, width / 2));
    p.setBrush(ink);
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(cone * 0.35, -width * 0.17)
                              << QPointF(cone * 0.35, width * 0.17));
    pen(p, QColor(0xa0, 0x70, 0x10), 2);
    p.setBrush(yellow);
    p.drawRect(QRectF(cone, -width / 2, length - cone - width * 0.8, width));
    p.setBrush(QColor(0xe8, 0x90, 0xa0));
    p.drawRect(QRectF(length - width * 0.8, -width / 2, width * 0.8, width));
    p.restore();
}

// A rider on an artistic bicycle, standing on the saddle with spread arms.
void cyclist(QPainter &p, const QRectF &r, const QColor &c)
{
    // Only the width sets the scale, so the figure fills a square of r.width() from r's top left.
    // P maps the 100-unit design coordinates into it. Every caller passes a rect of equal width
    // and height.
    const qreal u = r.width() / 100.0;
    auto P = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    pen(p, c, 5 * u);
    p.setBrush(Qt::NoBrush);
    // Two wheels of radius 16, then the frame, the seat post and the handlebar stem. The rider
    // below uses a 7-unit pen against the frame's 5.
    p.drawEllipse(P(28, 78), 16 * u, 16 * u);
    p.drawEllipse(P(72, 78), 16 * u, 16 * u);
    p.drawPolyline(QPolygonF() << P(28, 78) << P(48, 78) << P(62, 58) << P(72, 78));
    p.drawLine(P(48, 78), P(44, 56));
    p.drawLine(P(62, 58), P(60, 50));
    p.drawLine(P(56, 50), P(66, 50));
    // rider
    pen(p, c, 7 * u);
    p.drawLine(P(44, 54), P(48, 34)); // leg
    p.drawLine(P(48, 34), P(50, 18)); // body
    p.drawLine(P(50, 22), P(32, 14)); // arm left, raised
    p.drawLine(P(50, 22), P(70, 26)); // arm right
    p.drawLine(P(48, 34), P(34, 40)); // free leg stretched back
    noPen(p);
    p.setBrush(c);
    p.drawEllipse(P(52, 9), 6 * u, 6 * u);
}

// A round badge in colour c with the artistic cyclist in white.
void emblem(QPainter &p, const QRectF &r, const QColor &c)
{
    // The disc is inset by 3 units so its 3-unit outline is not cut off at the picture's edge. A
    // translucent white ring lies 7 units inside the rim, and the cyclist fills the middle.
    const QRectF disc = r.adjusted(3, 3, -3, -3);
    QRadialGradient g(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.2), disc.width() * 0.75);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(130));
    pen(p, c.darker(180), 3);
    p.setBrush(g);
    p.drawEllipse(disc);
    pen(p, QColor(255, 255, 255, 200), 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc.adjusted(7, 7, -7, -7));
    cyclist(p, disc.adjusted(18, 16, -18, -20), Qt::white);
}

void letterA(QPainter &p, bool bold, bool italic)
{
    // Fills the picture with a lower-case a, 88 units tall, its box raised by 8 units. The bold,
    // italic, underline and strike pictures differ only in these flags and what is drawn over the
    // letter.
    text(p, QRectF(0, -8, 100, 100), QStringLiteral("a"), ink, 88, bold, italic);
}

// Seven 7-unit strokes from y 14 to 86, with a step of 12, alternate between full and 65% length
// and are anchored by align.
void justify(QPainter &p, Qt::Alignment align) { textLines(p, QRectF(10, 14, 80, 72), 7, align, ink, 7); }

// The three rows sit at 20%, 50% and 80% of r's height. Example: the 21 × 17 entries give r = 100
// × 80.95, so the rows fall at y 16.2, 40.5 and 64.8, and the lines end at x 96.
void bullets(QPainter &p, const QRectF &r, bool round)
{
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.height() * (0.2 + 0.3 * i);
        noPen(p);
        p.setBrush(round ? blue : ink);
        if (round)
            p.drawEllipse(QPointF(12, y), 7, 7);
        else
            p.drawRect(QRectF(4, y - 4, 16, 8));
        pen(p, darkGrey, 6);
        p.drawLine(QPointF(30, y), QPointF(r.width() - 4, y));
    }
}

// For pointsLeft, translate(100,0) followed by scale(-1,1) maps x to 100 − x, which mirrors the
// same drawing. restore undoes the mirror for later drawing.
void plug(QPainter &p, bool pointsLeft)
{
    p.save();
    if (pointsLeft) {
        p.translate(100, 0);
        p.scale(-1, 1);
    }
    pen(p, ink, 6);
    p.drawLine(QPointF(4, 50), QPointF(34, 50)); // cable
    pen(p, ink, 3);
    p.setBrush(QColor(0x40, 0x40, 0x48));
    p.drawRoundedRect(QRectF(32, 30, 36, 40), 8, 8);
    p.setBrush(QColor(0xd8, 0xb0, 0x40));
    p.drawRect(QRectF(68, 36, 26, 7));
    p.drawRect(QRectF(68, 57, 26, 7));
    p.restore();
}

// A lattice mast with a red light at (50,36). Three pairs of arcs with radii 21, 32 and 43
// surround the light.
void mast(QPainter &p)
{
    pen(p, darkGrey, 5);
    p.drawLine(QPointF(50, 40), QPointF(30, 96));
    p.drawLine(QPointF(50, 40), QPointF(70, 96));
    p.drawLine(QPointF(38, 74), QPointF(62, 74));
    p.drawLine(QPointF(42, 60), QPointF(58, 60));
    p.setBrush(red);
    noPen(p);
    p.drawEllipse(QPointF(50, 36), 6, 6);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        pen(p, red, 4.5);
        const qreal rad = 10.0 + 11.0 * i;
        const QRectF arc(50 - rad, 36 - rad, 2 * rad, 2 * rad);
        // Angles are in sixteenths of a degree. The right call covers 30° to 90° and the left one
        // runs from 150° back to 90°, so each pair forms a continuous 120-degree arc over the top.
        p.drawArc(arc, 30 * 16, 60 * 16);
        p.drawArc(arc, 150 * 16, -60 * 16);
    }
}

void loudspeaker(QPainter &p)
{
    pen(p, ink, 4);
    p.setBrush(grey);
    // The box at the left and the cone flaring out to x 54. The sound waves and the cross of the
    // off picture are both placed right of it.
    p.drawPolygon(QPolygonF() << QPointF(12, 38) << QPointF(30, 38) << QPointF(54, 16) << QPointF(54, 84)
                              << QPointF(30, 62) << QPointF(12, 62));
}

void soundWaves(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    pen(p, blue, 5);
    for (int i = 0; i < 3; ++i) {
        // The waves are centred on the cone's mouth at (54,50). They have radii 12, 23 and 34, and
        // each spans −45° to 45°, the part facing right.
        const qreal rad = 12.0 + 11.0 * i;
        p.drawArc(QRectF(54 - rad, 50 - rad, 2 * rad, 2 * rad), -45 * 16, 90 * 16);
    }
}

// Shared by the on and off pictures of entry 60, so the cross is laid over exactly the same
// drawing.
void pageWithPencil(QPainter &p)
{
    page(p, QRectF(14, 6, 60, 84));
    textLines(p, QRectF(22, 34, 40, 40), 5, Qt::AlignLeft);
    pencil(p, QPointF(46, 70), -45, 58, 12);
}

void board(QPainter &p)
{
    pen(p, brown, 5);
    p.drawLine(QPointF(50, 70), QPointF(50, 94));
    p.drawLine(QPointF(50, 70), QPointF(30, 94));
    p.drawLine(QPointF(50, 70), QPointF(70, 94));
    pen(p, darkGrey, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 12, 80, 58));
    pen(p, blue, 4);
    p.drawPolyline(QPolygonF() << QPointF(20, 58) << QPointF(38, 40) << QPointF(52, 50) << QPointF(78, 24));
}

// A green board, then four heads 22.5 units apart (x 16 to 83.5). Each pair of shoulders is the
// upper half of an ellipse, and its lower part falls outside the image.
void audience(QPainter &p)
{
    pen(p, darkGrey, 4);
    p.setBrush(QColor(0x30, 0x70, 0x40));
    p.drawRect(QRectF(16, 8, 68, 40));
    const QColor heads[] = {QColor(0xc0, 0x60, 0x30), blue, QColor(0x70, 0x40, 0x90), green};
    for (int i = 0; i < 4; ++i) {
        const qreal x = 16 + i * 22.5;
        noPen(p);
        p.setBrush(heads[i]);
        p.drawEllipse(QPointF(x, 66), 9, 9);
        p.drawPie(QRectF(x - 14, 76, 28, 34), 0, 180 * 16);
    }
}

// Shared by both lock pictures. It is drawn after the shackle so the body hides the shackle's
// ends. The keyhole is a dot over a slot.
void padlockBody(QPainter &p)
{
    pen(p, QColor(0x90, 0x70, 0x10), 3);
    QLinearGradient g(0, 44, 0, 94);
    g.setColorAt(0, QColor(0xf8, 0xd8, 0x50));
    g.setColorAt(1, QColor(0xc8, 0x98, 0x20));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(18, 44, 64, 50), 6, 6);
    noPen(p);
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 62), 6, 6);
    p.drawRect(QRectF(47, 62, 6, 18));
}

// The head radius is 0.45 size. The shoulders are the upper half of a 2 × 2.4 size ellipse
// starting 0.6 size below the head centre, so they span 0.6 to 1.8 size under it.
void person(QPainter &p, QPointF head, qreal size, const QColor &c)
{
    noPen(p);
    p.setBrush(c);
    p.drawEllipse(head, size * 0.45, size * 0.45);
    p.drawPie(QRectF(head.x() - size, head.y() + size * 0.6, 2 * size, 2.4 * size), 0, 180 * 16);
}

// ---------------------------------------------------------------- pictures

void paintCut(QPainter &p, const QRectF &)
{
    // Two grey blades cross above two red handle rings.
    pen(p, grey.darker(130), 7);
    p.drawLine(QPointF(30, 8), QPointF(64, 66));
    p.drawLine(QPointF(70, 8), QPointF(36, 66));
    pen(p, red, 7);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(30, 78), 14, 14);
    p.drawEllipse(QPointF(70, 78), 14, 14);
}

void paintCopy(QPainter &p, const QRectF &)
{
    // The second sheet is drawn later, so it overlaps the first, lower right.
    page(p, QRectF(8, 6, 54, 68));
    textLines(p, QRectF(16, 30, 32, 32), 4, Qt::AlignLeft);
    page(p, QRectF(38, 26, 54, 68));
    textLines(p, QRectF(46, 50, 32, 32), 4, Qt::AlignLeft);
}

void paintPaste(QPainter &p, const QRectF &)
{
    pen(p, QColor(0x70, 0x48, 0x20), 4);
    p.setBrush(brown);
    p.drawRoundedRect(QRectF(14, 12, 60, 82), 6, 6);
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(30, 4, 28, 16), 4, 4);
    page(p, QRectF(42, 34, 50, 62));
    textLines(p, QRectF(50, 56, 28, 28), 4, Qt::AlignLeft);
}

// Undo's head points left at the bottom and redo's points right. Redo's rect is shifted 4 units
// left so the mirrored shape stays centred.
void paintUndo(QPainter &p, const QRectF &) { curvedArrow(p, QRectF(14, 12, 76, 76), true, blue); }

void paintRedo(QPainter &p, const QRectF &) { curvedArrow(p, QRectF(10, 12, 76, 76), false, green); }

void paintDelete(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 4);
    p.setBrush(grey.lighter(120));
    // A tapered bin body, then the lid, the handle and three grooves drawn with the same pen.
    p.drawPolygon(QPolygonF() << QPointF(20, 26) << QPointF(80, 26) << QPointF(72, 94) << QPointF(28, 94));
    p.drawRoundedRect(QRectF(14, 14, 72, 12), 3, 3);
    p.drawRect(QRectF(40, 6, 20, 8));
    for (int x : {36, 50, 64})
        p.drawLine(QPointF(x, 36), QPointF(x, 84));
}

void paintClear(QPainter &p, const QRectF &)
{
    pen(p, brown, 7);
    // The broom handle comes first, so the yellow bristle block covers its lower end. Four thin
    // lines mark the bristles.
    p.drawLine(QPointF(84, 6), QPointF(46, 58));
    pen(p, QColor(0xa0, 0x70, 0x10), 3);
    p.setBrush(yellow);
    p.drawPolygon(QPolygonF() << QPointF(38, 50) << QPointF(56, 64) << QPointF(40, 96) << QPointF(6, 80));
    pen(p, QColor(0xa0, 0x70, 0x10), 2);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(42 + i * 3, 60 + i * 2), QPointF(14 + i * 7, 84 + i * 3));
}

void paintFind(QPainter &p, const QRectF &)
{
    // Two barrels joined by a bridge, then two lenses.
    pen(p, ink, 4);
    p.setBrush(darkGrey);
    p.drawRoundedRect(QRectF(12, 18, 28, 44), 6, 6);
    p.drawRoundedRect(QRectF(60, 18, 28, 44), 6, 6);
    p.drawRect(QRectF(38, 28, 24, 18));
    QRadialGradient g(QPointF(22, 66), 20);
    g.setColorAt(0, lightBlue.lighter(130));
    g.setColorAt(1, blue);
    p.setBrush(g);
    p.drawEllipse(QPointF(26, 72), 20, 20);
    // The same gradient is moved to the second lens and set as the brush again. Without that step
    // the second lens would take the colours placed around the first.
    g.setCenter(QPointF(70, 66));
    g.setFocalPoint(QPointF(70, 66));
    p.setBrush(g);
    p.drawEllipse(QPointF(74, 72), 20, 20);
}

void paintEdit(QPainter &p, const QRectF &) { pencil(p, QPointF(12, 88), -45, 100, 18); }

void paintEditOff(QPainter &p, const QRectF &r)
{
    paintEdit(p, r);
    // Entry 8 shows this crossed pencil as its off state.
    crossOut(p, QRectF(12, 12, 76, 76));
}

void paintSwap(QPainter &p, const QRectF &)
{
    // Two arrows start from the centre and point outward in opposite directions.
    arrow(p, QPointF(50, 50), QPointF(6, 50), red, 10);
    arrow(p, QPointF(50, 50), QPointF(94, 50), red, 10);
}

void paintBold(QPainter &p, const QRectF &) { letterA(p, true, false); }
void paintItalic(QPainter &p, const QRectF &) { letterA(p, false, true); }

void paintUnderline(QPainter &p, const QRectF &)
{
    letterA(p, false, false);
    pen(p, ink, 6);
    // The underline sits under the letter at y 88. The strike line in the next picture is red and
    // crosses it at y 56.
    p.drawLine(QPointF(22, 88), QPointF(78, 88));
}

void paintStrike(QPainter &p, const QRectF &)
{
    letterA(p, false, false);
    pen(p, red, 6);
    p.drawLine(QPointF(16, 56), QPointF(84, 56));
}

void paintJustifyLeft(QPainter &p, const QRectF &) { justify(p, Qt::AlignLeft); }
void paintJustifyCenter(QPainter &p, const QRectF &) { justify(p, Qt::AlignHCenter); }
void paintJustifyRight(QPainter &p, const QRectF &) { justify(p, Qt::AlignRight); }
void paintListRound(QPainter &p, const QRectF &r) { bullets(p, r, true); }
void paintListBars(QPainter &p, const QRectF &r) { bullets(p, r, false); }

// The back of the folder with its tab is drawn first. The open front is a slanted shape reaching x
// 98; the closed front is a plain rectangle.
void paintFolderShape(QPainter &p, bool open)
{
    pen(p, QColor(0xa0, 0x78, 0x10), 3);
    p.setBrush(QColor(0xe0, 0xb0, 0x30));
    p.drawPolygon(QPolygonF() << QPointF(6, 22) << QPointF(36, 22) << QPointF(44, 30) << QPointF(90, 30)
                              << QPointF(90, 86) << QPointF(6, 86));
    p.setBrush(QColor(0xf8, 0xd0, 0x58));
    if (open)
        p.drawPolygon(QPolygonF() << QPointF(20, 44) << QPointF(98, 44) << QPointF(86, 86) << QPointF(6, 86));
    else
        p.drawRect(QRectF(6, 40, 84, 46));
}

void paintOpen(QPainter &p, const QRectF &) { paintFolderShape(p, true); }

void paintNew(QPainter &p, const QRectF &) { page(p, QRectF(18, 6, 64, 88), Qt::white); }

void paintWindowClose(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 4);
    p.setBrush(grey.lighter(130));
    p.drawRoundedRect(QRectF(10, 10, 80, 80), 8, 8);
    pen(p, ink, 9);
    p.drawLine(QPointF(32, 32), QPointF(68, 68));
    p.drawLine(QPointF(68, 32), QPointF(32, 68));
}

void paintUploadDisk(QPainter &p, const QRectF &)
{
    floppy(p, QRectF(6, 22, 72, 72), blue);
    arrow(p, QPointF(78, 58), QPointF(78, 4), yellow.darker(110), 10);
}

void paintDownloadDisk(QPainter &p, const QRectF &)
{
    floppy(p, QRectF(6, 22, 72, 72), blue);
    arrow(p, QPointF(78, 4), QPointF(78, 60), green, 10);
}

void paintSaveEmblem(QPainter &p, const QRectF &)
{
    emblem(p, QRectF(0, 0, 90, 90), blue);
    floppy(p, QRectF(58, 62, 30, 30), darkGrey);
    arrow(p, QPointF(92, 56), QPointF(92, 90), green, 5);
}

void paintSave(QPainter &p, const QRectF &) { floppy(p, QRectF(8, 8, 84, 84), blue); }

void paintPrint(QPainter &p, const QRectF &)
{
    // The sheet is drawn before the printer body, so only its top shows above it. The output tray,
    // printed sheet and green light follow.
    page(p, QRectF(26, 4, 48, 40), Qt::white);
    pen(p, ink, 3);
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(6, 36, 88, 40), 6, 6);
    p.setBrush(darkGrey);
    p.drawRect(QRectF(16, 66, 68, 10));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24, 72, 52, 24));
    textLines(p, QRectF(30, 80, 38, 10), 2, Qt::AlignLeft, grey, 3);
    noPen(p);
    p.setBrush(green);
    p.drawEllipse(QPointF(82, 46), 4, 4);
}

void paintPreview(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 4);
    p.setBrush(grey.lighter(140));
    p.drawRect(QRectF(6, 6, 88, 88));
    page(p, QRectF(22, 14, 56, 72), Qt::white);
    textLines(p, QRectF(30, 36, 34, 40), 5, Qt::AlignLeft);
}

void paintHelp(QPainter &p, const QRectF &)
{
    // A QPainterPath fills with the odd-even rule by default, so the inner circle becomes a
    // transparent hole in the white ring.
    QPainterPath ring;
    ring.addEllipse(QPointF(50, 50), 44, 44);
    ring.addEllipse(QPointF(50, 50), 22, 22);
    pen(p, darkGrey, 2);
    p.setBrush(Qt::white);
    p.drawPath(ring);
    p.setBrush(red);
    // Four red segments at 90-degree steps, drawn in a rotated frame around the centre.
    for (int a = 0; a < 360; a += 90) {
        p.save();
        p.translate(50, 50);
        p.rotate(a);
        QPainterPath seg;
        // Each segment starts on the inner circle 20° below the x axis, which is −20 in arcTo's
        // counter-clockwise convention. It runs along the outer circle to −70, joins the inner
        // circle there and returns to −20, forming a 50-degree band.
        seg.moveTo(22 * qCos(qDegreesToRadians(20.0)), 22 * qSin(qDegreesToRadians(20.0)));
        seg.arcTo(QRectF(-44, -44, 88, 88), -20, -50);
        seg.arcTo(QRectF(-22, -22, 44, 44), -70, 50);
        seg.closeSubpath();
        p.drawPath(seg);
        p.restore();
    }
}

// The wall comes first, so the red roof and the door cover its edges.
void paintHome(QPainter &p, const QRectF &)
{
    pen(p, ink, 5);
    p.setBrush(QColor(0xf0, 0xe8, 0xd0));
    p.drawRect(QRectF(20, 46, 60, 48));
    p.setBrush(red);
    p.drawPolygon(QPolygonF() << QPointF(4, 50) << QPointF(50, 8) << QPointF(96, 50));
    p.setBrush(brown);
    p.drawRect(QRectF(42, 64, 18, 30));
}

void paintMagnifyPage(QPainter &p, const QRectF &)
{
    page(p, QRectF(8, 4, 62, 84), Qt::white);
    textLines(p, QRectF(16, 28, 38, 44), 5, Qt::AlignLeft);
    // The lens centre (60,58) lies on the page, so the lens covers part of its lines.
    magnifier(p, QPointF(60, 58), 20);
}

void paintPlugLeft(QPainter &p, const QRectF &) { plug(p, true); }
void paintPlugRight(QPainter &p, const QRectF &) { plug(p, false); }
void paintMast(QPainter &p, const QRectF &) { mast(p); }

void paintMastOff(QPainter &p, const QRectF &)
{
    mast(p);
    // The same mast with a red cross; entry 33 uses it as the off state.
    crossOut(p, QRectF(14, 14, 72, 72));
}

void paintPlay(QPainter &p, const QRectF &)
{
    pen(p, green.darker(150), 4);
    p.setBrush(green);
    // A green triangle pointing right.
    p.drawPolygon(QPolygonF() << QPointF(24, 12) << QPointF(86, 50) << QPointF(24, 88));
}

// chevron uses r, so the inset follows the picture's real shape. Example: the 32 × 31 entries give
// r = 100 × 96.9, so the chevron box is 76 × 48.9.
void paintDown(QPainter &p, const QRectF &r) { chevron(p, r.adjusted(12, 24, -12, -24), true, blue); }
void paintUp(QPainter &p, const QRectF &r) { chevron(p, r.adjusted(12, 24, -12, -24), false, blue); }
// Next and previous share one shape and differ only in the 0 and 180 degree rotation.
void paintNext(QPainter &p, const QRectF &) { blockArrow(p, QRectF(8, 14, 84, 72), 0, blue); }
void paintPrevious(QPainter &p, const QRectF &) { blockArrow(p, QRectF(8, 14, 84, 72), 180, blue); }

void paintZoomIn(QPainter &p, const QRectF &)
{
    // A magnifier with radius 30 at (40,40). The plus in the lens is two 28-unit strokes; zoom-out
    // draws only the horizontal one.
    magnifier(p, QPointF(40, 40), 30);
    pen(p, ink, 7);
    p.drawLine(QPointF(26, 40), QPointF(54, 40));
    p.drawLine(QPointF(40, 26), QPointF(40, 54));
}

void paintZoomOut(QPainter &p, const QRectF &)
{
    magnifier(p, QPointF(40, 40), 30);
    pen(p, ink, 7);
    p.drawLine(QPointF(26, 40), QPointF(54, 40));
}

void paintExpand(QPainter &p, const QRectF &)
{
    // The frame is turned to 45, 135, 225 and 315 degrees. Each arrow runs from 8 to 46 units out,
    // so the four heads point at the corners.
    for (int a = 0; a < 360; a += 90) {
        p.save();
        p.translate(50, 50);
        p.rotate(a + 45);
        arrow(p, QPointF(8, 0), QPointF(46, 0), blue, 7);
        p.restore();
    }
}

void paintFitWidth(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 20, 88, 60));
    // Two arrows point from the middle of the sheet to its sides.
    arrow(p, QPointF(50, 50), QPointF(14, 50), blue, 7);
    arrow(p, QPointF(50, 50), QPointF(86, 50), blue, 7);
}

// A dark bezel, then the glass as a gradient inset by 6 units.
void screen(QPainter &p, const QRectF &r)
{
    pen(p, ink, 4);
    p.setBrush(darkGrey);
    p.drawRoundedRect(r, 4, 4);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, lightBlue.lighter(120));
    g.setColorAt(1, blue);
    noPen(p);
    p.setBrush(g);
    p.drawRect(r.adjusted(6, 6, -6, -6));
}

void paintFullscreen(QPainter &p, const QRectF &)
{
    screen(p, QRectF(6, 12, 88, 66));
    pen(p, ink, 5);
    p.drawLine(QPointF(50, 78), QPointF(50, 90));
    p.drawLine(QPointF(30, 92), QPointF(70, 92));
    const QPointF c(50, 45);
    // Each arrow starts 35% of the way from the centre to its corner. Example: for corner (18,22)
    // the start is (50,45) + (−32,−23) × 0.35 = (38.8, 37.0).
    for (const QPointF corner : {QPointF(18, 22), QPointF(82, 22), QPointF(18, 68), QPointF(82, 68)})
        arrow(p, c + (corner - c) * 0.35, corner, red, 5);
}

void paintKeyboard(QPainter &p, const QRectF &)
{
    pen(p, ink, 2);
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(4, 26, 92, 50), 5, 5);
    p.setBrush(Qt::white);
    // Three rows of ten keys 8.6 units apart. Each row is shifted 2 units further right, and a
    // space bar sits below.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 10; ++col)
            p.drawRoundedRect(QRectF(9 + col * 8.6 + row * 2, 31 + row * 11, 7, 9), 1, 1);
    p.drawRoundedRect(QRectF(24, 64, 52, 8), 1, 1);
}

void paintTouch(QPainter &p, const QRectF &)
{
    pen(p, QColor(0x90, 0x60, 0x40), 2.5);
    p.setBrush(QColor(0xf4, 0xc8, 0xa0));
    // A hand with its index finger raised. The red ring around the fingertip at (46,10) marks the
    // touch.
    QPainterPath hand;
    hand.moveTo(40, 96);
    hand.lineTo(30, 62);
    hand.quadTo(26, 52, 34, 52);
    hand.lineTo(40, 60);
    hand.lineTo(40, 14);
    hand.quadTo(46, 6, 52, 14);
    hand.lineTo(52, 46);
    hand.quadTo(58, 40, 64, 48);
    hand.quadTo(70, 42, 76, 52);
    hand.quadTo(82, 48, 86, 58);
    hand.lineTo(84, 80);
    hand.lineTo(76, 96);
    hand.closeSubpath();
    p.drawPath(hand);
    pen(p, red, 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(46, 10), 9, 9);
}

void paintTools(QPainter &p, const QRectF &)
{
    // screwdriver
    pen(p, grey.darker(120), 6);
    // The screwdriver shaft comes first, so its handle, a rounded box rotated −50° about (30,68),
    // covers one end.
    p.drawLine(QPointF(70, 20), QPointF(40, 56));
    pen(p, red.darker(120), 3);
    p.setBrush(red);
    p.save();
    p.translate(30, 68);
    p.rotate(-50);
    p.drawRoundedRect(QRectF(-22, -8, 30, 16), 6, 6);
    p.restore();
    // spanner
    p.save();
    p.translate(50, 50);
    p.rotate(45);
    pen(p, darkGrey, 2);
    p.setBrush(grey.lighter(110));
    // The spanner is the union of a shaft and two rounded ends. WindingFill makes simplified()
    // merge the overlaps into one outline; under the default odd-even rule the overlaps would
    // cancel into holes. The open jaw and the ring hole are then subtracted.
    QPainterPath key;
    key.addRoundedRect(QRectF(-6, -38, 12, 76), 5, 5);
    key.addEllipse(QPointF(0, -38), 14, 14);
    key.addEllipse(QPointF(0, 38), 13, 13);
    key.setFillRule(Qt::WindingFill);
    QPainterPath jaws;
    jaws.addRect(QRectF(-5, -56, 10, 20));
    jaws.addEllipse(QPointF(0, 38), 6, 6);
    p.drawPath(key.simplified().subtracted(jaws));
    p.restore();
}

void paintFederation(QPainter &p, const QRectF &r)
{
    // A neutral federation badge: shield with a wheel and three stripes.
    const qreal w = r.width(), h = r.height();
    QPainterPath shield;
    shield.moveTo(w * 0.28, h * 0.06);
    shield.lineTo(w * 0.72, h * 0.06);
    shield.lineTo(w * 0.72, h * 0.55);
    shield.quadTo(w * 0.72, h * 0.85, w * 0.5, h * 0.96);
    shield.quadTo(w * 0.28, h * 0.85, w * 0.28, h * 0.55);
    shield.closeSubpath();
    pen(p, ink, 3);
    p.setBrush(Qt::white);
    p.drawPath(shield);
    p.save();
    // The stripes are clipped to the shield so they follow its curved sides. restore drops the
    // clip before the wheel is drawn.
    p.setClipPath(shield);
    noPen(p);
    const QColor stripes[] = {QColor(0x20, 0x40, 0x90), QColor(0x50, 0x90, 0xd0), QColor(0x30, 0x90, 0x50)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(stripes[i]);
        p.drawRect(QRectF(w * 0.28, h * (0.06 + 0.1 * i), w * 0.44, h * 0.1));
    }
    p.restore();
    const QPointF c(w * 0.5, h * 0.62);
    pen(p, ink, 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, h * 0.17, h * 0.17);
    // Six diameters 30° apart give the wheel twelve spokes.
    for (int a = 0; a < 180; a += 30) {
        const QPointF d(qCos(qDegreesToRadians(qreal(a))) * h * 0.17, qSin(qDegreesToRadians(qreal(a))) * h * 0.17);
        pen(p, darkGrey, 1.5);
        p.drawLine(c - d, c + d);
    }
    // The letters sit in the margin left of the shield, at a pixel size of 20% of the height:
    // about 14 units for this entry.
    text(p, QRectF(0, h * 0.06, w * 0.27, h * 0.3), QStringLiteral("RV"), ink, int(h * 0.2));
}

void paintDocument(QPainter &p, const QRectF &)
{
    page(p, QRectF(14, 4, 72, 92), Qt::white);
    // A blue title bar, then seven body lines.
    noPen(p);
    p.setBrush(blue);
    p.drawRect(QRectF(22, 16, 36, 8));
    textLines(p, QRectF(22, 36, 54, 50), 7, Qt::AlignLeft, darkGrey, 4);
}

void paintSpreadsheet(QPainter &p, const QRectF &)
{
    pen(p, green.darker(150), 3);
    p.setBrush(green);
    p.drawRoundedRect(QRectF(8, 8, 84, 84), 10, 10);
    text(p, QRectF(8, 4, 84, 84), QStringLiteral("X"), Qt::white, 76);
}

void paintEnvelope(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 3);
    p.setBrush(paper);
    p.drawRect(QRectF(6, 22, 88, 58));
    p.setBrush(QColor(0xe8, 0xe4, 0xd8));
    p.drawPolygon(QPolygonF() << QPointF(6, 22) << QPointF(50, 56) << QPointF(94, 22));
    p.drawLine(QPointF(6, 80), QPointF(40, 48));
    p.drawLine(QPointF(94, 80), QPointF(60, 48));
}

void paintPdf(QPainter &p, const QRectF &)
{
    page(p, QRectF(14, 4, 72, 92), Qt::white);
    noPen(p);
    p.setBrush(red);
    // The red band starts at x 8, left of the page's edge at 14, so it sticks out over the sheet's
    // side.
    p.drawRect(QRectF(8, 52, 70, 30));
    text(p, QRectF(8, 52, 70, 30), QStringLiteral("PDF"), Qt::white, 24);
}

void paintFilm(QPainter &p, const QRectF &)
{
    pen(p, ink, 3);
    p.setBrush(darkGrey);
    p.drawEllipse(QPointF(50, 50), 44, 44);
    p.setBrush(grey.lighter(130));
    // Five holes of radius 11, 72° apart on a circle of radius 24 around the hub.
    for (int a = 0; a < 360; a += 72)
        p.drawEllipse(QPointF(50 + 24 * qCos(qDegreesToRadians(qreal(a))), 50 + 24 * qSin(qDegreesToRadians(qreal(a)))),
                      11, 11);
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 50), 6, 6);
}

void paintImage(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 3);
    QLinearGradient sky(0, 14, 0, 86);
    sky.setColorAt(0, lightBlue);
    sky.setColorAt(1, Qt::white);
    p.setBrush(sky);
    p.drawRect(QRectF(6, 14, 88, 72));
    // The sun, then green hills drawn over the sky's lower part.
    noPen(p);
    p.setBrush(yellow);
    p.drawEllipse(QPointF(72, 34), 9, 9);
    p.setBrush(green);
    p.drawPolygon(QPolygonF() << QPointF(7, 85) << QPointF(36, 44) << QPointF(58, 74) << QPointF(70, 60)
                              << QPointF(93, 85));
}

// A radial gradient globe. A narrow translucent white ellipse forms a meridian, crossed by an
// equator and an axis.
void globe(QPainter &p, QPointF c, qreal rad)
{
    pen(p, blue.darker(130), 3);
    QRadialGradient g(c - QPointF(rad / 3, rad / 3), rad * 1.4);
    g.setColorAt(0, lightBlue.lighter(120));
    g.setColorAt(1, blue);
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
    p.setBrush(Qt::NoBrush);
    pen(p, QColor(255, 255, 255, 180), 2);
    p.drawEllipse(c, rad * 0.45, rad);
    p.drawLine(c - QPointF(rad, 0), c + QPointF(rad, 0));
    p.drawLine(c - QPointF(0, rad), c + QPointF(0, rad));
}

void paintInternet(QPainter &p, const QRectF &)
{
    screen(p, QRectF(4, 14, 66, 50));
    pen(p, ink, 5);
    p.drawLine(QPointF(37, 64), QPointF(37, 76));
    p.drawLine(QPointF(20, 78), QPointF(54, 78));
    // The globe at (70,66) overlaps the screen's lower right corner and is drawn after it.
    globe(p, QPointF(70, 66), 26);
}

void paintFolder(QPainter &p, const QRectF &) { paintFolderShape(p, false); }

void paintSpeaker(QPainter &p, const QRectF &)
{
    loudspeaker(p);
    soundWaves(p);
}

void paintSpeakerOff(QPainter &p, const QRectF &)
{
    loudspeaker(p);
    // A narrower cross where the waves of the on picture would be; entry 56 uses it as the off
    // state.
    crossOut(p, QRectF(60, 32, 32, 36), 7);
}

void paintAlarm(QPainter &p, const QRectF &)
{
    // The legs come first, so the bell body covers their upper ends.
    pen(p, ink, 6);
    p.drawLine(QPointF(30, 80), QPointF(20, 94));
    p.drawLine(QPointF(70, 80), QPointF(80, 94));
    pen(p, red.darker(130), 3);
    p.setBrush(red);
    // Two half discs tilted 45° form the bells. The face is a red ring around a white dial with
    // two hands.
    p.drawPie(QRectF(6, 6, 34, 34), 45 * 16, 180 * 16);
    p.drawPie(QRectF(60, 6, 34, 34), -45 * 16, 180 * 16);
    p.drawEllipse(QPointF(50, 54), 36, 36);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 54), 28, 28);
    pen(p, ink, 5);
    p.drawLine(QPointF(50, 54), QPointF(50, 34));
    p.drawLine(QPointF(50, 54), QPointF(64, 62));
}

void paintStopwatch(QPainter &p, const QRectF &)
{
    pen(p, ink, 4);
    p.setBrush(grey);
    p.drawRect(QRectF(42, 4, 16, 10));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 54), 38, 38);
    pen(p, ink, 5);
    p.drawLine(QPointF(50, 54), QPointF(50, 26));
    p.setBrush(Qt::NoBrush);
    pen(p, red, 7);
    // A 250-degree red arc starting at 200°. The triangle at its left end forms its head.
    p.drawArc(QRectF(26, 30, 48, 48), 200 * 16, 250 * 16);
    noPen(p);
    p.setBrush(red);
    p.drawPolygon(QPolygonF() << QPointF(20, 54) << QPointF(34, 56) << QPointF(24, 68));
}

void paintEuro(QPainter &p, const QRectF &r)
{
    // Draws the character U+20AC at 90% of r's height. Example: 57 × 55 pixels gives r = 100 ×
    // 96.5, so the size is 86.
    text(p, r, QString(QChar(0x20ac)), QColor(0x20, 0x50, 0xa0), int(r.height() * 0.9));
}

void paintPagePencil(QPainter &p, const QRectF &) { pageWithPencil(p); }

void paintPagePencilOff(QPainter &p, const QRectF &)
{
    pageWithPencil(p);
    crossOut(p, QRectF(10, 10, 80, 80));
}

// Entry 61 takes this crossed board as its on state and the plain board as its off state.
void paintBoardCrossed(QPainter &p, const QRectF &)
{
    board(p);
    crossOut(p, QRectF(10, 10, 80, 80));
}

void paintBoard(QPainter &p, const QRectF &) { board(p); }

// Ten points 36° apart, starting straight up (−90°), alternate between the full radius and 45% of
// it, giving a five-pointed star.
void star(QPainter &p, QPointF c, qreal rad)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const qreal rr = (i % 2) ? rad * 0.45 : rad;
        poly << c + QPointF(qCos(a) * rr, qSin(a) * rr);
    }
    pen(p, QColor(0xc0, 0x90, 0x00), 1.5);
    p.setBrush(yellow);
    p.drawPolygon(poly);
}

void paintWand(QPainter &p, const QRectF &)
{
    pen(p, ink, 9);
    p.drawLine(QPointF(10, 90), QPointF(60, 40));
    pen(p, Qt::white, 9);
    // A white stroke over the last segment of the black stick marks the wand's tip.
    p.drawLine(QPointF(52, 48), QPointF(60, 40));
    star(p, QPointF(72, 26), 16);
    star(p, QPointF(36, 20), 9);
    star(p, QPointF(86, 62), 9);
}

void paintTimeout(QPainter &p, const QRectF &)
{
    pen(p, QColor(0x90, 0x60, 0x40), 3);
    p.setBrush(QColor(0xf4, 0xc8, 0xa0));
    // A horizontal bar over a vertical one forms a T.
    p.drawRoundedRect(QRectF(10, 12, 80, 20), 9, 9);
    p.drawRoundedRect(QRectF(40, 34, 20, 60), 9, 9);
}

void paintNotepad(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 3);
    p.setBrush(QColor(0xfa, 0xf0, 0xa0));
    p.drawRect(QRectF(10, 12, 62, 82));
    textLines(p, QRectF(18, 30, 46, 52), 6, Qt::AlignLeft, lightBlue.darker(130), 3);
    pen(p, grey.darker(150), 4);
    // Rings at x 18, 30, 42 and 54; the next step, 66, passes 64 and ends the loop.
    for (int x = 18; x <= 64; x += 12)
        p.drawLine(QPointF(x, 6), QPointF(x, 18));
    pencil(p, QPointF(52, 86), -60, 60, 12);
}

void paintCoffee(QPainter &p, const QRectF &)
{
    pen(p, grey, 3);
    p.setBrush(Qt::NoBrush);
    // Two steam curves, each the left half of a narrow ellipse.
    for (int x : {36, 52})
        p.drawArc(QRectF(x - 6, 6, 12, 26), 90 * 16, 180 * 16);
    pen(p, brown.darker(140), 3);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4, 82, 92, 12));
    p.drawEllipse(QRectF(62, 46, 26, 24));
    // The saucer and handle come first, so the cup covers the inner half of the handle ring. The
    // coffee's surface goes on last.
    p.drawRoundedRect(QRectF(14, 36, 56, 52), 10, 10);
    noPen(p);
    p.setBrush(brown);
    p.drawEllipse(QRectF(18, 38, 48, 10));
}

void paintNoSad(QPainter &p, const QRectF &)
{
    pen(p, QColor(0xb0, 0x90, 0x00), 3);
    p.setBrush(yellow);
    p.drawEllipse(QPointF(50, 50), 40, 40);
    noPen(p);
    p.setBrush(ink);
    p.drawEllipse(QPointF(36, 40), 5, 6);
    p.drawEllipse(QPointF(64, 40), 5, 6);
    pen(p, ink, 5);
    p.setBrush(Qt::NoBrush);
    // A 140-degree arc starting at 20° curves down at both ends, drawing the sad mouth under the
    // cross.
    p.drawArc(QRectF(30, 58, 40, 24), 20 * 16, 140 * 16);
    crossOut(p, QRectF(8, 8, 84, 84));
}

void paintEnter(QPainter &p, const QRectF &r)
{
    // Uses r's width. Example: 29 × 32 pixels gives a width of 90.6, so the door starts at x 36.3
    // and the green arrow ends at 56.2.
    const qreal w = r.width();
    pen(p, ink, 3);
    p.setBrush(brown);
    p.drawRect(QRectF(w * 0.4, 6, w * 0.55, 88));
    noPen(p);
    p.setBrush(yellow);
    p.drawEllipse(QPointF(w * 0.5, 52), 3, 3);
    arrow(p, QPointF(2, 50), QPointF(w * 0.62, 50), green, 9);
}

void paintUnicycle(QPainter &p, const QRectF &)
{
    pen(p, ink, 6);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 70), 24, 24);
    pen(p, grey, 2);
    // Six diameters give twelve spokes. The seat post, the saddle and the two crank arms follow.
    for (int a = 0; a < 180; a += 30) {
        const QPointF d(qCos(qDegreesToRadians(qreal(a))) * 22, qSin(qDegreesToRadians(qreal(a))) * 22);
        p.drawLine(QPointF(50, 70) - d, QPointF(50, 70) + d);
    }
    pen(p, darkGrey, 6);
    p.drawLine(QPointF(50, 70), QPointF(50, 18));
    pen(p, ink, 4);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(34, 8, 32, 10), 5, 5);
    pen(p, darkGrey, 4);
    p.drawLine(QPointF(50, 70), QPointF(62, 74));
    p.drawLine(QPointF(50, 70), QPointF(38, 66));
}

void paintCyclist(QPainter &p, const QRectF &) { cyclist(p, QRectF(2, 2, 96, 96), ink); }

void paintCoin(QPainter &p, const QRectF &r)
{
    QRadialGradient g(QPointF(38, 36), 60);
    g.setColorAt(0, QColor(0xff, 0xf0, 0xa0));
    g.setColorAt(1, QColor(0xd0, 0x98, 0x10));
    pen(p, QColor(0x90, 0x60, 0x00), 4);
    p.setBrush(g);
    // The horizontal radius is a fixed 44 and the vertical one follows r. Example: 64 × 63 pixels
    // gives r height 98.4, so the vertical radius is 45.2.
    p.drawEllipse(r.center(), 44, r.height() / 2 - 4);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.center(), 34, r.height() / 2 - 14);
    text(p, r, QStringLiteral("1"), QColor(0x90, 0x60, 0x00), 52);
}

void paintTrophy(QPainter &p, const QRectF &)
{
    const QColor gold(0xe8, 0xb8, 0x20);
    pen(p, gold.darker(150), 4);
    p.setBrush(Qt::NoBrush);
    // Handle arcs open to each side. The gold cup, stem, brown base and the digit follow.
    p.drawArc(QRectF(8, 14, 28, 30), 90 * 16, 180 * 16);
    p.drawArc(QRectF(64, 14, 28, 30), 90 * 16, -180 * 16);
    p.setBrush(gold);
    QPainterPath cup;
    cup.moveTo(22, 8);
    cup.lineTo(78, 8);
    cup.quadTo(78, 56, 50, 60);
    cup.quadTo(22, 56, 22, 8);
    p.drawPath(cup);
    p.drawRect(QRectF(44, 60, 12, 16));
    p.setBrush(brown);
    p.drawRect(QRectF(28, 76, 44, 18));
    text(p, QRectF(22, 6, 56, 50), QStringLiteral("1"), gold.darker(170), 36);
}

void paintMonitor(QPainter &p, const QRectF &)
{
    screen(p, QRectF(6, 10, 88, 62));
    pen(p, ink, 4);
    p.setBrush(grey);
    p.drawRect(QRectF(42, 72, 16, 12));
    p.drawRoundedRect(QRectF(24, 84, 52, 8), 3, 3);
}

void paintAudience(QPainter &p, const QRectF &) { audience(p); }

void paintAudienceOff(QPainter &p, const QRectF &)
{
    audience(p);
    crossOut(p, QRectF(10, 10, 80, 80));
}

void paintQ(QPainter &p, const QRectF &)
{
    noPen(p);
    p.setBrush(QColor(0x40, 0xc0, 0x40));
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 12, 12);
    text(p, QRectF(4, 0, 92, 92), QStringLiteral("Q"), Qt::black, 80);
}

void paintNotebook(QPainter &p, const QRectF &)
{
    pen(p, ink, 3);
    p.setBrush(darkGrey);
    p.drawRoundedRect(QRectF(14, 10, 72, 50), 4, 4);
    noPen(p);
    p.setBrush(lightBlue);
    p.drawRect(QRectF(20, 16, 60, 38));
    pen(p, ink, 3);
    p.setBrush(grey);
    p.drawPolygon(QPolygonF() << QPointF(14, 62) << QPointF(86, 62) << QPointF(96, 82) << QPointF(4, 82));
}

void paintClub(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    QPainterPath shield;
    shield.moveTo(w * 0.08, h * 0.04);
    shield.lineTo(w * 0.92, h * 0.04);
    shield.lineTo(w * 0.92, h * 0.5);
    shield.quadTo(w * 0.92, h * 0.84, w * 0.5, h * 0.97);
    shield.quadTo(w * 0.08, h * 0.84, w * 0.08, h * 0.5);
    shield.closeSubpath();
    pen(p, QColor(0x20, 0x30, 0x70), 4);
    p.setBrush(QColor(0x30, 0x58, 0xb0));
    p.drawPath(shield);
    text(p, QRectF(0, h * 0.05, w, h * 0.24), QStringLiteral("CLUB"), Qt::white, int(h * 0.18));
    cyclist(p, QRectF(w * 0.22, h * 0.3, w * 0.56, w * 0.56), Qt::white);
}

void paintHead(QPainter &p, const QRectF &)
{
    pen(p, QColor(0x90, 0x60, 0x40), 3);
    p.setBrush(QColor(0xf0, 0xc8, 0xa0));
    // A head in profile facing right, with the nose point at (88,54). The hair path is filled over
    // its top.
    QPainterPath head;
    head.moveTo(40, 94);
    head.lineTo(42, 74);
    head.quadTo(22, 66, 24, 40);
    head.quadTo(28, 8, 58, 8);
    head.quadTo(82, 10, 80, 38);
    head.lineTo(88, 54);
    head.lineTo(80, 56);
    head.lineTo(80, 70);
    head.quadTo(78, 76, 66, 74);
    head.lineTo(66, 94);
    head.closeSubpath();
    p.drawPath(head);
    noPen(p);
    p.setBrush(brown.darker(130));
    QPainterPath hair;
    hair.moveTo(24, 44);
    hair.quadTo(24, 6, 58, 8);
    hair.quadTo(82, 10, 78, 28);
    hair.quadTo(50, 22, 40, 46);
    hair.closeSubpath();
    p.drawPath(hair);
}

void paintBicycle(QPainter &p, const QRectF &)
{
    pen(p, ink, 6);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24, 66), 18, 18);
    p.drawEllipse(QPointF(76, 66), 18, 18);
    p.drawPolyline(QPolygonF() << QPointF(24, 66) << QPointF(46, 66) << QPointF(68, 40) << QPointF(76, 66));
    p.drawLine(QPointF(46, 66), QPointF(38, 40));
    p.drawLine(QPointF(38, 40), QPointF(68, 40));
    p.drawLine(QPointF(32, 36), QPointF(44, 36));
    p.drawLine(QPointF(68, 40), QPointF(64, 28));
    p.drawLine(QPointF(58, 28), QPointF(72, 28));
}

void paintWhistle(QPainter &p, const QRectF &r)
{
    // Example: 51 × 32 pixels gives r = 100 × 62.7. The round body's radius and the mouthpiece's
    // height both follow the height.
    const qreal w = r.width(), h = r.height();
    pen(p, darkGrey, 3);
    p.setBrush(grey.lighter(120));
    p.drawEllipse(QPointF(w * 0.32, h * 0.6), h * 0.3, h * 0.3);
    p.drawRect(QRectF(w * 0.32, h * 0.3, w * 0.62, h * 0.22));
    noPen(p);
    p.setBrush(ink);
    p.drawRect(QRectF(w * 0.42, h * 0.3, w * 0.08, h * 0.08));
    pen(p, red, 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(w * 0.1, h * 0.2), h * 0.12, h * 0.12);
}

void paintOfficial(QPainter &p, const QRectF &r)
{
    // Centred on half of r's width. The shirt is the upper half of an 80-unit disc, with a white
    // collar and a red tie over it.
    const qreal w = r.width();
    noPen(p);
    p.setBrush(QColor(0xf0, 0xc8, 0xa0));
    p.drawEllipse(QPointF(w / 2, 22), 16, 18);
    p.setBrush(QColor(0x28, 0x30, 0x48));
    p.drawPie(QRectF(w / 2 - 40, 44, 80, 80), 0, 180 * 16);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF() << QPointF(w / 2 - 10, 44) << QPointF(w / 2 + 10, 44) << QPointF(w / 2, 72));
    p.setBrush(red);
    p.drawPolygon(QPolygonF() << QPointF(w / 2 - 4, 48) << QPointF(w / 2 + 4, 48) << QPointF(w / 2, 70));
}

void paintLicence(QPainter &p, const QRectF &)
{
    pen(p, darkGrey, 2);
    p.setBrush(QColor(0xf4, 0xf4, 0xfa));
    p.drawRoundedRect(QRectF(4, 20, 92, 60), 6, 6);
    noPen(p);
    p.setBrush(blue);
    p.drawRect(QRectF(4, 20, 92, 14));
    p.setBrush(lightBlue);
    p.drawRect(QRectF(12, 40, 24, 30));
    person(p, QPointF(24, 49), 8, darkGrey);
    textLines(p, QRectF(44, 44, 44, 10), 2, Qt::AlignLeft, grey, 3);
    text(p, QRectF(40, 58, 56, 18), QStringLiteral("10012345678"), ink, 8, false);
}

void paintGroup(QPainter &p, const QRectF &)
{
    // The larger middle figure is drawn last, so it stands in front of the other two.
    person(p, QPointF(26, 34), 16, QColor(0x40, 0x70, 0xb0));
    person(p, QPointF(74, 34), 16, QColor(0x40, 0x90, 0x50));
    person(p, QPointF(50, 44), 20, QColor(0xc0, 0x50, 0x30));
}

void paintBackArrow(QPainter &p, const QRectF &r)
{
    // Example: 19 × 32 pixels gives r width 59.4. A thick green line rises and bends left, and the
    // head's upper corner at y −2 falls just outside the image.
    const qreal w = r.width();
    QPainterPath path;
    path.moveTo(w * 0.8, 94);
    path.lineTo(w * 0.8, 40);
    path.quadTo(w * 0.8, 16, w * 0.45, 16);
    pen(p, green, 12);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    noPen(p);
    p.setBrush(green);
    p.drawPolygon(QPolygonF() << QPointF(0, 16) << QPointF(w * 0.5, -2) << QPointF(w * 0.5, 34));
}

void paintWorldFederation(QPainter &p, const QRectF &r)
{
    // A neutral world-federation badge: globe with a wheel rim around it.
    const qreal h = r.height();
    // The globe sits at 30% of the width with a grey rim around it, and the letters fill the right
    // 44%. Example: 64 × 44 pixels gives r = 100 × 68.75.
    const QPointF c(r.width() * 0.3, h / 2);
    globe(p, c, h * 0.38);
    pen(p, darkGrey, 3);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, h * 0.46, h * 0.46);
    text(p, QRectF(r.width() * 0.56, 0, r.width() * 0.44, h), QStringLiteral("WF"), darkGrey, int(h * 0.42));
}

void paintLockClosed(QPainter &p, const QRectF &)
{
    pen(p, grey.darker(130), 8);
    p.setBrush(Qt::NoBrush);
    // The closed shackle comes down into the body on both sides. The open one is drawn further
    // right and higher, with only its right leg.
    p.drawArc(QRectF(30, 10, 40, 52), 0, 180 * 16);
    p.drawLine(QPointF(30, 36), QPointF(30, 46));
    p.drawLine(QPointF(70, 36), QPointF(70, 46));
    padlockBody(p);
}

void paintLockOpen(QPainter &p, const QRectF &)
{
    pen(p, grey.darker(130), 8);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(50, 4, 40, 52), 0, 180 * 16);
    p.drawLine(QPointF(90, 30), QPointF(90, 40));
    padlockBody(p);
}

// The five badges differ only in colour.
void paintEmblemRed(QPainter &p, const QRectF &r) { emblem(p, r, QColor(0xd0, 0x28, 0x28)); }
void paintEmblemLightGreen(QPainter &p, const QRectF &r) { emblem(p, r, QColor(0x8c, 0xd8, 0x70)); }
void paintEmblemBlue(QPainter &p, const QRectF &r) { emblem(p, r, blue); }
void paintEmblemGreen(QPainter &p, const QRectF &r) { emblem(p, r, QColor(0x20, 0x90, 0x30)); }
void paintEmblemYellow(QPainter &p, const QRectF &r) { emblem(p, r, QColor(0xe8, 0xc0, 0x10)); }

void paintBall(QPainter &p, const QRectF &)
{
    QRadialGradient g(QPointF(38, 36), 60);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xc8, 0xc8, 0xc8));
    pen(p, darkGrey, 3);
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 44, 44);
    // The ball shading, then a thicker 11-unit cross inside the ball's outline.
    crossOut(p, QRectF(26, 26, 48, 48), 11);
}

// ---------------------------------------------------------------- table

struct IconEntry {
    // The number getIcon searches for.
    int id;
    // An icon-theme name tried before the painted picture, or nullptr for painted only.
    const char *theme;
    // Width and height in device pixels of the painted image.
    int width;
    int height;
    // Painter of the picture; for two-state entries, the picture of the checked (On) state.
    Painter on;
    // Painter of the unchecked (Off) state, or nullptr when the entry has one picture.
    Painter off;
};

// getIcon scans this list in order and uses the first entry with the requested id. No entry with a
// theme name has an off painter.
const IconEntry iconTable[] = {
    {0, "edit-cut", 32, 32, paintCut, nullptr},
    {1, "edit-copy", 32, 32, paintCopy, nullptr},
    {2, "edit-paste", 32, 32, paintPaste, nullptr},
    {3, "edit-undo", 32, 32, paintUndo, nullptr},
    {4, "edit-redo", 32, 32, paintRedo, nullptr},
    {5, "edit-delete", 32, 32, paintDelete, nullptr},
    {6, "edit-clear", 32, 32, paintClear, nullptr},
    {7, "edit-find", 32, 32, paintFind, nullptr},
    {8, nullptr, 32, 32, paintEdit, paintEditOff},
    {9, nullptr, 32, 32, paintSwap, nullptr},
    {10, "format-text-bold", 32, 32, paintBold, nullptr},
    {11, "format-text-italic", 32, 32, paintItalic, nullptr},
    {12, "format-text-underline", 32, 32, paintUnderline, nullptr},
    {13, "format-text-strikethrough", 32, 32, paintStrike, nullptr},
    {14, "format-justify-left", 32, 32, paintJustifyLeft, nullptr},
    {15, "format-justify-center", 32, 32, paintJustifyCenter, nullptr},
    {16, "format-justify-right", 32, 32, paintJustifyRight, nullptr},
    {17, nullptr, 21, 17, paintListRound, nullptr},
    {18, nullptr, 21, 17, paintListBars, nullptr},
    {19, "document-open", 32, 32, paintOpen, nullptr},
    {20, "document-new", 32, 32, paintNew, nullptr},
    {21, "window-close", 32, 32, paintWindowClose, nullptr},
    {22, nullptr, 32, 32, paintUploadDisk, nullptr},
    {23, nullptr, 32, 32, paintDownloadDisk, nullptr},
    {24, nullptr, 64, 64, paintSaveEmblem, nullptr},
    {25, "document-save", 22, 22, paintSave, nullptr},
    {26, "document-print", 35, 34, paintPrint, nullptr},
    {27, "document-print-preview", 34, 34, paintPreview, nullptr},
    {28, "system-help", 34, 34, paintHelp, nullptr},
    {29, "go-home", 16, 16, paintHome, nullptr},
    {30, nullptr, 33, 34, paintMagnifyPage, nullptr},
    {31, nullptr, 32, 32, paintPlugLeft, nullptr},
    {32, nullptr, 32, 32, paintPlugRight, nullptr},
    {33, nullptr, 64, 64, paintMast, paintMastOff},
    {34, "media-playback-start", 32, 32, paintPlay, nullptr},
    {35, "go-down", 32, 31, paintDown, nullptr},
    {36, "go-up", 32, 31, paintUp, nullptr},
    {37, "go-next", 32, 32, paintNext, nullptr},
    {38, "go-previous", 32, 32, paintPrevious, nullptr},
    {39, "zoom-in", 32, 32, paintZoomIn, nullptr},
    {40, "zoom-out", 32, 32, paintZoomOut, nullptr},
    {41, nullptr, 32, 32, paintExpand, nullptr},
    {42, nullptr, 32, 32, paintFitWidth, nullptr},
    {43, "view-fullscreen", 32, 32, paintFullscreen, nullptr},
    {44, "input-keyboard", 128, 128, paintKeyboard, nullptr},
    {45, "input-tablet", 128, 128, paintTouch, nullptr},
    {46, nullptr, 48, 48, paintTools, nullptr},
    {47, nullptr, 129, 92, paintFederation, nullptr},
    {48, "x-office-document", 53, 52, paintDocument, nullptr},
    {49, "x-office-spreadsheet", 128, 128, paintSpreadsheet, nullptr},
    {50, nullptr, 64, 64, paintEnvelope, nullptr},
    {51, nullptr, 32, 32, paintPdf, nullptr},
    {52, "video-x-generic", 32, 32, paintFilm, nullptr},
    {53, "image-x-generic", 32, 32, paintImage, nullptr},
    {54, "applications-internet", 32, 32, paintInternet, nullptr},
    {55, "folder", 32, 32, paintFolder, nullptr},
    {56, nullptr, 48, 48, paintSpeaker, paintSpeakerOff},
    {57, nullptr, 48, 48, paintAlarm, nullptr},
    {58, nullptr, 34, 34, paintStopwatch, nullptr},
    {59, nullptr, 57, 55, paintEuro, nullptr},
    {60, nullptr, 48, 48, paintPagePencil, paintPagePencilOff},
    {61, nullptr, 32, 32, paintBoardCrossed, paintBoard},
    {62, nullptr, 48, 48, paintWand, nullptr},
    {63, nullptr, 32, 32, paintTimeout, nullptr},
    {64, nullptr, 32, 32, paintNotepad, nullptr},
    {65, nullptr, 32, 32, paintCoffee, nullptr},
    {66, nullptr, 32, 32, paintNoSad, nullptr},
    {67, nullptr, 29, 32, paintEnter, nullptr},
    {68, nullptr, 64, 64, paintUnicycle, nullptr},
    {69, nullptr, 64, 64, paintCyclist, nullptr},
    {70, nullptr, 64, 63, paintCoin, nullptr},
    {71, nullptr, 64, 64, paintTrophy, nullptr},
    {72, nullptr, 48, 48, paintMonitor, nullptr},
    {73, nullptr, 48, 48, paintAudience, paintAudienceOff},
    {74, nullptr, 32, 32, paintQ, nullptr},
    {75, nullptr, 38, 38, paintNotebook, nullptr},
    {76, nullptr, 78, 86, paintClub, nullptr},
    {77, nullptr, 64, 64, paintHead, nullptr},
    {78, nullptr, 32, 32, paintBicycle, nullptr},
    {79, nullptr, 51, 32, paintWhistle, nullptr},
    {80, nullptr, 32, 28, paintOfficial, nullptr},
    {81, nullptr, 96, 96, paintLicence, nullptr},
    {82, nullptr, 64, 64, paintGroup, nullptr},
    {83, nullptr, 19, 32, paintBackArrow, nullptr},
    {84, nullptr, 64, 44, paintWorldFederation, nullptr},
    {85, nullptr, 32, 32, paintLockClosed, paintLockOpen},
    {86, nullptr, 48, 48, paintEmblemRed, nullptr},
    {87, nullptr, 48, 48, paintEmblemLightGreen, nullptr},
    {88, nullptr, 48, 48, paintEmblemBlue, nullptr},
    {89, nullptr, 48, 48, paintEmblemGreen, nullptr},
    {90, nullptr, 48, 48, paintEmblemYellow, nullptr},
    {91, nullptr, 48, 48, paintBall, nullptr},
};
constexpr int iconCount = int(sizeof(iconTable) / sizeof(iconTable[0]));
// Fails the build if an entry is added or removed without updating this count.
static_assert(iconCount == 92, "the icon table holds the ids 0 to 91");

QPixmap render(const IconEntry &e, Painter painter)
{
    // A premultiplied ARGB image filled with transparent pixels, so everything left unpainted
    // stays transparent in the icon.
    QImage image(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal longer = qMax(e.width, e.height);
    // The scale makes the longer side 100 units. Example: the 35 × 34 print picture gets a scale
    // of 0.35 and r = 100 × 97.1. Drawing past r is cut off at the image's edge.
    p.scale(longer / 100.0, longer / 100.0);
    // Painters that ignore r assume a 100 × 100 square. Those that read r's width or height fit
    // pictures that are not square.
    painter(p, QRectF(0, 0, 100.0 * e.width / longer, 100.0 * e.height / longer));
    p.end();
    return QPixmap::fromImage(image);
}

// Built-in icons are painted once per process (GUI thread only).
QIcon compiledIcon(const IconEntry &e, bool single)
{
    static QHash<int, QIcon> cache;
    // The two forms differ for two-state entries, so the key keeps them apart. Example: id 33
    // gives key 67 when single and 66 for the on/off icon.
    const int key = e.id * 2 + (single ? 1 : 0);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    QIcon icon;
    // With single set, or with no off painter, the icon holds only the on picture. Otherwise the
    // On and Off pixmaps let a checkable action show the off picture while unchecked.
    if (single || !e.off) {
        icon = QIcon(render(e, e.on));
    } else {
        icon.addPixmap(render(e, e.on), QIcon::Normal, QIcon::On);
        icon.addPixmap(render(e, e.off), QIcon::Normal, QIcon::Off);
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace

// An id with no entry yields a null QIcon. The built-in picture is painted and cached even for
// themed entries, because it is the fallback passed to the theme lookup.
QIcon getIcon(int id, bool single)
{
    for (int i = 0; i < iconCount; ++i) {
        const IconEntry &e = iconTable[i];
        if (e.id != id)
            continue;
        const QIcon compiled = compiledIcon(e, single);
        // fromTheme returns the current theme's icon of that name when the theme has one, and the
        // painted icon otherwise.
        if (e.theme)
            return QIcon::fromTheme(QLatin1String(e.theme), compiled);
        return compiled;
    }
    return QIcon();
}
