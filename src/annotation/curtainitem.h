#pragma once

#include <QGraphicsRectItem>

class CurtainItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
};
