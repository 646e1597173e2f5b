/*
 * Counts holds per item in one process-wide table; the release that brings a count to zero frees
 * an item no scene contains.
 */
#include "annotation/itemledger.h"

#include <QGraphicsItem>
#include <QHash>

namespace {

QHash<const QGraphicsItem *, int> &holderCounts()
{
    static QHash<const QGraphicsItem *, int> counts;
    return counts;
}

} // namespace

void ItemLedger::hold(QGraphicsItem *item)
{
    if (!item) {
        return;
    }
    ++holderCounts()[item];
}

void ItemLedger::release(QGraphicsItem *item)
{
    if (!item) {
        return;
    }
    auto &counts = holderCounts();
    auto it = counts.find(item);
    if (it == counts.end()) {
        return;
    }
    if (--it.value() > 0) {
        return;
    }
    // The entry goes first, so a new item at a reused address starts from zero.
    counts.erase(it);
    if (!item->scene()) {
        delete item;
    }
}

int ItemLedger::holders(const QGraphicsItem *item)
{
    return holderCounts().value(item, 0);
}
