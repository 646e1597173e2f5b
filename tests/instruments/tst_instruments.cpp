// The geometry instruments over the views: the ruler measures the printed page at every zoom and on
// every screen, the compass draws circles of the printed size, strokes started near an edge or an
// arc follow it while others stay free, what the instruments draw is an ordinary line or stroke
// of the annotation files with its undo step, the instruments themselves are never drawings, and
// two fingers on one move and turn it.

#include "../display/pdffixture.h"
#include "../display/plainview.h"

#include "annotation/scene.h"
#include "annotation/toolmode.h"
#include "base/screenscale.h"
#include "display/pagescene.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"
#include "instruments/compass.h"
#include "instruments/instrumentlayer.h"
#include "instruments/protractor.h"
#include "instruments/ruler.h"
#include "instruments/setsquare.h"
#include "presentation/presentationscene.h"

#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <memory>

// Instrument::Kind is used as a data column type below. In Qt 5, QTest::addColumn and QFETCH
// compile only for types known to the meta-type system, so this must stand at global scope ahead
// of the first such use.
Q_DECLARE_METATYPE(Instrument::Kind)

namespace {

// Delivers one mouse event straight to the viewport. sendEvent returns after the event has been
// handled, so a test can check the outcome on its next line without running the event loop.
void send(QWidget *viewport, QEvent::Type type, const QPointF &pos)
{
    // Qt wants the button that caused the event here, and a move is caused by none. The buttons
    // below are the state after the event: still held during a move, already let go at the
    // release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos.toPoint()), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// A press, moves through the points and, unless told otherwise, the release.
void drag(View *view, const QList<QPointF> &points, bool release = true)
{
    // The list must hold at least one point, since first() and last() have nothing to return for
    // an empty one. With a single point the loop is skipped, and press and release at the same
    // place make a click; the instrument's "×" is pressed that way.
    send(view->viewport(), QEvent::MouseButtonPress, points.first());
    for (int i = 1; i < points.size(); ++i) {
        send(view->viewport(), QEvent::MouseMove, points.at(i));
    }
    // Left out when a test must look at something that exists while the button is held, such as
    // the layer's label. Such a test sends the release itself afterwards.
    if (release) {
        send(view->viewport(), QEvent::MouseButtonRelease, points.last());
    }
}

// The result carries the exact type asked for, which is what makes the static_casts of its items
// in the tests valid.
QList<QGraphicsItem *> itemsOfType(const QGraphicsScene *scene, int type)
{
    QList<QGraphicsItem *> found;
    for (QGraphicsItem *item : scene->items()) {
        if (item->type() == type) {
            found << item;
        }
    }
    return found;
}

// Valid for items whose type is QGraphicsPathItem::Type; the cast does not check. The points are
// in the item's own coordinates, and the tests compare them with scene points directly, which
// holds as long as drawn items sit untransformed at the scene's origin.
QList<QPointF> pathPoints(const QGraphicsItem *item)
{
    const QPainterPath path = static_cast<const QGraphicsPathItem *>(item)->path();
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points << QPointF(path.elementAt(i));
    }
    return points;
}

// The cross product of the line's direction and the vector from a to p, divided by the direction's
// length. It measures to the endless line, not to the piece between a and b: for a (0, 0), b (10,
// 0) and p (25, 3) it gives |10 · 3 − 0 · 25| / 10 = 3. The points a and b must differ.
double distanceToLine(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / std::hypot(d.x(), d.y());
}

// The vector must not be zero, as its length is the divisor.
QPointF unit(const QPointF &v)
{
    return v / std::hypot(v.x(), v.y());
}

// A plain view that zooms by its transform, as a pinch asks.
class ZoomingView : public PlainView
{
public:
    using PlainView::PlainView;

    // The value is kept beside the transform so that currentZoom() can report it exactly. Nothing
    // is clamped here; the limits are offered through the two functions below.
    void setZoom(double zoom) override
    {
        zoomValue = zoom;
        setTransform(QTransform::fromScale(zoom, zoom));
    }
    double currentZoom() const override { return zoomValue; }
    // The limits leave room on both sides of the starting zoom 1.0, so that fingers spreading to
    // 1.5 times their distance are not stopped by them.
    double minimumZoom() const override { return 0.5; }
    double maximumZoom() const override { return 4.0; }

private:
    double zoomValue = 1.0;
};

} // namespace

// Qt Test runs the private slots. A slot named like a test with "_data" added fills that test's
// table, and the test then runs once for each row, with cleanup() after each run. Renaming a test
// therefore means renaming both slots.
class TestInstruments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void rulerMeasuresThePrintedPage_data();
    void rulerMeasuresThePrintedPage();
    void slideMeasuresThePrintedPage_data();
    void slideMeasuresThePrintedPage();
    void compassDrawsThePrintedRadius_data();
    void compassDrawsThePrintedRadius();
    void strokesFollowEdgesAndArcs_data();
    void strokesFollowEdgesAndArcs();
    void drawnItemsReadBackAsTheirKinds();
    void instrumentsAreNoDrawings();
    void twoFingersMoveAndTurn_data();
    void twoFingersMoveAndTurn();
    void handleTurnsTheInstrument_data();
    void handleTurnsTheInstrument();
    void protractorArmReadsTheAngle_data();
    void protractorArmReadsTheAngle();
    void scaleFollowsWhatLiesUnder();
    void paintedInPiecesAsWhole_data();
    void paintedInPiecesAsWhole();
    void boardScaleFallsBackOnImplausibleScreens_data();
    void boardScaleFallsBackOnImplausibleScreens();

private:
    // Returns a view that stays owned by shown, or null when its window never appeared, so callers
    // check the result before using it. A zoom of 0 leaves the zoom alone.
    PdfView *bookView(const QSize &screen, double zoom, int page = 0);
    void showBoard(PlainView &view);

    // The folder holds the PDF files and the written annotations, and is deleted with the test
    // object. It is also the working folder while the tests run.
    QTemporaryDir dir;
    QString originalDir;
    QTouchDevice *device = nullptr;
    // Holds the views created on the heap. Tests that keep their board in a local variable leave
    // it empty; their board is destroyed when the test function returns, before cleanup() lets the
    // layer go.
    std::unique_ptr<View> shown;
    // Declared after shown, so that it is also destroyed before it, the same order that cleanup()
    // keeps.
    std::unique_ptr<InstrumentLayer> layer;
};

// Prepares what the tests share: the resources, a touch device, the loaded document and an empty
// working folder. If a check fails here, Qt Test runs none of the test functions.
void TestInstruments::initTestCase()
{
    // Registers the compiled-in resources explicitly, because a linker may drop their automatic
    // registration when they come from a static library.
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    // QTest::touchEvent needs a registered device to name as the source of its touches; the
    // two-finger test uses this one.
    device = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    // Two A4 pages, the second turned by 90° in the file, so that it shows as a landscape page.
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("plain.pdf")), 2));
    // The test needs the qpdf command line tool on the search path. If it cannot be started,
    // waitForFinished() returns false and the check below fails.
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {dir.filePath(QStringLiteral("plain.pdf")), dir.filePath(QStringLiteral("a4.pdf")),
                QStringLiteral("--rotate=+90:2")});
    // The exit code means something only once the process has ended, hence the order of the two
    // conditions.
    QVERIFY(qpdf.waitForFinished(60000) && qpdf.exitCode() == 0);
    // The document is a shared instance, loaded once before any view exists. bookView() passes no
    // document to its views, so the tests of the printed page rest on this call.
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("a4.pdf")), QByteArray()));
    // Remembered before the working folder changes, since cleanupTestCase() has to go back there.
    originalDir = QDir::currentPath();
    // No book content or saved drawings in an empty working folder.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestInstruments::cleanupTestCase()
{
    // The temporary folder is left before the destructor of dir deletes it; some systems refuse to
    // delete a folder that is a process's working folder.
    QDir::setCurrent(originalDir);
}

void TestInstruments::cleanup()
{
    // The layer goes first, while a view held in shown, to which it is attached, still exists.
    layer.reset();
    shown.reset();
    // The screen size is static state, and several tests change it. Setting it back lets tests
    // that choose no screen of their own start from the design size, whatever ran before them.
    ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
}

PdfView *TestInstruments::bookView(const QSize &screen, double zoom, int page)
{
    // Set before the view and the layer are created, so that neither can take its sizes from the
    // screen of an earlier row.
    ScreenScale::setScreenSize(screen);
    auto *view = new PdfView(nullptr);
    // Ownership passes to shown at once, so the early return below leaks nothing.
    shown.reset(view);
    view->resize(screen);
    view->show();
    if (!QTest::qWaitForWindowExposed(view)) {
        return nullptr;
    }
    // The order matters: there must be pages before one can be chosen, and the zoom is set with
    // the wanted page already in front.
    view->loadPages();
    view->goToPage(page);
    if (zoom > 0) {
        view->setZoom(zoom);
    }
    // The layer is attached last, when the page and the zoom it will measure are settled.
    layer = std::make_unique<InstrumentLayer>(nullptr);
    layer->attach(view);
    return view;
}

// Shows a plain board at a fixed size with the pen in hand and puts a new layer over it. The view
// stays the caller's; tests that need another tool set it after this call.
void TestInstruments::showBoard(PlainView &view)
{
    view.resize(1280, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.goToPage(0);
    view.setTool(Tool::Draw);
    layer = std::make_unique<InstrumentLayer>(nullptr);
    layer->attach(&view);
}

// The printed width must not depend on the screen or the zoom, so the six rows from two screens
// and three zooms expect the same 21,0 cm.
void TestInstruments::rulerMeasuresThePrintedPage_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<double>("widthPoints");
    QTest::addColumn<QString>("reading");
    // Zoom 0 is the page's fit zoom. A4 is 595 points wide: 20,99 cm on paper.
    for (const QSize &screen : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const QString name = QStringLiteral("%1×%2 ").arg(screen.width()).arg(screen.height());
        for (const double zoom : {0.0, 2.0, 4.0}) {
            const QString at =
                zoom > 0 ? QStringLiteral("zoom %1").arg(zoom) : QStringLiteral("fit zoom");
            // The string behind qPrintable lives until the end of this statement, which is enough
            // because newRow copies the name.
            QTest::newRow(qPrintable(name + at))
                << screen << zoom << 0 << 595.0 << QStringLiteral("21,0 cm");
        }
    }
    // The page turned in the file lies across the screen: its width is A4's height, 29,70 cm.
    QTest::newRow("1920×1080 turned page, fit zoom")
        << QSize(1920, 1080) << 0.0 << 1 << 842.0 << QStringLiteral("29,7 cm");
    QTest::newRow("3840×2160 turned page, zoom 2")
        << QSize(3840, 2160) << 2.0 << 1 << 842.0 << QStringLiteral("29,7 cm");
}

void TestInstruments::rulerMeasuresThePrintedPage()
{
    QFETCH(QSize, screen);
    QFETCH(double, zoom);
    QFETCH(int, pageIndex);
    QFETCH(double, widthPoints);
    QFETCH(QString, reading);
    PdfView *view = bookView(screen, zoom, pageIndex);
    QVERIFY(view);
    QCOMPARE(view->currentIndex, pageIndex);
    view->setTool(Tool::Draw);
    Scene *scene = view->currentScene();
    QVERIFY(scene);

    // The ruler's measuring edge along a row of the page, its zero near the page's left edge.
    const QRectF page = view->viewportTransform().mapRect(scene->sceneRect());
    layer->toggle(Instrument::Ruler, view);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    QVERIFY(ruler);
    // The row to measure along, in viewport pixels. The ruler's position below has the top of its
    // body subtracted, so that its upper edge falls exactly on this row.
    const double row = view->viewport()->height() / 2.0;
    ruler->setPos(page.left() + Ruler::bodyRect().width() / 2 - Instrument::px(20),
                  row - Ruler::bodyRect().top());

    // From the page's left edge to its right edge, a wavering hand just above the edge.
    const double above = InstrumentLayer::snapDistance() / 2;
    // Forty-one points from the page's left to its right edge. They start half the snap distance
    // above the ruler's edge and waver by 0, 1 or 2 pixels. When zoomed in, the ends may lie
    // outside the viewport; events sent directly arrive there all the same.
    QList<QPointF> path;
    for (int i = 0; i <= 40; ++i) {
        path << QPointF(page.left() + page.width() * i / 40, row - above - (i % 3));
    }
    // The button stays down because the label with the measured length is shown during the drag
    // and is empty again after the release.
    drag(view, path, false);
    QCOMPARE(layer->label(), reading);
    send(view->viewport(), QEvent::MouseButtonRelease, path.last());
    QVERIFY(layer->label().isEmpty());

    const QList<QGraphicsItem *> lines = itemsOfType(scene, QGraphicsLineItem::Type);
    QCOMPARE(lines.size(), 1);
    const QLineF drawn = static_cast<QGraphicsLineItem *>(lines.first())->line();
    // The wavering of the hand must be gone: the line is level to within rounding.
    QVERIFY(std::abs(drawn.dy()) < 1e-6);
    // Measured again from the finished item, in scene units, and so independently of the label's
    // text. A4's width is 595 / 72 · 2.54 = 20.990 cm, and the result may differ from it by less
    // than a tenth of a millimetre, finer than the label shows.
    const double cm = InstrumentScale::ofScene(scene).centimetres(drawn.p2() - drawn.p1());
    QVERIFY2(std::abs(cm - widthPoints / 72 * 2.54) < 0.01, qPrintable(QString::number(cm)));
}

// The last row has different horizontal and vertical resolutions, so a scale that used one of them
// for both directions would fail there.
void TestInstruments::slideMeasuresThePrintedPage_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<double>("zoom");
    QTest::newRow("1920×1080, 96 dpi") << QSize(1920, 1080) << 96 << 96 << 1.0;
    QTest::newRow("3840×2160, 72 dpi at zoom 1,5") << QSize(3840, 2160) << 72 << 72 << 1.5;
    QTest::newRow("1366×768, 120 × 100 dpi at zoom 2") << QSize(1366, 768) << 120 << 100 << 2.0;
}

void TestInstruments::slideMeasuresThePrintedPage()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(double, zoom);
    // Comes before the slide, whose scale is asked for below, so that the row's screen is in force
    // by then.
    ScreenScale::setScreenSize(screen);

    // A question's region of 8 × 5 cm of the printed page, in the units the book measures its
    // regions in: its page at the book's zoom and resolution.
    PresentationScene slide(0, nullptr);
    // These values describe where the region was taken from and must be in place before
    // slideScale() and ofScene() are asked.
    slide.sourceDpiX = dpiX;
    slide.sourceDpiY = dpiY;
    slide.sourceZoomFactor = zoom;
    // Centimetres become the book's units through inches, resolution and zoom. In the last row the
    // 8 cm are 8 / 2.54 · 2.0 · 120 = 755.9 units across, and the 5 cm are 5 / 2.54 · 2.0 · 100 =
    // 393.7 down.
    slide.region = QRectF(30, 40, 8 / 2.54 * zoom * dpiX, 5 / 2.54 * zoom * dpiY);

    // Across the slide's picture, the enlarged region, the ruler reads the region's printed size.
    const QRect shown = PresentationScene::cutRect(slide.region, slide.slideScale());
    // The picture's rectangle has whole pixels, so the lengths read back can be off by a fraction
    // of a pixel; the tolerance of 0.01 cm has to cover that.
    const InstrumentScale scale = InstrumentScale::ofScene(&slide);
    QVERIFY(scale.isValid());
    const double across = scale.centimetres(QPointF(shown.width(), 0));
    const double down = scale.centimetres(QPointF(0, shown.height()));
    QVERIFY2(std::abs(across - 8) < 0.01, qPrintable(QString::number(across)));
    QVERIFY2(std::abs(down - 5) < 0.01, qPrintable(QString::number(down)));
}

void TestInstruments::compassDrawsThePrintedRadius_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("zoom");
    QTest::newRow("1920×1080 fit zoom") << QSize(1920, 1080) << 0.0;
    QTest::newRow("1920×1080 zoom 2,5") << QSize(1920, 1080) << 2.5;
    QTest::newRow("3840×2160 fit zoom") << QSize(3840, 2160) << 0.0;
}

void TestInstruments::compassDrawsThePrintedRadius()
{
    QFETCH(QSize, screen);
    QFETCH(double, zoom);
    PdfView *view = bookView(screen, zoom);
    QVERIFY(view);
    // With the Arrow chosen no drawing tool is in hand, so the stroke found below comes from
    // turning the compass.
    view->setTool(Tool::Arrow);
    Scene *scene = view->currentScene();
    layer->toggle(Instrument::Compass, view);
    auto *compass = static_cast<Compass *>(layer->instrument(Instrument::Compass));
    QVERIFY(compass);
    // Left of the middle, which leaves room on the right for opening the compass.
    const QPointF needle = QPointF(view->viewport()->rect().center()) - QPointF(200, 0);
    compass->setPos(needle);

    // Opened by its pencil a little past 3 cm: it keeps whole millimetres.
    const double perCm = InstrumentScale::ofView(view).along(QPointF(1, 0));
    // The target lies 3.03 cm to the right and 2 pixels up, so the opening would be slightly over
    // 3.03 cm if it were not rounded to 3.0. The pencil's position is used as it comes, in
    // viewport pixels, whereas the handle below is in the compass's own coordinates and has to be
    // mapped.
    drag(view, {compass->pencil(), needle + QPointF(3.03 * perCm, -2)});
    QCOMPARE(InstrumentText::centimetres(compass->openingCm()), QStringLiteral("3,0 cm"));
    // The text is rounded and would hide a small remainder; this checks that the opening itself
    // was set to whole millimetres.
    QVERIFY(std::abs(compass->openingCm() - 3.0) < 1e-6);

    // The handle turned once round the needle, and a little further.
    const QPointF handle = compass->mapToScene(compass->handle());
    const QPointF arm = handle - needle;
    QList<QPointF> turn;
    // The arm is rotated in 100 steps to 1.1 turns, 396° in all and about 4° a step. Going past
    // the start shows that the stroke ends at a full circle instead of overlapping itself.
    for (int step = 0; step <= 100; ++step) {
        const double a = step * 2 * M_PI * 1.1 / 100;
        turn << needle
                    + QPointF(arm.x() * std::cos(a) - arm.y() * std::sin(a),
                              arm.x() * std::sin(a) + arm.y() * std::cos(a));
    }
    drag(view, turn);

    const QList<QGraphicsItem *> strokes = itemsOfType(scene, QGraphicsPathItem::Type);
    QCOMPARE(strokes.size(), 1);
    // The whole turn is a single undo step, and opening the compass beforehand has added none.
    QCOMPARE(scene->undoStack->count(), 1);
    const QList<QPointF> points = pathPoints(strokes.first());
    // There are about a hundred mouse moves but more than 300 points, so the arc is filled in
    // between the pointer's positions rather than joined by chords from one to the next.
    QVERIFY(points.size() > 300);
    const InstrumentScale printed = InstrumentScale::ofScene(scene);
    // The needle was placed in viewport pixels while the stroke is in scene units, so it is mapped
    // back before radii are taken.
    const QPointF centre = view->viewportTransform().inverted().map(needle);
    for (const QPointF &point : points) {
        const double radius = printed.centimetres(point - centre);
        // Within 0,1 mm of the printed page; in fact far closer.
        QVERIFY2(std::abs(radius - 3.0) < 0.01, qPrintable(QString::number(radius)));
    }
    // A whole circle, closed where it began.
    QVERIFY(QLineF(points.first(), points.last()).length() < 1e-6);
}

// guideIndex counts into the list from Instrument::guides(), so the rows depend on its order: for
// the ruler the measuring edge and then the lower one, for the protractor the arc and then the
// base line. startDistance is in design pixels outside the guide, negative inside it.
void TestInstruments::strokesFollowEdgesAndArcs_data()
{
    QTest::addColumn<Instrument::Kind>("kind");
    QTest::addColumn<int>("guideIndex");
    QTest::addColumn<double>("startDistance");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("follows");

    // One distance is well within the snap distance and the other well beyond it, so that rounding
    // cannot move a row to the other side of the limit.
    const double near = InstrumentLayer::SnapDesignPixels * 0.6;
    const double away = InstrumentLayer::SnapDesignPixels * 3;
    QTest::newRow("ruler, measuring edge")
        << Instrument::Ruler << 0 << near << int(Tool::Draw) << true;
    QTest::newRow("ruler, lower edge, highlighter")
        << Instrument::Ruler << 1 << near << int(Tool::Highlight) << true;
    QTest::newRow("ruler, from inside its edge")
        << Instrument::Ruler << 0 << -near << int(Tool::Draw) << true;
    QTest::newRow("ruler, away from it")
        << Instrument::Ruler << 0 << away << int(Tool::Draw) << false;
    QTest::newRow("ruler, with the Line tool")
        << Instrument::Ruler << 0 << near << int(Tool::Line) << false;
    // Both set squares get a row for each of their three edges, and one that starts too far from
    // the long edge.
    for (const Instrument::Kind kind : {Instrument::SetSquare45, Instrument::SetSquare60}) {
        const char *name = kind == Instrument::SetSquare45 ? "45°" : "30°–60°";
        for (int edge = 0; edge < 3; ++edge) {
            const char *edges[] = {"lower leg", "upright leg", "long edge"};
            QTest::newRow(qPrintable(QStringLiteral("set square %1, %2").arg(name, edges[edge])))
                << kind << edge << near << int(Tool::Draw) << true;
        }
        QTest::newRow(qPrintable(QStringLiteral("set square %1, away").arg(name)))
            << kind << 2 << away << int(Tool::Draw) << false;
    }
    QTest::newRow("protractor, arc")
        << Instrument::Protractor << 0 << near << int(Tool::Draw) << true;
    QTest::newRow("protractor, base line")
        << Instrument::Protractor << 1 << near << int(Tool::Draw) << true;
    QTest::newRow("protractor, away from its arc")
        << Instrument::Protractor << 0 << away << int(Tool::Draw) << false;
}

void TestInstruments::strokesFollowEdgesAndArcs()
{
    QFETCH(Instrument::Kind, kind);
    QFETCH(int, guideIndex);
    QFETCH(double, startDistance);
    QFETCH(int, tool);
    QFETCH(bool, follows);

    // The board is handed to shown instead of being a local, so cleanup() destroys it after the
    // layer.
    auto *view = new PlainView(1);
    shown.reset(view);
    showBoard(*view);
    view->setTool(tool);
    Scene *scene = view->currentScene();
    layer->toggle(kind, view);
    Instrument *instrument = layer->instrument(kind);
    QVERIFY(instrument);
    // Turned, so that straight means along the edge, not along the screen.
    instrument->setRotation(-17);
    // Asked for after the rotation, because the guides are given where the instrument lies now.
    // Their coordinates serve below as pointer positions.
    const QList<Guide> guides = instrument->guides();
    QVERIFY(guideIndex < guides.size());
    const Guide guide = guides.at(guideIndex);
    // Design pixels become pixels of the current screen, as the instruments' own sizes do.
    const double out = Instrument::px(startDistance);
    const double wobble = Instrument::px(6);

    // A wavering drag along the guide, starting the given distance outside it (inside when
    // negative).
    QList<QPointF> path;
    const QPointF body = instrument->sceneBoundingRect().center();
    if (guide.kind == Guide::Edge) {
        // The unit vector along the edge and one at right angles to it let the drag be described
        // as so far along and so far out.
        const QPointF along = unit(guide.b - guide.a);
        QPointF normal(-along.y(), along.x());
        const QPointF middle = (guide.a + guide.b) / 2;
        // The normal must point away from the instrument. For an edge running to the right it
        // starts as (0, 1), down the screen; with the body below the edge the product is positive,
        // and it is turned to (0, -1), up and away.
        if (QPointF::dotProduct(body - middle, normal) > 0) {
            normal = -normal;
        }
        const double length = QLineF(guide.a, guide.b).length();
        for (int i = 0; i <= 30; ++i) {
            // Runs from -0.3 to 0.2 of the edge's length around its middle, which is half the edge
            // in all. The sine is 0 at the first point, so the press lies exactly at the chosen
            // distance and the wavering begins after it.
            const double t = -0.3 + 0.5 * i / 30;
            path << middle + along * (t * length) + normal * (out + wobble * std::sin(i));
        }
    } else {
        // The same for an arc: from its middle through 0.4 of its span, with the wavering added to
        // the radius and none at the press.
        const double mid = guide.startAngle + guide.spanAngle / 2;
        for (int i = 0; i <= 30; ++i) {
            const double a = mid + guide.spanAngle * 0.4 * i / 30;
            const double r = guide.radius + out + wobble * std::sin(i);
            path << guide.centre + QPointF(r * std::cos(a), r * std::sin(a));
        }
    }
    drag(view, path);

    // Whether the stroke follows the guide or stays free, it is one undo step.
    QCOMPARE(scene->undoStack->count(), 1);
    const QList<QGraphicsItem *> lines = itemsOfType(scene, QGraphicsLineItem::Type);
    const QList<QGraphicsItem *> strokes = itemsOfType(scene, QGraphicsPathItem::Type);
    if (!follows) {
        // The page's own tool draws, where the pointer went.
        if (tool == Tool::Line) {
            QCOMPARE(lines.size(), 1);
            // The Line tool starts at the pressed point itself, with no pull towards the edge
            // although the press was near it.
            QCOMPARE(static_cast<QGraphicsLineItem *>(lines.first())->line().p1(),
                     view->mapToScene(path.first().toPoint()));
        } else {
            QCOMPARE(lines.size(), 0);
            QCOMPARE(strokes.size(), 1);
            const QList<QPointF> points = pathPoints(strokes.first());
            // A free stroke keeps the hand's wavering, so somewhere it is further from the guide
            // than at its start. One that had been drawn along the guide would stay at about 0.
            double farthest = 0;
            for (const QPointF &point : points) {
                farthest = qMax(
                    farthest, guide.kind == Guide::Edge
                                  ? distanceToLine(point, guide.a, guide.b)
                                  : std::abs(QLineF(point, guide.centre).length() - guide.radius));
            }
            QVERIFY(farthest > out);
        }
        return;
    }
    if (guide.kind == Guide::Edge) {
        QCOMPARE(strokes.size(), 0);
        QCOMPARE(lines.size(), 1);
        const auto *line = static_cast<QGraphicsLineItem *>(lines.first());
        // An edge line takes the pen of the tool in hand, so highlighting along a ruler still
        // gives a highlighter line.
        QCOMPARE(line->pen(), tool == Tool::Highlight ? scene->highlighterPen : scene->pen);
        // On the edge's own line, and as long as the drag went along it.
        QVERIFY(distanceToLine(line->line().p1(), guide.a, guide.b) < 1e-6);
        QVERIFY(distanceToLine(line->line().p2(), guide.a, guide.b) < 1e-6);
        // The drag covered half the edge, and its wavering was purely sideways, so it adds nothing
        // to the length.
        const double along = QLineF(guide.a, guide.b).length() * 0.5;
        QVERIFY(std::abs(line->line().length() - along) < 1.0);
    } else {
        QCOMPARE(lines.size(), 0);
        QCOMPARE(strokes.size(), 1);
        const QList<QPointF> points = pathPoints(strokes.first());
        QVERIFY(points.size() > 10);
        // Scene points are compared with a guide in viewport pixels without mapping, which needs
        // the board to be shown unscrolled and at scale 1.
        for (const QPointF &point : points) {
            QVERIFY(std::abs(QLineF(point, guide.centre).length() - guide.radius) < 1e-6);
        }
    }
}

void TestInstruments::drawnItemsReadBackAsTheirKinds()
{
    PlainView board(1);
    showBoard(board);
    Scene *scene = board.currentScene();
    layer->toggle(Instrument::Ruler, &board);
    layer->toggle(Instrument::Compass, &board);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    auto *compass = static_cast<Compass *>(layer->instrument(Instrument::Compass));
    ruler->setPos(400, 200);
    compass->setPos(600, 600);

    const Guide edge = ruler->guides().first();
    // A press 5 pixels above the measuring edge of the unturned ruler, well inside the snapping
    // range, gives a straight line.
    drag(&board, {edge.a + QPointF(20, -5), edge.a + QPointF(300, -9)});
    const QPointF handle = compass->mapToScene(compass->handle());
    QList<QPointF> turn;
    // Twenty steps of π / 40 make a quarter turn, so the arc is an open one.
    for (int step = 0; step <= 20; ++step) {
        const double a = step * M_PI / 40;
        const QPointF arm = handle - compass->needle();
        turn << compass->needle()
                    + QPointF(arm.x() * std::cos(a) - arm.y() * std::sin(a),
                              arm.x() * std::sin(a) + arm.y() * std::cos(a));
    }
    drag(&board, turn);
    QCOMPARE(scene->undoStack->count(), 2);

    const QString file = dir.filePath(QStringLiteral("board.ini"));
    QVERIFY(board.writeAnnotations(file));
    // A second board that is never shown; what it holds can only come from the file.
    PlainView again(1);
    again.readAnnotations(file);
    const Scene *read = again.sceneAt(0);
    const QList<QGraphicsItem *> lines = itemsOfType(read, QGraphicsLineItem::Type);
    const QList<QGraphicsItem *> strokes = itemsOfType(read, QGraphicsPathItem::Type);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(strokes.size(), 1);
    // Qt compares the coordinates of QPointF with a small tolerance, so a difference in the last
    // digits after writing and reading does not count.
    QCOMPARE(static_cast<QGraphicsLineItem *>(lines.first())->line(),
             static_cast<QGraphicsLineItem *>(itemsOfType(scene, QGraphicsLineItem::Type).first())
                 ->line());
    QCOMPARE(pathPoints(strokes.first()),
             pathPoints(itemsOfType(scene, QGraphicsPathItem::Type).first()));

    // Undo takes them away like any stroke, the later first.
    board.undo();
    // The arc was drawn second, so one undo takes it and leaves the line.
    QCOMPARE(itemsOfType(scene, QGraphicsPathItem::Type).size(), 0);
    QCOMPARE(itemsOfType(scene, QGraphicsLineItem::Type).size(), 1);
}

void TestInstruments::instrumentsAreNoDrawings()
{
    PlainView board(2);
    showBoard(board);
    layer->toggle(Instrument::Ruler, &board);
    layer->toggle(Instrument::Protractor, &board);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    const QPointF place = ruler->pos();
    // The origin of the ruler's own coordinates, a point on its body.
    const QPointF onBody = ruler->mapToScene(QPointF(0, 0));

    // Neither drawing nor erasing reaches the page under an instrument's body: the press moves it.
    for (const int tool : {int(Tool::Draw), int(Tool::Eraser), int(Tool::Arrow)}) {
        board.setTool(tool);
        // Ten pixels out and back again: the ruler is carried along and must end exactly where it
        // began.
        drag(&board, {onBody, onBody + QPointF(10, 0), onBody});
    }
    QCOMPARE(ruler->pos(), place);
    Scene *scene = board.currentScene();
    // Moving an instrument is not an undo step either, and does not make the board count as
    // changed.
    QCOMPARE(scene->undoStack->count(), 0);
    QVERIFY(!board.hasUnsavedChanges());

    // Clear-all, undo and a page change leave the instruments where they are on screen.
    board.setTool(Tool::Draw);
    const Guide edge = ruler->guides().first();
    // One real line gives the clearing something to remove; the two undos then step back over the
    // clearing and over the line itself.
    drag(&board, {edge.a + QPointF(30, -4), edge.a + QPointF(200, -4)});
    board.clearAll();
    board.undo();
    board.undo();
    board.goToPage(1);
    QCOMPARE(layer->instruments().size(), 2);
    QCOMPARE(ruler->pos(), place);
    // The check relies on the instruments' item types forming one unbroken range from Ruler::Type
    // to Compass::Type. A new kind with a type outside that range would not be noticed here.
    for (const Scene *page : {board.sceneAt(0), board.sceneAt(1)}) {
        for (const QGraphicsItem *item : page->items()) {
            QVERIFY(item->type() < Ruler::Type || item->type() > Compass::Type);
        }
    }

    // Its "×" puts it away, and so does choosing it again.
    drag(&board, {ruler->mapToScene(ruler->closeCentre())});
    QVERIFY(!layer->instrument(Instrument::Ruler));
    layer->toggle(Instrument::Protractor, &board);
    QVERIFY(layer->instruments().isEmpty());
}

void TestInstruments::twoFingersMoveAndTurn_data()
{
    QTest::addColumn<bool>("together");
    QTest::addColumn<bool>("onInstrument");
    // How much further apart the fingers end than they began.
    QTest::addColumn<double>("spread");
    QTest::newRow("both land on it at once") << true << true << 1.0;
    QTest::newRow("both land on it and spread: no zoom") << true << true << 1.5;
    QTest::newRow("the second lands while the first drags it") << false << true << 1.0;
    QTest::newRow("elsewhere they pan the page") << true << false << 1.0;
    QTest::newRow("elsewhere they pinch the page") << true << false << 1.5;
}

void TestInstruments::twoFingersMoveAndTurn()
{
    QFETCH(bool, together);
    QFETCH(bool, onInstrument);
    QFETCH(double, spread);
    // This view carries out setZoom(), so a pinch on the page has a visible effect and its absence
    // over an instrument can be checked too.
    auto *view = new ZoomingView(1);
    shown.reset(view);
    showBoard(*view);
    view->setTool(Tool::Arrow);
    layer->toggle(Instrument::Ruler, view);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    // Every finger within the offscreen screen's 800 × 600, where touches are delivered.
    ruler->setPos(400, 200);
    // Away from the page's left edge, so that a pan to the right has room.
    view->horizontalScrollBar()->setValue(1000);
    // Read back instead of assumed, because a scroll bar limits the value to its range.
    const int scrolled = view->horizontalScrollBar()->value();
    const double zoom = view->currentZoom();

    // Two fingers a ruler's third apart on its body, or below it on the page.
    const double apart = Ruler::bodyRect().width() / 3;
    const QPointF middle = onInstrument ? QPointF(400, 200) : QPointF(400, 420);
    // Touch points are given in whole pixels; this rounding is why the checks at the end allow
    // small deviations.
    const QPoint a = (middle - QPointF(apart / 2, 0)).toPoint();
    const QPoint b = (middle + QPointF(apart / 2, 0)).toPoint();
    QWidget *viewport = view->viewport();
    if (together) {
        // The temporary sequence sends its touches when the statement ends, so both presses arrive
        // in one event.
        QTest::touchEvent(viewport, device).press(0, a, viewport).press(1, b, viewport);
    } else {
        // Here the fingers arrive in separate events. The first has already begun to drag when the
        // second is pressed, and it is listed as stationary in that event so that it still counts
        // as down.
        QTest::touchEvent(viewport, device).press(0, a, viewport);
        QTest::touchEvent(viewport, device).move(0, a, viewport);
        QTest::touchEvent(viewport, device).stationary(0).press(1, b, viewport);
    }
    // They turn a quarter round the middle and move it 100 pixels right, in steps, spreading.
    const QPointF moved = middle + QPointF(100, 0);
    QPointF half;
    // In each of ten steps the pair turns by 9°, its middle moves 10 pixels to the right and the
    // distance between the fingers grows evenly. With a spread of 1.5 the last reach is 1.5 times
    // the first. The value of half outlives the loop, so the release happens where the last move
    // ended.
    for (int step = 1; step <= 10; ++step) {
        const double angle = M_PI / 2 * step / 10;
        const QPointF centre = middle + (moved - middle) * step / 10;
        const double reach = apart / 2 * (1 + (spread - 1) * step / 10);
        half = QPointF(reach * std::cos(angle), reach * std::sin(angle));
        QTest::touchEvent(viewport, device)
            .move(0, (centre - half).toPoint(), viewport)
            .move(1, (centre + half).toPoint(), viewport);
    }
    QTest::touchEvent(viewport, device)
        .release(0, (moved - half).toPoint(), viewport)
        .release(1, (moved + half).toPoint(), viewport);

    if (!onInstrument) {
        QCOMPARE(ruler->pos(), QPointF(400, 200));
        QCOMPARE(ruler->rotation(), 0.0);
        // The fingers spread by half, but an increase of a fifth is enough: the test asks for a
        // clear zoom, not an exact factor.
        if (spread > 1) {
            QVERIFY2(view->currentZoom() > zoom * 1.2,
                     qPrintable(QString::number(view->currentZoom())));
        } else {
            QVERIFY(view->horizontalScrollBar()->value() != scrolled);
        }
        return;
    }
    // Also true in the row where the fingers spread: over an instrument their distance is ignored,
    // and turning and moving remain.
    QCOMPARE(view->currentZoom(), zoom);
    QVERIFY2(std::abs(ruler->rotation() - 90) < 1.0,
             qPrintable(QString::number(ruler->rotation())));
    // The ruler follows the middle between the fingers, from (400, 200) by 100 pixels to the
    // right.
    QVERIFY(QLineF(ruler->pos(), QPointF(500, 200)).length() < 2.0);
    QCOMPARE(view->horizontalScrollBar()->value(), scrolled);
    QCOMPARE(view->currentScene()->undoStack->count(), 0);
}

void TestInstruments::handleTurnsTheInstrument_data()
{
    QTest::addColumn<Instrument::Kind>("kind");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QString>("reading");
    // Positive turns are clockwise on screen; the reading is the instrument's angle from 0 to 359.
    QTest::newRow("ruler, 30° clockwise") << Instrument::Ruler << 30.0 << QStringLiteral("30°");
    QTest::newRow("set square 30°–60°, back past zero")
        << Instrument::SetSquare60 << -45.0 << QStringLiteral("315°");
    QTest::newRow("protractor, upside down")
        << Instrument::Protractor << 180.0 << QStringLiteral("180°");
}

void TestInstruments::handleTurnsTheInstrument()
{
    QFETCH(Instrument::Kind, kind);
    QFETCH(double, turn);
    QFETCH(QString, reading);
    PlainView board(1);
    showBoard(board);
    layer->toggle(kind, &board);
    Instrument *instrument = layer->instrument(kind);
    QVERIFY(instrument);
    // Kept to show at the end that the handle turns the instrument about this very point.
    const QPointF place = instrument->pos();

    // The handle led round the instrument's centre, in steps, and held there.
    const QPointF arm = instrument->mapToScene(instrument->rotateCentre()) - place;
    QList<QPointF> path;
    for (int step = 0; step <= 20; ++step) {
        // From degrees to radians. As y grows downwards on screen, the rotation formula below
        // turns clockwise for positive angles, like QGraphicsItem's rotation.
        const double a = turn * M_PI / 180.0 * step / 20;
        path << place
                    + QPointF(arm.x() * std::cos(a) - arm.y() * std::sin(a),
                              arm.x() * std::sin(a) + arm.y() * std::cos(a));
    }
    // The button stays down, since the label with the angle is there to be read while the handle
    // is held.
    drag(&board, path, false);
    QCOMPARE(layer->label(), reading);
    send(board.viewport(), QEvent::MouseButtonRelease, path.last());

    // Brings the turn into the range from 0 to below 360: -45 becomes 315, and 180 becomes 540 and
    // then 180 again. The rotation itself is expected in that range, not just the label.
    const double expected = std::fmod(turn + 360.0, 360.0);
    QVERIFY2(std::abs(instrument->rotation() - expected) < 1e-6,
             qPrintable(QString::number(instrument->rotation())));
    // Turned about itself, drawing nothing.
    QCOMPARE(instrument->pos(), place);
    QVERIFY(layer->label().isEmpty());
    QCOMPARE(board.currentScene()->undoStack->count(), 0);
}

void TestInstruments::protractorArmReadsTheAngle_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("pointAt");
    QTest::addColumn<double>("reading");
    // The angle the pointer is led to, counter-clockwise on screen from the screen's x axis.
    QTest::newRow("lying straight, 60°") << 0.0 << 60.0 << 60.0;
    // The base line is raised by 30° and the pointer stands at 90° on the screen, so the reading
    // from the base line is 90 − 30 = 60.
    QTest::newRow("turned 30° anticlockwise, up the screen") << -30.0 << 90.0 << 60.0;
    // 20° below the base line is 20° from the 0 end and 160° from the 180 end, so the arm stops at
    // 0.
    QTest::newRow("below its base line, the nearer end") << 0.0 << -20.0 << 0.0;
}

void TestInstruments::protractorArmReadsTheAngle()
{
    QFETCH(double, rotation);
    QFETCH(double, pointAt);
    QFETCH(double, reading);
    PlainView board(1);
    showBoard(board);
    board.setTool(Tool::Draw);
    layer->toggle(Instrument::Protractor, &board);
    auto *protractor = static_cast<Protractor *>(layer->instrument(Instrument::Protractor));
    QVERIFY(protractor);
    protractor->setRotation(rotation);
    // A start that differs from every expected reading, so a drag that had no effect would fail
    // the test.
    protractor->setArmAngle(135);

    // The arm's knob, even with the pen, is dragged to the angle and beyond the arc.
    const double a = pointAt * M_PI / 180.0;
    // The sine is negated because the angle is counted counter-clockwise while y grows downwards.
    // At 1.2 times the radius the pointer is outside the arc, where only its direction can matter.
    const QPointF target =
        protractor->pos() + QPointF(std::cos(a), -std::sin(a)) * (Protractor::radius() * 1.2);
    drag(&board, {protractor->mapToScene(protractor->armEnd()), target});
    QVERIFY2(std::abs(protractor->armAngle() - reading) < 1e-6,
             qPrintable(QString::number(protractor->armAngle())));
    QCOMPARE(InstrumentText::degrees(protractor->armAngle()), QStringLiteral("%1°").arg(reading));
    // The pen is in hand from the start, yet pulling the arm leaves no stroke.
    QCOMPARE(board.currentScene()->undoStack->count(), 0);
}

void TestInstruments::scaleFollowsWhatLiesUnder()
{
    PdfView *view = bookView(QSize(1920, 1080), 0);
    QVERIFY(view);
    layer->toggle(Instrument::Ruler, view);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    QVERIFY(ruler);
    const QPointF place = ruler->pos();
    // The fit zoom supplies the reference values; the enlarged page is compared with them.
    const double fitWidth = view->currentScene()->sceneRect().width();
    const double fitScale = ruler->pixelsPerCmAlongX();
    QVERIFY(fitScale > 0);

    // Zoomed in, the marks spread with the page's picture; on the turned page they are those of
    // its width across the screen. The ruler never moves on screen.
    view->setZoom(3);
    // This view grows its scene when it zooms, so the ratio of the two widths is the real
    // enlargement. If the page becomes twice as wide, a centimetre must take twice as many pixels.
    const double zoomed = view->currentScene()->sceneRect().width() / fitWidth;
    QVERIFY(zoomed > 1.5);
    // Tried repeatedly while events are processed, since the ruler may take up the new scale only
    // after control returns to the event loop. The tolerance is relative to the scale.
    QTRY_VERIFY(std::abs(ruler->pixelsPerCmAlongX() - fitScale * zoomed) < 1e-6 * fitScale);
    view->goToPage(1);
    const InstrumentScale turned = InstrumentScale::ofView(view);
    QTRY_VERIFY(std::abs(ruler->pixelsPerCmAlongX() - turned.x) < 1e-9 * turned.x);
    // The turned page shows A4's height across the screen, 842 / 72 · 2.54 = 29.70 cm.
    QVERIFY(std::abs(turned.centimetres(QPointF(view->currentScene()->sceneRect().width(), 0))
                     - 842.0 / 72 * 2.54)
            < 0.01);
    QCOMPARE(ruler->pos(), place);
}

// The turned rows matter because the instrument's marks then cross the pieces' edges at a slant.
void TestInstruments::paintedInPiecesAsWhole_data()
{
    QTest::addColumn<Instrument::Kind>("kind");
    QTest::addColumn<double>("rotation");
    QTest::newRow("ruler") << Instrument::Ruler << 0.0;
    QTest::newRow("ruler, turned") << Instrument::Ruler << -17.0;
    QTest::newRow("set square 30°–60°, turned") << Instrument::SetSquare60 << 110.0;
    QTest::newRow("protractor, turned") << Instrument::Protractor << 33.0;
}

void TestInstruments::paintedInPiecesAsWhole()
{
    QFETCH(Instrument::Kind, kind);
    QFETCH(double, rotation);
    PlainView board(1);
    showBoard(board);
    layer->toggle(kind, &board);
    Instrument *instrument = layer->instrument(kind);
    QVERIFY(instrument);
    instrument->setRotation(rotation);
    instrument->setPos(QPointF(board.viewport()->rect().center()));

    // The pen's repaints beside an instrument are small pieces of the view: painted piece by
    // piece, every mark and number is where it is when the instrument is painted whole.
    const QRect area = instrument->viewportRect();
    QImage whole(board.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    // Both images start out equally white. The copy shares its pixels with the first until one of
    // them is painted on.
    QImage pieces = whole;
    {
        // The inner block ends this painter before the image is read.
        QPainter painter(&whole);
        layer->paint(&painter, &board, area);
    }
    // The pieces are squares laid edge to edge without overlapping, small enough to cut through
    // marks and numbers. The last ones may reach beyond the area, so nothing at its far edges is
    // left out.
    const int step = qRound(Instrument::px(23));
    for (int y = area.top(); y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += step) {
            const QRect piece(x, y, step, step);
            // A new painter for each piece has just that piece's clip, as in a repaint, where
            // nothing outside the exposed part may be touched. The piece is also passed on as the
            // area to paint.
            QPainter painter(&pieces);
            painter.setClipRect(piece);
            layer->paint(&painter, &board, piece);
        }
    }
    // A line cut by a piece's edge may shade its edge pixels a little differently; a mark or a
    // number left out differs by far more.
    int differing = 0;
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The instrument's rectangle may reach beyond the viewport, and there the images have
            // no pixels to read.
            if (!whole.rect().contains(x, y)) {
                continue;
            }
            const QColor a = whole.pixelColor(x, y);
            const QColor b = pieces.pixelColor(x, y);
            // The largest difference among the three colour channels, from 0 to 255, so a change
            // in one colour alone is not averaged away.
            const int difference = qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()),
                                                                      qAbs(a.blue() - b.blue())));
            // Kept for the failure message, where it helps to tell slightly different shading from
            // a missing mark.
            worst = qMax(worst, difference);
            if (difference > 60) {
                ++differing;
            }
        }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differing).arg(worst)));
}

// The rows place the limits: 8 is too low and 42 is accepted, 400 is still accepted and 1400 is
// too high. A rejected value, as well as a missing one, is replaced by 96.
void TestInstruments::boardScaleFallsBackOnImplausibleScreens_data()
{
    QTest::addColumn<double>("reported");
    QTest::addColumn<double>("used");
    QTest::newRow("a board's real resolution") << 42.0 << 42.0;
    QTest::newRow("none reported") << 0.0 << 96.0;
    QTest::newRow("a projector's tiny size") << 1400.0 << 96.0;
    QTest::newRow("a projector's huge size") << 8.0 << 96.0;
    QTest::newRow("at the limits") << 400.0 << 400.0;
}

void TestInstruments::boardScaleFallsBackOnImplausibleScreens()
{
    QFETCH(double, reported);
    QFETCH(double, used);
    // The rule is a plain function of the reported number, so it is tested without a view or a
    // real screen.
    QCOMPARE(InstrumentScale::plausibleDpi(reported), used);
}

// Provides main() with the application object that the widgets need. The include after it brings
// in the moc output, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
