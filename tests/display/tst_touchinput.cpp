// boardbook-test: sanitized
// Fingers and the stylus on a view: the one-finger swipe that turns the page, one finger drawing,
// the second finger taking back the first one's stroke, the pinch and the two-finger pan, palm
// rejection while a stylus is near, the stylus's eraser end, and a double tap on a teacher's link.

#include "pdffixture.h"
#include "plainview.h"

#include "annotation/fileitem.h"
#include "annotation/mediakind.h"
#include "annotation/scene.h"
#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"

#include <QDesktopServices>
#include <QGraphicsPathItem>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Sends made-up touch and tablet events to the viewport of a shown view, then checks what they
// leave behind: page index, scroll position, zoom, path items and undo steps. A QTest::touchEvent
// sequence is sent when its temporary dies at the end of the statement, so one statement is one
// event, and fingers that act together have to share it. Stylus proximity belongs to the whole
// application, not to one view, so it is cleared after every test. The swipe distances in the rows
// depend on this view size.
constexpr QSize ViewSize(800, 600);

// Strokes are counted by their exact item type, so other items on the page, such as a link, don't
// add to the number.
int pathItems(const Scene *scene)
{
    int count = 0;
    for (const QGraphicsItem *item : scene->items()) {
        count += item->type() == QGraphicsPathItem::Type;
    }
    return count;
}

void sendTablet(QWidget *viewport, QEvent::Type type, const QPointF &pos,
                QTabletEvent::PointerType pointer)
{
    // The button is the one whose state changes, so a move has none; buttons is the state after
    // the event, so a release has none left.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, pos, viewport->mapToGlobal(pos.toPoint()), QTabletEvent::Stylus,
                       pointer, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, 1, button, buttons);
    // sendEvent returns after the event has been handled, so the event may live on the stack and
    // callers can check the result straight away.
    QCoreApplication::sendEvent(viewport, &event);
}

// Qt reports proximity to the application object rather than to a widget, hence the receiver qApp.
void sendProximity(QEvent::Type type)
{
    QTabletEvent event(type, QPointF(), QPointF(), QTabletEvent::Stylus, QTabletEvent::Pen, 0, 0, 0,
                       0, 0, 0, Qt::NoModifier, 1, Qt::NoButton, Qt::NoButton);
    QCoreApplication::sendEvent(qApp, &event);
}

} // namespace

class TestTouchInput : public QObject
{
    Q_OBJECT

public slots:
    // Called by name through QDesktopServices in place of a browser. It stays out of the private
    // slots, which Qt Test takes for test functions.
    void openUrl(const QUrl &url) { opened.append(url); }

private slots:
    void initTestCase();
    void cleanup();
    void oneFinger_data();
    void oneFinger();
    void secondFingerTakesBackTheStroke();
    void pinch_data();
    void pinch();
    void twoFingersPan();
    void palmIgnoredWhileStylusNear();
    void stylusEraserEnd();
    void doubleTapOpensATeachersLink_data();
    void doubleTapOpensATeachersLink();

private:
    // One finger from `from` through the points of `path`, lifted at the last, `pause` ms before the
    // lift.
    void fingerDrag(QWidget *viewport, const QPoint &from, const QList<QPoint> &path,
                    int pause = 0);
    void showView(View &view);

    // Null until initTestCase registers it; every touch event of the class then uses this one
    // device.
    QTouchDevice *device = nullptr;
    QTemporaryDir dir;
    // The test object lives through all rows, so the link test empties this list before it counts.
    QList<QUrl> opened;
};

void TestTouchInput::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    device = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("two.pdf")), 2));
    // No book content or saved drawings in an empty working folder.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestTouchInput::cleanup()
{
    // Runs after each test and each data row, failed ones included. A palm test stopped halfway
    // would otherwise leave the stylus near, and the following tests' fingers would be ignored.
    sendProximity(QEvent::TabletLeaveProximity);
}

void TestTouchInput::showView(View &view)
{
    view.resize(ViewSize);
    view.show();
    // Showing a window is asynchronous; events are sent only after it has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

void TestTouchInput::fingerDrag(QWidget *viewport, const QPoint &from, const QList<QPoint> &path,
                                int pause)
{
    QTest::touchEvent(viewport, device).press(0, from, viewport);
    for (const QPoint &point : path) {
        QTest::touchEvent(viewport, device).move(0, point, viewport);
    }
    if (pause > 0) {
        // The finger rests at its last point while the event loop keeps running, which makes the
        // whole gesture slow without making it longer.
        QTest::qWait(pause);
    }
    // An empty path is a tap: no move is sent and the finger lifts where it went down.
    QTest::touchEvent(viewport, device).release(0, path.isEmpty() ? from : path.last(), viewport);
}

void TestTouchInput::oneFinger_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("largePage");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("strokes");
    // The view is 800 pixels wide: a swipe turns the page from 160 pixels on.
    QTest::newRow("swipe left under Arrow: next page")
        << int(Tool::Arrow) << false << QPoint(-300, 20) << 0 << 2 << 0;
    QTest::newRow("swipe right under Hand: previous page")
        << int(Tool::Hand) << false << QPoint(300, -20) << 0 << 0 << 0;
    // As long as the swipe that turns the page; only the 400 ms pause before the lift keeps it
    // from turning.
    QTest::newRow("slow swipe") << int(Tool::Arrow) << false << QPoint(-300, 0) << 400 << 1 << 0;
    // 150 pixels is just under the 160 needed.
    QTest::newRow("short swipe") << int(Tool::Arrow) << false << QPoint(-150, 0) << 0 << 1 << 0;
    // 200 pixels would be far enough, but 150 down for 200 across is too steep, while the first
    // row's 20 for 300 still passes.
    QTest::newRow("steep swipe") << int(Tool::Hand) << false << QPoint(-200, 150) << 0 << 1 << 0;
    QTest::newRow("zoomed-in page under Hand")
        << int(Tool::Hand) << true << QPoint(-300, 0) << 0 << 1 << 0;
    QTest::newRow("swipe under Draw draws")
        << int(Tool::Draw) << false << QPoint(-300, 0) << 0 << 1 << 1;
    QTest::newRow("tap under Draw: a dot")
        << int(Tool::Draw) << false << QPoint(0, 0) << 0 << 1 << 1;
}

void TestTouchInput::oneFinger()
{
    QFETCH(int, tool);
    QFETCH(bool, largePage);
    QFETCH(QPoint, offset);
    QFETCH(int, pause);
    QFETCH(int, page);
    QFETCH(int, strokes);
    // Three pages with the middle one shown leave room to turn either way.
    PlainView view(3, largePage ? QSizeF(3000, 3000) : QSizeF(500, 500));
    showView(view);
    view.goToPage(1);
    view.setTool(tool);
    view.horizontalScrollBar()->setValue(1000);
    const QPoint from(500, 300);
    QList<QPoint> path;
    // Multiplying before dividing makes the fourth point land exactly on the full offset: for
    // (-300, 20) the path runs from (425, 305) to (200, 320).
    for (int step = 1; step <= 4; ++step) {
        path << from + offset * step / 4;
    }
    fingerDrag(view.viewport(), from, path, pause);
    QCOMPARE(view.currentIndex, page);
    QCOMPARE(pathItems(view.currentScene()), strokes);
    // A stroke is one undo step, however many moves it took.
    QCOMPARE(view.currentScene()->undoStack->count(), strokes);
    // The scroll bar moves against the finger: an offset of -300 takes it from 1000 to 1300.
    if (largePage) {
        // The finger dragged the page along instead.
        QCOMPARE(view.horizontalScrollBar()->value(), 1000 - offset.x());
    }
}

void TestTouchInput::secondFingerTakesBackTheStroke()
{
    PlainView view(1, QSizeF(500, 500));
    showView(view);
    view.goToPage(0);
    view.setTool(Tool::Draw);
    Scene *scene = view.currentScene();
    QWidget *viewport = view.viewport();
    QTest::touchEvent(viewport, device).press(0, QPoint(300, 300), viewport);
    QTest::touchEvent(viewport, device).move(0, QPoint(320, 310), viewport);
    // The stroke is already in the scene while the finger is down, so the second finger has
    // something to take back.
    QCOMPARE(pathItems(scene), 1);
    // A touch event lists every finger on the screen, so the resting first one is included as
    // stationary.
    QTest::touchEvent(viewport, device).stationary(0).press(1, QPoint(400, 300), viewport);
    // Gone without an undo or a redo step, and the page has nothing to save.
    QCOMPARE(pathItems(scene), 0);
    QCOMPARE(scene->undoStack->count(), 0);
    QVERIFY(!scene->hasUnsavedChanges());
    QTest::touchEvent(viewport, device)
        .move(0, QPoint(280, 320), viewport)
        .move(1, QPoint(420, 320), viewport);
    // Only the first finger lifts. The gesture goes on until the second is up too, so its next
    // move must not start a stroke.
    QTest::touchEvent(viewport, device).release(0, QPoint(280, 320), viewport).stationary(1);
    // The finger left behind draws nothing.
    QTest::touchEvent(viewport, device).move(1, QPoint(450, 350), viewport);
    QTest::touchEvent(viewport, device).release(1, QPoint(450, 350), viewport);
    QCOMPARE(pathItems(scene), 0);
    QCOMPARE(scene->undoStack->count(), 0);
}

void TestTouchInput::pinch_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("spread");
    // The expected zoom in units of the fit zoom; 0 stands for the upper limit, 4.0.
    QTest::addColumn<double>("expected");
    QTest::newRow("apart to twice the distance, Draw") << int(Tool::Draw) << 2.0 << 2.0;
    QTest::newRow("apart to one and a half, Arrow") << int(Tool::Arrow) << 1.5 << 1.5;
    // The fit zoom is also the lower limit, so halving the distance leaves the factor at 1.
    QTest::newRow("together at the fit zoom stays") << int(Tool::Hand) << 0.5 << 1.0;
    // The fingers end at x = -1200 and x = 2000, far outside the view, which made-up events allow.
    QTest::newRow("far apart stops at the limit") << int(Tool::Draw) << 40.0 << 0.0;
}

void TestTouchInput::pinch()
{
    QFETCH(int, tool);
    QFETCH(double, spread);
    QFETCH(double, expected);
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("two.pdf")), QByteArray()));
    PdfView view(nullptr);
    showView(view);
    view.loadPages();
    view.setTool(tool);
    auto *scene = static_cast<PageScene *>(view.currentScene());
    // Read before the fingers touch, as the unit in which the rows give their expected zoom.
    const double fit = scene->zoomFactor;
    // Makes sure that the row with spread 40 really goes past the limit; otherwise it would prove
    // nothing about stopping there.
    QVERIFY(fit * 40 > PdfView::MaxZoom);
    const QPoint centre(400, 300);
    const QPoint half(40, 0);
    // The fingers start 80 pixels apart; a spread of 1.5 puts them 60 pixels either side of the
    // centre, 120 apart.
    const QPoint spreadHalf(qRound(40 * spread), 0);
    QWidget *viewport = view.viewport();
    QTest::touchEvent(viewport, device)
        .press(0, centre - half, viewport)
        .press(1, centre + half, viewport);
    QTest::touchEvent(viewport, device)
        .move(0, centre - spreadHalf, viewport)
        .move(1, centre + spreadHalf, viewport);
    QTest::touchEvent(viewport, device)
        .release(0, centre - spreadHalf, viewport)
        .release(1, centre + spreadHalf, viewport);
    const double zoom = expected == 0 ? PdfView::MaxZoom : fit * expected;
    QVERIFY2(qAbs(scene->zoomFactor - zoom) < 1e-9, qPrintable(QString::number(scene->zoomFactor)));
    // Laid out anew at the zoom (so it is rendered sharp for it), with no scaling left in the view.
    QVERIFY(view.transform().isIdentity());
    // 842 points is the height of A4, at 72 points to the inch. At 96 dpi and zoom 1 that is about
    // 1122.7 pixels.
    const double pageHeight = 842.0 / 72.0 * view.screenDpiY * zoom;
    // One pixel of slack, as the laid-out page may be rounded to whole pixels.
    QVERIFY(qAbs(scene->sceneRect().height() - pageHeight) <= 1.0);
    QCOMPARE(pathItems(scene), 0);
    QCOMPARE(scene->undoStack->count(), 0);
    // The fingers travel sideways, yet a pinch must not pass for a swipe that turns the page.
    QCOMPARE(view.currentIndex, 0);
}

void TestTouchInput::twoFingersPan()
{
    PlainView view(1, QSizeF(3000, 3000));
    showView(view);
    view.goToPage(0);
    view.setTool(Tool::Draw);
    view.horizontalScrollBar()->setValue(1000);
    view.verticalScrollBar()->setValue(1000);
    QWidget *viewport = view.viewport();
    QTest::touchEvent(viewport, device)
        .press(0, QPoint(300, 300), viewport)
        .press(1, QPoint(400, 300), viewport);
    // Both fingers move by (-100, -50) and stay 100 pixels apart, so this is pure panning: the
    // bars go from 1000 to 1100 and 1050.
    QTest::touchEvent(viewport, device)
        .move(0, QPoint(200, 250), viewport)
        .move(1, QPoint(300, 250), viewport);
    QTest::touchEvent(viewport, device)
        .release(0, QPoint(200, 250), viewport)
        .release(1, QPoint(300, 250), viewport);
    // The page follows the fingers; the view does not zoom.
    QCOMPARE(view.horizontalScrollBar()->value(), 1100);
    QCOMPARE(view.verticalScrollBar()->value(), 1050);
    QVERIFY(view.transform().isIdentity());
    QCOMPARE(view.currentScene()->undoStack->count(), 0);
}

void TestTouchInput::palmIgnoredWhileStylusNear()
{
    PlainView view(3, QSizeF(500, 500));
    showView(view);
    view.goToPage(1);
    view.setTool(Tool::Draw);
    sendProximity(QEvent::TabletEnterProximity);
    QVERIFY(View::isStylusNear());
    fingerDrag(view.viewport(), QPoint(300, 300), {QPoint(350, 320), QPoint(400, 340)});
    QCOMPARE(pathItems(view.currentScene()), 0);
    view.setTool(Tool::Arrow);
    // 400 pixels to the left without a pause would turn to page 2 if the finger counted.
    fingerDrag(view.viewport(), QPoint(600, 300), {QPoint(400, 300), QPoint(200, 300)});
    QCOMPARE(view.currentIndex, 1);

    sendProximity(QEvent::TabletLeaveProximity);
    QVERIFY(!View::isStylusNear());
    view.setTool(Tool::Draw);
    fingerDrag(view.viewport(), QPoint(300, 300), {QPoint(350, 320), QPoint(400, 340)});
    // One item in total: this drag drew, and the one made while the stylus was near left nothing
    // behind.
    QCOMPARE(pathItems(view.currentScene()), 1);
}

void TestTouchInput::stylusEraserEnd()
{
    PlainView view(1, QSizeF(500, 500));
    showView(view);
    view.goToPage(0);
    view.setTool(Tool::Highlight);
    Scene *scene = view.currentScene();
    QWidget *viewport = view.viewport();
    // The page is smaller than the view, so its origin is not the viewport's corner. Adding this
    // offset turns page positions into viewport positions.
    const QPointF offset = view.mapFromScene(QPointF(0, 0));
    // The pen tip draws with the chosen tool, through the view's own tablet handling.
    sendTablet(viewport, QEvent::TabletPress, offset + QPointF(100, 100), QTabletEvent::Pen);
    sendTablet(viewport, QEvent::TabletMove, offset + QPointF(200, 100), QTabletEvent::Pen);
    sendTablet(viewport, QEvent::TabletRelease, offset + QPointF(200, 100), QTabletEvent::Pen);
    QCOMPARE(pathItems(scene), 1);

    // The eraser end erases, whatever the tool.
    sendTablet(viewport, QEvent::TabletPress, offset + QPointF(150, 100), QTabletEvent::Eraser);
    // The switch happens on the press itself, and the view's own tool mode shows it.
    QCOMPARE(view.toolMode, int(Tool::Eraser));
    sendTablet(viewport, QEvent::TabletRelease, offset + QPointF(150, 100), QTabletEvent::Eraser);
    // The press at x = 150 hits the middle of the highlight drawn from 100 to 200 at the same
    // height.
    QCOMPARE(pathItems(scene), 0);

    // The tip again: the chosen tool is back.
    sendTablet(viewport, QEvent::TabletPress, offset + QPointF(100, 300), QTabletEvent::Pen);
    QCOMPARE(view.toolMode, int(Tool::Highlight));
    sendTablet(viewport, QEvent::TabletRelease, offset + QPointF(100, 300), QTabletEvent::Pen);
    // A press and release without a move still leaves one item.
    QCOMPARE(pathItems(scene), 1);

    // A tool picked while the eraser end was in use stays picked.
    sendTablet(viewport, QEvent::TabletPress, offset + QPointF(400, 400), QTabletEvent::Eraser);
    sendTablet(viewport, QEvent::TabletRelease, offset + QPointF(400, 400), QTabletEvent::Eraser);
    // Picked between the eraser's release and the tip's next press. That press must not bring back
    // Highlight, the tool from before the eraser.
    view.setTool(Tool::Line);
    sendTablet(viewport, QEvent::TabletPress, offset + QPointF(400, 400), QTabletEvent::Pen);
    sendTablet(viewport, QEvent::TabletRelease, offset + QPointF(400, 400), QTabletEvent::Pen);
    QCOMPARE(view.toolMode, int(Tool::Line));
}

void TestTouchInput::doubleTapOpensATeachersLink_data()
{
    QTest::addColumn<int>("tool");
    // The harder case: a tap under Draw normally leaves a dot, but the two taps on the link must
    // leave neither a dot nor an undo step.
    QTest::newRow("Draw") << int(Tool::Draw);
    QTest::newRow("Arrow") << int(Tool::Arrow);
}

void TestTouchInput::doubleTapOpensATeachersLink()
{
    QFETCH(int, tool);
    // While this handler is set, opening an https address calls openUrl on this object and no
    // browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    opened.clear();
    PlainView view(1, QSizeF(500, 500));
    showView(view);
    view.goToPage(0);
    view.setTool(tool);
    Scene *scene = view.currentScene();
    auto *link = new FileItem(Media::Url, QUrl(QStringLiteral("https://example.org/")));
    link->setPos(200, 200);
    // Added straight to the scene, which takes ownership, and not through a command, so the undo
    // stack stays at 0.
    scene->addItem(link);
    const QPoint onLink = view.mapFromScene(link->sceneBoundingRect().center());
    // The two taps follow each other without a pause, so they fall within the double-tap time.
    fingerDrag(view.viewport(), onLink, {});
    fingerDrag(view.viewport(), onLink, {});
    // Removed before the checks, because a failing one returns at once and would leave the handler
    // set.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(pathItems(scene), 0);
    QCOMPARE(scene->undoStack->count(), 0);
    // Two quick taps beside it are two dots of the pen.
    if (tool == Tool::Draw) {
        // The same quick pair 100 pixels to the right of the link's centre: without a link
        // underneath, a double tap has no special meaning and both dots stay.
        fingerDrag(view.viewport(), onLink + QPoint(100, 0), {});
        fingerDrag(view.viewport(), onLink + QPoint(100, 0), {});
        QCOMPARE(pathItems(scene), 2);
    }
}

QTEST_MAIN(TestTouchInput)
#include "tst_touchinput.moc"
