#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsPixmapItem>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// One medium linked to a question of the book: an icon chosen by its media kind that opens the
// address on a press with any button, in the program's own viewer or with the desktop's programs.
// It keeps the press, so nothing below it sees it. Owned by its page scene.
class FileButton : public QGraphicsPixmapItem
{
public:
    enum { Type = ItemType::FileButton };

    FileButton(int kind, const QUrl &linkUrl);

    int type() const override;

    // The 24-pixel icon of a media kind, or a null pixmap for an unknown kind.
    static QPixmap iconFor(int kind);

    // Whether a link of the book may be opened: a local file only when its path, with ".." and
    // symbolic links resolved, lies inside ./data/ or ./user/ of the working directory; an address
    // only with the scheme http or https. A refused link is logged in one line.
    static bool mayOpen(const QUrl &url);
    // Opens a link of the book when mayOpen() allows it; a link that cannot be opened is said in a
    // short note over the widget and logged.
    static void openLink(const QUrl &url, QWidget *over = nullptr);

    QUrl linkUrl;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
