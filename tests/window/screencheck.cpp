// screencheck reads screenshots of the running program and checks what a person would see:
//     screencheck splash SHOT X Y IMAGE    the splash window at (X, Y) shows IMAGE
//     screencheck layout SHOT              the main tool bar along the bottom, the page fitted and
//                                          centred, on a screen of the shot's size; prints the
//                                          findings as shell assignments
//     screencheck turned BEFORE AFTER LEFT TOP RIGHT BOTTOM
//                                          another page, white paper, stands in the same place
//     screencheck find SHOT RRGGBB TOLERANCE LEFT TOP RIGHT BOTTOM
//                                          the pixels of one colour in a rectangle: prints their
//                                          number, centre and bounds as shell assignments
//     screencheck box SHOT RRGGBB TOLERANCE LEFT TOP RIGHT BOTTOM
//                                          the bounds of a large area of one colour in a rectangle,
//                                          as shell assignments BOX_LEFT .. BOX_BOTTOM
//     screencheck changed BEFORE AFTER LEFT TOP RIGHT BOTTOM
//                                          prints CHANGED=<pixels of the rectangle that differ>
//     screencheck regions DATA_INI GROUP ARRAY
//                                          prints one line "LEFT TOP WIDTH HEIGHT" per entry's
//                                          rect, as fractions of the A4 page's width and height
//     screencheck slide DATA_INI GROUP INDEX WIDTH HEIGHT
//                                          prints SLIDE_WIDTH and SLIDE_HEIGHT, the size of the
//                                          group's question INDEX (from 0) as a slide on a screen
//                                          of WIDTH x HEIGHT pixels
// Each failed check prints one line "FAIL: <check>: <what was seen>" and makes the exit code 1.

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSettings>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

bool failed = false;

void fail(const char *check, const QString &seen)
{
    std::printf("FAIL: %s: %s\n", check, qPrintable(seen));
    failed = true;
}

int difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
           + std::abs(qBlue(a) - qBlue(b));
}

bool load(const QString &path, QImage *image)
{
    *image = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (image->isNull()) {
        fail("screenshot", QStringLiteral("cannot read %1").arg(path));
        return false;
    }
    return true;
}

QRgb rowMode(const QImage &image, int y)
{
    QHash<QRgb, int> counts;
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    QRgb best = line[0];
    int bestCount = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int n = ++counts[line[x] & 0xffffff];
        if (n > bestCount) {
            bestCount = n;
            best = line[x] & 0xffffff;
        }
    }
    return best;
}

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

int splash(const QStringList &args)
{
    QImage shot;
    QImage expected;
    if (!load(args.at(0), &shot) || !load(args.at(3), &expected)) {
        return 1;
    }
    const int left = args.at(1).toInt();
    const int top = args.at(2).toInt();
    qint64 total = 0;
    int count = 0;
    for (int y = 0; y < expected.height(); y += 4) {
        for (int x = 0; x < expected.width(); x += 4) {
            if (shot.valid(left + x, top + y)) {
                total += difference(shot.pixel(left + x, top + y), expected.pixel(x, y));
                ++count;
            }
        }
    }
    const double mean = count ? double(total) / count : 999;
    if (mean > 12) {
        fail("splash shows the book's splash image",
             QStringLiteral("mean colour difference %1 per pixel").arg(mean, 0, 'f', 1));
    }
    return failed ? 1 : 0;
}

struct Span
{
    int left;
    int right;
};

int layout(const QStringList &args)
{
    QImage shot;
    if (!load(args.at(0), &shot)) {
        return 1;
    }
    const int width = shot.width();
    const int height = shot.height();
    // The interface is designed for 1920 x 1080 and scaled by s on every other screen.
    const double s = qMin(width / 1920.0, height / 1080.0);
    const auto design = [s](double length) { return int(std::lround(length * s)); };

    // Nothing of the empty (black) screen shows at the corners.
    const QList<QPoint> corners = {
        {2, 2}, {width - 3, 2}, {2, height - 3}, {width - 3, height - 3}};
    for (const QPoint &corner : corners) {
        if ((shot.pixel(corner) & 0xffffff) == 0) {
            fail("window fills the screen", QStringLiteral("the bare screen shows at (%1, %2)")
                                                .arg(corner.x())
                                                .arg(corner.y()));
        }
    }

    // The tool bar: rows from the bottom up whose most common colour is the bar's own.
    const QRgb bar = rowMode(shot, height - 1);
    int barTop = height - 1;
    while (barTop > 0 && rowMode(shot, barTop - 1) == bar) {
        --barTop;
    }
    const int barHeight = height - barTop;
    if (barHeight < design(52) - 1 || barHeight > design(110) + 1) {
        fail("main tool bar along the bottom",
             QStringLiteral("a band of colour %1 of %2 rows at the bottom, expected %3 to %4")
                 .arg(hex(bar))
                 .arg(barHeight)
                 .arg(design(52) - 1)
                 .arg(design(110) + 1));
        return 1;
    }

    // Its buttons: runs of columns with icon pixels, an icon's parts joined.
    QList<Span> icons;
    for (int x = 0; x < width; ++x) {
        bool ink = false;
        for (int y = barTop; y < height && !ink; ++y) {
            ink = difference(shot.pixel(x, y), bar) > 60;
        }
        if (!ink) {
            continue;
        }
        if (!icons.isEmpty() && x - icons.last().left <= design(56)
            && x - icons.last().right <= qMax(design(12), 2)) {
            icons.last().right = x;
        } else {
            icons.append({x, x});
        }
    }
    // The bar's 27 buttons of the design, the geometry instruments' toggle and the lesson export.
    constexpr int ButtonCount = 29;
    if (icons.size() != ButtonCount) {
        fail("main tool bar has its 29 buttons",
             QStringLiteral("%1 icons found in the bottom band").arg(icons.size()));
        return 1;
    }
    // Two page buttons at each end, the others centred between two stretches; the exit button
    // ends the middle group.
    const int exit = ButtonCount - 3;
    const int pitch = icons.at(3).left - icons.at(2).left;
    const int leftGap = icons.at(2).left - icons.at(1).right;
    const int rightGap = icons.at(exit + 1).left - icons.at(exit).right;
    const double middle = (icons.at(2).left + icons.at(exit).right) / 2.0;
    if (icons.first().left > pitch || icons.last().right < width - 1 - pitch) {
        fail("page buttons at both ends of the tool bar",
             QStringLiteral("first icon at x %1, last ends at x %2")
                 .arg(icons.first().left)
                 .arg(icons.last().right));
    }
    if (leftGap <= pitch - design(52) + design(8) || rightGap <= pitch - design(52) + design(8)) {
        fail("stretches beside the middle group of the tool bar",
             QStringLiteral("gaps of %1 and %2 pixels").arg(leftGap).arg(rightGap));
    }
    if (qAbs(middle - (width - 1) / 2.0) > qMax(design(12), 6)) {
        fail("middle group of the tool bar centred",
             QStringLiteral("its centre at x %1").arg(middle));
    }

    // The page: the side background is the colour at the top-left corner of the view; the page
    // is the block of other colours in the middle, as tall as the view.
    const int viewBottom = barTop - 1;
    const QRgb side = shot.pixel(2, 2) & 0xffffff;
    const int probe = viewBottom / 2;
    int left = 0;
    while (left < width && difference(shot.pixel(left, probe), side) <= 30) {
        ++left;
    }
    int right = width - 1;
    while (right > left && difference(shot.pixel(right, probe), side) <= 30) {
        --right;
    }
    if (left >= right) {
        fail("first page shown",
             QStringLiteral("row %1 is all background %2").arg(probe).arg(hex(side)));
        return 1;
    }
    const int column = left + 3;
    int top = 0;
    while (top < viewBottom && difference(shot.pixel(column, top), side) <= 30) {
        ++top;
    }
    int bottom = viewBottom;
    while (bottom > top && difference(shot.pixel(column, bottom), side) <= 30) {
        --bottom;
    }
    const int pageWidth = right - left + 1;
    const int pageHeight = bottom - top + 1;
    // The view ends a layout spacing above the bar; the page fills it to a few pixels.
    if (top > 1 || viewBottom - bottom > qMax(design(10), 6)) {
        fail("first page fills the screen height",
             QStringLiteral("page rows %1 to %2, the view ends at row %3")
                 .arg(top)
                 .arg(bottom)
                 .arg(viewBottom));
    }
    const double ratio = double(pageWidth) / pageHeight;
    if (qAbs(ratio - 595.28 / 841.89) > 0.01) {
        fail("first page keeps the A4 shape",
             QStringLiteral("%1 x %2 pixels").arg(pageWidth).arg(pageHeight));
    }
    if (qAbs((left + right) / 2.0 - (width - 1) / 2.0) > 2) {
        fail("first page centred",
             QStringLiteral("columns %1 to %2 of %3").arg(left).arg(right).arg(width));
    }
    if (left < design(20) || right > width - design(20)) {
        fail("view background at the sides of the page",
             QStringLiteral("page columns %1 to %2").arg(left).arg(right));
    }

    const auto centre = [&](int i) { return (icons.at(i).left + icons.at(i).right) / 2; };
    const int buttonY = barTop + barHeight / 2;
    std::printf("BAR_TOP=%d\nPAGE_LEFT=%d\nPAGE_TOP=%d\nPAGE_RIGHT=%d\nPAGE_BOTTOM=%d\n", barTop,
                left, top, right, bottom);
    std::printf("NEXT_X=%d\nNEXT_Y=%d\nEXIT_X=%d\nEXIT_Y=%d\n", centre(1), buttonY, centre(exit),
                buttonY);
    // Every button's centre from the left, for a shell array: BUTTONS=(...).
    QStringList centres;
    for (int i = 0; i < icons.size(); ++i) {
        centres.append(QString::number(centre(i)));
    }
    std::printf("BUTTONS=(%s)\nBUTTON_Y=%d\n", qPrintable(centres.join(QLatin1Char(' '))), buttonY);
    return failed ? 1 : 0;
}

int turned(const QStringList &args)
{
    QImage before;
    QImage after;
    if (!load(args.at(0), &before) || !load(args.at(1), &after)) {
        return 1;
    }
    const QRect page(QPoint(args.at(2).toInt(), args.at(3).toInt()),
                     QPoint(args.at(4).toInt(), args.at(5).toInt()));
    int changed = 0;
    int white = 0;
    int total = 0;
    for (int y = page.top(); y <= page.bottom(); y += 2) {
        for (int x = page.left(); x <= page.right(); x += 2) {
            const QRgb b = before.pixel(x, y);
            const QRgb a = after.pixel(x, y);
            changed += difference(a, b) > 30 ? 1 : 0;
            white += qRed(a) >= 235 && qGreen(a) >= 235 && qBlue(a) >= 235 ? 1 : 0;
            ++total;
        }
    }
    if (changed < total / 5) {
        fail("next-page button shows the second page",
             QStringLiteral("only %1% of the page area changed").arg(100 * changed / total));
    }
    if (white < total / 2) {
        fail("second page is white paper",
             QStringLiteral("%1% of the page area is white").arg(100 * white / total));
    }
    // Beside the page nothing moved: the second page stands where the first stood. Only the page
    // number in the view's bottom-left corner changes with the page.
    const double s = qMin(before.width() / 1920.0, before.height() / 1080.0);
    const int corner = int(std::ceil(80 * s));
    const QRect pageNumber(0, page.bottom() - corner, 3 * corner, corner + 1);
    int outside = 0;
    for (int y = 0; y < page.bottom(); y += 3) {
        for (int x = 0; x < before.width(); x += 3) {
            if (!page.adjusted(-2, -2, 2, 2).contains(x, y) && !pageNumber.contains(x, y)
                && difference(before.pixel(x, y), after.pixel(x, y)) > 30) {
                ++outside;
            }
        }
    }
    if (outside > 0) {
        fail("second page in the place of the first",
             QStringLiteral("%1 sampled pixels beside the page changed").arg(outside));
    }
    return failed ? 1 : 0;
}

QRect rectangle(const QStringList &args, int first, const QImage &image)
{
    return QRect(QPoint(args.at(first).toInt(), args.at(first + 1).toInt()),
                 QPoint(args.at(first + 2).toInt(), args.at(first + 3).toInt()))
        .intersected(image.rect());
}

// The arguments SHOT COLOUR TOLERANCE LEFT TOP RIGHT BOTTOM of the colour checks: the screenshot,
// the colour in hex, how far a pixel may lie from it and the rectangle within the shot.
bool colourInArea(const QStringList &args, const char *check, QImage *shot, QRgb *colour,
                  int *tolerance, QRect *area)
{
    if (!load(args.at(0), shot)) {
        return false;
    }
    bool ok = false;
    *colour = args.at(1).toUInt(&ok, 16);
    *tolerance = args.at(2).toInt();
    *area = rectangle(args, 3, *shot);
    if (!ok || area->isEmpty()) {
        fail(check, QStringLiteral("bad colour %1 or empty rectangle").arg(args.at(1)));
        return false;
    }
    return true;
}

int find(const QStringList &args)
{
    QImage shot;
    QRgb colour = 0;
    int tolerance = 0;
    QRect area;
    if (!colourInArea(args, "find", &shot, &colour, &tolerance, &area)) {
        return 1;
    }
    qint64 sumX = 0;
    qint64 sumY = 0;
    int count = 0;
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (difference(shot.pixel(x, y), colour) <= tolerance) {
                sumX += x;
                sumY += y;
                ++count;
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    std::printf("FOUND=%d\nFOUND_X=%d\nFOUND_Y=%d\nFOUND_LEFT=%d\nFOUND_TOP=%d\nFOUND_RIGHT=%d\n"
                "FOUND_BOTTOM=%d\n",
                count, count ? int(sumX / count) : -1, count ? int(sumY / count) : -1,
                count ? bounds.left() : -1, count ? bounds.top() : -1, count ? bounds.right() : -1,
                count ? bounds.bottom() : -1);
    return 0;
}

// The bounds of a large area of one colour: the first and last columns (rows) of the rectangle in
// which the colour takes at least a quarter of the rectangle's height (width), so that a few
// pixels of that colour elsewhere (an icon's edge) do not count.
int box(const QStringList &args)
{
    QImage shot;
    QRgb colour = 0;
    int tolerance = 0;
    QRect area;
    if (!colourInArea(args, "box", &shot, &colour, &tolerance, &area)) {
        return 1;
    }
    QVector<int> columns(area.width());
    QVector<int> rows(area.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (difference(shot.pixel(x, y), colour) <= tolerance) {
                ++columns[x - area.left()];
                ++rows[y - area.top()];
            }
        }
    }
    const auto bounds = [](const QVector<int> &counts, int least, int offset) {
        int first = -1;
        int last = -1;
        for (int i = 0; i < counts.size(); ++i) {
            if (counts.at(i) >= least) {
                first = first < 0 ? i + offset : first;
                last = i + offset;
            }
        }
        return std::make_pair(first, last);
    };
    const auto [left, right] = bounds(columns, area.height() / 4, area.left());
    const auto [top, bottom] = bounds(rows, area.width() / 4, area.top());
    std::printf("BOX_LEFT=%d\nBOX_TOP=%d\nBOX_RIGHT=%d\nBOX_BOTTOM=%d\n", left, top, right, bottom);
    return 0;
}

int changed(const QStringList &args)
{
    QImage before;
    QImage after;
    if (!load(args.at(0), &before) || !load(args.at(1), &after)) {
        return 1;
    }
    const QRect area = rectangle(args, 2, before).intersected(after.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += difference(before.pixel(x, y), after.pixel(x, y)) > 30 ? 1 : 0;
        }
    }
    std::printf("CHANGED=%d\n", count);
    return 0;
}

// The book's regions are measured on the page rendered at the group's zoom and resolution.
int regions(const QStringList &args)
{
    QSettings book(args.at(0), QSettings::IniFormat);
    book.beginGroup(args.at(1));
    const double zoom = book.value(QStringLiteral("zoomFactor")).toDouble();
    const double width = 595.28 / 72 * zoom * book.value(QStringLiteral("dpiX")).toDouble();
    const double height = 841.89 / 72 * zoom * book.value(QStringLiteral("dpiY")).toDouble();
    if (width <= 0 || height <= 0) {
        fail("regions",
             QStringLiteral("group %1 has no zoomFactor, dpiX and dpiY").arg(args.at(1)));
        return 1;
    }
    const int size = book.beginReadArray(args.at(2));
    for (int i = 0; i < size; ++i) {
        book.setArrayIndex(i);
        const QRectF rect = book.value(QStringLiteral("rect")).toRectF();
        std::printf("%.5f %.5f %.5f %.5f\n", rect.x() / width, rect.y() / height,
                    rect.width() / width, rect.height() / height);
    }
    book.endArray();
    return 0;
}

// A question's slide on a screen: its scale u found from the screen's size in design pixels (the
// largest tenth from 5 down that keeps both sides below 92 % of it), its picture at the screen's
// pixels, s times the design size.
int slide(const QStringList &args)
{
    QSettings book(args.at(0), QSettings::IniFormat);
    book.beginGroup(args.at(1));
    const int size = book.beginReadArray(QStringLiteral("questionItem"));
    const int index = args.at(2).toInt();
    if (index < 0 || index >= size) {
        fail("slide", QStringLiteral("group %1 has no question %2").arg(args.at(1)).arg(index));
        return 1;
    }
    book.setArrayIndex(index);
    const QRectF region = book.value(QStringLiteral("rect")).toRectF();
    book.endArray();
    const double width = args.at(3).toDouble();
    const double height = args.at(4).toDouble();
    const double s = qMin(width / 1920.0, height / 1080.0);
    if (region.isEmpty() || s <= 0) {
        fail("slide", QStringLiteral("an empty region or screen"));
        return 1;
    }
    double u = 5.0;
    while (u > 0.15
           && (u * region.height() / (height / s) >= 0.92 || u * region.width() / (width / s) >= 0.92)) {
        u -= 0.1;
    }
    std::printf("SLIDE_WIDTH=%d\nSLIDE_HEIGHT=%d\n", int(std::lround(u * region.width() * s)),
                int(std::lround(u * region.height() * s)));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("splash") && args.size() == 5) {
        return splash(args.mid(1));
    }
    if (command == QLatin1String("layout") && args.size() == 2) {
        return layout(args.mid(1));
    }
    if (command == QLatin1String("turned") && args.size() == 7) {
        return turned(args.mid(1));
    }
    if (command == QLatin1String("find") && args.size() == 8) {
        return find(args.mid(1));
    }
    if (command == QLatin1String("changed") && args.size() == 7) {
        return changed(args.mid(1));
    }
    if (command == QLatin1String("regions") && args.size() == 4) {
        return regions(args.mid(1));
    }
    if (command == QLatin1String("box") && args.size() == 8) {
        return box(args.mid(1));
    }
    if (command == QLatin1String("slide") && args.size() == 6) {
        return slide(args.mid(1));
    }
    std::fprintf(stderr, "usage: screencheck splash|layout|turned|find|box|changed|regions|slide ...\n");
    return 2;
}
