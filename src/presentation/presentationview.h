#pragma once

#include "display/view.h"

class PresentationScene;
class Toolbox;

// The book's questions as enlarged slides, one at a time, with the question tool box. One slide
// per question entry of the book file, in slide order (see QuestionSlides); a slide is rendered on
// every visit and zoomed with the view's transform, which stays when another slide is shown.
class PresentationView : public View
{
    Q_OBJECT

public:
    explicit PresentationView(QWidget *parent);

    void loadPages() override;
    void nextPage() override;
    void previousPage() override;
    void goToPage(int index) override;
    void zoomIn() override;
    void zoomOut() override;
    // A pinch zooms the slide by the view's transform too, between the slide's own size and four
    // times it (or the zoom the steps have reached beyond those).
    double currentZoom() const override;
    double minimumZoom() const override;
    double maximumZoom() const override;
    void applyPinchZoom(double zoom) override;
    QList<AnnotationFile::Group> annotationGroups() const override;

    // Reads the slides from the book file.
    void buildSlides(const QString &path);
    PresentationScene *slideAt(int index) const;

    static constexpr double ZoomStep = 1.1;
    static constexpr double MaxPinchZoom = 4.0;

    Toolbox *toolbox;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
