/*
 * Draws a pair of compasses and keeps its geometry in the item's coordinates: the needle is the
 * origin, the pencil's tip lies at (openingPixels, 0), and the hinge and handle sit above the
 * middle between them. These points are derived from openingPixels on demand, so a new opening
 * moves them together. Position and rotation are those of the graphics item, with viewport pixels
 * as scene coordinates. The circle itself is not drawn here: partAt() names the pressed part and
 * the caller acts on it.
 */
#include "instruments/compass.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace {
// Design pixels.
constexpr double LegHeight = 220;
constexpr double HandleAbove = 40;
constexpr double LegWidth = 14;
// Wider than the drawn leg, so a press just beside a leg still takes hold of it.
constexpr double GrabWidth = 36;
constexpr double MinimumOpening = 30;
constexpr double MaximumOpening = 1600;
} // namespace

Compass::Compass() : Instrument(Instrument::Compass), openingPixels(px(160))
{
}

void Compass::setOpening(double pixels)
{
    const double opening = qBound(px(MinimumOpening), pixels, px(MaximumOpening));
    if (opening != openingPixels) {
        // Has to come before the new value is stored, because boundingRect() is computed from
        // openingPixels.
        prepareGeometryChange();
        openingPixels = opening;
    }
}

// Returns 0 when the scale is unknown, which callers have to treat as no usable length.
double Compass::openingCm() const
{
    const double perCm = pixelsPerCmAlongX();
    return perCm > 0 ? openingPixels / perCm : 0;
}

void Compass::openTo(const QPointF &viewportPos)
{
    const QPointF v = viewportPos - pos();
    const double distance = std::hypot(v.x(), v.y());
    if (distance <= 0) {
        return;
    }
    // The turn comes first: the scale read below is taken along the item's x axis as it then lies
    // on screen.
    setRotation(std::atan2(v.y(), v.x()) * 180.0 / M_PI);
    double opening = distance;
    const double perCm = pixelsPerCmAlongX();
    if (perCm > 0) {
        // Whole millimetres, so that 3,0 cm is exactly 3 cm and not 2,98.
        opening = std::round(distance / perCm * 10.0) / 10.0 * perCm;
    }
    // At 40 pixels per centimetre a distance of 119.2 is 2.98 cm, becomes 3.0 cm and opens to 120
    // pixels. The limits in setOpening() still apply afterwards.
    setOpening(opening);
}

QPointF Compass::hinge() const
{
    return QPointF(openingPixels / 2, -px(LegHeight));
}

QPointF Compass::pencil() const
{
    return mapToScene(QPointF(openingPixels, 0));
}

QPointF Compass::handle() const
{
    return hinge() - QPointF(0, px(HandleAbove));
}

QRectF Compass::boundingRect() const
{
    const double margin = px(GrabWidth) + handleRadius() + px(10);
    return QRectF(QPointF(-margin, handle().y() - margin),
                  QPointF(openingPixels + margin + px(60), px(60)));
}

QPainterPath Compass::body() const
{
    // The legs and the stem up to the handle are one path, widened to the grab width. The dashed
    // line between the tips is left out, so the space between opened legs is not part of the body.
    QPainterPath legs(QPointF(0, 0));
    legs.lineTo(hinge());
    legs.lineTo(QPointF(openingPixels, 0));
    legs.moveTo(hinge());
    legs.lineTo(handle());
    QPainterPathStroker stroker;
    stroker.setWidth(px(GrabWidth));
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(legs);
}

Instrument::Part Compass::partAt(const QPointF &viewportPos) const
{
    const QPointF local = mapFromScene(viewportPos);
    const double r = handleRadius();
    // The round targets are asked before the body, since the handle and the pencil's tip lie on it
    // and would otherwise answer as Body.
    if (QLineF(local, closeCentre()).length() <= r) {
        return Close;
    }
    if (QLineF(local, handle()).length() <= r * 1.3) {
        return Handle;
    }
    if (QLineF(local, QPointF(openingPixels, 0)).length() <= r * 1.3) {
        return Opening;
    }
    return body().contains(local) ? Body : Nothing;
}

QPointF Compass::closeCentre() const
{
    return hinge() + QPointF(px(48), 0);
}

QPointF Compass::rotateCentre() const
{
    // Turning the handle draws; the compass has no handle of its own for turning.
    return QPointF(-1e9, -1e9);
}

void Compass::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    const QColor ink(0x26, 0x32, 0x38);
    const QColor metal(0x90, 0xA4, 0xAE, 220);
    const QPointF tip(openingPixels, 0);

    // The opening, dashed, with its length beneath.
    QPen dashed(ink, qMax(1.0, px(1.5)), Qt::DashLine);
    painter->setPen(dashed);
    painter->drawLine(QPointF(0, 0), tip);
    paintUprightText(painter, QPointF(openingPixels / 2, px(26)),
                     InstrumentText::centimetres(openingCm()));

    // The legs are drawn twice, a wide dark stroke under a narrower metal one, which leaves a dark
    // rim of 1.5 design pixels. The stem keeps the dark stroke alone.
    QPen leg(ink, px(LegWidth) + px(3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(leg);
    painter->drawLine(QPointF(0, 0), hinge());
    painter->drawLine(hinge(), tip);
    painter->drawLine(hinge(), handle());
    leg.setColor(metal);
    leg.setWidthF(px(LegWidth));
    painter->setPen(leg);
    painter->drawLine(QPointF(0, 0), hinge());
    painter->drawLine(hinge(), tip);

    // The needle's point and the pencil's.
    painter->setPen(QPen(ink, px(2)));
    painter->setBrush(ink);
    painter->drawEllipse(QPointF(0, 0), px(4), px(4));
    painter->setBrush(QColor(0xFD, 0xD8, 0x35));
    painter->drawEllipse(tip, handleRadius() * 0.8, handleRadius() * 0.8);
    painter->setBrush(ink);
    painter->drawEllipse(tip, px(3), px(3));

    // The handle that draws.
    painter->setPen(QPen(Qt::white, px(2)));
    painter->setBrush(QColor(0x43, 0xA0, 0x47));
    painter->drawEllipse(handle(), handleRadius(), handleRadius());

    paintCloseButton(painter);
    painter->restore();
}
