// boardbook-test: sanitized
// One program per book folder: the lock is taken once, a second taker is told the folder is held,
// a lock left by a process that is gone is taken over, and a folder where no lock can be made runs
// without one.

#include "shell/instancelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void secondTakerIsRefused();
    void lockOfAProcessThatIsGoneIsTakenOver();
    void lockOfAnotherComputer_data();
    void lockOfAnotherComputer();
    void noLockWhereNoneCanBeMade();

private:
    QTemporaryDir dir;
};

void TestInstanceLock::secondTakerIsRefused()
{
    const QString path = dir.filePath(QStringLiteral("book/user/boardbook.lock"));
    {
        InstanceLock first(path);
        QCOMPARE(first.acquire(), InstanceLock::Acquired);
        InstanceLock second(path);
        QCOMPARE(second.acquire(), InstanceLock::HeldByAnother);
        QVERIFY(QFile::exists(path));
    }
    // Released with the first: the next start takes it.
    InstanceLock next(path);
    QCOMPARE(next.acquire(), InstanceLock::Acquired);
}

void TestInstanceLock::lockOfAProcessThatIsGoneIsTakenOver()
{
    // The lock file of a program that was killed: its process number is no longer running.
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    QVERIFY(gone.waitForFinished());
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    const QString path = dir.filePath(QStringLiteral("killed/user/boardbook.lock"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(deadPid) + "\nboardbook\n" + QSysInfo::machineHostName().toUtf8()
               + "\n");
    file.close();
    // Hours old, as after a lesson: age alone never decides, the process does.
    InstanceLock lock(path);
    QCOMPARE(lock.acquire(), InstanceLock::Acquired);
}

void TestInstanceLock::lockOfAnotherComputer_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<int>("expected");
    QTest::newRow("refreshed a moment ago") << 5 << int(InstanceLock::HeldByAnother);
    QTest::newRow("left behind an hour ago") << 3600 << int(InstanceLock::Acquired);
}

void TestInstanceLock::lockOfAnotherComputer()
{
    QFETCH(int, ageSeconds);
    QFETCH(int, expected);
    // A book folder on a stick, locked by the classroom's other computer: its process number
    // cannot be checked here, only whether the lock is still being refreshed.
    const QString path =
        dir.filePath(QStringLiteral("stick-%1/user/boardbook.lock").arg(ageSeconds));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(QCoreApplication::applicationPid())
               + "\nboardbook\nanother-pc\n");
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
    file.close();
    InstanceLock lock(path);
    QCOMPARE(int(lock.acquire()), expected);
}

void TestInstanceLock::noLockWhereNoneCanBeMade()
{
    // ./user is a file, so no folder and no lock file can be made there.
    const QString book = dir.filePath(QStringLiteral("odd"));
    QVERIFY(QDir().mkpath(book));
    QFile user(book + QStringLiteral("/user"));
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.close();
    InstanceLock lock(book + QStringLiteral("/user/boardbook.lock"));
    QCOMPARE(lock.acquire(), InstanceLock::Unavailable);
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
