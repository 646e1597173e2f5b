// Checks the image bundle that the program loads from ":/images/": every file is there, loads, has the
// size the widgets are laid out for, and is not blank.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtTest>

// Loads bundled images by resource path and checks their pixels, with no widget or window
// involved. Qt Test calls initTestCase() first, which registers the bundle that every later path
// lookup depends on. Before each check it runs the slot of the same name ending in _data, then
// calls the check once per row of that table. The checks share no members, so a row can fail
// without affecting the next, and a new image needs only a new row.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void image_data();
    void image();
    void swatch_data();
    void swatch();
};

void TestResources::initTestCase()
{
    // The bundle is compiled into the static core library, whose resources the linker drops unless
    // something refers to them.
    Q_INIT_RESOURCE(resources);
}

// Each row must stream its values in the order the columns are added here, path and then size,
// with exactly these types.
void TestResources::image_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const QSize toolIcon(128, 128);
    const char *const toolIcons[] = {"previous",
                                     "next",
                                     "toc",
                                     "center",
                                     "scribble",
                                     "zoomin",
                                     "zoomout",
                                     "gotopage",
                                     "undo",
                                     "redo",
                                     "eraser",
                                     "clearall",
                                     "arrow",
                                     "hand",
                                     "highlight",
                                     "draw",
                                     "line",
                                     "shape",
                                     "multimedia",
                                     "color",
                                     "width",
                                     "calc",
                                     "countdowntimer",
                                     "minimize",
                                     "exit",
                                     "black",
                                     "red",
                                     "green",
                                     "blue",
                                     "yellow",
                                     "rectangle",
                                     "triangle",
                                     "ellipse",
                                     "curtain",
                                     "file",
                                     "image",
                                     "audio",
                                     "video",
                                     "youtube",
                                     "url",
                                     "up",
                                     "down",
                                     "answer_check"};
    // The file name doubles as the row name, so a failure report points at the icon.
    for (const char *name : toolIcons) {
        QTest::newRow(name) << QStringLiteral(":/images/%1.png").arg(QLatin1String(name))
                            << toolIcon;
    }
    // Builds width1.png to width6.png; the plain "width" icon belongs to the list above and has a
    // different size.
    for (int level = 1; level <= 6; ++level) {
        const QString name = QStringLiteral("width%1").arg(level);
        QTest::newRow(qPrintable(name))
            << QStringLiteral(":/images/%1.png").arg(name) << QSize(160, 160);
    }

    // Sizes are spelled out because the number in a name is not always the pixel size: file_32 is
    // 41 by 40 and url_32 is 40 by 44.
    const struct
    {
        const char *name;
        QSize size;
    } fixed[] = {
        {"page-zoom_24", {24, 24}}, {"answer_check_24", {24, 24}}, {"file_24", {24, 24}},
        {"image_24", {24, 24}},     {"audio_24", {24, 24}},        {"video_24", {24, 24}},
        {"youtube_24", {24, 24}},   {"url_24", {24, 24}},          {"curtain_24", {24, 24}},
        {"file_32", {41, 40}},      {"image_32", {41, 41}},        {"audio_32", {41, 40}},
        {"video_32", {41, 41}},     {"youtube_32", {32, 32}},      {"url_32", {40, 44}},
        {"cursor-eraser", {32, 32}}};
    for (const auto &image : fixed) {
        QTest::newRow(image.name)
            << QStringLiteral(":/images/%1.png").arg(QLatin1String(image.name)) << image.size;
    }
}

void TestResources::image()
{
    // The variable name and type must match the column, since QFETCH looks the value up by that
    // name.
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage image(path);
    // A failed check returns from the function, so the code below never works on a null image.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);

    bool visible = false;
    // Both loops test the flag, so the scan ends at the first pixel with any opacity; only a blank
    // image is read in full.
    for (int y = 0; y < image.height() && !visible; ++y) {
        for (int x = 0; x < image.width() && !visible; ++x) {
            visible = qAlpha(image.pixel(x, y)) > 0;
        }
    }
    QVERIFY2(visible, "the image is fully transparent");
}

// These five files are also rows of image_data(), which covers their size; here only the colour
// matters.
void TestResources::swatch_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("black") << ":/images/black.png" << QColor(Qt::black);
    QTest::newRow("red") << ":/images/red.png" << QColor(Qt::red);
    QTest::newRow("green") << ":/images/green.png" << QColor(Qt::green);
    QTest::newRow("blue") << ":/images/blue.png" << QColor(Qt::blue);
    QTest::newRow("yellow") << ":/images/yellow.png" << QColor(Qt::yellow);
}

// A colour button shows the very colour the pen will take, not a shade of it.
void TestResources::swatch()
{
    QFETCH(QString, path);
    QFETCH(QColor, colour);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    // The comparison is exact and includes alpha, so a slightly translucent red fails too. In a
    // 128 by 128 image the centre is pixel (63, 63), as QRect rounds down.
    QCOMPARE(image.pixelColor(image.rect().center()), colour);
}

// QImage and QColor work without a GUI application, so the test needs no display; a QPixmap here
// would.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
