#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

// A page's group in the book settings file and in the teacher's annotation files: "Page%1", whose
// geometry was measured on the page image at a stored zoom and screen resolution.
namespace PageGroup {

QString name(int pageIndex);

// Multiplies stored x values and widths by x, y values and heights by y.
struct Scale
{
    double x = 1.0;
    double y = 1.0;

    QPointF point(const QPointF &p) const { return QPointF(p.x() * x, p.y() * y); }
    QRectF rect(const QRectF &r) const
    {
        return QRectF(r.x() * x, r.y() * y, r.width() * x, r.height() * y);
    }
    QLineF line(const QLineF &l) const { return QLineF(point(l.p1()), point(l.p2())); }
};

// From the stored zoom and resolution to a scene at sceneZoom on a screen of dpiX by dpiY. A stored
// zoom of 0 (missing) stands for 1 and a stored resolution of 0 for the screen's own, so a group
// without them is read unscaled instead of dividing by zero.
Scale scale(double sceneZoom, int dpiX, int dpiY, double storedZoom, int storedDpiX,
            int storedDpiY);

} // namespace PageGroup
