#pragma once

#include <QGraphicsRectItem>

class EditorPermanentCurtainItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
};
