#pragma once

#include "annotation/scene.h"

QT_BEGIN_NAMESPACE
class QGraphicsPixmapItem;
QT_END_NAMESPACE

class PageTiles;
class PdfView;

// One page of the book: the rendered PDF page under the teacher's drawings and the book's content.
// Zooming lays the page out again at the new resolution and scales every item by the zoom ratio, so
// scene coordinates are always pixels of the page at its zoom. The picture may come later from the
// render workers: until then the one held stands in, scaled, and above the fit zoom sharp tiles of
// the visible part cover it.
class PageScene : public Scene
{
    Q_OBJECT

public:
    PageScene(int pageIndex, PdfView *view);

    // Renders the whole page on this thread and shows it at that zoom.
    void renderAtZoom(double zoom);
    void rescaleItems(double factor);
    // Gives the page picture and its tiles back; the next visit renders it again.
    void releasePicture();

    // Lays the page out at the zoom without rendering: the items scaled to it, the scene the page's
    // size at it, the picture held scaled to stand in, tiles of another zoom dropped. Does nothing
    // for a page the document lacks.
    void zoomTo(double zoom);
    // Shows a whole-page picture rendered at pictureZoom, scaled to the page's zoom.
    void setPicture(const QImage &image, double pictureZoom);
    bool hasPictureAt(double zoom) const;
    // A sharp part of the page at its current zoom, in its pixels.
    void addTile(const QRect &region, const QImage &image);
    // The page's size in pixels at a zoom, as the library renders it; empty without a page.
    QSize pixelSize(double zoom) const;
    // The page's size in points as the document gives it (already turned by the page's rotation);
    // empty without a page.
    QSizeF pagePoints() const;

    // Scales one item's geometry and position by the factor, whatever kind of page item it is.
    static void rescaleItem(QGraphicsItem *item, double factor);

    QGraphicsPixmapItem *pageItem;
    PageTiles *tiles;
    // The zoom the picture in pageItem was rendered at; 0 without one.
    double pictureZoom = 0.0;

private:
    void scalePicture();

    // The page's size in points, read from the document once.
    mutable QSizeF points;
};
