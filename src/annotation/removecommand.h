#pragma once

#include "annotation/annotationcommand.h"

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// Takes one item off a page (the eraser); undo puts it back.
class RemoveCommand : public AnnotationCommand
{
public:
    RemoveCommand(QGraphicsItem *item, QGraphicsScene *scene, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

    QGraphicsItem *item;
    QGraphicsScene *scene;
};
