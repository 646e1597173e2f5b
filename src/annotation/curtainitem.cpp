#include "annotation/curtainitem.h"

#include "annotation/itemtypes.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

CurtainItem::CurtainItem(const QRectF &rect)
    : QGraphicsRectItem(rect),
      handle(QStringLiteral(":/images/curtain_24.png"))
{
    setPen(QPen(Qt::NoPen));
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    setZValue(ItemZValue);
}

CurtainItem::~CurtainItem() = default;

void CurtainItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (closed) {
        QGraphicsRectItem::paint(painter, option, widget);
    }
    painter->drawPixmap(rect().topLeft(), handle);
}

int CurtainItem::type() const
{
    return ItemType::Curtain;
}

QRectF CurtainItem::handleRect() const
{
    return QRectF(rect().topLeft(), QSizeF(handle.size()));
}

void CurtainItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The curtain keeps every press on it, so nothing under it can be reached through it.
    event->accept();
    if (event->button() == Qt::LeftButton && handleRect().contains(event->scenePos())) {
        closed = !closed;
        update();
    }
}
