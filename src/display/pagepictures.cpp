#include "display/pagepictures.h"

#include "display/pagescene.h"
#include "display/pagetiles.h"
#include "display/pdfview.h"
#include "display/renderservice.h"
#include "display/tilegrid.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QScrollBar>

#include <algorithm>

namespace {

// Priorities: what is on screen first, then the margin's tiles, then the pages ahead.
constexpr int OnScreen = 0;
constexpr int InMargin = 1;
constexpr int Ahead = 2;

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
        // The tiles of the zoom before are stopped at once: a storm of steps renders only its last.
        service->cancelIf([this, current](const RenderRequest &r) {
            return r.owner == this && r.page == current && !r.region.isNull();
        });
    }
    s->zoomTo(zoom);
    const double fit = view->fitZoom(current);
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
    const QSize page = s->pixelSize(s->zoomFactor);
    const QList<QRect> visible = TileGrid::tilesCovering(visibleRect(s), page);
    return std::all_of(visible.begin(), visible.end(),
                       [s](const QRect &tile) { return s->tiles->hasTile(tile); });
}

bool PagePictures::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        askForTiles();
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
        }
        return;
    }
    if (done.page == view->currentIndex && done.generation == generation
        && done.sameWork(request(done.page, s->zoomFactor, done.region, 0))) {
        s->addTile(done.region, image);
    }
}

void PagePictures::askForTiles()
{
    const int current = view->currentIndex;
    PageScene *s = scene(current);
    if (!s || !service || s->zoomFactor <= view->fitZoom(current)) {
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
               && !r.region.intersects(keep);
    });
    const QList<QRect> onScreen = TileGrid::tilesCovering(visible, page);
    for (const QRect &tile : onScreen) {
        if (!s->tiles->hasTile(tile)) {
            service->render(request(current, zoom, tile, OnScreen));
        }
    }
    for (const QRect &tile : TileGrid::tilesCovering(margin, page)) {
        if (!onScreen.contains(tile) && !s->tiles->hasTile(tile)) {
            service->render(request(current, zoom, tile, InMargin));
        }
    }
}

RenderRequest PagePictures::request(int page, double zoom, const QRect &region, int priority) const
{
    RenderRequest r;
    r.owner = this;
    r.page = page;
    r.xres = zoom * QApplication::desktop()->physicalDpiX();
    r.yres = zoom * QApplication::desktop()->physicalDpiY();
    r.region = region;
    r.generation = region.isNull() ? 0 : generation;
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
