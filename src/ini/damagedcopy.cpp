/*
 * Writes the given bytes to a dated file beside path, unless a copy with the same bytes is already
 * there. It returns the path of the copy, old or new, or an empty string when path is empty or the
 * writing fails; made is true only for a new copy.
 */
#include "ini/damagedcopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <unistd.h>

static Q_LOGGING_CATEGORY(lc, "boardbook.ini", QtWarningMsg)

namespace {

bool holds(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Different sizes settle it without reading.
    if (file.size() != bytes.size() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // In blocks, so that comparing with a large copy never holds a second file in memory.
    constexpr qint64 Block = 1024 * 1024;
    for (qint64 at = 0; at < bytes.size(); at += Block) {
        const QByteArray part = file.read(Block);
        if (part.isEmpty()
            || QByteArray::fromRawData(bytes.constData() + at, part.size()) != part) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace DamagedCopy {

QString keep(const QString &path, const QByteArray &bytes, bool *made)
{
    if (made) {
        *made = false;
    }
    if (path.isEmpty()) {
        return QString();
    }
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QStringList copies = folder.entryList(
        {info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : copies) {
        // A file found damaged again with the same bytes gets no second copy.
        if (holds(folder.filePath(name), bytes)) {
            return folder.filePath(name);
        }
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = path + QStringLiteral(".damaged-") + stamp;
    // A second copy within the same second ends in "-2", and so on up to "-99".
    for (int n = 2; QFileInfo::exists(copy) && n < 100; ++n) {
        copy = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    // The bytes as they were read, not the file again: it may have changed since.
    QSaveFile file(copy);
    // If even the last name is taken, nothing is written, since commit would replace that file.
    // fsync comes before commit, so the bytes are on the disk before the copy gets its name.
    if (QFileInfo::exists(copy) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0
        || !file.commit()) {
        qCWarning(lc).noquote() << "Could not keep a copy of the damaged file" << path;
        return QString();
    }
    if (made) {
        *made = true;
    }
    qCWarning(lc).noquote() << "Kept the damaged file" << path << "as" << copy;
    return copy;
}

} // namespace DamagedCopy
