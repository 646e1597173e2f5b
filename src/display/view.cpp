#include "display/view.h"

#include "annotation/annotationfile.h"
#include "annotation/scene.h"
#include "base/resourcepixmap.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>

View::View(QWidget *parent)
    : QGraphicsView(parent),
      screenDpiX(QApplication::desktop()->physicalDpiX()),
      screenDpiY(QApplication::desktop()->physicalDpiY())
{
    setFrameShape(QFrame::NoFrame);
    setRenderHints(renderHints() | QPainter::Antialiasing | QPainter::TextAntialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursor(Qt::CrossCursor);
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
    if (static_cast<unsigned>(mode) <= Tool::Last) {
        if (mode == Tool::Arrow) {
            setCursor(Qt::ArrowCursor);
        } else if (mode == Tool::Hand) {
            setCursor(Qt::ClosedHandCursor);
        } else if (mode == Tool::Eraser) {
            setCursor(QCursor(resourcePixmap(QStringLiteral(":/images/cursor-eraser.png"))));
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
    AnnotationFile::read(path, scenes, screenDpiX, screenDpiY);
}

bool View::writeAnnotations(const QString &path)
{
    return AnnotationFile::write(path, scenes, screenDpiX, screenDpiY);
}

void View::mousePressEvent(QMouseEvent *event)
{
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
    leftButtonDown = false;
    QGraphicsView::mouseReleaseEvent(event);
}

void View::mouseMoveEvent(QMouseEvent *event)
{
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
