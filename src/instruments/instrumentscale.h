#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

QT_BEGIN_NAMESPACE
class QGraphicsScene;
class QScreen;
QT_END_NAMESPACE

class View;

// How many pixels one centimetre is, per axis: on a book page or a slide a centimetre of the printed
// page, on the board one of the screen's glass. An empty scale (0) knows no centimetres.
struct InstrumentScale
{
    double x = 0;
    double y = 0;

    bool isValid() const { return x > 0 && y > 0; }
    // Pixels per centimetre along a direction (need not be of unit length).
    double along(const QPointF &direction) const;
    // The length of a vector in pixels, in centimetres.
    double centimetres(const QPointF &vector) const;

    // The scale of what a view shows, in its viewport's pixels: the page or slide in front, taken
    // through the view's transform, or the board's glass.
    static InstrumentScale ofView(const View *view);
    // The scale of a page or slide in its scene's pixels; empty for a scene that has no printed
    // size (a board sheet).
    static InstrumentScale ofScene(const QGraphicsScene *scene);
    // A centimetre of the glass: the resolution the screen reports, or 96 dpi when it reports
    // none or one outside 20 to 400 dpi (projectors report meaningless sizes).
    static InstrumentScale ofScreen(const QScreen *screen);
    // The resolution used for a reported one, per the rule above.
    static double plausibleDpi(double reported);

    static constexpr double FallbackDpi = 96.0;
    static constexpr double MinimumDpi = 20.0;
    static constexpr double MaximumDpi = 400.0;
};

namespace InstrumentText {
// "4,3 cm": one decimal with the Turkish decimal comma.
QString centimetres(double cm);
// "60°": whole degrees.
QString degrees(double degrees);
} // namespace InstrumentText
