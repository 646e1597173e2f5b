/*
 * Creates the shape buttons and gives them to the shared set-up, which adopts them, sizes the bar
 * to them and hides it.
 */
#include "toolbars/shapetoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QToolButton>

ShapeToolBar::ShapeToolBar(QWidget *parent)
    : QWidget(parent, SecondaryBarFlags),
      rectangleButton(createToolButton(QStringLiteral("rectangle"))),
      triangleButton(createToolButton(QStringLiteral("triangle"))),
      ellipseButton(createToolButton(QStringLiteral("ellipse")))
{
    setUpSecondaryBar(this, {rectangleButton, triangleButton, ellipseButton});
}
