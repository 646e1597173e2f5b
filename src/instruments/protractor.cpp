#include "instruments/protractor.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
constexpr double Radius = 320;
// The arm reaches past the arc to its knob.
constexpr double ArmReach = 40;

QPointF onCircle(double degrees, double r)
{
    const double a = degrees * M_PI / 180.0;
    // Counter-clockwise on screen, where y grows downwards.
    return QPointF(r * std::cos(a), -r * std::sin(a));
}
} // namespace

Protractor::Protractor() : Instrument(Instrument::Protractor)
{
}

double Protractor::radius()
{
    return px(Radius);
}

QRectF Protractor::boundingRect() const
{
    const double r = radius() + px(ArmReach) + handleRadius() + px(60);
    return QRectF(-r, -r, 2 * r, r + px(10));
}

QPainterPath Protractor::body() const
{
    const double r = radius();
    QPainterPath path;
    path.moveTo(r, 0);
    path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 0, 180);
    path.closeSubpath();
    return path;
}

Instrument::Part Protractor::partAt(const QPointF &viewportPos) const
{
    const QPointF local = mapFromScene(viewportPos);
    if (QLineF(local, armEnd()).length() <= handleRadius()) {
        return Arm;
    }
    return Instrument::partAt(viewportPos);
}

QList<Guide> Protractor::guides() const
{
    const double r = radius();
    Guide arc;
    arc.kind = Guide::Arc;
    arc.centre = mapToScene(QPointF(0, 0));
    arc.radius = r;
    // The arc runs from the item's x axis upwards on screen, turned with the item.
    const double turn = rotation() * M_PI / 180.0;
    arc.startAngle = turn;
    arc.spanAngle = -M_PI;
    return {arc, edge(QPointF(-r, 0), QPointF(r, 0))};
}

QPointF Protractor::closeCentre() const
{
    return QPointF(-radius() + px(56), -px(26));
}

QPointF Protractor::rotateCentre() const
{
    return QPointF(radius() - px(56), -px(26));
}

void Protractor::setArmAngle(double degrees)
{
    arm = qBound(0.0, degrees, 180.0);
}

void Protractor::pointArmAt(const QPointF &viewportPos)
{
    const QPointF local = mapFromScene(viewportPos);
    double degrees = std::atan2(-local.y(), local.x()) * 180.0 / M_PI;
    // Below the base line the arm stays at the nearer end.
    if (degrees < 0) {
        degrees = degrees < -90 ? 180 : 0;
    }
    setArmAngle(std::round(degrees));
}

QPointF Protractor::armEnd() const
{
    return onCircle(arm, radius() + px(ArmReach));
}

void Protractor::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->save();
    paintBody(painter, body());
    const double r = radius();
    const QColor ink(0x26, 0x32, 0x38);
    painter->setPen(QPen(ink, qMax(1.0, px(1.5)), Qt::SolidLine, Qt::FlatCap));
    // Only the marks and numbers that reach into the exposed part are drawn: the pen's small
    // repaints beside the protractor uncover a few of them.
    const QRectF exposed = option && !option->exposedRect.isEmpty()
                               ? option->exposedRect.adjusted(-px(30), -px(30), px(30), px(30))
                               : QRectF();
    for (int degree = 0; degree <= 180; ++degree) {
        if (!exposed.isNull()
            && !QRectF(onCircle(degree, r), onCircle(degree, r - px(44)))
                    .normalized()
                    .adjusted(-1, -1, 1, 1)
                    .intersects(exposed)) {
            continue;
        }
        const double tick = degree % 10 == 0 ? px(24) : degree % 5 == 0 ? px(16) : px(9);
        painter->drawLine(onCircle(degree, r), onCircle(degree, r - tick));
        if (degree % 10 == 0) {
            paintUprightText(painter, onCircle(degree, r - px(44)), QString::number(degree));
        }
    }
    // The centre the angles are read from.
    const double c = px(10);
    painter->drawLine(QPointF(-c, 0), QPointF(c, 0));
    painter->drawLine(QPointF(0, -c), QPointF(0, 0));

    // The arm and its reading.
    const QColor armColour(0x1E, 0x88, 0xE5);
    painter->setPen(QPen(armColour, px(4), Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(QPointF(0, 0), armEnd());
    painter->setPen(QPen(Qt::white, px(2)));
    painter->setBrush(armColour);
    painter->drawEllipse(armEnd(), handleRadius(), handleRadius());
    paintUprightText(painter, onCircle(arm, r + px(ArmReach) + handleRadius() + px(26)),
                     InstrumentText::degrees(arm));

    paintCloseButton(painter);
    paintRotateHandle(painter);
    painter->restore();
}
