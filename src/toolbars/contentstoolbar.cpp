#include "toolbars/contentstoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QHBoxLayout>
#include <QToolButton>

ContentsToolBar::ContentsToolBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      curtainButton(createToolButton(QStringLiteral("curtain"))),
      fileButton(createToolButton(QStringLiteral("file"))),
      imageButton(createToolButton(QStringLiteral("image"))),
      audioButton(createToolButton(QStringLiteral("audio"))),
      videoButton(createToolButton(QStringLiteral("video"))),
      youtubeButton(createToolButton(QStringLiteral("youtube"))),
      urlButton(createToolButton(QStringLiteral("url")))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setStyleSheet(QStringLiteral("background-color: rgba( 255, 255, 255, 0% );"));

    auto *layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(curtainButton);
    layout->addWidget(fileButton);
    layout->addWidget(imageButton);
    layout->addWidget(audioButton);
    layout->addWidget(videoButton);
    layout->addWidget(youtubeButton);
    layout->addWidget(urlButton);
    layout->addStretch(1);
}
