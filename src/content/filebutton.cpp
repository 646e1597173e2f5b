#include "content/filebutton.h"

#include "annotation/mediakind.h"
#include "base/resourcepixmap.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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
    return path.isEmpty() ? QPixmap() : screenPixmap(path);
}

void FileButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    openLink(linkUrl);
}

bool FileButton::mayOpen(const QUrl &url)
{
    if (url.isLocalFile()) {
        // The book may only show its own files: resolve the path as the system would (a missing
        // file by its cleaned path, since it cannot hide behind a link) and keep it under data/.
        const QFileInfo dataFolder(QDir::current().absoluteFilePath(QStringLiteral("data")));
        const QString data = dataFolder.exists() ? dataFolder.canonicalFilePath()
                                                 : QDir::cleanPath(dataFolder.absoluteFilePath());
        const QFileInfo target(url.toLocalFile());
        const QString path = target.exists() ? target.canonicalFilePath()
                                             : QDir::cleanPath(target.absoluteFilePath());
        if (path.startsWith(data + QLatin1Char('/'))) {
            return true;
        }
        qDebug().noquote() << QStringLiteral("Refused a book link outside ./data/: ")
                                  + url.toLocalFile();
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return true;
    }
    qDebug().noquote() << QStringLiteral("Refused a book link with the scheme \"%1\": ").arg(scheme)
                              + url.toDisplayString();
    return false;
}

void FileButton::openLink(const QUrl &url)
{
    if (mayOpen(url)) {
        QDesktopServices::openUrl(url);
    }
}
