#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVector>

// One item of an exported sheet as plain values, taken from a scene on the GUI thread so that a
// worker can paint it: a path in the item's own coordinates with its pen and brush, or an icon, and
// the transform from the item into the sheet's points (1/72 inch). The pen is scaled with the
// transform, as the item's pen is with the view's.
struct ExportShape
{
    QPainterPath path;
    QPen pen = QPen(Qt::NoPen);
    QBrush brush;
    // A media link's icon, drawn into iconRect (item coordinates) instead of the path.
    QImage icon;
    QRectF iconRect;
    QTransform transform;
};

// One page of the exported lesson: a book page, a board sheet or a slide, with the teacher's
// items in stacking order (bottom first).
struct ExportSheet
{
    enum Kind { BookPage, Board, Slide };

    Kind kind = BookPage;
    // The scene's page index: the book page or board sheet counted from 0, the slide's question.
    int sceneIndex = -1;
    // The book page under the sheet, counted from 0; -1 for a board sheet, which has no picture.
    int pageIndex = -1;
    // The part of that page the sheet shows, in the page's points; null for the whole page.
    QRectF pageRegion;
    // The sheet's size in points: the page's own, the drawings' with a margin, or the region's.
    QSizeF size;
    // Its name in the outline and as its page label ("Sayfa 5", "Tahta 5", "Soru 3").
    QString label;
    QVector<ExportShape> shapes;
};
