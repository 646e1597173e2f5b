#include "annotation/strokeitem.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

constexpr int MarkerKey = 0x5354;
// Segments per painted piece: small enough that a repaint near the pen draws little, large enough
// that walking the pieces of a very long stroke costs next to nothing.
constexpr int PieceSegments = 32;
// Pieces reach no further than this, in scene pixels.
constexpr qreal MaxPieceExtent = 96.0;
// The least room the bounds reserve ahead of the pen on a side it has run past.
constexpr qreal MinReserveStep = 64.0;

// The outline the toolkit's path item uses as its hit shape, so that a stroke is hit exactly where
// a plain path item would be.
QPainterPath outlineOf(const QPainterPath &path, const QPen &pen)
{
    if (path.isEmpty() || pen.style() == Qt::NoPen) {
        return path;
    }
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    // A width of 0 would make the stroker use 1.0; a cosmetic pen is hit on its line.
    stroker.setWidth(pen.widthF() <= 0.0 ? qreal(0.00000001) : pen.widthF());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    QPainterPath outline = stroker.createStroke(path);
    outline.addPath(path);
    return outline;
}

// QRectF::united skips rectangles of size 0, which a stroke of one point or one row has.
void include(QRectF &rect, const QPointF &point, bool first)
{
    if (first) {
        rect = QRectF(point, QSizeF(0, 0));
        return;
    }
    const qreal left = qMin(rect.left(), point.x());
    const qreal top = qMin(rect.top(), point.y());
    const qreal right = qMax(rect.right(), point.x());
    const qreal bottom = qMax(rect.bottom(), point.y());
    rect = QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool reaches(const QRectF &rect, const QPointF &point)
{
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top()
           && point.y() <= rect.bottom();
}

} // namespace

StrokeItem::StrokeItem(const QPainterPath &path, QGraphicsItem *parent)
    : StrokeItem(geometryOf(path, QPen().widthF()), parent)
{
}

StrokeItem::StrokeItem(Geometry &&geometry, QGraphicsItem *parent) : QGraphicsPathItem(parent)
{
    setData(MarkerKey, true);
    // paint() gets the exposed part of the item, so that a repaint near the pen draws only there.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    // The base constructor would skip a path that is only a move-to, which is how every stroke
    // starts.
    QGraphicsPathItem::setPath(geometry.fullPath);
    adopt(std::move(geometry));
}

StrokeItem::~StrokeItem() = default;

void StrokeItem::appendSegment(const QPointF &point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
        return;
    }
    if (g.pieces.isEmpty()) {
        prepareGeometryChange();
        g.fullPath = QPainterPath();
        g.fullPath.moveTo(point);
        addPoint(g, point, true, pen().widthF());
        reserve = g.pointBounds;
        drawing = true;
        shapeValid = false;
        return;
    }
    const QPointF last = g.lastPoint;
    // QPainterPath drops a segment of length 0; keep the pieces in step with it.
    if (point == last) {
        return;
    }

    const bool grows = !reaches(reserve, point);
    if (grows) {
        // Room ahead in steps as large as the stroke so far: the scene reindexes the item and
        // repaints all of it (the one cost here that grows with the stroke) only a few times a
        // stroke, not on every move.
        prepareGeometryChange();
        qreal left = reserve.left();
        qreal right = reserve.right();
        qreal top = reserve.top();
        qreal bottom = reserve.bottom();
        const qreal stepX = qMax(MinReserveStep, reserve.width());
        const qreal stepY = qMax(MinReserveStep, reserve.height());
        if (point.x() < left) {
            left = point.x() - stepX;
        } else if (point.x() > right) {
            right = point.x() + stepX;
        }
        if (point.y() < top) {
            top = point.y() - stepY;
        } else if (point.y() > bottom) {
            bottom = point.y() + stepY;
        }
        reserve = QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    g.fullPath.lineTo(point);
    addPoint(g, point, false, pen().widthF());
    drawing = true;
    shapeValid = false;

    if (!grows) {
        const qreal m = penMargin();
        update(QRectF(last, point).normalized().adjusted(-m, -m, m, m));
    }
}

void StrokeItem::finish()
{
    if (reserve != g.pointBounds) {
        prepareGeometryChange();
        reserve = g.pointBounds;
    }
    // One comparison and one hand-over for the whole drag; from here path() and strokePath() share.
    QGraphicsPathItem::setPath(g.fullPath);
    drawing = false;
}

void StrokeItem::setStrokePath(const QPainterPath &path)
{
    prepareGeometryChange();
    rebuild(path);
    QGraphicsPathItem::setPath(path);
    update();
}

void StrokeItem::setStrokePath(QGraphicsPathItem *item, const QPainterPath &path)
{
    if (StrokeItem *stroke = fromItem(item)) {
        stroke->setStrokePath(path);
    } else if (item) {
        item->setPath(path);
    }
}

QPainterPath StrokeItem::pathOf(QGraphicsPathItem *item)
{
    if (const StrokeItem *stroke = fromItem(item)) {
        return stroke->strokePath();
    }
    return item->path();
}

StrokeItem *StrokeItem::fromItem(QGraphicsItem *item)
{
    if (item && item->type() == QGraphicsPathItem::Type && item->data(MarkerKey).toBool()) {
        return static_cast<StrokeItem *>(item);
    }
    return nullptr;
}

QRectF StrokeItem::boundingRect() const
{
    adoptBasePath();
    if (g.pieces.isEmpty()) {
        return QRectF();
    }
    const qreal m = penMargin();
    return reserve.adjusted(-m, -m, m, m);
}

QPainterPath StrokeItem::shape() const
{
    adoptBasePath();
    const QPen itemPen = pen();
    if (!shapeValid || shapePen != itemPen) {
        cachedShape = outlineOf(g.fullPath, itemPen);
        shapePen = itemPen;
        shapeValid = true;
    }
    return cachedShape;
}

void StrokeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    adoptBasePath();
    const QPen itemPen = pen();
    if (brush().style() != Qt::NoBrush) {
        // A fill needs the whole outline at once; the teacher's strokes have none.
        painter->setPen(itemPen);
        painter->setBrush(brush());
        painter->drawPath(g.fullPath);
        return;
    }
    if (itemPen.style() == Qt::NoPen) {
        return;
    }
    const QRectF area = option->exposedRect & boundingRect();
    if (area.isEmpty()) {
        return;
    }
    const QColor color = itemPen.color();
    const bool translucent =
        itemPen.brush().style() == Qt::SolidPattern && color.alpha() < 255 && color.alpha() > 0;
    const QTransform world = painter->worldTransform();
    if (!translucent || world.type() > QTransform::TxScale) {
        paintPieces(painter, area, itemPen);
        return;
    }

    // A translucent pen (the highlighter) must blend once where pieces meet or a stroke crosses
    // itself, as one path would: the pieces go opaque into a layer, which is laid on with the pen's
    // alpha.
    const QRect deviceRect = world.mapRect(area).toAlignedRect();
    if (deviceRect.isEmpty()) {
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage layer(deviceRect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        return;
    }
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter->renderHints());
        layerPainter.translate(-deviceRect.topLeft());
        layerPainter.setTransform(world, true);
        QPen opaque = itemPen;
        QColor solid = color;
        solid.setAlpha(255);
        opaque.setColor(solid);
        paintPieces(&layerPainter, area, opaque);
    }
    painter->save();
    painter->resetTransform();
    painter->setOpacity(painter->opacity() * color.alphaF());
    painter->drawImage(deviceRect.topLeft(), layer);
    painter->restore();
}

StrokeItem::Geometry StrokeItem::geometryOf(const QPainterPath &path, qreal stubWidth)
{
    Geometry g;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            addPoint(g, e, true, stubWidth);
        } else if (e.isLineTo()) {
            addPoint(g, e, false, stubWidth);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            addCurve(g, e, path.elementAt(i + 1), path.elementAt(i + 2), stubWidth);
            i += 2;
        }
    }
    // The path itself is kept as given, sharing its data with what path() returns, so that
    // adoptBasePath() compares in constant time.
    g.fullPath = path;
    return g;
}

void StrokeItem::rebuild(const QPainterPath &path)
{
    adopt(geometryOf(path, pen().widthF()));
}

void StrokeItem::adopt(Geometry &&geometry)
{
    g = std::move(geometry);
    shapeValid = false;
    drawing = false;
    reserve = g.pointBounds;
}

void StrokeItem::addPoint(Geometry &g, const QPointF &point, bool moveTo, qreal stubWidth)
{
    const bool first = g.pieces.isEmpty();
    if (moveTo || first) {
        if (!first && g.subpathSegments > 0) {
            g.caps.append({g.lastPoint, g.lastPoint - g.previousPoint});
        }
        Piece piece;
        piece.path.moveTo(point);
        include(piece.rect, point, true);
        g.pieces.append(piece);
        g.subpathSegments = 0;
    } else {
        if (point == g.lastPoint) {
            return;
        }
        if (g.subpathSegments == 0) {
            g.caps.append({g.lastPoint, g.lastPoint - point});
        }
        const Piece &current = g.pieces.last();
        QRectF grown = current.rect;
        include(grown, point, false);
        if (current.segments >= PieceSegments || grown.width() > MaxPieceExtent
            || grown.height() > MaxPieceExtent) {
            // Pieces stay short and small, so that a repaint near the pen draws little of the
            // stroke, however often the stroke crosses there or however far a segment reaches.
            Piece piece;
            if (g.subpathSegments > 0) {
                // Start with the end of the last segment again, so that the join at lastPoint is
                // drawn; a stub of it is enough for that.
                const QPointF back = g.previousPoint - g.lastPoint;
                const qreal length = std::hypot(back.x(), back.y());
                const qreal stubLength = qMax<qreal>(stubWidth, 1.0);
                const QPointF from = length > stubLength
                                         ? g.lastPoint + back * (stubLength / length)
                                         : g.previousPoint;
                piece.path.moveTo(from);
                piece.path.lineTo(g.lastPoint);
                include(piece.rect, from, true);
                include(piece.rect, g.lastPoint, false);
                piece.segments = 1;
            } else {
                piece.path.moveTo(g.lastPoint);
                include(piece.rect, g.lastPoint, true);
            }
            g.pieces.append(piece);
        }
        Piece &piece = g.pieces.last();
        piece.path.lineTo(point);
        include(piece.rect, point, false);
        ++piece.segments;
        ++g.subpathSegments;
        g.previousPoint = g.lastPoint;
    }
    include(g.pointBounds, point, first);
    g.lastPoint = point;
}

void StrokeItem::addCurve(Geometry &g, const QPointF &c1, const QPointF &c2, const QPointF &end,
                          qreal stubWidth)
{
    // Curves come only from a caller's own path; each is painted whole in its piece.
    if (g.pieces.isEmpty()) {
        addPoint(g, QPointF(0, 0), true, stubWidth);
    }
    if (g.subpathSegments == 0) {
        const QPointF towards = c1 != g.lastPoint ? c1 : (c2 != g.lastPoint ? c2 : end);
        g.caps.append({g.lastPoint, g.lastPoint - towards});
    }
    Piece &piece = g.pieces.last();
    piece.path.cubicTo(c1, c2, end);
    ++piece.segments;
    ++g.subpathSegments;
    for (const QPointF &p : {c1, c2, end}) {
        include(piece.rect, p, false);
        include(g.pointBounds, p, false);
    }
    g.previousPoint = c2 != end ? c2 : c1;
    g.lastPoint = end;
}

qreal StrokeItem::penMargin() const
{
    const QPen itemPen = pen();
    if (itemPen.style() == Qt::NoPen) {
        return 0;
    }
    const qreal half = qMax<qreal>(itemPen.widthF(), 1.0) / 2;
    // Square caps reach to the corners of the pen's square; miter joins as far as the miter limit,
    // which counts in pen widths.
    qreal reach = half * M_SQRT2;
    if (itemPen.joinStyle() == Qt::MiterJoin || itemPen.joinStyle() == Qt::SvgMiterJoin) {
        reach = qMax(reach, 2 * half * itemPen.miterLimit());
    }
    // And one pixel for the antialiased edge.
    return reach + 1;
}

void StrokeItem::paintPieces(QPainter *painter, const QRectF &area, const QPen &piecePen) const
{
    if (piecePen.widthF() <= 0) {
        // A hairline has no caps to join; drawn whole it matches the toolkit's item exactly.
        painter->setPen(piecePen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(g.fullPath);
        return;
    }
    QPen flat = piecePen;
    flat.setCapStyle(Qt::FlatCap);
    painter->setPen(flat);
    painter->setBrush(Qt::NoBrush);
    const qreal m = penMargin();
    for (const Piece &piece : g.pieces) {
        if (piece.segments > 0 && piece.rect.adjusted(-m, -m, m, m).intersects(area)) {
            painter->drawPath(piece.path);
        }
    }
    if (piecePen.capStyle() == Qt::FlatCap) {
        return;
    }
    const QRectF reach = area.adjusted(-m, -m, m, m);
    for (const Cap &cap : g.caps) {
        if (reaches(reach, cap.at)) {
            paintCap(painter, cap, piecePen);
        }
    }
    if (g.subpathSegments > 0 && reaches(reach, g.lastPoint)) {
        paintCap(painter, {g.lastPoint, g.lastPoint - g.previousPoint}, piecePen);
    }
}

void StrokeItem::paintCap(QPainter *painter, const Cap &cap, const QPen &piecePen) const
{
    const qreal half = piecePen.widthF() / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(piecePen.brush());
    if (piecePen.capStyle() == Qt::RoundCap) {
        painter->drawEllipse(cap.at, half, half);
    } else {
        const qreal length = std::hypot(cap.away.x(), cap.away.y());
        if (length > 0) {
            const QPointF along = cap.away / length * half;
            const QPointF across(-along.y(), along.x());
            QPainterPath square;
            square.moveTo(cap.at + across);
            square.lineTo(cap.at + across + along);
            square.lineTo(cap.at - across + along);
            square.lineTo(cap.at - across);
            square.closeSubpath();
            painter->drawPath(square);
        }
    }
}

void StrokeItem::adoptBasePath() const
{
    // Someone set the path through the base class: it called prepareGeometryChange() already, so
    // taking the new path over here, on the next look at the geometry, is what the scene expects.
    if (drawing) {
        return;
    }
    const QPainterPath base = path();
    if (base == g.fullPath) {
        return;
    }
    auto *self = const_cast<StrokeItem *>(this);
    self->rebuild(base);
}
