#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>

// The pixel arithmetic of page pictures and their tiles, shared by the render workers and the views
// that ask for tiles.
namespace TileGrid {

// The side of a tile in pixels of the rendering. Every tile re-reads the page's whole content, so
// tiles are large; there are still enough of them on screen for the workers to share.
constexpr int TileSize = 512;
// A tile is rendered this much larger on every side and cut back: along the edges of a clipped
// render the library's antialiasing differs from a whole-page render.
constexpr int Overlap = 8;

// The size of the picture the library renders for a page of the given size in points.
QSize pagePixels(const QSizeF &points, double xres, double yres, int rotation);
// The part of the page to render for a region: the region grown by Overlap, inside the page.
QRect renderedRect(const QRect &region, const QSize &page);
// The grid tiles of the page that meet the area, row by row, each cut to the page.
QList<QRect> tilesCovering(const QRect &area, const QSize &page);

// The longest side of one picture of a region: a visible region within it is rendered whole (or in
// bands), a larger one in tiles. A 3840 × 2160 screen's region fits with room to spare.
constexpr int MaxPictureSide = 8192;
bool fitsOnePicture(const QSize &size);
// The area cut into count bands of whole rows, top to bottom, together exactly the area; fewer when
// the area has fewer rows.
QList<QRect> bandsCovering(const QRect &area, int count);

} // namespace TileGrid
