/*
 * Fills the given rectangle with solid white and draws no outline that would reach beyond it.
 */
#include "content/editorpermanentcurtainitem.h"

#include <QBrush>
#include <QPen>

EditorPermanentCurtainItem::EditorPermanentCurtainItem(const QRectF &rect) : QGraphicsRectItem(rect)
{
    setPen(QPen(Qt::NoPen));
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    setZValue(ItemZValue);
}

int EditorPermanentCurtainItem::type() const
{
    return Type;
}
