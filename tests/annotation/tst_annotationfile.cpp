// boardbook-test: sanitized
#include "../../fuzz/pagecheck.h"

#include "annotation/addcommand.h"
#include "annotation/annotationfile.h"
#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "base/screenscale.h"
#include "ini/inireader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

constexpr int Dpi = 100;

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

QString point(const QPointF &p)
{
    return QStringLiteral("(%1 %2)").arg(number(p.x()), number(p.y()));
}

QString penText(const QPen &pen)
{
    return QStringLiteral("pen %1 %2").arg(pen.color().name(QColor::HexArgb), number(pen.widthF()));
}

// What a teacher item shows on the page: its kind, its pen and its geometry where it stands (the
// geometry moved by the item's position), with every x and width multiplied by sx, every y and
// height by sy. Comparing these texts shows at a glance what differs.
QString describe(QGraphicsItem *item, double sx = 1.0, double sy = 1.0)
{
    const QPointF offset = item->pos();
    auto map = [&](const QPointF &p) {
        return point(QPointF((p.x() + offset.x()) * sx, (p.y() + offset.y()) * sy));
    };
    auto rect = [&](const QRectF &r) {
        return map(r.topLeft())
               + QStringLiteral(" %1x%2").arg(number(r.width() * sx), number(r.height() * sy));
    };
    switch (item->type()) {
    case ItemType::Path: {
        auto *stroke = static_cast<QGraphicsPathItem *>(item);
        QString text = QStringLiteral("stroke ") + penText(stroke->pen());
        const QPainterPath path = stroke->path();
        for (int i = 0; i < path.elementCount(); ++i) {
            text +=
                QLatin1Char(' ') + QString::number(path.elementAt(i).type) + map(path.elementAt(i));
        }
        return text;
    }
    case ItemType::Line: {
        auto *line = static_cast<QGraphicsLineItem *>(item);
        return QStringLiteral("line ") + penText(line->pen()) + QLatin1Char(' ')
               + map(line->line().p1()) + map(line->line().p2());
    }
    case ItemType::Rect: {
        auto *shape = static_cast<QGraphicsRectItem *>(item);
        return QStringLiteral("rect ") + penText(shape->pen()) + QLatin1Char(' ')
               + rect(shape->rect());
    }
    case ItemType::Ellipse: {
        auto *shape = static_cast<QGraphicsEllipseItem *>(item);
        return QStringLiteral("ellipse ") + penText(shape->pen()) + QLatin1Char(' ')
               + rect(shape->rect());
    }
    case ItemType::Polygon: {
        auto *shape = static_cast<QGraphicsPolygonItem *>(item);
        QString text = QStringLiteral("triangle ") + penText(shape->pen());
        for (const QPointF &p : shape->polygon()) {
            text += QLatin1Char(' ') + map(p);
        }
        return text;
    }
    case ItemType::Curtain: {
        auto *curtain = static_cast<CurtainItem *>(item);
        return QStringLiteral("curtain %1 ").arg(curtain->closed ? "closed" : "open")
               + rect(curtain->rect());
    }
    case ItemType::FileLink: {
        auto *link = static_cast<FileItem *>(item);
        return QStringLiteral("link %1 %2 ").arg(link->fileType).arg(link->url.toString())
               + map(QPointF());
    }
    default:
        return QStringLiteral("other %1").arg(item->type());
    }
}

QStringList describeAll(Scene *scene)
{
    QStringList texts;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        texts << describe(item);
    }
    return texts;
}

QPen testPen(const QColor &color, int width)
{
    QPen pen(color);
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QGraphicsItem *makeItem(const QString &kind)
{
    const QPen pen = testPen(Qt::red, 7);
    if (kind == QLatin1String("stroke")) {
        QPainterPath path(QPointF(10, 20));
        path.lineTo(30, 25);
        path.lineTo(50, 60);
        auto *stroke = new StrokeItem(path);
        stroke->setPen(pen);
        return stroke;
    }
    if (kind == QLatin1String("line")) {
        auto *line = new QGraphicsLineItem(QLineF(10, 20, 110, 70));
        line->setPen(pen);
        return line;
    }
    if (kind == QLatin1String("rect")) {
        auto *rect = new QGraphicsRectItem(QRectF(10, 20, 50, 30));
        rect->setPen(pen);
        return rect;
    }
    if (kind == QLatin1String("ellipse")) {
        auto *ellipse = new QGraphicsEllipseItem(QRectF(15, 25, 40, 20));
        ellipse->setPen(pen);
        return ellipse;
    }
    if (kind == QLatin1String("triangle")) {
        auto *triangle = new QGraphicsPolygonItem(QPolygonF({{10, 50}, {30, 10}, {50, 50}}));
        triangle->setPen(pen);
        return triangle;
    }
    if (kind == QLatin1String("curtain")) {
        return new CurtainItem(QRectF(40, 60, 200, 100));
    }
    return new FileItem(Media::Url, QUrl(QStringLiteral("https://example.org/lesson?a=1")));
}

// Puts an item on the page as the tools do, with an undo command, so the page counts as changed.
void addItem(Scene *scene, QGraphicsItem *item)
{
    item->setZValue(ItemZValue);
    scene->undoStack->push(new AddCommand(item, scene));
}

// The text of one "[Page%1]" section of an INI file, up to the next section.
QByteArray sectionText(const QByteArray &file, const QString &group)
{
    const QByteArray header = "[" + group.toLatin1() + "]\n";
    const int start = file.indexOf(header);
    if (start < 0) {
        return QByteArray();
    }
    const int end = file.indexOf("\n[", start);
    return file.mid(start, end < 0 ? -1 : end + 1 - start);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class TestAnnotationFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void penAcrossScreens_data();
    void penAcrossScreens();
    void handWrittenFile();
    void missingFileAndGroups();
    void stackingWithinKind();
    void onlyChangedPagesRewritten();
    void clearedPageLosesGroup();
    void shortTriangles_data();
    void shortTriangles();
    void hugeArraySize();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void missingFolderIsCreated();
    void damagedFileStillSaves();
    void damagedFileKept_data();
    void damagedFileKept();
    void notDamage_data();
    void notDamage();
    void regressionInputsKeepEveryPage();

private:
    QString filePath() const { return dir->filePath(QStringLiteral("user/pdf.ini")); }
    QScopedPointer<QTemporaryDir> dir;
};

void TestAnnotationFile::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("user")));
}

void TestAnnotationFile::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<double>("readZoom");
    QTest::addColumn<int>("readDpiX");
    QTest::addColumn<int>("readDpiY");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");

    const QStringList kinds = {QStringLiteral("stroke"),   QStringLiteral("line"),
                               QStringLiteral("rect"),     QStringLiteral("ellipse"),
                               QStringLiteral("triangle"), QStringLiteral("curtain"),
                               QStringLiteral("link")};
    for (const QString &kind : kinds) {
        const QByteArray name = kind.toLatin1();
        QTest::newRow((name + ", same zoom and resolution").constData())
            << kind << QPointF() << 1.5 << Dpi << Dpi << 1.0 << 1.0;
        QTest::newRow((name + ", zoom doubled").constData())
            << kind << QPointF() << 3.0 << Dpi << Dpi << 2.0 << 2.0;
        QTest::newRow((name + ", x resolution doubled").constData())
            << kind << QPointF() << 1.5 << 2 * Dpi << Dpi << 2.0 << 1.0;
        QTest::newRow((name + ", zoom halved, y resolution doubled").constData())
            << kind << QPointF() << 0.75 << Dpi << 2 * Dpi << 0.5 << 1.0;
    }
    // A shape dragged with Arrow carries the drag in its position.
    for (const QString &kind : {QStringLiteral("line"), QStringLiteral("rect"),
                                QStringLiteral("ellipse"), QStringLiteral("triangle")}) {
        QTest::newRow((kind.toLatin1() + ", moved with Arrow").constData())
            << kind << QPointF(35, -12) << 1.5 << Dpi << Dpi << 1.0 << 1.0;
        QTest::newRow((kind.toLatin1() + ", moved, zoom doubled").constData())
            << kind << QPointF(35, -12) << 3.0 << Dpi << Dpi << 2.0 << 2.0;
    }
}

void TestAnnotationFile::roundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, moved);
    QFETCH(double, readZoom);
    QFETCH(int, readDpiX);
    QFETCH(int, readDpiY);
    QFETCH(double, sx);
    QFETCH(double, sy);

    QObject owner;
    auto *drawn = new Scene(3, &owner);
    drawn->zoomFactor = 1.5;
    QGraphicsItem *item = makeItem(kind);
    addItem(drawn, item);
    item->setPos(item->pos() + moved);
    const QString expected = describe(item, sx, sy);
    QVERIFY(AnnotationFile::write(filePath(), {drawn}, Dpi, Dpi));

    auto *read = new Scene(3, &owner);
    read->zoomFactor = readZoom;
    AnnotationFile::read(filePath(), {read}, readDpiX, readDpiY);
    const QList<QGraphicsItem *> items = read->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(describe(items.first()), expected);
    if (kind != QLatin1String("link")) {
        QCOMPARE(items.first()->pos(), QPointF());
    }
    QCOMPARE(items.first()->zValue(), ItemZValue);
    QVERIFY(!read->hasUnsavedChanges());
}

void TestAnnotationFile::penAcrossScreens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("drawnOn");
    QTest::addColumn<QSize>("readOn");

    for (const QString &kind : {QStringLiteral("stroke"), QStringLiteral("line")}) {
        const QByteArray name = kind.toLatin1();
        QTest::newRow((name + ", 1366 x 768 laptop to 1920 x 1080 board").constData())
            << kind << QSize(1366, 768) << QSize(1920, 1080);
        QTest::newRow((name + ", 1920 x 1080 board to 3840 x 2160 board").constData())
            << kind << QSize(1920, 1080) << QSize(3840, 2160);
        QTest::newRow((name + ", 3840 x 2160 board to 1024 x 768 projector").constData())
            << kind << QSize(3840, 2160) << QSize(1024, 768);
    }
}

// The scene's pen is a design width drawn at the screen's scale; a stroke written on one screen
// comes back on another at the same place of the page, the page fitted at a zoom that follows the
// screen, and as thick for the page's size.
void TestAnnotationFile::penAcrossScreens()
{
    QFETCH(QString, kind);
    QFETCH(QSize, drawnOn);
    QFETCH(QSize, readOn);
    const auto designScreen = qScopeGuard([] {
        ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
    });

    QObject owner;
    ScreenScale::setScreenSize(drawnOn);
    const double drawnScale = ScreenScale::factor();
    auto *drawn = new Scene(3, &owner);
    drawn->zoomFactor = drawnScale;
    drawn->setPenWidth(8);
    QCOMPARE(drawn->pen.widthF(), 8 * drawnScale);
    QGraphicsItem *item = makeItem(kind);
    if (kind == QLatin1String("stroke")) {
        static_cast<QGraphicsPathItem *>(item)->setPen(drawn->pen);
    } else {
        static_cast<QGraphicsLineItem *>(item)->setPen(drawn->pen);
    }
    addItem(drawn, item);
    QVERIFY(AnnotationFile::write(filePath(), {drawn}, Dpi, Dpi));
    // The file keeps the design width, whatever screen drew it.
    const QString array =
        kind == QLatin1String("stroke") ? QStringLiteral("drawItem") : QStringLiteral("lineItem");
    const QSettings file(filePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Page3/%1/1/pen").arg(array)).value<QPen>().widthF(), 8.0);

    ScreenScale::setScreenSize(readOn);
    const double readScale = ScreenScale::factor();
    const double ratio = readScale / drawnScale;
    QPen expectedPen = drawn->pen;
    expectedPen.setWidthF(8 * readScale);
    auto *read = new Scene(3, &owner);
    read->zoomFactor = readScale;
    AnnotationFile::read(filePath(), {read}, Dpi, Dpi);
    const QList<QGraphicsItem *> items = read->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(describe(items.first()),
             describe(item, ratio, ratio).replace(penText(drawn->pen), penText(expectedPen)));
}

void TestAnnotationFile::handWrittenFile()
{
    // Written as another program following the format would: plain INI text, integer geometry, a
    // web address as a plain string, keys in any order, a group of a page that the view lacks.
    QVERIFY(writeFile(filePath(), "[Page1]\n"
                                  "pageNumber=1\n"
                                  "zoomFactor=2\n"
                                  "dpiX=50\n"
                                  "dpiY=100\n"
                                  "drawItem\\size=1\n"
                                  "drawItem\\1\\points=@Point(0 0), @Point(10 20), @Point(30 40)\n"
                                  "rectItem\\1\\rect=@Rect(10 20 30 40)\n"
                                  "rectItem\\size=1\n"
                                  "ellipseItem\\size=1\n"
                                  "ellipseItem\\1\\pen=broken\n"
                                  "curtainItem\\size=1\n"
                                  "curtainItem\\1\\rect=@Rect(0 0 100 50)\n"
                                  "fileItem\\size=1\n"
                                  "fileItem\\1\\fileType=4\n"
                                  "fileItem\\1\\url=https://example.org/v\n"
                                  "fileItem\\1\\pos=@Point(40 60)\n"
                                  "[Page5]\n"
                                  "rectItem\\size=1\n"
                                  "rectItem\\1\\rect=@Rect(1 2 3 4)\n"));

    QObject owner;
    auto *scene = new Scene(1, &owner);
    // Stored zoom 2 at 50 x 100 dpi, read at zoom 1 on 100 x 100: x keeps its value, y halves.
    AnnotationFile::read(filePath(), {scene}, 100, 100);
    const QString pen = penText(QPen());
    QCOMPARE(describeAll(scene),
             QStringList(
                 {QStringLiteral("stroke ") + pen + " 0(0.00 0.00) 1(10.00 10.00) 1(30.00 20.00)",
                  QStringLiteral("rect ") + pen + " (10.00 10.00) 30.00x20.00",
                  QStringLiteral("ellipse ") + pen + " (0.00 0.00) 0.00x0.00",
                  QStringLiteral("curtain closed (0.00 0.00) 100.00x25.00"),
                  QStringLiteral("link 4 https://example.org/v (40.00 30.00)")}));
    QVERIFY(!scene->hasUnsavedChanges());
}

void TestAnnotationFile::missingFileAndGroups()
{
    QObject owner;
    auto *scene = new Scene(0, &owner);
    scene->zoomFactor = 1.0;
    AnnotationFile::read(dir->filePath(QStringLiteral("user/none.ini")), {scene}, Dpi, Dpi);
    QVERIFY(scene->items().isEmpty());

    // No zoom and no resolutions: read unscaled. A group in lower case is another group.
    QVERIFY(writeFile(filePath(), "[Page0]\n"
                                  "lineItem\\size=1\n"
                                  "lineItem\\1\\pen=@Invalid()\n"
                                  "rectItem\\size=2\n"
                                  "rectItem\\1\\rect=@Rect(5 6 7 8)\n"
                                  "[page1]\n"
                                  "rectItem\\size=1\n"
                                  "rectItem\\1\\rect=@Rect(1 2 3 4)\n"));
    auto *other = new Scene(1, &owner);
    AnnotationFile::read(filePath(), {scene, other}, 2 * Dpi, 3 * Dpi);
    const QString pen = penText(QPen());
    // The second rectangle claimed by the size is not in the file and is not made up.
    QCOMPARE(describeAll(scene),
             QStringList({QStringLiteral("line ") + pen + " (0.00 0.00)(0.00 0.00)",
                          QStringLiteral("rect ") + pen + " (5.00 6.00) 7.00x8.00"}));
    QVERIFY(other->items().isEmpty());
}

void TestAnnotationFile::stackingWithinKind()
{
    QObject owner;
    auto *drawn = new Scene(0, &owner);
    QPainterPath path(QPointF(0, 50));
    path.lineTo(100, 50);
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::blue)}) {
        auto *stroke = new StrokeItem(path);
        stroke->setPen(testPen(color, 10));
        addItem(drawn, stroke);
    }
    for (const QRectF &rect : {QRectF(0, 0, 50, 50), QRectF(10, 10, 50, 50)}) {
        addItem(drawn, new QGraphicsRectItem(rect));
    }
    const QStringList before = describeAll(drawn);
    QVERIFY(AnnotationFile::write(filePath(), {drawn}, Dpi, Dpi));

    auto *read = new Scene(0, &owner);
    AnnotationFile::read(filePath(), {read}, Dpi, Dpi);
    QCOMPARE(describeAll(read), before);
    auto *top = static_cast<QGraphicsPathItem *>(
        read->items(QPointF(80, 50), Qt::IntersectsItemShape, Qt::DescendingOrder).value(0));
    QVERIFY(top && top->type() == ItemType::Path);
    QCOMPARE(top->pen().color(), QColor(Qt::blue));

    // A second save and restart keeps the order again.
    addItem(read, new QGraphicsRectItem(20, 20, 5, 5));
    QVERIFY(AnnotationFile::write(filePath(), {read}, Dpi, Dpi));
    auto *again = new Scene(0, &owner);
    AnnotationFile::read(filePath(), {again}, Dpi, Dpi);
    QCOMPARE(describeAll(again), describeAll(read));

    // A page of many long crossing strokes gets its strokes' pieces made on several threads: they
    // come back in their order and paint exactly as drawn.
    auto *heavy = new Scene(1, &owner);
    for (int k = 0; k < 30; ++k) {
        QPainterPath wave(QPointF(0, k * 10));
        for (int i = 1; i < 200; ++i) {
            wave.lineTo(i * 3.0, k * 10 + (i * (k + 3)) % 60);
        }
        auto *stroke = new StrokeItem(wave);
        stroke->setPen(testPen(QColor::fromHsv(k * 12, 255, 255), 1 + k % 9));
        addItem(heavy, stroke);
    }
    QVERIFY(AnnotationFile::write(filePath(), {heavy}, Dpi, Dpi));
    auto *heavyRead = new Scene(1, &owner);
    AnnotationFile::read(filePath(), {heavyRead}, Dpi, Dpi);
    QCOMPARE(describeAll(heavyRead), describeAll(heavy));
    const auto picture = [](Scene *scene) {
        QImage image(620, 380, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene->render(&painter, QRectF(image.rect()), QRectF(-10, -10, 620, 380));
        return image;
    };
    QVERIFY(picture(heavyRead) == picture(heavy));
}

void TestAnnotationFile::onlyChangedPagesRewritten()
{
    QObject owner;
    QList<Scene *> first;
    for (int page = 0; page < 4; ++page) {
        auto *scene = new Scene(page, &owner);
        addItem(scene, makeItem(QStringLiteral("rect")));
        addItem(scene, makeItem(QStringLiteral("stroke")));
        first << scene;
    }
    QVERIFY(AnnotationFile::write(filePath(), first, Dpi, Dpi));
    const QByteArray before = readFile(filePath());

    // The next run: page 2 changes, pages 0, 1 and 3 are clean (and empty in this view: not
    // rewritten means not emptied either); page 3 is not in the view at all.
    QList<Scene *> next;
    for (int page = 0; page < 3; ++page) {
        next << new Scene(page, &owner);
    }
    next[2]->zoomFactor = 2.0;
    addItem(next[2], makeItem(QStringLiteral("ellipse")));
    QVERIFY(AnnotationFile::write(filePath(), next, Dpi, Dpi));
    const QByteArray after = readFile(filePath());

    for (const QString &group :
         {QStringLiteral("Page0"), QStringLiteral("Page1"), QStringLiteral("Page3")}) {
        QVERIFY(!sectionText(before, group).isEmpty());
        QCOMPARE(sectionText(after, group), sectionText(before, group));
    }
    QVERIFY(sectionText(after, QStringLiteral("Page2"))
            != sectionText(before, QStringLiteral("Page2")));

    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Page2"));
    QCOMPARE(settings.childKeys(),
             QStringList({QStringLiteral("dpiX"), QStringLiteral("dpiY"),
                          QStringLiteral("pageNumber"), QStringLiteral("zoomFactor")}));
    QCOMPARE(settings.childGroups(), QStringList({QStringLiteral("ellipseItem")}));
    QCOMPARE(settings.value(QStringLiteral("pageNumber")).toInt(), 2);
    QCOMPARE(settings.value(QStringLiteral("zoomFactor")).toDouble(), 2.0);
    QCOMPARE(settings.value(QStringLiteral("dpiX")).toInt(), Dpi);
    QCOMPARE(settings.value(QStringLiteral("ellipseItem/size")).toInt(), 1);
    QCOMPARE(settings.value(QStringLiteral("ellipseItem/1/pen")).userType(), int(QMetaType::QPen));
    QCOMPARE(settings.value(QStringLiteral("ellipseItem/1/rect")).userType(),
             int(QMetaType::QRectF));
}

void TestAnnotationFile::clearedPageLosesGroup()
{
    QObject owner;
    auto *scene = new Scene(4, &owner);
    auto *kept = new Scene(5, &owner);
    for (const QString &kind :
         {QStringLiteral("stroke"), QStringLiteral("curtain"), QStringLiteral("link")}) {
        addItem(scene, makeItem(kind));
    }
    addItem(kept, makeItem(QStringLiteral("line")));
    QVERIFY(AnnotationFile::write(filePath(), {scene, kept}, Dpi, Dpi));
    QCOMPARE(QSettings(filePath(), QSettings::IniFormat).childGroups(),
             QStringList({QStringLiteral("Page4"), QStringLiteral("Page5")}));

    scene->clearAll();
    QVERIFY(scene->hasUnsavedChanges());
    QVERIFY(AnnotationFile::write(filePath(), {scene, kept}, Dpi, Dpi));
    QCOMPARE(QSettings(filePath(), QSettings::IniFormat).childGroups(),
             QStringList({QStringLiteral("Page5")}));
}

void TestAnnotationFile::shortTriangles_data()
{
    QTest::addColumn<QPolygonF>("stored");
    QTest::addColumn<QPolygonF>("expected");

    // Read on a screen with twice the stored x resolution.
    QTest::newRow("click without a drag") << QPolygonF() << QPolygonF();
    QTest::newRow("one point") << QPolygonF({{4, 6}}) << QPolygonF({{8, 6}});
    QTest::newRow("two points") << QPolygonF(QVector<QPointF>{{4, 6}, {10, 2}})
                                << QPolygonF(QVector<QPointF>{{8, 6}, {20, 2}});
    QTest::newRow("four points") << QPolygonF({{4, 6}, {10, 2}, {1, 1}, {9, 9}})
                                 << QPolygonF({{8, 6}, {20, 2}, {2, 1}});
}

void TestAnnotationFile::shortTriangles()
{
    QFETCH(QPolygonF, stored);
    QFETCH(QPolygonF, expected);

    // The short triangle lies between two whole ones, so reading past its points would show.
    const QPolygonF whole({{0, 10}, {5, 0}, {10, 10}});
    const QPolygonF wholeRead({{0, 10}, {10, 0}, {20, 10}});
    {
        QSettings settings(filePath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Page0"));
        settings.setValue(QStringLiteral("dpiX"), Dpi);
        settings.setValue(QStringLiteral("dpiY"), Dpi);
        settings.beginWriteArray(QStringLiteral("triangleItem"));
        const QList<QPolygonF> polygons = {whole, stored, whole};
        for (int i = 0; i < polygons.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("pen"), QPen(Qt::green));
            settings.setValue(QStringLiteral("polygon"), polygons.at(i));
        }
        settings.endArray();
        settings.endGroup();
    }

    QObject owner;
    auto *scene = new Scene(0, &owner);
    AnnotationFile::read(filePath(), {scene}, 2 * Dpi, Dpi);
    const QList<QGraphicsItem *> items = scene->items(Qt::DescendingOrder);
    QCOMPARE(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(items.at(i)->type(), int(ItemType::Polygon));
        QCOMPARE(static_cast<QGraphicsPolygonItem *>(items.at(i))->pen().color(),
                 QColor(Qt::green));
        QCOMPARE(static_cast<QGraphicsPolygonItem *>(items.at(i))->polygon(),
                 i == 1 ? expected : wholeRead);
    }
}

void TestAnnotationFile::hugeArraySize()
{
    // A damaged file that claims two billion strokes and rectangles holds only a few of each; a
    // negative size hides none of the entries there.
    QVERIFY(writeFile(filePath(), "[Page0]\n"
                                  "drawItem\\size=2000000000\n"
                                  "drawItem\\1\\points=@Point(0 0), @Point(10 10)\n"
                                  "drawItem\\7\\points=@Point(5 5), @Point(20 20)\n"
                                  "rectItem\\size=2000000000\n"
                                  "rectItem\\2\\rect=@Rect(1 2 3 4)\n"
                                  "curtainItem\\size=-5\n"
                                  "curtainItem\\1\\rect=@Rect(1 2 3 4)\n"));
    QObject owner;
    auto *scene = new Scene(0, &owner);
    AnnotationFile::read(filePath(), {scene}, Dpi, Dpi);
    const QString pen = penText(QPen());
    QCOMPARE(describeAll(scene),
             QStringList({QStringLiteral("stroke ") + pen + " 0(5.00 5.00) 1(20.00 20.00)",
                          QStringLiteral("stroke ") + pen + " 0(0.00 0.00) 1(10.00 10.00)",
                          QStringLiteral("rect ") + pen + " (1.00 2.00) 3.00x4.00",
                          QStringLiteral("curtain closed (1.00 2.00) 3.00x4.00")}));
}

void TestAnnotationFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("oldFile");
    QTest::addColumn<QByteArray>("old");

    // Running as root ignores permission bits, so the save is made to fail in ways that hold for
    // root too: the folder is a file, or the temporary file beside the old one gets a name too long
    // to make.
    const QByteArray old = "[Page0]\nrectItem\\size=1\nrectItem\\1\\rect=@Rect(1 2 3 4)\n";
    QTest::newRow("folder is a file")
        << QStringLiteral("blocked/pdf.ini") << QStringLiteral("blocked") << old;
    const QString longName = QString(250, QLatin1Char('a'));
    QTest::newRow("temporary file cannot be made") << longName << longName << old;
    // A damaged old file keeps the settings class's status at FormatError, which must not hide
    // the failed write.
    const QString otherLongName = QString(249, QLatin1Char('b'));
    QTest::newRow("temporary file cannot be made, old file damaged")
        << otherLongName << otherLongName
        << QByteArray("[Page0]\nrectItem\\size=1\nthis line is damaged\n");
}

void TestAnnotationFile::failedWriteKeepsOldFile()
{
    QFETCH(QString, path);
    QFETCH(QString, oldFile);
    QFETCH(QByteArray, old);

    QVERIFY(writeFile(dir->filePath(oldFile), old));

    QObject owner;
    auto *scene = new Scene(0, &owner);
    addItem(scene, makeItem(QStringLiteral("stroke")));
    QVERIFY(!AnnotationFile::write(dir->filePath(path), {scene}, Dpi, Dpi));
    QCOMPARE(readFile(dir->filePath(oldFile)), old);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
             2);
}

void TestAnnotationFile::missingFolderIsCreated()
{
    QObject owner;
    auto *scene = new Scene(0, &owner);
    addItem(scene, makeItem(QStringLiteral("curtain")));
    const QString path = dir->filePath(QStringLiteral("fresh/user/pdf.ini"));
    QVERIFY(AnnotationFile::write(path, {scene}, Dpi, Dpi));
    QCOMPARE(QSettings(path, QSettings::IniFormat).childGroups(),
             QStringList({QStringLiteral("Page0")}));
}

void TestAnnotationFile::damagedFileStillSaves()
{
    // A line without "=" makes the settings class report a format error once it parses the group;
    // the teacher's drawings must still be saved into such a file. The check runs on a copy: the
    // settings class shares what it parsed of a file between its objects in one process.
    const QByteArray damaged = "[Page0]\n"
                               "rectItem\\size=1\n"
                               "this line is damaged\n"
                               "rectItem\\1\\rect=@Rect(1 2 3 4)\n";
    QVERIFY(writeFile(filePath(), damaged));
    const QString copy = dir->filePath(QStringLiteral("copy.ini"));
    QVERIFY(writeFile(copy, damaged));
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.childGroups();
        QCOMPARE(settings.status(), QSettings::FormatError);
    }

    QObject owner;
    auto *scene = new Scene(1, &owner);
    addItem(scene, makeItem(QStringLiteral("ellipse")));
    QVERIFY(AnnotationFile::write(filePath(), {scene}, Dpi, Dpi));

    auto *page0 = new Scene(0, &owner);
    auto *page1 = new Scene(1, &owner);
    AnnotationFile::read(filePath(), {page0, page1}, Dpi, Dpi);
    QCOMPARE(page0->items().size(), 1);
    QCOMPARE(page1->items().size(), 1);
}

void TestAnnotationFile::damagedFileKept_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // What pages 1 and 2 show of their two strokes each after the damage.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("shownOnPage2");
    // What is reported, on the damaged line: its kind and its group.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("group");

    const QString page1 = QStringLiteral("Page1");
    // Each damage is made in Page1 or on the group line after it, or before the first group. A backslash at the end of a
    // stroke's points takes the next line, the other stroke's pen, into them: that stroke shows
    // with the default pen.
    QTest::newRow("backslash at a line end")
        << QByteArray("\ndrawItem\\2\\pen=") << QByteArray("\\\ndrawItem\\2\\pen=") << 2 << 2
        << int(IniFinding::EscapedLineEnd) << page1;
    QTest::newRow("damaged point") << QByteArray("\\x1a@$") << QByteArray("\\|1a@$") << 2 << 2
                                   << int(IniFinding::BadValue) << page1;
    QTest::newRow("NUL inside a stroke's line")
        << QByteArray("drawItem\\1\\points=@Var") << QByteArray("drawItem\\1\\points=@Var\0", 23)
        << 1 << 2 << int(IniFinding::NulBytes) << page1;
    // A line copied over the next: the later line of a key holds, as the settings class reads it,
    // so the first stroke takes the second one's pen and the second one the default pen.
    QTest::newRow("key repeated in an entry")
        << QByteArray("drawItem\\2\\pen=") << QByteArray("drawItem\\1\\pen=") << 2 << 2
        << int(IniFinding::RepeatedKey) << page1;
    QTest::newRow("negative array size")
        << QByteArray("drawItem\\size=2") << QByteArray("drawItem\\size=-5") << 2 << 2
        << int(IniFinding::ArrayMismatch) << page1;
    QTest::newRow("entry index outside the array")
        << QByteArray("drawItem\\2\\pen") << QByteArray("drawItem\\2147483647\\pen") << 2 << 2
        << int(IniFinding::ArrayMismatch) << page1;
    QTest::newRow("rectangle past the integers")
        << QByteArray("dpiX=")
        << QByteArray("rectItem\\1\\rect=@Rect(2147483647 2147483647 10 10)\nrectItem\\size=1\n"
                      "dpiX=")
        << 2 << 2 << int(IniFinding::BadValue) << page1;
    QTest::newRow("rectangle as wide as the integers go")
        << QByteArray("dpiX=")
        << QByteArray("rectItem\\1\\rect=@Rect(5 0 -2147483648 10)\nrectItem\\size=1\ndpiX=") << 2
        << 2 << int(IniFinding::BadValue) << page1;
    // The first group of a name is the page's; the second one's strokes are only in the copy.
    QTest::newRow("group line renamed to an existing one")
        << QByteArray("[Page2]") << QByteArray("[Page1]") << 2 << 0
        << int(IniFinding::RepeatedGroup) << page1;
    // The next page's keys run on in the page before, and its later lines of a key win, as the
    // settings class reads them: page 1 shows page 2's strokes, its own are only in the copy.
    QTest::newRow("group line replaced by garbage")
        << QByteArray("[Page2]") << QByteArray("Page2 garbage") << 2 << 0
        << int(IniFinding::LineWithoutEquals) << page1;
    // Damage in a group for a page the book does not have: the save writes it clean as it reads.
    QTest::newRow("damage in a page the book does not have")
        << QByteArray("[Page2]") << QByteArray("[Page9") << 2 << 0 << int(IniFinding::BadGroupLine)
        << QStringLiteral("Page9");
    QTest::newRow("stray line before the first group")
        << QByteArray("[Page0]") << QByteArray("a stray line\n[Page0]") << 2 << 2
        << int(IniFinding::LineWithoutEquals) << QString();
    QTest::newRow("NUL inside a group line")
        << QByteArray("[Page2]") << QByteArray("[Pa\0ge2]", 8) << 2 << 0
        << int(IniFinding::NulBytes) << QString::fromLatin1("Pa\0ge2", 6);
}

// Damage that the reader finds is kept as a copy of the bytes read at once, and told once: the copy
// holds whatever a page could not show, the next save writes the damaged page as it showed and
// keeps every other page as it read, and the saved file reads clean.
void TestAnnotationFile::damagedFileKept()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, shown);
    QFETCH(int, shownOnPage2);
    QFETCH(int, kind);
    QFETCH(QString, group);

    QObject owner;
    QList<Scene *> written;
    for (int page = 0; page < 3; ++page) {
        auto *scene = new Scene(page, &owner);
        for (int i = 0; i < 2; ++i) {
            QPainterPath path(QPointF(10, 20 + page));
            path.lineTo(30 + i, 25);
            path.lineTo(50, 60 + i);
            auto *stroke = new StrokeItem(path);
            stroke->setPen(testPen(i == 0 ? Qt::red : Qt::blue, 3 + page));
            addItem(scene, stroke);
        }
        written.append(scene);
    }
    QVERIFY(AnnotationFile::write(filePath(), written, Dpi, Dpi));
    QByteArray bytes = readFile(filePath());
    const int at = bytes.indexOf(from, from.startsWith("[Page0]") ? 0 : bytes.indexOf("[Page1]"));
    QVERIFY(at >= 0);
    bytes.replace(at, from.size(), to);
    QVERIFY(writeFile(filePath(), bytes));

    const auto readPages = [&](QList<Scene *> *scenes, IniFindings *findings = nullptr) {
        for (int page = 0; page < 3; ++page) {
            scenes->append(new Scene(page, &owner));
        }
        IniReader file(filePath());
        const AnnotationFile::ReadResult result =
            AnnotationFile::readGroups(file, AnnotationFile::pageGroups(*scenes), Dpi, Dpi);
        if (findings) {
            *findings = file.findings();
        }
        return result;
    };
    // What a group that no page shows holds, as it reads: the save keeps it so.
    const auto strayPage = [&] {
        auto *stray = new Scene(9, &owner);
        AnnotationFile::read(filePath(), {stray}, Dpi, Dpi);
        return describeAll(stray);
    };
    QList<Scene *> pages;
    IniFindings findings;
    const AnnotationFile::ReadResult read = readPages(&pages, &findings);
    QVERIFY(read.damaged);
    QVERIFY(read.newCopy);
    QCOMPARE(readFile(read.copy), bytes);
    QCOMPARE(pages.at(1)->items().size(), shown);
    QCOMPARE(pages.at(2)->items().size(), shownOnPage2);
    // Reported with the file, the group and the line the damage lies on.
    const int line = bytes.left(at).count('\n') + 1;
    QStringList told;
    bool reported = false;
    for (const IniFinding &finding : qAsConst(findings)) {
        told.append(finding.toString());
        reported = reported
                   || (finding.file == filePath() && finding.group == group && finding.line == line
                       && finding.kind == kind);
    }
    QVERIFY2(reported, qPrintable(QStringLiteral("line %1: ").arg(line) + told.join(u'\n')));
    // The next start finds the same damage and keeps no second copy.
    QList<Scene *> again;
    const AnnotationFile::ReadResult second = readPages(&again);
    QVERIFY(!second.newCopy);
    QCOMPARE(second.copy, read.copy);
    const QStringList stray = strayPage();

    QStringList before;
    for (Scene *scene : qAsConst(pages)) {
        before.append(describeAll(scene).join(QLatin1Char('|')));
    }
    addItem(pages.at(0), makeItem(QStringLiteral("rect")));
    QVERIFY(AnnotationFile::writeGroups(filePath(), AnnotationFile::pageGroups(pages), Dpi, Dpi,
                                        read.damagedGroups));
    QList<Scene *> saved;
    const AnnotationFile::ReadResult after = readPages(&saved);
    // The saved file reads clean, so the damage is told once.
    QVERIFY(!after.damaged);
    QCOMPARE(strayPage(), stray);
    QCOMPARE(saved.at(0)->items().size(), pages.at(0)->items().size());
    for (int page = 1; page < 3; ++page) {
        QCOMPARE(describeAll(saved.at(page)).join(QLatin1Char('|')), before.at(page));
    }
    QCOMPARE(readFile(read.copy), bytes);
    QCOMPARE(QDir(dir->filePath(QStringLiteral("user")))
                 .entryList({QStringLiteral("pdf.ini.damaged-*")}, QDir::Files),
             QStringList(QFileInfo(read.copy).fileName()));
}

void TestAnnotationFile::notDamage_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");

    QTest::newRow("as written") << QByteArray() << QByteArray();
    QTest::newRow("CRLF line ends") << QByteArray("\n") << QByteArray("\r\n");
    QTest::newRow("comments and blank lines")
        << QByteArray("\n[") << QByteArray("\n; drawn in the lesson\n\n\n[");
}

// What the settings class writes or reads without complaint, line ends of another system and
// comments too, is no damage: the drawings show whole and no copy is kept.
void TestAnnotationFile::notDamage()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QObject owner;
    QList<Scene *> written;
    for (int page = 0; page < 2; ++page) {
        auto *scene = new Scene(page, &owner);
        addItem(scene, makeItem(QStringLiteral("stroke")));
        addItem(scene, makeItem(QStringLiteral("link")));
        written.append(scene);
    }
    QVERIFY(AnnotationFile::write(filePath(), written, Dpi, Dpi));
    QByteArray bytes = readFile(filePath());
    if (!from.isEmpty()) {
        bytes.replace(from, to);
    }
    QVERIFY(writeFile(filePath(), bytes));

    QList<Scene *> pages = {new Scene(0, &owner), new Scene(1, &owner)};
    const AnnotationFile::ReadResult read = AnnotationFile::read(filePath(), pages, Dpi, Dpi);
    QVERIFY(!read.damaged);
    QVERIFY(read.copy.isEmpty());
    for (int page = 0; page < 2; ++page) {
        QCOMPARE(describeAll(pages.at(page)), describeAll(written.at(page)));
    }
    QCOMPARE(QDir(dir->filePath(QStringLiteral("user"))).entryList(QDir::Files),
             QStringList(QStringLiteral("pdf.ini")));
}

// The inputs that once crashed the reader or lost data (the fuzz target adds to them), read into
// pages, one page changed and saved: every other page reads back as it read, and damage left a copy.
void TestAnnotationFile::regressionInputsKeepEveryPage()
{
    const QDir folder(QFINDTESTDATA("../data/ini"));
    const QStringList names = folder.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    const QString pages = dir->filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(pages));
    for (const QString &name : names) {
        QCOMPARE(PageCheck::saveOverDamage(pages, readFile(folder.filePath(name))) + name, name);
    }
}

QTEST_MAIN(TestAnnotationFile)
#include "tst_annotationfile.moc"
