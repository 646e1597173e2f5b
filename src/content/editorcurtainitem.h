#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsRectItem>
#include <QPixmap>

// A curtain that the book lays over part of a page (or a slide). The handle sits just left of the
// covered region's top-left corner; a left press on it opens or closes the curtain. The curtain
// keeps every press on its rectangle, open or closed. The state lives only in the item and is never
// saved. Owned by its scene.
class EditorCurtainItem : public QGraphicsRectItem
{
public:
    enum { Type = ItemType::BookCurtain };

    // The rectangle is the region widened to the left by the handle's width.
    explicit EditorCurtainItem(const QRectF &region);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override;

    // The handle's area, in item coordinates.
    QRectF handleRect() const;

    bool closed = true;
    QPixmap handle;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
