#pragma once

#include <QGraphicsPixmapItem>

class AnswerButton : public QGraphicsPixmapItem
{
public:
    using QGraphicsPixmapItem::QGraphicsPixmapItem;
};
