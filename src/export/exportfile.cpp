/*
 * Names, syncs and renames the PDF of a lesson, and words the message for a failed save. A lesson
 * has a hidden temporary name beside its final one, and moving it into place either replaces the
 * old file or looks for a free numbered name. The naming patterns here depend on each other: the
 * cleanup and the renumbering recognise only names of the form that the naming functions build.
 */
#include "export/exportfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportFile", text);
}

// Both the sync and the close must succeed. errno is read before close() can overwrite it.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        return false;
    }
    // A file system that cannot sync a folder says so with EINVAL; its data is synced regardless.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    return ::close(fd) == 0 && synced;
}

} // namespace

// The first lesson of a day has no number: 1 gives "Ders-<day>.pdf", 2 gives "Ders-<day>-2.pdf".
QString ExportFile::lessonFileName(const QDate &date, int number)
{
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    return number < 2 ? QStringLiteral("Ders-%1.pdf").arg(day)
                      : QStringLiteral("Ders-%1-%2.pdf").arg(day).arg(number);
}

// Counts from 1 on each call, so a gap left by a deleted lesson is filled first. The name is only
// free at the moment of the check; moveIntoPlace copes with one taken since.
QString ExportFile::freeLessonPath(const QString &folder, const QDate &date)
{
    const QDir dir(folder);
    for (int number = 1;; ++number) {
        const QString path = dir.filePath(lessonFileName(date, number));
        if (!QFileInfo::exists(path)) {
            return path;
        }
    }
}

// Stays in the final file's folder, because rename() cannot cross file systems. "Ders-<day>.pdf"
// becomes ".Ders-<day>.pdf.part", the form removeLeftovers looks for.
QString ExportFile::temporaryPath(const QString &finalPath)
{
    const QFileInfo info(finalPath);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".part"));
}

void ExportFile::removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    // Stricter than the wildcard below, which would also list a name such as
    // ".Ders-notes.pdf.part"; that one is kept.
    const QRegularExpression lesson(QStringLiteral("^\\.Ders-\\d{4}-\\d{2}-\\d{2}(-\\d+)?\\.pdf\\.part$"));
    // Names with a leading dot are listed only with the Hidden flag.
    const QStringList names = dir.entryList({QStringLiteral(".Ders-*.pdf.part")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (lesson.match(name).hasMatch()) {
            QFile::remove(dir.filePath(name));
        }
    }
}

bool ExportFile::syncFile(const QString &path)
{
    return syncPath(path, O_RDWR);
}

bool ExportFile::syncFolder(const QString &folder)
{
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

// Returns the path the file ended up under, which may differ from finalPath when replace is false,
// or an empty string on failure.
QString ExportFile::moveIntoPlace(const QString &temporary, const QString &finalPath, bool replace)
{
    if (replace) {
        // rename() replaces the old file in one step: a reader sees the old file or the new one.
        return std::rename(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(finalPath).constData())
                       == 0
                   ? finalPath
                   : QString();
    }
    // QFile::rename never replaces: a lesson written meanwhile under the name keeps it.
    QString target = finalPath;
    const QFileInfo info(finalPath);
    const QRegularExpression lesson(QStringLiteral("^Ders-(\\d{4}-\\d{2}-\\d{2})(-\\d+)?\\.pdf$"));
    const QRegularExpressionMatch match = lesson.match(info.fileName());
    // Only a lesson name yields a valid date. Any other name cannot be renumbered, so a taken
    // target ends the attempt below.
    const QDate date = match.hasMatch()
                           ? QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"))
                           : QDate();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (QFile::rename(temporary, target)) {
            return target;
        }
        // If the target does not exist, the rename failed for another reason and a new name would
        // not help.
        if (!QFileInfo::exists(target) || !date.isValid()) {
            return QString();
        }
        // With the plain name and "-2" both taken, the next try is "-3". The bound on attempts
        // keeps the loop finite.
        target = freeLessonPath(info.absolutePath(), date);
    }
    return QString();
}

// Checks run from the most specific cause to the least, and the first match gives the message.
QString ExportFile::failureReason(const QString &folder, qint64 bytesNeeded)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        return tr("Klasör artık yok (USB bellek çıkarılmış olabilir); ders kaydedilmedi.");
    }
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReadOnly()) {
        return tr("Klasör salt okunur; ders kaydedilmedi.");
    }
    // Asks for 64 KiB beyond the bytes needed. A negative count means the free space is unknown
    // and proves nothing.
    if (storage.isValid() && storage.bytesAvailable() >= 0
        && storage.bytesAvailable() < bytesNeeded + 65536) {
        return tr("Diskte yeterli yer yok; ders kaydedilmedi.");
    }
    if (!info.isWritable()) {
        return tr("Klasöre yazılamıyor; ders kaydedilmedi.");
    }
    return tr("Dosya yazılamadı (disk dolu ya da USB bellek çıkarılmış olabilir); ders "
              "kaydedilmedi.");
}
