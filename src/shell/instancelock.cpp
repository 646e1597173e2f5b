#include "shell/instancelock.h"

#include "base/fingerbuttons.h"

#include <QCoreApplication>
#include <QDir>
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
    // A lesson lasts hours and the file is never refreshed, so it must not go stale by age: only a
    // lock whose process is gone is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        return Acquired;
    }
    const QLockFile::LockError error = lock->error();
    lock.reset();
    return error == QLockFile::LockFailedError ? HeldByAnother : Unavailable;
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
    if (acquire() != HeldByAnother) {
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
