/*
 * Redo puts the item into the scene and undo takes it out. Redo also restores the scene position
 * recorded at construction, which rescale multiplies by the factor it is given.
 */
#include "annotation/addcommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

AddCommand::AddCommand(QGraphicsItem *item, QGraphicsScene *scene, QUndoCommand *parent)
    : AnnotationCommand({item}, parent), item(item), scene(scene), position(item->scenePos())
{
}

void AddCommand::undo()
{
    if (item->scene() == scene) {
        scene->removeItem(item);
    }
    scene->update();
}

void AddCommand::redo()
{
    if (!item->scene()) {
        scene->addItem(item);
    }
    item->setPos(position);
    scene->clearSelection();
    scene->update();
}

void AddCommand::rescale(double factor)
{
    position *= factor;
}
