#include "annotation/scene.h"

#include "annotation/addcommand.h"
#include "annotation/annotationcommand.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/mediainsertion.h"
#include "annotation/movecommand.h"
#include "annotation/removeallcommand.h"
#include "annotation/removecommand.h"
#include "annotation/strokeitem.h"
#include "base/fingerbuttons.h"
#include "base/screenscale.h"
#include "display/view.h"

#include <QDir>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QIcon>
#include <QInputDialog>
#include <QPainterPath>
#include <QSet>
#include <QUndoStack>
#include <QUrl>

namespace {
// Filled in beforehand in the address dialogs: the home of the video site whose links the Youtube
// tool is for, and a web search engine for the Url tool.
const char VideoSiteAddress[] = "https://www.youtube.com/";
const char SearchEngineAddress[] = "https://www.google.com/";
} // namespace

Scene::Scene(int pageIndex, QObject *parent)
    : QGraphicsScene(parent),
      pageIndex(pageIndex),
      // Pen widths are design pixels, drawn at the screen's scale: a stroke looks as thick on
      // every screen, for the page's size.
      highlighterPen(QBrush(QColor(255, 255, 0, 150), Qt::SolidPattern),
                     20.0 * ScreenScale::factor(), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      undoStack(new QUndoStack(this))
{
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidthF(5 * ScreenScale::factor());
    connect(undoStack, &QUndoStack::indexChanged, this, &Scene::forgetItemsOutsideScene);
}

Scene::~Scene()
{
    // The commands go first, while every item they hold still exists: items out of the scene that
    // only the history could bring back are freed by the ledger; the scene deletes the rest. The
    // stack's last signals must not reach this scene any more.
    currentItem = nullptr;
    pressedItem = nullptr;
    rubberBand = nullptr;
    drawingStroke = nullptr;
    disconnect(undoStack, nullptr, this, nullptr);
    delete undoStack;
    undoStack = nullptr;
}

void Scene::setToolMode(ToolMode mode)
{
    if (mode == toolMode) {
        return;
    }
    // A tool change ends whatever the last tool was making.
    finishStroke();
    dropRubberBand();
    currentItem = nullptr;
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
    pen.setWidthF(width * ScreenScale::factor());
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
    // A drag in progress ends first: its Curtain rubber band is no teacher item to clear or restore.
    finishStroke();
    dropRubberBand();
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
        auto *command =
            static_cast<AnnotationCommand *>(const_cast<QUndoCommand *>(undoStack->command(i)));
        command->rescale(factor);
    }
}

View *Scene::view() const
{
    return qobject_cast<View *>(parent());
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // A pen's barrel button or a long press that the board turns into a right click must not
        // undo the teacher's selection; the base handler clears it when the press finds no item.
        const QList<QGraphicsItem *> selected = selectedItems();
        QGraphicsScene::mousePressEvent(event);
        for (QGraphicsItem *item : selected) {
            if (item->scene() == this) {
                item->setSelected(true);
            }
        }
        return;
    }
    // A drag whose release never came (the pointer was taken away) ends here, before anything new.
    finishStroke();
    dropRubberBand();

    clearSelection();
    pressed = true;
    pressPos = event->scenePos();
    pressedItem = itemAt(pressPos, QTransform());
    if (pressedItem) {
        pressedItemPos = pressedItem->pos();
    }

    pressMade = nullptr;
    pressMadeIndex = -1;
    QGraphicsItem *made = nullptr;
    // A tap on an answer tick, a zoom or media button or a curtain's handle is for that item: it
    // must not leave a dot, an empty shape or a gap in the drawings, nor count as a change of the
    // page. The item still gets the press below.
    const bool drawingTool = toolMode >= Tool::Eraser && toolMode <= Tool::Curtain;
    if (drawingTool && pressActsOnItem(pressPos)) {
        pressed = false;
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    switch (toolMode) {
    case Tool::Eraser:
        eraseAt(pressPos);
        break;
    case Tool::Highlight:
    case Tool::Draw: {
        QPainterPath start;
        start.moveTo(pressPos);
        auto *stroke = new StrokeItem(start);
        stroke->setPen(toolMode == Tool::Highlight ? highlighterPen : pen);
        made = stroke;
        drawingStroke = stroke;
        break;
    }
    case Tool::Line: {
        auto *line = new QGraphicsLineItem(QLineF(pressPos, pressPos));
        line->setPen(pen);
        made = line;
        break;
    }
    case Tool::Rectangle: {
        auto *rect = new QGraphicsRectItem(QRectF(pressPos, QSizeF(0, 0)));
        rect->setPen(pen);
        made = rect;
        break;
    }
    case Tool::Ellipse: {
        auto *ellipse = new QGraphicsEllipseItem(QRectF(pressPos, QSizeF(0, 0)));
        ellipse->setPen(pen);
        made = ellipse;
        break;
    }
    case Tool::Triangle: {
        auto *triangle = new QGraphicsPolygonItem(QPolygonF());
        triangle->setPen(pen);
        made = triangle;
        break;
    }
    case Tool::Curtain:
        rubberBand = addRect(QRectF(pressPos, QSizeF(0, 0)), QPen(), QBrush());
        rubberBand->setZValue(ItemZValue);
        currentItem = rubberBand;
        break;
    default:
        if (toolMode >= Tool::File && toolMode <= Tool::Url) {
            insertMediaItem(event->scenePos());
            // The dialog took the release of this press.
            pressed = false;
        }
        break;
    }
    if (made) {
        // The whole drag is one undo step, recorded here; the push puts the item into the scene.
        made->setZValue(ItemZValue);
        undoStack->push(new AddCommand(made, this));
        currentItem = made;
        pressMade = made;
        pressMadeIndex = undoStack->index();
    }

    QGraphicsScene::mousePressEvent(event);

    // A stroke lying over a shape lets the press through to it, and the drag then moves the shape
    // below: that is the item whose move the release records.
    QGraphicsItem *grabber = mouseGrabberItem();
    if (grabber && grabber != pressedItem && (grabber->flags() & QGraphicsItem::ItemIsMovable)) {
        pressedItem = grabber;
        pressedItemPos = grabber->pos();
    }
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (pressed && !(event->buttons() & Qt::LeftButton)) {
        // The left button came up while another window had the pointer: end the drag as its
        // release would have, so a later move with another button draws or erases nothing.
        endDrag(true);
    }
    if (pressed) {
        const QPointF p = event->scenePos();
        const qreal px = pressPos.x();
        const qreal py = pressPos.y();
        const QRectF box(qMin(px, p.x()), qMin(py, p.y()), qAbs(p.x() - px), qAbs(p.y() - py));
        const int type = currentItem ? currentItem->type() : 0;
        switch (toolMode) {
        case Tool::Eraser:
            eraseAt(p);
            break;
        case Tool::Highlight:
            // A marker stays on the row of the press, whatever the hand does.
            if (StrokeItem *stroke = StrokeItem::fromItem(currentItem)) {
                stroke->appendSegment(QPointF(p.x(), py));
            }
            break;
        case Tool::Draw:
            if (StrokeItem *stroke = StrokeItem::fromItem(currentItem)) {
                stroke->appendSegment(p);
            }
            break;
        case Tool::Line:
            if (type == ItemType::Line) {
                auto *line = static_cast<QGraphicsLineItem *>(currentItem);
                line->setLine(QLineF(line->line().p1(), p));
            }
            break;
        case Tool::Rectangle:
        case Tool::Curtain:
            if (type == ItemType::Rect) {
                static_cast<QGraphicsRectItem *>(currentItem)->setRect(box);
            }
            break;
        case Tool::Ellipse:
            if (type == ItemType::Ellipse) {
                static_cast<QGraphicsEllipseItem *>(currentItem)->setRect(box);
            }
            break;
        case Tool::Triangle:
            if (type == ItemType::Polygon) {
                // The apex on the row of the press, the base on the row of the pointer: an upward
                // drag draws it upside down.
                QPolygonF triangle;
                triangle << QPointF((px + p.x()) / 2, py) << QPointF(qMax(px, p.x()), p.y())
                         << QPointF(qMin(px, p.x()), p.y());
                static_cast<QGraphicsPolygonItem *>(currentItem)->setPolygon(triangle);
            }
            break;
        default:
            break;
        }
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    endDrag(event->button() == Qt::LeftButton);
    QGraphicsScene::mouseReleaseEvent(event);
}

void Scene::endDrag(bool leftRelease)
{
    pressed = false;
    finishStroke();
    if (pressedItem && leftRelease) {
        const QPointF now = pressedItem->pos();
        const QPointF moved = now - pressedItemPos;
        if (qAbs(moved.x()) > 1e-12 || qAbs(moved.y()) > 1e-12) {
            undoStack->push(new MoveCommand(pressedItem, pressedItemPos));
        }
        pressedItem = nullptr;
    }
    // Only the rubber band of this tool's own left press becomes a curtain. currentItem may be a
    // rectangle the teacher drew before picking Curtain, which its AddCommand still holds.
    if (toolMode == Tool::Curtain && leftRelease && rubberBand && rubberBand == currentItem) {
        const QRectF rect = rubberBand->rect();
        dropRubberBand();
        auto *curtain = new CurtainItem(rect);
        undoStack->push(new AddCommand(curtain, this));
        currentItem = curtain;
        finishOneShotTool();
    }
}

bool Scene::pressActsOnItem(const QPointF &scenePos) const
{
    // The items in the order the press reaches them: buttons, strokes, shapes and covers let it
    // through to what lies below, a curtain keeps it.
    const QList<QGraphicsItem *> under =
        items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    for (const QGraphicsItem *item : under) {
        switch (item->type()) {
        case ItemType::ZoomButton:
        case ItemType::AnswerButton:
        case ItemType::FileButton:
        case ItemType::FileLink:
            return true;
        case ItemType::Curtain:
        case ItemType::BookCurtain: {
            // The book's curtain is the teacher's curtain with a widened rectangle.
            const auto *curtain = static_cast<const CurtainItem *>(item);
            return curtain->handleRect().contains(curtain->mapFromScene(scenePos));
        }
        default:
            break;
        }
    }
    return false;
}

void Scene::withdrawDrag()
{
    if (!pressed) {
        return;
    }
    pressed = false;
    dropRubberBand();
    finishStroke();
    QGraphicsItem *made = pressMade;
    const bool lastStep = made && made == currentItem && made->scene() == this
                          && pressMadeIndex == undoStack->index() && undoStack->index() > 0;
    pressMade = nullptr;
    pressMadeIndex = -1;
    if (!lastStep) {
        return;
    }
    auto *command = const_cast<QUndoCommand *>(undoStack->command(undoStack->index() - 1));
    // Only the item's own AddCommand holds it while the drag is going on.
    if (static_cast<const AnnotationCommand *>(command)->heldItems()
        != QList<QGraphicsItem *>{made}) {
        return;
    }
    currentItem = nullptr;
    if (pressedItem == made) {
        pressedItem = nullptr;
    }
    // The stack drops an obsolete command as it undoes it, leaving neither an undo nor a redo step;
    // the item, out of the scene and held by no command any more, is freed by the ledger.
    removeItem(made);
    command->setObsolete(true);
    undoStack->undo();
}

void Scene::finishStroke()
{
    if (drawingStroke) {
        drawingStroke->finish();
        drawingStroke = nullptr;
    }
}

void Scene::forgetItemsOutsideScene()
{
    // An item that an undo took out of the scene may be freed by the next push; a drag in progress
    // must not reach it after that.
    if (drawingStroke && drawingStroke->scene() != this) {
        drawingStroke->finish();
        drawingStroke = nullptr;
    }
    if (currentItem && currentItem->scene() != this) {
        currentItem = nullptr;
    }
    if (pressedItem && pressedItem->scene() != this) {
        pressedItem = nullptr;
    }
}

void Scene::dropRubberBand()
{
    if (!rubberBand) {
        return;
    }
    // The band is never part of an undo step (clear-all drops it first), so it is ours to delete.
    if (currentItem == rubberBand) {
        currentItem = nullptr;
    }
    if (pressedItem == rubberBand) {
        pressedItem = nullptr;
    }
    delete rubberBand;
    rubberBand = nullptr;
}

void Scene::eraseAt(const QPointF &point)
{
    const QRectF reach(point.x() - 2, point.y() - 2, 5, 5);
    const QList<QGraphicsItem *> hit =
        items(reach, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    for (QGraphicsItem *item : hit) {
        eraseItem(item);
    }
}

void Scene::eraseItem(QGraphicsItem *item)
{
    // Parts of book content are not the teacher's to erase, whatever their type.
    if (!item || item->scene() != this || item->parentItem()) {
        return;
    }
    if (ItemType::isDrawing(item->type())) {
        undoStack->push(new RemoveCommand(item, this));
    }
}

void Scene::insertMediaItem(const QPointF &scenePos)
{
    struct FileTool
    {
        int tool;
        const char *title;
        const char *filter;
        MediaKind kind;
    };
    static const FileTool fileTools[] = {
        {Tool::File, QT_TR_NOOP("Dosya Seç"), "*.txt *.xml *.docx *.xlsx", Media::File},
        {Tool::Image, QT_TR_NOOP("Resim Seç"), "*.png", Media::Image},
        {Tool::Audio, QT_TR_NOOP("Ses Dosyası Seç"), "*.mp3", Media::Audio},
        {Tool::Video, QT_TR_NOOP("Video Dosyası Seç"), "*.mp4", Media::Video},
    };
    const auto place = [this, scenePos](MediaKind kind, const QUrl &url) {
        auto *item = new FileItem(kind, url);
        item->setPos(scenePos);
        undoStack->push(new AddCommand(item, this));
    };

    for (const FileTool &fileTool : fileTools) {
        if (fileTool.tool != toolMode) {
            continue;
        }
        const QString chosen = MediaInsertion::chooseFile(tr(fileTool.title), QDir::homePath(),
                                                          QString::fromLatin1(fileTool.filter));
        if (!chosen.isEmpty()) {
            // A link is placed only to a copy that is complete in ./user/.
            const QString copy = MediaInsertion::copyToUserFolder(chosen, view());
            if (!copy.isEmpty()) {
                place(fileTool.kind, QUrl::fromLocalFile(copy));
            }
        }
        finishOneShotTool();
        return;
    }

    if (toolMode != Tool::Youtube && toolMode != Tool::Url) {
        return;
    }
    const bool youtube = toolMode == Tool::Youtube;
    QInputDialog dialog;
    dialog.setWindowFlags(Qt::WindowTitleHint);
    dialog.setWindowTitle(youtube ? tr("YouTube - Link") : tr("Url - Link"));
    dialog.setWindowIcon(QIcon(youtube ? QStringLiteral(":/images/youtube_32.png")
                                       : QStringLiteral(":/images/url_32.png")));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(QString());
    dialog.setTextValue(youtube ? QString::fromLatin1(VideoSiteAddress)
                                : QString::fromLatin1(SearchEngineAddress));
    dialog.setOkButtonText(tr("Tamam"));
    dialog.setCancelButtonText(tr("İptal"));
    dialog.resize(ScreenScale::size(500, 200));
    makeButtonsFingerSized(&dialog);
    if (MediaInsertion::runAddressDialog(dialog) == QDialog::Accepted) {
        const QUrl url = MediaInsertion::addressFromText(dialog.textValue());
        if (!url.isEmpty()) {
            place(youtube ? Media::Youtube : Media::Url, url);
        }
    }
    finishOneShotTool();
}

void Scene::finishOneShotTool()
{
    if (toolMode < Tool::Curtain || toolMode > Tool::Url) {
        return;
    }
    if (View *owner = view()) {
        owner->setTool(Tool::Arrow);
    }
}
