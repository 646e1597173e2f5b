// The whole main window laid out for each classroom screen, from a 1024 × 768 projector to a
// 3840 × 2160 board: the scale, the tool bar's ends and its middle group, the question tool box
// and a slide centred in the view, and a long answer inside the screen. The offscreen platform's
// screen is 800 × 600, so each row gives the layout its screen's size and a window of that size.
// The desktop's font resolution is set to 192 dpi (200 %), which must change no font.

#include "../display/pdffixture.h"

#include "base/scaledstyle.h"
#include "base/screenscale.h"
#include "content/answerbox.h"
#include "content/toolbox.h"
#include "display/pdfview.h"
#include "presentation/presentationscene.h"
#include "presentation/presentationview.h"
#include "shell/mainwindow.h"
#include "toolbars/toolbar.h"
#include "tools/keypad.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The first question's region on the book's second page, in the page's points at 72 dpi.
const QRectF Region(40, 60, 420, 300);

const QByteArray Questions =
    "[Page1]\nzoomFactor=1\ndpiX=72\ndpiY=72\nquestionItem\\size=1\n"
    "questionItem\\1\\pageNumber=1\nquestionItem\\1\\index=0\n"
    "questionItem\\1\\rect=@Rect(40 60 420 300)\n"
    "questionItem\\1\\answer=Altmis bin: 6 rakami on binler basamagindadir "
    "ve basamak degeri 6 x 10 000 = 60 000 olur. Sayinin okunusu kirk bes "
    "milyon iki yuz altmis uc bin yedi yuz on sekizdir.\n";

// A widget's rectangle in the window's coordinates.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The middle group of the tool bar, from the contents' button to the exit button.
QRect middleGroup(const ToolBar *bar, const QWidget *window)
{
    return inWindow(bar->tocButton, window).united(inWindow(bar->exitButton, window));
}

} // namespace

class TestScreenLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void fitsTheScreen_data();
    void fitsTheScreen();
    void fontsAsAt96Dpi_data();
    void fontsAsAt96Dpi();

private:
    // Builds the main window for a screen of that size and shows it at that size.
    bool openOn(const QSize &screen);

    QTemporaryDir dir;
    QString originalDir;
    std::unique_ptr<MainWindow> window;
    // The middle group's width at 1920 × 1080, measured once.
    int designGroupWidth = 0;
    int designButtonHeight = 0;
};

void TestScreenLayout::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    QVERIFY(PdfFixture::writeBook(dir.path(), 3, Questions));
    originalDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The program's own style, whose metrics follow the screen's scale.
    QApplication::setStyle(new ScaledStyle);

    QVERIFY(openOn(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight)));
    designGroupWidth = middleGroup(window->toolBar, window.get()).width();
    designButtonHeight = window->toolBar->exitButton->height();
    QVERIFY(designGroupWidth > 0);
    window.reset();
}

void TestScreenLayout::cleanupTestCase()
{
    ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
    QDir::setCurrent(originalDir);
}

void TestScreenLayout::cleanup()
{
    window.reset();
    ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
}

bool TestScreenLayout::openOn(const QSize &screen)
{
    ScreenScale::setScreenSize(screen);
    window = std::make_unique<MainWindow>();
    window->resize(screen);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return false;
    }
    // The book's first page and with it the fitted layout.
    return QTest::qWaitFor([this] { return window->pdfView->currentIndex == 0; });
}

void TestScreenLayout::fitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");

    QTest::newRow("1024 x 768 projector") << QSize(1024, 768) << 1024 / 1920.0;
    QTest::newRow("1280 x 800 laptop") << QSize(1280, 800) << 1280 / 1920.0;
    QTest::newRow("1366 x 768 laptop") << QSize(1366, 768) << 768 / 1080.0;
    QTest::newRow("1920 x 1080 board") << QSize(1920, 1080) << 1.0;
    QTest::newRow("1920 x 1200 board") << QSize(1920, 1200) << 1.0;
    QTest::newRow("2560 x 1440 board") << QSize(2560, 1440) << 2560 / 1920.0;
    QTest::newRow("3840 x 2160 board") << QSize(3840, 2160) << 2.0;
}

void TestScreenLayout::fitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QCOMPARE(ScreenScale::factorFor(screen), scale);
    QVERIFY(openOn(screen));
    QCOMPARE(ScreenScale::factor(), scale);
    QCOMPARE(window->size(), screen);
    // Nothing in the window asks for more than the screen: a wider bar would push the window
    // past the screen's right edge.
    const QSize least = window->minimumSizeHint();
    QVERIFY2(
        least.width() <= screen.width() && least.height() <= screen.height(),
        qPrintable(
            QStringLiteral("the window needs %1 x %2").arg(least.width()).arg(least.height())));

    // The tool bar along the bottom edge: the page arrows at both ends of the screen, the middle
    // group centred between them at the design's width scaled, the buttons' height scaled.
    const ToolBar *bar = window->toolBar;
    const QRect barRect = inWindow(bar, window.get());
    QCOMPARE(barRect.bottom(), screen.height() - 1);
    QCOMPARE(inWindow(bar->leftPreviousButton, window.get()).left(), 0);
    QCOMPARE(inWindow(bar->rightNextButton, window.get()).right(), screen.width() - 1);
    const QRect group = middleGroup(bar, window.get());
    const int leftEnd = inWindow(bar->leftNextButton, window.get()).right();
    const int rightEnd = inWindow(bar->rightPreviousButton, window.get()).left();
    QVERIFY2(group.left() > leftEnd && group.right() < rightEnd,
             qPrintable(QStringLiteral("middle group %1..%2 between the arrows' %3 and %4")
                            .arg(group.left())
                            .arg(group.right())
                            .arg(leftEnd)
                            .arg(rightEnd)));
    QVERIFY(qAbs((group.left() - leftEnd) - (rightEnd - group.right())) <= 1);
    const double expectedWidth = designGroupWidth * scale;
    QVERIFY2(qAbs(group.width() - expectedWidth) <= 0.02 * expectedWidth,
             qPrintable(QStringLiteral("middle group %1 px wide, %2 expected")
                            .arg(group.width())
                            .arg(expectedWidth)));
    QVERIFY(qAbs(bar->exitButton->height() - designButtonHeight * scale) <= 2);

    // A question's slide: its picture at the slide scale found on the screen's size in design
    // pixels, in the middle of the view, the tool box at its bottom right, above the tool bar.
    emit window->pdfView->questionChanged(0);
    QCOMPARE(window->stackedWidget->currentWidget(), window->presentationView);
    PresentationView *view = window->presentationView;
    const PresentationScene *slide = view->slideAt(0);
    QVERIFY(slide);
    const QSize design(qRound(screen.width() / scale), qRound(screen.height() / scale));
    const double u = PresentationScene::slideScale(Region.size(), design) * scale;
    QVERIFY(qAbs(slide->slideScale() - u) < 1e-9);
    const QRect picture = view->mapFromScene(slide->sceneRect()).boundingRect();
    QVERIFY(qAbs(picture.width() - u * Region.width()) <= 2);
    QVERIFY(qAbs(picture.height() - u * Region.height()) <= 2);
    const QRect viewport = view->viewport()->rect();
    QVERIFY(viewport.contains(picture));
    QVERIFY2(qAbs(picture.center().x() - viewport.center().x()) <= 1
                 && qAbs(picture.center().y() - viewport.center().y()) <= 1,
             qPrintable(QStringLiteral("slide centre %1,%2, view centre %3,%4")
                            .arg(picture.center().x())
                            .arg(picture.center().y())
                            .arg(viewport.center().x())
                            .arg(viewport.center().y())));
    Toolbox *toolbox = view->toolbox;
    QTRY_VERIFY(toolbox->isVisible());
    const QRect box = inWindow(toolbox, window.get());
    QVERIFY(QRect(QPoint(0, 0), screen).contains(box));
    const QRect viewRect = inWindow(view, window.get());
    QCOMPARE(box.bottom(), viewRect.bottom());
    QVERIFY(box.bottom() < barRect.top());
    QCOMPARE(box.left(), viewRect.right() + 1 - ScreenScale::px(100));
    QCOMPARE(box.width(), ScreenScale::px(Toolbox::ButtonSide));

    // The long answer wraps inside the band 40 design pixels from either side of the screen.
    QVERIFY(toolbox->answerToggleButton);
    toolbox->answerToggleButton->click();
    AnswerBox *answer = AnswerBox::instance();
    QVERIFY(answer && answer->isVisible());
    const QRect shown = inWindow(answer, window.get());
    const int margin = ScreenScale::px(AnswerBox::RightMargin);
    QVERIFY2(shown.left() >= margin && shown.right() <= screen.width() - 1 - margin
                 && shown.top() >= 0 && shown.bottom() < barRect.top(),
             qPrintable(QStringLiteral("answer at %1,%2 %3 x %4")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())));
}

void TestScreenLayout::fontsAsAt96Dpi_data()
{
    fitsTheScreen_data();
}

// Fonts keep their sizes as at 96 dpi, scaled by s, on a desktop set to 200 %: 80 pt is 107
// design pixels, the keypad's 12 pt 16.
void TestScreenLayout::fontsAsAt96Dpi()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), 192);
    ScreenScale::setScreenSize(screen);

    QLabel answer;
    answer.setFont(ScreenScale::font(QStringLiteral("Liberation Sans"), 80));
    QCOMPARE(QFontInfo(answer.font()).pixelSize(), qRound(80 * 96 / 72.0 * scale));

    Keypad keypad(nullptr);
    for (QWidget *key :
         {static_cast<QWidget *>(keypad.button1), static_cast<QWidget *>(keypad.goButton),
          static_cast<QWidget *>(keypad.numberEdit)}) {
        QCOMPARE(QFontInfo(key->font()).pixelSize(), qRound(16 * scale));
    }
}

int main(int argc, char *argv[])
{
    // Set before the application exists, as a desktop's setting is; the program then prepares
    // its own scaling as it does at start.
    qputenv("QT_FONT_DPI", "192");
    ScreenScale::prepareApplication();
    QApplication app(argc, argv);
    TestScreenLayout test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screenlayout.moc"
