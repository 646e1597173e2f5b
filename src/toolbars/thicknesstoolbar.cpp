/*
 * Creates the width buttons from numbered icon names and lays them out in the same rising order
 * through setUpSecondaryBar(), which also takes them into the bar's widget tree and leaves the bar
 * hidden at first.
 */
#include "toolbars/thicknesstoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QToolButton>

ThicknessToolBar::ThicknessToolBar(QWidget *parent)
    : QWidget(parent, SecondaryBarFlags),
      width1Button(createToolButton(QStringLiteral("width1"))),
      width2Button(createToolButton(QStringLiteral("width2"))),
      width3Button(createToolButton(QStringLiteral("width3"))),
      width4Button(createToolButton(QStringLiteral("width4"))),
      width5Button(createToolButton(QStringLiteral("width5"))),
      width6Button(createToolButton(QStringLiteral("width6")))
{
    setUpSecondaryBar(
        this, {width1Button, width2Button, width3Button, width4Button, width5Button, width6Button});
}
