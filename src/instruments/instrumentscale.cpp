#include "instruments/instrumentscale.h"

#include "display/pagescene.h"
#include "display/view.h"
#include "presentation/presentationscene.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
constexpr double CentimetresPerInch = 2.54;
constexpr double PointsPerInch = 72.0;
} // namespace

double InstrumentScale::along(const QPointF &direction) const
{
    const double length = std::hypot(direction.x(), direction.y());
    if (!isValid() || length <= 0) {
        return 0;
    }
    // One centimetre along the direction: the pixel vector whose centimetre length is 1.
    const double cmPerPixel = std::hypot(direction.x() / length / x, direction.y() / length / y);
    return cmPerPixel > 0 ? 1.0 / cmPerPixel : 0;
}

double InstrumentScale::centimetres(const QPointF &vector) const
{
    if (!isValid()) {
        return 0;
    }
    return std::hypot(vector.x() / x, vector.y() / y);
}

InstrumentScale InstrumentScale::ofScene(const QGraphicsScene *scene)
{
    InstrumentScale scale;
    if (const auto *page = qobject_cast<const PageScene *>(scene)) {
        // The scene is the page rendered at its zoom: its size in pixels against the page's size
        // in points, which the document gives already turned by the page's rotation.
        const QSizeF points = page->pagePoints();
        const QRectF pixels = page->sceneRect();
        if (points.width() > 0 && points.height() > 0 && !pixels.isEmpty()) {
            scale.x = pixels.width() / (points.width() / PointsPerInch * CentimetresPerInch);
            scale.y = pixels.height() / (points.height() / PointsPerInch * CentimetresPerInch);
        }
    } else if (const auto *slide = qobject_cast<const PresentationScene *>(scene)) {
        // A slide is its page rendered at the slide scale times the resolution its region was
        // measured at.
        const double u = slide->slideScale();
        scale.x = u * slide->sourceZoomFactor * slide->sourceDpiX / CentimetresPerInch;
        scale.y = u * slide->sourceZoomFactor * slide->sourceDpiY / CentimetresPerInch;
        if (!scale.isValid()) {
            scale = InstrumentScale();
        }
    }
    return scale;
}

InstrumentScale InstrumentScale::ofScreen(const QScreen *screen)
{
    InstrumentScale scale;
    scale.x = plausibleDpi(screen ? screen->physicalDotsPerInchX() : 0) / CentimetresPerInch;
    scale.y = plausibleDpi(screen ? screen->physicalDotsPerInchY() : 0) / CentimetresPerInch;
    return scale;
}

double InstrumentScale::plausibleDpi(double reported)
{
    if (!std::isfinite(reported) || reported < MinimumDpi || reported > MaximumDpi) {
        return FallbackDpi;
    }
    return reported;
}

InstrumentScale InstrumentScale::ofView(const View *view)
{
    if (!view) {
        return ofScreen(QGuiApplication::primaryScreen());
    }
    InstrumentScale scale = ofScene(view->scene());
    if (!scale.isValid()) {
        const QScreen *screen = view->screen();
        return ofScreen(screen ? screen : QGuiApplication::primaryScreen());
    }
    // A pinch in progress or the slides' zoom scale the scene on screen.
    const QTransform transform = view->transform();
    scale.x *= std::hypot(transform.m11(), transform.m12());
    scale.y *= std::hypot(transform.m21(), transform.m22());
    return scale;
}

namespace InstrumentText {

QString centimetres(double cm)
{
    // Rounded first, so that a length just below zero never reads "-0,0".
    const double tenths = std::round(std::abs(cm) * 10.0) / 10.0;
    return QString::number(tenths, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" cm");
}

QString degrees(double degrees)
{
    const long whole = std::lround(degrees);
    return QString::number(whole == 0 ? 0 : whole) + QStringLiteral("°");
}

} // namespace InstrumentText
