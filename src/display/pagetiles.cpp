/*
 * Keeps rendered rectangles of the page, each keyed by its region, and paints those in the exposed
 * area. Regions are pixels of a single zoom, so the list has to be emptied when the zoom changes.
 * Where regions overlap, the tile added later is painted on top.
 */
#include "display/pagetiles.h"

#include <QPainter>
#include <QRegion>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

PageTiles::PageTiles()
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Paints only the tiles in the exposed area.
    setFlag(ItemUsesExtendedStyleOption);
}

void PageTiles::setPageRect(const QRect &rect)
{
    if (rect == pageRect) {
        return;
    }
    // Has to come before pageRect changes, because the scene's index still relies on the old
    // boundingRect().
    prepareGeometryChange();
    pageRect = rect;
}

void PageTiles::addTile(const QRect &region, QPixmap pixmap)
{
    if (hasTile(region)) {
        return;
    }
    held.append({region, std::move(pixmap)});
    update(region);
}

void PageTiles::dropTilesOutside(const QRect &keep)
{
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&keep](const Tile &tile) { return !tile.region.intersects(keep); }),
               held.end());
}

void PageTiles::clear()
{
    if (!held.isEmpty()) {
        held.clear();
        update();
    }
}

bool PageTiles::hasTile(const QRect &region) const
{
    return std::any_of(held.begin(), held.end(),
                       [&region](const Tile &tile) { return tile.region == region; });
}

bool PageTiles::covers(const QRect &area) const
{
    // Cuts each tile out of what is left: full-width bands of rows 0 to 49 and 50 to 99 leave
    // nothing of a 100-row area. An empty area counts as covered.
    QRegion left(area);
    for (const Tile &tile : held) {
        left -= tile.region;
        if (left.isEmpty()) {
            return true;
        }
    }
    return left.isEmpty();
}

QList<PageTiles::Tile> PageTiles::takeTiles()
{
    QList<Tile> taken;
    taken.swap(held);
    if (!taken.isEmpty()) {
        update();
    }
    return taken;
}

QRectF PageTiles::boundingRect() const
{
    return pageRect;
}

void PageTiles::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    for (const Tile &tile : qAsConst(held)) {
        // Rounded outwards, so a tile touched only by a fraction of a pixel is drawn too.
        if (tile.region.intersects(option->exposedRect.toAlignedRect())) {
            painter->drawPixmap(tile.region.topLeft(), tile.pixmap);
        }
    }
}
