#include "annotation/fileitem.h"

#include "annotation/itemtypes.h"
#include "shell/resourcepixmap.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>

FileItem::FileItem(int fileType, const QUrl &url)
    : fileType(fileType),
      url(url)
{
    setPixmap(iconFor(fileType));
    setZValue(ItemZValue);
}

FileItem::~FileItem() = default;

int FileItem::type() const
{
    return ItemType::FileLink;
}

QPixmap FileItem::iconFor(int fileType)
{
    static const char *const icons[Media::Count] = {
        ":/images/file_32.png",  ":/images/image_32.png",   ":/images/audio_32.png",
        ":/images/video_32.png", ":/images/youtube_32.png", ":/images/url_32.png"};
    if (fileType < 0 || fileType >= Media::Count) {
        return QPixmap();
    }
    return resourcePixmap(QLatin1String(icons[fileType]));
}

QUrl FileItem::resolvedUrl(const QUrl &url)
{
    if (!url.isLocalFile()) {
        return url;
    }
    const QFileInfo stored(url.toLocalFile());
    if (stored.exists() || stored.fileName().isEmpty()) {
        return url;
    }
    const QFileInfo moved(QDir(QStringLiteral("./user")).absoluteFilePath(stored.fileName()));
    if (!moved.exists()) {
        return url;
    }
    return QUrl::fromLocalFile(moved.absoluteFilePath());
}

void FileItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    QDesktopServices::openUrl(resolvedUrl(url));
}
