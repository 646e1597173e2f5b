#pragma once

#include <QGraphicsRectItem>

class EditorCurtainItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
};
