/*
 * Names, writes, describes and preserves recovery files, keeping no state between calls. The note
 * that writeNote puts into a file comes back through readNote, and its Base can be compared with a
 * fresh baseOf to see whether the saved file has changed since. store replaces a file in one
 * rename, while setAside and keepCopy share one path that differs only in the file operation
 * passed to it.
 */
#include "annotation/recoveryfile.h"

#include "ini/inireader.h"
#include "ini/iniwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace Key {
const QLatin1String Group("Recovery");
const QLatin1String BaseExists("baseExists");
const QLatin1String BaseSize("baseSize");
const QLatin1String BaseModified("baseModified");
const QLatin1String Pages("pages");
} // namespace Key

// A rename is on the disk only once its folder is.
void syncFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool RecoveryFile::Base::operator==(const Base &other) const
{
    if (exists != other.exists) {
        return false;
    }
    // Two missing files are equal whatever their other fields hold; size and time count only when
    // both exist.
    return !exists || (size == other.size && modified == other.modified);
}

QString RecoveryFile::pathFor(const QString &annotationPath)
{
    return annotationPath + QStringLiteral(".recovery");
}

RecoveryFile::Base RecoveryFile::baseOf(const QString &annotationPath)
{
    const QFileInfo info(annotationPath);
    Base base;
    base.exists = info.exists();
    if (base.exists) {
        base.size = info.size();
        base.modified = info.lastModified().toMSecsSinceEpoch();
    }
    return base;
}

void RecoveryFile::writeNote(IniWriter &writer, const Base &base, const QStringList &pages)
{
    writer.beginGroup(Key::Group);
    writer.setValue(Key::BaseExists, base.exists);
    // Written even when there is no saved file, as 0 from baseOf, because readNote accepts a note
    // only if both numbers parse.
    writer.setValue(Key::BaseSize, base.size);
    writer.setValue(Key::BaseModified, base.modified);
    writer.setValue(Key::Pages, pages);
    writer.endGroup();
}

bool RecoveryFile::readNote(IniReader &reader, Base *base, QStringList *pages)
{
    if (!reader.childGroups().contains(Key::Group)) {
        return false;
    }
    reader.beginGroup(Key::Group);
    bool sizeOk = false;
    bool modifiedOk = false;
    // toBool and toStringList cannot report a missing value, so these two keys are checked by
    // presence and the numbers by their ok flags. The outputs are filled in even when the result
    // is false, so use them only after true.
    const bool complete = reader.contains(Key::BaseExists) && reader.contains(Key::Pages);
    base->exists = reader.value(Key::BaseExists).toBool();
    base->size = reader.value(Key::BaseSize).toLongLong(&sizeOk);
    base->modified = reader.value(Key::BaseModified).toLongLong(&modifiedOk);
    *pages = reader.value(Key::Pages).toStringList();
    reader.endGroup();
    return complete && sizeOk && modifiedOk;
}

bool RecoveryFile::store(const QString &path, const QByteArray &bytes, QString *reason)
{
    const auto fail = [reason](bool full) {
        if (reason) {
            *reason = full ? QCoreApplication::translate("RecoveryFile", "diskte yer kalmadı.")
                           : QCoreApplication::translate("RecoveryFile",
                                                         "user/ klasörüne yazılamıyor.");
        }
        return false;
    };
    // A full disk, a quota or a file size limit: the write or the sync tells it by errno.
    const auto noRoom = [] { return errno == ENOSPC || errno == EDQUOT || errno == EFBIG; };
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return fail(false);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(noRoom());
    }
    // Cleared so that an error left by an earlier call is not taken for a full disk below.
    errno = 0;
    // The order matters: flush hands Qt's buffer to the system, and fsync can put on the disk only
    // what has arrived there. Renaming before that could leave the final name on incomplete data
    // after a power cut.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        // Worked out before cancelWriting, whose own system calls may change errno.
        const bool full = noRoom() || file.error() == QFileDevice::ResourceError;
        file.cancelWriting();
        return fail(full);
    }
    if (!file.commit()) {
        return fail(noRoom());
    }
    syncFolder(path);
    return true;
}

namespace {

// "<path>-YYYYMMDD-HHMMSS", with a number after it when that name is taken; empty when none is free.
QString datedName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = path + QLatin1Char('-') + stamp;
    // Tries the plain stamp, then the endings -2 to -999. The loop can also stop with the last
    // name taken, hence the second check on return.
    for (int n = 2; QFileInfo::exists(kept) && n < 1000; ++n) {
        kept = path + QLatin1Char('-') + stamp + QLatin1Char('-') + QString::number(n);
    }
    return QFileInfo::exists(kept) ? QString() : kept;
}

// Renames or copies the file to its dated name; that name, or empty when it failed.
QString keptAs(const QString &path, bool (*keep)(const QString &, const QString &))
{
    const QString kept = datedName(path);
    // Both QFile::rename and QFile::copy refuse an existing target, so a name taken since the
    // check makes this fail instead of overwriting a kept file.
    if (kept.isEmpty() || !keep(path, kept)) {
        return QString();
    }
    syncFolder(kept);
    return kept;
}

} // namespace

QString RecoveryFile::setAside(const QString &path)
{
    return keptAs(path, QFile::rename);
}

QString RecoveryFile::keepCopy(const QString &path)
{
    return keptAs(path, QFile::copy);
}
