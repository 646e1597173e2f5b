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

#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(Instrument::Kind)

namespace {

void send(QWidget *viewport, QEvent::Type type, const QPointF &pos)
{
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
    send(view->viewport(), QEvent::MouseButtonPress, points.first());
    for (int i = 1; i < points.size(); ++i) {
        send(view->viewport(), QEvent::MouseMove, points.at(i));
    }
    if (release) {
        send(view->viewport(), QEvent::MouseButtonRelease, points.last());
    }
}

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

QList<QPointF> pathPoints(const QGraphicsItem *item)
{
    const QPainterPath path = static_cast<const QGraphicsPathItem *>(item)->path();
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points << QPointF(path.elementAt(i));
    }
    return points;
}

double distanceToLine(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / std::hypot(d.x(), d.y());
}

QPointF unit(const QPointF &v)
{
    return v / std::hypot(v.x(), v.y());
}

} // namespace

class TestInstruments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void rulerMeasuresThePrintedPage_data();
    void rulerMeasuresThePrintedPage();
    void compassDrawsThePrintedRadius_data();
    void compassDrawsThePrintedRadius();
    void strokesFollowEdgesAndArcs_data();
    void strokesFollowEdgesAndArcs();
    void drawnItemsReadBackAsTheirKinds();
    void instrumentsAreNoDrawings();
    void twoFingersMoveAndTurn_data();
    void twoFingersMoveAndTurn();
    void boardScaleFallsBackOnImplausibleScreens_data();
    void boardScaleFallsBackOnImplausibleScreens();

private:
    PdfView *bookView(const QSize &screen, double zoom);
    void showBoard(PlainView &view);

    QTemporaryDir dir;
    QString originalDir;
    QTouchDevice *device = nullptr;
    std::unique_ptr<View> shown;
    std::unique_ptr<InstrumentLayer> layer;
};

void TestInstruments::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    device = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    QVERIFY(PdfFixture::writePdf(dir.filePath(QStringLiteral("a4.pdf")), 2));
    QVERIFY(PdfDocument::instance().load(dir.filePath(QStringLiteral("a4.pdf")), QByteArray()));
    originalDir = QDir::currentPath();
    // No book content or saved drawings in an empty working folder.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestInstruments::cleanupTestCase()
{
    QDir::setCurrent(originalDir);
}

void TestInstruments::cleanup()
{
    layer.reset();
    shown.reset();
    ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
}

PdfView *TestInstruments::bookView(const QSize &screen, double zoom)
{
    ScreenScale::setScreenSize(screen);
    auto *view = new PdfView(nullptr);
    shown.reset(view);
    view->resize(screen);
    view->show();
    if (!QTest::qWaitForWindowExposed(view)) {
        return nullptr;
    }
    view->loadPages();
    if (zoom > 0) {
        view->setZoom(zoom);
    }
    layer = std::make_unique<InstrumentLayer>(nullptr);
    layer->attach(view);
    return view;
}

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

void TestInstruments::rulerMeasuresThePrintedPage_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("zoom");
    // Zoom 0 is the page's fit zoom.
    for (const QSize &screen : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const QString name = QStringLiteral("%1×%2 ").arg(screen.width()).arg(screen.height());
        QTest::newRow(qPrintable(name + QStringLiteral("fit zoom"))) << screen << 0.0;
        QTest::newRow(qPrintable(name + QStringLiteral("zoom 2"))) << screen << 2.0;
        QTest::newRow(qPrintable(name + QStringLiteral("zoom 4"))) << screen << 4.0;
    }
}

void TestInstruments::rulerMeasuresThePrintedPage()
{
    QFETCH(QSize, screen);
    QFETCH(double, zoom);
    PdfView *view = bookView(screen, zoom);
    QVERIFY(view);
    view->setTool(Tool::Draw);
    Scene *scene = view->currentScene();
    QVERIFY(scene);

    // The ruler's measuring edge along a row of the page, its zero near the page's left edge.
    const QRectF page = view->viewportTransform().mapRect(scene->sceneRect());
    layer->toggle(Instrument::Ruler, view);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    QVERIFY(ruler);
    const double row = view->viewport()->height() / 2.0;
    ruler->setPos(page.left() + Ruler::bodyRect().width() / 2 - Instrument::px(20),
                  row - Ruler::bodyRect().top());

    // From the page's left edge to its right edge, a wavering hand just above the edge.
    const double above = InstrumentLayer::snapDistance() / 2;
    QList<QPointF> path;
    for (int i = 0; i <= 40; ++i) {
        path << QPointF(page.left() + page.width() * i / 40, row - above - (i % 3));
    }
    drag(view, path, false);
    QCOMPARE(layer->label(), QStringLiteral("21,0 cm"));
    send(view->viewport(), QEvent::MouseButtonRelease, path.last());
    QVERIFY(layer->label().isEmpty());

    const QList<QGraphicsItem *> lines = itemsOfType(scene, QGraphicsLineItem::Type);
    QCOMPARE(lines.size(), 1);
    const QLineF drawn = static_cast<QGraphicsLineItem *>(lines.first())->line();
    QVERIFY(std::abs(drawn.dy()) < 1e-6);
    // A4 is 595 points wide: 20,99 cm on paper.
    const double cm = InstrumentScale::ofScene(scene).centimetres(drawn.p2() - drawn.p1());
    QVERIFY2(std::abs(cm - 595.0 / 72 * 2.54) < 0.01, qPrintable(QString::number(cm)));
}

void TestInstruments::compassDrawsThePrintedRadius_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("fit zoom") << 0.0;
    QTest::newRow("zoom 2,5") << 2.5;
}

void TestInstruments::compassDrawsThePrintedRadius()
{
    QFETCH(double, zoom);
    PdfView *view = bookView(QSize(1920, 1080), zoom);
    QVERIFY(view);
    view->setTool(Tool::Arrow);
    Scene *scene = view->currentScene();
    layer->toggle(Instrument::Compass, view);
    auto *compass = static_cast<Compass *>(layer->instrument(Instrument::Compass));
    QVERIFY(compass);
    const QPointF needle = QPointF(view->viewport()->rect().center()) - QPointF(200, 0);
    compass->setPos(needle);

    // Opened by its pencil a little past 3 cm: it keeps whole millimetres.
    const double perCm = InstrumentScale::ofView(view).along(QPointF(1, 0));
    drag(view, {compass->pencil(), needle + QPointF(3.03 * perCm, -2)});
    QCOMPARE(InstrumentText::centimetres(compass->openingCm()), QStringLiteral("3,0 cm"));
    QVERIFY(std::abs(compass->openingCm() - 3.0) < 1e-6);

    // The handle turned once round the needle, and a little further.
    const QPointF handle = compass->mapToScene(compass->handle());
    const QPointF arm = handle - needle;
    QList<QPointF> turn;
    for (int step = 0; step <= 100; ++step) {
        const double a = step * 2 * M_PI * 1.1 / 100;
        turn << needle + QPointF(arm.x() * std::cos(a) - arm.y() * std::sin(a),
                                 arm.x() * std::sin(a) + arm.y() * std::cos(a));
    }
    drag(view, turn);

    const QList<QGraphicsItem *> strokes = itemsOfType(scene, QGraphicsPathItem::Type);
    QCOMPARE(strokes.size(), 1);
    QCOMPARE(scene->undoStack->count(), 1);
    const QList<QPointF> points = pathPoints(strokes.first());
    QVERIFY(points.size() > 300);
    const InstrumentScale printed = InstrumentScale::ofScene(scene);
    const QPointF centre = view->viewportTransform().inverted().map(needle);
    for (const QPointF &point : points) {
        const double radius = printed.centimetres(point - centre);
        // Within 0,1 mm of the printed page; in fact far closer.
        QVERIFY2(std::abs(radius - 3.0) < 0.01, qPrintable(QString::number(radius)));
    }
    // A whole circle, closed where it began.
    QVERIFY(QLineF(points.first(), points.last()).length() < 1e-6);
}

void TestInstruments::strokesFollowEdgesAndArcs_data()
{
    QTest::addColumn<Instrument::Kind>("kind");
    QTest::addColumn<int>("guideIndex");
    QTest::addColumn<double>("startDistance");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("follows");

    const double near = InstrumentLayer::SnapDesignPixels * 0.6;
    const double away = InstrumentLayer::SnapDesignPixels * 3;
    QTest::newRow("ruler, measuring edge")
        << Instrument::Ruler << 0 << near << int(Tool::Draw) << true;
    QTest::newRow("ruler, lower edge, highlighter")
        << Instrument::Ruler << 1 << near << int(Tool::Highlight) << true;
    QTest::newRow("ruler, from inside its edge")
        << Instrument::Ruler << 0 << -near << int(Tool::Draw) << true;
    QTest::newRow("ruler, away from it") << Instrument::Ruler << 0 << away << int(Tool::Draw)
                                         << false;
    QTest::newRow("ruler, with the Line tool")
        << Instrument::Ruler << 0 << near << int(Tool::Line) << false;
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
    QTest::newRow("protractor, arc") << Instrument::Protractor << 0 << near << int(Tool::Draw)
                                     << true;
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
    const QList<Guide> guides = instrument->guides();
    QVERIFY(guideIndex < guides.size());
    const Guide guide = guides.at(guideIndex);
    const double out = Instrument::px(startDistance);
    const double wobble = Instrument::px(6);

    // A wavering drag along the guide, starting the given distance outside it (inside when
    // negative).
    QList<QPointF> path;
    const QPointF body = instrument->sceneBoundingRect().center();
    if (guide.kind == Guide::Edge) {
        const QPointF along = unit(guide.b - guide.a);
        QPointF normal(-along.y(), along.x());
        const QPointF middle = (guide.a + guide.b) / 2;
        if (QPointF::dotProduct(body - middle, normal) > 0) {
            normal = -normal;
        }
        const double length = QLineF(guide.a, guide.b).length();
        for (int i = 0; i <= 30; ++i) {
            const double t = -0.3 + 0.5 * i / 30;
            path << middle + along * (t * length) + normal * (out + wobble * std::sin(i));
        }
    } else {
        const double mid = guide.startAngle + guide.spanAngle / 2;
        for (int i = 0; i <= 30; ++i) {
            const double a = mid + guide.spanAngle * 0.4 * i / 30;
            const double r = guide.radius + out + wobble * std::sin(i);
            path << guide.centre + QPointF(r * std::cos(a), r * std::sin(a));
        }
    }
    drag(view, path);

    QCOMPARE(scene->undoStack->count(), 1);
    const QList<QGraphicsItem *> lines = itemsOfType(scene, QGraphicsLineItem::Type);
    const QList<QGraphicsItem *> strokes = itemsOfType(scene, QGraphicsPathItem::Type);
    if (!follows) {
        // The page's own tool draws, where the pointer went.
        if (tool == Tool::Line) {
            QCOMPARE(lines.size(), 1);
            QCOMPARE(static_cast<QGraphicsLineItem *>(lines.first())->line().p1(),
                     view->mapToScene(path.first().toPoint()));
        } else {
            QCOMPARE(lines.size(), 0);
            QCOMPARE(strokes.size(), 1);
            const QList<QPointF> points = pathPoints(strokes.first());
            double farthest = 0;
            for (const QPointF &point : points) {
                farthest = qMax(farthest, guide.kind == Guide::Edge
                                              ? distanceToLine(point, guide.a, guide.b)
                                              : std::abs(QLineF(point, guide.centre).length()
                                                         - guide.radius));
            }
            QVERIFY(farthest > out);
        }
        return;
    }
    if (guide.kind == Guide::Edge) {
        QCOMPARE(strokes.size(), 0);
        QCOMPARE(lines.size(), 1);
        const auto *line = static_cast<QGraphicsLineItem *>(lines.first());
        QCOMPARE(line->pen(), tool == Tool::Highlight ? scene->highlighterPen : scene->pen);
        // On the edge's own line, and as long as the drag went along it.
        QVERIFY(distanceToLine(line->line().p1(), guide.a, guide.b) < 1e-6);
        QVERIFY(distanceToLine(line->line().p2(), guide.a, guide.b) < 1e-6);
        const double along = QLineF(guide.a, guide.b).length() * 0.5;
        QVERIFY(std::abs(line->line().length() - along) < 1.0);
    } else {
        QCOMPARE(lines.size(), 0);
        QCOMPARE(strokes.size(), 1);
        const QList<QPointF> points = pathPoints(strokes.first());
        QVERIFY(points.size() > 10);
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
    drag(&board, {edge.a + QPointF(20, -5), edge.a + QPointF(300, -9)});
    const QPointF handle = compass->mapToScene(compass->handle());
    QList<QPointF> turn;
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
    PlainView again(1);
    again.readAnnotations(file);
    const Scene *read = again.sceneAt(0);
    const QList<QGraphicsItem *> lines = itemsOfType(read, QGraphicsLineItem::Type);
    const QList<QGraphicsItem *> strokes = itemsOfType(read, QGraphicsPathItem::Type);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(strokes.size(), 1);
    QCOMPARE(static_cast<QGraphicsLineItem *>(lines.first())->line(),
             static_cast<QGraphicsLineItem *>(itemsOfType(scene, QGraphicsLineItem::Type).first())
                 ->line());
    QCOMPARE(pathPoints(strokes.first()),
             pathPoints(itemsOfType(scene, QGraphicsPathItem::Type).first()));

    // Undo takes them away like any stroke, the later first.
    board.undo();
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
    const QPointF onBody = ruler->mapToScene(QPointF(0, 0));

    // Neither drawing nor erasing reaches the page under an instrument's body: the press moves it.
    for (const int tool : {int(Tool::Draw), int(Tool::Eraser), int(Tool::Arrow)}) {
        board.setTool(tool);
        drag(&board, {onBody, onBody + QPointF(10, 0), onBody});
    }
    QCOMPARE(ruler->pos(), place);
    Scene *scene = board.currentScene();
    QCOMPARE(scene->undoStack->count(), 0);
    QVERIFY(!board.hasUnsavedChanges());

    // Clear-all, undo and a page change leave the instruments where they are on screen.
    board.setTool(Tool::Draw);
    const Guide edge = ruler->guides().first();
    drag(&board, {edge.a + QPointF(30, -4), edge.a + QPointF(200, -4)});
    board.clearAll();
    board.undo();
    board.undo();
    board.goToPage(1);
    QCOMPARE(layer->instruments().size(), 2);
    QCOMPARE(ruler->pos(), place);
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
    QTest::newRow("both land on it at once") << true << true;
    QTest::newRow("the second lands while the first drags it") << false << true;
    QTest::newRow("elsewhere they pan the page") << true << false;
}

void TestInstruments::twoFingersMoveAndTurn()
{
    QFETCH(bool, together);
    QFETCH(bool, onInstrument);
    auto *view = new PlainView(1);
    shown.reset(view);
    showBoard(*view);
    view->setTool(Tool::Arrow);
    layer->toggle(Instrument::Ruler, view);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    // Every finger within the offscreen screen's 800 × 600, where touches are delivered.
    ruler->setPos(400, 200);
    // Away from the page's left edge, so that a pan to the right has room.
    view->horizontalScrollBar()->setValue(1000);
    const int scrolled = view->horizontalScrollBar()->value();

    // Two fingers a ruler's third apart on its body, or below it on the page.
    const double apart = Ruler::bodyRect().width() / 3;
    const QPointF middle = onInstrument ? QPointF(400, 200) : QPointF(400, 420);
    const QPoint a = (middle - QPointF(apart / 2, 0)).toPoint();
    const QPoint b = (middle + QPointF(apart / 2, 0)).toPoint();
    QWidget *viewport = view->viewport();
    if (together) {
        QTest::touchEvent(viewport, device).press(0, a, viewport).press(1, b, viewport);
    } else {
        QTest::touchEvent(viewport, device).press(0, a, viewport);
        QTest::touchEvent(viewport, device).move(0, a, viewport);
        QTest::touchEvent(viewport, device).stationary(0).press(1, b, viewport);
    }
    // They turn a quarter round the middle and move it 100 pixels right, in steps.
    const QPointF moved = middle + QPointF(100, 0);
    for (int step = 1; step <= 10; ++step) {
        const double angle = M_PI / 2 * step / 10;
        const QPointF centre = middle + (moved - middle) * step / 10;
        const QPointF half(apart / 2 * std::cos(angle), apart / 2 * std::sin(angle));
        QTest::touchEvent(viewport, device)
            .move(0, (centre - half).toPoint(), viewport)
            .move(1, (centre + half).toPoint(), viewport);
    }
    const QPointF half(0, apart / 2);
    QTest::touchEvent(viewport, device)
        .release(0, (moved - half).toPoint(), viewport)
        .release(1, (moved + half).toPoint(), viewport);

    if (!onInstrument) {
        QCOMPARE(ruler->pos(), QPointF(400, 200));
        QCOMPARE(ruler->rotation(), 0.0);
        QVERIFY(view->horizontalScrollBar()->value() != scrolled);
        return;
    }
    QVERIFY2(std::abs(ruler->rotation() - 90) < 1.0, qPrintable(QString::number(ruler->rotation())));
    QVERIFY(QLineF(ruler->pos(), QPointF(500, 200)).length() < 2.0);
    QCOMPARE(view->horizontalScrollBar()->value(), scrolled);
    QCOMPARE(view->currentScene()->undoStack->count(), 0);
}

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
    QCOMPARE(InstrumentScale::plausibleDpi(reported), used);
}

QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
