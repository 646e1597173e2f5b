#pragma once

#include "instruments/instrument.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QGraphicsItem;
class QGraphicsLineItem;
class QPainter;
QT_END_NAMESPACE

class Scene;
class StrokeItem;
class View;

// The geometry instruments that lie over the page views: which are out, where they lie on screen,
// and what a press, a drag or two fingers on them do. One layer serves all three views, so an
// instrument keeps its place when the page or the view changes, and reads the scale of whatever
// the view in front shows. What an instrument draws goes into the page on screen as an ordinary
// line or stroke with its undo step; the instruments themselves are in no page. Owned by the main
// window.
class InstrumentLayer : public QObject
{
    Q_OBJECT

public:
    explicit InstrumentLayer(QObject *parent);
    ~InstrumentLayer() override;

    // Lets the view paint the instruments and hand them its presses.
    void attach(View *view);
    // Opens the instrument of that kind over the view, or closes it when it is out.
    void toggle(Instrument::Kind kind, View *view);
    Instrument *instrument(Instrument::Kind kind) const;
    QList<Instrument *> instruments() const;
    // What the label beside a stroke or a turning instrument reads now; empty when none shows.
    QString label() const { return labelText; }

    // Paints the instruments that meet the exposed part of the view's viewport.
    void paint(QPainter *painter, View *view, const QRect &exposed);

    // A left press, its moves and its release in viewport pixels. press() returns true when the
    // press is the instruments' (a handle, a body, or a stroke along an edge); its moves and release
    // then come here until the release.
    bool press(View *view, const QPointF &pos);
    bool isDragging() const { return drag != Drag::None; }
    void move(View *view, const QPointF &pos);
    void release(View *view);
    // True when a press there would reach an instrument.
    bool covers(const QPointF &pos) const;

    // Two fingers that land both on one instrument move and turn it together; false when they do
    // not, and the view pinches. secondFinger is for a second finger landing while the first one
    // drags: it takes the instrument the first one holds, or withdraws the first finger's stroke.
    bool beginTwoFingers(View *view, const QPointF &a, const QPointF &b);
    bool secondFinger(View *view, const QPointF &first, const QPointF &second);
    void updateTwoFingers(const QPointF &a, const QPointF &b);
    void endTwoFingers();

    // A stroke that starts this close to an edge or an arc, on either side, follows it.
    static double snapDistance();
    static constexpr double SnapDesignPixels = 20;

private:
    enum class Drag { None, Consumed, Move, Rotate, Arm, Opening, Edge, Arc, TwoFingers };

    void refreshScales(const View *view);
    void repaint(const QRect &area);
    // Runs a change of an instrument and repaints where it was and where it is now.
    template<typename Change>
    void change(Instrument *instrument, Change &&what);
    void setLabel(const QString &text, const QPointF &at);
    QRect labelRect() const;
    void close(Instrument *instrument);
    void raise(Instrument *instrument);

    bool startStroke(View *view, const Guide &guide, Instrument *owner, const QPointF &pos);
    bool startCircle(View *view, Instrument *compass, const QPointF &pos);
    void pushStroke(Scene *scene, QGraphicsItem *item);
    void continueStroke(View *view, const QPointF &pos);
    void addArcPoints();
    QPointF arcPoint(double angle) const;
    void finishStroke();
    // Takes the stroke in progress back without a trace.
    void withdrawStroke();
    void forgetStroke();

    std::vector<std::unique_ptr<Instrument>> items;
    QList<QPointer<View>> views;

    Drag drag = Drag::None;
    Instrument *dragged = nullptr;
    QPointF lastPos;
    double startRotation = 0;
    double startAngle = 0;

    // The stroke along an instrument: its page, its item and the undo step the press pushed.
    QPointer<Scene> strokeScene;
    QGraphicsLineItem *line = nullptr;
    StrokeItem *stroke = nullptr;
    int pushedIndex = -1;
    QMetaObject::Connection undoWatch;
    Guide guide;
    QPointF strokeStart;
    // An arc or circle: its centre and radii in the page's pixels, where it started on screen and
    // how far it has turned.
    QPointF arcCentre;
    double arcRadiusX = 0;
    double arcRadiusY = 0;
    double arcStart = 0;
    double pointerAngle = 0;
    double sweep = 0;
    double drawnSweep = 0;

    // Two fingers: where they and the instrument were when they landed.
    QPointF fingersMiddle;
    double fingersAngle = 0;
    QPointF fingersItemPos;
    double fingersItemRotation = 0;

    QString labelText;
    QPointF labelAt;
};
