#pragma once

// Small helpers for the tests of the drawing tools: mouse events sent straight to a scene, and a
// view that owns one scene and shows it, so that one-shot tools can switch it back to Arrow.

#include "annotation/scene.h"
#include "display/view.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPolygonF>

#include <initializer_list>

namespace DrawingFixture {

inline QPolygonF points(std::initializer_list<QPointF> list)
{
    return QPolygonF(QVector<QPointF>(list));
}

inline void sendMouse(Scene &scene, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setLastScenePos(pos);
    event.setButton(button);
    event.setButtons(buttons);
    event.setButtonDownScenePos(button, pos);
    QCoreApplication::sendEvent(&scene, &event);
}

// A press at the first point, a move to every other point with the button held, a release at the
// last.
inline void drag(Scene &scene, const QPolygonF &points, Qt::MouseButton button = Qt::LeftButton)
{
    if (points.isEmpty()) {
        return;
    }
    sendMouse(scene, QEvent::GraphicsSceneMousePress, points.first(), button, button);
    for (int i = 1; i < points.size(); ++i) {
        sendMouse(scene, QEvent::GraphicsSceneMouseMove, points.at(i), Qt::NoButton, button);
    }
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, points.last(), button, Qt::NoButton);
}

inline void click(Scene &scene, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    drag(scene, points({pos}), button);
}

// A view with one page on screen, the way the book view and the board hold their scenes.
struct OnePageView
{
    OnePageView()
    {
        scene = new Scene(0, &view);
        view.scenes.append(scene);
        view.sceneCount = 1;
        view.currentIndex = 0;
        view.setScene(scene);
    }

    View view{nullptr};
    Scene *scene = nullptr;
};

} // namespace DrawingFixture
