/*
 * Moves the curtain's left edge out by the handle's width; the right edge stays put.
 */
#include "content/editorcurtainitem.h"

EditorCurtainItem::EditorCurtainItem(const QRectF &region) : CurtainItem(region)
{
    const qreal w = handle.width();
    setRect(QRectF(region.x() - w, region.y(), region.width() + w, region.height()));
}

int EditorCurtainItem::type() const
{
    return Type;
}
