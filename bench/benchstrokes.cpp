/*
 * Fills a scene with sine waves computed from the indices alone, so equal arguments give equal
 * strokes, each undoable by itself.
 */
#include "benchstrokes.h"

#include "annotation/addcommand.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"

#include <QPainterPath>
#include <QPen>
#include <QUndoStack>

#include <cmath>

namespace {
constexpr int PointsPerStroke = 300;
} // namespace

void Bench::drawWaveStrokes(Scene *scene, int strokes, const QPen &pen)
{
    for (int s = 0; s < strokes; ++s) {
        const double baseY = 20.0 + s * 25.3;
        QPainterPath path(QPointF(30.25, baseY));
        for (int i = 1; i < PointsPerStroke; ++i) {
            // With i up to 299 the last x is 738.88; swings of 8 stay within baselines 25.3 apart.
            path.lineTo(30.25 + i * 2.37, baseY + 8.0 * std::sin(i * 0.21 + s));
        }
        auto *stroke = new StrokeItem(path);
        stroke->setPen(pen);
        stroke->setZValue(ItemZValue);
        scene->undoStack->push(new AddCommand(stroke, scene));
    }
}
