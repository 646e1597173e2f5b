/*
 * Builds the main bar in one pass: the buttons are created without a parent, some are made
 * checkable, and a horizontal layout then adopts them all. Paging buttons stand at both ends, with
 * the other tools grouped between two stretches. No state is kept beyond the button pointers, and
 * no click is handled here.
 */
#include "toolbars/toolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QHBoxLayout>
#include <QToolButton>

ToolBar::ToolBar(QWidget *parent)
    : QWidget(parent),
      leftPreviousButton(createToolButton(QStringLiteral("previous"))),
      leftNextButton(createToolButton(QStringLiteral("next"))),
      rightPreviousButton(createToolButton(QStringLiteral("previous"))),
      rightNextButton(createToolButton(QStringLiteral("next"))),
      tocButton(createToolButton(QStringLiteral("toc"))),
      centerButton(createToolButton(QStringLiteral("center"))),
      scribbleButton(createToolButton(QStringLiteral("scribble"))),
      zoomInButton(createToolButton(QStringLiteral("zoomin"))),
      zoomOutButton(createToolButton(QStringLiteral("zoomout"))),
      goToPageButton(createToolButton(QStringLiteral("gotopage"))),
      undoButton(createToolButton(QStringLiteral("undo"))),
      redoButton(createToolButton(QStringLiteral("redo"))),
      eraserButton(createToolButton(QStringLiteral("eraser"))),
      clearAllButton(createToolButton(QStringLiteral("clearall"))),
      arrowButton(createToolButton(QStringLiteral("arrow"))),
      handButton(createToolButton(QStringLiteral("hand"))),
      highlightButton(createToolButton(QStringLiteral("highlight"))),
      drawButton(createToolButton(QStringLiteral("draw"))),
      lineButton(createToolButton(QStringLiteral("line"))),
      shapeButton(createToolButton(QStringLiteral("shape"))),
      instrumentsButton(createToolButton(QStringLiteral("instruments"))),
      multimediaButton(createToolButton(QStringLiteral("multimedia"))),
      colorButton(createToolButton(QStringLiteral("color"))),
      widthButton(createToolButton(QStringLiteral("width"))),
      calcButton(createToolButton(QStringLiteral("calc"))),
      exportButton(createToolButton(QStringLiteral("export"))),
      countDownTimerButton(createToolButton(QStringLiteral("countdowntimer"))),
      minimizeButton(createToolButton(QStringLiteral("minimize"))),
      exitButton(createToolButton(QStringLiteral("exit")))
{
    // These five can stay pressed, so their checked state can show whether something is open. A
    // click flips that state by itself, so code that closes a bar in another way has to uncheck
    // its button as well.
    shapeButton->setCheckable(true);
    instrumentsButton->setCheckable(true);
    widthButton->setCheckable(true);
    colorButton->setCheckable(true);
    multimediaButton->setCheckable(true);

    // Passing this installs the layout on the bar, so each addWidget() below also makes the bar
    // the parent and owner of the button.
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(leftPreviousButton);
    layout->addWidget(leftNextButton);
    layout->addStretch(1);
    // This list alone sets the order on screen, which differs from the order of the members. A
    // button left out of it would have no parent and would not appear on the bar.
    for (QToolButton *button :
         {tocButton,     scribbleButton, goToPageButton, handButton,           zoomInButton,
          zoomOutButton, undoButton,     redoButton,     clearAllButton,       eraserButton,
          drawButton,    centerButton,   arrowButton,    lineButton,           highlightButton,
          colorButton,   widthButton,    shapeButton,    instrumentsButton,    countDownTimerButton,
          multimediaButton, calcButton,  exportButton,   minimizeButton,       exitButton}) {
        layout->addWidget(button);
    }
    // With the stretch before the group, this one shares the spare width equally and pushes the
    // paging pairs out to the two ends.
    layout->addStretch(1);
    layout->addWidget(rightPreviousButton);
    layout->addWidget(rightNextButton);
    layout->setContentsMargins(0, 0, 0, 0);
}
