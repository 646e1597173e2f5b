#pragma once

#include <QGraphicsRectItem>
#include <QPixmap>

// The teacher's curtain: a white rectangle that hides part of a page until the teacher opens it with
// the small handle in its top-left corner. Its rectangle is in scene coordinates (position (0, 0), no
// parent). The open or closed state is not an undo step and is not saved.
class CurtainItem : public QGraphicsRectItem
{
public:
    explicit CurtainItem(const QRectF &rect);
    ~CurtainItem() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override;

    // The area of the handle, in scene coordinates.
    QRectF handleRect() const;

    bool closed = true;
    QPixmap handle;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
