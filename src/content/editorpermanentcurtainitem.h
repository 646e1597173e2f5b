#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsRectItem>

// A white cover that the book lays over part of a page for good. It cannot be opened and takes no
// presses: they reach whatever lies below it. Owned by its page scene.
class EditorPermanentCurtainItem : public QGraphicsRectItem
{
public:
    enum { Type = ItemType::BookCover };

    explicit EditorPermanentCurtainItem(const QRectF &rect);

    int type() const override;
};
