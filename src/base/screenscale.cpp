/*
 * Holds one chosen screen, its geometry and its resolution, and derives the scale from it on each
 * call, so nothing scaled earlier follows a later change of screen. Lengths, sizes, points and
 * fonts all go through px(), which keeps their rounding the same. prepareApplication() comes
 * before the application object, applyToApplication() after it, and scaleWidgets() once for each
 * finished widget tree.
 */
#include "base/screenscale.h"

#include "base/scaledstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopWidget>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// An invalid rectangle means that no screen has been chosen.
QRect &chosenGeometry()
{
    static QRect geometry;
    return geometry;
}

// The chosen screen's physical resolution, or none.
QSize &chosenDpi()
{
    static QSize dpi;
    return dpi;
}

// A minimum or maximum size scaled; none and unlimited stay so.
QSize scaledLimit(const QSize &design)
{
    const auto one = [](int length) {
        // QWIDGETSIZE_MAX is Qt's mark for "no maximum"; scaled by 0.5 it would turn into a real
        // limit.
        return length <= 0 || length >= QWIDGETSIZE_MAX ? length : ScreenScale::px(length);
    };
    return QSize(one(design.width()), one(design.height()));
}

} // namespace

namespace ScreenScale {

double factorFor(const QSize &screenSize)
{
    if (screenSize.width() <= 0 || screenSize.height() <= 0) {
        return 1.0;
    }
    // The smaller ratio lets the design fit both ways: 1024 × 768 gives min(0.533, 0.711) = 0.533.
    return std::min(screenSize.width() / double(DesignWidth),
                    screenSize.height() / double(DesignHeight));
}

void setScreenSize(const QSize &size)
{
    // Sets the geometry only, at the origin; a resolution chosen through setScreen() stays.
    chosenGeometry() = QRect(QPoint(0, 0), size);
}

void setScreen(const QScreen *screen)
{
    // A null screen clears both values, which brings the primary screen back into use.
    chosenGeometry() = screen ? screen->geometry() : QRect();
    chosenDpi() = screen ? QSize(qRound(screen->physicalDotsPerInchX()),
                                 qRound(screen->physicalDotsPerInchY()))
                         : QSize();
}

int dpiX()
{
    return chosenDpi().width() > 0 ? chosenDpi().width() : QApplication::desktop()->physicalDpiX();
}

int dpiY()
{
    return chosenDpi().height() > 0 ? chosenDpi().height()
                                    : QApplication::desktop()->physicalDpiY();
}

QRect screenGeometry()
{
    // A rectangle with an empty side is invalid, so setting an empty size counts as setting none.
    if (chosenGeometry().isValid()) {
        return chosenGeometry();
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        return screen->geometry();
    }
    return QRect(0, 0, DesignWidth, DesignHeight);
}

QSize screenSize()
{
    return screenGeometry().size();
}

double factor()
{
    return factorFor(screenSize());
}

int px(double design)
{
    const double scaled = design * factor();
    if (design > 0) {
        // At a factor of 0.4, a 1 pixel line would round to 0 and vanish; it is kept at 1. Zero
        // and negative lengths are only rounded.
        return std::max(1, int(std::lround(scaled)));
    }
    return int(std::lround(scaled));
}

QSize size(double width, double height)
{
    return QSize(px(width), px(height));
}

QSize size(const QSize &design)
{
    return size(design.width(), design.height());
}

QPoint point(double x, double y)
{
    return QPoint(px(x), px(y));
}

QRect rect(const QRect &design)
{
    // Position and size are rounded separately, so equal design sizes stay equal wherever they
    // stand, but a right edge can differ by a pixel from px() of the design edge.
    return QRect(point(design.x(), design.y()), size(design.size()));
}

double toDesign(double screenPixels)
{
    return screenPixels / factor();
}

QFont scaledFont(QFont font, double pointsAt96Dpi)
{
    // Points at 96 dpi: 1 pt = 96 / 72 design pixels.
    font.setPixelSize(px(pointsAt96Dpi * 96.0 / 72.0));
    return font;
}

QFont fixedFont(const QFont &font)
{
    // Qt reports -1 points for a font set in pixels. Such a font counts as scaled already, so
    // calling this twice does not scale it twice.
    if (font.pointSizeF() <= 0) {
        return font;
    }
    return scaledFont(font, font.pointSizeF());
}

double designPoints(const QFont &font)
{
    if (font.pointSizeF() > 0) {
        return font.pointSizeF();
    }
    // Undoes scaledFont() up to its rounding: at factor 1, 80 pt became 107 pixels and comes back
    // as 80.25.
    return toDesign(font.pixelSize()) * 72.0 / 96.0;
}

void prepareApplication()
{
    // Qt reads these variables while the application object is being built, so clearing them later
    // would come too late.
    for (const char *variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"}) {
        qunsetenv(variable);
    }
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    // A point is 96 / 72 pixels for the fonts, and the base style's metrics are its 96 dpi ones.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

void applyToApplication()
{
    QApplication::setStyle(new ScaledStyle);
    QApplication::setFont(fixedFont(QApplication::font()));
}

void scaleWidgets(QWidget *root)
{
    if (!root) {
        return;
    }
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren() goes through all levels below the root but leaves out the root itself.
    widgets.prepend(root);
    for (QWidget *widget : qAsConst(widgets)) {
        // Limits and icon sizes are overwritten with their scaled values, so a second pass over
        // the same widget would scale them again.
        widget->setMinimumSize(scaledLimit(widget->minimumSize()));
        widget->setMaximumSize(scaledLimit(widget->maximumSize()));
        // Icon sizes that the widget was given; the style's own are scaled already.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (!button->icon().isNull()) {
                button->setIconSize(size(button->iconSize()));
            }
        }
        // Only a font of the widget's own: the others follow their parent's.
        if (widget->testAttribute(Qt::WA_SetFont)) {
            widget->setFont(fixedFont(widget->font()));
        }
    }
    // Last, because resize() is held within the minimum and maximum: an unscaled maximum would cut
    // off an enlarged root.
    root->resize(size(root->size()));
}

QFont font(const QString &family, double pointsAt96Dpi, int weight, bool italic)
{
    QFont result(family);
    result.setWeight(weight);
    result.setItalic(italic);
    return scaledFont(result, pointsAt96Dpi);
}

} // namespace ScreenScale
