#pragma once

#include "instruments/instrument.h"

// A straight ruler with centimetre and millimetre marks along its upper edge. Both long edges
// guide a stroke. Its position is its centre.
class Ruler : public Instrument
{
public:
    enum { Type = UserType + 20 };

    Ruler();

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    QPainterPath body() const override;
    QList<Guide> guides() const override;
    QPointF closeCentre() const override;
    QPointF rotateCentre() const override;

    // The rectangle of the body in the item's coordinates.
    static QRectF bodyRect();
    // Where the zero mark lies on the upper edge, in the item's coordinates.
    static QPointF zeroPoint();
};
