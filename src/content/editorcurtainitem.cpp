#include "content/editorcurtainitem.h"

#include "shell/resourcepixmap.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

EditorCurtainItem::EditorCurtainItem(const QRectF &region)
    : handle(resourcePixmap(QStringLiteral(":/images/curtain_24.png")))
{
    const qreal w = handle.width();
    setRect(QRectF(region.x() - w, region.y(), region.width() + w, region.height()));
    setPen(QPen(Qt::NoPen));
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    setZValue(ItemZValue);
}

void EditorCurtainItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                              QWidget *widget)
{
    if (closed) {
        QGraphicsRectItem::paint(painter, option, widget);
    }
    painter->drawPixmap(rect().topLeft(), handle);
}

int EditorCurtainItem::type() const
{
    return Type;
}

QRectF EditorCurtainItem::handleRect() const
{
    return QRectF(rect().topLeft(), QSizeF(handle.size()));
}

void EditorCurtainItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Kept whatever the button or the place: nothing under the curtain is reached through it.
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (handleRect().contains(mapFromParent(event->scenePos()))) {
        closed = !closed;
        update();
    }
}
