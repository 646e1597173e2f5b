// The table of contents built from the "Toc" array of data.ini: its pages of twelve tiles, the arrows,
// the tiles' signal, and files whose array is empty or claims far more entries than it holds.
// boardbook-test: sanitized

#include "tools/toclabel.h"
#include "tools/tocwidget.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

// Builds the table of contents from small data.ini files and checks its pages, arrows and tiles.
// The widget finds the file through the current folder, so init() moves the process into a
// temporary folder and cleanup() moves it back. A test must call writeBook() before it constructs
// the widget, because the pages are already there when the constructor returns. tocWith() makes
// numbered entries, and tilesOfPage() reads back the tiles of one page.
class TestTocWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void arrowsStopAtTheEnds();
    void tileSendsItsPageThenCloses();
    void turkishCaptions();

private:
    void writeBook(const QByteArray &ini);
    static QList<TocLabel *> tilesOfPage(TocWidget &toc, int page);

    // Shared by all tests of the class and deleted with it, so cleanup() has to remove the book
    // between them.
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

void TestTocWidget::init()
{
    QVERIFY(m_folder.isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder.path()));
    // Relative, so it must follow the change of folder. It also succeeds when an earlier test has
    // made the folder already.
    QDir().mkpath(QStringLiteral("data"));
}

void TestTocWidget::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    // Uses the full path because the current folder has just been restored. A file left behind
    // would give its tiles to a test that writes none.
    QFile::remove(m_folder.filePath(QStringLiteral("data/data.ini")));
}

// Opening for writing empties an earlier file, and the file is closed on return, so the widget
// built next reads all of it.
void TestTocWidget::writeBook(const QByteArray &ini)
{
    QFile file(QStringLiteral("data/data.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
}

// The tiles come in the order in which they were added to the page, which lets the tests take
// at(0) as the first entry and last() as the last.
QList<TocLabel *> TestTocWidget::tilesOfPage(TocWidget &toc, int page)
{
    return toc.tabWidget->widget(page)->findChildren<TocLabel *>(QString(),
                                                                 Qt::FindDirectChildrenOnly);
}

// Entries count from 1, as QSettings arrays do, and entry 3 gets page number 6 and the text "Konu
// 3". A negative `claimedSize` writes the true count; another value lets the size entry differ
// from what the file holds.
static QByteArray tocWith(int entries, int claimedSize = -1)
{
    QByteArray ini("[Toc]\n");
    for (int i = 1; i <= entries; ++i) {
        ini += QByteArray::number(i) + "\\pageNumber=" + QByteArray::number(i * 2) + '\n';
        ini += QByteArray::number(i) + "\\text=Konu " + QByteArray::number(i) + '\n';
    }
    ini += "size=" + QByteArray::number(claimedSize < 0 ? entries : claimedSize) + '\n';
    return ini;
}

void TestTocWidget::pages_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("tilesOnLastPage");

    // Empty bytes mean that pages() writes no file at all.
    QTest::newRow("no file") << QByteArray() << 0 << 0;
    QTest::newRow("size 0") << tocWith(0) << 0 << 0;
    QTest::newRow("one") << tocWith(1) << 1 << 1;
    QTest::newRow("twelve") << tocWith(12) << 1 << 12;
    QTest::newRow("thirteen") << tocWith(13) << 2 << 1;
    // Pages must come from the 13 entries present: 12 on the first and 1 on the second. Going by
    // the claimed size would mean two thousand million tiles.
    QTest::newRow("size far beyond the entries") << tocWith(13, 2000000000) << 2 << 1;
}

void TestTocWidget::pages()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, pages);
    QFETCH(int, tilesOnLastPage);
    if (!ini.isEmpty()) {
        writeBook(ini);
    }

    TocWidget toc(nullptr);
    QCOMPARE(toc.tabWidget->count(), pages);
    QCOMPARE(toc.size(), QSize(1200, 600));
    QVERIFY(toc.tabWidget->tabBar()->isHidden());
    // Without pages there is no last page whose tiles could be read.
    if (pages == 0) {
        return;
    }
    QCOMPARE(toc.tabWidget->currentIndex(), 0);
    const QList<TocLabel *> last = tilesOfPage(toc, pages - 1);
    QCOMPARE(last.size(), tilesOnLastPage);

    // Four tiles to a row, filled left to right, then top to bottom; each page starts at the top left.
    auto *grid = static_cast<QGridLayout *>(toc.tabWidget->widget(pages - 1)->layout());
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(last.last()), &row, &column, &rowSpan, &columnSpan);
    // For twelve tiles the last has index 11: row 11 / 4 = 2, column 11 % 4 = 3. For thirteen, the
    // lone tile of the second page is back at row 0, column 0.
    QCOMPARE(row, (tilesOnLastPage - 1) / 4);
    QCOMPARE(column, (tilesOnLastPage - 1) % 4);
}

void TestTocWidget::arrowsStopAtTheEnds()
{
    // 30 entries fill pages of 12, 12 and 6.
    writeBook(tocWith(30));
    TocWidget toc(nullptr);
    QCOMPARE(toc.tabWidget->count(), 3);

    toc.upButton->click();
    // Up on the first page stays there and does not wrap round to the last.
    QCOMPARE(toc.tabWidget->currentIndex(), 0);
    toc.downButton->click();
    toc.downButton->click();
    toc.downButton->click();
    // Two clicks reach the last page; the third must do nothing.
    QCOMPARE(toc.tabWidget->currentIndex(), 2);

    // The page of tiles survives closing and reopening.
    toc.show();
    toc.closeButton->click();
    QVERIFY(!toc.isVisible());
    toc.show();
    QCOMPARE(toc.tabWidget->currentIndex(), 2);
    toc.upButton->click();
    QCOMPARE(toc.tabWidget->currentIndex(), 1);
}

void TestTocWidget::tileSendsItsPageThenCloses()
{
    // The first entry lacks a page number and the second names page 999.
    writeBook("[Toc]\nsize=2\n1\\text=Sayfasız\n2\\pageNumber=999\n2\\text=Kitabın dışında\n");
    TocWidget toc(nullptr);
    toc.show();
    QList<bool> visibleAtSignal;
    QList<int> numbers;
    // Called directly while the signal is being sent, so it records whether the widget was still
    // visible at that moment; the closing has to come after the signal.
    connect(&toc, &TocWidget::numberActivated, this, [&](int number) {
        numbers.append(number);
        visibleAtSignal.append(toc.isVisible());
    });

    const QList<TocLabel *> tiles = tilesOfPage(toc, 0);
    QCOMPARE(tiles.size(), 2);
    QTest::mouseClick(tiles.at(0), Qt::LeftButton);
    QVERIFY(!toc.isVisible());
    // The first click closed the widget, so it has to be shown again for the second.
    toc.show();
    QTest::mouseClick(tiles.at(1), Qt::LeftButton);

    // A missing page number sends the first page; one outside the book is still sent.
    QCOMPARE(numbers, (QList<int>{0, 999}));
    QCOMPARE(visibleAtSignal, (QList<bool>{true, true}));
    QVERIFY(!toc.isVisible());
}

void TestTocWidget::turkishCaptions()
{
    // The quotes matter: QSettings splits an unquoted value at its commas and would return a list
    // instead of one caption.
    writeBook("[Toc]\nsize=1\n1\\pageNumber=4\n1\\text=\"Çarpma, Bölme ve Üslü Sayılar\"\n");
    TocWidget toc(nullptr);
    const QList<TocLabel *> tiles = tilesOfPage(toc, 0);
    QCOMPARE(tiles.size(), 1);
    QCOMPARE(tiles.at(0)->text(), QStringLiteral("Çarpma, Bölme ve Üslü Sayılar"));
    QCOMPARE(tiles.at(0)->pageNumber(), 4);
}

QTEST_MAIN(TestTocWidget)
#include "tst_tocwidget.moc"
