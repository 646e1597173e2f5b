#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QGraphicsItem;
QT_END_NAMESPACE

// Decides, in one place, when an annotation item that left its scene is freed. Undo commands share
// items (an add, a move and an erase of one stroke) and none of them owns one, so each command holds
// its items here: an item is deleted when the last command that could bring it back goes while the
// item lies in no scene. An item in a scene stays the scene's.
class ItemLedger
{
public:
    static void hold(QGraphicsItem *item);
    static void release(QGraphicsItem *item);
    static int holders(const QGraphicsItem *item);
};
