#include "shell/mainwindow.h"

#include "annotation/toolmode.h"
#include "base/fingerbuttons.h"
#include "base/screenscale.h"
#include "ini/iniprefetch.h"
#include "content/answerbox.h"
#include "content/toolbox.h"
#include "display/pageindicator.h"
#include "display/pdfdocument.h"
#include "display/pdfview.h"
#include "display/scribbleview.h"
#include "export/lessonexporter.h"
#include "instruments/instrumentlayer.h"
#include "media/mediaviewer.h"
#include "presentation/presentationview.h"
#include "shell/focuskeeper.h"
#include "shell/keyboardshortcuts.h"
#include "shell/openbookdocument.h"
#include "shell/recoverykeeper.h"
#include "shell/savingnotice.h"
#include "toolbars/colortoolbar.h"
#include "toolbars/contentstoolbar.h"
#include "toolbars/instrumentstoolbar.h"
#include "toolbars/shapetoolbar.h"
#include "toolbars/thicknesstoolbar.h"
#include "toolbars/toolbar.h"
#include "tools/calculator.h"
#include "tools/countdowntimer.h"
#include "tools/keypad.h"
#include "tools/notelabel.h"
#include "tools/tocwidget.h"

#include <QCloseEvent>
#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

// The views' annotation files, each with its recovery file beside it.
const QString PdfFile = QStringLiteral("./user/pdf.ini");
const QString ScribbleFile = QStringLiteral("./user/scribble.ini");
const QString PresentationFile = QStringLiteral("./user/presentation.ini");

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    const QString bookFailure = openBookDocument();
    // The views' drawings are read ahead on workers while the window and the book are built.
    if (PdfDocument::instance().isLoaded()) {
        IniPrefetch::start({PdfFile, ScribbleFile, PresentationFile});
    }

    toolBar = new ToolBar(this);
    colorToolBar = new ColorToolBar(this);
    contentsToolBar = new ContentsToolBar(this);
    shapeToolBar = new ShapeToolBar(this);
    thicknessToolBar = new ThicknessToolBar(this);
    instrumentsToolBar = new InstrumentsToolBar(this);
    secondaryBars = {{
        {toolBar->shapeButton, shapeToolBar},
        {toolBar->colorButton, colorToolBar},
        {toolBar->widthButton, thicknessToolBar},
        {toolBar->multimediaButton, contentsToolBar},
        {toolBar->instrumentsButton, instrumentsToolBar},
    }};
    tocWidget = new TocWidget(this);
    countDownTimer = new CountDownTimer(this);
    // Both register themselves as the single instance that the items and views reach.
    new AnswerBox(this);
    new Toolbox(this);
    pdfView = new PdfView(this);
    presentationView = new PresentationView(this);
    scribbleView = new ScribbleView(this);
    instrumentLayer = new InstrumentLayer(this);
    for (View *view : {static_cast<View *>(pdfView), static_cast<View *>(presentationView),
                       static_cast<View *>(scribbleView)}) {
        instrumentLayer->attach(view);
    }
    if (!bookFailure.isEmpty()) {
        showBookFailure(pdfView, bookFailure);
    }
    recoveryKeeper = new RecoveryKeeper(
        {{pdfView, PdfFile}, {scribbleView, ScribbleFile}, {presentationView, PresentationFile}},
        this);
    // The page's number in a corner of the book and of the slides (the board follows the book).
    new PageIndicator(pdfView);
    new PageIndicator(presentationView);

    stackedWidget = new QStackedWidget;
    stackedWidget->addWidget(pdfView);
    stackedWidget->addWidget(presentationView);
    stackedWidget->addWidget(scribbleView);

    auto *layout = new QVBoxLayout;
    layout->addWidget(stackedWidget, 1);
    layout->addWidget(toolBar, 0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *central = new QWidget(this);
    central->setLayout(layout);
    setCentralWidget(central);

    connectActions();
    connectSecondaryBars();
    connectViews();
    new KeyboardShortcuts(this);
    new FocusKeeper(this, countDownTimer);

    QTimer::singleShot(100, this, &MainWindow::prepareBook);
    QTimer::singleShot(200, this, &MainWindow::showStartDialogs);
}

void MainWindow::prepareBook()
{
    if (bookPrepared) {
        return;
    }
    bookPrepared = true;
    // The fit zooms need the book view's size: a window not yet shown has its layouts run now, at
    // its size, from the window down to the views.
    for (QWidget *widget : {static_cast<QWidget *>(this), centralWidget(),
                            static_cast<QWidget *>(stackedWidget)}) {
        if (QLayout *layout = widget->layout()) {
            layout->setGeometry(widget->rect());
        }
    }
    pdfView->loadPages();
    // The scenes' own queued work (polishing and indexing their items) runs now too, not in the
    // first moments after the splash closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void MainWindow::connectViews()
{
    connect(toolBar->centerButton, &QToolButton::clicked, this, &MainWindow::showBook);
    connect(toolBar->scribbleButton, &QToolButton::clicked, this, &MainWindow::showBoard);
    connect(pdfView, &View::pageChanged, scribbleView, &ScribbleView::goToPage);
    connect(pdfView, &View::questionChanged, this, &MainWindow::showQuestion);
    connect(presentationView, &View::pageChanged, pdfView, &PdfView::goToPage);
    // Every way back to the book (centre button, keypad, table of contents, ...) brings the buttons
    // back that the board or a slide took away.
    connect(stackedWidget, &QStackedWidget::currentChanged, this, [this] {
        if (stackedWidget->currentWidget() == pdfView) {
            setBookButtonsEnabled(true);
        }
    });
}

void MainWindow::showBook()
{
    closeSecondaryBars();
    stackedWidget->setCurrentWidget(pdfView);
    setBookButtonsEnabled(true);
}

void MainWindow::showBoard()
{
    closeSecondaryBars();
    stackedWidget->setCurrentWidget(scribbleView);
    setBookButtonsEnabled(false);
}

void MainWindow::showQuestion(int slide)
{
    presentationView->goToPage(slide);
    stackedWidget->setCurrentWidget(presentationView);
    toolBar->multimediaButton->setEnabled(false);
}

void MainWindow::setBookButtonsEnabled(bool enabled)
{
    for (QToolButton *button :
         {toolBar->leftPreviousButton, toolBar->leftNextButton, toolBar->rightPreviousButton,
          toolBar->rightNextButton, toolBar->zoomInButton, toolBar->zoomOutButton,
          toolBar->multimediaButton}) {
        button->setEnabled(enabled);
    }
}

void MainWindow::showTableOfContents()
{
    closeSecondaryBars();
    tocWidget->exec();
}

void MainWindow::showStartDialogs()
{
    // A question about an earlier lesson comes first, when there is one; only then the table of
    // contents, and only when the book has entries: an empty one would be a blank dialog to close.
    // Drawings that could not be read are told once, when their file's copy was kept.
    if (pdfView->keptDamagedCopy || scribbleView->keptDamagedCopy
        || presentationView->keptDamagedCopy) {
        NoteLabel::showOver(pdfView, tr("Bazı çizimler okunamadı; eski dosya user/ klasöründe "
                                        "saklandı."));
    }
    recoveryKeeper->offerRestore(this, [this] {
        if (tocWidget->tabWidget->count() > 0) {
            tocWidget->show();
        }
    });
}

void MainWindow::showCalculator()
{
    closeSecondaryBars();
    Calculator calculator(nullptr);
    calculator.exec();
}

void MainWindow::startCountDown()
{
    closeSecondaryBars();
    if (countDownTimer->isVisible()) {
        countDownTimer->close();
    }
    Keypad keypad(nullptr);
    if (keypad.exec() != QDialog::Accepted) {
        return;
    }
    countDownTimer->startCountdown(keypad.number());
    countDownTimer->show();
}

void MainWindow::goToPageWithKeypad()
{
    closeSecondaryBars();
    Keypad keypad(nullptr);
    if (keypad.exec() != QDialog::Accepted) {
        return;
    }
    // Teachers type the number printed on the page; a book whose pages carry such labels is sent to
    // the labelled page, any other to the PDF's page of that number.
    const int typed = keypad.number();
    const PdfDocument &document = PdfDocument::instance();
    int index = document.pageIndexOfLabel(QString::number(typed));
    if (index < 0) {
        index = typed - 1;
    }
    showBookPage(index);
    // The book view ignores a page it does not have; say why nothing moved.
    const int pages = document.pageCount();
    if (pages > 0 && index >= pages) {
        NoteLabel::showOver(pdfView, tr("Kitapta %1 sayfa var.").arg(pages));
    }
}

void MainWindow::showBookPage(int pageIndex)
{
    pdfView->goToPage(pageIndex);
    stackedWidget->setCurrentWidget(pdfView);
}

View *MainWindow::currentView() const
{
    return static_cast<View *>(stackedWidget->currentWidget());
}

void MainWindow::closeSecondaryBars()
{
    for (const SecondaryBar &secondary : secondaryBars) {
        secondary.button->setChecked(false);
    }
}

void MainWindow::connectActions()
{
    for (QToolButton *button : {toolBar->leftPreviousButton, toolBar->rightPreviousButton}) {
        connect(button, &QToolButton::clicked, this, &MainWindow::showPreviousPage);
    }
    for (QToolButton *button : {toolBar->leftNextButton, toolBar->rightNextButton}) {
        connect(button, &QToolButton::clicked, this, &MainWindow::showNextPage);
    }
    connect(toolBar->zoomInButton, &QToolButton::clicked, this, &MainWindow::zoomInCurrentView);
    connect(toolBar->zoomOutButton, &QToolButton::clicked, this, &MainWindow::zoomOutCurrentView);
    connect(toolBar->undoButton, &QToolButton::clicked, this, &MainWindow::undoCurrentView);
    connect(toolBar->redoButton, &QToolButton::clicked, this, &MainWindow::redoCurrentView);
    connect(toolBar->eraserButton, &QToolButton::clicked, this, &MainWindow::selectEraser);
    connect(toolBar->clearAllButton, &QToolButton::clicked, this, &MainWindow::clearCurrentPage);

    const std::initializer_list<std::pair<QToolButton *, int>> tools = {
        {toolBar->arrowButton, Tool::Arrow},
        {toolBar->handButton, Tool::Hand},
        {toolBar->highlightButton, Tool::Highlight},
        {toolBar->drawButton, Tool::Draw},
        {toolBar->lineButton, Tool::Line},
        {shapeToolBar->rectangleButton, Tool::Rectangle},
        {shapeToolBar->ellipseButton, Tool::Ellipse},
        {shapeToolBar->triangleButton, Tool::Triangle},
        {contentsToolBar->curtainButton, Tool::Curtain},
        {contentsToolBar->fileButton, Tool::File},
        {contentsToolBar->imageButton, Tool::Image},
        {contentsToolBar->audioButton, Tool::Audio},
        {contentsToolBar->videoButton, Tool::Video},
        {contentsToolBar->youtubeButton, Tool::Youtube},
        {contentsToolBar->urlButton, Tool::Url},
    };
    for (const auto &[button, tool] : tools) {
        const int chosen = tool;
        connect(button, &QToolButton::clicked, this, [this, chosen] { selectTool(chosen); });
    }

    const std::initializer_list<std::pair<QToolButton *, int>> widths = {
        {thicknessToolBar->width1Button, 3}, {thicknessToolBar->width2Button, 4},
        {thicknessToolBar->width3Button, 5}, {thicknessToolBar->width4Button, 6},
        {thicknessToolBar->width5Button, 7}, {thicknessToolBar->width6Button, 8},
    };
    for (const auto &[button, width] : widths) {
        const int chosen = width;
        connect(button, &QToolButton::clicked, this, [this, chosen] { selectPenWidth(chosen); });
    }

    const std::initializer_list<std::pair<QToolButton *, QColor>> colors = {
        {colorToolBar->blackButton, Qt::black},   {colorToolBar->redButton, Qt::red},
        {colorToolBar->greenButton, Qt::green},   {colorToolBar->blueButton, Qt::blue},
        {colorToolBar->yellowButton, Qt::yellow},
    };
    for (const auto &[button, color] : colors) {
        const QColor chosen = color;
        connect(button, &QToolButton::clicked, this, [this, chosen] { selectPenColor(chosen); });
    }

    const std::initializer_list<std::pair<QToolButton *, Instrument::Kind>> instruments = {
        {instrumentsToolBar->rulerButton, Instrument::Ruler},
        {instrumentsToolBar->setSquare45Button, Instrument::SetSquare45},
        {instrumentsToolBar->setSquare60Button, Instrument::SetSquare60},
        {instrumentsToolBar->protractorButton, Instrument::Protractor},
        {instrumentsToolBar->compassButton, Instrument::Compass},
    };
    for (const auto &[button, kind] : instruments) {
        const Instrument::Kind chosen = kind;
        connect(button, &QToolButton::clicked, this, [this, chosen] {
            closeSecondaryBars();
            instrumentLayer->toggle(chosen, currentView());
        });
    }

    connect(toolBar->minimizeButton, &QToolButton::clicked, this, &MainWindow::showMinimized);
    connect(toolBar->exitButton, &QToolButton::clicked, this, &MainWindow::close);

    connect(toolBar->tocButton, &QToolButton::clicked, this, &MainWindow::showTableOfContents);
    connect(tocWidget, &TocWidget::numberActivated, this, &MainWindow::showBookPage);
    connect(toolBar->calcButton, &QToolButton::clicked, this, &MainWindow::showCalculator);
    connect(toolBar->exportButton, &QToolButton::clicked, this, [this] {
        closeSecondaryBars();
        LessonExporter::run(this, pdfView, scribbleView, presentationView);
    });
    connect(toolBar->countDownTimerButton, &QToolButton::clicked, this,
            &MainWindow::startCountDown);
    connect(toolBar->goToPageButton, &QToolButton::clicked, this,
            &MainWindow::goToPageWithKeypad);
}

void MainWindow::connectSecondaryBars()
{
    for (const SecondaryBar &secondary : secondaryBars) {
        QToolButton *toggle = secondary.button;
        QWidget *bar = secondary.bar;
        connect(toggle, &QToolButton::toggled, this,
                [this, toggle, bar](bool checked) { toggleSecondaryBar(toggle, bar, checked); });
    }
}

void MainWindow::toggleSecondaryBar(QToolButton *button, QWidget *bar, bool checked)
{
    // The window fills the screen from its origin and the tool bar spans it from the left edge, so
    // positions inside the tool bar serve directly as screen positions of the floating bar.
    int x = button->geometry().left();
    if (bar == contentsToolBar) {
        x -= ScreenScale::px(150);
    }
    bar->move(x, stackedWidget->height() - ScreenScale::px(70));

    for (const SecondaryBar &other : secondaryBars) {
        if (other.bar != bar) {
            other.bar->hide();
        }
    }
    for (const SecondaryBar &other : secondaryBars) {
        if (other.button != button) {
            const QSignalBlocker blocker(other.button);
            other.button->setChecked(false);
        }
    }
    // Above the views, which the window made after the bars.
    bar->raise();
    bar->setVisible(checked);
}

void MainWindow::showEvent(QShowEvent *event)
{
    for (const SecondaryBar &secondary : secondaryBars) {
        const QSignalBlocker blocker(secondary.button);
        secondary.button->setChecked(false);
    }
    for (const SecondaryBar &secondary : secondaryBars) {
        secondary.bar->hide();
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!pdfView->hasUnsavedChanges() && !scribbleView->hasUnsavedChanges()
        && !presentationView->hasUnsavedChanges()) {
        recoveryKeeper->discard();
        QMainWindow::closeEvent(event);
        return;
    }

    // Cancel returns to the lesson: closing must never throw drawings away unasked.
    QMessageBox question(QMessageBox::Warning, QString(),
                         tr("Yapılan değişiklikler kaydedilsin mi?"),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.button(QMessageBox::Save)->setText(tr("Kaydet"));
    question.button(QMessageBox::Discard)->setText(tr("Kaydetme"));
    question.button(QMessageBox::Cancel)->setText(tr("İptal"));
    makeButtonsFingerSized(&question);
    const int answer = question.exec();

    if (answer == QMessageBox::Save) {
        if (!saveAnnotations()) {
            // Closing now would lose the lesson: the window stays open, every drawing on its page.
            QMessageBox failure(QMessageBox::Critical, QString(),
                                tr("Çizimler kaydedilemedi; program açık kalıyor ve çizimleriniz "
                                   "kaybolmadı."),
                                QMessageBox::Ok, this);
            failure.button(QMessageBox::Ok)->setText(tr("Tamam"));
            makeButtonsFingerSized(&failure);
            failure.exec();
            event->ignore();
            return;
        }
    } else if (answer != QMessageBox::Discard) {
        event->ignore();
        return;
    }
    // Saved or thrown away on purpose: nothing is left to recover.
    recoveryKeeper->discard();
    QMainWindow::closeEvent(event);
}

bool MainWindow::saveAnnotations()
{
    // A busy cursor and a line say that it saves, for as long as it takes.
    const SavingNotice notice(this);
    bool saved = true;
    const std::initializer_list<std::pair<View *, QString>> files = {
        {pdfView, PdfFile},
        {scribbleView, ScribbleFile},
        {presentationView, PresentationFile},
    };
    for (const auto &[view, path] : files) {
        if (view->hasUnsavedChanges() && !view->writeAnnotations(path)) {
            qDebug().noquote() << QStringLiteral("Saving the drawings to %1 failed").arg(path);
            saved = false;
        }
    }
    return saved;
}

void MainWindow::showPreviousPage()
{
    closeSecondaryBars();
    // The page and zoom buttons act on a media viewer in front of the view.
    if (MediaViewer *viewer = MediaViewer::inFront(this)) {
        viewer->handleKey(Qt::Key_PageUp);
        return;
    }
    currentView()->previousPage();
}

void MainWindow::showNextPage()
{
    closeSecondaryBars();
    if (MediaViewer *viewer = MediaViewer::inFront(this)) {
        viewer->handleKey(Qt::Key_PageDown);
        return;
    }
    currentView()->nextPage();
}

void MainWindow::zoomInCurrentView()
{
    closeSecondaryBars();
    if (MediaViewer *viewer = MediaViewer::inFront(this)) {
        viewer->handleKey(Qt::Key_Plus);
        return;
    }
    currentView()->zoomIn();
}

void MainWindow::zoomOutCurrentView()
{
    closeSecondaryBars();
    if (MediaViewer *viewer = MediaViewer::inFront(this)) {
        viewer->handleKey(Qt::Key_Minus);
        return;
    }
    currentView()->zoomOut();
}

void MainWindow::undoCurrentView()
{
    closeSecondaryBars();
    currentView()->undo();
}

void MainWindow::redoCurrentView()
{
    closeSecondaryBars();
    currentView()->redo();
}

void MainWindow::selectEraser()
{
    selectTool(Tool::Eraser);
}

void MainWindow::clearCurrentPage()
{
    closeSecondaryBars();
    currentView()->clearAll();
}

void MainWindow::selectTool(int tool)
{
    closeSecondaryBars();
    currentView()->setTool(tool);
}

void MainWindow::selectPenWidth(int width)
{
    closeSecondaryBars();
    currentView()->setPenWidth(width);
}

void MainWindow::selectPenColor(const QColor &color)
{
    closeSecondaryBars();
    currentView()->setPenColor(color);
}
