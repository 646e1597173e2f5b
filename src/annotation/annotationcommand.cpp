/*
 * Takes one ItemLedger hold per list entry on construction and releases the same entries on
 * destruction, so holds and releases balance.
 */
#include "annotation/annotationcommand.h"

#include "annotation/itemledger.h"

AnnotationCommand::AnnotationCommand(const QList<QGraphicsItem *> &items, QUndoCommand *parent)
    : QUndoCommand(parent), held(items)
{
    for (QGraphicsItem *item : held) {
        ItemLedger::hold(item);
    }
}

AnnotationCommand::~AnnotationCommand()
{
    for (QGraphicsItem *item : held) {
        ItemLedger::release(item);
    }
}

void AnnotationCommand::rescale(double)
{
}
