// boardbook-test: sanitized
// The undo commands on a page: undo and redo paths with merged moves and discarded steps, clear-all
// and the unsaved state, and the lifetime of the items the commands share. Items count their own
// destructions, and the sanitizer run adds that nothing leaks and nothing is deleted twice.

#include "annotation/addcommand.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/movecommand.h"
#include "annotation/removeallcommand.h"
#include "annotation/removecommand.h"
#include "annotation/scene.h"
#include "content/editorcurtainitem.h"
#include "content/zoombutton.h"

#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// Both counters live outside the items, because they are read after the items are gone. Signed, so
// that a destructor running once too often would show as a negative count.
int alive = 0;
// An item that was made and freed leaves no trace in alive, so the number of destructions is
// counted separately.
int freed = 0;

// A rectangle (type code 3) and a stroke (type code 2) that count how often they are freed.
class CountedRect : public QGraphicsRectItem
{
public:
    // The offset of 10, 10 belongs to the rectangle's shape. Its pos() stays at 0, 0, which is the
    // starting point the position checks compare with.
    explicit CountedRect(const QRectF &rect = QRectF(10, 10, 40, 30)) : QGraphicsRectItem(rect)
    {
        ++alive;
    }
    ~CountedRect() override
    {
        --alive;
        ++freed;
    }
};

class CountedStroke : public QGraphicsPathItem
{
public:
    // The path has two elements, a move to 5, 5 and a line to 60, 40. undoRemovesTheWholeItem()
    // counts them to see that undo left the stroke whole.
    CountedStroke()
    {
        QPainterPath path(QPointF(5, 5));
        path.lineTo(60, 40);
        setPath(path);
        ++alive;
    }
    ~CountedStroke() override
    {
        --alive;
        ++freed;
    }
};

// Moves an item as a drag with the Arrow tool does: the item moves first, then the command records
// it.
void drag(Scene *scene, QGraphicsItem *item, const QPointF &to)
{
    // Read before setPos(), since afterwards the item no longer knows its old place and undo would
    // have nowhere to return to.
    const QPointF from = item->pos();
    item->setPos(to);
    scene->undoStack->push(new MoveCommand(item, from));
}

// Takes a heap item that is in no scene yet. QUndoStack::push() calls the command's redo() at
// once, and that is what puts the item on the page. The caller must not delete the item
// afterwards.
void add(Scene *scene, QGraphicsItem *item)
{
    scene->undoStack->push(new AddCommand(item, scene));
}

// Takes the item off the page without freeing it, so the pointer stays usable while the step can
// still be undone.
void erase(Scene *scene, QGraphicsItem *item)
{
    scene->undoStack->push(new RemoveCommand(item, scene));
}

} // namespace

// QtTest runs the private slots: initTestCase() once, then init() and cleanup() around every test
// function and every row of its _data() function. No test sees the page or counts of another.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoRemovesTheWholeItem();
    void redoOfMovedAdditionStartsAtItsPlace();
    void mergedMoves_data();
    void mergedMoves();
    void mediaLinkKeepsWhereItWasPlaced();
    void erasingThreeTakesThreeUndos();
    void clearAllRemovesTeacherItemsOnly();
    void clearAllOnEmptyPagePushesNothing();
    void discardedStepsStayGone();
    void undoingEverythingIsUnchanged();
    void itemsFreedExactlyOnce_data();
    void itemsFreedExactlyOnce();

private:
    std::unique_ptr<Scene> scene;
};

void TestCommands::initTestCase()
{
    // Registers the resources by hand, as resources linked from a static library are not
    // registered by themselves. The macro has to be used outside any namespace.
    Q_INIT_RESOURCE(resources);
}

void TestCommands::init()
{
    // Reset here as well as checked in cleanup(), so that a failed test does not spoil the counts
    // of the next one.
    alive = 0;
    freed = 0;
    scene = std::make_unique<Scene>(0, nullptr);
}

void TestCommands::cleanup()
{
    // The scene has to go first: items on the page and items held by undo steps are still alive
    // until then. A test may already have reset the pointer, which makes this a no-op.
    scene.reset();
    QCOMPARE(alive, 0);
}

void TestCommands::undoRemovesTheWholeItem()
{
    auto *stroke = new CountedStroke;
    add(scene.get(), stroke);
    QCOMPARE(stroke->scene(), scene.get());
    QVERIFY(scene->hasUnsavedChanges());
    scene->undo();
    QVERIFY(!stroke->scene());
    QCOMPARE(stroke->path().elementCount(), 2);
    QVERIFY(!scene->hasUnsavedChanges());
    scene->redo();
    QCOMPARE(stroke->scene(), scene.get());
    QCOMPARE(stroke->pos(), QPointF(0, 0));
    QVERIFY(scene->hasUnsavedChanges());
}

void TestCommands::redoOfMovedAdditionStartsAtItsPlace()
{
    auto *rect = new CountedRect;
    add(scene.get(), rect);
    drag(scene.get(), rect, QPointF(30, 40));
    scene->undo();
    QCOMPARE(rect->pos(), QPointF(0, 0));
    scene->undo();
    QVERIFY(!rect->scene());
    // The item was last seen on the page after a drag to 30, 40 that has been undone. Redoing the
    // addition must show it at 0, 0, and only the second redo moves it.
    scene->redo();
    QCOMPARE(rect->scene(), scene.get());
    QCOMPARE(rect->pos(), QPointF(0, 0));
    scene->redo();
    QCOMPARE(rect->pos(), QPointF(30, 40));
}

void TestCommands::mergedMoves_data()
{
    QTest::addColumn<bool>("otherInBetween");
    QTest::addColumn<int>("steps");
    // Steps count the addition too: one addition and one merged move make 2. With the other item's
    // drag in between, it is addition, move, other move and merged move, so 4.
    QTest::newRow("drags of one item in a row merge") << false << 2;
    QTest::newRow("a drag of another item in between") << true << 4;
}

void TestCommands::mergedMoves()
{
    QFETCH(bool, otherInBetween);
    QFETCH(int, steps);
    auto *rect = new CountedRect;
    auto *other = new CountedRect;
    // Put on the page directly, so it makes no undo step and remains there when everything is
    // undone.
    scene->addItem(other);
    add(scene.get(), rect);
    drag(scene.get(), rect, QPointF(10, 0));
    if (otherInBetween) {
        drag(scene.get(), other, QPointF(0, 99));
    }
    drag(scene.get(), rect, QPointF(10, 20));
    drag(scene.get(), rect, QPointF(50, 20));
    QCOMPARE(scene->undoStack->count(), steps);
    QCOMPARE(scene->undoStack->command(1)->id(), int(MoveCommand::Id));

    scene->undo();
    // The last step covers the final two drags in one case and all three in the other, so its undo
    // returns to 10, 0 or to 0, 0.
    QCOMPARE(rect->pos(), otherInBetween ? QPointF(10, 0) : QPointF(0, 0));
    scene->redo();
    QCOMPARE(rect->pos(), QPointF(50, 20));
    while (scene->undoStack->canUndo()) {
        scene->undo();
    }
    QCOMPARE(other->pos(), QPointF(0, 0));
    QVERIFY(!rect->scene());
}

void TestCommands::mediaLinkKeepsWhereItWasPlaced()
{
    auto *link = new FileItem(1, QUrl::fromLocalFile(QStringLiteral("/tmp/resim.png")));
    // Placed before the addition is pushed, so the command has to keep a position that is not the
    // origin.
    link->setPos(50, 60);
    add(scene.get(), link);
    QCOMPARE(link->pos(), QPointF(50, 60));
    scene->undo();
    QVERIFY(!link->scene());
    scene->redo();
    QCOMPARE(link->pos(), QPointF(50, 60));
}

void TestCommands::erasingThreeTakesThreeUndos()
{
    QList<QGraphicsItem *> items{new CountedStroke, new CountedRect, new CountedRect};
    for (QGraphicsItem *item : items) {
        add(scene.get(), item);
    }
    for (QGraphicsItem *item : items) {
        erase(scene.get(), item);
    }
    // Only the three erasures are undone here; the three additions below them stay. Each undo must
    // bring back exactly one item, so the count on the page equals the number of undos.
    for (int undos = 1; undos <= 3; ++undos) {
        scene->undo();
        int back = 0;
        for (QGraphicsItem *item : items) {
            back += item->scene() == scene.get();
        }
        QCOMPARE(back, undos);
    }
}

void TestCommands::clearAllRemovesTeacherItemsOnly()
{
    auto *stroke = new CountedStroke;
    auto *rect = new CountedRect;
    auto *curtain = new CurtainItem(QRectF(100, 100, 80, 60));
    auto *link = new FileItem(0, QUrl::fromLocalFile(QStringLiteral("/tmp/belge.pdf")));
    // The casts give the braced list a single element type; four different pointer types would not
    // compile in a range-based for.
    for (QGraphicsItem *item :
         {static_cast<QGraphicsItem *>(stroke), static_cast<QGraphicsItem *>(rect),
          static_cast<QGraphicsItem *>(curtain), static_cast<QGraphicsItem *>(link)}) {
        add(scene.get(), item);
    }
    // Moves the rectangle off its origin, so that the undo of clear-all can be seen to restore it
    // where it was.
    drag(scene.get(), rect, QPointF(7, 8));
    auto *button = new ZoomButton(0, nullptr);
    auto *bookCurtain = new EditorCurtainItem(QRectF(0, 0, 50, 50));
    // These two belong to the book. They enter the scene without a command, so they add nothing to
    // the step count.
    scene->addItem(button);
    scene->addItem(bookCurtain);

    scene->clearAll();
    // Four additions, one drag and a single step for the whole clear-all.
    QCOMPARE(scene->undoStack->count(), 6);
    for (QGraphicsItem *item :
         {static_cast<QGraphicsItem *>(stroke), static_cast<QGraphicsItem *>(rect),
          static_cast<QGraphicsItem *>(curtain), static_cast<QGraphicsItem *>(link)}) {
        QVERIFY(!item->scene());
    }
    QCOMPARE(button->scene(), scene.get());
    QCOMPARE(bookCurtain->scene(), scene.get());

    scene->undo();
    for (QGraphicsItem *item :
         {static_cast<QGraphicsItem *>(stroke), static_cast<QGraphicsItem *>(rect),
          static_cast<QGraphicsItem *>(curtain), static_cast<QGraphicsItem *>(link)}) {
        QCOMPARE(item->scene(), scene.get());
    }
    QCOMPARE(rect->pos(), QPointF(7, 8));
    QCOMPARE(curtain->rect(), QRectF(100, 100, 80, 60));
}

void TestCommands::clearAllOnEmptyPagePushesNothing()
{
    scene->addItem(new ZoomButton(0, nullptr));
    scene->addItem(new EditorCurtainItem(QRectF(0, 0, 50, 50)));
    scene->clearAll();
    QCOMPARE(scene->undoStack->count(), 0);
    QVERIFY(!scene->hasUnsavedChanges());
}

void TestCommands::discardedStepsStayGone()
{
    auto *first = new CountedRect;
    auto *second = new CountedStroke;
    add(scene.get(), first);
    add(scene.get(), second);
    scene->undo();
    scene->undo();
    // Pushing after an undo makes the stack delete the undone commands, here both additions, and
    // the items that only those commands still held go with them.
    add(scene.get(), new CountedRect);
    QCOMPARE(scene->undoStack->count(), 1);
    QVERIFY(!scene->undoStack->canRedo());
    // With nothing left to redo, this must change nothing.
    scene->redo();
    // Nothing can bring them back any more, so they are gone for good.
    QCOMPARE(freed, 2);
    QCOMPARE(alive, 1);
    QCOMPARE(scene->items().size(), 1);
}

void TestCommands::undoingEverythingIsUnchanged()
{
    auto *rect = new CountedRect;
    QVERIFY(!scene->hasUnsavedChanges());
    add(scene.get(), rect);
    drag(scene.get(), rect, QPointF(3, 4));
    erase(scene.get(), rect);
    // The page is already empty after the erasure, so this call adds no step, while the clear-all
    // after the next addition does.
    scene->clearAll();
    add(scene.get(), new CountedStroke);
    scene->clearAll();
    while (scene->undoStack->canUndo()) {
        // Checked before every undo: as long as one step remains, the page counts as changed.
        QVERIFY(scene->hasUnsavedChanges());
        scene->undo();
    }
    QVERIFY(!scene->hasUnsavedChanges());
    scene->redo();
    QVERIFY(scene->hasUnsavedChanges());
}

void TestCommands::itemsFreedExactlyOnce_data()
{
    // Steps: a = add a new item, m = drag the last added item, e = erase it, c = clear-all,
    // u = undo, r = redo. freedBefore: items already freed before the scene goes.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("freedBefore");
    QTest::newRow("added, scene goes") << "a" << 0;
    QTest::newRow("addition undone, scene goes") << "au" << 0;
    QTest::newRow("addition undone then discarded") << "aua" << 1;
    QTest::newRow("erased, scene goes") << "ae" << 0;
    QTest::newRow("erased, undone, scene goes") << "aeu" << 0;
    QTest::newRow("erased, undone, redone") << "aeur" << 0;
    QTest::newRow("cleared, scene goes") << "aac" << 0;
    QTest::newRow("cleared, undone, redone, scene goes") << "aacur" << 0;
    // Only the clear-all is discarded. Its undo had put both items back on the page, so dropping
    // the step must not free them.
    QTest::newRow("cleared, undone, discarded by a new step") << "aacua" << 0;
    // Three undos take back the clear-all and both additions. The last add discards all three
    // steps and frees the two items, although two commands referred to each.
    QTest::newRow("clear undone twice over, then discarded") << "aacuuua" << 2;
    QTest::newRow("added, moved, erased, all undone, discarded") << "ameuuua" << 1;
    // The three drags merge into one step, so the first undo takes back all of them and the second
    // takes back the addition.
    QTest::newRow("merged moves undone and discarded") << "ammmuua" << 1;
    // The undos take back the clear-all, the erasure and the second addition. The first item stays
    // on the page, and only the second is freed.
    QTest::newRow("erased then cleared the rest, discarded") << "aaecuuua" << 1;
    QTest::newRow("erase discarded while the item is in the scene") << "aeua" << 0;
    QTest::newRow("cleared twice over") << "aacuecuu" << 0;
}

void TestCommands::itemsFreedExactlyOnce()
{
    QFETCH(QString, steps);
    QFETCH(int, freedBefore);
    // Steps m and e use this pointer unchecked, so a row needs an a before them, and the last item
    // must not have been freed by then.
    QGraphicsItem *last = nullptr;
    int made = 0;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'a':
            // Alternates the two kinds, starting with a rectangle. One operand is cast to the base
            // class because the two pointer types have no common type of their own.
            last = made % 2 ? static_cast<QGraphicsItem *>(new CountedStroke) : new CountedRect;
            ++made;
            add(scene.get(), last);
            break;
        case 'm':
            drag(scene.get(), last, last->pos() + QPointF(5, 5));
            break;
        case 'e':
            erase(scene.get(), last);
            break;
        case 'c':
            scene->clearAll();
            break;
        case 'u':
            scene->undo();
            break;
        case 'r':
            scene->redo();
            break;
        }
        QVERIFY(alive >= 0);
    }
    QCOMPARE(freed, freedBefore);
    QCOMPARE(alive, made - freedBefore);
    // Done here rather than left to cleanup(), so that the final count can be compared with made:
    // fewer would be a leak, more a double deletion.
    scene.reset();
    QCOMPARE(freed, made);
    QCOMPARE(alive, 0);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
