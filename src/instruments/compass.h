#pragma once

#include "instruments/instrument.h"

// A compass: its needle at its position, its pencil leg opened along its x axis. The teacher moves
// it by a leg, opens it by the pencil's tip (the opening reads in centimetres, in whole
// millimetres) and draws an arc or a whole circle by turning its handle.
class Compass : public Instrument
{
public:
    enum { Type = UserType + 23 };

    Compass();

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    Part partAt(const QPointF &viewportPos) const override;
    QPainterPath body() const override;
    QPointF closeCentre() const override;
    QPointF rotateCentre() const override;

    // The opening in viewport pixels, along the pencil leg.
    double opening() const { return openingPixels; }
    void setOpening(double pixels);
    // The opening in centimetres of what lies under it.
    double openingCm() const;
    // Opens the compass to a point of the viewport: the pencil leg turns towards it and the
    // opening takes its distance, in whole millimetres where the scale is known.
    void openTo(const QPointF &viewportPos);

    QPointF needle() const { return pos(); }
    QPointF pencil() const;
    QPointF handle() const;

private:
    QPointF hinge() const;

    double openingPixels;
};
