#include "base/scaledstyle.h"

#include "base/screenscale.h"

namespace {

// Set while the base style answers a metric or sizes a widget's padding, which is then scaled as a
// whole: the metrics it asks for on the way must not be scaled twice.
thread_local bool designMetrics = false;

} // namespace

ScaledStyle::ScaledStyle() = default;

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                             const QWidget *widget) const
{
    // The base style asks its proxy, this style, for the metrics it builds others from (a layout's
    // spacing from the default spacing): those inner answers stay in design pixels, and only the
    // outermost one is scaled, once.
    if (designMetrics) {
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    designMetrics = true;
    const int design = QProxyStyle::pixelMetric(metric, option, widget);
    designMetrics = false;
    // Negative metrics mean "not given" to the layouts and stay as they are.
    return design > 0 ? ScreenScale::px(design) : design;
}

QSize ScaledStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                    const QSize &contents, const QWidget *widget) const
{
    // The contents (an icon, a text) are sized for the screen already; the padding the style adds
    // around them is given in fixed pixels, partly not as metrics, and is scaled here.
    const bool outer = designMetrics;
    designMetrics = true;
    const QSize styled = QProxyStyle::sizeFromContents(type, option, contents, widget);
    designMetrics = outer;
    if (!contents.isValid() || !styled.isValid()) {
        return styled;
    }
    const auto scaled = [](int padding) {
        return padding > 0 ? ScreenScale::px(padding) : padding;
    };
    return QSize(contents.width() + scaled(styled.width() - contents.width()),
                 contents.height() + scaled(styled.height() - contents.height()));
}
