#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The removable drives (USB sticks) a lesson can be exported to: the mounted file systems of
// /proc/self/mounts whose disk /sys/block marks removable or reaches through USB. In a kiosk
// without an automounter, a plugged stick is mounted through udisks2's udisksctl when installed.
// Tests replace the list and the mounting.
class RemovableDrives
{
public:
    struct Drive
    {
        // What the teacher reads: the drive's label, or the last part of its mount point.
        QString name;
        QString mountPoint;
        QString device;
    };
    using Lister = std::function<QList<Drive>()>;
    using Mounter = std::function<bool()>;

    // The drives mounted now (the replacement's, when one is set).
    static QList<Drive> list();
    // Mounts the plugged removable partitions that nothing has mounted; true when one was.
    static bool mountPlugged();
    // An empty function brings back the system's own.
    static void setLister(Lister lister);
    static void setMounter(Mounter mounter);

    // The removable drives among the mounts (the text of /proc/self/mounts) as sysBlock (the
    // /sys/block folder) describes their disks.
    static QList<Drive> parse(const QByteArray &mounts, const QString &sysBlock);
    // The disk in sysBlock that holds the block device ("sdb" for "sdb1"), or empty.
    static QString diskOf(const QString &device, const QString &sysBlock);
    static bool isRemovableDisk(const QString &disk, const QString &sysBlock);

    // How long mounting one stick may take before it is given up.
    static constexpr int MountTimeoutMilliseconds = 15000;
};
