/*
 * Keeps a page's picture, sharp tiles and drawn items in one coordinate system, pixels at
 * zoomFactor, while the zoom changes. zoomTo() does the layout without rendering: it resizes the
 * scene, drops tiles of another zoom, stretches the held picture and scales the items by the ratio
 * of new to old zoom. setPicture() and addTile() bring in rendered images. pictureZoom may differ
 * from zoomFactor, so a change of either needs the picture's transform set again.
 */
#include "display/pagescene.h"

#include "annotation/itemtypes.h"
#include "annotation/strokeitem.h"
#include "base/screenscale.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/pagetiles.h"
#include "display/pdfview.h"
#include "display/tilegrid.h"

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QPainterPath>

#include <utility>

PageScene::PageScene(int pageIndex, PdfView *view)
    : Scene(pageIndex, view), pageItem(new QGraphicsPixmapItem), tiles(new PageTiles)
{
    pageItem->setZValue(PageZValue);
    addItem(pageItem);
    // Same z value, added later: above the picture, below every drawing and content item.
    tiles->setZValue(PageZValue);
    addItem(tiles);
}

// Nothing is laid out until the image exists, so a missing page or a failed render leaves the
// scene at its old zoom.
void PageScene::renderAtZoom(double zoom)
{
    std::unique_ptr<PdfPage> page = PdfDocument::instance().page(pageIndex);
    if (!page) {
        return;
    }
    const int dpiX = ScreenScale::dpiX();
    const int dpiY = ScreenScale::dpiY();
    QImage image = page->renderToImage(zoom * dpiX, zoom * dpiY);
    page.reset();
    if (image.isNull()) {
        return;
    }
    zoomTo(zoom);
    setPicture(image, zoom);
}

void PageScene::zoomTo(double zoom)
{
    // An empty size returns before zoomFactor changes, so the items and the zoom they are scaled
    // to stay in step.
    const QSize size = pixelSize(zoom);
    if (size.isEmpty()) {
        return;
    }
    // Kept because the items are scaled by the ratio: from zoom 1.5 to 3.0 the factor is 2, and a
    // point at 100 moves to 200.
    const double oldZoom = zoomFactor;
    zoomFactor = zoom;
    if (zoom != oldZoom) {
        tiles->clear();
    }
    setSceneRect(QRect(QPoint(0, 0), size));
    tiles->setPageRect(QRect(QPoint(0, 0), size));
    scalePicture();
    rescaleItems(zoom / oldZoom);
}

void PageScene::setPicture(const QImage &image, double zoom)
{
    if (image.isNull() || zoom <= 0) {
        return;
    }
    pageItem->setPixmap(QPixmap::fromImage(image));
    pictureZoom = zoom;
    scalePicture();
}

bool PageScene::hasPictureAt(double zoom) const
{
    // Compares exactly, so only the very value the picture was stored with matches, not one a
    // rounding error away.
    return pictureZoom == zoom && !pageItem->pixmap().isNull();
}

// Tiles are drawn unscaled, so region must be in pixels of the current zoomFactor.
void PageScene::addTile(const QRect &region, const QImage &image)
{
    if (!image.isNull()) {
        tiles->addTile(region, QPixmap::fromImage(image));
    }
}

QSizeF PageScene::pagePoints() const
{
    // An empty size is not taken as read: the document is asked again at the next call.
    if (points.isEmpty()) {
        if (const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(pageIndex)) {
            points = page->pageSize();
        }
    }
    return points;
}

QSize PageScene::pixelSize(double zoom) const
{
    pagePoints();
    if (points.isEmpty() || zoom <= 0) {
        return QSize();
    }
    return TileGrid::pagePixels(points, zoom * ScreenScale::dpiX(), zoom * ScreenScale::dpiY(), 0);
}

void PageScene::scalePicture()
{
    // The picture of another zoom stands in, scaled, until the sharp one is there.
    const double scale = pictureZoom > 0 ? zoomFactor / pictureZoom : 1.0;
    // A picture rendered at 0.8 on a page at 1.2 is drawn 1.5 times as large; without a picture
    // the scale is 1, which avoids dividing by zero.
    pageItem->setTransform(scale == 1.0 ? QTransform() : QTransform::fromScale(scale, scale));
}

void PageScene::rescaleItems(double factor)
{
    if (factor == 1.0) {
        return;
    }
    // Items that undo or redo can bring back must keep their place on the printed page too, and so
    // must the positions the commands would restore.
    QList<QGraphicsItem *> all = items();
    all += itemsOutsideScene();
    for (QGraphicsItem *item : qAsConst(all)) {
        // Children are placed in their parent's coordinates, so only top-level items are passed
        // on.
        if (!item->parentItem()) {
            rescaleItem(item, factor);
        }
    }
    rescaleHistory(factor);
}

void PageScene::releasePicture()
{
    pageItem->setPixmap(QPixmap());
    pageItem->setTransform(QTransform());
    pictureZoom = 0.0;
    tiles->clear();
}

// A scene point is position plus local geometry, so both are multiplied: local x 10 at position 5
// goes from 15 to 30 with factor 2. The casts rely on type() matching the item's class.
void PageScene::rescaleItem(QGraphicsItem *item, double factor)
{
    const auto scaledRect = [factor](const QRectF &r) {
        return QRectF(r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor);
    };
    switch (item->type()) {
    case ItemType::Path: {
        auto *pathItem = static_cast<QGraphicsPathItem *>(item);
        QPainterPath path = StrokeItem::pathOf(pathItem);
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            path.setElementPositionAt(i, e.x * factor, e.y * factor);
        }
        StrokeItem::setStrokePath(pathItem, path);
        break;
    }
    case ItemType::Rect:
    case ItemType::Curtain:
    case ItemType::BookCurtain:
    case ItemType::BookCover: {
        auto *rectItem = static_cast<QGraphicsRectItem *>(item);
        rectItem->setRect(scaledRect(rectItem->rect()));
        break;
    }
    case ItemType::Ellipse: {
        auto *ellipse = static_cast<QGraphicsEllipseItem *>(item);
        ellipse->setRect(scaledRect(ellipse->rect()));
        break;
    }
    case ItemType::Polygon: {
        auto *polygonItem = static_cast<QGraphicsPolygonItem *>(item);
        const QPolygonF old = polygonItem->polygon();
        QPolygonF scaled;
        for (int i = 0; i < qMin(3, old.size()); ++i) {
            scaled << old.at(i) * factor;
        }
        polygonItem->setPolygon(scaled);
        break;
    }
    case ItemType::Line: {
        auto *lineItem = static_cast<QGraphicsLineItem *>(item);
        const QLineF line = lineItem->line();
        lineItem->setLine(QLineF(line.p1() * factor, line.p2() * factor));
        break;
    }
    // Only the position of these changes; their size is left alone here.
    case ItemType::Pixmap:
    case ItemType::ZoomButton:
    case ItemType::AnswerButton:
    case ItemType::FileButton:
    case ItemType::FileLink:
        break;
    default:
        // Other kinds keep both geometry and position, as this skips the setPos() below.
        return;
    }
    // A shape moved with the Arrow tool carries its move as an offset, a media link or button its
    // place: both scale with the geometry so nothing drifts off its exercise.
    item->setPos(item->pos() * factor);
}
