#include "toolbars/colortoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QHBoxLayout>
#include <QToolButton>

ColorToolBar::ColorToolBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      blackButton(createToolButton(QStringLiteral("black"))),
      redButton(createToolButton(QStringLiteral("red"))),
      greenButton(createToolButton(QStringLiteral("green"))),
      blueButton(createToolButton(QStringLiteral("blue"))),
      yellowButton(createToolButton(QStringLiteral("yellow")))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setStyleSheet(QStringLiteral("background-color: rgba( 255, 255, 255, 0% );"));

    auto *layout = new QHBoxLayout(this);
    layout->addStretch(1);
    // Black is declared first but laid out last.
    layout->addWidget(redButton);
    layout->addWidget(greenButton);
    layout->addWidget(blueButton);
    layout->addWidget(yellowButton);
    layout->addWidget(blackButton);
    layout->addStretch(1);
}
