/*
 * Builds one scene per question from the book file and shows them one at a time, with the tool box
 * following the slide on screen. The constructor loads the slides and their drawings before it
 * attaches the tool box. Next and previous both go through goToPage(), which releases the old
 * slide's picture, renders the new one and passes its answer and links to the tool box. Zooming
 * changes only the view's transform, so it needs no new render.
 */
#include "presentation/presentationview.h"

#include "annotation/mediakind.h"
#include "base/booksettings.h"
#include "base/settingsarray.h"
#include "content/answerbox.h"
#include "content/bookcontentloader.h"
#include "content/questionslides.h"
#include "content/toolbox.h"
#include "presentation/presentationscene.h"

#include <QHideEvent>
#include <QPaintEvent>

PresentationView::PresentationView(QWidget *parent) : View(parent), toolbox(nullptr)
{
    // The slide stands in the middle of the screen, however its proportions differ from it.
    setAlignment(Qt::AlignCenter);
    // Until the tool box is fetched below, the pointer stays null, which goToPage() and the event
    // handlers check for.
    loadPages();
    toolbox = Toolbox::instance();
    if (toolbox) {
        toolbox->setView(this);
    }
}

void PresentationView::loadPages()
{
    // The slides come first, because annotationGroups() lists one group per existing scene and
    // would be empty before.
    buildSlides(QString::fromLatin1(BookSettings::DefaultPath));
    readAnnotations(QStringLiteral("./user/presentation.ini"));
}

void PresentationView::buildSlides(const QString &path)
{
    BookSettings settings(path);
    const QVector<QuestionSlides::Entry> order = QuestionSlides::read(settings);
    for (const QuestionSlides::Entry &slide : order) {
        settings.beginGroup(slide.group);
        // A group without its zoom or resolution was measured at zoom 1 on this screen, as the
        // book content loader reads it: never a resolution of 0.
        const double zoom = settings.zoom(QLatin1String(BookKey::ZoomFactor));
        const int dpiX = settings.dpi(QLatin1String(BookKey::DpiX));
        const int dpiY = settings.dpi(QLatin1String(BookKey::DpiY));

        QList<QRectF> curtains;
        // The curtains belong to the whole group, so they are read once for each slide of it, and
        // this array is closed before the question array is opened.
        const QList<int> curtainEntries =
            SettingsArray::beginRead(settings, QLatin1String(BookKey::CurtainItem));
        for (const int i : curtainEntries) {
            settings.setArrayIndex(i);
            bool ok = false;
            const QRectF curtain = settings.rect(QLatin1String(BookKey::Rect), &ok);
            if (ok) {
                curtains.append(curtain);
            }
        }
        settings.endArray();

        // The entry is there: QuestionSlides found it in this array.
        settings.beginReadArray(QLatin1String(BookKey::QuestionItem));
        settings.setArrayIndex(slide.entry);
        auto *scene = new PresentationScene(slide.index, this);
        scene->groupName = QuestionSlides::groupName(slide.index, slide.repeat);
        scene->sourceDpiX = dpiX > 0 ? dpiX : screenDpiX;
        scene->sourceDpiY = dpiY > 0 ? dpiY : screenDpiY;
        scene->sourceZoomFactor = zoom > 0 ? zoom : 1.0;
        scene->pageNumber = settings.value(QLatin1String(BookKey::PageNumber)).toInt();
        scene->region = settings.rect(QLatin1String(BookKey::Rect));
        if (settings.contains(QLatin1String(BookKey::Answer))) {
            scene->answerText = settings.value(QLatin1String(BookKey::Answer)).toString();
        }
        for (int kind = 0; kind < Media::Count; ++kind) {
            const QString key = QLatin1String(BookKey::Links[kind]);
            if (settings.contains(key)) {
                scene->setLink(kind,
                               BookContentLoader::linkUrl(kind, settings.value(key).toString()));
            }
        }
        for (const QRectF &curtain : qAsConst(curtains)) {
            // Only a curtain lying wholly inside the region is kept; one that crosses its edge is
            // left out.
            if (scene->region.contains(curtain)) {
                scene->addCurtain(curtain);
            }
        }
        settings.endArray();
        settings.endGroup();
        scenes.append(scene);
    }
    sceneCount = scenes.size();
}

PresentationScene *PresentationView::slideAt(int index) const
{
    // The cast holds because buildSlides() fills the list with PresentationScene objects.
    return static_cast<PresentationScene *>(sceneAt(index));
}

QList<AnnotationFile::Group> PresentationView::annotationGroups() const
{
    QList<AnnotationFile::Group> groups;
    groups.reserve(scenes.size());
    for (int i = 0; i < scenes.size(); ++i) {
        if (PresentationScene *slide = slideAt(i)) {
            groups.append({slide, slide->groupName, slide->slideScale()});
        }
    }
    return groups;
}

void PresentationView::nextPage()
{
    // The index is passed on unchecked: goToPage() does nothing when there is no slide for it.
    goToPage(currentIndex + 1);
}

void PresentationView::previousPage()
{
    goToPage(currentIndex - 1);
}

void PresentationView::goToPage(int index)
{
    PresentationScene *slide = slideAt(index);
    if (!slide) {
        return;
    }
    // Every visit renders its slide again, so the slide left gives its picture back: a lesson
    // through all the book's questions would otherwise keep every picture it showed.
    if (PresentationScene *previous = slideAt(currentIndex)) {
        // Showing the current slide again keeps its picture, which renderSlide() can then reuse.
        if (previous != slide) {
            previous->releasePicture();
        }
    }
    currentIndex = index;
    // Rendering first gives the scene its size and curtains before the view shows it; the picture
    // itself may come later.
    slide->renderSlide();
    slide->setToolMode(toolMode);
    setScene(slide);
    if (toolbox) {
        toolbox->setQuestion(slide->answerText, slide->links);
    }
    // Listeners get the number of the book page the question is on, not the slide's index.
    emit pageChanged(slide->pageNumber);
}

void PresentationView::zoomIn()
{
    if (currentScene()) {
        scale(ZoomStep, ZoomStep);
    }
}

void PresentationView::zoomOut()
{
    if (currentScene()) {
        scale(1 / ZoomStep, 1 / ZoomStep);
    }
}

double PresentationView::currentZoom() const
{
    // The zoom methods here scale both axes alike, so the horizontal factor stands for the whole
    // zoom.
    return transform().m11();
}

double PresentationView::minimumZoom() const
{
    // Two steps out from 1.0 give about 0.83, which then becomes the lower limit, so a pinch
    // starting there does not jump back to 1.0.
    return qMin(1.0, currentZoom());
}

double PresentationView::maximumZoom() const
{
    // Fifteen steps in reach about 4.18, above the pinch limit of 4.0, and the limit rises to
    // that.
    return qMax(MaxPinchZoom, currentZoom());
}

void PresentationView::applyPinchZoom(double zoom)
{
    if (currentScene() && zoom > 0) {
        // The pinch value is absolute and replaces the transform, while zoomIn() and zoomOut()
        // multiply the present one.
        setTransform(QTransform::fromScale(zoom, zoom));
    }
}

void PresentationView::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    if (!toolbox) {
        return;
    }
    // Repeated with each paint of the view, so the tool box follows its place and comes back after
    // hideEvent() has hidden it.
    toolbox->placeBesideView();
    toolbox->syncAnswerBox();
    toolbox->show();
}

void PresentationView::hideEvent(QHideEvent *event)
{
    // The answer box and the tool box are hidden explicitly, so that neither stays on screen
    // without its slide.
    if (AnswerBox *box = AnswerBox::instance()) {
        box->hide();
    }
    if (toolbox) {
        toolbox->hide();
    }
    View::hideEvent(event);
}
