#pragma once

#include "annotation/annotationcommand.h"

#include <QPointF>

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

// Puts one new item into a page: a stroke or shape at its first point, a curtain, a media link.
class AddCommand : public AnnotationCommand
{
public:
    AddCommand(QGraphicsItem *item, QGraphicsScene *scene, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    void rescale(double factor) override;

    QGraphicsItem *item;
    QGraphicsScene *scene;
    QPointF position;
};
