#include "content/filebutton.h"

#include "annotation/mediakind.h"
#include "base/resourcepixmap.h"

#include <QDesktopServices>
#include <QGraphicsSceneMouseEvent>
#include <QPixmap>

FileButton::FileButton(int kind, const QUrl &linkUrl) : linkUrl(linkUrl)
{
    setPixmap(iconFor(kind));
    setZValue(ItemZValue);
}

int FileButton::type() const
{
    return Type;
}

QPixmap FileButton::iconFor(int kind)
{
    const QString path = Media::iconPath(kind, 24);
    return path.isEmpty() ? QPixmap() : resourcePixmap(path);
}

void FileButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    QDesktopServices::openUrl(linkUrl);
}
