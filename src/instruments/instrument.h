#pragma once

#include "instruments/instrumentscale.h"

#include <QGraphicsItem>
#include <QList>
#include <QPointF>

// An edge or an arc of an instrument that a stroke can follow, in the viewport's pixels.
struct Guide
{
    enum Kind { Edge, Arc };

    Kind kind = Edge;
    // An edge runs from a to b.
    QPointF a;
    QPointF b;
    // An arc: its centre and radius, and the angles it spans (radians, as atan2 gives them on
    // screen, from startAngle over spanAngle in either direction).
    QPointF centre;
    double radius = 0;
    double startAngle = 0;
    double spanAngle = 0;

    // The distance of a point from the edge or the arc; an arc is reached only beside its span.
    double distanceTo(const QPointF &point) const;
    // The point of the edge's line nearest to a point.
    QPointF project(const QPointF &point) const;
};

// One geometry instrument over the view in front: a ruler, a set square, the protractor or the
// compass. It is an item of its own type but lives in no scene, so that the annotation files, the
// eraser and clear-all never meet it: its position is a point of the viewport, its rotation the
// one on screen, its sizes design pixels through ScreenScale, and its marks follow the scale of
// whatever lies under it. Owned by the InstrumentLayer.
class Instrument : public QGraphicsItem
{
public:
    enum Kind { Ruler, SetSquare45, SetSquare60, Protractor, Compass };
    // The parts a press can land on, in the order they are asked for.
    enum Part { Nothing, Close, Rotate, Arm, Opening, Handle, Body };

    explicit Instrument(Kind kind);

    Kind kind() const { return instrumentKind; }

    // The part under a point of the viewport.
    virtual Part partAt(const QPointF &viewportPos) const;
    // The edges and arcs a stroke can follow, in the viewport.
    virtual QList<Guide> guides() const;
    // The body a press moves, in the item's coordinates.
    virtual QPainterPath body() const = 0;

    // The scale of what lies under the instrument, in viewport pixels per centimetre.
    void setScale(const InstrumentScale &scale);
    InstrumentScale scale() const { return pixelsPerCm; }
    // Pixels per centimetre along the item's own x and y axes as they lie on screen now.
    double pixelsPerCmAlongX() const;
    double pixelsPerCmAlongY() const;

    // The part of the viewport the instrument covers now, for repainting.
    QRect viewportRect() const;

    QPainterPath shape() const override;

    // Design pixels in the screen's pixels, unrounded.
    static double px(double design);

    // Where the "×" and the rotation handle sit, in the item's coordinates, and their radius.
    virtual QPointF closeCentre() const = 0;
    virtual QPointF rotateCentre() const = 0;
    static double handleRadius();

protected:
    // The translucent body with its outline, the "×" and the rotation handle.
    void paintBody(QPainter *painter, const QPainterPath &path) const;
    void paintCloseButton(QPainter *painter) const;
    void paintRotateHandle(QPainter *painter) const;
    // Centimetre and millimetre marks along a line of the item from `from` in direction `unit`
    // (of unit length) over `length` pixels, drawn towards `inward` (a unit normal); numbered
    // every centimetre where they have room. Only the marks that reach into `exposed` (the item's
    // coordinates; all of them when it is empty) are drawn, so that the pen's small repaints
    // beside an instrument cost no more than the few marks they uncover.
    void paintMarks(QPainter *painter, const QPointF &from, const QPointF &unit,
                    const QPointF &inward, double length, double pixelsPerCm,
                    const QRectF &exposed = QRectF()) const;
    // Text centred on a point, upright whatever the item's rotation.
    void paintUprightText(QPainter *painter, const QPointF &centre, const QString &text) const;

    // An edge guide between two points of the item.
    Guide edge(const QPointF &a, const QPointF &b) const;

private:
    Kind instrumentKind;
    InstrumentScale pixelsPerCm;
};
