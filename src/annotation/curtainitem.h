#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsRectItem>
#include <QPixmap>

// The teacher's curtain: a white rectangle that hides part of a page until the teacher opens it
// with the small handle in its top-left corner. Its rectangle is in scene coordinates (position
// (0, 0), no parent). The open or closed state is not an undo step and is not saved.
class CurtainItem : public QGraphicsRectItem
{
public:
    enum { Type = ItemType::Curtain };

    explicit CurtainItem(const QRectF &rect);
    ~CurtainItem() override;

    // The handle sits inside the top-left corner and stays hittable when the rectangle is smaller
    // than the handle (a curtain of size 0 by 0 is only its handle).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // Only a closed curtain hides what lies below it.
    QPainterPath opaqueArea() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override;

    // The area of the handle, in item coordinates (the scene's, for a curtain at (0, 0)).
    QRectF handleRect() const;

    bool closed = true;
    QPixmap handle;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
