#include "toolbars/thicknesstoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QHBoxLayout>
#include <QToolButton>

ThicknessToolBar::ThicknessToolBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      width1Button(createToolButton(QStringLiteral("width1"))),
      width2Button(createToolButton(QStringLiteral("width2"))),
      width3Button(createToolButton(QStringLiteral("width3"))),
      width4Button(createToolButton(QStringLiteral("width4"))),
      width5Button(createToolButton(QStringLiteral("width5"))),
      width6Button(createToolButton(QStringLiteral("width6")))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setStyleSheet(QStringLiteral("background-color: rgba( 255, 255, 255, 0% );"));

    auto *layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(width1Button);
    layout->addWidget(width2Button);
    layout->addWidget(width3Button);
    layout->addWidget(width4Button);
    layout->addWidget(width5Button);
    layout->addWidget(width6Button);
    layout->addStretch(1);
}
