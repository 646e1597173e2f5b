// Slides, each beside what poppler alone needs for the same picture: showing the slide of a small
// and of a large question region (render of the cut rectangle, picture, tool box, announcement)
// against a bare render of the same rectangle at the same resolution, in time and in peak memory.

#include "benchtable.h"

#include "base/booksettings.h"
#include "content/answerbox.h"
#include "content/toolbox.h"
#include "display/pdfdocument.h"
#include "display/renderservice.h"
#include "presentation/presentationscene.h"
#include "presentation/presentationview.h"

#include <poppler-qt5.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

constexpr double RatioTarget = 1.2;
constexpr int Runs = 9;

Figure failure(const QString &name, const QString &why)
{
    return {name, why, QString(), false};
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Growth of the peak resident size while f runs, in kB. Freed memory goes back to the system first,
// so that what f allocates shows instead of being taken from earlier runs' leftovers.
long peakGrowthKb(const std::function<void()> &f)
{
    malloc_trim(0);
    const long before = Bench::residentKb();
    if (!resetPeak()) {
        return -1;
    }
    f();
    return Bench::peakResidentKb() - before;
}

Figure ratio(const QString &name, double program, double bare, const QString &value)
{
    Figure figure;
    figure.name = name;
    const double r = bare > 0 ? program / bare : 0;
    figure.value = QStringLiteral("%1 (%2)").arg(r, 0, 'f', 3).arg(value);
    figure.target = QStringLiteral("ratio <= %1").arg(RatioTarget, 0, 'f', 2);
    figure.ok = r >= 0 && r <= RatioTarget;
    return figure;
}

QList<Figure> run()
{
    QTemporaryDir folder;
    if (!folder.isValid() || !Bench::makeBook(folder.path())) {
        return {failure(QStringLiteral("slides"), QStringLiteral("could not make the book"))};
    }
    const QString ini = folder.filePath(QStringLiteral("data/data.ini"));
    QString pdfName;
    {
        BookSettings settings(ini);
        pdfName = settings.value(QStringLiteral("Info/pdfName")).toString();
    }
    const QString pdfPath = folder.filePath(QStringLiteral("data/") + pdfName);

    // A book of two questions on the sample book's second page, authored at zoom 2 and 96 dpi on
    // an A4 page (1587 × 2245 units): a small exercise and one filling most of the page.
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.remove(QString());
        settings.setValue(QStringLiteral("Info/pdfName"), pdfName);
        settings.beginGroup(QStringLiteral("Page1"));
        settings.setValue(QStringLiteral("zoomFactor"), 2.0);
        settings.setValue(QStringLiteral("dpiX"), 96);
        settings.setValue(QStringLiteral("dpiY"), 96);
        settings.beginWriteArray(QStringLiteral("questionItem"));
        const QRectF regions[] = {QRectF(150, 400, 300, 150), QRectF(80, 120, 1400, 2000)};
        for (int i = 0; i < 2; ++i) {
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("index"), i);
            settings.setValue(QStringLiteral("pageNumber"), 1);
            settings.setValue(QStringLiteral("rect"), regions[i]);
            settings.setValue(QStringLiteral("answer"), QStringLiteral("42"));
        }
        settings.endArray();
        settings.endGroup();
        settings.sync();
    }

    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QList<Figure> figures;
    PdfDocument &document = PdfDocument::instance();
    std::unique_ptr<Poppler::Document> bare(
        Poppler::Document::load(pdfPath, Bench::bookPassword().toLatin1(), QByteArray()));
    if (!document.load(pdfPath, Bench::bookPassword().toLatin1()) || !bare || bare->isLocked()) {
        QDir::setCurrent(previous);
        return {failure(QStringLiteral("slides"), QStringLiteral("could not open the book"))};
    }
    bare->setRenderHint(Poppler::Document::Antialiasing, true);
    bare->setRenderHint(Poppler::Document::TextAntialiasing, true);

    QWidget window;
    window.resize(QGuiApplication::primaryScreen()->geometry().size());
    new AnswerBox(&window);
    new Toolbox(&window);
    auto *view = new PresentationView(&window);
    view->resize(window.size());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();

    // The picture comes from the render workers: a slide counts as shown once it is there.
    const auto show = [view](int slide) {
        view->goToPage(slide);
        while (view->slideAt(slide)->pageItem->pixmap().isNull()
               && !RenderService::instance()->isIdle()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
    };
    const char *const names[] = {"small", "large"};
    for (int slide = 0; slide < 2 && slide < view->sceneCount; ++slide) {
        PresentationScene *scene = view->slideAt(slide);
        const double u = scene->slideScale();
        const QRect cut = PresentationScene::cutRect(scene->region, u);
        const double xres = u * scene->sourceZoomFactor * scene->sourceDpiX;
        const double yres = u * scene->sourceZoomFactor * scene->sourceDpiY;
        const auto renderBare = [&] {
            std::unique_ptr<Poppler::Page> page(bare->page(1));
            QImage image =
                page->renderToImage(xres, yres, cut.x(), cut.y(), cut.width(), cut.height());
            return image;
        };
        const QString name = QStringLiteral("slide of a %1 region (%2 x %3 px at u = %4, %5 x %6 "
                                            "screen)")
                                 .arg(QLatin1String(names[slide]))
                                 .arg(cut.width())
                                 .arg(cut.height())
                                 .arg(u)
                                 .arg(screen.width())
                                 .arg(screen.height());

        std::vector<double> programTimes, bareTimes;
        QElapsedTimer timer;
        for (int i = 0; i < Runs; ++i) {
            // From a settled screen: the other slide's render must not still run beside the timed one.
            show(1 - slide);
            timer.start();
            show(slide);
            programTimes.push_back(double(timer.nsecsElapsed()));
            timer.start();
            const QImage image = renderBare();
            bareTimes.push_back(double(timer.nsecsElapsed()));
        }
        if (view->currentIndex != slide || scene->pageItem->pixmap().size() != cut.size()) {
            figures << failure(name, QStringLiteral("slide not shown"));
            continue;
        }
        const double programNs = Bench::median(programTimes);
        const double bareNs = Bench::median(bareTimes);
        figures << ratio(QStringLiteral("time, ") + name, programNs, bareNs,
                         QStringLiteral("%1 vs %2 bare")
                             .arg(Bench::formatMs(programNs), Bench::formatMs(bareNs)));

        // Peak memory of one visit from another slide whose picture is already given back; the
        // picture stays on screen afterwards as the bare image stays alive until the peak is read.
        view->goToPage(1 - slide);
        view->slideAt(1 - slide)->releasePicture();
        const long programKb = peakGrowthKb([&] { show(slide); });
        view->goToPage(1 - slide);
        view->slideAt(1 - slide)->releasePicture();
        QImage kept;
        const long bareKb = peakGrowthKb([&] { kept = renderBare(); });
        kept = QImage();
        const double pictureKb = cut.width() * double(cut.height()) * 4 / 1024;
        if (programKb < 0 || bareKb < 0) {
            figures << failure(QStringLiteral("peak memory, ") + name,
                               QStringLiteral("peak not measurable"));
            continue;
        }
        // The bare render needs at least its picture; a smaller growth is the allocator reusing
        // freed memory, so the picture's size is the reference then.
        figures << ratio(QStringLiteral("peak memory, ") + name, double(programKb),
                         std::max(double(bareKb), pictureKb),
                         QStringLiteral("%1 kB vs %2 kB bare; picture %3 kB")
                             .arg(programKb)
                             .arg(bareKb)
                             .arg(pictureKb, 0, 'f', 0));
    }

    // For comparison, what rendering the whole page at the small slide's scale and cutting the
    // region from it would take: the way slides are not shown.
    if (PresentationScene *scene = view->slideAt(0)) {
        view->goToPage(1);
        const double u = scene->slideScale();
        const long wholeKb = peakGrowthKb([&] {
            std::unique_ptr<Poppler::Page> page(bare->page(1));
            const QImage whole =
                page->renderToImage(u * scene->sourceZoomFactor * scene->sourceDpiX,
                                    u * scene->sourceZoomFactor * scene->sourceDpiY);
        });
        figures << Figure{QStringLiteral("reference: peak memory of the whole page at the small "
                                         "slide's scale"),
                          QStringLiteral("%1 kB").arg(wholeKb), QStringLiteral("none"), true};
    }
    QDir::setCurrent(previous);
    return figures;
}

const BenchRegistration registration("slides", &run);

} // namespace
