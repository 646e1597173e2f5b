/*
 * Creates the colour buttons without a parent, then passes them to setUpSecondaryBar(), whose
 * layout makes them children of this bar and shows them in the order of the list, not of the
 * members.
 */
#include "toolbars/colortoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QToolButton>

ColorToolBar::ColorToolBar(QWidget *parent)
    : QWidget(parent, SecondaryBarFlags),
      blackButton(createToolButton(QStringLiteral("black"))),
      redButton(createToolButton(QStringLiteral("red"))),
      greenButton(createToolButton(QStringLiteral("green"))),
      blueButton(createToolButton(QStringLiteral("blue"))),
      yellowButton(createToolButton(QStringLiteral("yellow")))
{
    // Black is declared first but laid out last.
    setUpSecondaryBar(this, {redButton, greenButton, blueButton, yellowButton, blackButton});
}
