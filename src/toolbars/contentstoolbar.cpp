/*
 * Creates the buttons from their icon names and hands them to the shared set-up, which lays them
 * out in list order and leaves the bar hidden. No click is connected here; that goes through the
 * public members.
 */
#include "toolbars/contentstoolbar.h"

#include "toolbars/toolbuttonfactory.h"

#include <QToolButton>

ContentsToolBar::ContentsToolBar(QWidget *parent)
    : QWidget(parent, SecondaryBarFlags),
      curtainButton(createToolButton(QStringLiteral("curtain"))),
      fileButton(createToolButton(QStringLiteral("file"))),
      imageButton(createToolButton(QStringLiteral("image"))),
      audioButton(createToolButton(QStringLiteral("audio"))),
      videoButton(createToolButton(QStringLiteral("video"))),
      youtubeButton(createToolButton(QStringLiteral("youtube"))),
      urlButton(createToolButton(QStringLiteral("url")))
{
    setUpSecondaryBar(this, {curtainButton, fileButton, imageButton, audioButton, videoButton,
                             youtubeButton, urlButton});
}
