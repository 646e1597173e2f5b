#pragma once

#include <QGraphicsPixmapItem>

class FileButton : public QGraphicsPixmapItem
{
public:
    using QGraphicsPixmapItem::QGraphicsPixmapItem;
};
