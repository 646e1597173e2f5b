#include "display/pdfview.h"

#include "content/answerbox.h"
#include "content/bookcontentloader.h"
#include "display/pagefit.h"
#include "display/pagepictures.h"
#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"

namespace {
// Zoom steps add 0.1 in floating point; a step that lands within this of the fit zoom is the fit zoom.
constexpr double ZoomTolerance = 1e-9;
} // namespace

PdfView::PdfView(QWidget *parent) : View(parent), pictures(new PagePictures(this))
{
}

void PdfView::loadPages()
{
    PdfDocument &document = PdfDocument::instance();
    if (!document.isLoaded()) {
        return;
    }
    fittedSize = size();
    sceneCount = document.pageCount();
    fitZooms.fill(1.0, sceneCount);
    for (int i = 0; i < sceneCount; ++i) {
        auto *scene = new PageScene(i, this);
        scenes.append(scene);
        if (std::unique_ptr<PdfPage> page = document.page(i)) {
            const double fit = PageFit::fitZoom(page->pageSize(), size(), screenDpiX, screenDpiY);
            if (fit > 0) {
                // The book content and the saved drawings are placed at the zoom each page shows at.
                fitZooms[i] = fit;
                scene->zoomFactor = fit;
            }
        }
        if (i == 0) {
            // The first page renders on a worker while the rest of the book is built.
            pictures->renderAhead(0);
        }
    }
    loadBookContent();
    readAnnotations(QStringLiteral("./user/pdf.ini"));
    goToPage(0);
}

void PdfView::nextPage()
{
    goToPage(currentIndex + 1);
}

void PdfView::previousPage()
{
    goToPage(currentIndex - 1);
}

void PdfView::goToPage(int index)
{
    if (index < 0 || index >= sceneCount) {
        return;
    }
    if (index != currentIndex) {
        emit pageChanged(index);
    }
    currentIndex = index;
    baseZoom = fitZoom(index);
    if (PageScene *scene = pageScene(index)) {
        // The picture rendered ahead is shown at once, or comes from the render workers; only the
        // page and its neighbours keep pictures, so a 300-page lesson holds no more than four.
        pictures->pageShown(index);
        scene->setToolMode(toolMode);
        setScene(scene);
    }
}

void PdfView::zoomIn()
{
    if (const double zoom = zoomInTarget()) {
        setZoom(zoom);
    }
}

void PdfView::zoomOut()
{
    if (const double zoom = zoomOutTarget()) {
        setZoom(zoom);
    }
}

double PdfView::zoomInTarget() const
{
    const Scene *scene = currentScene();
    if (!scene) {
        return 0.0;
    }
    const double zoom = scene->zoomFactor + ZoomStep;
    return zoom < minimumZoom() || zoom > maximumZoom() ? 0.0 : zoom;
}

double PdfView::zoomOutTarget() const
{
    const Scene *scene = currentScene();
    if (!scene || scene->zoomFactor - baseZoom <= ZoomTolerance) {
        return 0.0;
    }
    // Above the fit zoom a step out that would cross it shows the page at the fit zoom, so rounding
    // of the added steps can never leave the page cut off.
    const double zoom = scene->zoomFactor - ZoomStep;
    return zoom - baseZoom < ZoomTolerance ? baseZoom : zoom;
}

void PdfView::setZoom(double zoom)
{
    if (zoom < minimumZoom() || zoom > maximumZoom()) {
        return;
    }
    PageScene *scene = pageScene(currentIndex);
    if (!scene) {
        return;
    }
    pictures->pageZoomed(zoom);
    setScene(scene);
}

double PdfView::currentZoom() const
{
    const Scene *scene = currentScene();
    return scene ? scene->zoomFactor : baseZoom;
}

double PdfView::minimumZoom() const
{
    return baseZoom;
}

double PdfView::maximumZoom() const
{
    // A page so small that it fits only above the usual limit may still be zoomed to its fit.
    return qMax(MaxZoom, baseZoom);
}

QString PdfView::pageLabel(int index) const
{
    const QString printed = PdfDocument::instance().pageLabel(index);
    return printed.isEmpty() ? View::pageLabel(index) : printed;
}

double PdfView::fitZoom(int index) const
{
    return index >= 0 && index < fitZooms.size() ? fitZooms.at(index) : 1.0;
}

void PdfView::refitPages()
{
    // The pages are fitted before the window is shown, to the size it is to have; a window manager
    // may give it another.
    if (fitZooms.isEmpty() || size() == fittedSize) {
        return;
    }
    fittedSize = size();
    PdfDocument &document = PdfDocument::instance();
    for (int i = 0; i < fitZooms.size(); ++i) {
        if (const std::unique_ptr<PdfPage> page = document.page(i)) {
            const double fit = PageFit::fitZoom(page->pageSize(), size(), screenDpiX, screenDpiY);
            if (fit > 0) {
                fitZooms[i] = fit;
            }
        }
    }
    // Every other page takes its new fit zoom when it is shown or fetched ahead.
    goToPage(currentIndex);
}

void PdfView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    refitPages();
}

void PdfView::loadBookContent()
{
    BookContentLoader::load(this);
}

void PdfView::hideEvent(QHideEvent *event)
{
    if (AnswerBox *box = AnswerBox::instance()) {
        box->hide();
    }
    View::hideEvent(event);
}

PageScene *PdfView::pageScene(int index) const
{
    return static_cast<PageScene *>(sceneAt(index));
}
