#include "shell/instancelock.h"

#include "base/fingerbuttons.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

InstanceLock::InstanceLock(const QString &path) : path(path)
{
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::acquire()
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return Unavailable;
    }
    lock = std::make_unique<QLockFile>(path);
    // On this computer a lock whose process is gone is taken over at once. A lock written on
    // another computer (a book folder on a stick or a share) cannot be checked that way: it counts
    // as stale once it has not been refreshed for StaleMilliseconds.
    lock->setStaleLockTime(StaleMilliseconds);
    if (lock->tryLock(0)) {
        return Acquired;
    }
    const QLockFile::LockError error = lock->error();
    lock.reset();
    return error == QLockFile::LockFailedError ? HeldByAnother : Unavailable;
}

void InstanceLock::refresh()
{
    if (lock && lock->isLocked()) {
        QFile file(path);
        if (file.open(QIODevice::ReadWrite)) {
            file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        }
    }
}

QString InstanceLock::alreadyOpenText()
{
    return QCoreApplication::translate("InstanceLock", "Bu kitap zaten açık.");
}

bool InstanceLock::acquireAtStart()
{
    if (!QFileInfo(QStringLiteral("./data")).isDir()) {
        return true;
    }
    const Result result = acquire();
    if (result == Acquired) {
        // Kept fresh for as long as the program runs, so that only a lock left behind goes stale.
        auto *refresher = new QTimer(QCoreApplication::instance());
        QObject::connect(refresher, &QTimer::timeout, refresher, [this] { refresh(); });
        refresher->start(StaleMilliseconds / 4);
    }
    if (result != HeldByAnother) {
        return true;
    }
    QMessageBox note(QMessageBox::Information, QString(), alreadyOpenText(), QMessageBox::Ok);
    note.button(QMessageBox::Ok)->setText(QCoreApplication::translate("InstanceLock", "Tamam"));
    // A second tap on the launcher must not leave a window waiting in front of the lesson.
    QTimer::singleShot(5000, &note, &QMessageBox::accept);
    makeButtonsFingerSized(&note);
    note.exec();
    return false;
}
