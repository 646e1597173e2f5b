#include "display/pagepictures.h"

#include "base/screenscale.h"
#include "display/pagescene.h"
#include "display/pagetiles.h"
#include "display/pdfview.h"
#include "display/renderservice.h"
#include "display/tilegrid.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>

namespace {

// Zooms made by adding and taking away steps may differ in their last bits; within this they are
// one zoom.
constexpr double SameZoom = 1e-9;

bool sameZoom(double a, double b)
{
    return qAbs(a - b) < SameZoom;
}

} // namespace

PagePictures::PagePictures(PdfView *view)
    : QObject(view), view(view), service(RenderService::instance())
{
    if (service) {
        connect(service, &RenderService::rendered, this, &PagePictures::take);
    }
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PagePictures::viewMoved);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagePictures::viewMoved);
    view->viewport()->installEventFilter(this);
}

PagePictures::~PagePictures()
{
    if (service) {
        service->cancel(this);
    }
}

QList<int> PagePictures::neighbours(int index, int count)
{
    QList<int> pages;
    for (const int page : {index + 1, index - 1, index + 2}) {
        if (page >= 0 && page < count) {
            pages << page;
        }
    }
    return pages;
}

void PagePictures::pageShown(int index)
{
    ++generation;
    dropPrepared();
    bandArea = QRect();
    wanted = QList<int>{index} + neighbours(index, view->sceneCount);
    QHash<int, double> fitResolution;
    for (const int page : qAsConst(wanted)) {
        fitResolution.insert(page, request(page, view->fitZoom(page), QRect(), 0).xres);
    }
    if (service) {
        // Whatever is not a whole wanted page at its fit zoom is no longer needed: stop it.
        service->cancelIf([this, &fitResolution](const RenderRequest &r) {
            return r.owner == this
                   && (!r.region.isNull() || !fitResolution.contains(r.page)
                       || fitResolution.value(r.page) != r.xres);
        });
    }
    const QSet<int> held = holding;
    for (const int page : held) {
        if (!wanted.contains(page)) {
            if (PageScene *s = scene(page)) {
                s->releasePicture();
            }
            holding.remove(page);
        }
    }
    int priority = OnScreen;
    for (const int page : qAsConst(wanted)) {
        PageScene *s = scene(page);
        if (!s) {
            continue;
        }
        const double fit = view->fitZoom(page);
        s->zoomTo(fit);
        if (!s->hasPictureAt(fit) && service) {
            service->render(request(page, fit, QRect(), priority));
        }
        priority = page == index ? Ahead : priority + 1;
    }
    prepareZoomSteps();
}

void PagePictures::renderAhead(int index)
{
    if (service && index >= 0) {
        service->render(request(index, view->fitZoom(index), QRect(), OnScreen));
    }
}

void PagePictures::pageZoomed(double zoom)
{
    PageScene *s = scene(view->currentIndex);
    if (!s) {
        return;
    }
    ++generation;
    const int current = view->currentIndex;
    if (service) {
        // The pieces of the zoom before are stopped at once: a storm of steps renders only its last.
        service->cancelIf([this, current](const RenderRequest &r) {
            return r.owner == this && r.page == current && !r.region.isNull();
        });
    }
    const double before = s->zoomFactor;
    const double fit = view->fitZoom(current);
    if (!sameZoom(before, zoom)) {
        // What is sharp on screen now is the picture of a step back, kept only as far as it shows.
        const QRect shown = visibleRect(s);
        QList<PageTiles::Tile> kept;
        for (PageTiles::Tile &tile : s->tiles->takeTiles()) {
            if (tile.region.intersects(shown)) {
                kept.append(std::move(tile));
            }
        }
        Prepared *ahead = preparedAt(zoom);
        const QList<PageTiles::Tile> swapped = ahead ? ahead->pieces : QList<PageTiles::Tile>();
        dropPrepared();
        if (before > fit && !kept.isEmpty()) {
            prepared.append({before, kept});
        }
        bandArea = QRect();
        s->zoomTo(zoom);
        // The step rendered ahead: its pieces show at once, and nothing is rendered for it.
        for (const PageTiles::Tile &tile : swapped) {
            s->tiles->addTile(tile.region, tile.pixmap);
        }
    } else {
        s->zoomTo(zoom);
    }
    if (!s->hasPictureAt(fit) && service) {
        service->render(request(current, fit, QRect(), OnScreen));
    }
    askForTiles();
}

void PagePictures::viewMoved()
{
    askForTiles();
}

int PagePictures::heldPictures() const
{
    return holding.size();
}

bool PagePictures::isSharp() const
{
    const PageScene *s = scene(view->currentIndex);
    if (!s) {
        return false;
    }
    const double fit = view->fitZoom(view->currentIndex);
    if (s->zoomFactor <= fit) {
        return s->hasPictureAt(fit);
    }
    return s->tiles->covers(visibleRect(s));
}

int PagePictures::preparedPictures() const
{
    return prepared.size();
}

bool PagePictures::isPrepared(double zoom) const
{
    const Prepared *ahead = preparedAt(zoom);
    if (!ahead) {
        return false;
    }
    QRegion left(visibleAt(zoom));
    for (const PageTiles::Tile &tile : ahead->pieces) {
        left -= tile.region;
    }
    return left.isEmpty();
}

QRect PagePictures::visibleAt(double zoom) const
{
    const PageScene *s = scene(view->currentIndex);
    if (!s) {
        return QRect();
    }
    const QSize page = s->pixelSize(zoom);
    const QSize port = view->viewport()->size();
    // As the view maps its viewport to the scene: the scroll position within the page's range, a
    // page smaller than the view centred in it.
    const auto shown = [](int scrolled, int extent, int port) {
        return extent <= port ? -((port - extent) / 2) : qBound(0, scrolled, extent - port);
    };
    const QRect area(shown(view->horizontalScrollBar()->value(), page.width(), port.width()),
                     shown(view->verticalScrollBar()->value(), page.height(), port.height()),
                     port.width(), port.height());
    return area & QRect(QPoint(0, 0), page);
}

bool PagePictures::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        askForTiles();
        break;
    case QEvent::Show:
        prepareZoomSteps();
        break;
    case QEvent::Hide:
        // A slide or the board in front needs the workers; what is prepared stays for the return.
        if (service) {
            service->cancelIf([this](const RenderRequest &r) {
                return r.owner == this && r.priority == ZoomAhead;
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PagePictures::take(const RenderRequest &done, const QImage &image)
{
    if (done.owner != this || image.isNull()) {
        return;
    }
    PageScene *s = scene(done.page);
    if (!s) {
        return;
    }
    if (done.region.isNull()) {
        // Only a page still on screen or ahead, at the fit zoom it shows at, takes its picture.
        const double fit = view->fitZoom(done.page);
        if (wanted.contains(done.page) && done.sameWork(request(done.page, fit, QRect(), 0))) {
            s->setPicture(image, fit);
            holding.insert(done.page);
            prepareZoomSteps();
        }
        return;
    }
    if (done.page != view->currentIndex) {
        return;
    }
    // Any piece rendered at exactly the zoom the page shows at is sharp, whichever step asked.
    const RenderRequest now = request(done.page, s->zoomFactor, done.region, 0);
    if (done.xres == now.xres && done.yres == now.yres && done.rotation == now.rotation) {
        s->addTile(done.region, image);
        prepareZoomSteps();
        return;
    }
    if (done.priority != ZoomAhead) {
        return;
    }
    for (const double zoom : zoomTargets()) {
        const RenderRequest ahead = request(done.page, zoom, done.region, ZoomAhead);
        if (done.sameWork(ahead)) {
            // One piece for the whole visible part of that step replaces what was kept of it.
            Prepared *held = preparedAt(zoom);
            if (!held) {
                prepared.append({zoom, {}});
                held = &prepared.last();
            }
            held->zoom = zoom;
            held->pieces = {PageTiles::Tile{done.region, QPixmap::fromImage(image)}};
            return;
        }
    }
}

void PagePictures::askForTiles()
{
    const int current = view->currentIndex;
    PageScene *s = scene(current);
    if (!s || !service || s->zoomFactor <= view->fitZoom(current)) {
        prepareZoomSteps();
        return;
    }
    const double zoom = s->zoomFactor;
    const QSize page = s->pixelSize(zoom);
    const QRect visible = visibleRect(s);
    const QRect margin = visible.adjusted(-Margin, -Margin, Margin, Margin);
    // Tiles a little beyond the margin stay, so that panning back and forth renders nothing new.
    const QRect keep = margin.adjusted(-TileGrid::TileSize, -TileGrid::TileSize, TileGrid::TileSize,
                                       TileGrid::TileSize);
    s->tiles->dropTilesOutside(keep);
    service->cancelIf([this, current, keep](const RenderRequest &r) {
        return r.owner == this && r.page == current && !r.region.isNull()
               && r.priority != ZoomAhead && !r.region.intersects(keep);
    });
    if (!bandArea.isNull() && !bandArea.intersects(keep)) {
        bandArea = QRect();
    }
    const auto needed = [&](const QRect &tile) {
        QRegion left = QRegion(tile) - bandArea;
        for (const PageTiles::Tile &held : s->tiles->tiles()) {
            left -= held.region;
        }
        return !left.isEmpty();
    };
    QList<QRect> onScreen;
    if (!s->tiles->covers(visible)) {
        // The workers are needed for the screen: what they render ahead for a zoom step waits.
        service->cancelIf([this](const RenderRequest &r) {
            return r.owner == this && r.priority == ZoomAhead;
        });
        if (bandArea.isNull() && TileGrid::fitsOnePicture(visible.size())) {
            // Right after a step the whole visible part is new: one band a worker, since every
            // piece runs the page's content again.
            bandArea = visible;
            onScreen = TileGrid::bandsCovering(visible, service->workerCount());
        } else {
            for (const QRect &tile : TileGrid::tilesCovering(visible, page)) {
                if (needed(tile)) {
                    onScreen << tile;
                }
            }
        }
        for (const QRect &piece : qAsConst(onScreen)) {
            service->render(request(current, zoom, piece, OnScreen));
        }
    }
    for (const QRect &tile : TileGrid::tilesCovering(margin, page)) {
        if (!onScreen.contains(tile) && needed(tile)) {
            service->render(request(current, zoom, tile, InMargin));
        }
    }
    prepareZoomSteps();
}

void PagePictures::prepareZoomSteps()
{
    const int current = view->currentIndex;
    const PageScene *s = scene(current);
    if (!service || !s) {
        return;
    }
    const QList<double> targets = zoomTargets();
    // What was kept or rendered for zooms that are no longer a step away goes.
    prepared.erase(std::remove_if(prepared.begin(), prepared.end(),
                                  [&targets](const Prepared &p) {
                                      return std::none_of(
                                          targets.begin(), targets.end(),
                                          [&p](double zoom) { return sameZoom(zoom, p.zoom); });
                                  }),
                   prepared.end());
    QList<RenderRequest> asked;
    // Only a page that is sharp on screen renders ahead: until then the workers are the screen's,
    // and while another view is in front they are that view's.
    if (view->isVisible() && isSharp()) {
        for (const double zoom : targets) {
            const QRect region = visibleAt(zoom);
            if (isPrepared(zoom) || !TileGrid::fitsOnePicture(region.size())) {
                continue;
            }
            // Rendered ahead in one piece on one worker: nobody waits for it, and the other
            // workers stay free for what the teacher does next.
            asked << request(current, zoom, region, ZoomAhead);
        }
    }
    service->cancelIf([this, &asked](const RenderRequest &r) {
        return r.owner == this && r.priority == ZoomAhead
               && std::none_of(asked.begin(), asked.end(),
                               [&r](const RenderRequest &a) { return a.sameWork(r); });
    });
    for (const RenderRequest &r : qAsConst(asked)) {
        service->render(r);
    }
}

void PagePictures::dropPrepared()
{
    prepared.clear();
    if (service) {
        service->cancelIf(
            [this](const RenderRequest &r) { return r.owner == this && r.priority == ZoomAhead; });
    }
}

QList<double> PagePictures::zoomTargets() const
{
    // A step out to the fit zoom needs nothing ahead: the page's own picture is held.
    const double fit = view->fitZoom(view->currentIndex);
    QList<double> targets;
    for (const double zoom : {view->zoomInTarget(), view->zoomOutTarget()}) {
        if (zoom > fit && !sameZoom(zoom, fit)) {
            targets << zoom;
        }
    }
    return targets;
}

PagePictures::Prepared *PagePictures::preparedAt(double zoom)
{
    for (Prepared &p : prepared) {
        if (sameZoom(p.zoom, zoom)) {
            return &p;
        }
    }
    return nullptr;
}

const PagePictures::Prepared *PagePictures::preparedAt(double zoom) const
{
    return const_cast<PagePictures *>(this)->preparedAt(zoom);
}

RenderRequest PagePictures::request(int page, double zoom, const QRect &region, int priority) const
{
    RenderRequest r;
    r.owner = this;
    r.page = page;
    r.xres = zoom * ScreenScale::dpiX();
    r.yres = zoom * ScreenScale::dpiY();
    r.region = region;
    // A whole page, a band and a picture ahead are named by page, zoom and region alone, so that
    // the same picture asked again (a step to the zoom rendered ahead) is the same work; panning's
    // tiles carry the step they were asked in.
    r.generation = region.isNull() || priority == ZoomAhead ? 0 : generation;
    r.priority = priority;
    return r;
}

QRect PagePictures::visibleRect(const PageScene *s) const
{
    const QRect shown = view->mapToScene(view->viewport()->rect()).boundingRect().toAlignedRect();
    return shown & s->sceneRect().toAlignedRect();
}

PageScene *PagePictures::scene(int index) const
{
    return static_cast<PageScene *>(view->sceneAt(index));
}
