/*
 * Turns scenes into sheets measured in points (72 to the inch). bookPages, boardSheets and slides
 * each choose their scenes, settle the sheet's size and build one transform from scene pixels to
 * sheet points; shapesOf then walks the items with it, and takeItem copies each item's geometry
 * and paint. What differs between the three is the origin: the page's corner, the corner of the
 * drawings' extent, or the corner of the slide's region. A scene that cannot give a sheet is
 * skipped, so a result can be shorter than its input.
 */
#include "export/sheetcollector.h"

#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "presentation/presentationscene.h"

#include <QCoreApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>

namespace {

// Scene pixels of a page shown at zoom on a screen of dpiX by dpiY, to the page's points.
QTransform pointsOf(double zoom, int dpiX, int dpiY)
{
    // A zoom or resolution that is not positive counts as 1, which keeps the divisors above zero.
    const double z = zoom > 0 ? zoom : 1.0;
    // At zoom 2 and 96 dpi the factor is 72 / 192 = 0.375, so 200 scene pixels are 75 points.
    return QTransform::fromScale(72.0 / (z * qMax(1, dpiX)), 72.0 / (z * qMax(1, dpiY)));
}

QPainterPath rectPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

// Fills the shape in the item's own coordinates; shapesOf adds the transform. The casts rely on
// type() alone, so a new item type needs a case here whose cast fits its class. False means the
// item is not exported, and the caller drops the shape.
bool SheetCollector::takeItem(const QGraphicsItem *item, ExportShape *shape)
{
    switch (item->type()) {
    case ItemType::Path: {
        auto *stroke = static_cast<const QGraphicsPathItem *>(item);
        // pathOf takes a non-const item, hence the cast.
        shape->path = StrokeItem::pathOf(const_cast<QGraphicsPathItem *>(stroke));
        shape->pen = stroke->pen();
        shape->brush = stroke->brush();
        return true;
    }
    case ItemType::Rect: {
        auto *rect = static_cast<const QGraphicsRectItem *>(item);
        shape->path = rectPath(rect->rect());
        shape->pen = rect->pen();
        shape->brush = rect->brush();
        return true;
    }
    case ItemType::Ellipse: {
        auto *ellipse = static_cast<const QGraphicsEllipseItem *>(item);
        shape->path.addEllipse(ellipse->rect());
        shape->pen = ellipse->pen();
        shape->brush = ellipse->brush();
        return true;
    }
    case ItemType::Polygon: {
        auto *triangle = static_cast<const QGraphicsPolygonItem *>(item);
        shape->path.addPolygon(triangle->polygon());
        // The item paints its polygon closed.
        if (triangle->polygon().size() > 2) {
            shape->path.closeSubpath();
        }
        shape->pen = triangle->pen();
        shape->brush = triangle->brush();
        return true;
    }
    case ItemType::Line: {
        auto *line = static_cast<const QGraphicsLineItem *>(item);
        shape->path.moveTo(line->line().p1());
        shape->path.lineTo(line->line().p2());
        // No brush is taken: a single line encloses no area to fill.
        shape->pen = line->pen();
        return true;
    }
    case ItemType::Curtain:
    case ItemType::BookCurtain: {
        // An open curtain shows only its handle, a control of the screen: nothing is exported.
        auto *curtain = static_cast<const CurtainItem *>(item);
        if (!curtain->closed) {
            return false;
        }
        // Only the brush is copied, here and for the cover; the shape keeps the pen it was created
        // with.
        shape->path = rectPath(curtain->rect());
        shape->brush = curtain->brush();
        return true;
    }
    case ItemType::BookCover: {
        auto *cover = static_cast<const QGraphicsRectItem *>(item);
        shape->path = rectPath(cover->rect());
        shape->brush = cover->brush();
        return true;
    }
    case ItemType::FileLink: {
        auto *link = static_cast<const FileItem *>(item);
        // Without a picture there is nothing to draw for the link.
        if (link->pixmap().isNull()) {
            return false;
        }
        shape->icon = link->pixmap().toImage();
        shape->iconRect = link->boundingRect();
        return true;
    }
    default:
        // The page picture and the book's buttons are controls of the screen, not of the lesson.
        return false;
    }
}

QVector<ExportShape> SheetCollector::shapesOf(const Scene *scene, const QTransform &sceneToSheet)
{
    QVector<ExportShape> shapes;
    // Ascending order is bottom to top, so painting the shapes in list order covers them as on the
    // screen.
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (const QGraphicsItem *item : items) {
        // Items with a parent are skipped with no look at their type; only top-level items become
        // shapes.
        if (item->parentItem() || !item->isVisible()) {
            continue;
        }
        ExportShape shape;
        if (takeItem(item, &shape)) {
            // Qt applies the left factor first: item to scene, then scene to sheet.
            shape.transform = item->sceneTransform() * sceneToSheet;
            shapes.append(shape);
        }
    }
    return shapes;
}

// Looks at top-level items as shapesOf does, but counts hidden ones too. Covers and other items
// that are not the teacher's do not make a page count as drawn on.
bool SheetCollector::hasDrawings(const Scene *scene)
{
    const QList<QGraphicsItem *> items = scene->items();
    for (const QGraphicsItem *item : items) {
        if (!item->parentItem() && ItemType::isTeacherItem(item->type())) {
            return true;
        }
    }
    return false;
}

QString SheetCollector::printedLabel(int pageIndex)
{
    const QString label = PdfDocument::instance().pageLabel(pageIndex);
    // Index 0 without a label gives "1".
    return label.isEmpty() ? QString::number(pageIndex + 1) : label;
}

QVector<ExportSheet> SheetCollector::bookPages(const QList<Scene *> &scenes, int dpiX, int dpiY,
                                               const PageChoice &choice)
{
    QVector<ExportSheet> sheets;
    for (const Scene *scene : scenes) {
        if (!scene) {
            continue;
        }
        // A chosen page is taken with or without drawings. Drawings decide only when all is false
        // and the set is empty.
        const bool wanted = choice.all || choice.pages.contains(scene->pageIndex)
                            || (choice.pages.isEmpty() && hasDrawings(scene));
        if (!wanted) {
            continue;
        }
        const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(scene->pageIndex);
        if (!page) {
            continue;
        }
        ExportSheet sheet;
        sheet.kind = ExportSheet::BookPage;
        sheet.sceneIndex = scene->pageIndex;
        sheet.pageIndex = scene->pageIndex;
        sheet.size = page->pageSize();
        sheet.label = QCoreApplication::translate("SheetCollector", "Sayfa %1")
                          .arg(printedLabel(scene->pageIndex));
        sheet.shapes = shapesOf(scene, pointsOf(scene->zoomFactor, dpiX, dpiY));
        sheets.append(sheet);
    }
    return sheets;
}

QVector<ExportSheet> SheetCollector::boardSheets(const QList<Scene *> &scenes, int dpiX, int dpiY)
{
    QVector<ExportSheet> sheets;
    for (const Scene *scene : scenes) {
        if (!scene || !hasDrawings(scene)) {
            continue;
        }
        const QTransform toPoints = pointsOf(scene->zoomFactor, dpiX, dpiY);
        // The drawings' extent with their pens, from the items' own bounds.
        QRectF bounds;
        const QList<QGraphicsItem *> items = scene->items();
        for (const QGraphicsItem *item : items) {
            if (!item->parentItem() && ItemType::isTeacherItem(item->type())) {
                // The rectangle starts out null, and uniting with a null rectangle gives the other
                // one, so the origin is not drawn into the extent.
                bounds |= item->sceneBoundingRect();
            }
        }
        // Drawings from 96 to 192 pixels at zoom 1 and 96 dpi span 72 to 144 points; with the
        // margin the sheet runs from 48 to 168 and is 120 points wide.
        QRectF sheetRect = toPoints.mapRect(bounds).adjusted(-BoardMargin, -BoardMargin,
                                                             BoardMargin, BoardMargin);
        // The limit cuts at the right and the bottom; the left top corner, which the shift below
        // uses, stays.
        sheetRect.setWidth(qMin(sheetRect.width(), MaxPageSide));
        sheetRect.setHeight(qMin(sheetRect.height(), MaxPageSide));
        ExportSheet sheet;
        sheet.kind = ExportSheet::Board;
        sheet.sceneIndex = scene->pageIndex;
        sheet.size = sheetRect.size();
        sheet.label = QCoreApplication::translate("SheetCollector", "Tahta %1")
                          .arg(printedLabel(scene->pageIndex));
        // The shift comes after the scaling, as sheetRect is in points. In the example above, 48
        // moves to 0 and the drawings begin at 24, the margin.
        sheet.shapes = shapesOf(
            scene, toPoints * QTransform::fromTranslate(-sheetRect.x(), -sheetRect.y()));
        sheets.append(sheet);
    }
    return sheets;
}

QVector<ExportSheet> SheetCollector::slides(const QList<PresentationScene *> &slides)
{
    QVector<ExportSheet> sheets;
    for (const PresentationScene *slide : slides) {
        if (!slide || !hasDrawings(slide)) {
            continue;
        }
        const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(slide->pageNumber);
        const double u = slide->slideScale();
        // The page is fetched only to make sure it exists, and u is a divisor below.
        if (!page || u <= 0) {
            continue;
        }
        // The slide is the region enlarged by u and cut at the cut's corner; its points are the
        // region's on the page.
        const QRect cut = PresentationScene::cutRect(slide->region, u);
        const QTransform regionToPoints =
            pointsOf(slide->sourceZoomFactor, slide->sourceDpiX, slide->sourceDpiY);
        // The region is in pixels of the page view it was taken from, so that view's zoom and
        // resolution convert it. Normalizing turns a negative width or height positive first.
        const QRectF region = regionToPoints.mapRect(slide->region.normalized());
        if (region.isEmpty()) {
            continue;
        }
        ExportSheet sheet;
        sheet.kind = ExportSheet::Slide;
        // sceneIndex is the slide's place in the presentation, pageIndex the book page its region
        // lies on.
        sheet.sceneIndex = slide->pageIndex;
        sheet.pageIndex = slide->pageNumber;
        sheet.pageRegion = region;
        sheet.size = region.size();
        sheet.label = QCoreApplication::translate("SheetCollector", "Soru %1")
                          .arg(slide->pageIndex + 1);
        // Read from left to right. With u = 2, a cut at (100, 60), and a source at zoom 1 and 96
        // dpi, the slide's (0, 0) becomes (100, 60), then (50, 30) in page pixels, then (37.5,
        // 22.5) in points; the last step subtracts the region's corner.
        const QTransform slideToPoints = QTransform::fromTranslate(cut.x(), cut.y())
                                         * QTransform::fromScale(1.0 / u, 1.0 / u)
                                         * regionToPoints
                                         * QTransform::fromTranslate(-region.x(), -region.y());
        sheet.shapes = shapesOf(slide, slideToPoints);
        sheets.append(sheet);
    }
    return sheets;
}
