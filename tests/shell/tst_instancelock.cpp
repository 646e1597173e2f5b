// boardbook-test: sanitized
// One program per book folder: the lock is taken once and a second taker is told the folder is
// held, also by a second process and where user/ cannot be written (the runtime lock, keyed by the
// folder's canonical path); a lock left by a process that is gone is taken over at once; another
// computer's lock stays held while it is renewed, whatever that computer's clock says, and is taken
// over after one renewal interval when it is not; a folder in the lock's place is said.

#include "shell/instancelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

namespace {

// Short, so that the watching cases take a fraction of a second.
constexpr int Renewal = 600;

const char HolderVariable[] = "BOARDBOOK_TEST_LOCK_HOLDER";

// The second process: holds the lock named in the environment until its input closes or it is
// killed, and says on its output whether it got it.
int holdLock()
{
    const QString path = qEnvironmentVariable(HolderVariable);
    InstanceLock lock(path, qEnvironmentVariable("BOARDBOOK_TEST_LOCK_RUNTIME"), Renewal);
    const InstanceLock::Result result = lock.acquire();
    std::printf("%s\n", result == InstanceLock::Acquired ? "held" : "refused");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

QByteArray lockOf(qint64 pid, const QByteArray &host, const QByteArray &boot, int counter)
{
    return "boardbook lock\npid=" + QByteArray::number(pid) + "\nprogram=boardbook\nhost=" + host
           + "\nboot=" + boot + "\nrenewed=" + QByteArray::number(counter).rightJustified(12, '0')
           + "\n";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(content) == content.size();
}

} // namespace

class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondTakerIsRefused();
    void lockOfAProcessThatIsGoneIsTakenOver_data();
    void lockOfAProcessThatIsGoneIsTakenOver();
    void secondProcess_data();
    void secondProcess();
    void lockOfAnotherComputer_data();
    void lockOfAnotherComputer();
    void folderInTheLocksPlace();
    void noLockWhereNoneCanBeMade();

private:
    QString runtime() const { return dir.filePath(QStringLiteral("runtime")); }

    QTemporaryDir dir;
};

void TestInstanceLock::init()
{
    QVERIFY(QDir().mkpath(runtime()));
}

void TestInstanceLock::secondTakerIsRefused()
{
    const QString path = dir.filePath(QStringLiteral("book/user/boardbook.lock"));
    {
        InstanceLock first(path, runtime(), Renewal);
        QCOMPARE(first.acquire(), InstanceLock::Acquired);
        QVERIFY(first.holdsBookFolder());
        InstanceLock second(path, runtime(), Renewal);
        QCOMPARE(second.acquire(), InstanceLock::HeldByAnother);
        QVERIFY(QFile::exists(path));
    }
    // Released with the first: the next start takes it, and nothing is left behind.
    QVERIFY(!QFile::exists(path));
    InstanceLock next(path, runtime(), Renewal);
    QCOMPARE(next.acquire(), InstanceLock::Acquired);
}

void TestInstanceLock::lockOfAProcessThatIsGoneIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // A process number that no process has.
    const qint64 gone = 4194304 + 12345;
    QTest::newRow("left by this program") << lockOf(gone, host, QSysInfo::bootUniqueId(), 7);
    QTest::newRow("left by an earlier version")
        << QByteArray::number(gone) + "\nboardbook\n" + host + "\n";
}

void TestInstanceLock::lockOfAProcessThatIsGoneIsTakenOver()
{
    QFETCH(QByteArray, content);
    const QString path =
        dir.filePath(QStringLiteral("killed-%1/user/boardbook.lock").arg(QTest::currentDataTag()));
    QVERIFY(writeFile(path, content));
    // Hours old, as after a lesson: age never decides, the process does, and at once.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                                 QFileDevice::FileModificationTime));
    }
    InstanceLock lock(path, runtime(), Renewal);
    bool waited = false;
    QCOMPARE(lock.acquire([&waited] { waited = true; }), InstanceLock::Acquired);
    QVERIFY(!waited);
}

void TestInstanceLock::secondProcess_data()
{
    // Where the lock goes: "user/" in the book folder, or the runtime folder when user/ is a file.
    QTest::addColumn<bool>("userIsAFile");
    // The second program reaches the same folder through a symbolic link.
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("lock in user/") << false << false;
    QTest::newRow("user/ is a file") << true << false;
    QTest::newRow("user/ is a file, folder reached through a link") << true << true;
}

void TestInstanceLock::secondProcess()
{
    QFETCH(bool, userIsAFile);
    QFETCH(bool, throughLink);
    const QString book = dir.filePath(QStringLiteral("two-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(book));
    if (userIsAFile) {
        QVERIFY(writeFile(book + QStringLiteral("/user"), "not a folder"));
    }
    QString other = book;
    if (throughLink) {
        other = book + QStringLiteral("-link");
        QVERIFY(QFile::link(book, other));
    }

    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(HolderVariable),
                       book + QStringLiteral("/user/boardbook.lock"));
    environment.insert(QStringLiteral("BOARDBOOK_TEST_LOCK_RUNTIME"), runtime());
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    // Refused at once: a process of this computer is asked, not watched.
    QElapsedTimer elapsed;
    elapsed.start();
    {
        InstanceLock second(other + QStringLiteral("/user/boardbook.lock"), runtime(), Renewal);
        QCOMPARE(second.acquire(), InstanceLock::HeldByAnother);
    }
    QVERIFY2(elapsed.elapsed() < Renewal, qPrintable(QString::number(elapsed.elapsed())));

    // Killed, as by a crash: its locks stay behind and the next start takes them over at once.
    holder.kill();
    QVERIFY(holder.waitForFinished(5000));
    elapsed.restart();
    InstanceLock next(other + QStringLiteral("/user/boardbook.lock"), runtime(), Renewal);
    QCOMPARE(next.acquire(), InstanceLock::Acquired);
    QCOMPARE(next.holdsBookFolder(), !userIsAFile);
    QVERIFY2(elapsed.elapsed() < Renewal, qPrintable(QString::number(elapsed.elapsed())));
}

void TestInstanceLock::lockOfAnotherComputer_data()
{
    // How far the other computer's clock is off ours, which sets the file's time.
    QTest::addColumn<int>("clockAheadSeconds");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<int>("expected");
    QTest::newRow("renewed, its clock 90 s ahead")
        << 90 << true << int(InstanceLock::HeldByAnother);
    QTest::newRow("renewed, its clock an hour behind")
        << -3600 << true << int(InstanceLock::HeldByAnother);
    QTest::newRow("left behind a moment ago") << 0 << false << int(InstanceLock::Acquired);
    QTest::newRow("left behind, its clock 90 s ahead")
        << 90 << false << int(InstanceLock::Acquired);
}

void TestInstanceLock::lockOfAnotherComputer()
{
    QFETCH(int, clockAheadSeconds);
    QFETCH(bool, renewed);
    QFETCH(int, expected);
    // A book folder on a share, locked by the classroom's other computer: its process cannot be
    // asked from here, only whether its lock is being renewed.
    const QString path =
        dir.filePath(QStringLiteral("share-%1/user/boardbook.lock").arg(QTest::currentDataTag()));
    int counter = 1;
    const auto write = [&] {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(
            lockOf(QCoreApplication::applicationPid(), "other-pc", "another-boot", counter++));
        file.flush();
        // The other computer's clock stamps the file.
        file.setFileTime(QDateTime::currentDateTime().addSecs(clockAheadSeconds),
                         QFileDevice::FileModificationTime);
    };
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    write();
    QTimer renewer;
    connect(&renewer, &QTimer::timeout, this, write);
    if (renewed) {
        renewer.start(Renewal / 2);
    }

    InstanceLock lock(path, runtime(), Renewal);
    int waits = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(int(lock.acquire([&waits] { ++waits; })), expected);
    // The start says it is watching, and decides within one renewal interval.
    QCOMPARE(waits, 1);
    QVERIFY2(elapsed.elapsed() < Renewal + 300, qPrintable(QString::number(elapsed.elapsed())));
    renewer.stop();
    if (expected == InstanceLock::Acquired) {
        QVERIFY(lock.holdsBookFolder());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(
            "pid=" + QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
    }
}

void TestInstanceLock::folderInTheLocksPlace()
{
    const QString book = dir.filePath(QStringLiteral("folder"));
    const QString path = book + QStringLiteral("/user/boardbook.lock");
    QVERIFY(QDir().mkpath(path));
    InstanceLock lock(path, runtime(), Renewal);
    // The program runs, guarded on this computer by the runtime lock, and says what to do.
    QCOMPARE(lock.acquire(), InstanceLock::Acquired);
    QVERIFY(!lock.holdsBookFolder());
    QVERIFY2(lock.problem().contains(QStringLiteral("“user/boardbook.lock” bir klasör")),
             qPrintable(lock.problem()));
    QVERIFY2(lock.problem().contains(QStringLiteral("silin")), qPrintable(lock.problem()));
    InstanceLock second(path, runtime(), Renewal);
    QCOMPARE(second.acquire(), InstanceLock::HeldByAnother);
}

void TestInstanceLock::noLockWhereNoneCanBeMade()
{
    // ./user is a file and there is no runtime folder: nothing can be locked, and nothing blocks.
    const QString book = dir.filePath(QStringLiteral("odd"));
    QVERIFY(writeFile(book + QStringLiteral("/user"), QByteArray()));
    InstanceLock lock(book + QStringLiteral("/user/boardbook.lock"),
                      dir.filePath(QStringLiteral("no-runtime")), Renewal);
    QCOMPARE(lock.acquire(), InstanceLock::Unavailable);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(HolderVariable)) {
        return holdLock();
    }
    TestInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instancelock.moc"
