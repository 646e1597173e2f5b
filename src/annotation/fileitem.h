#pragma once

#include "annotation/itemtypes.h"
#include "annotation/mediakind.h"

#include <QGraphicsPixmapItem>
#include <QUrl>

// The teacher's link to a medium: an icon whose top-left corner sits where the teacher pressed, opening
// a copied file in ./user/ or a web address on a double click, under the rules of the book's links.
class FileItem : public QGraphicsPixmapItem
{
public:
    enum { Type = ItemType::FileLink };

    FileItem(int fileType, const QUrl &url);
    ~FileItem() override;

    int type() const override;

    // The icon of a media kind for the teacher's links, or a null pixmap for an unknown kind.
    static QPixmap iconFor(int fileType);

    // What a link opens. A local file that no longer exists where it was stored (the book folder was
    // carried to another computer or mounted elsewhere) is looked for under the same name in the current
    // ./user/ folder; web addresses and files that exist are opened as they are.
    static QUrl resolvedUrl(const QUrl &url);

    int fileType;
    QUrl url;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
};
