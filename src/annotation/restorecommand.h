#pragma once

#include "annotation/annotationcommand.h"

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// Brings back a page's drawings from a recovery file as one step: the page's saved teacher items
// leave it and the recovered ones take their place; one undo returns the page to what was saved.
class RestoreCommand : public AnnotationCommand
{
public:
    // removed lie in the scene, added are outside it; both in stacking order, bottom first.
    RestoreCommand(const QList<QGraphicsItem *> &removed, const QList<QGraphicsItem *> &added,
                   QGraphicsScene *scene, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    static void swap(QGraphicsScene *scene, const QList<QGraphicsItem *> &out,
                     const QList<QGraphicsItem *> &in);

    QList<QGraphicsItem *> removed;
    QList<QGraphicsItem *> added;
    QGraphicsScene *scene;
};
