#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsPixmapItem>

class View;

// The magnifier beside a question region of a book page. A press with any button asks the book view
// to open the question's own slide; the press then goes on to whatever lies below. Owned by its
// page scene.
class ZoomButton : public QGraphicsPixmapItem
{
public:
    enum { Type = ItemType::ZoomButton };

    ZoomButton(int questionIndex, View *view);

    int type() const override;

    int questionIndex;
    // The slide of this question entry, which the press asks for: its place in the slide order,
    // which differs from the index where the book's numbering has gaps or repeats.
    int slide;
    View *view;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
