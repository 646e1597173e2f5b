#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPixmap>
#include <QRect>

// The sharp parts of a zoomed page, drawn over the page picture that stands in for them scaled up:
// bands of the visible region after a zoom step, grid tiles for what panning brings into view.
// A plain item of the toolkit's base type, so the rescale, the eraser and the annotation files leave
// it alone; it takes no presses. Owned by its PageScene.
class PageTiles : public QGraphicsItem
{
public:
    PageTiles();

    struct Tile
    {
        QRect region;
        QPixmap pixmap;
    };

    // The page's size at the zoom the tiles belong to.
    void setPageRect(const QRect &rect);
    void addTile(const QRect &region, QPixmap pixmap);
    // Every tile that does not meet keep goes.
    void dropTilesOutside(const QRect &keep);
    void clear();
    bool hasTile(const QRect &region) const;
    // Every pixel of the area lies in a held tile.
    bool covers(const QRect &area) const;
    // Hands every tile over and holds none.
    QList<Tile> takeTiles();
    const QList<Tile> &tiles() const { return held; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRect pageRect;
    QList<Tile> held;
};
