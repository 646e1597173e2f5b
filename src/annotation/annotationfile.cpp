#include "annotation/annotationfile.h"

#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/pagegroup.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "base/screenscale.h"
#include "ini/damagedcopy.h"
#include "ini/inireader.h"
#include "ini/iniwriter.h"

#include <QBrush>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <QtConcurrent>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The names of the file, spelled once for reader and writer.
namespace Key {
const QLatin1String PageNumber("pageNumber");
const QLatin1String ZoomFactor("zoomFactor");
const QLatin1String DpiX("dpiX");
const QLatin1String DpiY("dpiY");
const QLatin1String SlideScale("slideScale");
const QLatin1String DrawItem("drawItem");
const QLatin1String LineItem("lineItem");
const QLatin1String RectItem("rectItem");
const QLatin1String EllipseItem("ellipseItem");
const QLatin1String TriangleItem("triangleItem");
const QLatin1String CurtainItem("curtainItem");
const QLatin1String FileItem("fileItem");
const QLatin1String Pen("pen");
const QLatin1String Points("points");
const QLatin1String Line("line");
const QLatin1String Rect("rect");
const QLatin1String Polygon("polygon");
const QLatin1String FileType("fileType");
const QLatin1String Url("url");
const QLatin1String Pos("pos");
} // namespace Key

// The kinds in the order of their arrays in a group; the reader adds them in this order too, so
// across kinds strokes end at the bottom and media links on top.
enum Kind { Stroke, Line, Rect, Ellipse, Triangle, Curtain, Link, KindCount };

int kindOf(int type)
{
    switch (type) {
    case ItemType::Path:
        return Stroke;
    case ItemType::Line:
        return Line;
    case ItemType::Rect:
        return Rect;
    case ItemType::Ellipse:
        return Ellipse;
    case ItemType::Polygon:
        return Triangle;
    case ItemType::Curtain:
        return Curtain;
    case ItemType::FileLink:
        return Link;
    default:
        return -1;
    }
}

// A pen's width is kept in design pixels, the pixels of a 1920 × 1080 screen, as the program
// draws pens at the screen's scale: a stroke drawn on one screen looks as thick on another. On the
// design screen the width is the scene's own, untouched.
QPen storedPen(QPen pen)
{
    const double s = ScreenScale::factor();
    if (s != 1.0) {
        pen.setWidthF(pen.widthF() / s);
    }
    return pen;
}

QPen shownPen(QPen pen)
{
    const double s = ScreenScale::factor();
    if (s != 1.0) {
        pen.setWidthF(pen.widthF() * s);
    }
    return pen;
}

// ---- writing

void writePen(IniWriter &settings, const QAbstractGraphicsShapeItem *item)
{
    settings.setValue(Key::Pen, storedPen(item->pen()));
}

// A shape dragged with Arrow keeps its geometry and carries the drag in its position; writing the
// geometry moved by that position stores it where it stands, in the same keys, so the reader (which
// puts every shape at (0, 0)) brings it back where the teacher left it.
void writeStroke(IniWriter &settings, QGraphicsItem *item)
{
    auto *stroke = static_cast<QGraphicsPathItem *>(item);
    const QPainterPath path = StrokeItem::pathOf(stroke);
    const QPointF offset = stroke->pos();
    QVector<QPointF> points;
    points.reserve(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        points.append(QPointF(element.x, element.y) + offset);
    }
    writePen(settings, stroke);
    settings.setPoints(Key::Points, points);
}

void writeLine(IniWriter &settings, QGraphicsItem *item)
{
    auto *line = static_cast<QGraphicsLineItem *>(item);
    settings.setValue(Key::Pen, storedPen(line->pen()));
    settings.setValue(Key::Line, line->line().translated(line->pos()));
}

void writeRect(IniWriter &settings, QGraphicsItem *item)
{
    auto *rect = static_cast<QGraphicsRectItem *>(item);
    writePen(settings, rect);
    settings.setValue(Key::Rect, rect->rect().translated(rect->pos()));
}

void writeEllipse(IniWriter &settings, QGraphicsItem *item)
{
    auto *ellipse = static_cast<QGraphicsEllipseItem *>(item);
    writePen(settings, ellipse);
    settings.setValue(Key::Rect, ellipse->rect().translated(ellipse->pos()));
}

void writeTriangle(IniWriter &settings, QGraphicsItem *item)
{
    auto *triangle = static_cast<QGraphicsPolygonItem *>(item);
    writePen(settings, triangle);
    settings.setValue(Key::Polygon, triangle->polygon().translated(triangle->pos()));
}

void writeCurtain(IniWriter &settings, QGraphicsItem *item)
{
    auto *curtain = static_cast<CurtainItem *>(item);
    settings.setValue(Key::Rect, curtain->rect().translated(curtain->pos()));
}

void writeLink(IniWriter &settings, QGraphicsItem *item)
{
    auto *link = static_cast<FileItem *>(item);
    settings.setValue(Key::FileType, link->fileType);
    settings.setValue(Key::Url, link->url);
    settings.setValue(Key::Pos, link->pos());
}

struct ArrayFormat
{
    QLatin1String name;
    void (*write)(IniWriter &, QGraphicsItem *);
};

const ArrayFormat arrays[KindCount] = {
    {Key::DrawItem, writeStroke},       {Key::LineItem, writeLine},
    {Key::RectItem, writeRect},         {Key::EllipseItem, writeEllipse},
    {Key::TriangleItem, writeTriangle}, {Key::CurtainItem, writeCurtain},
    {Key::FileItem, writeLink},
};

void writePage(IniWriter &settings, const AnnotationFile::Group &page, int dpiX, int dpiY)
{
    const Scene *scene = page.scene;
    // Topmost first: an entry's index is its place in the page's descending stacking order.
    QList<QGraphicsItem *> lists[KindCount];
    bool any = false;
    const QList<QGraphicsItem *> all = scene->items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        const int kind = item->parentItem() ? -1 : kindOf(item->type());
        if (kind >= 0) {
            lists[kind].append(item);
            any = true;
        }
    }

    const QString &group = page.name;
    if (!any) {
        settings.removeGroup(group);
        return;
    }

    settings.beginGroup(group);
    settings.setValue(Key::PageNumber, scene->pageIndex);
    settings.setValue(Key::ZoomFactor, scene->zoomFactor);
    settings.setValue(Key::DpiX, dpiX);
    settings.setValue(Key::DpiY, dpiY);
    if (page.slideScale > 0) {
        settings.setValue(Key::SlideScale, page.slideScale);
    }
    for (int kind = 0; kind < KindCount; ++kind) {
        if (lists[kind].isEmpty()) {
            continue;
        }
        settings.beginWriteArray(arrays[kind].name);
        for (int i = 0; i < lists[kind].size(); ++i) {
            settings.setArrayIndex(i);
            arrays[kind].write(settings, lists[kind].at(i));
        }
        settings.endArray();
    }
    settings.endGroup();
}

// ---- reading

using PageGroup::Scale;

Scale scaleOf(const IniReader &settings, double sceneZoom, int dpiX, int dpiY)
{
    return PageGroup::scale(sceneZoom, dpiX, dpiY, settings.zoom(Key::ZoomFactor),
                            settings.dpi(Key::DpiX), settings.dpi(Key::DpiY));
}

// A stored value that is there but does not decode, or lies out of range, costs its entry; a
// missing one reads as the type's empty value, as it always has.
template<typename T>
bool readGeometry(const IniReader &settings, const QString &key,
                  T (IniReader::*read)(const QString &, bool *) const, T *value)
{
    bool ok = false;
    *value = (settings.*read)(key, &ok);
    return ok || !settings.contains(key);
}

// Visits the entries of one array. The writer stores the topmost item first and each added item
// stacks above the ones before, so the entries are added from the last to the first: an item
// written above another comes back above it. Only entries that the file holds are visited, however
// large a size it claims.
void readArray(IniReader &settings, const QString &name, const std::function<void()> &readEntry)
{
    const QList<int> indexes = settings.arrayEntries(name, IniReader::EveryEntry);
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
        settings.setArrayIndex(*it);
        readEntry();
    }
    settings.endArray();
}

// A stroke as read, before its item is made.
struct ReadStroke
{
    QPen pen;
    QVector<QPointF> points;
    StrokeItem::Geometry geometry;
};

// The strokes' paths at the scene's scale, in the pieces the items keep: plain values made on the
// shared worker threads when a page holds many points (a heavy lesson's page has thousands), so
// that only making the items is left to the GUI thread.
void makeGeometries(std::vector<ReadStroke> &strokes, const Scale &scale)
{
    const qreal stubWidth = QPen().widthF();
    const auto make = [&scale, stubWidth](ReadStroke &stroke) {
        const QVector<QPointF> &points = stroke.points;
        QPainterPath path(scale.point(points.first()));
        path.reserve(points.size());
        for (int k = 1; k < points.size(); ++k) {
            path.lineTo(scale.point(points.at(k)));
        }
        stroke.geometry = StrokeItem::geometryOf(path, stubWidth);
        stroke.points = QVector<QPointF>();
    };
    qint64 total = 0;
    for (const ReadStroke &stroke : strokes) {
        total += stroke.points.size();
    }
    constexpr qint64 ParallelPoints = 4096;
    if (total >= ParallelPoints && strokes.size() > 1) {
        QtConcurrent::blockingMap(strokes, make);
        return;
    }
    for (ReadStroke &stroke : strokes) {
        make(stroke);
    }
}

void readPage(IniReader &settings, const AnnotationFile::Group &page, int dpiX, int dpiY)
{
    Scene *scene = page.scene;
    Scale scale = scaleOf(settings, scene->zoomFactor, dpiX, dpiY);
    // A slide's picture is the region at the slide scale: its drawings follow that scale alone.
    const double storedSlideScale = settings.zoom(Key::SlideScale);
    if (page.slideScale > 0 && storedSlideScale > 0) {
        scale.x = scale.y = page.slideScale / storedSlideScale;
    }

    std::vector<ReadStroke> strokes;
    readArray(settings, Key::DrawItem, [&] {
        QPen pen;
        if (!settings.pen(Key::Pen, &pen)) {
            return;
        }
        QVector<QPointF> points = settings.points(Key::Points);
        if (points.isEmpty()) {
            return;
        }
        strokes.push_back({pen, std::move(points), StrokeItem::Geometry()});
    });
    makeGeometries(strokes, scale);
    for (ReadStroke &read : strokes) {
        auto *stroke = new StrokeItem(std::move(read.geometry));
        stroke->setPen(shownPen(read.pen));
        stroke->setZValue(ItemZValue);
        scene->addItem(stroke);
    }
    readArray(settings, Key::LineItem, [&] {
        QPen pen;
        QLineF line;
        if (!settings.pen(Key::Pen, &pen)
            || !readGeometry(settings, Key::Line, &IniReader::line, &line)) {
            return;
        }
        scene->addLine(scale.line(line), shownPen(pen))->setZValue(ItemZValue);
    });
    readArray(settings, Key::RectItem, [&] {
        QPen pen;
        QRectF rect;
        if (!settings.pen(Key::Pen, &pen)
            || !readGeometry(settings, Key::Rect, &IniReader::rect, &rect)) {
            return;
        }
        scene->addRect(scale.rect(rect), shownPen(pen), QBrush())->setZValue(ItemZValue);
    });
    readArray(settings, Key::EllipseItem, [&] {
        QPen pen;
        QRectF rect;
        if (!settings.pen(Key::Pen, &pen)
            || !readGeometry(settings, Key::Rect, &IniReader::rect, &rect)) {
            return;
        }
        scene->addEllipse(scale.rect(rect), shownPen(pen), QBrush())->setZValue(ItemZValue);
    });
    readArray(settings, Key::TriangleItem, [&] {
        QPen pen;
        QPolygonF stored;
        if (!settings.pen(Key::Pen, &pen)
            || !readGeometry(settings, Key::Polygon, &IniReader::polygon, &stored)) {
            return;
        }
        // A triangle has three points. A Triangle click without a drag stores an empty polygon, and
        // a hand-edited file may hold fewer: such an entry comes back with the points it has.
        QPolygonF polygon;
        for (int i = 0; i < std::min(3, int(stored.size())); ++i) {
            polygon.append(scale.point(stored.at(i)));
        }
        scene->addPolygon(polygon, shownPen(pen), QBrush())->setZValue(ItemZValue);
    });
    readArray(settings, Key::CurtainItem, [&] {
        QRectF rect;
        if (readGeometry(settings, Key::Rect, &IniReader::rect, &rect)) {
            scene->addItem(new CurtainItem(scale.rect(rect)));
        }
    });
    readArray(settings, Key::FileItem, [&] {
        QPointF pos;
        if (!readGeometry(settings, Key::Pos, &IniReader::point, &pos)) {
            return;
        }
        auto *link = new FileItem(settings.integer(Key::FileType), settings.url(Key::Url));
        link->setPos(scale.point(pos));
        scene->addItem(link);
    });
}

// Reads a group of the file that no scene shows into a scene of its own at the group's stored
// zoom, resolution and slide scale, so that nothing is scaled, and writes it back in the same
// terms: what it holds stays where it was, without what did not read.
void rewriteAsRead(IniWriter &settings, const QString &name, int dpiX, int dpiY)
{
    IniReader &file = settings.reader();
    file.beginGroup(name);
    const double zoom = file.zoom(Key::ZoomFactor);
    const int storedDpiX = file.dpi(Key::DpiX);
    const int storedDpiY = file.dpi(Key::DpiY);
    const double slideScale = file.zoom(Key::SlideScale);
    QObject owner;
    bool numbered = false;
    const int index = name.mid(4).toInt(&numbered);
    auto *scene = new Scene(numbered ? index : 0, &owner);
    scene->zoomFactor = zoom > 0 ? zoom : 1.0;
    const AnnotationFile::Group group{scene, name, slideScale};
    const int x = storedDpiX > 0 ? storedDpiX : dpiX;
    const int y = storedDpiY > 0 ? storedDpiY : dpiY;
    readPage(file, group, x, y);
    file.endGroup();
    writePage(settings, group, x, y);
}

// Writes the pages with unsaved changes, and the damaged ones given; returns whether one of those
// was written.
bool writeChangedPages(IniWriter &settings, const QList<AnnotationFile::Group> &pages, int dpiX,
                       int dpiY, const QStringList &damagedGroups = QStringList())
{
    bool damagedWritten = false;
    QSet<QString> names;
    for (const AnnotationFile::Group &page : pages) {
        if (!page.scene) {
            continue;
        }
        names.insert(page.name);
        const bool damaged = damagedGroups.contains(page.name);
        if (page.scene->hasUnsavedChanges() || damaged) {
            writePage(settings, page, dpiX, dpiY);
            damagedWritten = damagedWritten || damaged;
        }
    }
    // A damaged group that is no page's (a page the book does not have, a slide gone, a name
    // spoilt by a NUL) is written clean too, as it reads, so that the saved file finds nothing
    // to tell again.
    QSet<QString> stored;
    for (const QString &group : damagedGroups) {
        if (names.contains(group)) {
            continue;
        }
        // Damage before the first group line: nothing the writer writes stands there.
        if (group.isEmpty()) {
            settings.removeHead();
            damagedWritten = true;
            continue;
        }
        if (stored.isEmpty()) {
            const QStringList groups = settings.reader().childGroups();
            stored = QSet<QString>(groups.cbegin(), groups.cend());
        }
        if (stored.contains(group)) {
            rewriteAsRead(settings, group, dpiX, dpiY);
            damagedWritten = true;
        }
    }
    return damagedWritten;
}

} // namespace

QList<AnnotationFile::Group> AnnotationFile::pageGroups(const QList<Scene *> &scenes)
{
    QList<Group> groups;
    groups.reserve(scenes.size());
    for (Scene *scene : scenes) {
        if (scene) {
            groups.append({scene, PageGroup::name(scene->pageIndex), 0.0});
        }
    }
    return groups;
}

AnnotationFile::ReadResult AnnotationFile::read(const QString &path, const QList<Scene *> &scenes,
                                                int dpiX, int dpiY)
{
    return readGroups(path, pageGroups(scenes), dpiX, dpiY);
}

AnnotationFile::ReadResult AnnotationFile::readGroups(const QString &path,
                                                      const QList<Group> &pages, int dpiX, int dpiY)
{
    IniReader settings(path);
    return readGroups(settings, pages, dpiX, dpiY);
}

AnnotationFile::ReadResult AnnotationFile::readGroups(IniReader &settings,
                                                      const QList<Group> &pages, int dpiX, int dpiY)
{
    settings.preparePoints(Key::Points);
    const QStringList groups = settings.childGroups();
    const QSet<QString> stored(groups.cbegin(), groups.cend());
    for (const Group &page : pages) {
        if (!page.scene || !stored.contains(page.name)) {
            continue;
        }
        settings.beginGroup(page.name);
        readPage(settings, page, dpiX, dpiY);
        settings.endGroup();
    }

    ReadResult result;
    const IniFindings &findings = settings.findings();
    result.damaged = settings.exists() && !findings.isEmpty();
    if (!result.damaged) {
        return result;
    }
    // A group is rewritten clean by the next save; one that is no scene's, as it reads, unless its
    // bytes hold the part of the file that was too large to read.
    QSet<QString> shown;
    for (const Group &page : pages) {
        if (page.scene) {
            shown.insert(page.name);
        }
    }
    QSet<QString> damaged;
    QSet<QString> readInPart;
    for (const IniFinding &finding : findings) {
        const QString group = finding.group.section(QLatin1Char('/'), 0, 0);
        damaged.insert(group);
        if (finding.kind == IniFinding::TooLarge) {
            readInPart.insert(group);
        }
    }
    for (const QString &group : qAsConst(damaged)) {
        if (shown.contains(group) || !readInPart.contains(group)) {
            result.damagedGroups.append(group);
        }
    }
    result.damagedGroups.sort();
    result.copy = DamagedCopy::keep(settings.fileName(), settings.bytes(), &result.newCopy);
    return result;
}

bool AnnotationFile::write(const QString &path, const QList<Scene *> &scenes, int dpiX, int dpiY)
{
    return writeGroups(path, pageGroups(scenes), dpiX, dpiY);
}

bool AnnotationFile::writeGroups(const QString &path, const QList<Group> &pages, int dpiX, int dpiY,
                                 const QStringList &damagedGroups)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // The writer replaces the file by a finished temporary file, never rewriting it in place, so
    // a failure or a power cut during the save leaves the previous file whole; the groups it does
    // not rewrite keep their bytes, and a damaged file is kept beside it first.
    IniWriter settings(path);
    if (writeChangedPages(settings, pages, dpiX, dpiY, damagedGroups) && settings.reader().exists()
        && DamagedCopy::keep(path, settings.reader().bytes()).isEmpty()) {
        // What a damaged page held beyond what was read is only in the file until a copy is kept.
        return false;
    }
    return settings.commit();
}

void AnnotationFile::writeChanges(IniWriter &writer, const QList<Group> &pages, int dpiX, int dpiY)
{
    writeChangedPages(writer, pages, dpiX, dpiY);
}
