/*
 * Lays out one enlarged cut of a PDF page with its curtains and fills in the picture when a render
 * worker delivers it. renderSlide() derives the scale and the cut from the region, records the
 * request in picture and hands it to the render service. takePicture() accepts a result only if it
 * matches that record, and releasePicture() clears both. Region, page and resolution must
 * therefore be set before renderSlide() is called.
 */
#include "presentation/presentationscene.h"

#include "annotation/mediakind.h"
#include "base/screenscale.h"
#include "content/editorcurtainitem.h"
#include "content/questionslides.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/renderservice.h"
#include "display/view.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>

#include <cmath>

PresentationScene::PresentationScene(int questionIndex, View *view)
    : Scene(questionIndex, view),
      pageItem(new QGraphicsPixmapItem),
      links(Media::Count),
      groupName(QuestionSlides::groupName(questionIndex, 1))
{
    pageItem->setZValue(0);
    addItem(pageItem);
    if (RenderService *service = RenderService::instance()) {
        connect(service, &RenderService::rendered, this, &PresentationScene::takePicture);
    }
}

void PresentationScene::setLink(int kind, const QUrl &url)
{
    if (kind >= 0 && kind < links.size()) {
        links[kind] = url;
    }
}

void PresentationScene::addCurtain(const QRectF &rect)
{
    auto *item = new EditorCurtainItem(rect);
    addItem(item);
    curtainRects.append(rect);
    curtainItems.append(item);
}

double PresentationScene::slideScale(const QSizeF &region, const QSize &screen)
{
    if (screen.width() <= 0 || screen.height() <= 0) {
        return 1.0;
    }
    // Scale k / 10 fits when k × side / 10 < 0.92 × screen side, that is 5 × k × side < 46 × screen
    // side: compared so, whole tenths never drift the way repeated subtraction of 0.1 does.
    const double w = std::abs(region.width());
    const double h = std::abs(region.height());
    for (int k = 50; k > 1; --k) {
        // The first k that passes is the largest. A 400 × 300 region on 1920 × 1080 gives 1500k <
        // 49680 for the height and 2000k < 88320 for the width, so k = 33 and the scale is 3.3.
        if (5.0 * k * h < 46.0 * screen.height() && 5.0 * k * w < 46.0 * screen.width()) {
            return k / 10.0;
        }
    }
    return 0.1;
}

double PresentationScene::slideScale() const
{
    const double s = ScreenScale::factor();
    const QSize screen = ScreenScale::screenSize();
    // With a screen factor of 2, a 3840 × 2160 screen is measured as 1920 × 1080, and a slide
    // scale of 3.3 comes back as 6.6.
    const QSize design(qRound(screen.width() / s), qRound(screen.height() / s));
    return slideScale(region.size(), design) * s;
}

QRect PresentationScene::cutRect(const QRectF &region, double scale)
{
    return QRect(qRound(scale * region.x()), qRound(scale * region.y()),
                 qRound(scale * region.width()), qRound(scale * region.height()));
}

void PresentationScene::renderSlide()
{
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(pageNumber);
    if (!page) {
        return;
    }
    const double u = slideScale();
    const QRect cut = cutRect(region, u);
    RenderRequest wanted;
    wanted.owner = this;
    wanted.page = pageNumber;
    wanted.xres = u * sourceZoomFactor * sourceDpiX;
    wanted.yres = u * sourceZoomFactor * sourceDpiY;
    wanted.region = cut;
    // A pixmap still missing counts as not held, so a repeated call cancels the waiting render and
    // asks again.
    const bool held = !pageItem->pixmap().isNull() && picture.sameWork(wanted);
    RenderService *service = RenderService::instance();
    // Only the cut is rendered: the same pixels as that part of the whole page at this
    // resolution, without rendering the page at up to five times its size on every visit.
    if (!held) {
        pageItem->setPixmap(QPixmap());
        picture = wanted;
        if (service) {
            service->cancel(this);
            // An empty or oversized cut gets no picture, but the scene still takes its size and
            // places its curtains.
            if (cut.width() > 0 && cut.height() > 0 && cut.width() <= MaxCutSide
                && cut.height() <= MaxCutSide) {
                service->render(wanted);
            }
        }
    }
    setSceneRect(0, 0, qMax(0, cut.width()), qMax(0, cut.height()));
    pageItem->setPos(0, 0);

    for (int i = 0; i < curtainItems.size() && i < curtainRects.size(); ++i) {
        const QRectF &r = curtainRects.at(i);
        // Curtains are measured on the page, the scene starts at the cut's corner. At scale 3.3 a
        // region at x = 100 cuts at 330, so a curtain at x = 150 lands at 495 - 330 = 165.
        curtainItems.at(i)->setRect(
            QRectF(u * r.x() - cut.x(), u * r.y() - cut.y(), u * r.width(), u * r.height()));
    }
}

void PresentationScene::releasePicture()
{
    pageItem->setPixmap(QPixmap());
    picture = RenderRequest();
    if (RenderService *service = RenderService::instance()) {
        service->cancel(this);
    }
}

void PresentationScene::takePicture(const RenderRequest &done, const QImage &image)
{
    // The service's signal reaches each slide connected to it, and a result may arrive after the
    // slide has asked for something else.
    if (done.owner == this && done.sameWork(picture)) {
        pageItem->setPixmap(QPixmap::fromImage(image));
    }
}
