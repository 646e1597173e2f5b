#include "check/authoringpictures.h"

#include "annotation/pagegroup.h"
#include "annotation/scene.h"
#include "base/booksettings.h"
#include "base/screenscale.h"
#include "check/bookcheck.h"
#include "content/answerbox.h"
#include "content/answerlayout.h"
#include "content/bookcontentloader.h"
#include "content/questionslides.h"
#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/pdfview.h"
#include "display/renderservice.h"
#include "presentation/presentationscene.h"

#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

const QColor QuestionColor(0, 90, 200);
const QColor ProblemColor(220, 0, 0);
const QColor CurtainColor(230, 120, 0);
const QColor CoverColor(90, 90, 90);

const CheckedGroup *groupNamed(const QList<CheckedGroup> &groups, const QString &name)
{
    for (const CheckedGroup &group : groups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

// A picture of at most MaxSide pixels a side, or null.
QImage renderPage(const PdfPage &page, double xres, double yres)
{
    const QSizeF points = page.pageSize();
    const QSizeF size(points.width() * xres / 72.0, points.height() * yres / 72.0);
    if (size.width() < 1 || size.height() < 1 || size.width() > AuthoringPictures::MaxSide
        || size.height() > AuthoringPictures::MaxSide) {
        return QImage();
    }
    return page.renderToImage(xres, yres).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The buttons, curtain handles and the answer display are drawn at their size on the 1920 × 1080
// design screen, the classroom board the pictures stand for, whatever screen (or none) the checker
// runs on.
void useDesignScreen()
{
    ScreenScale::setScreenSize(
        QSize(AuthoringPictures::SlideScreenWidth, AuthoringPictures::SlideScreenHeight));
}

// Lays the slide out and waits for its picture from the render workers, as the presentation view
// gets it: false when the slide has no picture (a page that does not render, a cut too large).
bool renderSlide(PresentationScene &scene)
{
    // Without its page the slide asks for no picture, and none would come.
    RenderService *service = RenderService::instance();
    if (!service || !PdfDocument::instance().page(scene.pageNumber)) {
        return false;
    }
    QEventLoop loop;
    // Queued, so that it runs after the slide has taken the picture of the same delivery.
    QObject::connect(
        service, &RenderService::rendered, &loop,
        [&](const RenderRequest &request) {
            if (request.owner == &scene) {
                loop.quit();
            }
        },
        Qt::QueuedConnection);
    QTimer::singleShot(AuthoringPictures::SlideRenderTimeout, &loop, &QEventLoop::quit);
    scene.renderSlide();
    const QRectF cut = scene.sceneRect();
    if (cut.width() >= 1 && cut.height() >= 1 && cut.width() <= PresentationScene::MaxCutSide
        && cut.height() <= PresentationScene::MaxCutSide && scene.pageItem->pixmap().isNull()) {
        loop.exec();
    }
    if (scene.pageItem->pixmap().isNull()) {
        scene.releasePicture();
        return false;
    }
    return true;
}

} // namespace

AuthoringPictures::AuthoringPictures(BookCheck *check, double zoom, int dpi)
    : check(check), zoom(zoom), dpi(dpi)
{
}

QString AuthoringPictures::pageFileName(int page, double zoom, int dpi)
{
    return QStringLiteral("page-%1-z%2-%3dpi.png")
        .arg(page, 3, 10, QLatin1Char('0'))
        .arg(QString::number(zoom))
        .arg(dpi);
}

QString AuthoringPictures::slideFileName(int index, int repeat)
{
    const QString number = QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
    return repeat < 2 ? QStringLiteral("slide-%1.png").arg(number)
                      : QStringLiteral("slide-%1-%2.png").arg(number).arg(repeat);
}

bool AuthoringPictures::write(const QString &folder, const QList<int> &pages, QString *error)
{
    if (check->book.pageCount < 0) {
        *error = QStringLiteral("PDF açılmadığı için resim yapılamıyor.");
        return false;
    }
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("%1 klasörü oluşturulamıyor.").arg(folder);
        return false;
    }
    useDesignScreen();
    return writePages(folder, pages, error) && writeSlides(folder, error);
}

bool AuthoringPictures::writePages(const QString &folder, const QList<int> &pages, QString *error)
{
    const int count = check->book.pageCount;
    QList<int> wanted = pages;
    if (wanted.isEmpty()) {
        for (int i = 0; i < count; ++i) {
            wanted.append(i);
        }
    }
    // The pages are the viewer's own page scenes on a book view whose screen has the pictures'
    // resolution, at the pictures' zoom, filled by the viewer's own loader: each button, curtain
    // and cover lands and stacks on the picture as the viewer shows it on such a screen, curtains
    // closed over what they cover.
    PdfView view(nullptr);
    view.screenDpiX = dpi;
    view.screenDpiY = dpi;
    for (const int page : qAsConst(wanted)) {
        if (page < 0 || page >= count) {
            check->add(Finding::Warning, QStringLiteral("draw-page-outside"), QString(), QString(),
                       QString(),
                       QStringLiteral("--pages: kitapta %1 numaralı sayfa yok (sayfalar 0 ile %2 "
                                      "arasında); resmi yapılmadı.")
                           .arg(page)
                           .arg(count - 1));
            continue;
        }
        auto *scene = new PageScene(page, &view);
        scene->zoomFactor = zoom;
        view.scenes.append(scene);
    }
    BookContentLoader::load(&view);

    for (Scene *item : qAsConst(view.scenes)) {
        auto *scene = static_cast<PageScene *>(item);
        const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(scene->pageIndex);
        const QImage picture = page ? renderPage(*page, zoom * dpi, zoom * dpi) : QImage();
        if (picture.isNull()) {
            *error = QStringLiteral("%1. sayfanın resmi yapılamadı (çok büyük ya da "
                                    "çizilemiyor); daha küçük --zoom ya da --dpi deneyin.")
                         .arg(scene->pageIndex);
            return false;
        }
        // One page's picture at a time, given back once drawn, so a long book costs one page.
        const QRectF all(picture.rect());
        scene->setSceneRect(all);
        scene->setPicture(picture, zoom);
        QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene->render(&painter, all, all);
        scene->releasePicture();
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (const CheckedGroup *group =
                groupNamed(check->book.groups, PageGroup::name(scene->pageIndex))) {
            drawContent(painter, *group);
        }
        painter.end();
        if (!save(image, QDir(folder).filePath(pageFileName(scene->pageIndex, zoom, dpi)), error)) {
            return false;
        }
    }
    return true;
}

void AuthoringPictures::drawContent(QPainter &painter, const CheckedGroup &group) const
{
    const PageGroup::Scale scale =
        PageGroup::scale(zoom, dpi, dpi, group.zoomFactor, group.dpiX, group.dpiY);
    // A finding on the group itself (its zoom or resolutions) frames the whole page.
    if (check->hasFinding(group.name, QString())) {
        painter.setPen(QPen(ProblemColor, 8));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRectF(4, 4, painter.device()->width() - 8, painter.device()->height() - 8));
    }
    // Over the white of the closed curtains and the covers: what each of them is.
    for (const CheckedRegion &region : group.covers) {
        hatch(painter, scale.rect(region.rect), true);
    }
    for (const CheckedRegion &region : group.curtains) {
        hatch(painter, scale.rect(region.rect), false);
    }
    for (const QList<CheckedRegion> *regions : {&group.curtains, &group.covers}) {
        for (const CheckedRegion &region : *regions) {
            if (check->hasFinding(group.name, region.entry)) {
                painter.setPen(QPen(ProblemColor, 3));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(scale.rect(region.rect));
            }
        }
    }
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const CheckedQuestion &question : group.questions) {
        const QRectF rect = scale.rect(question.region.rect);
        const QColor color =
            check->hasFinding(group.name, question.region.entry) ? ProblemColor : QuestionColor;
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        // The index in a filled tab just inside the region's top-left corner.
        const QString label = QString::number(question.index);
        const QRectF tab(rect.topLeft(),
                         QSizeF(metrics.horizontalAdvance(label) + 8, metrics.height() + 2));
        painter.fillRect(tab, color);
        painter.setPen(Qt::white);
        painter.drawText(tab, Qt::AlignCenter, label);
    }
}

void AuthoringPictures::hatch(QPainter &painter, const QRectF &rect, bool cover)
{
    const QColor color = cover ? CoverColor : CurtainColor;
    QColor fill = color;
    fill.setAlpha(60);
    painter.fillRect(rect, fill);
    painter.fillRect(rect, QBrush(color, cover ? Qt::DiagCrossPattern : Qt::BDiagPattern));
    painter.setPen(QPen(color, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

bool AuthoringPictures::writeSlides(const QString &folder, QString *error)
{
    const QSize screen(SlideScreenWidth, SlideScreenHeight);
    BookSettings settings;
    const QVector<QuestionSlides::Entry> slides = QuestionSlides::read(settings);
    for (const QuestionSlides::Entry &slide : slides) {
        const CheckedGroup *group = groupNamed(check->book.groups, slide.group);
        const QString entry =
            BookCheck::entryName(QLatin1String(BookKey::QuestionItem), slide.entry);
        const CheckedQuestion *question = nullptr;
        for (const CheckedQuestion &q : group ? group->questions : QList<CheckedQuestion>()) {
            if (q.region.entry == entry) {
                question = &q;
            }
        }
        if (!question) {
            continue;
        }
        const QRectF &region = question->region.rect;
        const double u = PresentationScene::slideScale(region.size(), screen);
        if (u <= 0.1) {
            check->add(Finding::Warning, QStringLiteral("slide-scale-floor"), group->name, entry,
                       QLatin1String(BookKey::Rect),
                       QStringLiteral("Soru bölgesi bir slayta sığmayacak kadar büyük: 1920 × 1080 "
                                      "ekranda slayt en küçük ölçekte (0.1) kesilir, bulanık "
                                      "görünür ve ekrandan taşabilir. Bölgeyi küçültün ya da "
                                      "birkaç soruya bölün."));
        }
        // The viewer's own slide of the question, filled as the presentation fills it: the
        // page of its pageNumber, a group without its zoom or resolution falling back as the
        // presentation's does, and the curtains that lie wholly inside the region, closed.
        PresentationScene scene(slide.index, nullptr);
        scene.pageNumber = question->pageNumber;
        scene.sourceZoomFactor = group->zoomFactor > 0 ? group->zoomFactor : 1.0;
        scene.sourceDpiX = group->dpiX > 0 ? group->dpiX : dpi;
        scene.sourceDpiY = group->dpiY > 0 ? group->dpiY : dpi;
        scene.region = region;
        for (const CheckedRegion &curtain : group->curtains) {
            if (region.contains(curtain.rect)) {
                scene.addCurtain(curtain.rect);
            }
        }
        if (!renderSlide(scene)) {
            continue;
        }
        const QRectF all = scene.sceneRect();
        QImage image(all.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), all);
        scene.releasePicture();
        // Over the closed curtains: that they are curtains.
        const QRect cut = PresentationScene::cutRect(region, u);
        for (const QRectF &r : qAsConst(scene.curtainRects)) {
            hatch(painter,
                  QRectF(u * r.x() - cut.x(), u * r.y() - cut.y(), u * r.width(), u * r.height()),
                  false);
        }
        painter.end();
        if (!save(image, QDir(folder).filePath(slideFileName(slide.index, slide.repeat)), error)) {
            return false;
        }
        if (question->chain.contains(CheckedQuestion::AnswerTick)
            && !save(answerPicture(question->answer),
                     QDir(folder).filePath(answerFileName(slide.index, slide.repeat)), error)) {
            return false;
        }
    }
    return true;
}

QString AuthoringPictures::answerFileName(int index, int repeat)
{
    QString name = slideFileName(index, repeat);
    return name.insert(name.size() - 4, QLatin1String("-answer"));
}

QImage AuthoringPictures::answerPicture(const QString &answer)
{
    // The viewer's own answer display on a design screen, sized and laid out by it: its letters
    // wrapped, shrunk and cut as the teacher will see them, on its band. The display stands at the
    // top right of the screen; the picture is the display alone, framed in red when the answer
    // does not fit.
    useDesignScreen();
    QWidget screen;
    screen.resize(SlideScreenWidth, SlideScreenHeight);
    AnswerBox display(&screen);
    display.setAnswer(answer);
    QImage image(display.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    display.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QPainter painter(&image);
    painter.setPen(QPen(layOutAnswer(answer).fits ? QColor(180, 180, 180) : ProblemColor, 2));
    painter.drawRect(QRectF(image.rect()).adjusted(1, 1, -1, -1));
    painter.end();
    return image;
}

bool AuthoringPictures::save(const QImage &image, const QString &path, QString *error)
{
    if (!image.save(path, "PNG")) {
        *error = QStringLiteral("%1 yazılamıyor.").arg(path);
        return false;
    }
    return true;
}
