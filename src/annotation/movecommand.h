#pragma once

#include "annotation/annotationcommand.h"

#include <QPointF>

// Moves one shape dragged with the Arrow tool. Drags of the same item in a row merge into one step.
class MoveCommand : public AnnotationCommand
{
public:
    enum { Id = 1234 };

    MoveCommand(QGraphicsItem *item, const QPointF &oldPos, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;
    void rescale(double factor) override;

    QGraphicsItem *item;
    QPointF oldPos;
    QPointF newPos;
};
