/*
 * Exchanges two sets of items; undo and redo are the same swap with the lists reversed.
 */
#include "annotation/restorecommand.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

RestoreCommand::RestoreCommand(const QList<QGraphicsItem *> &removed,
                               const QList<QGraphicsItem *> &added, QGraphicsScene *scene,
                               QUndoCommand *parent)
    : AnnotationCommand(removed + added, parent), removed(removed), added(added), scene(scene)
{
}

void RestoreCommand::undo()
{
    swap(scene, added, removed);
}

void RestoreCommand::redo()
{
    swap(scene, removed, added);
}

void RestoreCommand::swap(QGraphicsScene *scene, const QList<QGraphicsItem *> &out,
                          const QList<QGraphicsItem *> &in)
{
    for (QGraphicsItem *item : out) {
        if (item->scene() == scene) {
            scene->removeItem(item);
        }
    }
    // Added bottom first, so they stack as they did.
    for (QGraphicsItem *item : in) {
        if (!item->scene()) {
            scene->addItem(item);
        }
    }
    // Leaves nothing selected, neither the items just added nor those that stayed.
    scene->clearSelection();
    scene->update();
}
