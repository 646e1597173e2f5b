#pragma once

#include "instruments/instrument.h"

#include <QPolygonF>

// A set square: a right triangle of 45°, 45° or of 30°, 60°, with centimetre marks along both legs
// from the right angle. Each of its three edges guides a stroke. Its position is the right angle,
// with one leg along its x axis and the other upwards.
class SetSquare : public Instrument
{
public:
    enum { Type = UserType + 21 };

    // kind is SetSquare45 or SetSquare60.
    explicit SetSquare(Kind kind);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    QPainterPath body() const override;
    QList<Guide> guides() const override;
    QPointF closeCentre() const override;
    QPointF rotateCentre() const override;

    // The corners in the item's coordinates: the right angle, the end of the horizontal leg, the
    // end of the upright leg.
    QPolygonF corners() const;
};
