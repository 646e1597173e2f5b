/*
 * Checks what a path names before its contents are used, then reads it within limits. The checks
 * build on each other: refusal() judges the name, readAll() repeats the type check on the open
 * descriptor, and readImage() decodes only bytes that readAll() returned. insideData() stands
 * apart and judges where a path lies, not what is there. Failures come back as a Turkish sentence,
 * either as the return value or through an optional reason pointer.
 */
#include "base/outsidefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OutsideFile", text);
}

void say(QString *reason, const QString &text)
{
    // Callers may pass no reason, as the default arguments do; the failure then shows only in the
    // return value.
    if (reason) {
        *reason = text;
    }
}

} // namespace

namespace OutsideFile {

QString refusal(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty()) {
        return tr("dosya adı boş.");
    }
    // stat() follows a symbolic link to what it names, which is what an open would reach.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return tr("“%1” dosyası yok.").arg(name);
    }
    // Tested before the regular-file check, which a folder would also fail, so that a folder gets
    // its own message and is not called a device or a pipe.
    if (S_ISDIR(status.st_mode)) {
        return tr("“%1” bir klasör, dosya değil.").arg(name);
    }
    if (!S_ISREG(status.st_mode)) {
        return tr("“%1” sıradan bir dosya değil (bir aygıt ya da boru).").arg(name);
    }
    if (!QFileInfo(path).isReadable()) {
        return tr("“%1” dosyası okunamıyor.").arg(name);
    }
    // An empty string is the answer for "nothing against it", so callers test isEmpty() and not a
    // flag.
    return QString();
}

QString openRefusal(const QString &path)
{
    const QString refused = refusal(path);
    if (!refused.isEmpty()) {
        return refused;
    }
    const QString name = QFileInfo(path).fileName();
    // O_NONBLOCK lets the open of a FIFO return at once even when nobody writes to it, and
    // O_CLOEXEC keeps the descriptor from passing to a program started by exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return tr("“%1” dosyası açılamıyor.").arg(name);
    }
    struct stat status;
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular ? QString()
                   : tr("“%1” sıradan bir dosya değil (bir aygıt ya da boru).").arg(name);
}

QString insideData(const QString &name, QString *reason)
{
    const QString path = QStringLiteral("./data/%1").arg(name);
    // canonicalFilePath() is empty for a file that does not exist, so a missing one only has its
    // "." and ".." removed from the text, and its place can still be judged.
    const auto resolved = [](const QFileInfo &info) {
        return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    };
    const QString folder =
        resolved(QFileInfo(QDir::current().absoluteFilePath(QStringLiteral("data"))));
    // The slash belongs to the test: with the folder /book/data, the name "../data2/a.pdf"
    // resolves to /book/data2/a.pdf, which starts with the folder's text but not with
    // "/book/data/". An empty name resolves to the folder itself and is refused the same way.
    if (resolved(QFileInfo(path)).startsWith(folder + QLatin1Char('/'))) {
        // The path goes back as it was put together, relative to the working directory, not in its
        // resolved form.
        return path;
    }
    say(reason,
        tr("“%1” data klasörünün dışında; kitabın dosyaları data/ içinde olmalı.").arg(name));
    return QString();
}

bool readAll(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *reason)
{
    const QString refused = refusal(path);
    if (!refused.isEmpty()) {
        say(reason, refused);
        return false;
    }
    // Opened without blocking and asked again what it is, so that a FIFO put in its place after
    // the look at its name cannot hold the program in open().
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    // The order matters: fstat() runs only on a valid descriptor, and status is read only after
    // fstat() has filled it.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        say(reason, tr("“%1” dosyası açılamıyor.").arg(QFileInfo(path).fileName()));
        return false;
    }
    QFile file;
    // From a successful open on, the QFile owns the descriptor and closes it on each return below;
    // when the open fails, this function closes it itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        say(reason, tr("“%1” dosyası açılamıyor.").arg(QFileInfo(path).fileName()));
        return false;
    }
    // Refused by its size first, so a file that is plainly too big costs no memory.
    if (file.size() > maxBytes) {
        say(reason, tr("“%1” dosyası çok büyük (en çok %2 MB).")
                        .arg(QFileInfo(path).fileName())
                        .arg(maxBytes / (1024 * 1024)));
        return false;
    }
    // Read one byte past the limit, so a file that grew since its size was read is caught too.
    QByteArray data = file.read(maxBytes + 1);
    // With a limit of 100 bytes, a file that has grown to 150 yields 101 here and is refused,
    // while one of exactly 100 passes. *bytes is set only after this test, so a failure leaves the
    // caller's array as it was.
    if (data.size() > maxBytes) {
        say(reason, tr("“%1” dosyası çok büyük (en çok %2 MB).")
                        .arg(QFileInfo(path).fileName())
                        .arg(maxBytes / (1024 * 1024)));
        return false;
    }
    *bytes = std::move(data);
    return true;
}

QImage readImage(const QString &path, qint64 maxBytes, const QSize &maxPixels, QString *reason,
                 const QSize &scaledTo)
{
    QByteArray data;
    if (!readAll(path, maxBytes, &data, reason)) {
        return QImage();
    }
    const QString name = QFileInfo(path).fileName();
    // The buffer reads from data without copying it, so data has to outlive both the buffer and
    // the reader.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A format whose handler cannot tell the size before decoding is refused here too, since the
    // limit below could not be checked for it.
    if (!reader.canRead() || !size.isValid()) {
        say(reason, tr("“%1” bir resim dosyası değil ya da bozuk.").arg(name));
        return QImage();
    }
    // The limit applies to the picture's own size, before scaledTo is considered, and one side
    // over it is enough to refuse.
    if (size.width() > maxPixels.width() || size.height() > maxPixels.height()) {
        say(reason, tr("“%1” resmi çok büyük (%2 × %3 piksel; en çok %4 × %5).")
                        .arg(name)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(maxPixels.width())
                        .arg(maxPixels.height()));
        return QImage();
    }
    if (scaledTo.isValid()
        && (size.width() > scaledTo.width() || size.height() > scaledTo.height())) {
        // Only ever shrinks: 4000 × 3000 with scaledTo 1000 × 1000 is decoded at 1000 × 750, while
        // a picture that already fits keeps its size.
        reader.setScaledSize(size.scaled(scaledTo, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    // A good header does not promise good pixel data, so the decoding can still fail here.
    if (image.isNull()) {
        say(reason, tr("“%1” resmi okunamadı: dosya bozuk.").arg(name));
    }
    return image;
}

} // namespace OutsideFile
