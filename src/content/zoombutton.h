#pragma once

#include <QGraphicsPixmapItem>

class ZoomButton : public QGraphicsPixmapItem
{
public:
    using QGraphicsPixmapItem::QGraphicsPixmapItem;
};
