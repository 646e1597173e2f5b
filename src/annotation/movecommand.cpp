/*
 * Moves an item between two stored positions, the new one read from the item itself, so it must
 * already lie where the drag left it.
 */
#include "annotation/movecommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

MoveCommand::MoveCommand(QGraphicsItem *item, const QPointF &oldPos, QUndoCommand *parent)
    : AnnotationCommand({item}, parent), item(item), oldPos(oldPos), newPos(item->pos())
{
}

void MoveCommand::undo()
{
    item->setPos(oldPos);
    if (item->scene()) {
        item->scene()->update();
    }
}

void MoveCommand::redo()
{
    item->setPos(newPos);
}

bool MoveCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != Id) {
        return false;
    }
    const auto *move = static_cast<const MoveCommand *>(other);
    if (move->item != item) {
        return false;
    }
    // The item already stands where the later drag ended; oldPos stays, so A to B and B to C undo
    // straight to A.
    newPos = item->pos();
    return true;
}

void MoveCommand::rescale(double factor)
{
    oldPos *= factor;
    newPos *= factor;
}
