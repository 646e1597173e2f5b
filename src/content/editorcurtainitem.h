#pragma once

#include "annotation/curtainitem.h"
#include "annotation/itemtypes.h"

// A curtain that the book lays over part of a page (or a slide). It behaves as the teacher's curtain
// does (a white rectangle with its handle at the top-left corner, opened and closed by a left press on
// the handle, keeping every press on it, its state never saved); the handle sits just left of the
// covered region, and it is the book's, so nothing the teacher does removes it. Owned by its scene.
class EditorCurtainItem : public CurtainItem
{
public:
    enum { Type = ItemType::BookCurtain };

    // The rectangle is the region widened to the left by the handle's width.
    explicit EditorCurtainItem(const QRectF &region);

    int type() const override;
};
