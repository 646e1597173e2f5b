/*
 * Keeps pictures in Qt's application-wide pixmap cache, the design picture under its path and a
 * scaled one under path and size. A picture that the cache has dropped is made again on the next
 * call.
 */
#include "base/resourcepixmap.h"

#include "base/screenscale.h"

#include <QPixmapCache>
#include <QRegularExpression>

QPixmap resourcePixmap(const QString &path)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

QPixmap screenPixmap(const QString &path)
{
    const QPixmap design = resourcePixmap(path);
    if (design.isNull()) {
        return design;
    }
    const QSize wanted = ScreenScale::size(design.size());
    if (wanted == design.size()) {
        return design;
    }
    // The size is part of the key, as in "a_24.png@48x48", so another screen scale gets its own
    // entry.
    const QString key = QStringLiteral("%1@%2x%3").arg(path).arg(wanted.width()).arg(wanted.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    QPixmap source = design;
    if (wanted.width() > design.width()) {
        static const QRegularExpression sizeSuffix(QStringLiteral("_\\d+(\\.png)$"));
        QString largePath = path;
        largePath.replace(sizeSuffix, QStringLiteral("\\1"));
        const QPixmap large = resourcePixmap(largePath);
        // A path without a size suffix gives the design picture again and a missing large one has
        // width 0; both fail this test, and the design picture is scaled up instead.
        if (large.width() > design.width()) {
            source = large;
        }
    }
    pixmap = source.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
