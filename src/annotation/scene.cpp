#include "annotation/scene.h"

#include "annotation/annotationcommand.h"
#include "annotation/itemtypes.h"
#include "annotation/removeallcommand.h"
#include "display/view.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QSet>
#include <QUndoStack>

Scene::Scene(int pageIndex, QObject *parent)
    : QGraphicsScene(parent),
      pageIndex(pageIndex),
      highlighterPen(QBrush(QColor(255, 255, 0, 150), Qt::SolidPattern), 20.0, Qt::SolidLine,
                     Qt::SquareCap, Qt::BevelJoin),
      undoStack(new QUndoStack(this))
{
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(5);
}

Scene::~Scene()
{
    // The commands go first, while every item they hold still exists: items out of the scene that
    // only the history could bring back are freed by the ledger; the scene deletes the rest.
    delete undoStack;
    undoStack = nullptr;
    currentItem = nullptr;
    pressedItem = nullptr;
}

void Scene::setToolMode(ToolMode mode)
{
    if (mode == toolMode) {
        return;
    }
    clearSelection();
    toolMode = mode;
    const bool arrow = mode == Tool::Arrow;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (ItemType::isShape(item->type())) {
            item->setFlag(QGraphicsItem::ItemIsSelectable, arrow);
            item->setFlag(QGraphicsItem::ItemIsMovable, arrow);
        }
    }
}

void Scene::setPenColor(const QColor &color)
{
    pen.setBrush(QBrush(color, Qt::SolidPattern));
}

void Scene::setPenWidth(int width)
{
    pen.setWidth(width);
}

void Scene::undo()
{
    undoStack->undo();
}

void Scene::redo()
{
    undoStack->redo();
}

void Scene::clearAll()
{
    QList<QGraphicsItem *> teacherItems;
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        if (!item->parentItem() && ItemType::isTeacherItem(item->type())) {
            teacherItems.append(item);
        }
    }
    if (teacherItems.isEmpty()) {
        return;
    }
    undoStack->push(new RemoveAllCommand(teacherItems, this));
}

bool Scene::hasUnsavedChanges() const
{
    return !undoStack->isClean();
}

QList<QGraphicsItem *> Scene::itemsOutsideScene() const
{
    QList<QGraphicsItem *> outside;
    QSet<QGraphicsItem *> seen;
    for (int i = 0; i < undoStack->count(); ++i) {
        // Only AnnotationCommands are ever pushed on a page's stack.
        const auto *command = static_cast<const AnnotationCommand *>(undoStack->command(i));
        for (QGraphicsItem *item : command->heldItems()) {
            if (item->scene() != this && !seen.contains(item)) {
                seen.insert(item);
                outside.append(item);
            }
        }
    }
    return outside;
}

void Scene::rescaleHistory(double factor)
{
    for (int i = 0; i < undoStack->count(); ++i) {
        // QUndoStack hands out its commands as const; the page owns the stack and may adjust them.
        auto *command = static_cast<AnnotationCommand *>(const_cast<QUndoCommand *>(undoStack->command(i)));
        command->rescale(factor);
    }
}

View *Scene::view() const
{
    return qobject_cast<View *>(parent());
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseMoveEvent(event);
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    pressed = false;
    QGraphicsScene::mouseReleaseEvent(event);
}

void Scene::eraseAt(const QPointF &)
{
}

void Scene::eraseItem(QGraphicsItem *)
{
}

void Scene::insertMediaItem(const QPointF &)
{
}

void Scene::finishOneShotTool()
{
}
