#pragma once

#include <QGraphicsItem>

// Type codes by which the eraser, clear-all, the page rescale and the annotation files tell items
// apart. Strokes and shapes are the toolkit's own items; the program's items sit above UserType.
// These numbers are part of the annotation file contract.
namespace ItemType {
enum : int {
    Path = 2,
    Rect = 3,
    Ellipse = 4,
    Polygon = 5,
    Line = 6,
    Pixmap = 7,
    ZoomButton = QGraphicsItem::UserType + 3,
    AnswerButton = QGraphicsItem::UserType + 4,
    FileButton = QGraphicsItem::UserType + 5,
    Curtain = QGraphicsItem::UserType + 6,
    FileLink = QGraphicsItem::UserType + 7,
    BookCurtain = QGraphicsItem::UserType + 8,
    BookCover = QGraphicsItem::UserType + 9
};

// Strokes, lines, rectangles, ellipses and triangles: what the eraser may take.
inline bool isDrawing(int type)
{
    return type >= Path && type <= Line;
}

// Lines, rectangles, ellipses and triangles: movable and selectable under the Arrow tool.
inline bool isShape(int type)
{
    return type >= Rect && type <= Line;
}

// Everything the teacher made on a page: what clear-all removes and the annotation files store.
inline bool isTeacherItem(int type)
{
    return isDrawing(type) || type == Curtain || type == FileLink;
}
} // namespace ItemType

// The page picture lies at the bottom; every annotation and content item stacks above it.
constexpr qreal PageZValue = 0.0;
constexpr qreal ItemZValue = 1.0;
