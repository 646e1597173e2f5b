// boardbook-test: sanitized
// The view base: the tool guard and cursors, the forwarding guards, hand panning with its limits
// and the pointer wrap, which only a real mouse gets.

#include "plainview.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "display/view.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>

namespace {

// Records the mouse presses that reach a scene.
class PressRecorder : public QObject
{
public:
    // Kept in order of arrival and compared as a whole list, so a press delivered twice fails a
    // test just as a lost one does.
    QList<Qt::MouseButton> buttons;

protected:
    // Returning false lets every event travel on to the scene, so watching changes nothing about
    // the selection. The cast is valid because Qt uses QGraphicsSceneMouseEvent for this event
    // type, which is checked first.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::GraphicsSceneMousePress) {
            buttons << static_cast<QGraphicsSceneMouseEvent *>(event)->button();
        }
        return false;
    }
};

// QImage comparison also looks at the pixel format, so both sides are brought to the same one
// before they are compared.
QImage imageOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each case builds its own PlainView, so tool, scroll position and undo history never pass from
// one case to the next. A slot ending in _data supplies the rows for the slot of the same name.
class TestView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cursors_data();
    void cursors();
    void eraserCursor();
    void toolGuard_data();
    void toolGuard();
    void forwardingReachesOnlyThePageOnScreen();
    void unsavedChangesOnAnyPage();
    void rightPressKeepsSelection();
    void handPanning_data();
    void handPanning();
    void mouseWrapsAtTheEdge();
    void touchDragPastTheEdgeOnlyPans_data();
    void touchDragPastTheEdgeOnlyPans();

private:
    // The default source stands for a real mouse; the touch cases pass a synthesized one instead.
    void send(PlainView &view, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
              Qt::MouseEventSource source = Qt::MouseEventNotSynthesized);
};

void TestView::initTestCase()
{
    // Resources linked in from a static library have to be registered by name before a
    // ":/images/..." path can be opened; eraserCursor reads such a path.
    Q_INIT_RESOURCE(resources);
}

// Hands the event straight to the viewport and returns once it is handled, so a caller can check
// the view on the next line. The point may lie outside the viewport, because mapToGlobal only adds
// an offset.
void TestView::send(PlainView &view, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
                    Qt::MouseEventSource source)
{
    const QPoint global = view.viewport()->mapToGlobal(local);
    // For a move, the button argument means the button being held. A move with LeftButton reports
    // button() as NoButton and buttons() as LeftButton, a press reports LeftButton in both, and a
    // release reports it in button() alone.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier, source);
    QApplication::sendEvent(view.viewport(), &event);
}

void TestView::cursors_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("shape");
    QTest::newRow("Arrow") << int(Tool::Arrow) << int(Qt::ArrowCursor);
    QTest::newRow("Hand") << int(Tool::Hand) << int(Qt::ClosedHandCursor);
    QTest::newRow("Eraser") << int(Tool::Eraser) << int(Qt::BitmapCursor);
    QTest::newRow("Highlight") << int(Tool::Highlight) << int(Qt::IBeamCursor);
    // Walks the enum by value, so the tools from Draw to Curtain must stay consecutive. A tool
    // inserted between them gets its own row and is expected to show the cross.
    for (int tool = Tool::Draw; tool <= Tool::Curtain; ++tool) {
        QTest::addRow("drawing tool %d", tool) << tool << int(Qt::CrossCursor);
    }
    for (int tool = Tool::File; tool <= Tool::Url; ++tool) {
        QTest::addRow("media tool %d", tool) << tool << int(Qt::DragMoveCursor);
    }
}

void TestView::cursors()
{
    QFETCH(int, tool);
    QFETCH(int, shape);
    PlainView view(2);
    view.goToPage(1);
    // No row expects the wait cursor, so a setTool() that left the cursor alone would fail in
    // every row.
    view.setCursor(Qt::WaitCursor);
    view.setTool(tool);
    QCOMPARE(int(view.cursor().shape()), shape);
    QCOMPARE(view.toolMode, tool);
    QCOMPARE(view.scenes.at(1)->toolMode, tool);
    // The page that is not on screen keeps its Arrow tool: setTool() reaches the current scene
    // only.
    QCOMPARE(view.scenes.at(0)->toolMode, int(Tool::Arrow));
}

void TestView::eraserCursor()
{
    PlainView view(1);
    view.goToPage(0);
    view.setTool(Tool::Eraser);
    const QPixmap expected(QStringLiteral(":/images/cursor-eraser.png"));
    // Two null images compare as equal, so without this check a missing resource could let the
    // comparison below pass.
    QVERIFY(!expected.isNull());
    const QCursor cursor = view.cursor();
    QCOMPARE(imageOf(cursor.pixmap()), imageOf(expected));
    // The hot spot is the middle of the picture, with integer division: a width of 33 would give
    // 16.
    QCOMPARE(cursor.hotSpot(), QPoint(expected.width() / 2, expected.height() / 2));
}

void TestView::toolGuard_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("storedTool");
    QTest::addColumn<int>("shape");
    // With no page on screen the Hand request is dropped: the view still holds Draw and the cross
    // it was built with.
    QTest::newRow("no pages") << 0 << -1 << int(Tool::Hand) << int(Tool::Draw)
                              << int(Qt::CrossCursor);
    QTest::newRow("pages, none shown")
        << 2 << -1 << int(Tool::Hand) << int(Tool::Draw) << int(Qt::CrossCursor);
    // With a page on screen an unknown number is stored as it is, but no cursor belongs to it, so
    // the wait cursor set beforehand stays.
    QTest::newRow("unknown tool 20") << 2 << 0 << 20 << 20 << int(Qt::WaitCursor);
    QTest::newRow("negative tool") << 2 << 0 << -1 << -1 << int(Qt::WaitCursor);
    QTest::newRow("16, one past the last tool") << 2 << 0 << 16 << 16 << int(Qt::WaitCursor);
}

void TestView::toolGuard()
{
    QFETCH(int, pages);
    QFETCH(int, shownPage);
    QFETCH(int, tool);
    QFETCH(int, storedTool);
    QFETCH(int, shape);
    PlainView view(pages);
    QCOMPARE(int(view.cursor().shape()), int(Qt::CrossCursor));
    // This also passes -1, even to a view without pages, and the view must take that as nothing
    // shown.
    view.goToPage(shownPage);
    // The marker cursor is set only for rows with a page; the other rows expect the initial cross
    // to survive.
    if (shownPage >= 0) {
        view.setCursor(Qt::WaitCursor);
    }
    view.setTool(tool);
    QCOMPARE(view.toolMode, storedTool);
    QCOMPARE(int(view.cursor().shape()), shape);
    if (shownPage >= 0) {
        // The scene gets the unknown value too, and draws nothing with it.
        QCOMPARE(view.scenes.at(shownPage)->toolMode, tool);
    }
}

void TestView::forwardingReachesOnlyThePageOnScreen()
{
    PlainView empty;
    // Nothing shown: every forwarding operation is a no-op, not a crash.
    empty.undo();
    empty.redo();
    empty.clearAll();
    empty.setPenColor(Qt::red);
    empty.setPenWidth(8);
    QVERIFY(!empty.currentScene());
    QVERIFY(!empty.hasUnsavedChanges());

    // Colour and width go to page 0 alone; page 1 must still have the black pen of width 5 it
    // started with.
    PlainView view(2);
    view.goToPage(0);
    view.setPenColor(Qt::red);
    view.setPenWidth(8);
    Scene *first = view.scenes.at(0);
    Scene *second = view.scenes.at(1);
    QCOMPARE(first->pen.color(), QColor(Qt::red));
    QCOMPARE(first->pen.width(), 8);
    QCOMPARE(second->pen.color(), QColor(Qt::black));
    QCOMPARE(second->pen.width(), 5);

    auto *rect = new QGraphicsRectItem(10, 10, 50, 50);
    // QUndoStack::push() runs the command's redo() at once, which is what puts the rectangle into
    // the scene.
    first->undoStack->push(new AddCommand(rect, first));
    // With page 1 on screen, undo and clear must leave page 0 alone, although page 0 is the one
    // with something to undo.
    view.goToPage(1);
    view.undo();
    QCOMPARE(rect->scene(), first);
    view.clearAll();
    QCOMPARE(rect->scene(), first);
    view.goToPage(0);
    // Clearing is a step in the undo history too. The first undo below brings the rectangle back,
    // the second takes back the adding itself, and redo adds it again. The rectangle is read while
    // it is in no scene, so the commands must keep it alive.
    view.clearAll();
    QVERIFY(!rect->scene());
    view.undo();
    QCOMPARE(rect->scene(), first);
    view.undo();
    QVERIFY(!rect->scene());
    view.redo();
    QCOMPARE(rect->scene(), first);
}

void TestView::unsavedChangesOnAnyPage()
{
    PlainView view(9);
    view.goToPage(2);
    QVERIFY(!view.hasUnsavedChanges());
    // Index 7 is neither the shown page, 2, nor next to it, so the view has to ask all its scenes
    // and not just the current one.
    Scene *seventh = view.scenes.at(7);
    seventh->undoStack->push(new AddCommand(new QGraphicsRectItem(0, 0, 5, 5), seventh));
    QVERIFY(view.hasUnsavedChanges());
    // Undone on the scene itself, since view.undo() would go to page 2. Back at its starting
    // point, the stack counts as unchanged.
    seventh->undo();
    QVERIFY(!view.hasUnsavedChanges());
}

void TestView::rightPressKeepsSelection()
{
    PlainView view(1, QSizeF(400, 300));
    view.resize(400, 300);
    view.goToPage(0);
    view.setTool(Tool::Arrow);
    Scene *scene = view.scenes.at(0);
    // A shape under Arrow, pressed on itself: the scene's own handling keeps the selection too, so
    // only the view could lose it.
    auto *rect = new QGraphicsRectItem(300, 200, 20, 20);
    rect->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
    scene->addItem(rect);
    rect->setSelected(true);
    PressRecorder recorder;
    scene->installEventFilter(&recorder);
    // send() takes viewport coordinates, so the centre of the rectangle, (310, 210) in the scene,
    // is mapped first.
    const QPoint onRect = view.mapFromScene(QPointF(310, 210));

    send(view, QEvent::MouseButtonPress, onRect, Qt::RightButton);
    QVERIFY(!view.leftButtonDown);
    QVERIFY(rect->isSelected());
    // Exactly one press, still with the right button: the view neither swallows it nor passes it
    // on as a left one.
    QCOMPARE(recorder.buttons, QList<Qt::MouseButton>{Qt::RightButton});
    send(view, QEvent::MouseButtonRelease, onRect, Qt::RightButton);

    // The counterpart: a left press on empty paper does drop the selection, which shows that the
    // check after the right press could have failed.
    send(view, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    QVERIFY(view.leftButtonDown);
    QVERIFY(!rect->isSelected());
    send(view, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton);
    QVERIFY(!view.leftButtonDown);
}

void TestView::handPanning_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QPoint>("expected");
    // The page follows the pointer, so a bar's value falls by the distance dragged: 500 - 30 =
    // 470. The start value is set on both bars.
    QTest::newRow("right by 30 lowers the value by 30")
        << int(Tool::Hand) << 500 << QPoint(30, 0) << QPoint(470, 500);
    QTest::newRow("up by 40 raises the value by 40")
        << int(Tool::Hand) << 500 << QPoint(0, -40) << QPoint(500, 540);
    // 10 - 30 would be -20, so both bars stop at 0. In the next row 2590 + 80 = 2670 stops at the
    // maximum of 2600, while the vertical bar, not dragged, keeps 2590.
    QTest::newRow("stops at the start of the page")
        << int(Tool::Hand) << 10 << QPoint(30, 30) << QPoint(0, 0);
    QTest::newRow("stops at the end of the page")
        << int(Tool::Hand) << 2590 << QPoint(-80, 0) << QPoint(2600, 2590);
    QTest::newRow("draw tool does not pan")
        << int(Tool::Draw) << 500 << QPoint(30, 30) << QPoint(500, 500);
    QTest::newRow("arrow tool does not pan")
        << int(Tool::Arrow) << 500 << QPoint(30, 30) << QPoint(500, 500);
}

void TestView::handPanning()
{
    QFETCH(int, tool);
    QFETCH(int, start);
    QFETCH(QPoint, drag);
    QFETCH(QPoint, expected);
    PlainView view(1);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.goToPage(0);
    view.setTool(tool);
    // The rows for the page limits are worked out for this range; a different page or viewport
    // size should fail here and not in their numbers.
    QCOMPARE(view.horizontalScrollBar()->maximum(), 2600);
    view.horizontalScrollBar()->setValue(start);
    view.verticalScrollBar()->setValue(start);

    const QPoint from(200, 150);
    send(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Two moves show that each one is measured from the previous place and not from the press.
    // Dragging right by 30 gives 500, 485, 470; measured from the press each time it would end at
    // 455.
    send(view, QEvent::MouseMove, from + drag / 2, Qt::LeftButton);
    send(view, QEvent::MouseMove, from + drag, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, from + drag, Qt::LeftButton);
    QCOMPARE(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()),
             expected);

    // Moving without a button held never pans.
    send(view, QEvent::MouseMove, from, Qt::NoButton);
    QCOMPARE(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()),
             expected);
}

void TestView::mouseWrapsAtTheEdge()
{
    PlainView view(1);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.goToPage(0);
    view.setTool(Tool::Hand);
    view.horizontalScrollBar()->setValue(1000);
    // Taken from the viewport and not from the 400 given to resize(), because the wrap distance is
    // the viewport's own width.
    const int w = view.viewport()->width();

    send(view, QEvent::MouseButtonPress, QPoint(w - 20, 100), Qt::LeftButton);
    // From 20 pixels inside the right edge to 10 beyond it makes a drag of 30, so the bar goes
    // from 1000 to 970.
    const QPoint past(w + 10, 100);
    send(view, QEvent::MouseMove, past, Qt::LeftButton);
    // The pointer jumps a viewport back and the remembered place with it, so the jump scrolls
    // nothing.
    const QPoint global = view.viewport()->mapToGlobal(past);
    QCOMPARE(QCursor::pos(), QPoint(global.x() - w, global.y()));
    QCOMPARE(view.lastPanX, past.x() - w);
    QCOMPARE(view.horizontalScrollBar()->value(), 1000 - 30);
    // After the wrap the remembered x is 10, so a move to 15 pans by 5 more, to 965. Had it stayed
    // at w + 10, this move would scroll back by almost a whole viewport.
    send(view, QEvent::MouseMove, QPoint(10 + 5, 100), Qt::LeftButton);
    QCOMPARE(view.horizontalScrollBar()->value(), 1000 - 35);
    send(view, QEvent::MouseButtonRelease, QPoint(15, 100), Qt::LeftButton);
}

void TestView::touchDragPastTheEdgeOnlyPans_data()
{
    QTest::addColumn<int>("source");
    // A synthesized event has no mouse pointer behind it that could be moved back, so its
    // coordinates simply run on past the edge.
    QTest::newRow("touch") << int(Qt::MouseEventSynthesizedBySystem);
    QTest::newRow("tablet pen, synthesized by Qt") << int(Qt::MouseEventSynthesizedByQt);
    QTest::newRow("synthesized by the application") << int(Qt::MouseEventSynthesizedByApplication);
}

void TestView::touchDragPastTheEdgeOnlyPans()
{
    QFETCH(int, source);
    const auto from = Qt::MouseEventSource(source);
    PlainView view(1);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.goToPage(0);
    view.setTool(Tool::Hand);
    view.horizontalScrollBar()->setValue(1500);
    view.verticalScrollBar()->setValue(1500);
    const int w = view.viewport()->width();
    const int h = view.viewport()->height();
    const QPoint cursorBefore(5, 5);
    // Puts the real pointer in a known place away from the finger; finding it there at the end
    // proves that no wrap took place.
    QCursor::setPos(cursorBefore);

    // A finger from the middle across the right and the bottom edge: the page follows it step by
    // step.
    QPoint finger(200, 150);
    send(view, QEvent::MouseButtonPress, finger, Qt::LeftButton, from);
    int expectedX = 1500;
    int expectedY = 1500;
    // The finger goes from (200, 150) to (300, 200), then past the right edge to (400 + w, 200),
    // past the bottom to (420 + w, 300 + h), and last moves wholly outside. The bars end at 1260 -
    // w and 1330 - h, far enough from 0 that no limit hides a wrong step.
    for (const QPoint &step :
         {QPoint(100, 50), QPoint(100 + w, 0), QPoint(20, 100 + h), QPoint(20, 20)}) {
        finger += step;
        send(view, QEvent::MouseMove, finger, Qt::LeftButton, from);
        expectedX -= step.x();
        expectedY -= step.y();
        QCOMPARE(view.horizontalScrollBar()->value(), expectedX);
        QCOMPARE(view.verticalScrollBar()->value(), expectedY);
        QCOMPARE(QPoint(view.lastPanX, view.lastPanY), finger);
    }
    QCOMPARE(QCursor::pos(), cursorBefore);
    send(view, QEvent::MouseButtonRelease, finger, Qt::LeftButton, from);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestView)
#include "tst_view.moc"
