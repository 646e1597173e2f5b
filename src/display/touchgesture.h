#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QTransform>

QT_BEGIN_NAMESPACE
class QTouchEvent;
QT_END_NAMESPACE

class View;

// Turns the fingers on a view into what the teacher means. One finger is the mouse: it draws under
// a drawing tool, presses buttons and moves shapes; under Arrow or Hand, with the whole page in sight
// and not on a movable shape, a quick horizontal swipe turns the page and a tap presses what lies
// under it. Two fingers pinch the page's zoom (within the page's limits, rendered sharp when the pinch
// ends) and pan it; a stroke that the first finger began is taken back when the second lands. While a
// stylus is near the screen every touch is the teacher's palm and is ignored. Owned by its view.
class TouchGesture
{
public:
    explicit TouchGesture(View *view);

    void handle(QTouchEvent *event);

    // A swipe turns the page when it covers this share of the view's width within SwipeTime.
    static constexpr double SwipeShare = 0.2;
    static constexpr qint64 SwipeTime = 300;
    // A finger that stays this close to where it landed taps.
    static constexpr double TapSlop = 16.0;

private:
    // Instrument: two fingers that landed on one geometry instrument move and turn it.
    enum class Mode { Idle, Pointer, Swipe, Pinch, Instrument, Ignored };

    void begin(QTouchEvent *event);
    void update(QTouchEvent *event);
    void end(bool cancelled);
    void beginPinch(const QPointF &a, const QPointF &b);
    void updatePinch(const QPointF &a, const QPointF &b);
    void finishPinch();
    // Scrolls the view so that a scene point stands under a viewport point.
    void keepUnder(const QPointF &scenePoint, const QPointF &viewportPoint);

    View *view;
    Mode mode = Mode::Idle;
    int fingerId = -1;
    QPointF start;
    QPointF last;
    bool movedAway = false;
    QElapsedTimer clock;

    double pinchDistance = 0;
    double pinchStartZoom = 1;
    double pinchRatio = 1;
    QTransform pinchTransform;
    QPointF pinchAnchor;
    QPointF pinchCentre;
};
