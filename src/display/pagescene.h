#pragma once

#include "annotation/scene.h"

QT_BEGIN_NAMESPACE
class QGraphicsPixmapItem;
QT_END_NAMESPACE

class PdfView;

// One page of the book: the rendered PDF page under the teacher's drawings and the book's content.
// Zooming renders the page again at the new resolution and scales every item by the zoom ratio, so
// scene coordinates are always pixels of the current rendering.
class PageScene : public Scene
{
    Q_OBJECT

public:
    PageScene(int pageIndex, PdfView *view);

    void renderAtZoom(double zoom);
    void rescaleItems(double factor);
    // Gives the page picture back when the page is turned away from; the next visit renders it again.
    void releasePicture();

    // Scales one item's geometry and position by the factor, whatever kind of page item it is.
    static void rescaleItem(QGraphicsItem *item, double factor);

    QGraphicsPixmapItem *pageItem;
};
