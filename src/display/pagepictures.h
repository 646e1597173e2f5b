#pragma once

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
// and above the fit zoom the sharp tiles of the visible part (and a margin), asked for again as the
// view pans. At most the page on screen and its three neighbours hold a picture. Owned by its view.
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

    // The margin around the visible part whose tiles are rendered too, after the visible ones.
    static constexpr int Margin = 256;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const RenderRequest &request, const QImage &image);
    void askForTiles();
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
};
