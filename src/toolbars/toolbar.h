#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// The main tool bar along the bottom of the window. It only lays out its buttons; the main window
// connects them.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent);

    QToolButton *leftPreviousButton;
    QToolButton *leftNextButton;
    QToolButton *rightPreviousButton;
    QToolButton *rightNextButton;
    QToolButton *tocButton;
    QToolButton *centerButton;
    QToolButton *scribbleButton;
    QToolButton *zoomInButton;
    QToolButton *zoomOutButton;
    QToolButton *goToPageButton;
    QToolButton *undoButton;
    QToolButton *redoButton;
    QToolButton *eraserButton;
    QToolButton *clearAllButton;
    QToolButton *arrowButton;
    QToolButton *handButton;
    QToolButton *highlightButton;
    QToolButton *drawButton;
    QToolButton *lineButton;
    QToolButton *shapeButton;
    // Opens the bar of geometry instruments.
    QToolButton *instrumentsButton;
    QToolButton *multimediaButton;
    QToolButton *colorButton;
    QToolButton *widthButton;
    QToolButton *calcButton;
    // Saves the lesson (the pages drawn on, the board, the slides) as a PDF on a USB stick.
    QToolButton *exportButton;
    QToolButton *countDownTimerButton;
    QToolButton *minimizeButton;
    QToolButton *exitButton;
};
