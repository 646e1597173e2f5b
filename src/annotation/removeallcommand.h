#pragma once

#include "annotation/annotationcommand.h"

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// Clears all of the teacher's items of a page as one step; one undo brings them all back.
class RemoveAllCommand : public AnnotationCommand
{
public:
    RemoveAllCommand(const QList<QGraphicsItem *> &items, QGraphicsScene *scene,
                     QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

    QList<QGraphicsItem *> items;
    QGraphicsScene *scene;
};
