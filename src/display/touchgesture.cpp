#include "display/touchgesture.h"

#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "display/view.h"
#include "instruments/instrumentlayer.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QScrollBar>
#include <QTouchEvent>

namespace {
// Below this distance between two fingers their ratio says nothing reliable about a pinch.
constexpr double MinimumPinchDistance = 8.0;
} // namespace

TouchGesture::TouchGesture(View *view) : view(view)
{
}

void TouchGesture::handle(QTouchEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        begin(event);
        break;
    case QEvent::TouchUpdate:
        update(event);
        break;
    case QEvent::TouchEnd:
        update(event);
        end(false);
        break;
    case QEvent::TouchCancel:
        end(true);
        break;
    default:
        break;
    }
}

void TouchGesture::begin(QTouchEvent *event)
{
    mode = Mode::Idle;
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.isEmpty()) {
        return;
    }
    if (View::isStylusNear()) {
        mode = Mode::Ignored;
        return;
    }
    fingerId = points.first().id();
    start = points.first().pos();
    last = start;
    movedAway = false;
    clock.start();
    InstrumentLayer *instruments = view->instrumentLayer();
    if (points.size() >= 2) {
        if (instruments
            && instruments->beginTwoFingers(view, points.at(0).pos(), points.at(1).pos())) {
            mode = Mode::Instrument;
            return;
        }
        beginPinch(points.at(0).pos(), points.at(1).pos());
        return;
    }
    const int tool = view->toolMode;
    bool onMovable = false;
    if (view->scene()) {
        const QGraphicsItem *under =
            view->scene()->itemAt(view->mapToScene(start.toPoint()), view->transform());
        onMovable = under && (under->flags() & QGraphicsItem::ItemIsMovable);
    }
    // An instrument is moved by the finger, never swiped away with the page.
    onMovable = onMovable || (instruments && instruments->covers(start));
    if ((tool == Tool::Arrow || tool == Tool::Hand) && view->isPageInSight() && !onMovable) {
        // The press waits for the finger to lift: a swipe must not press a button on its way.
        mode = Mode::Swipe;
        return;
    }
    mode = Mode::Pointer;
    view->deliverPointer(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
}

void TouchGesture::update(QTouchEvent *event)
{
    if (mode == Mode::Idle || mode == Mode::Ignored) {
        return;
    }
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    QList<QPointF> down;
    for (const QTouchEvent::TouchPoint &point : points) {
        if (point.state() != Qt::TouchPointReleased) {
            down << point.pos();
        }
    }
    if (mode == Mode::Instrument) {
        if (down.size() >= 2) {
            view->instrumentLayer()->updateTwoFingers(down.at(0), down.at(1));
        } else {
            // One finger lifted: the other one moves nothing until it lifts too.
            if (InstrumentLayer *instruments = view->instrumentLayer()) {
                instruments->endTwoFingers();
            }
            mode = Mode::Ignored;
        }
        return;
    }
    if (mode == Mode::Pinch) {
        if (down.size() >= 2) {
            updatePinch(down.at(0), down.at(1));
        } else {
            // One finger lifted: the pinch is over, and the finger left behind draws nothing.
            finishPinch();
            mode = Mode::Ignored;
        }
        return;
    }
    if (down.size() >= 2) {
        InstrumentLayer *instruments = view->instrumentLayer();
        if (mode == Mode::Pointer && instruments && instruments->isDragging()) {
            // The first finger holds an instrument: a second one on it turns it with the first, a
            // second one elsewhere takes back the first finger's stroke along it and pinches.
            if (instruments->secondFinger(view, last, down.at(1))) {
                mode = Mode::Instrument;
                return;
            }
            beginPinch(down.at(0), down.at(1));
            return;
        }
        if (mode == Mode::Pointer) {
            // The first finger was the start of a gesture, not a stroke.
            if (Scene *scene = view->currentScene()) {
                scene->withdrawDrag();
            }
            view->deliverPointer(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
        }
        beginPinch(down.at(0), down.at(1));
        return;
    }
    for (const QTouchEvent::TouchPoint &point : points) {
        if (point.id() != fingerId) {
            continue;
        }
        const QPointF pos = point.pos();
        if (QLineF(pos, start).length() > TapSlop) {
            movedAway = true;
        }
        if (mode == Mode::Pointer && pos != last) {
            view->deliverPointer(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        }
        last = pos;
    }
}

void TouchGesture::end(bool cancelled)
{
    switch (mode) {
    case Mode::Pointer:
        view->deliverPointer(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
        break;
    case Mode::Swipe: {
        if (cancelled) {
            break;
        }
        const QPointF moved = last - start;
        const bool quick = clock.elapsed() <= SwipeTime;
        const bool farEnough = qAbs(moved.x()) >= SwipeShare * view->viewport()->width();
        const bool horizontal = qAbs(moved.x()) > 2 * qAbs(moved.y());
        if (quick && farEnough && horizontal) {
            // The page follows the finger: a swipe to the left brings the next page.
            if (moved.x() < 0) {
                view->nextPage();
            } else {
                view->previousPage();
            }
        } else if (!movedAway) {
            view->deliverPointer(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
            view->deliverPointer(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
        }
        break;
    }
    case Mode::Pinch:
        finishPinch();
        break;
    case Mode::Instrument:
        if (InstrumentLayer *instruments = view->instrumentLayer()) {
            instruments->endTwoFingers();
        }
        break;
    case Mode::Idle:
    case Mode::Ignored:
        break;
    }
    mode = Mode::Idle;
    fingerId = -1;
}

void TouchGesture::beginPinch(const QPointF &a, const QPointF &b)
{
    mode = Mode::Pinch;
    pinchDistance = QLineF(a, b).length();
    pinchCentre = (a + b) / 2;
    pinchStartZoom = view->currentZoom();
    pinchRatio = 1.0;
    pinchTransform = view->transform();
    pinchAnchor = view->mapToScene(pinchCentre.toPoint());
}

void TouchGesture::updatePinch(const QPointF &a, const QPointF &b)
{
    const double distance = QLineF(a, b).length();
    pinchCentre = (a + b) / 2;
    if (pinchDistance >= MinimumPinchDistance && pinchStartZoom > 0) {
        const double wanted = qBound(view->minimumZoom(), pinchStartZoom * distance / pinchDistance,
                                     view->maximumZoom());
        pinchRatio = wanted / pinchStartZoom;
    }
    // While the fingers move the picture is only scaled; it is rendered again when they lift.
    view->setTransform(pinchTransform * QTransform::fromScale(pinchRatio, pinchRatio));
    keepUnder(pinchAnchor, pinchCentre);
}

void TouchGesture::finishPinch()
{
    view->setTransform(pinchTransform);
    if (qAbs(pinchRatio - 1.0) < 1e-9 || !view->scene()) {
        keepUnder(pinchAnchor, pinchCentre);
        return;
    }
    // The same point of the page stays under the fingers, whether the view zooms by rendering the
    // page again (its scene grows) or by its transform.
    const QRectF before = view->scene()->sceneRect();
    const QPointF share(before.width() > 0 ? (pinchAnchor.x() - before.x()) / before.width() : 0,
                        before.height() > 0 ? (pinchAnchor.y() - before.y()) / before.height() : 0);
    view->applyPinchZoom(pinchStartZoom * pinchRatio);
    pinchRatio = 1.0;
    if (!view->scene()) {
        return;
    }
    const QRectF after = view->scene()->sceneRect();
    keepUnder(
        QPointF(after.x() + share.x() * after.width(), after.y() + share.y() * after.height()),
        pinchCentre);
}

void TouchGesture::keepUnder(const QPointF &scenePoint, const QPointF &viewportPoint)
{
    const QPointF now = view->mapFromScene(scenePoint);
    QScrollBar *horizontal = view->horizontalScrollBar();
    QScrollBar *vertical = view->verticalScrollBar();
    horizontal->setValue(horizontal->value() + qRound(now.x() - viewportPoint.x()));
    vertical->setValue(vertical->value() + qRound(now.y() - viewportPoint.y()));
}
