#pragma once

#include "display/view.h"

#include <QVector>

class PagePictures;
class PageScene;

// The book: one PageScene per PDF page, one page at a time, each page fitted whole into the view at its
// own fit zoom (a book of portrait pages fills the view's height). Pages are built once, from a timer
// after the main window is on screen, and rendered only when shown.
class PdfView : public View
{
    Q_OBJECT

public:
    explicit PdfView(QWidget *parent);

    void loadPages() override;
    void nextPage() override;
    void previousPage() override;
    void goToPage(int index) override;
    void zoomIn() override;
    void zoomOut() override;
    void setZoom(double zoom) override;
    double currentZoom() const override;
    double minimumZoom() const override;
    double maximumZoom() const override;
    // The zoom that zoomIn() and zoomOut() would set from the page's zoom now, 0 where the step is
    // refused; the page pictures render these ahead.
    double zoomInTarget() const;
    double zoomOutTarget() const;
    // The label printed on the page where the book has one, otherwise its number.
    QString pageLabel(int index) const override;

    void loadBookContent();
    // Fits the pages again when the view's size is no longer the one they were fitted to.
    void refitPages();

    // The zoom at which a page is shown whole, 1.0 for a page the document could not provide; a page is
    // shown at it when turned to, and it is that page's lower zoom limit.
    double fitZoom(int index) const;

    // The page pictures from the render workers.
    PagePictures *const pictures;

    static constexpr double MaxZoom = 4.0;
    static constexpr double ZoomStep = 0.1;

protected:
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PageScene *pageScene(int index) const;

    // One fit zoom per page, in page order, and the view's size they were computed for.
    QVector<double> fitZooms;
    QSize fittedSize;
};
