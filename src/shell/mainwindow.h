#pragma once

#include <QMainWindow>

#include <array>

QT_BEGIN_NAMESPACE
class QStackedWidget;
class QToolButton;
QT_END_NAMESPACE

class ColorToolBar;
class ContentsToolBar;
class CountDownTimer;
class InstrumentLayer;
class InstrumentsToolBar;
class PdfView;
class PresentationView;
class RecoveryKeeper;
class ScribbleView;
class ShapeToolBar;
class ThicknessToolBar;
class TocWidget;
class ToolBar;
class View;

// The one full-screen window. It builds and owns the three page views, the tool bars, the table of
// contents, the countdown, the answer display and the tool box, and sends every button's action to
// the view in front. It keeps no document state of its own.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    View *currentView() const;
    void closeSecondaryBars();
    // Builds the book's pages, content and drawings and asks for the first page's picture, once:
    // during the splash's pause at start-up, or from the window's first timer.
    void prepareBook();

    QStackedWidget *stackedWidget;
    TocWidget *tocWidget;
    CountDownTimer *countDownTimer;
    ScribbleView *scribbleView;
    PdfView *pdfView;
    PresentationView *presentationView;
    ToolBar *toolBar;
    ColorToolBar *colorToolBar;
    ContentsToolBar *contentsToolBar;
    ShapeToolBar *shapeToolBar;
    ThicknessToolBar *thicknessToolBar;
    InstrumentsToolBar *instrumentsToolBar;
    // The geometry instruments over whichever view is in front.
    InstrumentLayer *instrumentLayer;
    // Keeps recovery files of the unsaved drawings and offers them back at the next start.
    RecoveryKeeper *recoveryKeeper;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool bookPrepared = false;

    // A toggle of the main tool bar and the floating bar it opens.
    struct SecondaryBar
    {
        QToolButton *button;
        QWidget *bar;
    };

    void connectActions();
    void connectSecondaryBars();
    void toggleSecondaryBar(QToolButton *button, QWidget *bar, bool checked);
    // Writes every view with unsaved changes; false when one of them could not be saved.
    bool saveAnnotations();

    // Shape, colour, width, multimedia, instruments: the order in which the toggles are unchecked.
    std::array<SecondaryBar, 5> secondaryBars{};

    void showPreviousPage();
    void showNextPage();
    void zoomInCurrentView();
    void zoomOutCurrentView();
    void undoCurrentView();
    void redoCurrentView();
    void selectEraser();
    void clearCurrentPage();
    void selectTool(int tool);
    void selectPenWidth(int width);
    void selectPenColor(const QColor &color);
    void showTableOfContents();
    void showBookPage(int pageIndex);
    void showCalculator();
    void startCountDown();
    void goToPageWithKeypad();
    // What opens over the book once the window is on screen, one after the other.
    void showStartDialogs();

    void connectViews();
    void showBook();
    void showBoard();
    void showQuestion(int slide);
    // Enables or disables the page-turning and zoom buttons and the multimedia toggle, which do
    // nothing on the board.
    void setBookButtonsEnabled(bool enabled);
};
