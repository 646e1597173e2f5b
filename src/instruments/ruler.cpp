/*
 * Lays out and paints a straight bar centred on the item's origin. The outline, the two guide
 * edges, both button centres and the marks are derived from bodyRect(), so a change of Length or
 * Height carries through to all of them.
 */
#include "instruments/ruler.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

namespace {
// Design pixels: long enough to span most of a page at the fit zoom, tall enough to grab.
constexpr double Length = 1000;
constexpr double Height = 110;
constexpr double ZeroInset = 16;
} // namespace

Ruler::Ruler() : Instrument(Instrument::Ruler)
{
}

QRectF Ruler::bodyRect()
{
    return QRectF(-px(Length) / 2, -px(Height) / 2, px(Length), px(Height));
}

QPointF Ruler::zeroPoint()
{
    return QPointF(bodyRect().left() + px(ZeroInset), bodyRect().top());
}

QRectF Ruler::boundingRect() const
{
    // Qt expects an item to paint only inside this rectangle, hence the margin around the body.
    return bodyRect().adjusted(-px(4), -px(4), px(4), px(4));
}

QPainterPath Ruler::body() const
{
    QPainterPath path;
    path.addRect(bodyRect());
    return path;
}

QList<Guide> Ruler::guides() const
{
    const QRectF r = bodyRect();
    return {edge(r.topLeft(), r.topRight()), edge(r.bottomLeft(), r.bottomRight())};
}

QPointF Ruler::closeCentre() const
{
    const QRectF r = bodyRect();
    return QPointF(r.left() + px(34), r.bottom() - px(30));
}

QPointF Ruler::rotateCentre() const
{
    const QRectF r = bodyRect();
    return QPointF(r.right() - px(34), r.bottom() - px(30));
}

void Ruler::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->save();
    paintBody(painter, body());
    const QRectF r = bodyRect();
    // The marks keep the same inset at both ends: 1000 - 2 * 16 leaves them 968 design pixels.
    paintMarks(painter, zeroPoint(), QPointF(1, 0), QPointF(0, 1),
               r.right() - px(ZeroInset) - zeroPoint().x(), pixelsPerCmAlongX(),
               option ? option->exposedRect : QRectF());
    paintCloseButton(painter);
    paintRotateHandle(painter);
    painter->restore();
}
