/*
 * Names page groups and works out the factors that take stored geometry to the scene.
 */
#include "annotation/pagegroup.h"

namespace PageGroup {

QString name(int pageIndex)
{
    return QStringLiteral("Page%1").arg(pageIndex);
}

Scale scale(double sceneZoom, int dpiX, int dpiY, double storedZoom, int storedDpiX, int storedDpiY)
{
    const double zoomRatio = sceneZoom / (storedZoom == 0.0 ? 1.0 : storedZoom);
    Scale scale;
    // The cast keeps the fraction: 96 over 144 gives 0.67, where integer division would give 0.
    scale.x = zoomRatio * (storedDpiX == 0 ? 1.0 : double(dpiX) / storedDpiX);
    scale.y = zoomRatio * (storedDpiY == 0 ? 1.0 : double(dpiY) / storedDpiY);
    return scale;
}

} // namespace PageGroup
