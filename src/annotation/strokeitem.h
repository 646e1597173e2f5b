#pragma once

#include <QGraphicsPathItem>

// A free-hand or highlighter stroke. It stays a path item (type code 2) for everything that tells items
// apart; what it adds is that drawing one more segment costs the same however long the stroke is.
class StrokeItem : public QGraphicsPathItem
{
public:
    explicit StrokeItem(const QPainterPath &path = QPainterPath(), QGraphicsItem *parent = nullptr);
    ~StrokeItem() override;

    // Adds one straight segment to the end of the stroke.
    void appendSegment(const QPointF &point);
    // Replaces the whole path (a rescale, reading a file).
    void setStrokePath(const QPainterPath &path);
    // The same for any path item: a StrokeItem keeps its own bookkeeping, a plain path item just
    // takes the path.
    static void setStrokePath(QGraphicsPathItem *item, const QPainterPath &path);
    static StrokeItem *fromItem(QGraphicsItem *item);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
