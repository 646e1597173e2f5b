/*
 * Turns a page size in points into pixels and splits areas of that picture into grid tiles or
 * full-width bands, keeping no state.
 */
#include "display/tilegrid.h"

namespace TileGrid {

QSize pagePixels(const QSizeF &points, double xres, double yres, int rotation)
{
    // The library rounds the page's size at the resolution to the nearest pixel.
    const bool turned = rotation == 1 || rotation == 3;
    const QSizeF size = turned ? points.transposed() : points;
    // Adding 0.5 before truncating rounds to nearest: 595 × 842 points at 100 dpi give 826 × 1169,
    // or 1169 × 826 when rotation is 1.
    return QSize(int(size.width() * xres / 72.0 + 0.5), int(size.height() * yres / 72.0 + 0.5));
}

QRect renderedRect(const QRect &region, const QSize &page)
{
    return region.adjusted(-Overlap, -Overlap, Overlap, Overlap) & QRect(QPoint(0, 0), page);
}

QList<QRect> tilesCovering(const QRect &area, const QSize &page)
{
    QList<QRect> tiles;
    const QRect wanted = area & QRect(QPoint(0, 0), page);
    if (wanted.isEmpty()) {
        return tiles;
    }
    const int firstColumn = wanted.left() / TileSize;
    // right() is the last pixel inside, not one past it: an area from 0 to 511 stays in column 0.
    const int lastColumn = wanted.right() / TileSize;
    const int firstRow = wanted.top() / TileSize;
    const int lastRow = wanted.bottom() / TileSize;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            tiles << (QRect(column * TileSize, row * TileSize, TileSize, TileSize)
                      & QRect(QPoint(0, 0), page));
        }
    }
    return tiles;
}

bool fitsOnePicture(const QSize &size)
{
    return !size.isEmpty() && size.width() <= MaxPictureSide && size.height() <= MaxPictureSide;
}

QList<QRect> bandsCovering(const QRect &area, int count)
{
    QList<QRect> bands;
    if (area.isEmpty()) {
        return bands;
    }
    const int parts = qBound(1, count, area.height());
    for (int i = 0; i < parts; ++i) {
        // Each band starts where the previous one ends, so rounding leaves no gap: 10 rows in 3
        // bands give 3, 3 and 4.
        const int top = area.top() + int(qint64(area.height()) * i / parts);
        const int bottom = area.top() + int(qint64(area.height()) * (i + 1) / parts);
        bands << QRect(area.left(), top, area.width(), bottom - top);
    }
    return bands;
}

} // namespace TileGrid
