#include "annotation/mediainsertion.h"

#include "base/fingerbuttons.h"
#include "base/outsidefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

MediaInsertion::FileChooser &fileChooser()
{
    static MediaInsertion::FileChooser chooser;
    return chooser;
}

MediaInsertion::AddressDialogRunner &addressDialogRunner()
{
    static MediaInsertion::AddressDialogRunner runner;
    return runner;
}

MediaInsertion::FailureNotice &failureNotice()
{
    static MediaInsertion::FailureNotice notice;
    return notice;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("MediaInsertion", text);
}

// One copy in progress, shared by the GUI thread, which shows its progress, and the worker, which
// does the reading and writing. Only plain data and atomics cross between them.
struct CopyJob
{
    QString source;
    QString temporary;
    qint64 size = 0;
    std::atomic<qint64> copied{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    // Set by the worker before finished.
    bool readFailed = false;
    bool writeFailed = false;
    // The system's error of the failed write, which tells a full disk whatever the copy's size.
    int writeErrno = 0;
    QString error;
};

bool noRoomError(int error)
{
    // A file too large for the disk (4 GB on a FAT stick) is no room for it either.
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Runs on the worker. The source is opened without blocking and only as a regular file, so that a
// FIFO put in its place never holds the worker (and with it the window) in open(). The data
// reaches the disk (fsync) before the caller renames the file, so a power cut never leaves a link
// to a half-written copy.
void runCopy(CopyJob &job)
{
    const auto failWrite = [&job](int error) {
        job.writeFailed = true;
        job.writeErrno = error;
        job.error = qt_error_string(error);
    };
    const int in =
        ::open(QFile::encodeName(job.source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (in < 0) {
        job.readFailed = true;
        job.error = qt_error_string(errno);
        job.finished = true;
        return;
    }
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        job.readFailed = true;
        job.error = QStringLiteral("not a regular file");
        job.finished = true;
        return;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    const int out = ::open(QFile::encodeName(job.temporary).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        failWrite(errno);
    } else {
        constexpr size_t chunk = 1 << 20;
        std::vector<char> buffer(chunk);
        while (!job.cancelled.load() && !job.writeFailed) {
            const ssize_t got = ::read(in, buffer.data(), chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                job.readFailed = true;
                job.error = qt_error_string(errno);
                break;
            }
            if (got == 0) {
                break;
            }
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
                if (put < 0 && errno == EINTR) {
                    continue;
                }
                if (put <= 0) {
                    failWrite(put < 0 ? errno : ENOSPC);
                    break;
                }
                done += put;
            }
            job.copied += got;
        }
        // A disk that takes the data lazily says it is full only here.
        if (!job.readFailed && !job.writeFailed && !job.cancelled.load() && ::fsync(out) != 0) {
            failWrite(errno);
        }
        ::close(out);
    }
    ::close(in);
    job.finished = true;
}

// A copy that ends sooner shows no progress at all.
constexpr int ProgressDelayMilliseconds = 500;

// Copies source to target through a temporary file beside it; true when target is complete.
// failure receives the reason in Turkish, empty when the teacher cancelled.
bool copyThroughTemporary(const QString &source, const QString &target, QWidget *over,
                          QString *failure)
{
    const QFileInfo info(source);
    const QString folder = QFileInfo(target).absolutePath();
    CopyJob job;
    job.source = source;
    job.size = info.size();
    job.temporary = folder + QStringLiteral("/.copying-%1-").arg(QCoreApplication::applicationPid())
                    + QFileInfo(target).fileName();
    // Copies cut short by a crash or a power cut of an earlier run: only one program works in a
    // book folder at a time, so no other copy can be under way.
    const QStringList leftovers =
        QDir(folder).entryList({QStringLiteral(".copying-*")}, QDir::Files | QDir::Hidden);
    for (const QString &leftover : leftovers) {
        QFile::remove(folder + QLatin1Char('/') + leftover);
    }

    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < job.size) {
        qDebug().noquote() << QStringLiteral("Copy into ./user/ failed: %1: not enough space")
                                  .arg(info.fileName());
        *failure = tr("Dosya kopyalanamadı: diskte yeterli yer yok.");
        return false;
    }

    // A dialog of its own rather than QProgressDialog, whose fixed layout clips a finger-sized
    // button. It shows only when the copy takes a while; Escape or closing it cancels too.
    QDialog progress(over);
    progress.setObjectName(QStringLiteral("copyProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&progress);
    layout->addWidget(new QLabel(tr("Dosya kopyalanıyor: %1").arg(info.fileName()), &progress));
    auto *bar = new QProgressBar(&progress);
    bar->setRange(0, 1000);
    bar->setMinimumWidth(420);
    layout->addWidget(bar);
    auto *cancel = new QPushButton(tr("İptal"), &progress);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    makeButtonsFingerSized(&progress);
    QObject::connect(cancel, &QPushButton::clicked, &progress, &QDialog::reject);
    QObject::connect(&progress, &QDialog::rejected, &progress, [&job] { job.cancelled = true; });
    QTimer::singleShot(ProgressDelayMilliseconds, &progress, [&progress, &job] {
        if (!job.finished.load() && !job.cancelled.load()) {
            progress.open();
        }
    });

    // The window keeps answering while the worker copies: this loop runs the GUI thread's events.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (job.finished.load()) {
            loop.quit();
            return;
        }
        if (job.size > 0) {
            bar->setValue(int(job.copied.load() * 1000 / job.size));
        }
    });
    std::thread worker(runCopy, std::ref(job));
    poll.start();
    loop.exec();
    worker.join();
    progress.hide();

    bool done = !job.cancelled.load() && !job.readFailed && !job.writeFailed;
    if (done && !QFile::rename(job.temporary, target)) {
        done = false;
        job.writeFailed = true;
        job.error = QStringLiteral("the copy could not be renamed into place");
    }
    if (done) {
        return true;
    }
    QFile::remove(job.temporary);
    if (job.cancelled.load()) {
        failure->clear();
        return false;
    }
    qDebug().noquote()
        << QStringLiteral("Copy into ./user/ failed: %1: %2").arg(info.fileName(), job.error);
    if (job.readFailed) {
        *failure = tr("Dosya kopyalanamadı: seçilen dosya okunamıyor.");
    } else if (noRoomError(job.writeErrno)
               || (storage.isValid()
                   && QStorageInfo(folder).bytesAvailable()
                          < qMax<qint64>(job.size - job.copied.load(), 0) + (1 << 20))) {
        *failure = tr("Dosya kopyalanamadı: diskte yeterli yer yok.");
    } else {
        *failure = tr("Dosya kopyalanamadı: user klasörüne yazılamıyor.");
    }
    return false;
}

bool sameContent(const QString &a, const QString &b)
{
    // What lies in user/ under that name may be no regular file, which is never opened.
    if (!OutsideFile::refusal(b).isEmpty()) {
        return false;
    }
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size()) {
        return false;
    }
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 chunk = 1 << 16;
    while (!first.atEnd()) {
        const QByteArray x = first.read(chunk);
        const QByteArray y = second.read(chunk);
        if (x != y || x.isEmpty()) {
            return false;
        }
    }
    return second.atEnd();
}

} // namespace

QString MediaInsertion::chooseFile(const QString &title, const QString &folder,
                                   const QString &filter)
{
    if (fileChooser()) {
        return fileChooser()(title, folder, filter);
    }
    return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

int MediaInsertion::runAddressDialog(QInputDialog &dialog)
{
    if (addressDialogRunner()) {
        return addressDialogRunner()(dialog);
    }
    return dialog.exec();
}

void MediaInsertion::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void MediaInsertion::setAddressDialogRunner(AddressDialogRunner runner)
{
    addressDialogRunner() = std::move(runner);
}

void MediaInsertion::setFailureNotice(FailureNotice notice)
{
    failureNotice() = std::move(notice);
}

void MediaInsertion::showFailure(QWidget *over, const QString &text)
{
    if (failureNotice()) {
        failureNotice()(over, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, over);
    box.button(QMessageBox::Ok)->setText(tr("Tamam"));
    makeButtonsFingerSized(&box);
    box.exec();
}

QString MediaInsertion::userFolder()
{
    return QDir::currentPath() + QStringLiteral("/user");
}

QString MediaInsertion::copyToUserFolder(const QString &chosenFile, QWidget *over)
{
    // Only a regular file is copied: a FIFO would hold the copy for ever, a device has no end.
    const QString refused = OutsideFile::openRefusal(chosenFile);
    if (!refused.isEmpty()) {
        qDebug().noquote() << QStringLiteral(
                                  "Copy into ./user/ refused: %1: not a readable regular "
                                  "file")
                                  .arg(QFileInfo(chosenFile).fileName());
        showFailure(over, tr("Dosya kopyalanamadı: %1").arg(refused));
        return QString();
    }
    const QString folder = userFolder();
    // A fresh book folder has no ./user/ yet.
    if (!QDir().mkpath(folder)) {
        qDebug().noquote() << QStringLiteral("Copy into ./user/ failed: the folder cannot be made");
        showFailure(over, tr("Dosya kopyalanamadı: user klasörü oluşturulamıyor."));
        return QString();
    }

    const QFileInfo chosen(chosenFile);
    const QString target = folder + QLatin1Char('/') + chosen.fileName();
    QString candidate = target;
    // Bounded, so that a folder full of look-alikes cannot keep the teacher waiting.
    for (int n = 2; n < 10000; ++n) {
        if (!QFileInfo::exists(candidate)) {
            QString failure;
            if (copyThroughTemporary(chosenFile, candidate, over, &failure)) {
                return candidate;
            }
            if (!failure.isEmpty()) {
                showFailure(over, failure);
            }
            return QString();
        }
        if (sameContent(chosenFile, candidate)) {
            return candidate;
        }
        const QString suffix = chosen.suffix();
        candidate = folder + QLatin1Char('/') + chosen.completeBaseName()
                    + QStringLiteral(" (%1)").arg(n)
                    + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    showFailure(over, tr("Dosya kopyalanamadı: user klasöründe bu adla çok fazla dosya var."));
    return QString();
}

QUrl MediaInsertion::addressFromText(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return QUrl();
    }
    const QUrl url = QUrl::fromUserInput(typed);
    // What fromUserInput cannot read is kept as the teacher typed it.
    return url.isValid() ? url : QUrl(typed, QUrl::TolerantMode);
}
