#pragma once

#include "annotation/itemtypes.h"

#include <QGraphicsPixmapItem>
#include <QUrl>

// One medium linked to a question of the book: an icon chosen by its media kind that opens the
// address with the desktop's default application on a press with any button. It keeps the press, so
// nothing below it sees it. Owned by its page scene.
class FileButton : public QGraphicsPixmapItem
{
public:
    enum { Type = ItemType::FileButton };

    FileButton(int kind, const QUrl &linkUrl);

    int type() const override;

    // The 24-pixel icon of a media kind, or a null pixmap for an unknown kind.
    static QPixmap iconFor(int kind);

    QUrl linkUrl;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
