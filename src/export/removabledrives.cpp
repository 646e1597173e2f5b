/*
 * Recognises a stick by matching the device column of the mounts text with the folder tree of
 * /sys/block, and mounts what is plugged but absent from that text. diskOf leads from a partition
 * to its disk and isRemovableDisk judges that disk; parse and mountPlugged both decide through the
 * latter. The two replacement functions live in statics: when one is set, list or mountPlugged
 * returns its answer and touches neither the system's files nor udisksctl.
 */
#include "export/removabledrives.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>

namespace {

const QString SysBlock = QStringLiteral("/sys/block");

// Handed out by reference, so that setLister assigns the very object list asks. The static starts
// as an empty function, which tests false.
RemovableDrives::Lister &lister()
{
    static RemovableDrives::Lister function;
    return function;
}

RemovableDrives::Mounter &mounter()
{
    static RemovableDrives::Mounter function;
    return function;
}

// A file that cannot be opened reads as empty, which callers see as a value: such a "removable" is
// not "1", while such a "size" is not "0" either.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// The mounts file writes a space, a tab, a newline and a backslash in a path as octal escapes.
QString unescapeMountPath(const QByteArray &field)
{
    QByteArray path;
    path.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Three digits must follow the backslash. For "\040" the code is 32, a space; i moves on
        // by 3 here and by 1 in the loop, past the last digit.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            // Anything that is no octal number from 1 to 255, such as "\777" (511), stays in the
            // path as written.
            if (ok && code > 0 && code < 256) {
                path.append(char(code));
                i += 3;
                continue;
            }
        }
        path.append(field.at(i));
    }
    return QFile::decodeName(path);
}

QByteArray readMounts()
{
    QFile file(QStringLiteral("/proc/self/mounts"));
    // A system has at most some thousands of mounts; the file is read up to a bound.
    return file.open(QIODevice::ReadOnly) ? file.read(4 << 20) : QByteArray();
}

// Runs udisksctl once, with the window's events going on meanwhile.
bool runMount(const QString &program, const QString &device)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when this function returns
    // dies with it.
    QTimer::singleShot(RemovableDrives::MountTimeoutMilliseconds, &loop, &QEventLoop::quit);
    process.start(program, {QStringLiteral("mount"), QStringLiteral("--block-device"), device,
                            QStringLiteral("--no-user-interaction")});
    if (!process.waitForStarted(2000)) {
        return false;
    }
    loop.exec();
    // After a timeout the process still runs. It is killed and waited for briefly here, before the
    // QProcess goes out of scope.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // The exit code means something only after a normal exit, so both are asked.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// For "sdb1" there is no sysBlock/sdb1, but sysBlock/sdb/sdb1 exists, so the answer is "sdb";
// "sdb" itself is found at once. A name with a slash is refused, as it would be a path of several
// parts below sysBlock.
QString RemovableDrives::diskOf(const QString &device, const QString &sysBlock)
{
    if (device.isEmpty() || device.contains(QLatin1Char('/'))) {
        return QString();
    }
    const QDir block(sysBlock);
    if (QFileInfo::exists(block.filePath(device))) {
        return device;
    }
    const QStringList disks = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &disk : disks) {
        if (QFileInfo::exists(block.filePath(disk + QLatin1Char('/') + device))) {
            return disk;
        }
    }
    return QString();
}

bool RemovableDrives::isRemovableDisk(const QString &disk, const QString &sysBlock)
{
    // The entries of /sys/block are links; the canonical path is the device's real place, with a
    // part such as "/usb1" for a disk on USB. A disk that does not exist has an empty canonical
    // path and counts as not removable.
    const QString folder = QDir(sysBlock).filePath(disk);
    // Many USB disks do not call themselves removable; their place in the device tree tells.
    return readSmallFile(folder + QStringLiteral("/removable")).trimmed() == "1"
           || QFileInfo(folder).canonicalFilePath().contains(QLatin1String("/usb"));
}

QList<RemovableDrives::Drive> RemovableDrives::parse(const QByteArray &mounts,
                                                     const QString &sysBlock)
{
    QList<Drive> drives;
    QSet<QString> seen;
    const QList<QByteArray> lines = mounts.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // Leaves out the empty piece after the last newline and file systems without a device
        // node, such as tmpfs.
        if (fields.size() < 3 || !fields.at(0).startsWith("/dev/")) {
            continue;
        }
        const QString device = QFile::decodeName(fields.at(0));
        const QString disk = diskOf(QFileInfo(device).fileName(), sysBlock);
        if (disk.isEmpty() || !isRemovableDisk(disk, sysBlock)) {
            continue;
        }
        // Unescaped only after the split at spaces: a space inside the path stands as "\040" until
        // here, so the field stays whole.
        const QString mountPoint = unescapeMountPath(fields.at(1));
        // A stick bound into a second place is listed once.
        if (seen.contains(device)) {
            continue;
        }
        // The first mount line of a device gives its mount point; later ones are passed over.
        seen.insert(device);
        const QString name = QFileInfo(mountPoint).fileName();
        drives.append({name.isEmpty() ? mountPoint : name, mountPoint, device});
    }
    return drives;
}

QList<RemovableDrives::Drive> RemovableDrives::list()
{
    if (lister()) {
        return lister()();
    }
    return parse(readMounts(), SysBlock);
}

// Tries the devices one after another, each for up to MountTimeoutMilliseconds, and returns after
// the last. The window's events run meanwhile, so other code can be called before this returns.
// One failure does not stop the rest.
bool RemovableDrives::mountPlugged()
{
    if (mounter()) {
        return mounter()();
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("udisksctl"));
    if (program.isEmpty()) {
        return false;
    }
    QSet<QString> mounted;
    const QList<QByteArray> lines = readMounts().split('\n');
    for (const QByteArray &line : lines) {
        // First columns without a device, such as "tmpfs", go in too; they never equal a path
        // built with "/dev/" below.
        mounted.insert(QFile::decodeName(line.split(' ').value(0)));
    }
    bool any = false;
    const QDir block(SysBlock);
    const QStringList disks = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &disk : disks) {
        if (!isRemovableDisk(disk, SysBlock)) {
            continue;
        }
        // A stick's partitions, or the whole disk when it has none (a card without a table).
        QStringList devices;
        const QStringList parts =
            QDir(block.filePath(disk)).entryList({disk + QLatin1Char('*')}, QDir::Dirs | QDir::System);
        for (const QString &part : parts) {
            if (QFileInfo::exists(block.filePath(disk + QLatin1Char('/') + part + QStringLiteral("/partition")))) {
                devices.append(part);
            }
        }
        // The kernel gives size 0 for a drive without a medium, such as an empty card reader, and
        // there is nothing to mount in it.
        if (devices.isEmpty() && readSmallFile(block.filePath(disk + QStringLiteral("/size"))).trimmed() != "0") {
            devices.append(disk);
        }
        for (const QString &device : qAsConst(devices)) {
            const QString path = QStringLiteral("/dev/") + device;
            if (!mounted.contains(path) && runMount(program, path)) {
                any = true;
            }
        }
    }
    return any;
}

void RemovableDrives::setLister(Lister function)
{
    lister() = std::move(function);
}

void RemovableDrives::setMounter(Mounter function)
{
    mounter() = std::move(function);
}
