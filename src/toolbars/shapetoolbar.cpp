#include "toolbars/shapetoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QHBoxLayout>
#include <QToolButton>

ShapeToolBar::ShapeToolBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      rectangleButton(createToolButton(QStringLiteral("rectangle"))),
      triangleButton(createToolButton(QStringLiteral("triangle"))),
      ellipseButton(createToolButton(QStringLiteral("ellipse")))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setStyleSheet(QStringLiteral("background-color: rgba( 255, 255, 255, 0% );"));

    auto *layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(rectangleButton);
    layout->addWidget(triangleButton);
    layout->addWidget(ellipseButton);
    layout->addStretch(1);
}
