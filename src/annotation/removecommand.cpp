/*
 * Pushing the command runs redo, which takes the item out; the scene checks keep either direction
 * from repeating its work.
 */
#include "annotation/removecommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

RemoveCommand::RemoveCommand(QGraphicsItem *item, QGraphicsScene *scene, QUndoCommand *parent)
    : AnnotationCommand({item}, parent), item(item), scene(scene)
{
}

void RemoveCommand::undo()
{
    if (!item->scene()) {
        scene->addItem(item);
    }
    scene->update();
}

void RemoveCommand::redo()
{
    if (item->scene() == scene) {
        scene->removeItem(item);
    }
}
