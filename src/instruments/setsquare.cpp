/*
 * Builds a right triangle with its right angle at the item's origin and derives the outline,
 * guides, buttons and marks from corners(). The other methods pick corners by index (0 the right
 * angle, 1 the end of the horizontal leg, 2 the top of the upright one), so that order must stay.
 */
#include "instruments/setsquare.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
// Design pixels of the upright leg; the horizontal one is as long (45°) or √3 times (30°, 60°).
constexpr double UprightLeg = 420;
constexpr double ShortLeg = 330;
constexpr double MarkInset = 20;
} // namespace

SetSquare::SetSquare(Kind kind) : Instrument(kind)
{
}

QPolygonF SetSquare::corners() const
{
    const bool isosceles = kind() == SetSquare45;
    const double upright = px(isosceles ? UprightLeg : ShortLeg);
    // 330 upright gives about 572 across, which makes 30° at corner 1 and 60° at corner 2.
    const double across = isosceles ? upright : upright * std::sqrt(3.0);
    return QPolygonF({QPointF(0, 0), QPointF(across, 0), QPointF(0, -upright)});
}

QRectF SetSquare::boundingRect() const
{
    return corners().boundingRect().adjusted(-px(4), -px(4), px(4), px(4));
}

QPainterPath SetSquare::body() const
{
    QPainterPath path;
    path.addPolygon(corners());
    path.closeSubpath();
    return path;
}

QList<Guide> SetSquare::guides() const
{
    const QPolygonF c = corners();
    return {edge(c.at(0), c.at(1)), edge(c.at(0), c.at(2)), edge(c.at(1), c.at(2))};
}

QPointF SetSquare::closeCentre() const
{
    const QPolygonF c = corners();
    // A point inside the triangle needs leg fractions that add up to less than 1: 0.2 + 0.3 here,
    // 0.55 + 0.2 in rotateCentre().
    return QPointF(c.at(1).x() * 0.2, c.at(2).y() * 0.3);
}

QPointF SetSquare::rotateCentre() const
{
    const QPolygonF c = corners();
    return QPointF(c.at(1).x() * 0.55, c.at(2).y() * 0.2);
}

void SetSquare::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->save();
    paintBody(painter, body());
    const QPolygonF c = corners();
    const double inset = px(MarkInset);
    // Each leg's marks stop short of the corner where the leg meets the slanted edge.
    const QRectF exposed = option ? option->exposedRect : QRectF();
    paintMarks(painter, c.at(0), QPointF(1, 0), QPointF(0, -1), c.at(1).x() - 3 * inset,
               pixelsPerCmAlongX(), exposed);
    // Corner 2 lies at a negative y, so its sign is flipped to get a length: 330 - 3 * 20 leaves
    // 270.
    paintMarks(painter, c.at(0), QPointF(0, -1), QPointF(1, 0), -c.at(2).y() - 3 * inset,
               pixelsPerCmAlongY(), exposed);
    paintCloseButton(painter);
    paintRotateHandle(painter);
    painter->restore();
}
