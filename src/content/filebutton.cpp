/*
 * Shows the icon of a medium and passes a press on it to LinkOpener, marked as a link of the book.
 */
#include "content/filebutton.h"

#include "annotation/mediakind.h"
#include "base/resourcepixmap.h"
#include "media/linkopener.h"

#include <QGraphicsSceneMouseEvent>
#include <QPixmap>
#include <QWidget>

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
    // An empty path gives a null pixmap without a call to screenPixmap.
    return path.isEmpty() ? QPixmap() : screenPixmap(path);
}

void FileButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    // The viewer and the notes cover the view the page is on.
    QWidget *viewport = event->widget();
    // The event's widget is the view's viewport, so its parent is the view; without a widget, null
    // is passed.
    openLink(linkUrl, viewport ? viewport->parentWidget() : nullptr);
}

bool FileButton::mayOpen(const QUrl &url)
{
    return LinkOpener::mayOpen(url, LinkOpener::Source::Book);
}

void FileButton::openLink(const QUrl &url, QWidget *over)
{
    LinkOpener::open(url, LinkOpener::Source::Book, over);
}
