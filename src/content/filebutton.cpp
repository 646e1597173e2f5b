#include "content/filebutton.h"

#include "annotation/mediakind.h"
#include "shell/resourcepixmap.h"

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
    static const char *const icons[Media::Count] = {
        ":/images/file_24.png",  ":/images/image_24.png",   ":/images/audio_24.png",
        ":/images/video_24.png", ":/images/youtube_24.png", ":/images/url_24.png"};
    if (kind < 0 || kind >= Media::Count) {
        return QPixmap();
    }
    return resourcePixmap(QLatin1String(icons[kind]));
}

void FileButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    QDesktopServices::openUrl(linkUrl);
}
