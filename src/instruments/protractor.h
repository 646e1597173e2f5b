#pragma once

#include "instruments/instrument.h"

// A half-circle protractor with degree marks from 0 on the right to 180 on the left, and an arm
// from its centre that the teacher turns to read an angle against the base line. Its arc and its
// base line guide a stroke. Its position is the centre of the circle.
class Protractor : public Instrument
{
public:
    enum { Type = UserType + 22 };

    Protractor();

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    Part partAt(const QPointF &viewportPos) const override;
    QPainterPath body() const override;
    QList<Guide> guides() const override;
    QPointF closeCentre() const override;
    QPointF rotateCentre() const override;

    static double radius();
    // The arm's angle from the base line, 0 to 180 degrees, counter-clockwise on screen.
    double armAngle() const { return arm; }
    void setArmAngle(double degrees);
    // Turns the arm towards a point of the viewport, in whole degrees.
    void pointArmAt(const QPointF &viewportPos);
    QPointF armEnd() const;

private:
    double arm = 60;
};
