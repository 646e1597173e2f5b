#pragma once

#include "annotation/toolmode.h"

#include <QGraphicsScene>
#include <QPen>
#include <QPointF>

QT_BEGIN_NAMESPACE
class QGraphicsRectItem;
class QUndoStack;
QT_END_NAMESPACE

class StrokeItem;
class View;

// The scene on which the teacher draws: one per page of every view. It keeps the page's pens, its
// current tool and its undo history, and turns presses and drags into annotation items. The view
// that owns it is its QObject parent.
class Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    Scene(int pageIndex, QObject *parent);
    ~Scene() override;

    void setToolMode(ToolMode mode);
    void setPenColor(const QColor &color);
    // A width in design pixels, drawn at the screen's scale.
    void setPenWidth(int width);
    void undo();
    void redo();
    void clearAll();
    bool hasUnsavedChanges() const;

    // Items that an undo or redo of this page can still bring back while they lie outside the
    // scene.
    QList<QGraphicsItem *> itemsOutsideScene() const;
    // Scales the positions that the page's undo commands store (see AnnotationCommand::rescale).
    void rescaleHistory(double factor);

    // The view that owns this scene, or null.
    View *view() const;

    // True when a left press at this point belongs to an item of the page that acts on it: a book
    // button, a teacher's media link, the handle of a curtain. Such a press draws, erases and lays
    // out nothing; a press on a curtain's body does.
    bool pressActsOnItem(const QPointF &scenePos) const;
    // Takes back the left drag in progress without a trace: the item its press made leaves the page
    // without an undo step, a Curtain rubber band is dropped. A finger that turns out to be the first
    // of a two-finger gesture was never meant to draw.
    void withdrawDrag();

    bool pressed = false;
    int pageIndex;
    double zoomFactor = 1.0;
    ToolMode toolMode = Tool::Arrow;
    QPen pen;
    QPen highlighterPen;
    QPointF pressPos;
    QPointF pressedItemPos;
    QUndoStack *undoStack;
    QGraphicsItem *pressedItem = nullptr;
    // The item the last drawing press made (a free-hand stroke draws into its own StrokeItem, which
    // holds the growing path); with Curtain first the rubber band, after the release the curtain.
    QGraphicsItem *currentItem = nullptr;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void finishStroke();
    // What the release of the left button (or of another one) ends: the stroke, the move of the
    // pressed item, the Curtain rubber band.
    void endDrag(bool leftRelease);
    void forgetItemsOutsideScene();
    void dropRubberBand();
    void eraseAt(const QPointF &point);
    void eraseItem(QGraphicsItem *item);
    void insertMediaItem(const QPointF &scenePos);
    void finishOneShotTool();

    // The Curtain tool's rubber band while its own left press drags it; only this one ever becomes
    // a curtain, never an item that happens to be currentItem.
    QGraphicsRectItem *rubberBand = nullptr;
    // The stroke that the pen is drawing now; it hands its whole path to path() when the drag ends.
    StrokeItem *drawingStroke = nullptr;
    // The item the current left press made and the stack index its AddCommand left, so that only that
    // very step can be withdrawn.
    QGraphicsItem *pressMade = nullptr;
    int pressMadeIndex = -1;
};
