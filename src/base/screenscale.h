#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

QT_BEGIN_NAMESPACE
class QScreen;
class QWidget;
QT_END_NAMESPACE

// The interface is designed for a 1920 × 1080 screen: every size, place and font of a widget is
// given in design pixels of that screen. This is the one place that turns them into the pixels of
// the screen the program runs on, by s = min(width ÷ 1920, height ÷ 1080), so the whole interface
// keeps its proportions from a 1024 × 768 projector to a 3840 × 2160 board. No widget multiplies on
// its own.
namespace ScreenScale {

constexpr int DesignWidth = 1920;
constexpr int DesignHeight = 1080;

// s for a screen of that size in pixels; 1 for an empty size.
double factorFor(const QSize &screenSize);

// The screen the program lays itself out for: the one it starts on. Until it is set (and in tests
// that set none) the primary screen's size is used, or 1920 × 1080 without a screen.
void setScreenSize(const QSize &size);
QSize screenSize();
QRect screenGeometry();
void setScreen(const QScreen *screen);

// s of the program's screen.
double factor();

// The physical resolution of the program's screen, by which pages are rendered and drawings
// stored: the start screen's, also beside a second screen; the primary screen's until one is set.
int dpiX();
int dpiY();

// A design length in screen pixels, rounded; a positive length never becomes 0.
int px(double design);
QSize size(double width, double height);
QSize size(const QSize &design);
QPoint point(double x, double y);
QRect rect(const QRect &design);

// A screen length back in design pixels.
double toDesign(double screenPixels);

// A font of the family whose size is given in points as at 96 dpi (80 pt = 107 design px),
// whatever font resolution the desktop sets, scaled by s: its pixel size is fixed.
QFont font(const QString &family, double pointsAt96Dpi, int weight = QFont::Normal,
           bool italic = false);
// The same size rule applied to a copy of an existing font.
QFont scaledFont(QFont font, double pointsAt96Dpi);
// A font given in points (a form's, the desktop's) at its size as at 96 dpi, scaled by s; a font
// that already has a pixel size is returned as it is.
QFont fixedFont(const QFont &font);
// The size of a font in points as at 96 dpi on the design screen, whether it is given in points or
// was made by the functions above.
double designPoints(const QFont &font);

// Prepares the program's own scaling, once, before the application object exists: no scale factor
// of the desktop on top of it (Qt 5 cannot scale below 1, and would enlarge it twice), and fonts and
// the style's metrics as at 96 dpi whatever font resolution the desktop sets, so a 4K board whose
// desktop is set to 200 % looks as at 100 %.
void prepareApplication();

// Sets the program up for its screen, once, right after the application object exists: the scaled
// style and the desktop's font at its size as at 96 dpi.
void applyToApplication();

// Scales a widget made at design sizes (a designer form, a dialog built in code), once, at the
// end of its construction: its size, the minimum and maximum sizes and icon sizes of it and every
// child, and their own fonts in points. Layout margins and spacing come from the scaled style;
// margins a form sets itself are scaled by its owner.
void scaleWidgets(QWidget *root);

} // namespace ScreenScale
