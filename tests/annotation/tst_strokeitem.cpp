// boardbook-test: sanitized
// The stroke item against the toolkit's path item: the same path, hit shape and painting, also
// while it grows segment by segment on screen and repaints only near the pen.

#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "annotation/toolmode.h"
#include "display/pagescene.h"
#include "display/view.h"

#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>
#include <QtTest>

#include <cmath>

namespace {

// A wavy stroke that runs back over itself, as handwriting does.
QVector<QPointF> scribble(int segments, const QPointF &origin)
{
    QVector<QPointF> points;
    // Runs up to and including segments, so n segments give n + 1 points, and 0 segments give just
    // the origin.
    for (int i = 0; i <= segments; ++i) {
        const qreal t = i * 0.21;
        // Per step the sine moves x by up to about 60 * 0.21 = 12.6, while the drift adds only
        // 0.9. The stroke therefore turns back again and again and crosses itself.
        points << origin + QPointF(60 * std::sin(t) + i * 0.9, 35 * std::sin(t * 1.7));
    }
    return points;
}

// Needs at least one point. A single point gives a path with only a moveTo, which is how a stroke
// begins at the press.
QPainterPath pathThrough(const QVector<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i) {
        path.lineTo(points.at(i));
    }
    return path;
}

QPen drawPen()
{
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(5);
    return pen;
}

QPen highlighterPen()
{
    return QPen(QBrush(QColor(255, 255, 0, 150), Qt::SolidPattern), 20.0, Qt::SolidLine,
                Qt::SquareCap, Qt::BevelJoin);
}

// Paints the item directly, without a scene, in its own coordinates: the translation brings the
// top left corner of the area to pixel (0, 0). The exposed rectangle has to be set, because an
// item that paints only what is exposed would otherwise see an empty one. Fractions in the size of
// the area are lost.
QImage render(QGraphicsItem &item, const QRectF &area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-area.topLeft());
    QStyleOptionGraphicsItem option;
    option.exposedRect = area;
    item.paint(&painter, &option, nullptr);
    return image;
}

// In grey levels from 0 to 255. The largest value catches a single wrong pixel, the mean a faint
// error spread over the whole image.
struct Difference
{
    int largest = 0;
    double mean = 0;
};

Difference difference(const QImage &a, const QImage &b)
{
    Difference d;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int delta = qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            d.largest = qMax(d.largest, delta);
            sum += delta;
        }
    }
    // The divisor is at least 1, so an empty image gives a mean of 0 instead of a division by
    // zero.
    d.mean = sum / qMax(1, a.width() * a.height());
    return d;
}

// Compares each colour channel, as grey values hide changes of hue: blue counts for 5/32 of qGray,
// so white with its blue lowered by 32 is only 5 grey levels darker. Both images must have the
// same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = qMax(worst, qAbs(qRed(p) - qRed(q)));
            worst = qMax(worst, qAbs(qGreen(p) - qGreen(q)));
            worst = qMax(worst, qAbs(qBlue(p) - qBlue(q)));
        }
    }
    return worst;
}

// The view takes its mouse input through the viewport, so the events go there, with positions in
// viewport coordinates. A move names no button of its own, and buttons is the state after the
// event, hence none for a release. sendEvent returns after delivery, so the event may live on the
// stack.
void sendToViewport(QGraphicsView &view, QEvent::Type type, const QPointF &pos,
                    Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos.toPoint()), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

// addColumn and QFETCH need QPen to be a type that QVariant can hold.
Q_DECLARE_METATYPE(QPen)

class TestStrokeItem : public QObject
{
    Q_OBJECT

private slots:
    void growingStrokeMatchesPathItem_data();
    void growingStrokeMatchesPathItem();
    void translucentStrokeBlendsOnce();
    void incrementalRepaintMatchesFullRepaint_data();
    void incrementalRepaintMatchesFullRepaint();
    void setPathOfBaseIsTakenOver();
    void rescaleWhileDrawingKeepsEverySegment();
};

void TestStrokeItem::growingStrokeMatchesPathItem_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<int>("segments");
    // At sharp turns a mitred corner reaches further out than half the pen width, which puts the
    // bounds to a harder test than round joins do.
    QPen miter(Qt::darkGreen, 9, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QTest::newRow("pen, one point") << drawPen() << 0;
    QTest::newRow("pen, long stroke") << drawPen() << 300;
    QTest::newRow("highlighter") << highlighterPen() << 120;
    QTest::newRow("mitred pen") << miter << 120;
    // Width 0 means a cosmetic pen, drawn one pixel wide at any scale.
    QTest::newRow("cosmetic pen") << QPen(Qt::blue, 0) << 50;
}

void TestStrokeItem::growingStrokeMatchesPathItem()
{
    QFETCH(QPen, pen);
    QFETCH(int, segments);
    const QVector<QPointF> points = scribble(segments, QPointF(200, 150));

    QGraphicsScene scene;
    QPainterPath start;
    start.moveTo(points.first());
    auto *stroke = new StrokeItem(start);
    stroke->setPen(pen);
    scene.addItem(stroke);
    QGraphicsPathItem reference;
    reference.setPen(pen);

    for (int i = 1; i < points.size(); ++i) {
        stroke->appendSegment(points.at(i));
        // Checked at every 37th segment only: 8 times for 300 segments, once for 50, and not at
        // all for the single point.
        if (i % 37 == 0) {
            // While drawing: bounds hold all the paint, the hit shape is the toolkit's.
            reference.setPath(pathThrough(points.mid(0, i + 1)));
            QVERIFY(stroke->boundingRect().contains(reference.boundingRect()));
            // During the drag the whole path is asked from strokePath(); path() of the base class
            // is compared only after finish().
            QCOMPARE(stroke->strokePath(), reference.path());
            QCOMPARE(stroke->shape(), reference.shape());
        }
    }
    stroke->finish();
    reference.setPath(pathThrough(points));
    QCOMPARE(stroke->path(), reference.path());
    QCOMPARE(stroke->shape(), reference.shape());
    QCOMPARE(stroke->contains(points.last()), reference.contains(points.last()));
    if (segments > 0) {
        QVERIFY(stroke->boundingRect().contains(reference.boundingRect()));
        // Fitted again once the drag is over.
        const qreal m = qMax<qreal>(pen.widthF(), 1.0) * 3;
        QVERIFY(reference.boundingRect().adjusted(-m, -m, m, m).contains(stroke->boundingRect()));
    }

    // A translucent pen is left to translucentStrokeBlendsOnce(), and a single point has no line
    // to compare.
    if (pen.color().alpha() == 255 && segments > 0) {
        // Painted piece by piece, it looks like one path.
        const QRectF area = reference.boundingRect().adjusted(-4, -4, 4, 4).toAlignedRect();
        // Up to the soft edges where the stroke crosses itself.
        const Difference d = difference(render(*stroke, area), render(reference, area));
        QVERIFY(d.largest <= 96);
        QVERIFY(d.mean < 1);
    }
}

void TestStrokeItem::translucentStrokeBlendsOnce()
{
    // A highlighter rubbed back and forth over one row is as light where it overlaps itself as
    // where it passes once, like a single path.
    StrokeItem stroke;
    stroke.setPen(highlighterPen());
    QPainterPath start;
    start.moveTo(20, 50);
    stroke.setStrokePath(start);
    for (int pass = 0; pass < 6; ++pass) {
        for (int x = 0; x <= 100; x += 2) {
            // Even passes run from 20 to 220, odd ones from 220 back to 120, and the next even
            // pass starts with one long segment to 20. At the start and at each right-hand turn
            // the same point is added twice.
            stroke.appendSegment(QPointF(pass % 2 ? 220 - x : 20 + x * 2, 50));
        }
    }
    stroke.finish();
    const QImage image = render(stroke, QRectF(0, 0, 300, 100));
    // Takes the stroke's own path, so only the painting is judged here.
    QGraphicsPathItem reference(stroke.path());
    reference.setPen(highlighterPen());
    const QImage expected = render(reference, QRectF(0, 0, 300, 100));
    // Two levels leave room for rounding. Blending twice would be far off: over white, alpha 150
    // lowers blue from 255 to 105, and a second layer would lower it to about 43.
    QVERIFY(largestDifference(image, expected) <= 2);
}

void TestStrokeItem::incrementalRepaintMatchesFullRepaint_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("draw") << int(Tool::Draw);
    QTest::newRow("highlight") << int(Tool::Highlight);
}

void TestStrokeItem::incrementalRepaintMatchesFullRepaint()
{
    // What the screen shows after the stroke grew one repaint at a time is what a full repaint
    // shows.
    QFETCH(int, tool);
    View view(nullptr);
    auto *scene = new Scene(0, &view);
    scene->setSceneRect(0, 0, 480, 360);
    scene->setBackgroundBrush(Qt::white);
    // Puts the page into the view by hand; list, count and index have to agree that page 0 is the
    // only one.
    view.scenes.append(scene);
    view.sceneCount = 1;
    view.currentIndex = 0;
    view.setScene(scene);
    view.resize(480, 360);
    view.setTool(tool);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QVector<QPointF> points = scribble(400, QPointF(120, 180));
    sendToViewport(view, QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
    for (int i = 1; i < points.size(); ++i) {
        sendToViewport(view, QEvent::MouseMove, points.at(i), Qt::LeftButton);
        // Lets the view repaint after each move. Without it the updates would pile up into one
        // large repaint, and the growth in small steps would not be tested.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // Reads the pixels as they stand on the screen, while grab() further down has the widget
    // painted anew. It comes before the release, which may cause a repaint of its own.
    const QImage onScreen =
        view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    sendToViewport(view, QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
    const QImage full = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QCOMPARE(onScreen.size(), full.size());
    // No tolerance: a leftover or missing pixel at the edge of a small repaint is just what this
    // looks for.
    QCOMPARE(largestDifference(onScreen, full), 0);
    // The whole drag, 400 moves long, is one undo step.
    QCOMPARE(scene->undoStack->count(), 1);
}

void TestStrokeItem::setPathOfBaseIsTakenOver()
{
    // Code that knows only path items sets a path through the base class; the stroke paints, hits
    // and bounds that path.
    QGraphicsScene scene;
    auto *stroke = new StrokeItem;
    stroke->setPen(drawPen());
    scene.addItem(stroke);
    const QPainterPath path = pathThrough(scribble(80, QPointF(300, 300)));
    // setPath is not virtual, so this call runs only base class code, and the stroke has to notice
    // the new path by itself.
    static_cast<QGraphicsPathItem *>(stroke)->setPath(path);
    QGraphicsPathItem reference(path);
    reference.setPen(drawPen());
    QVERIFY(stroke->boundingRect().contains(reference.boundingRect()));
    QCOMPARE(stroke->strokePath(), path);
    QCOMPARE(stroke->shape(), reference.shape());
    QCOMPARE(StrokeItem::fromItem(stroke), stroke);
    // An ordinary path item gives null, so callers can use fromItem() to tell the two apart.
    QVERIFY(!StrokeItem::fromItem(&reference));
}

void TestStrokeItem::rescaleWhileDrawingKeepsEverySegment()
{
    // A zoom while the pen is still down must neither drop nor leave unscaled the segments drawn
    // since the press.
    QGraphicsScene scene;
    auto *stroke = new StrokeItem(pathThrough({QPointF(10, 10)}));
    stroke->setPen(drawPen());
    scene.addItem(stroke);
    stroke->appendSegment(QPointF(20, 30));
    stroke->appendSegment(QPointF(40, 35));
    // Makes sure the rescale below really meets an unfinished stroke.
    QVERIFY(stroke->isDrawing());

    PageScene::rescaleItem(stroke, 2.0);
    stroke->finish();
    // path() is in item coordinates, so the points themselves must be doubled, the start (10, 10)
    // becoming (20, 20); a scale set on the item would not show here. finish() must not bring back
    // the old values.
    QCOMPARE(stroke->path(), pathThrough({QPointF(20, 20), QPointF(40, 60), QPointF(80, 70)}));
}

QTEST_MAIN(TestStrokeItem)
#include "tst_strokeitem.moc"
