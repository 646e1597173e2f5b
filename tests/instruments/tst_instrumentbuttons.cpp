// The instruments from the tool bars of the main window: the toggle opens their bar like the other
// secondary bars, each button brings its instrument out over the view in front and puts it away
// when chosen again, and an instrument keeps its place on screen when the page or the view
// changes.

#include "../display/pdffixture.h"
#include "../mainwindowfixture.h"

#include "display/pdfview.h"
#include "display/scribbleview.h"
#include "instruments/instrumentlayer.h"
#include "shell/mainwindow.h"
#include "toolbars/instrumentstoolbar.h"
#include "toolbars/toolbar.h"

#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestInstrumentButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buttonsBringInstrumentsOutAndAway();

private:
    void choose(QToolButton *button);

    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
};

void TestInstrumentButtons::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writeBook(dir.path(), 3));
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestInstrumentButtons::cleanupTestCase()
{
    window.reset();
    QDir::setCurrent(originalDir);
}

void TestInstrumentButtons::choose(QToolButton *button)
{
    QTest::mouseClick(window->toolBar->instrumentsButton, Qt::LeftButton);
    QVERIFY(window->instrumentsToolBar->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // Choosing closes the bar, as every secondary bar's buttons do.
    QVERIFY(!window->instrumentsToolBar->isVisible());
    QVERIFY(!window->toolBar->instrumentsButton->isChecked());
}

void TestInstrumentButtons::buttonsBringInstrumentsOutAndAway()
{
    QVERIFY(MainWindowFixture::open(window));
    QTRY_COMPARE(window->pdfView->currentIndex, 0);
    InstrumentLayer *layer = window->instrumentLayer;
    InstrumentsToolBar *bar = window->instrumentsToolBar;

    choose(bar->rulerButton);
    Instrument *ruler = layer->instrument(Instrument::Ruler);
    QVERIFY(ruler);
    // Over the middle of the view in front.
    QVERIFY(ruler->viewportRect().intersects(window->pdfView->viewport()->rect()));
    const QPointF place = ruler->pos();

    choose(bar->compassButton);
    QCOMPARE(layer->instruments().size(), 2);

    // The next page, then the board: the instruments stay where they were on screen.
    QTest::mouseClick(window->toolBar->rightNextButton, Qt::LeftButton);
    QCOMPARE(window->pdfView->currentIndex, 1);
    QTest::mouseClick(window->toolBar->scribbleButton, Qt::LeftButton);
    QCOMPARE(window->stackedWidget->currentWidget(), static_cast<QWidget *>(window->scribbleView));
    QCOMPARE(layer->instruments().size(), 2);
    QCOMPARE(ruler->pos(), place);
    QCOMPARE(window->scribbleView->instrumentLayer(), layer);
    // On the board its marks are centimetres of the screen's glass.
    const InstrumentScale glass = InstrumentScale::ofScreen(window->scribbleView->screen());
    QTRY_COMPARE(ruler->scale().x, glass.x);
    QCOMPARE(ruler->scale().y, glass.y);

    // Chosen again, the ruler goes; the compass stays.
    choose(bar->rulerButton);
    QVERIFY(!layer->instrument(Instrument::Ruler));
    QVERIFY(layer->instrument(Instrument::Compass));
}

QTEST_MAIN(TestInstrumentButtons)
#include "tst_instrumentbuttons.moc"
