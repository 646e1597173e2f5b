#include "annotation/strokeitem.h"

namespace {
constexpr int MarkerKey = 0x5354;
}

StrokeItem::StrokeItem(const QPainterPath &path, QGraphicsItem *parent)
    : QGraphicsPathItem(path, parent)
{
    setData(MarkerKey, true);
}

StrokeItem::~StrokeItem() = default;

void StrokeItem::appendSegment(const QPointF &point)
{
    QPainterPath grown = path();
    grown.lineTo(point);
    setPath(grown);
}

void StrokeItem::setStrokePath(const QPainterPath &path)
{
    setPath(path);
}

void StrokeItem::setStrokePath(QGraphicsPathItem *item, const QPainterPath &path)
{
    if (StrokeItem *stroke = fromItem(item)) {
        stroke->setStrokePath(path);
    } else {
        item->setPath(path);
    }
}

StrokeItem *StrokeItem::fromItem(QGraphicsItem *item)
{
    if (item && item->type() == QGraphicsPathItem::Type && item->data(MarkerKey).toBool()) {
        return static_cast<StrokeItem *>(item);
    }
    return nullptr;
}

QRectF StrokeItem::boundingRect() const
{
    return QGraphicsPathItem::boundingRect();
}

QPainterPath StrokeItem::shape() const
{
    return QGraphicsPathItem::shape();
}

void StrokeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsPathItem::paint(painter, option, widget);
}
