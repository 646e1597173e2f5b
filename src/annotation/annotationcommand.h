#pragma once

#include <QList>
#include <QUndoCommand>

QT_BEGIN_NAMESPACE
class QGraphicsItem;
QT_END_NAMESPACE

// Common base of the undo commands of a page. It holds the command's items in the ItemLedger for as long
// as the command lives, so that an item no command can bring back any more is freed exactly once, and it
// lets the page rescale what the command would put back when the page's zoom changes.
class AnnotationCommand : public QUndoCommand
{
public:
    ~AnnotationCommand() override;

    // The items this command can put back or move.
    const QList<QGraphicsItem *> &heldItems() const { return held; }

    // Scales the positions the command stores, so that undo and redo keep an item on its place on the
    // printed page after a zoom change. The items' own geometry is scaled by the page.
    virtual void rescale(double factor);

protected:
    explicit AnnotationCommand(const QList<QGraphicsItem *> &items, QUndoCommand *parent = nullptr);

private:
    QList<QGraphicsItem *> held;
};
