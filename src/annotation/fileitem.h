#pragma once

#include <QGraphicsPixmapItem>

class FileItem : public QGraphicsPixmapItem
{
public:
    using QGraphicsPixmapItem::QGraphicsPixmapItem;
};
