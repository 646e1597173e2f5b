#include "display/pagefit.h"

#include <QtGlobal>

namespace PageFit {

double fitZoom(const QSizeF &pagePoints, const QSize &viewPixels, int dpiX, int dpiY)
{
    if (pagePoints.width() <= 0 || pagePoints.height() <= 0 || viewPixels.width() <= 0
        || viewPixels.height() <= 0 || dpiX <= 0 || dpiY <= 0) {
        return 0.0;
    }
    // A page of H points rendered at zoom z is H / 72 × dpi × z pixels tall; the same holds for the
    // width on the horizontal axis. The smaller of the two zooms shows the whole page.
    const double byHeight = viewPixels.height() / pagePoints.height() * (72.0 / dpiY);
    const double byWidth = viewPixels.width() / pagePoints.width() * (72.0 / dpiX);
    return qMin(byHeight, byWidth);
}

} // namespace PageFit
