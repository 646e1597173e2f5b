/*
 * Shows a link as its kind's icon and, on a double click, resolves the stored address afresh
 * before handing it to LinkOpener, leaving url as it was.
 */
#include "annotation/fileitem.h"

#include "annotation/itemtypes.h"
#include "annotation/mediainsertion.h"
#include "base/resourcepixmap.h"
#include "media/linkopener.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QWidget>

FileItem::FileItem(int fileType, const QUrl &url) : fileType(fileType), url(url)
{
    setPixmap(iconFor(fileType));
    setZValue(ItemZValue);
}

FileItem::~FileItem() = default;

int FileItem::type() const
{
    return Type;
}

QPixmap FileItem::iconFor(int fileType)
{
    const QString path = Media::iconPath(fileType, 32);
    return path.isEmpty() ? QPixmap() : screenPixmap(path);
}

QUrl FileItem::resolvedUrl(const QUrl &url)
{
    if (!url.isLocalFile()) {
        return url;
    }
    const QFileInfo stored(url.toLocalFile());
    // A path ending in a slash has no file name; without this check the lookup below would settle
    // on the user folder itself and open that.
    if (stored.exists() || stored.fileName().isEmpty()) {
        return url;
    }
    const QFileInfo moved(QDir(MediaInsertion::userFolder()).absoluteFilePath(stored.fileName()));
    // With the file in neither place, the caller gets the stored address back, not an empty one.
    if (!moved.exists()) {
        return url;
    }
    return QUrl::fromLocalFile(moved.absoluteFilePath());
}

void FileItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    // The viewer and the notes cover the view the page is on.
    QWidget *viewport = event->widget();
    LinkOpener::open(resolvedUrl(url), LinkOpener::Source::Teacher,
                     viewport ? viewport->parentWidget() : nullptr);
}
