#include "display/view.h"

#include "annotation/annotationfile.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "base/screenscale.h"
#include "ini/iniprefetch.h"
#include "ini/inireader.h"
#include "base/resourcepixmap.h"
#include "display/touchgesture.h"
#include "instruments/instrumentlayer.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QGraphicsItem>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTouchEvent>

#include <cmath>

namespace {

// Two taps of a finger this close count as one place.
constexpr double DoubleTapDistance = 24.0;

// Follows the stylus's proximity, which the toolkit reports to the application object only.
class StylusProximity : public QObject
{
public:
    static StylusProximity &instance()
    {
        static StylusProximity watch;
        return watch;
    }

    bool isNear() const { return near; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::TabletEnterProximity) {
            near = true;
        } else if (event->type() == QEvent::TabletLeaveProximity) {
            near = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    StylusProximity()
    {
        if (QCoreApplication *application = QCoreApplication::instance()) {
            application->installEventFilter(this);
        }
    }

    bool near = false;
};

} // namespace

View::View(QWidget *parent)
    : QGraphicsView(parent), screenDpiX(ScreenScale::dpiX()), screenDpiY(ScreenScale::dpiY())
{
    setFrameShape(QFrame::NoFrame);
    setRenderHints(renderHints() | QPainter::Antialiasing | QPainter::TextAntialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursor(Qt::CrossCursor);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    touch = std::make_unique<TouchGesture>(this);
    StylusProximity::instance();
}

View::~View() = default;

void View::loadPages()
{
}

void View::nextPage()
{
}

void View::previousPage()
{
}

void View::goToPage(int)
{
}

void View::zoomIn()
{
}

void View::zoomOut()
{
}

void View::setZoom(double)
{
}

double View::currentZoom() const
{
    return 1.0;
}

double View::minimumZoom() const
{
    return 1.0;
}

double View::maximumZoom() const
{
    return 1.0;
}

void View::applyPinchZoom(double zoom)
{
    setZoom(zoom);
}

QString View::pageLabel(int index) const
{
    return QString::number(index + 1);
}

bool View::isPageInSight() const
{
    const QGraphicsScene *shown = scene();
    if (!shown) {
        return true;
    }
    // A rendered page may come out a pixel larger than the view it was fitted to.
    const QRectF page = transform().mapRect(shown->sceneRect());
    return page.width() <= viewport()->width() + 2 && page.height() <= viewport()->height() + 2;
}

bool View::isStylusNear()
{
    return StylusProximity::instance().isNear();
}

void View::deliverPointer(QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
                          Qt::MouseButtons buttons)
{
    if (type == QEvent::MouseButtonPress) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QPointF scenePos = mapToScene(pos.toPoint());
        const QGraphicsItem *under = scene() ? scene()->itemAt(scenePos, transform()) : nullptr;
        // Only a teacher's media link opens on a double press. Anywhere else two quick taps of a pen
        // are two dots of a colon or an i, and both must draw.
        if (under && under->type() == ItemType::FileLink
            && now - lastPointerPressTime <= QApplication::doubleClickInterval()
            && QLineF(pos, lastPointerPressPos).length() <= DoubleTapDistance) {
            type = QEvent::MouseButtonDblClick;
            lastPointerPressTime = 0;
        } else {
            lastPointerPressTime = now;
        }
        lastPointerPressPos = pos;
    }
    const QPoint global = viewport()->mapToGlobal(QPoint(0, 0));
    const QPointF screenPos = pos + QPointF(global);
    const QPointF windowPos = pos + QPointF(viewport()->mapTo(window(), QPoint(0, 0)));
    QMouseEvent mouse(type, pos, windowPos, screenPos, button, buttons,
                      QApplication::keyboardModifiers(), Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(viewport(), &mouse);
}

bool View::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Every touch is taken here, so the toolkit makes no mouse events of its own from it.
        touch->handle(static_cast<QTouchEvent *>(event));
        event->accept();
        return true;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        handleTablet(static_cast<QTabletEvent *>(event));
        return true;
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

void View::handleTablet(QTabletEvent *event)
{
    // The view takes every tablet event itself: left to the toolkit, a press is not always turned
    // into a mouse press, and a pen then draws nothing.
    event->accept();
    QEvent::Type type = QEvent::MouseMove;
    if (event->type() == QEvent::TabletPress) {
        type = QEvent::MouseButtonPress;
        const bool eraserEnd = event->pointerType() == QTabletEvent::Eraser;
        if (eraserEnd && !eraserEndActive) {
            const int chosen = toolMode;
            setTool(Tool::Eraser);
            if (toolMode == Tool::Eraser) {
                eraserEndActive = true;
                toolBeforeEraserEnd = chosen;
            }
        } else if (!eraserEnd && eraserEndActive) {
            // Only when nothing else changed the tool meanwhile (a button, a page of the board).
            if (toolMode == Tool::Eraser) {
                setTool(toolBeforeEraserEnd);
            }
            eraserEndActive = false;
        }
    } else if (event->type() == QEvent::TabletRelease) {
        type = QEvent::MouseButtonRelease;
    }
    deliverPointer(type, event->posF(), event->button(), event->buttons());
}

void View::setInstrumentLayer(InstrumentLayer *layer)
{
    instruments = layer;
}

InstrumentLayer *View::instrumentLayer() const
{
    return instruments;
}

Scene *View::sceneAt(int index) const
{
    if (index < 0 || index >= sceneCount || index >= scenes.size()) {
        return nullptr;
    }
    return scenes.at(index);
}

Scene *View::currentScene() const
{
    return sceneAt(currentIndex);
}

void View::setTool(int mode)
{
    Scene *scene = currentScene();
    if (!scene) {
        return;
    }
    eraserEndActive = false;
    if (static_cast<unsigned>(mode) <= Tool::Last) {
        if (mode == Tool::Arrow) {
            setCursor(Qt::ArrowCursor);
        } else if (mode == Tool::Hand) {
            setCursor(Qt::ClosedHandCursor);
        } else if (mode == Tool::Eraser) {
            setCursor(QCursor(screenPixmap(QStringLiteral(":/images/cursor-eraser.png"))));
        } else if (mode == Tool::Highlight) {
            setCursor(Qt::IBeamCursor);
        } else if (mode <= Tool::Curtain) {
            setCursor(Qt::CrossCursor);
        } else {
            setCursor(Qt::DragMoveCursor);
        }
    }
    toolMode = mode;
    scene->setToolMode(mode);
}

bool View::hasUnsavedChanges() const
{
    for (const Scene *scene : scenes) {
        if (scene && scene->hasUnsavedChanges()) {
            return true;
        }
    }
    return false;
}

void View::undo()
{
    if (Scene *scene = currentScene()) {
        scene->undo();
    }
}

void View::redo()
{
    if (Scene *scene = currentScene()) {
        scene->redo();
    }
}

void View::clearAll()
{
    if (Scene *scene = currentScene()) {
        scene->clearAll();
    }
}

void View::setPenColor(const QColor &color)
{
    if (Scene *scene = currentScene()) {
        scene->setPenColor(color);
    }
}

void View::setPenWidth(int width)
{
    if (Scene *scene = currentScene()) {
        scene->setPenWidth(width);
    }
}

void View::readAnnotations(const QString &path)
{
    // Read ahead on a worker during the splash when start-up asked for it.
    IniReader file = IniPrefetch::take(path);
    readAnnotations(file);
}

void View::readAnnotations(IniReader &file)
{
    const AnnotationFile::ReadResult read =
        AnnotationFile::readGroups(file, annotationGroups(), screenDpiX, screenDpiY);
    damagedGroups = read.damagedGroups;
    keptDamagedCopy = read.newCopy;
}

bool View::writeAnnotations(const QString &path)
{
    if (!AnnotationFile::writeGroups(path, annotationGroups(), screenDpiX, screenDpiY,
                                     damagedGroups)) {
        return false;
    }
    damagedGroups.clear();
    return true;
}

QList<AnnotationFile::Group> View::annotationGroups() const
{
    return AnnotationFile::pageGroups(scenes);
}

void View::mousePressEvent(QMouseEvent *event)
{
    // A press on an instrument, or a stroke along one, is the instrument's: the page sees nothing.
    if (event->button() == Qt::LeftButton && instruments
        && instruments->press(this, event->localPos())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        leftButtonDown = true;
        if (Scene *scene = currentScene()) {
            scene->clearSelection();
        }
        if (toolMode == Tool::Hand) {
            lastPanX = qRound(event->localPos().x());
            lastPanY = qRound(event->localPos().y());
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void View::mouseReleaseEvent(QMouseEvent *event)
{
    if (instruments && instruments->isDragging()) {
        if (event->button() == Qt::LeftButton) {
            instruments->release(this);
        }
        event->accept();
        return;
    }
    leftButtonDown = false;
    QGraphicsView::mouseReleaseEvent(event);
}

void View::mouseMoveEvent(QMouseEvent *event)
{
    if (instruments && instruments->isDragging()) {
        // A release that went elsewhere ends the instrument's drag as its own would have.
        if (event->buttons() & Qt::LeftButton) {
            instruments->move(this, event->localPos());
        } else {
            instruments->release(this);
        }
        event->accept();
        return;
    }
    // A release that went to a dialog opened by the press never reached us: the drag is over.
    if (!(event->buttons() & Qt::LeftButton)) {
        leftButtonDown = false;
    }
    if (leftButtonDown && toolMode == Tool::Hand) {
        const int x = qRound(event->localPos().x());
        const int y = qRound(event->localPos().y());
        const int dx = lastPanX - x;
        const int dy = lastPanY - y;
        lastPanX = x;
        lastPanY = y;

        // The wrap lets a mouse keep dragging one way past the edge. A finger or a pen is an absolute
        // pointer: warping it would make every later move jump by a whole viewport, so only real mouse
        // events wrap.
        if (event->source() == Qt::MouseEventNotSynthesized) {
            const int sx = qRound(event->screenPos().x());
            const int sy = qRound(event->screenPos().y());
            const QPoint topLeft = viewport()->mapToGlobal(QPoint(0, 0));
            const QPoint bottomRight =
                viewport()->mapToGlobal(QPoint(viewport()->width(), viewport()->height()));
            const int w = bottomRight.x() - topLeft.x();
            const int h = bottomRight.y() - topLeft.y();
            if (sx > bottomRight.x()) {
                QCursor::setPos(sx - w, sy);
                lastPanX -= w;
            }
            if (sx < topLeft.x()) {
                QCursor::setPos(sx + w, sy);
                lastPanX += w;
            }
            if (sy > bottomRight.y()) {
                QCursor::setPos(sx, sy - h);
                lastPanY -= h;
            }
            if (sy < topLeft.y()) {
                QCursor::setPos(sx, sy + h);
                lastPanY += h;
            }
        }
        horizontalScrollBar()->setValue(qMax(0, horizontalScrollBar()->value() + dx));
        verticalScrollBar()->setValue(qMax(0, verticalScrollBar()->value() + dy));
    }
    QGraphicsView::mouseMoveEvent(event);
}

void View::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click on an instrument is as much the instrument's as the first.
    if (event->button() == Qt::LeftButton && instruments
        && instruments->press(this, event->localPos())) {
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void View::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (instruments) {
        instruments->paint(painter, this, painter->transform().mapRect(rect).toAlignedRect());
    }
}
