// Draws every image of the resource bundle with QPainter and writes them as PNG files, so the artwork
// is the project's own and can be regenerated at any time:
//     drawicons OUTPUT_FOLDER        writes OUTPUT_FOLDER/NAME.png for every image
//     drawicons --sheet FILE.png     writes a contact sheet (all images at 52 px on three backgrounds)
//     drawicons --application FILE.png  writes the 256 px application icon for the desktop's menus
// Every icon is drawn in a 128 x 128 design box and scaled to its file's size. No fonts are used, so
// the output is the same on every machine, whatever fonts are installed.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The whole palette: bold flat colours that still read from the back of a classroom.
const QColor slate(0x26, 0x32, 0x38);
const QColor blue(0x1E, 0x88, 0xE5);
const QColor red(0xE5, 0x39, 0x35);
const QColor green(0x43, 0xA0, 0x47);
const QColor amber(0xFD, 0xD8, 0x35);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor paleGrey(0xCF, 0xD8, 0xDC);

const qreal designSize = 128;

struct Style
{
    qreal line = 8;     // outline width in design units (8 units = 3.25 px at 52 px)
    bool small = false; // a 24 px image: fewer, thicker details
    bool halo = false;  // a white rim outside the outline, for shapes drawn over any page
};

using Draw = std::function<void(QPainter &, const Style &)>;

struct Icon
{
    QString name; // file name without ".png"
    QSize size;
    Draw draw;
    Style style;
};

// ---- shared helpers -------------------------------------------------------------------------------

QPen outlinePen(const Style &s, qreal factor = 1)
{
    return QPen(slate, s.line * factor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Fills a shape and draws the slate outline around it: the look of every icon.
void outlined(QPainter &p, const QPainterPath &shape, const QColor &fill, const Style &s,
              qreal factor = 1)
{
    if (s.halo) {
        p.setPen(QPen(white, s.line * factor + s.line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.setPen(outlinePen(s, factor));
    p.setBrush(fill);
    p.drawPath(shape);
}

// Fills a shape without an outline (details inside an outlined shape).
void filled(QPainter &p, const QPainterPath &shape, const QColor &fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
}

// Strokes a centre line with round caps (text lines, bars, sound waves).
void stroked(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width,
             Qt::PenCapStyle cap = Qt::RoundCap)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void strokedLine(QPainter &p, QPointF a, QPointF b, const QColor &colour, qreal width)
{
    QPainterPath path(a);
    path.lineTo(b);
    stroked(p, path, colour, width);
}

// A bare slate line has no white fill to show it on a dark tool-bar, so it gets a thin white rim.
void rimmedLine(QPainter &p, QPointF a, QPointF b, qreal width)
{
    strokedLine(p, a, b, white, width + 4);
    strokedLine(p, a, b, slate, width);
}

// Turns a centre line into a solid shape, so that a thick line can be filled and outlined.
QPainterPath thickLine(const QPainterPath &centre, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
                       Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(centre).simplified();
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath roundedRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// Rotates a design-box path by `degrees` (clockwise on screen) around the box's centre.
QPainterPath rotated(const QPainterPath &path, qreal degrees)
{
    return QTransform().translate(64, 64).rotate(degrees).translate(-64, -64).map(path);
}

QPainterPath mirrored(const QPainterPath &path)
{
    return QTransform(-1, 0, 0, 1, designSize, 0).map(path);
}

// The big block arrow of the page and list buttons, pointing right.
QPainterPath blockArrow()
{
    return polygon({{12, 46}, {62, 46}, {62, 16}, {116, 64}, {62, 112}, {62, 82}, {12, 82}});
}

// A sheet with its top right corner folded over.
QPainterPath pageShape(const QRectF &r, qreal fold)
{
    return polygon({r.topLeft(),
                    {r.right() - fold, r.top()},
                    {r.right(), r.top() + fold},
                    r.bottomRight(),
                    r.bottomLeft()});
}

// A white page with a folded corner and `lines` text lines in the lower part.
void drawPage(QPainter &p, const QRectF &r, const Style &s, int lines, const QColor &lineColour)
{
    const qreal fold = r.width() * 0.32;
    outlined(p, pageShape(r, fold), white, s);
    outlined(p,
             polygon({{r.right() - fold, r.top()},
                      {r.right() - fold, r.top() + fold},
                      {r.right(), r.top() + fold}}),
             paleGrey, s);
    if (lines <= 0) {
        return;
    }
    const qreal margin = r.width() * 0.2;
    const qreal top = r.top() + fold + r.height() * 0.12;
    const qreal bottom = r.bottom() - r.height() * 0.14;
    const qreal step = lines > 1 ? (bottom - top) / (lines - 1) : 0;
    for (int i = 0; i < lines; ++i) {
        const qreal y = top + i * step;
        // The last line is shorter, as a paragraph ends.
        const qreal right =
            i == lines - 1 && lines > 1 ? r.center().x() + margin * 0.3 : r.right() - margin;
        strokedLine(p, {r.left() + margin, y}, {right, y}, lineColour,
                    s.small ? s.line * 1.1 : s.line * 0.9);
    }
}

// ---- navigation -----------------------------------------------------------------------------------

void drawNext(QPainter &p, const Style &s)
{
    outlined(p, blockArrow(), blue, s);
}

void drawPrevious(QPainter &p, const Style &s)
{
    outlined(p, mirrored(blockArrow()), blue, s);
}

void drawUp(QPainter &p, const Style &s)
{
    outlined(p, rotated(blockArrow(), -90), blue, s);
}

void drawDown(QPainter &p, const Style &s)
{
    outlined(p, rotated(blockArrow(), 90), blue, s);
}

void drawToc(QPainter &p, const Style &s)
{
    outlined(p, roundedRect(QRectF(16, 12, 96, 104), 10), white, s);
    for (qreal y : {38.0, 64.0, 90.0}) {
        filled(p, roundedRect(QRectF(28, y - 8, 16, 16), 3), blue);
        strokedLine(p, {56, y}, {98, y}, slate, 10);
    }
}

void drawCenter(QPainter &p, const Style &s)
{
    // The cover peeks out under both pages.
    QPainterPath cover(QPointF(4, 40));
    cover.lineTo(4, 106);
    cover.quadTo(34, 100, 64, 114);
    cover.quadTo(94, 100, 124, 106);
    cover.lineTo(124, 40);
    cover.closeSubpath();
    outlined(p, cover, blue, s);

    QPainterPath left(QPointF(64, 34));
    left.quadTo(40, 20, 12, 26);
    left.lineTo(12, 96);
    left.quadTo(40, 90, 64, 104);
    left.closeSubpath();
    outlined(p, left, white, s);
    outlined(p, mirrored(left), white, s);

    for (qreal y : {48.0, 62.0, 76.0}) {
        strokedLine(p, {24, y - 2}, {52, y + 2}, slate, 6);
        strokedLine(p, {76, y + 2}, {104, y - 2}, slate, 6);
    }
}

void drawScribble(QPainter &p, const Style &s)
{
    strokedLine(p, {42, 90}, {28, 120}, slate, s.line * 1.2);
    strokedLine(p, {86, 90}, {100, 120}, slate, s.line * 1.2);
    outlined(p, roundedRect(QRectF(8, 12, 112, 80), 8), blue, s);
    filled(p, roundedRect(QRectF(20, 24, 88, 56), 3), white);
}

void drawGotoPage(QPainter &p, const Style &s)
{
    drawPage(p, QRectF(12, 8, 74, 96), s, 3, slate);
    outlined(p, roundedRect(QRectF(54, 54, 66, 66), 10), blue, s);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            filled(p, roundedRect(QRectF(63 + column * 17, 63 + row * 17, 12, 12), 2), white);
        }
    }
}

// ---- view -----------------------------------------------------------------------------------------

void drawMagnifier(QPainter &p, const Style &s, bool plus)
{
    strokedLine(p, {80, 80}, {110, 110}, slate, s.small ? 28 : 22);
    p.setPen(outlinePen(s, 1.3));
    p.setBrush(white);
    p.drawEllipse(QPointF(52, 52), 36, 36);
    const qreal bar = s.small ? 16 : 12;
    strokedLine(p, {34, 52}, {70, 52}, blue, bar);
    if (plus) {
        strokedLine(p, {52, 34}, {52, 70}, blue, bar);
    }
}

void drawZoomIn(QPainter &p, const Style &s)
{
    drawMagnifier(p, s, true);
}

void drawZoomOut(QPainter &p, const Style &s)
{
    drawMagnifier(p, s, false);
}

void drawHand(QPainter &p, const Style &s)
{
    // Fingers a hair apart: their outlines meet and draw the lines between them.
    QPainterPath hand = roundedRect(QRectF(38, 58, 72, 62), 26);
    const struct
    {
        qreal x, top;
    } fingers[] = {{47, 28}, {65, 14}, {83, 18}, {100, 34}};
    for (const auto &finger : fingers) {
        QPainterPath centre(QPointF(finger.x, 76));
        centre.lineTo(finger.x, finger.top);
        hand = hand.united(thickLine(centre, 16.5));
    }
    QPainterPath thumb(QPointF(50, 96));
    thumb.lineTo(20, 66);
    hand = hand.united(thickLine(thumb, 18));
    outlined(p, hand, white, s);
}

void drawArrow(QPainter &p, const Style &s)
{
    outlined(p, polygon({{36, 10}, {36, 100}, {58, 80}, {74, 114}, {90, 106}, {74, 73}, {102, 72}}),
             white, s, 1.2);
}

// ---- drawing tools --------------------------------------------------------------------------------

// Draws `draw` in a frame whose x axis runs along a tool lying at `degrees` around `centre`.
void alongTool(QPainter &p, QPointF centre, qreal degrees, const std::function<void()> &draw)
{
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    draw();
    p.restore();
}

void drawPen(QPainter &p, const Style &s)
{
    alongTool(p, {66, 62}, -45, [&] {
        outlined(p, polygon({{-58, 0}, {-32, -15}, {-32, 15}}), white, s);
        filled(p, polygon({{-58, 0}, {-48, -6}, {-48, 6}}), slate);
        QPainterPath body;
        body.addRect(QRectF(-32, -15, 74, 30));
        outlined(p, body, blue, s);
        outlined(p, roundedRect(QRectF(42, -15, 16, 30), 5), slate, s);
        strokedLine(p, {-30, 0}, {40, 0}, QColor(0x15, 0x65, 0xC0), 4);
    });
}

void drawHighlight(QPainter &p, const Style &s)
{
    // The mark it leaves, half see-through like the real highlighter.
    QColor mark = amber;
    mark.setAlpha(190);
    filled(p, roundedRect(QRectF(8, 96, 86, 24), 4), mark);
    alongTool(p, {74, 56}, -45, [&] {
        outlined(p, polygon({{-52, -4}, {-34, -14}, {-34, 14}, {-52, 10}}), slate, s);
        outlined(p, roundedRect(QRectF(-36, -18, 16, 36), 3), white, s);
        outlined(p, roundedRect(QRectF(-20, -20, 74, 40), 8), amber, s);
        strokedLine(p, {6, -20}, {6, 20}, slate, s.line);
    });
}

void drawLine(QPainter &p, const Style &s)
{
    rimmedLine(p, {24, 104}, {104, 24}, 12);
    for (QPointF end : {QPointF(24, 104), QPointF(104, 24)}) {
        outlined(p, ellipse(end, 13, 13), blue, s);
    }
}

QPainterPath rectangleShape()
{
    QPainterPath path;
    path.addRect(QRectF(14, 28, 100, 72));
    return path;
}

QPainterPath triangleShape()
{
    return polygon({{64, 14}, {118, 112}, {10, 112}});
}

void drawRectangle(QPainter &p, const Style &s)
{
    outlined(p, rectangleShape(), blue, s);
}

void drawTriangle(QPainter &p, const Style &s)
{
    outlined(p, triangleShape(), green, s);
}

void drawEllipse(QPainter &p, const Style &s)
{
    outlined(p, ellipse({64, 64}, 54, 38), red, s);
}

void drawShape(QPainter &p, const Style &s)
{
    QPainterPath square;
    square.addRect(QRectF(10, 14, 56, 56));
    outlined(p, square, blue, s);
    outlined(p, ellipse({88, 44}, 30, 30), red, s);
    outlined(p, polygon({{66, 62}, {100, 118}, {32, 118}}), green, s);
}

void drawWidth(QPainter &p, const Style &)
{
    rimmedLine(p, {22, 30}, {106, 30}, 6);
    rimmedLine(p, {22, 60}, {106, 60}, 12);
    rimmedLine(p, {22, 96}, {106, 96}, 22);
}

// The six pen widths 3..8, drawn in pixels of the 160 px image (the design box is 160/128 larger).
void drawWidthLevel(QPainter &p, int level)
{
    static const qreal pixels[] = {6, 9, 13, 17, 22, 28};
    const qreal width = pixels[level - 1] * designSize / 160;
    rimmedLine(p, {18, 64}, {110, 64}, width);
}

void drawColor(QPainter &p, const Style &s)
{
    QPainterPath palette = ellipse({64, 64}, 56, 46);
    palette = palette.subtracted(ellipse({26, 104}, 20, 20));
    palette = palette.subtracted(ellipse({54, 86}, 9, 9));
    outlined(p, palette, white, s);
    const struct
    {
        QPointF at;
        QColor colour;
    } dots[] = {{{36, 50}, red}, {{62, 34}, amber}, {{90, 42}, green}, {{96, 72}, blue}};
    for (const auto &dot : dots) {
        outlined(p, ellipse(dot.at, 11, 11), dot.colour, s, 0.6);
    }
}

// A round swatch filled with exactly `colour`, inside a white and a slate ring so that black, white
// and yellow all stand out on any tool-bar.
void drawSwatch(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(slate);
    p.drawEllipse(QPointF(64, 64), 56, 56);
    p.setBrush(white);
    p.drawEllipse(QPointF(64, 64), 50, 50);
    p.setBrush(colour);
    p.drawEllipse(QPointF(64, 64), 45, 45);
}

QPainterPath eraserBlock()
{
    return rotated(roundedRect(QRectF(20, 40, 88, 48), 8), -35);
}

void drawEraserBlock(QPainter &p, const Style &s)
{
    const QPainterPath block = eraserBlock();
    outlined(p, block, white, s);
    // The rubber end sits low, where it touches the page.
    p.save();
    p.setClipPath(rotated(QPainterPath([] {
                              QPainterPath left;
                              left.addRect(QRectF(0, 0, 54, 128));
                              return left;
                          }()),
                          -35));
    outlined(p, block, red, s);
    p.restore();
    p.setPen(outlinePen(s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(block);
    QPainterPath seam(QPointF(54, 40));
    seam.lineTo(54, 88);
    p.drawPath(rotated(seam, -35));
}

void drawEraser(QPainter &p, const Style &s)
{
    p.translate(0, -6);
    drawEraserBlock(p, s);
    p.translate(0, 6);
    strokedLine(p, {14, 118}, {66, 118}, slate, s.line * 0.8);
}

void drawCursorEraser(QPainter &p, const Style &s)
{
    drawEraserBlock(p, s);
}

void drawClearAll(QPainter &p, const Style &s)
{
    outlined(p, roundedRect(QRectF(50, 8, 28, 18), 5), paleGrey, s);
    outlined(p, polygon({{28, 34}, {100, 34}, {92, 120}, {36, 120}}), white, s);
    for (qreal x : {50.0, 64.0, 78.0}) {
        strokedLine(p, {x, 50}, {x + (x - 64) * 0.1, 104}, slate, 6);
    }
    outlined(p, roundedRect(QRectF(16, 22, 96, 16), 4), red, s);
}

void drawUndo(QPainter &p, const Style &s)
{
    QPainterPath shaft(QPointF(104, 108));
    shaft.cubicTo(110, 64, 92, 44, 54, 44);
    QPainterPath arrow = thickLine(shaft, 24, Qt::FlatCap);
    arrow = arrow.united(polygon({{12, 44}, {56, 10}, {56, 78}}));
    outlined(p, arrow, blue, s);
}

void drawRedo(QPainter &p, const Style &s)
{
    QPainterPath shaft(QPointF(104, 108));
    shaft.cubicTo(110, 64, 92, 44, 54, 44);
    QPainterPath arrow = thickLine(shaft, 24, Qt::FlatCap);
    arrow = arrow.united(polygon({{12, 44}, {56, 10}, {56, 78}}));
    outlined(p, mirrored(arrow), blue, s);
}

// ---- curtain --------------------------------------------------------------------------------------

// The tab that the teacher pulls, centred on `centre`, `w` x `h` design units.
void drawCurtainHandle(QPainter &p, const Style &s, QPointF centre, qreal w, qreal h)
{
    const QRectF r(centre.x() - w / 2, centre.y() - h / 2, w, h);
    outlined(p, roundedRect(r, h * 0.3), amber, s);
    // Upright ridges, like the knurled grip of a handle (flat ones would read as a menu).
    const qreal ridge = s.small ? s.line : s.line * 0.6;
    for (int i = -1; i <= 1; ++i) {
        const qreal x = centre.x() + i * w * 0.2;
        strokedLine(p, {x, r.top() + h * 0.3}, {x, r.bottom() - h * 0.3}, slate, ridge);
    }
}

void drawCurtain(QPainter &p, const Style &s)
{
    drawPage(p, QRectF(18, 10, 92, 110), s, 0, slate);
    for (qreal y : {92.0, 106.0}) {
        strokedLine(p, {32, y}, {96, y}, slate, 6);
    }
    // Pulled down from the top, hanging in folds.
    QPainterPath cloth(QPointF(12, 6));
    cloth.lineTo(116, 6);
    cloth.lineTo(116, 72);
    for (int i = 0; i < 4; ++i) {
        const qreal x = 116 - i * 26;
        cloth.quadTo(x - 13, 84, x - 26, 72);
    }
    cloth.closeSubpath();
    outlined(p, cloth, blue, s);
    for (qreal x : {38.0, 64.0, 90.0}) {
        strokedLine(p, {x, 16}, {x, 64}, QColor(0x15, 0x65, 0xC0), 5);
    }
    drawCurtainHandle(p, s, {64, 80}, 38, 26);
}

void drawCurtainGrip(QPainter &p, const Style &s)
{
    drawCurtainHandle(p, s, {64, 64}, 112, 84);
}

// ---- media ----------------------------------------------------------------------------------------

void drawFile(QPainter &p, const Style &s)
{
    drawPage(p, QRectF(22, 6, 84, 116), s, s.small ? 3 : 4, blue);
}

void drawImage(QPainter &p, const Style &s)
{
    const QRectF frame(8, 18, 112, 92);
    outlined(p, roundedRect(frame, 6), white, s);
    p.save();
    p.setClipPath(roundedRect(frame.adjusted(4, 4, -4, -4), 4));
    outlined(p, ellipse({40, 46}, 13, 13), amber, s, 0.7);
    outlined(p, polygon({{-4, 120}, {46, 58}, {72, 88}, {90, 68}, {132, 120}}), green, s, 0.7);
    p.restore();
    p.setPen(outlinePen(s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(frame, 6));
}

void drawAudio(QPainter &p, const Style &s)
{
    outlined(p, polygon({{10, 46}, {34, 46}, {62, 18}, {62, 110}, {34, 82}, {10, 82}}), white, s);
    const qreal wave = s.small ? 13 : 10;
    for (qreal radius : {24.0, 46.0}) {
        QPainterPath arc;
        const QRectF box(60 - radius, 64 - radius, radius * 2, radius * 2);
        arc.arcMoveTo(box, -45);
        arc.arcTo(box, -45, 90);
        stroked(p, arc, blue, wave);
    }
}

void drawVideo(QPainter &p, const Style &s)
{
    outlined(p, polygon({{84, 56}, {120, 36}, {120, 92}, {84, 72}}), slate, s);
    outlined(p, roundedRect(QRectF(8, 34, 80, 60), 10), blue, s);
    filled(p, polygon({{36, 48}, {36, 80}, {64, 64}}), white);
}

void drawYoutube(QPainter &p, const Style &s)
{
    outlined(p, roundedRect(QRectF(8, 24, 112, 80), 24), red, s);
    filled(p, polygon({{50, 44}, {50, 84}, {86, 64}}), white);
}

void drawUrl(QPainter &p, const Style &s)
{
    const QPainterPath globe = ellipse({64, 64}, 54, 54);
    filled(p, globe, blue);
    p.save();
    p.setClipPath(globe);
    const qreal grid = s.small ? 11 : 7;
    p.setPen(QPen(white, grid));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(64, 64), 22, 54);
    p.drawLine(QPointF(10, 64), QPointF(118, 64));
    if (!s.small) {
        p.drawLine(QPointF(64, 10), QPointF(64, 118));
        p.drawLine(QPointF(10, 38), QPointF(118, 38));
        p.drawLine(QPointF(10, 90), QPointF(118, 90));
    }
    p.restore();
    outlined(p, globe, Qt::transparent, s);
}

void drawMultimedia(QPainter &p, const Style &s)
{
    // A film strip with a music note in front of it.
    const QRectF strip(8, 18, 80, 92);
    outlined(p, roundedRect(strip, 6), slate, s);
    for (int i = 0; i < 5; ++i) {
        const qreal y = 26 + i * 16.5;
        filled(p, roundedRect(QRectF(13, y, 9, 9), 2), white);
        filled(p, roundedRect(QRectF(74, y, 9, 9), 2), white);
    }
    filled(p, roundedRect(QRectF(28, 30, 40, 68), 3), blue);

    QPainterPath note = ellipse({90, 100}, 16, 12);
    QPainterPath stem;
    stem.addRect(QRectF(98, 30, 10, 70));
    note = note.united(stem);
    QPainterPath flag(QPointF(103, 32));
    flag.quadTo(108, 52, 122, 60);
    note = note.united(thickLine(flag, 11));
    outlined(p, note, amber, s);
}

// ---- other tools ----------------------------------------------------------------------------------

void drawCalc(QPainter &p, const Style &s)
{
    outlined(p, roundedRect(QRectF(22, 6, 84, 116), 12), blue, s);
    outlined(p, roundedRect(QRectF(34, 18, 60, 26), 4), white, s, 0.6);
    strokedLine(p, {62, 31}, {84, 31}, slate, 6);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool equals = row == 2 && column == 2;
            filled(p, roundedRect(QRectF(34 + column * 22, 54 + row * 22, 16, 16), 3),
                   equals ? amber : white);
        }
    }
}

void drawCountdownTimer(QPainter &p, const Style &s)
{
    outlined(p, roundedRect(QRectF(52, 6, 24, 14), 4), slate, s);
    strokedLine(p, {64, 18}, {64, 30}, slate, 10);
    alongTool(p, {64, 72}, -45,
              [&] { outlined(p, roundedRect(QRectF(-6, -58, 12, 12), 3), slate, s, 0.6); });
    p.setPen(outlinePen(s, 1.25));
    p.setBrush(white);
    p.drawEllipse(QPointF(64, 72), 48, 48);
    // The time still left: a red wedge from twelve o'clock.
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPie(QRectF(64 - 36, 72 - 36, 72, 72), 90 * 16, -110 * 16);
    for (int i = 0; i < 4; ++i) {
        const qreal angle = i * M_PI / 2;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        strokedLine(p, QPointF(64, 72) + direction * 40, QPointF(64, 72) + direction * 34, slate,
                    5);
    }
    const qreal handAngle = 110 * M_PI / 180;
    strokedLine(p, {64, 72}, QPointF(64 + 34 * std::sin(handAngle), 72 - 34 * std::cos(handAngle)),
                slate, 7);
    filled(p, ellipse({64, 72}, 8, 8), slate);
}

void drawMinimize(QPainter &p, const Style &s)
{
    outlined(p, rotated(blockArrow(), 90).translated(0, -22), blue, s);
    outlined(p, roundedRect(QRectF(16, 100, 96, 18), 5), slate, s);
}

// The lesson saved as a file to hand out: a page with the teacher's red stroke and an arrow
// leading off it.
void drawExport(QPainter &p, const Style &s)
{
    drawPage(p, QRectF(10, 6, 78, 100), s, 0, slate);
    QPainterPath stroke;
    stroke.moveTo(24, 62);
    stroke.cubicTo(34, 40, 46, 84, 58, 58);
    stroke.cubicTo(64, 46, 70, 50, 74, 56);
    stroked(p, stroke, red, s.line * 1.1);
    outlined(p, QTransform().translate(58, 58).scale(0.55, 0.55).map(rotated(blockArrow(), 90)),
             green, s);
}

void drawExit(QPainter &p, const Style &s)
{
    outlined(p, ellipse({64, 64}, 56, 56), red, s);
    QPainterPath ring;
    const QRectF box(34, 36, 60, 60);
    ring.arcMoveTo(box, 125);
    ring.arcTo(box, 125, 290);
    stroked(p, ring, white, 12);
    strokedLine(p, {64, 26}, {64, 62}, white, 12);
}

void drawAnswerCheck(QPainter &p, const Style &s)
{
    QPainterPath tick(QPointF(20, 68));
    tick.lineTo(50, 98);
    tick.lineTo(108, 32);
    outlined(p, thickLine(tick, s.small ? 28 : 24), green, s);
}

// ---- the application ------------------------------------------------------------------------------

// The program's own icon for the desktop's menus: a board on its stand with an open book and a red
// pen stroke across it.
void drawApplication(QPainter &p, const Style &s)
{
    strokedLine(p, {40, 100}, {28, 118}, slate, s.line * 1.2);
    strokedLine(p, {88, 100}, {100, 118}, slate, s.line * 1.2);
    outlined(p, roundedRect(QRectF(6, 8, 116, 94), 10), blue, s);
    filled(p, roundedRect(QRectF(17, 19, 94, 72), 4), white);

    QPainterPath left(QPointF(64, 38));
    left.quadTo(46, 28, 26, 32);
    left.lineTo(26, 80);
    left.quadTo(46, 76, 64, 84);
    left.closeSubpath();
    outlined(p, left, white, s, 0.7);
    outlined(p, mirrored(left), white, s, 0.7);
    for (qreal y : {46.0, 57.0, 68.0}) {
        strokedLine(p, {34, y - 1}, {56, y + 2}, paleGrey, 4);
        strokedLine(p, {72, y + 2}, {94, y - 1}, paleGrey, 4);
    }

    QPainterPath wave(QPointF(22, 70));
    wave.cubicTo(40, 44, 58, 92, 76, 62);
    wave.cubicTo(86, 46, 96, 50, 106, 40);
    stroked(p, wave, red, 7);
}

// ---- geometry instruments ------------------------------------------------------------------------

// A straight ruler lying slanted, with its marks.
void drawRulerShape(QPainter &p, const Style &s, qreal degrees)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(6, 44, 116, 40), 4, 4);
    outlined(p, rotated(body, degrees), amber, s);
    for (int i = 0; i <= 10; ++i) {
        const qreal x = 16 + i * 9.6;
        const qreal tick = i % 5 == 0 ? 18 : 10;
        QPainterPath mark(QPointF(x, 44));
        mark.lineTo(x, 44 + tick);
        stroked(p, rotated(mark, degrees), slate, 4, Qt::FlatCap);
    }
}

void drawRuler(QPainter &p, const Style &s)
{
    drawRulerShape(p, s, -30);
}

void drawSetSquare(QPainter &p, const Style &s, qreal upright)
{
    // The right angle at the bottom left, a lighter hole inside as a real set square has.
    const qreal across = 112;
    const QPointF corner(10, 116);
    outlined(p, polygon({corner, {corner.x() + across, corner.y()}, {corner.x(), corner.y() - upright}}),
             green, s);
    const qreal inset = 26;
    const qreal scale = (across - inset * (1 + across / upright)) / across;
    const QPointF inner(corner.x() + inset * 0.8, corner.y() - inset * 0.8);
    outlined(p,
             polygon({inner, {inner.x() + across * scale, inner.y()},
                      {inner.x(), inner.y() - upright * scale}}),
             white, s, 0.6);
}

void drawSetSquare45(QPainter &p, const Style &s)
{
    drawSetSquare(p, s, 112);
}

void drawSetSquare60(QPainter &p, const Style &s)
{
    drawSetSquare(p, s, 70);
}

void drawProtractor(QPainter &p, const Style &s)
{
    QPainterPath half;
    half.moveTo(118, 96);
    half.arcTo(QRectF(10, 42, 108, 108), 0, 180);
    half.closeSubpath();
    outlined(p, half, amber, s);
    for (int degree = 0; degree <= 180; degree += 30) {
        const qreal a = degree * M_PI / 180;
        QPainterPath mark(QPointF(64 + 54 * std::cos(a), 96 - 54 * std::sin(a)));
        mark.lineTo(64 + 42 * std::cos(a), 96 - 42 * std::sin(a));
        stroked(p, mark, slate, 4, Qt::FlatCap);
    }
    // The arm at 60°, reaching past the arc.
    strokedLine(p, {64, 96}, {64 + 66 * std::cos(M_PI / 3), 96 - 66 * std::sin(M_PI / 3)}, blue, 7);
    outlined(p, ellipse({64, 96}, 7, 7), white, s, 0.6);
}

void drawCompass(QPainter &p, const Style &s)
{
    // Two legs from a hinge, the needle on the left, the pencil on the right, an arc it drew.
    QPainterPath arc;
    arc.moveTo(112, 112);
    arc.arcTo(QRectF(-64, 48, 192, 128), 0, 50);
    stroked(p, arc, red, 6);
    QPainterPath needle(QPointF(64, 30));
    needle.lineTo(28, 114);
    QPainterPath pencil(QPointF(64, 30));
    pencil.lineTo(100, 112);
    outlined(p, thickLine(needle, 12), paleGrey, s);
    outlined(p, thickLine(pencil, 12), paleGrey, s);
    outlined(p, polygon({{94, 100}, {108, 104}, {104, 120}}), amber, s, 0.6);
    outlined(p, roundedRect(QRectF(56, 8, 16, 22), 5), green, s);
    outlined(p, ellipse({64, 32}, 9, 9), white, s);
}

// The main bar's toggle: a ruler and a set square together.
void drawInstruments(QPainter &p, const Style &s)
{
    outlined(p, polygon({{10, 118}, {92, 118}, {10, 36}}), green, s);
    outlined(p, polygon({{30, 98}, {62, 98}, {30, 66}}), white, s, 0.6);
    drawRulerShape(p, s, -45);
}

// ---- the list -------------------------------------------------------------------------------------

QVector<Icon> icons()
{
    const QSize big(128, 128);
    const Style normal;
    Style small;
    small.small = true;
    small.line = 11; // 2 px at 24 px
    Style media;
    media.line = 9; // about 3 px at 41 px
    Style halo;
    halo.halo = true;

    QVector<Icon> list = {
        {"previous", big, drawPrevious, normal},
        {"next", big, drawNext, normal},
        {"up", big, drawUp, normal},
        {"down", big, drawDown, normal},
        {"toc", big, drawToc, normal},
        {"center", big, drawCenter, normal},
        {"scribble", big, drawScribble, normal},
        {"zoomin", big, drawZoomIn, normal},
        {"zoomout", big, drawZoomOut, normal},
        {"gotopage", big, drawGotoPage, normal},
        {"undo", big, drawUndo, normal},
        {"redo", big, drawRedo, normal},
        {"eraser", big, drawEraser, normal},
        {"clearall", big, drawClearAll, normal},
        {"arrow", big, drawArrow, normal},
        {"hand", big, drawHand, normal},
        {"highlight", big, drawHighlight, normal},
        {"draw", big, drawPen, normal},
        {"line", big, drawLine, normal},
        {"shape", big, drawShape, normal},
        {"rectangle", big, drawRectangle, normal},
        {"triangle", big, drawTriangle, normal},
        {"ellipse", big, drawEllipse, normal},
        {"multimedia", big, drawMultimedia, normal},
        {"color", big, drawColor, normal},
        {"width", big, drawWidth, normal},
        {"calc", big, drawCalc, normal},
        {"countdowntimer", big, drawCountdownTimer, normal},
        {"minimize", big, drawMinimize, normal},
        {"exit", big, drawExit, normal},
        {"export", big, drawExport, normal},
        {"curtain", big, drawCurtain, normal},
        {"file", big, drawFile, normal},
        {"image", big, drawImage, normal},
        {"audio", big, drawAudio, normal},
        {"video", big, drawVideo, normal},
        {"youtube", big, drawYoutube, normal},
        {"url", big, drawUrl, normal},
        {"answer_check", big, drawAnswerCheck, normal},
        {"instruments", big, drawInstruments, normal},
        {"ruler", big, drawRuler, normal},
        {"setsquare45", big, drawSetSquare45, normal},
        {"setsquare60", big, drawSetSquare60, normal},
        {"protractor", big, drawProtractor, normal},
        {"compass", big, drawCompass, normal},

        {"page-zoom_24", {24, 24}, drawZoomIn, small},
        {"answer_check_24", {24, 24}, drawAnswerCheck, small},
        {"file_24", {24, 24}, drawFile, small},
        {"image_24", {24, 24}, drawImage, small},
        {"audio_24", {24, 24}, drawAudio, small},
        {"video_24", {24, 24}, drawVideo, small},
        {"youtube_24", {24, 24}, drawYoutube, small},
        {"url_24", {24, 24}, drawUrl, small},
        {"curtain_24",
         {24, 24},
         drawCurtainGrip,
         [&] {
             Style grip = small;
             grip.halo = true;
             return grip;
         }()},

        {"file_32", {41, 40}, drawFile, media},
        {"image_32", {41, 41}, drawImage, media},
        {"audio_32", {41, 40}, drawAudio, media},
        {"video_32", {41, 41}, drawVideo, media},
        {"youtube_32", {32, 32}, drawYoutube, media},
        {"url_32", {40, 44}, drawUrl, media},

        {"cursor-eraser", {32, 32}, drawCursorEraser, halo},
    };

    const struct
    {
        const char *name;
        Qt::GlobalColor colour;
    } swatches[] = {{"black", Qt::black},
                    {"red", Qt::red},
                    {"green", Qt::green},
                    {"blue", Qt::blue},
                    {"yellow", Qt::yellow}};
    for (const auto &swatch : swatches) {
        const QColor colour(swatch.colour);
        list.append({swatch.name, big,
                     [colour](QPainter &p, const Style &) { drawSwatch(p, colour); }, normal});
    }

    for (int level = 1; level <= 6; ++level) {
        list.append({QStringLiteral("width%1").arg(level),
                     {160, 160},
                     [level](QPainter &p, const Style &) { drawWidthLevel(p, level); },
                     normal});
    }
    return list;
}

// Draws one icon: the 128 design box is scaled to the image's shorter side and centred.
QImage render(const Icon &icon)
{
    QImage image(icon.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = std::min(icon.size.width(), icon.size.height()) / designSize;
    p.translate((icon.size.width() - designSize * scale) / 2,
                (icon.size.height() - designSize * scale) / 2);
    p.scale(scale, scale);
    icon.draw(p, icon.style);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The application icon lives outside the resource bundle: it is installed for the desktop's menus.
bool writeApplicationIcon(const QString &path)
{
    const Icon icon{QStringLiteral("boardbook"), {256, 256}, drawApplication, Style()};
    if (!render(icon).save(path, "PNG")) {
        QTextStream(stderr) << "drawicons: cannot write " << path << '\n';
        return false;
    }
    return true;
}

bool writeAll(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "drawicons: cannot create " << folder << '\n';
        return false;
    }
    for (const Icon &icon : icons()) {
        const QString path = QDir(folder).filePath(icon.name + QStringLiteral(".png"));
        if (!render(icon).save(path, "PNG")) {
            QTextStream(stderr) << "drawicons: cannot write " << path << '\n';
            return false;
        }
    }
    return true;
}

// All icons at the size the tool-bars show them (52 px; smaller images at their own size) on white,
// on a mid grey and on a dark background, to judge them as a pupil would.
bool writeSheet(const QString &path)
{
    const QVector<Icon> list = icons();
    const int cell = 64;
    const int columns = 12;
    const int rows = (list.size() + columns - 1) / columns;
    const QColor backgrounds[] = {Qt::white, QColor(0x9E, 0x9E, 0x9E), QColor(0x37, 0x47, 0x4F)};
    QImage sheet(columns * cell, rows * cell * 3, QImage::Format_ARGB32);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int band = 0; band < 3; ++band) {
        p.fillRect(0, band * rows * cell, sheet.width(), rows * cell, backgrounds[band]);
        for (int i = 0; i < list.size(); ++i) {
            QImage image = render(list.at(i));
            if (image.width() > 52 || image.height() > 52) {
                image = image.scaled(52, 52, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            const int x = (i % columns) * cell + (cell - image.width()) / 2;
            const int y = band * rows * cell + (i / columns) * cell + (cell - image.height()) / 2;
            p.drawImage(x, y, image);
        }
    }
    p.end();
    return sheet.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--sheet")) {
        return writeSheet(args.at(2)) ? 0 : 1;
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("--application")) {
        return writeApplicationIcon(args.at(2)) ? 0 : 1;
    }
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        QTextStream(stderr) << "usage: drawicons OUTPUT_FOLDER | drawicons --sheet FILE.png | "
                               "drawicons --application FILE.png\n";
        return 2;
    }
    return writeAll(args.at(1)) ? 0 : 1;
}
