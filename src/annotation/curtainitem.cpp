#include "annotation/curtainitem.h"

#include "annotation/itemtypes.h"
#include "base/resourcepixmap.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

CurtainItem::CurtainItem(const QRectF &rect)
    : QGraphicsRectItem(rect), handle(screenPixmap(QStringLiteral(":/images/curtain_24.png")))
{
    setPen(QPen(Qt::NoPen));
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    setZValue(ItemZValue);
}

CurtainItem::~CurtainItem() = default;

QRectF CurtainItem::boundingRect() const
{
    return QGraphicsRectItem::boundingRect() | handleRect();
}

QPainterPath CurtainItem::shape() const
{
    QPainterPath area = QGraphicsRectItem::shape();
    area.addRect(handleRect());
    // The handle overlaps the rectangle's corner; with the default odd-even rule that corner would
    // fall out of the shape.
    area.setFillRule(Qt::WindingFill);
    return area;
}

QPainterPath CurtainItem::opaqueArea() const
{
    if (!closed) {
        return QPainterPath();
    }
    QPainterPath area;
    area.addRect(rect());
    return area;
}

void CurtainItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (closed) {
        QGraphicsRectItem::paint(painter, option, widget);
    }
    painter->drawPixmap(rect().topLeft(), handle);
}

int CurtainItem::type() const
{
    return Type;
}

QRectF CurtainItem::handleRect() const
{
    return QRectF(rect().topLeft(), QSizeF(handle.size()));
}

void CurtainItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The curtain keeps every press on it, so nothing under it can be reached through it.
    event->accept();
    const bool onHandle = handleRect().contains(mapFromParent(event->scenePos()));
    if (event->button() == Qt::LeftButton && onHandle) {
        closed = !closed;
        update();
    }
}
