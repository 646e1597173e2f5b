#include "content/zoombutton.h"

#include "display/view.h"
#include "base/resourcepixmap.h"

#include <QPixmap>

ZoomButton::ZoomButton(int questionIndex, View *view)
    : QGraphicsPixmapItem(screenPixmap(QStringLiteral(":/images/page-zoom_24.png"))),
      questionIndex(questionIndex),
      slide(questionIndex),
      view(view)
{
    setZValue(ItemZValue);
}

int ZoomButton::type() const
{
    return Type;
}

void ZoomButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (view) {
        emit view->questionChanged(slide);
    }
    // Neither movable nor selectable: the base declines the press, so the items below get it too.
    QGraphicsPixmapItem::mousePressEvent(event);
}
