// boardbook-test: sanitized
// The slides: which questions of the book file become slides and in which order, the slide scale,
// what a slide shows and announces, zoom across slides, the tool box and answer on screen, and the
// slide drawings through their file, also from another screen and for repeated question indexes.

#include "../display/pdffixture.h"

#include "annotation/addcommand.h"
#include "base/screenscale.h"
#include "content/answerbox.h"
#include "content/bookcontentloader.h"
#include "content/editorcurtainitem.h"
#include "content/toolbox.h"
#include "content/zoombutton.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "presentation/presentationscene.h"
#include "presentation/presentationview.h"

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// The tests run on a small book written to a temporary directory, which becomes the current one
// because the views read and write by relative paths such as user/presentation.ini. A
// PresentationView loads its slides and the stored drawings when it is constructed, so files have
// to be in place before one is made. init() builds window, answer box, tool box and view anew for
// each test and data row.
class TestPresentationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void slideScale_data();
    void slideScale();
    void slidesInIndexOrder();
    void zoomButtonsOpenTheirOwnSlide();
    void renderOnlyTheCut_data();
    void renderOnlyTheCut();
    void goToPageShowsAndAnnounces();
    void zoomStaysAcrossSlides();
    void pinchZoomsTheSlide();
    void toolboxAndAnswerOnScreen();
    void repeatedIndexesKeepTheirDrawings();
    void drawingsFromAnotherScreen_data();
    void drawingsFromAnotherScreen();

private:
    // Deleted with the test object, after cleanupTestCase() has made another directory the current
    // one.
    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<QWidget> window;
    // These three belong to the window as its children. They are valid from init() to cleanup()
    // and must not be deleted by a test.
    AnswerBox *box = nullptr;
    Toolbox *toolbox = nullptr;
    PresentationView *view = nullptr;
};

namespace {

// Questions of index 0, 2, 2 and 5 (a repeat and gaps) in groups listed out of page order, an entry
// of size 0 and a question array in a group that is no page.
const char bookFile[] = "[Info]\n"
                        "pdfName=book.pdf\n"
                        "questionItem\\size=1\n"
                        "questionItem\\1\\index=1\n"
                        "questionItem\\1\\rect=@Rect(0 0 10 10)\n"
                        "[Page12]\n"
                        "zoomFactor=1\n"
                        "dpiX=72\n"
                        "dpiY=72\n"
                        "questionItem\\size=3\n"
                        "questionItem\\1\\pageNumber=1\n"
                        "questionItem\\1\\index=2\n"
                        "questionItem\\1\\rect=@Rect(50 30 100 80)\n"
                        "questionItem\\1\\answer=B\n"
                        "questionItem\\1\\url=https://example.org/soru\n"
                        "questionItem\\2\\pageNumber=1\n"
                        "questionItem\\2\\index=0\n"
                        "questionItem\\2\\rect=@Rect(200 200 100 100)\n"
                        "questionItem\\3\\pageNumber=1\n"
                        "questionItem\\3\\index=7\n"
                        "questionItem\\3\\rect=@Rect(5 5 0 0)\n"
                        "curtainItem\\size=2\n"
                        "curtainItem\\1\\rect=@Rect(50 30 100 80)\n"
                        "curtainItem\\2\\rect=@Rect(50 30 101 80)\n"
                        "[Page3]\n"
                        "questionItem\\size=1\n"
                        "questionItem\\1\\pageNumber=0\n"
                        "questionItem\\1\\index=2\n"
                        "questionItem\\1\\rect=@Rect(20 20 100 100)\n"
                        "[TocPage]\n"
                        "zoomFactor=1\n"
                        "dpiX=72\n"
                        "dpiY=72\n"
                        "questionItem\\size=1\n"
                        "questionItem\\1\\pageNumber=2\n"
                        "questionItem\\1\\index=5\n"
                        "questionItem\\1\\rect=@Rect(30 30 500 700)\n";

QSize screenSize()
{
    return ScreenScale::screenSize();
}

// Adds the rectangle by a command on the undo stack instead of directly. QUndoStack::push() runs
// the command at once, so the rectangle counts as a drawing when the function returns.
QGraphicsRectItem *addRect(Scene *scene, const QRectF &rect)
{
    auto *item = new QGraphicsRectItem(rect);
    scene->undoStack->push(new AddCommand(item, scene));
    return item;
}

// Compares the exact item type, so a class with a type of its own is passed over. Slide 2 relies
// on this: it has a curtain, yet repeatedIndexesKeepTheirDrawings() expects just the drawn
// rectangle from it.
QList<QRectF> rectsOf(const Scene *scene)
{
    QList<QRectF> rects;
    for (const QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (item->type() == QGraphicsRectItem::Type) {
            rects.append(static_cast<const QGraphicsRectItem *>(item)->rect());
        }
    }
    return rects;
}

} // namespace

void TestPresentationView::initTestCase()
{
    // Resources linked in from a static library are not registered by themselves, so this is done
    // by hand before widgets are made.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("data/book.pdf")), 3));
    QFile ini(dir.filePath(QStringLiteral("data/data.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(bookFile);
    ini.close();
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("data/book.pdf")), {}));
    originalDir = QDir::currentPath();
    // Comes last, as the steps above use full paths; from here on relative paths lead into the
    // temporary directory.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestPresentationView::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

// Drawings left by an earlier test are removed before the new view is constructed, because it
// would read them in.
void TestPresentationView::init()
{
    QDir(QStringLiteral("user")).removeRecursively();
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    box = new AnswerBox(window.get());
    toolbox = new Toolbox(window.get());
    view = new PresentationView(window.get());
    // Lower than the window by 80 pixels. The tool box position and the centre of the pinch in the
    // tests follow from this size.
    view->setGeometry(0, 0, 800, 520);
}

void TestPresentationView::cleanup()
{
    window.reset();
}

// The rows follow one rule: the scale starts at 5 and goes down by tenths until both sides of the
// enlarged region are below 92 % of the screen, but not below 0.1.
void TestPresentationView::slideScale_data()
{
    QTest::addColumn<QSizeF>("region");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");

    // 92 % of this screen is 1766.4 by 993.6, the two limits that the rows below are measured
    // against.
    const QSize board(1920, 1080);
    QTest::newRow("small region keeps 5") << QSizeF(300, 150) << board << 5.0;
    // At 2.5 the height would be 1000, above 993.6; at 2.4 it is 960 and the width 1440, so both
    // fit.
    QTest::newRow("height decides at 2.4") << QSizeF(600, 400) << board << 2.4;
    // At 1.0 the width of 1900 is above 1766.4; at 0.9 it is 1710.
    QTest::newRow("width decides") << QSizeF(1900, 100) << board << 0.9;
    QTest::newRow("just below 92 % at 1.0") << QSizeF(100, 993) << board << 1.0;
    QTest::newRow("exactly 92 % steps down") << QSizeF(100, 993.6) << board << 0.9;
    // Even at 0.1 the height is 1080 and does not fit, so this row reaches the lower end of the
    // scale.
    QTest::newRow("ten screens tall keeps 0.1") << QSizeF(100, 10800) << board << 0.1;
    QTest::newRow("empty region keeps 5") << QSizeF(0, 0) << board << 5.0;
    QTest::newRow("screen without pixels") << QSizeF(300, 150) << QSize(0, 0) << 1.0;
}

void TestPresentationView::slideScale()
{
    QFETCH(QSizeF, region);
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    // Exactly the tenth, not a value that drifted on its way down.
    const double u = PresentationScene::slideScale(region, screen);
    // Compared with == because QCOMPARE lets doubles differ slightly and would hide a drift.
    // Seventeen digits in the message are enough to tell any two doubles apart.
    QVERIFY2(u == scale, qPrintable(QString::number(u, 'g', 17)));
    // The row with the empty screen has the same region but the scale 1, so it is kept out by the
    // screen's width. For the other one 300 x 150 times 5 is 1500 x 750.
    if (region == QSizeF(300, 150) && screen.width() > 0) {
        QCOMPARE(PresentationScene::cutRect(QRectF(QPointF(), region), u).size(), QSize(1500, 750));
    }
    if (region == QSizeF(600, 400)) {
        QCOMPARE(PresentationScene::cutRect(QRectF(QPointF(), region), u).size(), QSize(1440, 960));
    }
}

// The six entries of the book file give four slides: the one in Info is on no page and the one
// with index 7 has no size. Slides are sorted by question index, not by their place in the file.
void TestPresentationView::slidesInIndexOrder()
{
    QCOMPARE(view->sceneCount, 4);
    // Constructing the view puts no slide on screen; until goToPage() there is neither a current
    // index nor a scene.
    QCOMPARE(view->currentIndex, -1);
    QVERIFY(!view->scene());
    QList<int> indexes;
    QStringList groups;
    QList<int> pages;
    for (int i = 0; i < view->sceneCount; ++i) {
        // On a slide, pageIndex holds the index of the question, and pageNumber the page of the
        // PDF it is cut from.
        indexes << view->slideAt(i)->pageIndex;
        groups << view->slideAt(i)->groupName;
        pages << view->slideAt(i)->pageNumber;
        QCOMPARE(view->slideAt(i)->zoomFactor, 1.0);
    }
    // Equal indexes in the file's page order: Page3 before Page12, whatever order the groups have.
    QCOMPARE(indexes, (QList<int>{0, 2, 2, 5}));
    // The group name is made from the question index. The second slide of index 2 gets the ending
    // -2, without which both would share one group in the drawings file.
    QCOMPARE(groups, (QStringList{"Page0", "Page2", "Page2-2", "Page5"}));
    QCOMPARE(pages, (QList<int>{1, 0, 1, 2}));

    // Only the curtain that lies wholly inside the region; one unit out is shown on no slide.
    QCOMPARE(view->slideAt(2)->curtainRects, (QList<QRectF>{QRectF(50, 30, 100, 80)}));
    QCOMPARE(view->slideAt(2)->curtainItems.size(), 1);
    // Slide 0 comes from the same group as slide 2, so it had the same curtains to choose from,
    // but they lie outside its region.
    QVERIFY(view->slideAt(0)->curtainRects.isEmpty());

    PresentationScene *withLinks = view->slideAt(2);
    QCOMPARE(withLinks->answerText, QStringLiteral("B"));
    QCOMPARE(withLinks->links.value(Media::Url), QUrl(QStringLiteral("https://example.org/soru")));
    // The list has a place for each kind of link, also for those the question does not have, so it
    // can be indexed by kind.
    QCOMPARE(withLinks->links.size(), int(Media::Count));

    // A group without its zoom and resolution reads as zoom 1 at the screen's resolution.
    PresentationScene *fallback = view->slideAt(1);
    QCOMPARE(fallback->sourceZoomFactor, 1.0);
    QCOMPARE(fallback->sourceDpiX, view->screenDpiX);
    QCOMPARE(fallback->sourceDpiY, view->screenDpiY);
    QCOMPARE(view->slideAt(3)->sourceDpiX, 72);
}

// The book and the slides are loaded separately from the same file and have to number the slides
// alike, since a zoom button carries just the number. A difference in sorting or in skipped
// entries would open the wrong slide.
void TestPresentationView::zoomButtonsOpenTheirOwnSlide()
{
    View book(nullptr);
    for (int page : {3, 12}) {
        book.scenes.append(new Scene(page, &book));
    }
    // Set by hand because the scenes are appended directly. Only pages 3 and 12 exist here, so the
    // question of the TocPage group adds no button to the expected ones.
    book.sceneCount = 2;
    BookContentLoader::load(&book, QStringLiteral("data/data.ini"));

    // Keyed by book page and question index; the two questions of index 2 are told apart.
    QMap<QPair<int, int>, int> slides;
    for (const Scene *scene : qAsConst(book.scenes)) {
        for (QGraphicsItem *item : scene->items()) {
            if (item->type() == ZoomButton::Type) {
                auto *button = static_cast<ZoomButton *>(item);
                slides.insert({scene->pageIndex, button->questionIndex}, button->slide);
            }
        }
    }
    const QMap<QPair<int, int>, int> expected{{{12, 0}, 0}, {{3, 2}, 1}, {{12, 2}, 2}};
    QCOMPARE(slides, expected);
    // The check from the other side: the slide under the button's number has the question index
    // that the button has.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(view->slideAt(it.value())->pageIndex, it.key().second);
    }

    // Sent to the scene directly, so no view has to be on screen. Page 3 has one question, hence
    // one signal, and its number is 1 because question 0 of page 12 comes first.
    QSignalSpy asked(&book, &View::questionChanged);
    for (QGraphicsItem *item : book.scenes.at(0)->items()) {
        if (item->type() == ZoomButton::Type) {
            QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
            press.setButton(Qt::LeftButton);
            book.scenes.at(0)->sendEvent(item, &press);
        }
    }
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toInt(), 1);
}

// The numbers are places in the order that slidesInIndexOrder() checks. Slide 2 is 100 x 80 and
// has a curtain, slide 3 is 500 x 700 and has none.
void TestPresentationView::renderOnlyTheCut_data()
{
    QTest::addColumn<int>("slide");
    QTest::newRow("small region, with a curtain") << 2;
    QTest::newRow("large region") << 3;
}

void TestPresentationView::renderOnlyTheCut()
{
    QFETCH(int, slide);
    PresentationScene *scene = view->slideAt(slide);
    const double u = scene->slideScale();
    // The expected scale is worked out for the screen at hand, so the test does not depend on one
    // screen size.
    QCOMPARE(u, PresentationScene::slideScale(scene->region.size(), screenSize()));
    view->goToPage(slide);

    const QRect cut = PresentationScene::cutRect(scene->region, u);
    // The slide's scene begins at the corner of the cut: its origin is the top left of the region,
    // not of the page.
    QCOMPARE(scene->sceneRect(), QRectF(0, 0, cut.width(), cut.height()));
    QCOMPARE(scene->pageItem->pos(), QPointF(0, 0));
    QCOMPARE(scene->pageItem->zValue(), 0.0);

    // The cut alone gives exactly the pixels of the same cut of the whole enlarged page.
    const std::unique_ptr<PdfPage> page = PdfDocument::instance().page(scene->pageNumber);
    // With the scale 5, slide 2 is rendered at 5 * 1 * 72 = 360 dots per inch.
    const double xres = u * scene->sourceZoomFactor * scene->sourceDpiX;
    const double yres = u * scene->sourceZoomFactor * scene->sourceDpiY;
    const QImage whole = page->renderToImage(xres, yres);
    const QImage part = page->renderToImage(xres, yres, 0, cut);
    QCOMPARE(part, whole.copy(cut));
    // The picture comes from the render workers.
    QTRY_VERIFY(!scene->pageItem->pixmap().isNull());
    // Brought to one format first, because a pixmap may hold its pixels in another one, and images
    // of different formats do not compare as equal.
    QCOMPARE(scene->pageItem->pixmap().toImage().convertToFormat(part.format()), part);

    // Curtains are stored in page units and shown in scene units: enlarged, then moved by the
    // corner of the cut. At scale 5 with the cut beginning at 250, 150, the curtain (50, 30, 100,
    // 80) lies at (0, 0, 500, 400).
    for (int i = 0; i < scene->curtainItems.size(); ++i) {
        const QRectF r = scene->curtainRects.at(i);
        QCOMPARE(scene->curtainItems.at(i)->rect(),
                 QRectF(u * r.x() - cut.x(), u * r.y() - cut.y(), u * r.width(), u * r.height()));
    }
}

void TestPresentationView::goToPageShowsAndAnnounces()
{
    QSignalSpy announced(view, &View::pageChanged);
    // Set on the view before a slide is shown; goToPage() has to hand the tool on to the slide.
    view->toolMode = Tool::Line;
    view->goToPage(1);
    QCOMPARE(view->currentScene(), view->slideAt(1));
    QCOMPARE(view->scene(), static_cast<QGraphicsScene *>(view->slideAt(1)));
    QCOMPARE(view->slideAt(1)->toolMode, Tool::Line);
    // A slide without answer and links gets only the two tools.
    QVERIFY(!toolbox->answerToggleButton);
    QVERIFY(toolbox->drawToolButton && toolbox->eraserToolButton);

    // Slide 2 has an answer and a web link, so the tool box gains buttons that it did not have for
    // slide 1.
    view->nextPage();
    QCOMPARE(view->currentIndex, 2);
    QVERIFY(toolbox->answerToggleButton);
    QVERIFY(toolbox->urlLinkButton);
    // The slide on screen again: rendered and announced again.
    view->goToPage(2);
    QCOMPARE(announced.count(), 3);
    // The signal carries the page of the PDF, not the number of the slide: slide 1 is on page 0
    // and slide 2 on page 1.
    QCOMPARE(announced.at(0).at(0).toInt(), 0);
    QCOMPARE(announced.at(2).at(0).toInt(), 1);

    // Numbers outside 0 to 3 are ignored and not announced, and so are the steps past the last and
    // the first slide below.
    for (int outside : {4, -1}) {
        view->goToPage(outside);
    }
    view->goToPage(3);
    view->nextPage();
    QCOMPARE(view->currentIndex, 3);
    view->goToPage(0);
    view->previousPage();
    QCOMPARE(view->currentIndex, 0);
    // Three from above, one for slide 3 and one for slide 0; the four refused steps added none.
    QCOMPARE(announced.count(), 5);
}

void TestPresentationView::zoomStaysAcrossSlides()
{
    // Without a slide the zoom buttons do nothing.
    view->zoomIn();
    QCOMPARE(view->transform(), QTransform());
    // The zoom belongs to the view and not to the slide: two steps of 1.1 make 1.21, the next
    // slide is shown with it, and one step back gives 1.1.
    view->goToPage(0);
    view->zoomIn();
    view->zoomIn();
    view->nextPage();
    QCOMPARE(view->transform().m11(), 1.21);
    QCOMPARE(view->transform().m22(), 1.21);
    view->zoomOut();
    QCOMPARE(view->transform().m11(), 1.1);
}

void TestPresentationView::pinchZoomsTheSlide()
{
    // Two fingers spread to twice their distance: the slide's transform doubles, once the fingers
    // lift; pinched together it stays at the slide's own size.
    QTouchDevice *device = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    view->goToPage(0);
    // A graphics view gets its touches through its viewport, so the events are sent there.
    QWidget *viewport = view->viewport();
    const auto pinch = [&](int from, int to) {
        const QPoint centre(400, 260);
        QTest::touchEvent(viewport, device)
            .press(0, centre - QPoint(from, 0), viewport)
            .press(1, centre + QPoint(from, 0), viewport);
        QTest::touchEvent(viewport, device)
            .move(0, centre - QPoint(to, 0), viewport)
            .move(1, centre + QPoint(to, 0), viewport);
        QTest::touchEvent(viewport, device)
            .release(0, centre - QPoint(to, 0), viewport)
            .release(1, centre + QPoint(to, 0), viewport);
    };
    // From 100 to 200 pixels apart doubles the scale.
    pinch(50, 100);
    QVERIFY(qAbs(view->transform().m11() - 2.0) < 1e-9);
    QCOMPARE(view->transform().m11(), view->transform().m22());
    // Half the distance leads from 2.0 back to 1.0. The same pinch once more would give 0.5, but
    // the slide's own size is the lower limit.
    pinch(100, 50);
    QVERIFY(qAbs(view->transform().m11() - 1.0) < 1e-9);
    pinch(100, 50);
    QVERIFY(qAbs(view->transform().m11() - 1.0) < 1e-9);
}

void TestPresentationView::toolboxAndAnswerOnScreen()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    view->goToPage(2);
    QTRY_VERIFY(toolbox->isVisible());
    // Child widgets over the view, not windows of their own.
    QVERIFY(!toolbox->isWindow());
    QVERIFY(!box->isWindow());
    // The view is 800 x 520, so the place is (700, 232). It is waited for, as the tool box may be
    // moved after it is shown.
    QTRY_COMPARE(toolbox->pos(), QPoint(view->width() - 100, view->height() - 4 * 72));
    toolbox->answerToggleButton->click();
    QVERIFY(box->isVisible());
    // QRect::right() is the last column inside the rectangle, x + width - 1, hence the 1 taken off
    // the window's width as well.
    QCOMPARE(box->geometry().right(), window->width() - 1 - AnswerBox::RightMargin);

    // The answer box and the tool box are children of the window, not of the view, so they do not
    // vanish with it by themselves; the view has to hide them.
    view->hide();
    QVERIFY(box->isHidden());
    QVERIFY(toolbox->isHidden());
}

void TestPresentationView::repeatedIndexesKeepTheirDrawings()
{
    addRect(view->slideAt(1), QRectF(1, 2, 30, 40));
    addRect(view->slideAt(2), QRectF(5, 6, 70, 80));
    QVERIFY(view->writeAnnotations(QStringLiteral("user/presentation.ini")));

    QSettings file(QStringLiteral("user/presentation.ini"), QSettings::IniFormat);
    // Slides without a drawing get no group, so the file holds just the two that were drawn on.
    QCOMPARE(file.childGroups(), (QStringList{"Page2", "Page2-2"}));
    // The key pageNumber holds the question index here: slide 2 is on page 1 of the PDF, but 2 is
    // stored.
    QCOMPARE(file.value(QStringLiteral("Page2-2/pageNumber")).toInt(), 2);
    QCOMPARE(file.value(QStringLiteral("Page2/slideScale")).toDouble(),
             view->slideAt(1)->slideScale());

    // Constructed after the file is written, since the constructor reads it. Each rectangle has to
    // return to its own slide although both have the index 2.
    PresentationView again(window.get());
    QCOMPARE(rectsOf(again.slideAt(1)), (QList<QRectF>{QRectF(1, 2, 30, 40)}));
    QCOMPARE(rectsOf(again.slideAt(2)), (QList<QRectF>{QRectF(5, 6, 70, 80)}));
    QVERIFY(rectsOf(again.slideAt(0)).isEmpty());
}

void TestPresentationView::drawingsFromAnotherScreen_data()
{
    // The extra lines go into the group as they are and need their own line end. The factors tell
    // how the stored rectangle is changed in each direction.
    QTest::addColumn<QString>("extraKeys");
    QTest::addColumn<double>("xFactor");
    QTest::addColumn<double>("yFactor");

    // Slide 0 has the scale 5 on the test screen; the group was stored at twice the screen's
    // horizontal resolution.
    QTest::newRow("written at slide scale 10: half the size, resolution ignored")
        << QStringLiteral("slideScale=10\n") << 0.5 << 0.5;
    // Only the horizontal resolution differs from the screen's, so x goes from 100 to 50 and the
    // width from 300 to 150, while y stays 200 and the height 400.
    QTest::newRow("older file without a slide scale: as the stored resolution says")
        << QString() << 0.5 << 1.0;
}

void TestPresentationView::drawingsFromAnotherScreen()
{
    QFETCH(QString, extraKeys);
    QFETCH(double, xFactor);
    QFETCH(double, yFactor);
    // The factors in the table hold only for this scale. The region is 100 x 100, and its 500
    // pixels are below 92 % of the screen's height from 544 pixels on.
    QCOMPARE(view->slideAt(0)->slideScale(), 5.0);

    // init() has removed the directory, and QFile does not make one.
    QVERIFY(QDir().mkpath(QStringLiteral("user")));
    QFile file(QStringLiteral("user/presentation.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Page0]\npageNumber=0\nzoomFactor=1\ndpiX=%1\ndpiY=%2\n%3"
                              "rectItem\\size=1\nrectItem\\1\\rect=@Rect(100 200 300 400)\n")
                   .arg(2 * view->screenDpiX)
                   .arg(view->screenDpiY)
                   .arg(extraKeys)
                   .toUtf8());
    file.close();

    // The shared view was made before the file existed, so a second one has to read it. With the
    // scale 10 stored, 5 / 10 halves the rectangle to (50, 100, 150, 200).
    PresentationView reader(window.get());
    QCOMPARE(rectsOf(reader.slideAt(0)),
             (QList<QRectF>{QRectF(100 * xFactor, 200 * yFactor, 300 * xFactor, 400 * yFactor)}));
}

QTEST_MAIN(TestPresentationView)
#include "tst_presentationview.moc"
