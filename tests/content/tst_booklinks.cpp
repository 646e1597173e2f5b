// boardbook-test: sanitized
// The rules for opening the book's links: files only inside ./data/ (or ./user/) once ".." and
// symbolic links are resolved, addresses only over http or https, an address without a scheme read
// as https; a refused or missing link leaves one log line and reaches no desktop application.

#include "../logcatcher.h"

#include "annotation/mediakind.h"
#include "content/bookcontentloader.h"
#include "content/filebutton.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Receives what QDesktopServices::openUrl would hand to the desktop.
class LinkCatcher : public QObject
{
    Q_OBJECT

public slots:
    // Called by name through the meta-object system, so it has to stay a slot that takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// The link rules are checked from both ends: linkUrl() turns a value from the book into an
// address, and checkOpening() follows that address through mayOpen(), openLink(), the log and the
// catcher.
class TestBookLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void files_data();
    void files();
    void addresses_data();
    void addresses();
    void addressWithoutScheme_data();
    void addressWithoutScheme();

private:
    void checkOpening(const QUrl &url, bool allowed);

    QTemporaryDir folder;
    // A second folder beside the book's, the target of the links that lead out of ./data/.
    QTemporaryDir outside;
    QString previousFolder;
    LinkCatcher catcher;
};

// Builds the folder that the rows of files_data() refer to. The working directory must change
// first, since the relative names below, and ./data/ itself, are resolved against it.
void TestBookLinks::initTestCase()
{
    QVERIFY(folder.isValid() && outside.isValid());
    previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(QDir().mkpath(QStringLiteral("data/docs")));
    for (const QString &name :
         {QStringLiteral("data/sheet.txt"), QStringLiteral("data/docs/a.txt"),
          outside.filePath(QStringLiteral("secret.txt")), QStringLiteral("book-notes.txt")}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder whose name begins with "data", for the row that would pass if paths were compared
    // as bare text prefixes.
    QVERIFY(QDir().mkpath(QStringLiteral("data-old")));
    // The link targets are full paths, because a relative target would be resolved from the folder
    // that holds the link.
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")),
                        QStringLiteral("data/escape.txt")));
    QVERIFY(QFile::link(outside.path(), QStringLiteral("data/elsewhere")));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("data/sheet.txt")),
                        QStringLiteral("data/alias.txt")));
    // The schemes that must be refused are caught as well, so an address let through by mistake
    // shows up in the catcher and does not start a program.
    for (const char *scheme : {"file", "http", "https", "ftp", "javascript", "smb"}) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    }
}

void TestBookLinks::cleanupTestCase()
{
    // The handlers point at a member of this object, so they are removed before it is destroyed.
    for (const char *scheme : {"file", "http", "https", "ftp", "javascript", "smb"}) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QDir::setCurrent(previousFolder);
}

void TestBookLinks::init()
{
    catcher.opened.clear();
}

// Checks one address against mayOpen() and openLink() together. An allowed address that can be
// opened reaches the catcher once and logs nothing; in the other cases the catcher stays empty and
// one line is logged.
void TestBookLinks::checkOpening(const QUrl &url, bool allowed)
{
    QStringList logged;
    {
        // The catcher lives only for this block, so the lines are fetched before it ends.
        const LogCatcher log;
        FileButton::openLink(url);
        logged = LogCatcher::lines();
    }
    // A file that the rules allow but that is not there is said to be missing, and handed to no
    // program.
    const bool missing = url.isLocalFile() && !QFileInfo::exists(url.toLocalFile());
    const bool opens = allowed && !missing;
    // mayOpen() judges the place, not the presence, of a file: "docs/yok.mp4" is allowed here
    // although nothing is opened for it.
    QCOMPARE(FileButton::mayOpen(url), allowed);
    QCOMPARE(catcher.opened, opens ? QList<QUrl>{url} : QList<QUrl>());
    QCOMPARE(logged.size(), opens ? 0 : 1);
    // Refusal comes before absence: "../../etc/yok" is both outside and not there, and it must be
    // logged as refused.
    if (!allowed) {
        QVERIFY(logged.first().startsWith(QStringLiteral("Refused a book link")));
    } else if (missing) {
        QVERIFY(logged.first().startsWith(QStringLiteral("Could not open the linked file")));
    }
}

void TestBookLinks::files_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("file of the book") << "sheet.txt" << true;
    QTest::newRow("file in a subfolder") << "docs/a.txt" << true;
    QTest::newRow("missing file inside data") << "docs/yok.mp4" << true;
    QTest::newRow("link to a file of the book") << "alias.txt" << true;
    // The path leaves docs but ends inside ./data/, so ".." by itself is no reason to refuse.
    QTest::newRow("up and back into data") << "docs/../sheet.txt" << true;
    QTest::newRow("up out of data") << "../book-notes.txt" << false;
    // The place has to be judged even though there is no file whose links could be resolved.
    QTest::newRow("up out of data to a missing file") << "../../etc/yok" << false;
    QTest::newRow("into a folder that only starts like data") << "../data-old/x.txt" << false;
    QTest::newRow("symbolic link out of data") << "escape.txt" << false;
    // Here the link is a folder in the middle of the path and secret.txt is an ordinary file, so
    // looking at the last part alone would not reveal it.
    QTest::newRow("through a linked folder out of data") << "elsewhere/secret.txt" << false;
}

void TestBookLinks::files()
{
    QFETCH(QString, value);
    QFETCH(bool, allowed);
    // The loader joins the value to ./data/ of the working directory, as the book file says.
    checkOpening(BookContentLoader::linkUrl(Media::Video, value), allowed);
}

void TestBookLinks::addresses_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("https") << "https://www.example.org/ders?a=1" << true;
    QTest::newRow("http") << "http://www.example.org/" << true;
    // QUrl turns the scheme into lower case, so this address is matched like the first one and
    // reaches the https handler.
    QTest::newRow("scheme in capitals") << "HTTPS://www.example.org/" << true;
    QTest::newRow("ftp") << "ftp://files.example.org/a.mp4" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    // An address key may also hold a file address; it is held to the same folder rule and refused,
    // whether or not the file exists.
    QTest::newRow("a file as an address") << "file:///etc/hostname" << false;
    QTest::newRow("a network share") << "smb://server/share/a.mp4" << false;
}

void TestBookLinks::addresses()
{
    QFETCH(QString, value);
    QFETCH(bool, allowed);
    checkOpening(BookContentLoader::linkUrl(Media::Url, value), allowed);
}

void TestBookLinks::addressWithoutScheme_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("address");

    QTest::newRow("host and path") << "www.example.org/a b"
                                   << "https://www.example.org/a%20b";
    QTest::newRow("host only") << "example.org"
                               << "https://example.org";
    // The slashes are already there, so only "https:" is put in front of them.
    QTest::newRow("leading slashes") << "//video.example.org/w?v=1"
                                     << "https://video.example.org/w?v=1";
    QTest::newRow("with a scheme stays") << "http://example.org/x"
                                         << "http://example.org/x";
}

void TestBookLinks::addressWithoutScheme()
{
    QFETCH(QString, value);
    QFETCH(QString, address);
    // Both kinds that hold web addresses must complete them in the same way.
    for (const int kind : {int(Media::Youtube), int(Media::Url)}) {
        const QUrl url = BookContentLoader::linkUrl(kind, value);
        // The encoded form is compared so that the space in "a b" has to appear as %20.
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        QVERIFY(FileButton::mayOpen(url));
    }
}

QTEST_MAIN(TestBookLinks)
#include "tst_booklinks.moc"
