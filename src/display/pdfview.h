#pragma once

#include "display/view.h"

class PageScene;

// The book: one PageScene per PDF page, one page at a time, fitted to the height of the view. Pages are
// built once, from a timer after the main window is on screen, and rendered only when shown.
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

    void loadBookContent();

    static constexpr double MaxZoom = 4.0;
    static constexpr double ZoomStep = 0.1;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    PageScene *pageScene(int index) const;
};
