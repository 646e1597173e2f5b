/*
 * Supplies what the geometry instruments share: hit testing, scale, painting helpers, and the
 * guides that strokes follow. The items belong to no scene, so Qt's mapping to and from the scene
 * here means to and from viewport pixels. A subclass gives its body and button centres, and
 * partAt(), shape() and the button painters work from those. Sizes go through px() while marks go
 * through the centimetre scale, so a zoom spreads the marks without enlarging the handles. The
 * scale has to be set before marks or centimetre lengths are asked for.
 */
#include "instruments/instrument.h"

#include "base/screenscale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>
#include <limits>

namespace {
const QColor BodyColour(225, 240, 250, 150);
const QColor InkColour(0x26, 0x32, 0x38);
const QColor CloseColour(0xE5, 0x39, 0x35);
const QColor HandleColour(0x1E, 0x88, 0xE5);

// The smaller angle between two directions, from 0 to pi. For 170 and -170 degrees the difference
// of 340 folds to -20 and the result is 20.
double angleDistance(double a, double b)
{
    double d = std::fmod(a - b, 2 * M_PI);
    if (d > M_PI) {
        d -= 2 * M_PI;
    } else if (d < -M_PI) {
        d += 2 * M_PI;
    }
    return std::abs(d);
}
} // namespace

double Guide::distanceTo(const QPointF &point) const
{
    if (kind == Edge) {
        const QPointF d = b - a;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        // An edge without length has no direction to divide by, so it is treated as the point a.
        if (length2 <= 0) {
            return std::hypot(point.x() - a.x(), point.y() - a.y());
        }
        // Clamping t keeps the nearest point on the edge itself. For an edge from (0, 0) to (100,
        // 0) and the point (130, 40), t falls from 1.3 to 1 and the distance is 50, measured to
        // the end.
        const double t = qBound(0.0, QPointF::dotProduct(point - a, d) / length2, 1.0);
        const QPointF nearest = a + t * d;
        return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
    }
    const QPointF v = point - centre;
    const double angle = std::atan2(v.y(), v.x());
    // Within the span: from its start, going its way, no further than its length.
    const double middle = startAngle + spanAngle / 2;
    // Measuring from the middle of the span serves both directions of spanAngle. With a start of
    // 170 degrees and a span of 40, the middle is 190; a point at -175 is 5 away and lies inside
    // the half span of 20. The small slack keeps the two ends in despite rounding.
    if (angleDistance(angle, middle) > std::abs(spanAngle) / 2 + 1e-9) {
        // Infinity fails a comparison with a finite snap distance, so callers need no separate
        // test for the span.
        return std::numeric_limits<double>::infinity();
    }
    return std::abs(std::hypot(v.x(), v.y()) - radius);
}

// Unlike distanceTo(), this does not clamp: beside the edge from (0, 0) to (100, 0), the point
// (130, 40) gives (130, 0). A stroke can therefore run on past the edge's end. It reads a and b
// alone, so it is meaningful for edges, not arcs.
QPointF Guide::project(const QPointF &point) const
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    if (length2 <= 0) {
        return a;
    }
    return a + QPointF::dotProduct(point - a, d) / length2 * d;
}

Instrument::Instrument(Kind kind) : instrumentKind(kind)
{
}

double Instrument::px(double design)
{
    return design * ScreenScale::factor();
}

double Instrument::handleRadius()
{
    return px(20);
}

Instrument::Part Instrument::partAt(const QPointF &viewportPos) const
{
    // Moving the point into the item's coordinates undoes position and rotation together. Neither
    // changes lengths, so the radius in screen pixels still holds there.
    const QPointF local = mapFromScene(viewportPos);
    const double r = handleRadius();
    // The buttons come before the body because a button may lie on it.
    if (QLineF(local, closeCentre()).length() <= r) {
        return Close;
    }
    if (QLineF(local, rotateCentre()).length() <= r) {
        return Rotate;
    }
    if (body().contains(local)) {
        return Body;
    }
    return Nothing;
}

QList<Guide> Instrument::guides() const
{
    return {};
}

void Instrument::setScale(const InstrumentScale &scale)
{
    // Callers set the scale again on paints and pointer moves, so an unchanged one has to cost
    // nothing.
    if (scale.x == pixelsPerCm.x && scale.y == pixelsPerCm.y) {
        return;
    }
    prepareGeometryChange();
    pixelsPerCm = scale;
}

double Instrument::pixelsPerCmAlongX() const
{
    const QTransform t = sceneTransform();
    // The first row of the transform is where the item's x unit vector lands on screen. At a
    // rotation of 90 degrees it points down the screen, so the scale is asked for in that
    // direction.
    return pixelsPerCm.along(QPointF(t.m11(), t.m12()));
}

double Instrument::pixelsPerCmAlongY() const
{
    const QTransform t = sceneTransform();
    return pixelsPerCm.along(QPointF(t.m21(), t.m22()));
}

QRect Instrument::viewportRect() const
{
    // A little wider: antialiased outlines reach past the bounds by a pixel.
    return sceneBoundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
}

QPainterPath Instrument::shape() const
{
    return body();
}

void Instrument::paintBody(QPainter *painter, const QPainterPath &path) const
{
    painter->setPen(QPen(InkColour, qMax(1.0, px(2)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(BodyColour);
    painter->drawPath(path);
}

void Instrument::paintCloseButton(QPainter *painter) const
{
    const QPointF c = closeCentre();
    const double r = handleRadius();
    painter->setPen(QPen(Qt::white, px(2)));
    painter->setBrush(CloseColour);
    painter->drawEllipse(c, r, r);
    const double arm = r * 0.45;
    painter->setPen(QPen(Qt::white, px(4), Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    painter->drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}

void Instrument::paintRotateHandle(QPainter *painter) const
{
    const QPointF c = rotateCentre();
    const double r = handleRadius();
    painter->setPen(QPen(Qt::white, px(2)));
    painter->setBrush(HandleColour);
    painter->drawEllipse(c, r, r);
    // A round arrow: most of a circle with a head at its end.
    const double a = r * 0.55;
    painter->setPen(QPen(Qt::white, px(3), Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at the top and passes the left and the bottom to end at the right; the head sits at
    // the top and points right, so the arrow reads clockwise.
    painter->drawArc(QRectF(c.x() - a, c.y() - a, 2 * a, 2 * a), 90 * 16, 270 * 16);
    const QPointF tip = c + QPointF(0, -a);
    painter->drawLine(tip, tip + QPointF(-a * 0.5, -a * 0.4));
    painter->drawLine(tip, tip + QPointF(-a * 0.5, a * 0.4));
}

void Instrument::paintMarks(QPainter *painter, const QPointF &from, const QPointF &unit,
                            const QPointF &inward, double length, double pixelsPerCmHere,
                            const QRectF &exposed) const
{
    if (pixelsPerCmHere <= 0 || length <= 0) {
        return;
    }
    const double perMm = pixelsPerCmHere / 10.0;
    // Millimetres only where they stay apart; half centimetres where those do.
    const bool millimetres = perMm >= px(4);
    const bool halves = pixelsPerCmHere / 2 >= px(4);
    // Numbers every centimetre, or every 2, 5 or 10 when they would crowd.
    int numberStep = 1;
    // Takes the first step whose numbers stand at least 34 design pixels apart. At 10 pixels per
    // centimetre and a factor of 1, steps 1 and 2 give 10 and 20, so 5 is taken with 50. If none
    // is wide enough, 50 remains.
    for (int step : {1, 2, 5, 10, 20, 50}) {
        numberStep = step;
        if (pixelsPerCmHere * step >= px(34)) {
            break;
        }
    }
    // The small addition keeps the last mark when the division lands just below a whole number.
    const int count = int(std::floor(length / perMm + 1e-9));
    // A board of many metres at a tiny scale must not draw a hundred thousand lines.
    if (count > 20000) {
        return;
    }
    int first = 0;
    int last = count;
    if (!exposed.isEmpty()) {
        // The exposed rectangle's reach along the line and across it, widened by a number's
        // size: the marks outside it are not drawn.
        const double margin = px(40);
        const double reach = px(38) + margin;
        double alongMin = std::numeric_limits<double>::max();
        double alongMax = std::numeric_limits<double>::lowest();
        double acrossMin = alongMin;
        double acrossMax = alongMax;
        // The line may run in any direction of the item, so the four corners are projected onto it
        // and onto its normal to find the rectangle's reach.
        for (const QPointF &corner :
             {exposed.topLeft(), exposed.topRight(), exposed.bottomLeft(), exposed.bottomRight()}) {
            const QPointF v = corner - from;
            const double along = QPointF::dotProduct(v, unit);
            const double across = QPointF::dotProduct(v, inward);
            alongMin = qMin(alongMin, along);
            alongMax = qMax(alongMax, along);
            acrossMin = qMin(acrossMin, across);
            acrossMax = qMax(acrossMax, across);
        }
        if (acrossMax < -margin || acrossMin > reach) {
            return;
        }
        // With 4 pixels per millimetre, a margin of 40 and an exposed stretch from 200 to 220,
        // marks 40 to 65 are drawn. When the stretch lies beyond the line, first exceeds last and
        // the loop does not run.
        first = qMax(0, int(std::floor((alongMin - margin) / perMm)));
        last = qMin(count, int(std::ceil((alongMax + margin) / perMm)));
    }
    painter->setPen(QPen(InkColour, qMax(1.0, px(1.5)), Qt::SolidLine, Qt::FlatCap));
    for (int mm = first; mm <= last; ++mm) {
        const bool cm = mm % 10 == 0;
        const bool half = mm % 5 == 0;
        double tick = 0;
        if (cm) {
            // When centimetre marks stand alone, those without a number are shortened so that the
            // numbered ones can be picked out.
            if (!millimetres && !halves && (mm / 10) % numberStep != 0) {
                tick = px(12);
            } else {
                tick = px(24);
            }
        } else if (half && halves) {
            tick = px(16);
        } else if (millimetres) {
            tick = px(10);
        } else {
            continue;
        }
        // Computed from the mark's index rather than by adding up steps, so rounding does not grow
        // along a long ruler.
        const QPointF at = from + unit * (mm * perMm);
        painter->drawLine(at, at + inward * tick);
        if (cm && (mm / 10) % numberStep == 0) {
            paintUprightText(painter, at + inward * px(38), QString::number(mm / 10));
        }
    }
}

void Instrument::paintUprightText(QPainter *painter, const QPointF &centre,
                                  const QString &text) const
{
    painter->save();
    // Back to the screen's axes at that point, so numbers read upright at any rotation.
    painter->translate(centre);
    // Turns about the text's centre, which stays in place. This relies on the painter already
    // carrying the item's rotation.
    painter->rotate(-rotation());
    painter->translate(-centre);
    const QFont font = ScreenScale::font(QStringLiteral("Liberation Sans"), 11, QFont::Bold);
    painter->setFont(font);
    painter->setPen(InkColour);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    painter->drawText(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size),
                      Qt::AlignCenter, text);
    painter->restore();
}

// The guide is a snapshot in viewport pixels: it does not follow the instrument if that moves
// afterwards.
Guide Instrument::edge(const QPointF &a, const QPointF &b) const
{
    Guide guide;
    guide.kind = Guide::Edge;
    guide.a = mapToScene(a);
    guide.b = mapToScene(b);
    return guide;
}
