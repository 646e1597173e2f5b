// boardbook-test: sanitized
// The drawing tools of the scene: what a press, moves and a release make with each tool,
// right-button presses, the eraser, moving shapes with Arrow, the curtain and its handle, and the
// one-shot tools.

#include "drawingfixture.h"

#include "annotation/addcommand.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/mediainsertion.h"
#include "annotation/movecommand.h"
#include "annotation/removecommand.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "annotation/toolmode.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QInputDialog>
#include <QUndoStack>
#include <QtTest>

using namespace DrawingFixture;

namespace {

// Items come in ascending stacking order, so first() is the bottom item and last() the topmost.
// Lists are compared by pointer: an equal list means the very same items in the same order, not
// lookalikes.
QList<QGraphicsItem *> teacherItems(const Scene &scene)
{
    QList<QGraphicsItem *> found;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        if (ItemType::isTeacherItem(item->type())) {
            found.append(item);
        }
    }
    return found;
}

// The geometry of a drawn item as a list of points: the path's elements, the line's ends, a
// rectangle's corner and size, the polygon's points.
QPolygonF geometryOf(QGraphicsItem *item)
{
    QPolygonF points;
    switch (item->type()) {
    case ItemType::Path: {
        const QPainterPath path = static_cast<QGraphicsPathItem *>(item)->path();
        // A click's path has a single element, its starting point, and each straight segment adds
        // one more, so the list can be compared directly with the pointer positions.
        for (int i = 0; i < path.elementCount(); ++i) {
            points << QPointF(path.elementAt(i));
        }
        break;
    }
    case ItemType::Line: {
        const QLineF line = static_cast<QGraphicsLineItem *>(item)->line();
        points << line.p1() << line.p2();
        break;
    }
    // A curtain is read as a plain rectangle item. The second point is a size and not a corner: a
    // rectangle from (10, 20) to (40, 50) gives (10, 20) and (30, 30).
    case ItemType::Rect:
    case ItemType::Curtain: {
        const QRectF r = static_cast<QGraphicsRectItem *>(item)->rect();
        points << r.topLeft() << QPointF(r.width(), r.height());
        break;
    }
    case ItemType::Ellipse: {
        const QRectF r = static_cast<QGraphicsEllipseItem *>(item)->rect();
        points << r.topLeft() << QPointF(r.width(), r.height());
        break;
    }
    case ItemType::Polygon:
        points = static_cast<QGraphicsPolygonItem *>(item)->polygon();
        break;
    // Any other type gives an empty polygon, which is also what a triangle click is expected to
    // have. Callers therefore have to compare the type before they trust an empty result.
    default:
        break;
    }
    return points;
}

// A line item has a pen but is no QAbstractGraphicsShapeItem, hence its own branch. Everything
// else is cast unchecked, so only lines and shape items may be passed.
QPen penOf(QGraphicsItem *item)
{
    if (item->type() == ItemType::Line) {
        return static_cast<QGraphicsLineItem *>(item)->pen();
    }
    return static_cast<QAbstractGraphicsShapeItem *>(item)->pen();
}

// Draws through the scene's own pointer handling, so the rectangle is already one step on the undo
// stack and Rectangle is still the tool on return. The corners are exact with QRectF: (20, 20, 60,
// 40) is dragged from (20, 20) to (80, 60). The caller doesn't own the result.
QGraphicsRectItem *drawRectangle(Scene &scene, const QRectF &rect)
{
    scene.setToolMode(Tool::Rectangle);
    drag(scene, points({rect.topLeft(), rect.bottomRight()}));
    return static_cast<QGraphicsRectItem *>(scene.currentItem);
}

} // namespace

// Every test builds its own scene or page, so the state they share is the static hooks of
// MediaInsertion, which cleanup() resets. A slot whose name has a twin ending in _data runs once
// for each row of that twin.
class TestDrawingTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void toolMakesItem_data();
    void toolMakesItem();
    void laterPenChangesLeaveDrawnItems();
    void rightButtonDrawsNothing_data();
    void rightButtonDrawsNothing();
    void eraserReach_data();
    void eraserReach();
    void eraserTakesDrawingsTopmostFirstAndSparesCurtainsAndMedia();
    void arrowDragIsOneMergedUndoStep();
    void arrowDragThroughStrokeMovesShapeUndoably();
    void curtainHandle_data();
    void curtainHandle();
    void rightClickUnderCurtainKeepsTheRectangle();
    void clearAllDuringCurtainDrag();
    void oneShotToolReturnsToArrow_data();
    void oneShotToolReturnsToArrow();
};

void TestDrawingTools::initTestCase()
{
    // Resources linked in from a static library are not registered unless something refers to
    // them. The macro has to be used outside any namespace.
    Q_INIT_RESOURCE(resources);
}

// Runs after every test and every data row, failed ones too. Some hooks hold a reference to a
// local variable of the test that set them, so they must not outlive it.
void TestDrawingTools::cleanup()
{
    MediaInsertion::setFileChooser({});
    MediaInsertion::setAddressDialogRunner({});
}

// The first pointer position is the press and the rest are moves. The expected geometry is in the
// form geometryOf() returns. Tools and types are stored as int, so no enum has to be registered as
// a metatype.
void TestDrawingTools::toolMakesItem_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPolygonF>("pointer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPolygonF>("geometry");

    const QPointF p(40, 50);
    QTest::newRow("draw click: a path of one point")
        << int(Tool::Draw) << points({p}) << int(ItemType::Path) << points({p});
    QTest::newRow("draw drag: one segment per move")
        << int(Tool::Draw) << points({p, QPointF(41, 52), QPointF(41, 52.5), QPointF(90, 10)})
        << int(ItemType::Path) << points({p, QPointF(41, 52), QPointF(41, 52.5), QPointF(90, 10)});
    // Only x follows the pointer: the move to (60, 80) becomes (60, 50) and the one to (120, 5)
    // becomes (120, 50).
    QTest::newRow("highlight diagonal drag stays on the press row")
        << int(Tool::Highlight) << points({p, QPointF(60, 80), QPointF(120, 5)})
        << int(ItemType::Path) << points({p, QPointF(60, 50), QPointF(120, 50)});
    QTest::newRow("line click") << int(Tool::Line) << points({p}) << int(ItemType::Line)
                                << points({p, p});
    QTest::newRow("line drag keeps its first point")
        << int(Tool::Line) << points({p, QPointF(70, 70), QPointF(10, 90)}) << int(ItemType::Line)
        << points({p, QPointF(10, 90)});
    QTest::newRow("rectangle click")
        << int(Tool::Rectangle) << points({p}) << int(ItemType::Rect) << points({p, QPointF(0, 0)});
    // The last position alone counts: from (40, 50) to (10, 20) the corner is (10, 20) and the
    // size 30 by 30, with no trace of the detour to (100, 100).
    QTest::newRow("rectangle drag up and left is normalized")
        << int(Tool::Rectangle) << points({p, QPointF(100, 100), QPointF(10, 20)})
        << int(ItemType::Rect) << points({QPointF(10, 20), QPointF(30, 30)});
    QTest::newRow("ellipse click") << int(Tool::Ellipse) << points({p}) << int(ItemType::Ellipse)
                                   << points({p, QPointF(0, 0)});
    // From (40, 50) to (20, 90): left edge 20, top edge 50, width 20, height 40.
    QTest::newRow("ellipse drag down and left")
        << int(Tool::Ellipse) << points({p, QPointF(20, 90)}) << int(ItemType::Ellipse)
        << points({QPointF(20, 50), QPointF(20, 40)});
    QTest::newRow("triangle click: empty polygon")
        << int(Tool::Triangle) << points({p}) << int(ItemType::Polygon) << QPolygonF();
    // The apex is halfway between press and pointer, (40 + 80) / 2 = 60, at the press height. The
    // base lies at the pointer's height, right corner first.
    QTest::newRow("triangle drag down: apex on the press row")
        << int(Tool::Triangle) << points({p, QPointF(80, 90)}) << int(ItemType::Polygon)
        << points({QPointF(60, 50), QPointF(80, 90), QPointF(40, 90)});
    // The base keeps its right corner first although the drag went left: 40 comes before 20. The
    // order matters, as polygons are compared point by point.
    QTest::newRow("triangle drag up draws it upside down")
        << int(Tool::Triangle) << points({p, QPointF(20, 10)}) << int(ItemType::Polygon)
        << points({QPointF(30, 50), QPointF(40, 10), QPointF(20, 10)});
    QTest::newRow("curtain click: only its handle")
        << int(Tool::Curtain) << points({p}) << int(ItemType::Curtain)
        << points({p, QPointF(0, 0)});
    // The first move goes left of the press and leaves nothing behind: the size is taken from (40,
    // 50) to (140, 150).
    QTest::newRow("curtain drag") << int(Tool::Curtain)
                                  << points({p, QPointF(10, 200), QPointF(140, 150)})
                                  << int(ItemType::Curtain) << points({p, QPointF(100, 100)});
}

void TestDrawingTools::toolMakesItem()
{
    QFETCH(int, tool);
    QFETCH(QPolygonF, pointer);
    QFETCH(int, type);
    QFETCH(QPolygonF, geometry);

    Scene scene(0, nullptr);
    scene.setToolMode(tool);
    drag(scene, pointer);

    const QList<QGraphicsItem *> made = teacherItems(scene);
    // A failed QCOMPARE returns from the test, so first() is not reached with an empty list. In
    // the same way the type check below guards the casts that depend on it.
    QCOMPARE(made.size(), 1);
    QGraphicsItem *item = made.first();
    QCOMPARE(item->type(), type);
    QCOMPARE(item->zValue(), 1.0);
    // With the item at the origin its own coordinates are scene coordinates, which is what lets
    // the geometry be compared with pointer positions.
    QCOMPARE(item->pos(), QPointF(0, 0));
    QCOMPARE(geometryOf(item), geometry);
    QCOMPARE(scene.items().size(), 1); // no rubber band is left behind
    QCOMPARE(scene.undoStack->count(), 1);
    if (type == ItemType::Curtain) {
        QVERIFY(static_cast<CurtainItem *>(item)->closed);
    } else {
        QCOMPARE(penOf(item), tool == Tool::Highlight ? scene.highlighterPen : scene.pen);
        // Lines have no brush, and the cast would be wrong for them.
        if (type != ItemType::Line) {
            QCOMPARE(static_cast<QAbstractGraphicsShapeItem *>(item)->brush().style(), Qt::NoBrush);
        }
        // While a drawing tool is picked a new shape can't be moved; switching to Arrow is what
        // makes it movable.
        QCOMPARE(item->flags() & QGraphicsItem::ItemIsMovable, QGraphicsItem::GraphicsItemFlags());
    }

    // The whole drag is one undo step.
    scene.undo();
    QVERIFY(teacherItems(scene).isEmpty());
    QVERIFY(!scene.hasUnsavedChanges());
    scene.redo();
    // The same pointers are expected back: undo takes the item out of the scene but keeps it
    // alive, and redo puts that item back instead of building another.
    QCOMPARE(teacherItems(scene), made);
    QCOMPARE(geometryOf(item), geometry);
}

// Each item keeps the pen it was drawn with. The first line has the default pen, black and 5 wide;
// the change to red and 9 reaches the second line but not the first, nor the highlighter, which
// has a pen of its own.
void TestDrawingTools::laterPenChangesLeaveDrawnItems()
{
    Scene scene(0, nullptr);
    scene.setToolMode(Tool::Line);
    drag(scene, points({QPointF(0, 0), QPointF(10, 10)}));
    QGraphicsItem *black = scene.currentItem;
    scene.setPenColor(Qt::red);
    scene.setPenWidth(9);
    drag(scene, points({QPointF(0, 20), QPointF(10, 30)}));
    QGraphicsItem *red = scene.currentItem;
    scene.setToolMode(Tool::Highlight);
    drag(scene, points({QPointF(0, 40), QPointF(10, 40)}));

    QCOMPARE(penOf(black).color(), QColor(Qt::black));
    QCOMPARE(penOf(black).width(), 5);
    QCOMPARE(penOf(red).color(), QColor(Qt::red));
    QCOMPARE(penOf(red).width(), 9);
    QCOMPARE(penOf(scene.currentItem).color(), QColor(255, 255, 0, 150));
    QCOMPARE(penOf(scene.currentItem).widthF(), 20.0);
}

void TestDrawingTools::rightButtonDrawsNothing_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("arrow") << int(Tool::Arrow);
    QTest::newRow("draw") << int(Tool::Draw);
    QTest::newRow("highlight") << int(Tool::Highlight);
    QTest::newRow("line") << int(Tool::Line);
    QTest::newRow("rectangle") << int(Tool::Rectangle);
    QTest::newRow("triangle") << int(Tool::Triangle);
    QTest::newRow("curtain") << int(Tool::Curtain);
    QTest::newRow("eraser") << int(Tool::Eraser);
    QTest::newRow("image") << int(Tool::Image);
}

void TestDrawingTools::rightButtonDrawsNothing()
{
    QFETCH(int, tool);
    // A selected shape, as Arrow leaves it; the right press lands on it, then on empty space.
    Scene scene(0, nullptr);
    // The tool is picked before the shape is added, because switching tools can change the flags
    // of items already in the scene, and the selection set below depends on them.
    scene.setToolMode(tool);
    auto *shape = new QGraphicsRectItem(0, 0, 100, 100);
    shape->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
    // The scene takes ownership. Adding the item directly pushes no command, so the undo stack
    // starts empty and has to stay so.
    scene.addItem(shape);
    shape->setSelected(true);
    bool asked = false;
    MediaInsertion::setFileChooser([&asked](const QString &, const QString &, const QString &) {
        asked = true;
        return QString();
    });

    // The first drag stays inside the shape, through (50, 60) to (80, 20); the second never comes
    // near it.
    for (const QPointF start : {QPointF(10, 10), QPointF(300, 300)}) {
        drag(scene, points({start, start + QPointF(40, 50), start + QPointF(70, 10)}),
             Qt::RightButton);

        QCOMPARE(scene.items().size(), 1);
        QCOMPARE(scene.undoStack->count(), 0);
        // A plain QGraphicsScene drops the selection when a press lands on empty space, so the
        // second round shows that the right press doesn't get that far.
        QVERIFY(shape->isSelected());
        QVERIFY(!scene.pressed);
        QVERIFY(!asked);
        QCOMPARE(scene.toolMode, tool);
    }
}

void TestDrawingTools::eraserReach_data()
{
    // A line of width 5 along x = 100 covers 97.5 to 102.5; the eraser's square reaches 2 to the
    // left and 3 to the right of the pointer.
    QTest::addColumn<qreal>("x");
    QTest::addColumn<bool>("erased");
    // At 94.6 the square ends at 97.6, just past the line's edge at 97.5; at 94.4 it ends at 97.4
    // and falls short.
    QTest::newRow("left of the line, within reach") << 94.6 << true;
    QTest::newRow("left of the line, out of reach") << 94.4 << false;
    // At 104.4 the square begins at 102.4, inside the edge at 102.5; at 104.6 it begins at 102.6
    // and misses.
    QTest::newRow("right of the line, within reach") << 104.4 << true;
    QTest::newRow("right of the line, out of reach") << 104.6 << false;
    QTest::newRow("on the line") << 100.0 << true;
}

void TestDrawingTools::eraserReach()
{
    QFETCH(qreal, x);
    QFETCH(bool, erased);
    Scene scene(0, nullptr);
    scene.setToolMode(Tool::Line);
    // The pen is left at its default width of 5, which the rows count on. The click comes at half
    // the line's length, so its ends play no part.
    drag(scene, points({QPointF(100, 0), QPointF(100, 200)}));
    scene.setToolMode(Tool::Eraser);
    click(scene, QPointF(x, 100));
    QCOMPARE(teacherItems(scene).isEmpty(), erased);
    // Drawing the line is one step and erasing it a second; a press that hits nothing pushes no
    // step.
    QCOMPARE(scene.undoStack->count(), erased ? 2 : 1);
}

void TestDrawingTools::eraserTakesDrawingsTopmostFirstAndSparesCurtainsAndMedia()
{
    Scene scene(0, nullptr);
    // The presses land on the curtain's body and beside the link: a press on a curtain's handle or
    // on a link is theirs and erases nothing.
    auto *curtain = new CurtainItem(QRectF(60, 60, 60, 60));
    auto *media = new FileItem(Media::Image, QUrl(QStringLiteral("https://example.org/")));
    media->setPos(101, 101);
    // Both are added directly and not through a tool, so they put nothing on the undo stack and
    // the count of 5 below is the drawings alone.
    scene.addItem(curtain);
    scene.addItem(media);
    const QPointF centre(100, 100);
    QList<QGraphicsItem *> drawn;
    for (int tool : {int(Tool::Draw), int(Tool::Line), int(Tool::Rectangle), int(Tool::Ellipse),
                     int(Tool::Triangle)}) {
        scene.setToolMode(tool);
        // Every shape passes through the centre: a stroke and a line through it, the outlines of a
        // rectangle, an ellipse and a triangle on it.
        if (tool == Tool::Rectangle) {
            drag(scene, points({centre, QPointF(150, 150)}));
        } else if (tool == Tool::Ellipse) {
            // The ellipse spans x 100 to 200 and y 50 to 150, so its leftmost point is (100, 100).
            drag(scene, points({QPointF(100, 50), QPointF(200, 150)}));
        } else if (tool == Tool::Triangle) {
            // The apex is at ((80 + 120) / 2, 100), the centre. The press lies on the curtain but
            // below its handle, which ends 24 under the curtain's top, at 84.
            drag(scene, points({QPointF(80, 100), QPointF(120, 140)}));
        } else {
            drag(scene, points({QPointF(50, 50), QPointF(150, 150)}));
        }
        // Later drawings lie above earlier ones, so prepending leaves the list topmost first, the
        // order in which the eraser is expected to take them.
        drawn.prepend(scene.currentItem);
    }
    QCOMPARE(scene.undoStack->count(), 5);

    scene.setToolMode(Tool::Eraser);
    // The press erases under the pointer and each move erases where it goes; none of them touches
    // the curtain or the media link.
    drag(scene, points({centre, QPointF(100, 101), QPointF(95, 95)}));

    QCOMPARE(teacherItems(scene), (QList<QGraphicsItem *>{curtain, media}));
    // Five steps of drawing and five of erasing. Three pointer positions remove five drawings, so
    // one position can take several.
    QCOMPARE(scene.undoStack->count(), 10);
    for (int i = 0; i < drawn.size(); ++i) {
        // Only this test's own commands are on the stack, so the cast is sound.
        const auto *remove = static_cast<const RemoveCommand *>(scene.undoStack->command(5 + i));
        QCOMPARE(remove->item, drawn.at(i));
    }
    // Each erased item is an undo step of its own.
    scene.undo();
    // The curtain, the link and the drawing that was erased last, the stroke at the bottom.
    QCOMPARE(teacherItems(scene).size(), 3);
    for (int i = 0; i < 4; ++i) {
        scene.undo();
    }
    QCOMPARE(teacherItems(scene).size(), 7);
}

// Consecutive moves of one item merge on the undo stack, even across separate drags. The first
// drag shifts by (30, 20) and the second by (10, 20), which gives (40, 40), and a single undo goes
// all the way back to (0, 0).
void TestDrawingTools::arrowDragIsOneMergedUndoStep()
{
    Scene scene(0, nullptr);
    QGraphicsRectItem *rect = drawRectangle(scene, QRectF(10, 10, 50, 50));
    scene.setToolMode(Tool::Arrow);
    QVERIFY(rect->flags() & QGraphicsItem::ItemIsMovable);

    // A click without movement is no step.
    click(scene, QPointF(30, 30));
    QCOMPARE(scene.undoStack->count(), 1);

    drag(scene, points({QPointF(30, 30), QPointF(40, 35), QPointF(60, 50)}));
    QCOMPARE(rect->pos(), QPointF(30, 20));
    QCOMPARE(scene.undoStack->count(), 2);
    drag(scene, points({QPointF(60, 50), QPointF(70, 70)}));
    QCOMPARE(rect->pos(), QPointF(40, 40));
    QCOMPARE(scene.undoStack->count(), 2);
    // QUndoStack only tries to merge two commands when they share an id other than -1, so the id
    // is what makes the merging possible.
    QCOMPARE(scene.undoStack->command(1)->id(), int(MoveCommand::Id));

    scene.undo();
    QCOMPARE(rect->pos(), QPointF(0, 0));
    // Moving changes the item's position and leaves its rectangle as it was drawn.
    QCOMPARE(rect->rect(), QRectF(10, 10, 50, 50));
    scene.redo();
    QCOMPARE(rect->pos(), QPointF(40, 40));
}

void TestDrawingTools::arrowDragThroughStrokeMovesShapeUndoably()
{
    // A press on a stroke lying over a shape reaches the shape below, which the drag moves: that
    // move is an undo step like any other.
    Scene scene(0, nullptr);
    QGraphicsRectItem *rect = drawRectangle(scene, QRectF(0, 0, 100, 100));
    scene.setToolMode(Tool::Draw);
    drag(scene, points({QPointF(20, 50), QPointF(80, 50)}));
    scene.setToolMode(Tool::Arrow);

    drag(scene, points({QPointF(50, 50), QPointF(60, 55), QPointF(70, 60)}));
    QCOMPARE(rect->pos(), QPointF(20, 10));
    // Two steps for the drawings and one for the move, which shifted the shape by (20, 10), the
    // whole way from press to release.
    QCOMPARE(scene.undoStack->count(), 3);
    scene.undo();
    QCOMPARE(rect->pos(), QPointF(0, 0));
}

// The handle is a square of 24 from the curtain's top left corner: with the curtain at (100, 100),
// 124 is still on it and 124.5 is not. It doesn't shrink with the curtain, so one of size 0 can
// still be pressed at (112, 118).
void TestDrawingTools::curtainHandle_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("toggles");

    const QRectF curtain(100, 100, 200, 150);
    const int left = Qt::LeftButton;
    QTest::newRow("left press on the handle") << curtain << QPointF(110, 110) << left << true;
    QTest::newRow("left press on the handle's far corner")
        << curtain << QPointF(124, 124) << left << true;
    QTest::newRow("just right of the handle") << curtain << QPointF(124.5, 110) << left << false;
    QTest::newRow("just below the handle") << curtain << QPointF(110, 124.5) << left << false;
    QTest::newRow("right press on the handle")
        << curtain << QPointF(110, 110) << int(Qt::RightButton) << false;
    QTest::newRow("curtain of size 0: its handle")
        << QRectF(100, 100, 0, 0) << QPointF(112, 118) << left << true;
}

void TestDrawingTools::curtainHandle()
{
    QFETCH(QRectF, rect);
    QFETCH(QPointF, press);
    QFETCH(int, button);
    QFETCH(bool, toggles);

    Scene scene(0, nullptr);
    // The rectangle reaches well beyond the curtain, so each press in the table also lies over it
    // and would select or drag it if the curtain let the press through.
    QGraphicsRectItem *below = drawRectangle(scene, QRectF(90, 90, 300, 300));
    auto *curtain = new CurtainItem(rect);
    scene.addItem(curtain);
    scene.setToolMode(Tool::Arrow);

    const auto b = Qt::MouseButton(button);
    // The events are sent one by one, not with drag(), because the mouse grabber can only be
    // checked between press and release.
    sendMouse(scene, QEvent::GraphicsSceneMousePress, press, b, b);
    // The curtain keeps the press: the shape below is neither selected nor dragged.
    QCOMPARE(scene.mouseGrabberItem(), static_cast<QGraphicsItem *>(curtain));
    // As in Qt's own move events, no button caused the move; the held one is given in the set of
    // buttons.
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, press + QPointF(30, 30), Qt::NoButton, b);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, press + QPointF(30, 30), b, Qt::NoButton);
    // A curtain starts closed, so one toggle opens it. Even a press beside the handle is kept by
    // the curtain, but changes nothing.
    QCOMPARE(curtain->closed, !toggles);
    QVERIFY(!below->isSelected());
    QCOMPARE(below->pos(), QPointF(0, 0));
    // The one step is the rectangle's: working the handle can't be undone.
    QCOMPARE(scene.undoStack->count(), 1);

    if (toggles) {
        click(scene, press);
        QVERIFY(curtain->closed);
    }
}

void TestDrawingTools::rightClickUnderCurtainKeepsTheRectangle()
{
    // A pen's barrel button after a rectangle, with Curtain picked: the rectangle stays what it is,
    // and undo and redo find it alive.
    Scene scene(0, nullptr);
    QGraphicsRectItem *rect = drawRectangle(scene, QRectF(20, 20, 60, 40));
    scene.setToolMode(Tool::Curtain);
    click(scene, QPointF(50, 50), Qt::RightButton);

    QCOMPARE(teacherItems(scene), (QList<QGraphicsItem *>{rect}));
    QCOMPARE(rect->type(), int(ItemType::Rect));
    QCOMPARE(scene.undoStack->count(), 1);
    scene.undo();
    QVERIFY(teacherItems(scene).isEmpty());
    scene.redo();
    QCOMPARE(teacherItems(scene), (QList<QGraphicsItem *>{rect}));
    QCOMPARE(rect->rect(), QRectF(20, 20, 60, 40));

    // The tool's own left drag still makes its curtain and leaves the rectangle alone.
    drag(scene, points({QPointF(100, 100), QPointF(150, 130)}));
    QCOMPARE(teacherItems(scene).size(), 2);
    // The curtain was added last and lies on top, hence last().
    QCOMPARE(teacherItems(scene).last()->type(), int(ItemType::Curtain));
    QCOMPARE(rect->rect(), QRectF(20, 20, 60, 40));
    scene.undo();
    scene.undo();
    // The two undos take away the curtain and then the rectangle, so this redo restores the
    // rectangle alone.
    scene.redo();
    QCOMPARE(teacherItems(scene), (QList<QGraphicsItem *>{rect}));
}

void TestDrawingTools::clearAllDuringCurtainDrag()
{
    // Clear-all while a Curtain drag is under way (a second hand on the board) takes the teacher's
    // items only: undo brings back the rectangle and no stray rubber band.
    Scene scene(0, nullptr);
    QGraphicsRectItem *rect = drawRectangle(scene, QRectF(20, 20, 60, 40));
    scene.setToolMode(Tool::Curtain);
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(100, 100), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(150, 130), Qt::NoButton,
              Qt::LeftButton);
    // Called between move and release, while the curtain is still a rubber band and not yet an
    // item of the teacher's.
    scene.clearAll();
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, QPointF(150, 130), Qt::LeftButton,
              Qt::NoButton);

    QVERIFY(teacherItems(scene).isEmpty());
    // A single undo is enough, so the clear is the newest step and the release after it has pushed
    // none of its own.
    scene.undo();
    QCOMPARE(teacherItems(scene), (QList<QGraphicsItem *>{rect}));
    scene.redo();
    scene.undo();
    QCOMPARE(teacherItems(scene), (QList<QGraphicsItem *>{rect}));
}

// The number of items made is also the number of undo steps expected: a cancelled dialog leaves
// neither.
void TestDrawingTools::oneShotToolReturnsToArrow_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("itemsMade");
    QTest::newRow("curtain") << int(Tool::Curtain) << 1;
    QTest::newRow("file, dialog cancelled") << int(Tool::File) << 0;
    QTest::newRow("video, dialog cancelled") << int(Tool::Video) << 0;
    QTest::newRow("url, dialog cancelled") << int(Tool::Url) << 0;
    QTest::newRow("youtube, address accepted") << int(Tool::Youtube) << 1;
}

void TestDrawingTools::oneShotToolReturnsToArrow()
{
    QFETCH(int, tool);
    QFETCH(int, itemsMade);
    // Both hooks are set before the press, as a real dialog would wait for a user. An empty file
    // name and a rejected dialog stand for cancelling.
    MediaInsertion::setFileChooser(
        [](const QString &, const QString &, const QString &) { return QString(); });
    MediaInsertion::setAddressDialogRunner([tool](QInputDialog &) {
        return tool == Tool::Youtube ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });

    // A whole page with its view is needed here, since the return to Arrow has to show in the
    // view, its cursor and the scene alike.
    OnePageView page;
    page.view.setTool(tool);
    QCOMPARE(page.scene->toolMode, tool);
    drag(*page.scene, points({QPointF(10, 10), QPointF(60, 40)}));

    QCOMPARE(page.view.toolMode, int(Tool::Arrow));
    QCOMPARE(page.scene->toolMode, int(Tool::Arrow));
    QCOMPARE(page.view.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(teacherItems(*page.scene).size(), itemsMade);

    // The next press acts as Arrow: it draws nothing and asks for nothing.
    bool asked = false;
    // Replaced only now, so that the flag records the second press and not a question the tool
    // rightly asked on the first.
    MediaInsertion::setFileChooser([&asked](const QString &, const QString &, const QString &) {
        asked = true;
        return QString();
    });
    drag(*page.scene, points({QPointF(200, 200), QPointF(260, 240)}));
    QCOMPARE(teacherItems(*page.scene).size(), itemsMade);
    QCOMPARE(page.scene->undoStack->count(), itemsMade);
    QVERIFY(!asked);
}

// Creates the QApplication that the scenes and views need and runs the slots. The moc output is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestDrawingTools)
#include "tst_drawingtools.moc"
