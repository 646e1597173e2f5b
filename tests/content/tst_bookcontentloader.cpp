// boardbook-test: sanitized
// The book content loader on page scenes without a document: group lookup, scales, placement of the
// question buttons, curtains and covers, and arrays whose size key lies.

#include "annotation/itemtypes.h"
#include "content/answerbutton.h"
#include "content/editorcurtainitem.h"
#include "content/editorpermanentcurtainitem.h"
#include "content/filebutton.h"
#include "content/zoombutton.h"
#include "display/pagescene.h"
#include "display/pagetiles.h"
#include "display/pdfview.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Only startDir lives through the whole run; the folder and the view are renewed for every data
// row. A test calls load() to write the ini text, build the scenes and run the loader, then
// compares the strings from contents() with the expected ones.
class TestBookContentLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void scales_data();
    void scales();
    void emptyRegion_data();
    void emptyRegion();
    void chainContents();
    void groupNameCase();
    void arraySize_data();
    void arraySize();

private:
    // Writes ./data/data.ini in the working directory, then the values through the settings class
    // (for the binary form in which it stores real rectangles), and loads it onto `pages` fresh
    // page scenes.
    void load(const QByteArray &ini, int pages = 1, double sceneZoom = 1.0,
              const QVariantMap &values = QVariantMap());
    // The content items of a page, bottom to top, as "Z(x,y)" for zoom buttons, "A(x,y)" for answer
    // ticks, "F(x,y)" for media buttons, "C(x,y,w,h)" for curtains and "P(x,y,w,h)" for covers.
    QStringList contents(int page) const;

    // The working directory before the first test, which cleanup() goes back to.
    QString startDir;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PdfView> view;
};

namespace {

// The default number format drops needless decimals: 76.0 gives "76" while 205.25 stays "205.25".
// The expected strings rely on this.
QString point(const QPointF &p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

QString rect(const QRectF &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

void TestBookContentLoader::initTestCase()
{
    // Registers the compiled-in resources explicitly, which Qt requires when they are linked in
    // from a static library.
    Q_INIT_RESOURCE(resources);
    startDir = QDir::currentPath();
}

void TestBookContentLoader::init()
{
    // Qt calls this before every data row. The data folder must exist before load() runs, because
    // opening a file for writing creates no folders.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("data")));
    QVERIFY(QDir::setCurrent(dir->path()));
    view = std::make_unique<PdfView>(nullptr);
    // Fixed values in place of the real screen's, so that a group with dpiX=96 and dpiY=96 scales
    // by 1 on whatever machine runs the test. scales() overrides both before it loads.
    view->screenDpiX = 96;
    view->screenDpiY = 96;
}

void TestBookContentLoader::cleanup()
{
    // The view goes first, then the working directory is moved back, and only then is the
    // temporary folder deleted: some systems refuse to remove a folder that is still the current
    // one.
    view.reset();
    QDir::setCurrent(startDir);
    dir.reset();
}

// The raw text is written first because opening the file for writing empties it. The settings
// class then adds its values to that text, and a key given in both places ends up with the value
// from `values`.
void TestBookContentLoader::load(const QByteArray &ini, int pages, double sceneZoom,
                                 const QVariantMap &values)
{
    const QString path = QStringLiteral("data/data.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    if (!values.isEmpty()) {
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            settings.setValue(it.key(), it.value());
        }
        // Forces the values onto the disk and brings up any write error before the loader reads
        // the same file.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    // No document is opened, so the scenes and their count are set by hand. They must stand before
    // loadBookContent(), and so must each scene's zoom factor, since it enters the positions
    // worked out while loading.
    for (int i = 0; i < pages; ++i) {
        auto *scene = new PageScene(i, view.get());
        scene->zoomFactor = sceneZoom;
        view->scenes.append(scene);
    }
    view->sceneCount = pages;
    view->loadBookContent();
}

QStringList TestBookContentLoader::contents(int page) const
{
    QStringList out;
    // Ascending order lists the bottom item first, so a comparison of the result checks the
    // stacking as well as the positions.
    const QList<QGraphicsItem *> items = view->scenes.at(page)->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        switch (item->type()) {
        case ItemType::ZoomButton:
            out << QStringLiteral("Z(%1)").arg(point(item->pos()));
            break;
        case ItemType::AnswerButton:
            out << QStringLiteral("A(%1)").arg(point(item->pos()));
            break;
        case ItemType::FileButton:
            out << QStringLiteral("F(%1)").arg(point(item->pos()));
            break;
        case ItemType::BookCurtain:
            // Curtains and covers carry their place in their rectangle, whereas the buttons carry
            // it in their position.
            out << QStringLiteral("C(%1)").arg(
                rect(qgraphicsitem_cast<EditorCurtainItem *>(item)->rect()));
            break;
        case ItemType::BookCover:
            out << QStringLiteral("P(%1)").arg(
                rect(qgraphicsitem_cast<EditorPermanentCurtainItem *>(item)->rect()));
            break;
        // The page item and the tiles are passed over here, so expected lists name only the book's
        // content.
        default:
            break;
        }
    }
    return out;
}

void TestBookContentLoader::placement_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QStringList>("expected");

    // Three optional keys, which together with the zoom button make four items: one answer tick
    // and two media buttons.
    const QByteArray all = "questionItem\\1\\answer=B\nquestionItem\\1\\image=a.png\n"
                           "questionItem\\1\\url=https://example.org\n";
    // The region is (100,200,50,40). The column stands at x = 100 - 24 = 76, starts 5 below the
    // top edge at 205 and goes down in steps of 35: 205, 240, 275, 310.
    QTest::newRow("left column") << 0 << all << QVariantMap()
                                 << QStringList{"Z(76,205)", "A(76,240)", "F(76,275)", "F(76,310)"};
    // The same heights, but x is measured from the right edge: 100 + 50 + 24 = 174.
    QTest::newRow("right column") << 1 << all << QVariantMap()
                                  << QStringList{"Z(174,205)", "A(174,240)", "F(174,275)",
                                                 "F(174,310)"};
    // The row starts 5 right of the left edge, at 105, and steps by 35 to the right. Its height is
    // 200 - 29 = 171, above the region.
    QTest::newRow("row above") << 2 << all << QVariantMap()
                               << QStringList{"Z(105,171)", "A(140,171)", "F(175,171)",
                                              "F(210,171)"};
    QTest::newRow("negative area is a row above")
        << -1 << all << QVariantMap()
        << QStringList{"Z(105,171)", "A(140,171)", "F(175,171)", "F(210,171)"};
    // The zoom button needs none of the optional keys.
    QTest::newRow("zoom button alone")
        << 1 << QByteArray() << QVariantMap() << QStringList{"Z(174,205)"};
    // The key names the same entry as the @Rect line in the text, so this rectangle replaces that
    // one. Fractions must survive: 100.5 - 24 = 76.5 and 200.25 + 5 = 205.25.
    QTest::newRow("real rectangle")
        << 0 << QByteArray("questionItem\\1\\answer=B\n")
        << QVariantMap{{"Page0/questionItem/1/rect", QRectF(100.5, 200.25, 50, 40)}}
        << QStringList{"Z(76.5,205.25)", "A(76.5,240.25)"};
}

void TestBookContentLoader::placement()
{
    QFETCH(int, area);
    QFETCH(QByteArray, keys);
    QFETCH(QVariantMap, values);
    QFETCH(QStringList, expected);

    // `keys` comes last, so its lines continue entry 1 of the Page0 group.
    load("[Page0]\nzoomFactor=1\ndpiX=96\ndpiY=96\nquestionItem\\size=1\n"
         "questionItem\\1\\index=0\nquestionItem\\1\\area="
             + QByteArray::number(area) + "\nquestionItem\\1\\rect=@Rect(100 200 50 40)\n" + keys,
         1, 1.0, values);
    QCOMPARE(contents(0), expected);
}

void TestBookContentLoader::scales_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<int>("screenDpiX");
    QTest::addColumn<int>("screenDpiY");
    QTest::addColumn<double>("sceneZoom");
    QTest::addColumn<QRectF>("cover");

    // The scale is the scene's zoom over the stored one, 0.75 / 1.5 = 0.5, so (200,100,80,40)
    // becomes (100,50,40,20).
    QTest::newRow("measured larger than shown") << QByteArray("zoomFactor=1.5\ndpiX=96\ndpiY=96\n")
                                                << 96 << 96 << 0.75 << QRectF(100, 50, 40, 20);
    // Each axis has its own ratio of screen to stored resolution: 96 / 192 = 0.5 across and 96 /
    // 48 = 2 down. x goes from 200 to 100 and y from 100 to 200.
    QTest::newRow("resolutions per axis") << QByteArray("zoomFactor=1\ndpiX=192\ndpiY=48\n") << 96
                                          << 96 << 1.0 << QRectF(100, 200, 40, 80);
    // A missing zoom counts as 1 and missing resolutions as the screen's own, so 120 and 90 cancel
    // out and only the scene's 0.75 is left: 200 * 0.75 = 150.
    QTest::newRow("no zoom or resolutions")
        << QByteArray() << 120 << 90 << 0.75 << QRectF(150, 75, 60, 30);
    // Zeros are treated like missing keys and must not become divisors.
    QTest::newRow("zero zoom and resolutions") << QByteArray("zoomFactor=0\ndpiX=0\ndpiY=0\n")
                                               << 120 << 90 << 0.75 << QRectF(150, 75, 60, 30);
}

void TestBookContentLoader::scales()
{
    QFETCH(QByteArray, group);
    QFETCH(int, screenDpiX);
    QFETCH(int, screenDpiY);
    QFETCH(double, sceneZoom);
    QFETCH(QRectF, cover);

    view->screenDpiX = screenDpiX;
    view->screenDpiY = screenDpiY;
    // All three arrays get the same rectangle, so one expected cover checks them all. No area key
    // is given, which puts the zoom button in the left column.
    load("[Page0]\n" + group
             + "questionItem\\size=1\nquestionItem\\1\\rect=@Rect(200 100 80 40)\n"
               "curtainItem\\size=1\ncurtainItem\\1\\rect=@Rect(200 100 80 40)\n"
               "permanentCurtainItem\\size=1\npermanentCurtainItem\\1\\rect=@Rect(200 100 80 40)\n",
         1, sceneZoom);
    // The curtain carries its handle's width as a strip on the left of the region.
    const QRectF curtain = cover.adjusted(-24, 0, 0, 0);
    // The order counts too: the button lies lowest, the curtain over it and the cover on top. The
    // offsets of 24 and 5 are not scaled.
    QCOMPARE(contents(0),
             (QStringList{QStringLiteral("Z(%1)").arg(point(cover.topLeft() + QPointF(-24, 5))),
                          QStringLiteral("C(%1)").arg(rect(curtain)),
                          QStringLiteral("P(%1)").arg(rect(cover))}));
}

void TestBookContentLoader::emptyRegion_data()
{
    QTest::addColumn<QByteArray>("rectLine");
    QTest::addColumn<int>("items");

    // A question is dropped, along with its answer and media, when width and height are both zero.
    // A missing or unreadable rectangle ends the same way.
    QTest::newRow("zero width and height")
        << QByteArray("questionItem\\1\\rect=@Rect(100 200 0 0)\n") << 0;
    QTest::newRow("no rect") << QByteArray() << 0;
    QTest::newRow("rect not a rectangle") << QByteArray("questionItem\\1\\rect=wide\n") << 0;
    // One side of zero is not enough to drop the question: its zoom button, answer tick and video
    // button make 3 items.
    QTest::newRow("zero width only")
        << QByteArray("questionItem\\1\\rect=@Rect(100 200 0 40)\n") << 3;
    QTest::newRow("zero height only")
        << QByteArray("questionItem\\1\\rect=@Rect(100 200 50 0)\n") << 3;
}

void TestBookContentLoader::emptyRegion()
{
    QFETCH(QByteArray, rectLine);
    QFETCH(int, items);

    load("[Page0]\nzoomFactor=1\ndpiX=96\ndpiY=96\nquestionItem\\size=1\n"
         "questionItem\\1\\answer=C\nquestionItem\\1\\video=v.mp4\n"
         + rectLine);
    QCOMPARE(contents(0).size(), items);
}

void TestBookContentLoader::chainContents()
{
    // Every optional key counts when present, even empty; the media follow the answer in kind order
    // whatever their order in the file.
    load("[Page0]\nzoomFactor=1\ndpiX=96\ndpiY=96\nquestionItem\\size=1\n"
         "questionItem\\1\\index=7\nquestionItem\\1\\rect=@Rect(10 10 10 10)\n"
         "questionItem\\1\\url=example.org/a b\nquestionItem\\1\\answer=\n"
         "questionItem\\1\\youtube=https://www.youtube.com/watch?v=abc\n"
         "questionItem\\1\\file=docs/lesson 1.pdf\nquestionItem\\1\\audio=\n");
    QList<QGraphicsItem *> items = view->scenes.at(0)->items(Qt::AscendingOrder);
    // contents() is not used here because the test needs the items themselves, so the page's own
    // two items are taken out by hand.
    items.removeOne(static_cast<PageScene *>(view->scenes.at(0))->pageItem);
    items.removeOne(static_cast<PageScene *>(view->scenes.at(0))->tiles);
    // One zoom button, one answer tick and four media buttons.
    QCOMPARE(items.size(), 6);

    auto *zoom = qgraphicsitem_cast<ZoomButton *>(items.at(0));
    QVERIFY(zoom);
    // The number comes from the index key, not from the entry's place in the array, which is 1.
    QCOMPARE(zoom->questionIndex, 7);
    QCOMPARE(zoom->view, view.get());
    auto *answer = qgraphicsitem_cast<AnswerButton *>(items.at(1));
    QVERIFY(answer);
    QCOMPARE(answer->questionIndex, 7);
    QCOMPARE(answer->answerText, QString());

    // The expected order is file, audio, youtube, url, although the ini text has url first and
    // audio last. The empty audio key still gives a button, whose link is the data folder itself.
    const QString data = QDir::currentPath() + QStringLiteral("/data/");
    const QList<QUrl> expected{QUrl::fromLocalFile(data + QStringLiteral("docs/lesson 1.pdf")),
                               QUrl::fromLocalFile(data),
                               QUrl(QStringLiteral("https://www.youtube.com/watch?v=abc")),
                               // An address without a scheme is read as a secure web address.
                               QUrl(QStringLiteral("https://example.org/a b"), QUrl::TolerantMode)};
    for (int i = 0; i < expected.size(); ++i) {
        auto *button = qgraphicsitem_cast<FileButton *>(items.at(2 + i));
        QVERIFY(button);
        QCOMPARE(button->linkUrl, expected.at(i));
    }
}

void TestBookContentLoader::groupNameCase()
{
    // Page indexes count from 0; a group is found only by its exact name.
    const QByteArray question = "zoomFactor=1\ndpiX=96\ndpiY=96\nquestionItem\\size="
                                "1\nquestionItem\\1\\rect=@Rect(50 50 10 10)\n";
    // With three scenes only Page1 matches: "page0" differs in case, "Page02" is not the name of
    // page 2, and Page3 lies past the last scene.
    load("[page0]\n" + question + "[Page1]\n" + question + "[Page3]\n" + question + "[Page02]\n"
             + question,
         3);
    QCOMPARE(contents(0), QStringList());
    // 50 - 24 = 26 and 50 + 5 = 55, by the left column rule.
    QCOMPARE(contents(1), QStringList{"Z(26,55)"});
    QCOMPARE(contents(2), QStringList());
}

void TestBookContentLoader::arraySize_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<int>("expected");

    // The loader has to stop at the entries that exist instead of counting up to the stated size.
    QTest::newRow("size far beyond the entries")
        << QByteArray("2000000000") << QList<int>{1, 2} << 2;
    // The absent entry 2 adds nothing, yet it must not end the reading before entry 3.
    QTest::newRow("gap in the entries") << QByteArray("3") << QList<int>{1, 3} << 2;
    // The size is still an upper limit: entry 2 is present but not loaded.
    QTest::newRow("entries beyond the size") << QByteArray("1") << QList<int>{1, 2} << 1;
    QTest::newRow("negative size") << QByteArray("-5") << QList<int>{1} << 0;
}

void TestBookContentLoader::arraySize()
{
    QFETCH(QByteArray, size);
    QFETCH(QList<int>, entries);
    QFETCH(int, expected);

    QByteArray group = "[Page0]\nzoomFactor=1\ndpiX=96\ndpiY=96\n";
    for (const char *array : {"questionItem", "curtainItem", "permanentCurtainItem"}) {
        group += QByteArray(array) + "\\size=" + size + "\n";
        // Entry n lies at x = 100 * n, so no two entries share a region.
        for (const int n : entries) {
            group += QByteArray(array) + "\\" + QByteArray::number(n) + "\\rect=@Rect("
                     + QByteArray::number(100 * n) + " 100 50 50)\n";
        }
    }
    load(group);
    const QStringList items = contents(0);
    QCOMPARE(items.filter(QStringLiteral("Z(")).size(), expected);
    QCOMPARE(items.filter(QStringLiteral("C(")).size(), expected);
    QCOMPARE(items.filter(QStringLiteral("P(")).size(), expected);
}

QTEST_MAIN(TestBookContentLoader)
#include "tst_bookcontentloader.moc"
