// The five bars: every button icon-only at the touch size, the four toggles the only checkable
// ones, the layout order, and the floating bars' window kind.

#include "toolbars/colortoolbar.h"
#include "toolbars/contentstoolbar.h"
#include "toolbars/instrumentstoolbar.h"
#include "toolbars/shapetoolbar.h"
#include "toolbars/thicknesstoolbar.h"
#include "toolbars/toolbar.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QtTest>

namespace {

// The buttons of a bar in layout order, stretches left out.
QList<QToolButton *> laidOut(QWidget *bar)
{
    QList<QToolButton *> buttons;
    QLayout *layout = bar->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto *button = qobject_cast<QToolButton *>(layout->itemAt(i)->widget())) {
            buttons << button;
        }
    }
    return buttons;
}

// Where the stretches sit among the items of a bar's layout.
QList<int> stretchPositions(QWidget *bar)
{
    QList<int> positions;
    for (int i = 0; i < bar->layout()->count(); ++i) {
        if (bar->layout()->itemAt(i)->spacerItem()) {
            positions << i;
        }
    }
    return positions;
}

} // namespace

class TestToolBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsAreTouchSizedIcons();
    void mainBarOrder();
    void secondaryBars_data();
    void secondaryBars();

private:
    QWidget window;
};

void TestToolBars::initTestCase()
{
    Q_INIT_RESOURCE(resources);
}

void TestToolBars::buttonsAreTouchSizedIcons()
{
    ToolBar toolBar(&window);
    ColorToolBar colors(&window);
    ContentsToolBar contents(&window);
    ShapeToolBar shapes(&window);
    ThicknessToolBar widths(&window);
    InstrumentsToolBar instruments(&window);
    const QList<QToolButton *> checkable{toolBar.shapeButton, toolBar.multimediaButton,
                                         toolBar.colorButton, toolBar.widthButton,
                                         toolBar.instrumentsButton};
    int count = 0;
    for (QWidget *bar : {static_cast<QWidget *>(&toolBar), static_cast<QWidget *>(&colors),
                         static_cast<QWidget *>(&contents), static_cast<QWidget *>(&shapes),
                         static_cast<QWidget *>(&widths), static_cast<QWidget *>(&instruments)}) {
        for (QToolButton *button : laidOut(bar)) {
            ++count;
            QCOMPARE(button->iconSize(), QSize(52, 52));
            QVERIFY(!button->icon().isNull());
            QVERIFY(button->autoRaise());
            QVERIFY(button->text().isEmpty());
            QVERIFY(button->toolTip().isEmpty());
            QCOMPARE(button->isCheckable(), checkable.contains(button));
            QCOMPARE(button->parentWidget(), bar);
        }
    }
    // The main bar's 27 buttons and the export button.
    // With the instruments' toggle on the main bar and the five buttons of their own bar.
    QCOMPARE(count, 1 + 5 + 27 + 1 + 5 + 7 + 3 + 6);
}

void TestToolBars::mainBarOrder()
{
    ToolBar bar(&window);
    QVERIFY(!bar.isWindow());
    const QList<QToolButton *> expected{
        bar.leftPreviousButton,   bar.leftNextButton,      bar.tocButton,      bar.scribbleButton,
        bar.goToPageButton,       bar.handButton,          bar.zoomInButton,   bar.zoomOutButton,
        bar.undoButton,           bar.redoButton,          bar.clearAllButton, bar.eraserButton,
        bar.drawButton,           bar.centerButton,        bar.arrowButton,    bar.lineButton,
        bar.highlightButton,      bar.colorButton,         bar.widthButton,    bar.shapeButton,
        bar.instrumentsButton,
        bar.countDownTimerButton, bar.multimediaButton,    bar.calcButton,     bar.exportButton,
        bar.minimizeButton,       bar.exitButton,          bar.rightPreviousButton,
        bar.rightNextButton};
    QCOMPARE(laidOut(&bar), expected);
    // Stretches after the left page pair and before the right one.
    // The second stretch sits after the middle group, before the right page pair.
    QCOMPARE(stretchPositions(&bar), (QList<int>{2, int(expected.size()) - 1}));
    QCOMPARE(bar.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

void TestToolBars::secondaryBars_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("colours") << 0;
    QTest::newRow("contents") << 1;
    QTest::newRow("shapes") << 2;
    QTest::newRow("widths") << 3;
    QTest::newRow("instruments") << 4;
}

void TestToolBars::secondaryBars()
{
    QFETCH(int, which);
    std::unique_ptr<QWidget> bar;
    QList<QToolButton *> expected;
    if (which == 0) {
        auto *colors = new ColorToolBar(&window);
        bar.reset(colors);
        // Black is declared first but laid out last.
        expected = {colors->redButton, colors->greenButton, colors->blueButton,
                    colors->yellowButton, colors->blackButton};
    } else if (which == 1) {
        auto *contents = new ContentsToolBar(&window);
        bar.reset(contents);
        expected = {contents->curtainButton, contents->fileButton,  contents->imageButton,
                    contents->audioButton,   contents->videoButton, contents->youtubeButton,
                    contents->urlButton};
    } else if (which == 2) {
        auto *shapes = new ShapeToolBar(&window);
        bar.reset(shapes);
        expected = {shapes->rectangleButton, shapes->triangleButton, shapes->ellipseButton};
    } else if (which == 3) {
        auto *widths = new ThicknessToolBar(&window);
        bar.reset(widths);
        expected = {widths->width1Button, widths->width2Button, widths->width3Button,
                    widths->width4Button, widths->width5Button, widths->width6Button};
    } else {
        auto *instruments = new InstrumentsToolBar(&window);
        bar.reset(instruments);
        expected = {instruments->rulerButton, instruments->setSquare45Button,
                    instruments->setSquare60Button, instruments->protractorButton,
                    instruments->compassButton};
    }
    QCOMPARE(laidOut(bar.get()), expected);
    QCOMPARE(stretchPositions(bar.get()), (QList<int>{0, expected.size() + 1}));
    // A transparent child of the main window, never a window of its own: without a compositor a
    // translucent window shows as a black box behind the buttons.
    QVERIFY(!bar->isWindow());
    QVERIFY(bar->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(bar->parentWidget(), &window);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->size(), bar->sizeHint());
}

QTEST_MAIN(TestToolBars)
#include "tst_toolbars.moc"
