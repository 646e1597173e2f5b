#pragma once

#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QVector>

// A free-hand or highlighter stroke. It stays a path item (type code 2) for everything that tells
// items apart; what it adds is that one more segment costs the same however long the stroke is.
//
// The toolkit's path item outlines the whole path for its bounding rectangle and repaints all of
// the item on every setPath. A stroke instead keeps its segments in short pieces with their own
// bounds, reserves its bounds ahead in steps (so the scene's index and a full repaint are needed
// only when the pen leaves the reserve), repaints just the new segment and paints only the pieces
// that the exposed area touches. Its hit shape is outlined on demand and kept until it changes.
//
// While the pen moves, path() of the base item lags behind: finish() hands it the whole stroke,
// and the scene calls it when the drag ends. strokePath() is complete at any time.
class StrokeItem : public QGraphicsPathItem
{
public:
    explicit StrokeItem(const QPainterPath &path = QPainterPath(), QGraphicsItem *parent = nullptr);
    ~StrokeItem() override;

    // Adds one straight segment to the end of the stroke.
    void appendSegment(const QPointF &point);
    // Ends the drawing: path() gets the whole stroke and the bounds fit it tightly again.
    void finish();
    // True while segments were appended that path() does not show yet.
    bool isDrawing() const { return drawing; }

    // The whole stroke, also while it is being drawn.
    const QPainterPath &strokePath() const { return g.fullPath; }
    // Replaces the whole path (a rescale, reading a file).
    void setStrokePath(const QPainterPath &path);
    // The same for any path item: a StrokeItem keeps its own bookkeeping, a plain path item just
    // takes the path.
    static void setStrokePath(QGraphicsPathItem *item, const QPainterPath &path);
    static StrokeItem *fromItem(QGraphicsItem *item);
    // The whole path of any path item: strokePath() of a stroke (also while it is being drawn),
    // path() of a plain path item.
    static QPainterPath pathOf(QGraphicsPathItem *item);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // A run of consecutive segments painted as one path; rect spans its points, without the pen. A
    // piece that goes on from the one before starts with that one's last segment again, so that the
    // join there is drawn; pieces are painted with flat caps and the stroke's own caps drawn apart.
    struct Piece
    {
        QPainterPath path;
        QRectF rect;
        int segments = 0;
    };
    // Where a cap goes: at an end of a subpath, pointing away from it.
    struct Cap
    {
        QPointF at;
        QPointF away;
    };

public:
    // What a stroke is made of beside its pen: its path, in pieces with their bounds. Plain values,
    // so that reading a file can make the strokes' geometry on several threads and the items on the
    // GUI thread.
    struct Geometry
    {
        QPainterPath fullPath;
        QVector<Piece> pieces;
        QVector<Cap> caps;       // the caps of every subpath but the end of the last one
        QPointF lastPoint;       // the end of the path
        QPointF previousPoint;   // where the last segment came from
        int subpathSegments = 0; // segments of the last subpath
        QRectF pointBounds;      // the points of the path, exactly
    };
    // The geometry of a path for a stroke whose pen is stubWidth wide (a new item's pen is 1 wide).
    static Geometry geometryOf(const QPainterPath &path, qreal stubWidth);
    explicit StrokeItem(Geometry &&geometry, QGraphicsItem *parent = nullptr);

private:
    void rebuild(const QPainterPath &path);
    void adopt(Geometry &&geometry);
    static void addPoint(Geometry &g, const QPointF &point, bool moveTo, qreal stubWidth);
    static void addCurve(Geometry &g, const QPointF &c1, const QPointF &c2, const QPointF &end,
                         qreal stubWidth);
    // How far the pen's paint reaches beyond the points of the path.
    qreal penMargin() const;
    void paintPieces(QPainter *painter, const QRectF &area, const QPen &piecePen) const;
    void paintCap(QPainter *painter, const Cap &cap, const QPen &piecePen) const;
    // Takes over a path that was set through QGraphicsPathItem::setPath.
    void adoptBasePath() const;

    Geometry g;
    QRectF reserve; // boundingRect() without the pen: pointBounds and some room
    bool drawing = false;

    mutable QPainterPath cachedShape;
    mutable QPen shapePen; // the pen cachedShape was outlined with
    mutable bool shapeValid = false;
};
