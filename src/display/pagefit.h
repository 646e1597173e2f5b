#pragma once

#include <QSize>
#include <QSizeF>

// The zoom at which one page is seen whole and as large as its view allows. Pages of one book may
// differ in size and orientation, so each page has its own; the book view shows a page at it when
// the page is turned to and never zooms out below it.
namespace PageFit {

// The page size in points (as the document reports it, already turned by the page's rotation), the
// view's size in pixels and the screen's physical resolution per axis. A portrait page on a wide
// view fills the view's height exactly. 0 when a size or a resolution is empty.
double fitZoom(const QSizeF &pagePoints, const QSize &viewPixels, int dpiX, int dpiY);

} // namespace PageFit
