#include "base/scaledstyle.h"

#include "base/screenscale.h"

ScaledStyle::ScaledStyle() = default;

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                             const QWidget *widget) const
{
    // Negative metrics mean "not given" to the layouts and stay as they are.
    const int design = QProxyStyle::pixelMetric(metric, option, widget);
    return design > 0 ? ScreenScale::px(design) : design;
}
