/*
 * Takes a list of items out of the scene and puts them back; the command keeps their pointers,
 * since removeItem does not delete them.
 */
#include "annotation/removeallcommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

RemoveAllCommand::RemoveAllCommand(const QList<QGraphicsItem *> &items, QGraphicsScene *scene,
                                   QUndoCommand *parent)
    : AnnotationCommand(items, parent), items(items), scene(scene)
{
}

void RemoveAllCommand::undo()
{
    for (QGraphicsItem *item : qAsConst(items)) {
        if (!item->scene()) {
            scene->addItem(item);
        }
    }
    scene->update();
}

void RemoveAllCommand::redo()
{
    for (QGraphicsItem *item : qAsConst(items)) {
        // An item already out of this scene is skipped, so removeItem gets only items it holds.
        if (item->scene() == scene) {
            scene->removeItem(item);
        }
    }
}
