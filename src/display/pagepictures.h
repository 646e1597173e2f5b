#pragma once

#include "display/pagetiles.h"
#include "display/renderrequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>

QT_BEGIN_NAMESPACE
class QImage;
QT_END_NAMESPACE

class PageScene;
class PdfView;
class RenderService;

// The book view's page pictures, asked of the render service: the page on screen at its fit zoom,
// its neighbours in reading direction rendered ahead at theirs so that a turn only swaps pictures,
// and above the fit zoom the sharp visible part in one band a worker, with tiles of a margin asked
// for again as the view pans. Once the page on screen is sharp, the visible part after the next
// zoom step in and out is rendered ahead, last of all and stopped by anything the screen needs or
// by another view coming in front, so that a step is a swap too. At most the page on screen and its
// three neighbours hold a page picture, and at most two pictures are held for the zoom steps.
// Owned by its view.
class PagePictures : public QObject
{
    Q_OBJECT

public:
    explicit PagePictures(PdfView *view);
    ~PagePictures() override;

    // The view turned to a page (or to the same one again): it shows at its fit zoom with the
    // picture it holds or one asked for; the neighbours are fetched; every other picture goes.
    void pageShown(int index);
    // Asks for a page's picture at its fit zoom before the page is shown: the first page, while
    // the rest of the book is still being built. Showing it later takes the same render.
    void renderAhead(int index);
    // The page on screen changed its zoom: the picture held stands in, scaled, at once, and above
    // the fit zoom the visible tiles are asked for.
    void pageZoomed(double zoom);
    // The visible part of the page moved or changed its size.
    void viewMoved();

    // The pages fetched ahead for a page, in this order: the next, the previous, the one after next.
    static QList<int> neighbours(int index, int count);
    // How many pages hold a picture.
    int heldPictures() const;
    // The page on screen shows sharp everywhere in view: its picture at the fit zoom, or above it
    // every visible tile.
    bool isSharp() const;
    // How many pictures are held for the zoom steps of the page on screen (at most two), and
    // whether the step to that zoom has its whole visible part among them.
    int preparedPictures() const;
    bool isPrepared(double zoom) const;
    // The part of the page on screen that the view would show at the zoom, in pixels of that zoom:
    // the scroll position stays where it is, held within the page, and a page smaller than the
    // view shows whole.
    QRect visibleAt(double zoom) const;

    // The margin around the visible part whose tiles are rendered too, after the visible ones.
    static constexpr int Margin = 256;
    // Priorities: what is on screen first, then the margin's tiles, then the pages ahead (the
    // next at Ahead, each further one a step later), and last the zoom steps ahead.
    static constexpr int OnScreen = 0;
    static constexpr int InMargin = 1;
    static constexpr int Ahead = 2;
    static constexpr int ZoomAhead = 8;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The visible part of a page at a zoom, rendered ahead or kept from the zoom just left.
    struct Prepared
    {
        double zoom = 0.0;
        QList<PageTiles::Tile> pieces;
    };

    void take(const RenderRequest &request, const QImage &image);
    void askForTiles();
    void prepareZoomSteps();
    void dropPrepared();
    QList<double> zoomTargets() const;
    Prepared *preparedAt(double zoom);
    const Prepared *preparedAt(double zoom) const;
    RenderRequest request(int page, double zoom, const QRect &region, int priority) const;
    QRect visibleRect(const PageScene *scene) const;
    PageScene *scene(int index) const;

    PdfView *view;
    QPointer<RenderService> service;
    // Grows with every turn and zoom step; only tiles of the current count are taken.
    quint64 generation = 0;
    // The page on screen and its neighbours, whose whole pictures are wanted.
    QList<int> wanted;
    QSet<int> holding;
    // The zoom steps of the page on screen rendered ahead, at most one each way.
    QList<Prepared> prepared;
    // The part the bands of the current zoom step were asked for; tiles are not asked inside it.
    QRect bandArea;
};
