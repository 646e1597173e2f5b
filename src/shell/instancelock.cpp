#include "shell/instancelock.h"

#include "base/fingerbuttons.h"
#include "base/screenscale.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lc, "boardbook.lock", QtWarningMsg)

QString tr(const char *text)
{
    return QCoreApplication::translate("InstanceLock", text);
}

const QByteArray Magic("boardbook lock");
// The counter keeps its width, so a renewal rewrites the same bytes in place and a reader never
// meets a file cut short by a rewrite.
constexpr int CounterDigits = 12;

QByteArray bootId()
{
    return QSysInfo::bootUniqueId();
}

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// What a lock file says about its holder.
struct Holder
{
    bool parsed = false;
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray boot;
};

Holder parse(const QByteArray &content)
{
    Holder holder;
    const QList<QByteArray> lines = content.split('\n');
    if (lines.value(0) == Magic) {
        for (const QByteArray &line : lines) {
            const int equals = line.indexOf('=');
            if (equals <= 0) {
                continue;
            }
            const QByteArray key = line.left(equals);
            const QByteArray value = line.mid(equals + 1);
            if (key == "pid") {
                holder.pid = value.toLongLong();
            } else if (key == "program") {
                holder.program = QString::fromUtf8(value);
            } else if (key == "host") {
                holder.host = QString::fromUtf8(value);
            } else if (key == "boot") {
                holder.boot = value;
            }
        }
        holder.parsed = holder.pid > 0;
        return holder;
    }
    // The lock an earlier version of the program left: process, program and computer, one a line.
    bool number = false;
    holder.pid = lines.value(0).toLongLong(&number);
    holder.program = QString::fromUtf8(lines.value(1));
    holder.host = QString::fromUtf8(lines.value(2));
    holder.parsed = number && holder.pid > 0 && !holder.host.isEmpty();
    return holder;
}

QByteArray contentFor(quint64 counter)
{
    QByteArray content = Magic + '\n';
    content += "pid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    content += "program=" + programName().toUtf8() + '\n';
    content += "host=" + QSysInfo::machineHostName().toUtf8() + '\n';
    content += "boot=" + bootId() + '\n';
    content += "renewed=" + QByteArray::number(counter).rightJustified(CounterDigits, '0') + '\n';
    return content;
}

// Whether the process of a lock made during this boot still runs this program.
bool runs(const Holder &holder)
{
    if (holder.pid == QCoreApplication::applicationPid()) {
        return true;
    }
    if (holder.pid > std::numeric_limits<pid_t>::max()
        || (::kill(pid_t(holder.pid), 0) != 0 && errno != EPERM)) {
        return false;
    }
    // A process number taken again by another program after a crash does not hold the lock.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(holder.pid));
    if (exe.isEmpty() || holder.program.isEmpty()) {
        return true;
    }
    QString name = QFileInfo(exe).fileName();
    // A program whose file was replaced by an update while it runs.
    name.remove(QStringLiteral(" (deleted)"));
    return name == holder.program;
}

enum class Read { Content, Missing, NotAFile, Unreadable };

// Reads the lock without blocking on a FIFO in its place, and without following it to a device.
Read readLock(const QString &path, QByteArray *content)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return errno == ENOENT ? Read::Missing : Read::Unreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        return Read::NotAFile;
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return errno == ENOENT ? Read::Missing : Read::Unreadable;
    }
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got < 0) {
        return Read::Unreadable;
    }
    *content = QByteArray(buffer, int(got));
    return Read::Content;
}

// Watches another computer's lock for at most one renewal interval: true when its content changed
// (its program is running and renews it), false when it stayed as it was (left behind).
bool renewedWithin(const QString &path, const QByteArray &seen, int interval)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(qBound(20, interval / 25, 200));
    bool renewed = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        QByteArray now;
        const Read read = readLock(path, &now);
        if (read != Read::Content || now != seen) {
            // Renewed, released or taken by a third: in each case not left behind as it was seen.
            renewed = read != Read::Missing;
            loop.quit();
            return;
        }
        if (elapsed.elapsed() >= interval) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return renewed;
}

bool cannotWrite(int error)
{
    return error == EACCES || error == EROFS || error == EPERM || error == ENOTDIR
           || error == ENOENT || error == ENOSPC || error == EDQUOT;
}

QString folderOf(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.exists() ? folder.canonicalFilePath()
                           : QDir::cleanPath(folder.absoluteFilePath());
}

// This account's runtime folder: XDG_RUNTIME_DIR, or a folder of its own under the temporary
// folder, accepted only as a folder of this account that no other account can write.
QString accountRuntimeFolder()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::tempPath() + QStringLiteral("/boardbook-runtime-%1").arg(::getuid());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    struct stat status;
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid() || (status.st_mode & 022) != 0) {
        return QString();
    }
    return folder;
}

} // namespace

// One lock file held by this process: its descriptor stays open, and a thread of its own renews
// it, so that a GUI thread busy for seconds (the splash's pause, a large save) never lets it look
// left behind.
struct InstanceLock::Held
{
    QString path;
    int fd = -1;
    quint64 counter = 0;
    std::thread renewer;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;

    Held(const QString &path, int fd, int interval) : path(path), fd(fd)
    {
        renewer = std::thread([this, interval] {
            std::unique_lock<std::mutex> guard(mutex);
            while (!wake.wait_for(guard, std::chrono::milliseconds(interval / 2),
                                  [this] { return stopping; })) {
                const QByteArray content = contentFor(++counter);
                if (::pwrite(this->fd, content.constData(), size_t(content.size()), 0) < 0) {
                    qCWarning(lc) << "The lock file could not be renewed:" << qt_error_string(errno);
                }
                // On a share the content must reach the server for the other computer to see it.
                ::fdatasync(this->fd);
            }
        });
    }

    ~Held()
    {
        {
            std::lock_guard<std::mutex> guard(mutex);
            stopping = true;
        }
        wake.notify_all();
        renewer.join();
        // Only the file this process made goes: one put in its place by another is left alone.
        struct stat mine;
        struct stat there;
        if (::fstat(fd, &mine) == 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0
            && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
            ::unlink(QFile::encodeName(path).constData());
        }
        ::close(fd);
    }
};

namespace {

enum class Take { Taken, HeldByAnother, CannotWrite, NotAFile, Unreadable };

// Takes one lock file. local: a file of this computer's runtime folder, whose locks from an earlier
// boot are left behind without watching.
Take take(const QString &path, bool local, int interval, const std::function<void()> &waiting,
          std::unique_ptr<InstanceLock::Held> *held)
{
    const QByteArray name = QFile::encodeName(path);
    // A lock left behind is removed and made anew; a few rounds, in case another start races.
    for (int round = 0; round < 3; ++round) {
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            const QByteArray content = contentFor(0);
            if (::write(fd, content.constData(), size_t(content.size())) != content.size()) {
                const int error = errno;
                ::close(fd);
                ::unlink(name.constData());
                return cannotWrite(error) ? Take::CannotWrite : Take::Unreadable;
            }
            ::fdatasync(fd);
            *held = std::make_unique<InstanceLock::Held>(path, fd, interval);
            return Take::Taken;
        }
        if (errno != EEXIST) {
            return cannotWrite(errno) ? Take::CannotWrite : Take::Unreadable;
        }
        QByteArray seen;
        const Read read = readLock(path, &seen);
        if (read == Read::Missing) {
            continue;
        }
        if (read == Read::NotAFile) {
            return Take::NotAFile;
        }
        if (read == Read::Unreadable) {
            return Take::Unreadable;
        }
        const Holder holder = parse(seen);
        const bool thisBoot =
            holder.parsed
            && (holder.boot.isEmpty() ? holder.host == QSysInfo::machineHostName()
                                      : !bootId().isEmpty() && holder.boot == bootId());
        if (thisBoot) {
            if (runs(holder)) {
                return Take::HeldByAnother;
            }
            qCDebug(lc) << "Taking over the lock of a process that is gone:" << path;
        } else if (!local) {
            // Another computer, or this one before a restart, or a file cut short by a crash: none
            // of that can be judged here at once, nor by its time.
            if (waiting) {
                waiting();
            }
            if (renewedWithin(path, seen, interval)) {
                return Take::HeldByAnother;
            }
            qCDebug(lc) << "Taking over a lock that was not renewed:" << path;
        }
        // Removed only while it still is what was judged left behind.
        QByteArray now;
        if (readLock(path, &now) == Read::Content && now == seen && ::unlink(name.constData()) != 0
            && errno != ENOENT) {
            return cannotWrite(errno) ? Take::CannotWrite : Take::Unreadable;
        }
    }
    return Take::HeldByAnother;
}

} // namespace

InstanceLock::InstanceLock(const QString &path, const QString &runtimeFolder,
                           int renewalMilliseconds)
    : path(path), renewal(renewalMilliseconds)
{
    const QString folder = runtimeFolder.isEmpty() ? accountRuntimeFolder() : runtimeFolder;
    if (!folder.isEmpty()) {
        // The book folder is the one that holds user/.
        runtimePath = runtimeLockPath(QFileInfo(folderOf(path)).absolutePath(), folder);
    }
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::runtimeLockPath(const QString &bookFolder, const QString &runtimeFolder)
{
    const QFileInfo book(bookFolder);
    const QString canonical =
        book.exists() ? book.canonicalFilePath() : QDir::cleanPath(book.absoluteFilePath());
    const QByteArray key =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return runtimeFolder + QStringLiteral("/boardbook-") + QString::fromLatin1(key)
           + QStringLiteral(".lock");
}

bool InstanceLock::holdsBookFolder() const
{
    return bookLock != nullptr;
}

InstanceLock::Result InstanceLock::acquire(const std::function<void()> &waiting)
{
    problemText.clear();
    bookLock.reset();
    runtimeLock.reset();
    if (!runtimePath.isEmpty()) {
        if (take(runtimePath, true, renewal, waiting, &runtimeLock) == Take::HeldByAnother) {
            return HeldByAnother;
        }
    }

    const QString shown = QStringLiteral("user/") + QFileInfo(path).fileName();
    Take result = Take::CannotWrite;
    if (QDir().mkpath(QFileInfo(path).absolutePath())) {
        result = take(path, false, renewal, waiting, &bookLock);
    }
    switch (result) {
    case Take::Taken:
        return Acquired;
    case Take::HeldByAnother:
        runtimeLock.reset();
        return HeldByAnother;
    case Take::NotAFile:
        problemText =
            (QFileInfo(path).isDir() ? tr("“%1” bir klasör, kilit dosyası değil")
                                     : tr("“%1” sıradan bir dosya değil, kilit dosyası olamaz"))
                .arg(shown)
            + tr(": kitap başka bir bilgisayarda da açılabilir. Programı kapatıp onu "
                 "silin ya da başka bir yere taşıyın.");
        break;
    case Take::Unreadable:
        problemText = tr("“%1” okunamıyor: kitap başka bir bilgisayarda da açılabilir. Programı "
                         "kapatıp dosyayı silin.")
                          .arg(shown);
        break;
    case Take::CannotWrite:
        // A book folder that cannot be saved into: the runtime lock alone guards it here.
        break;
    }
    return runtimeLock ? Acquired : Unavailable;
}

QString InstanceLock::alreadyOpenText()
{
    return tr("Bu kitap zaten açık.");
}

QString InstanceLock::watchingText()
{
    return tr("Kitabın başka bir bilgisayarda açık olup olmadığına bakılıyor…");
}

bool InstanceLock::acquireAtStart()
{
    if (!QFileInfo(QStringLiteral("./data")).isDir()) {
        return true;
    }
    // The splash is not up yet: the line stands alone in the middle of the screen while the start
    // watches another computer's lock (a few seconds at most).
    std::unique_ptr<QLabel> line;
    const Result result = acquire([&line] {
        line = std::make_unique<QLabel>(watchingText());
        line->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        line->setAlignment(Qt::AlignCenter);
        line->setFont(ScreenScale::scaledFont(line->font(), 20));
        line->setMargin(ScreenScale::px(30));
        line->adjustSize();
        line->move(ScreenScale::screenGeometry().center() - line->rect().center());
        line->show();
    });
    line.reset();
    if (result != HeldByAnother) {
        return true;
    }
    QMessageBox note(QMessageBox::Information, QString(), alreadyOpenText(), QMessageBox::Ok);
    note.button(QMessageBox::Ok)->setText(tr("Tamam"));
    // A second tap on the launcher must not leave a window waiting in front of the lesson.
    QTimer::singleShot(5000, &note, &QMessageBox::accept);
    makeButtonsFingerSized(&note);
    note.exec();
    return false;
}
