// Links that cannot be opened say so: a short note over the view and one line in the log, for the
// book's links and the teacher's alike; nothing opens a message box, and the desktop's opener
// counts as failed when it cannot start or ends with a failure.

#include "../logcatcher.h"
#include "mediafixture.h"

#include "annotation/annotationfile.h"
#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/mediakind.h"
#include "annotation/scene.h"
#include "content/bookcontentloader.h"
#include "media/desktopopener.h"
#include "media/linkopener.h"
#include "media/mediaviewer.h"
#include "media/soundoutput.h"
#include "tools/notelabel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <sys/stat.h>

// Lets a data table carry the source as a column; addColumn() and QFETCH need the type to be known
// to Qt's meta-type system.
Q_DECLARE_METATYPE(LinkOpener::Source)

// Receives what is handed to the desktop, in place of the program's opener.
class UrlCatcher : public QObject
{
    Q_OBJECT

public slots:
    // Must stay a slot with this name, because openCaught() registers it with QDesktopServices by
    // the string "open".
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// The book folder and the folder outside it are made once and shared by all rows, while the view,
// the sound check and the opener's program are set again for each row. The data rows hold what is
// expected; the test functions hold only the steps.
class TestLinkOpener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void failures_data();
    void failures();
    void desktopOpens_data();
    void desktopOpens();
    void bookAddresses_data();
    void bookAddresses();
    void teacherLinks_data();
    void teacherLinks();

private:
    QString noteText() const;
    // Opens the link with the desktop's opener caught: it must reach the desktop as `opened` (or
    // not at all when empty), and a refusal writes one log line starting with `logged` and shows
    // the note.
    void openCaught(const QUrl &url, LinkOpener::Source source, const QString &opened,
                    const QString &logged);

    MediaFixture fixture;
    // A second temporary folder that is not part of the book, for the target of a symbolic link
    // that leads out of it.
    QTemporaryDir outside;
    // A new widget for each row, so a note left by one row cannot be found by the next.
    std::unique_ptr<QWidget> view;
};

void TestLinkOpener::initTestCase()
{
    QString failure;
    QVERIFY2(fixture.make(&failure), qPrintable(failure));
    QVERIFY(outside.isValid());
    // The target has to exist, even if empty. Otherwise escape.png would be a dangling link and
    // could fail as a missing file rather than for where it leads.
    QFile secret(outside.filePath(QStringLiteral("secret.png")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.close();
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.png")),
                        fixture.path(QStringLiteral("escape.png"))));
    // A named pipe with a film's suffix. It exists, so it differs from the missing file, but
    // opening a pipe for reading normally blocks until something opens it for writing.
    QVERIFY(::mkfifo(QFile::encodeName(fixture.path(QStringLiteral("pipe.mp4"))).constData(), 0600)
            == 0);
    QFile text(fixture.path(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    // openCaught() puts other URL handlers in place for a while and repeats this call afterwards.
    DesktopOpener::install(this);
}

void TestLinkOpener::cleanupTestCase()
{
    DesktopOpener::uninstall();
}

// QtTest runs this before every data row, not once per test function. The values set here let
// links succeed: sound output is reported as present, and the program "true" ends at once with
// exit code 0. The failures() test then replaces both with the values of its row.
void TestLinkOpener::init()
{
    view = std::make_unique<QWidget>();
    view->resize(1280, 720);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    SoundOutput::setCheck([] { return true; });
    DesktopOpener::setProgram(QStringLiteral("true"));
}

// Also runs after each row, including one that failed, so a row's program such as "false" does not
// remain set for the next.
void TestLinkOpener::cleanup()
{
    view.reset();
    SoundOutput::setCheck({});
    DesktopOpener::setProgram(QStringLiteral("xdg-open"));
}

// Gives the text of the last note found anywhere below the view, or an empty string when there is
// none. desktopOpens() relies on the empty string to show that nothing was said.
QString TestLinkOpener::noteText() const
{
    const QList<NoteLabel *> notes = view->findChildren<NoteLabel *>();
    return notes.isEmpty() ? QString() : notes.last()->text();
}

// Each row is one way for a link to fail. In the link column "data:" and "user:" are shorthand for
// the fixture's two folders, a leading slash means a path on this machine, and the rest is taken
// as an address. The note column is a part of the text shown over the view, and logged is the
// beginning of the log line.
void TestLinkOpener::failures_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<LinkOpener::Source>("source");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("soundOutput");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("logged");

    const auto book = LinkOpener::Source::Book;
    const auto teacher = LinkOpener::Source::Teacher;
    // The name of a program, not a flag: in rows that use it the opener cannot be the cause of the
    // failure.
    const QString yes = QStringLiteral("true");
    QTest::newRow("missing file") << "data:yok.mp4" << book << yes << true << "dosyası yok"
                                  << "Could not open the linked file yok.mp4";
    QTest::newRow("teacher's missing copy") << "user:gitti.png" << teacher << yes << true
                                            << "dosyası yok"
                                            << "Could not open the linked file gitti.png";
    // By its name the file lies in data/, but it leads to the other temporary folder. The row
    // expects the link's target to decide, not its name.
    QTest::newRow("symbolic link out of the book")
        << "data:escape.png" << book << yes << true << "klasörlerinin dışında"
        << "Refused a book link outside ./data/ and ./user/";
    QTest::newRow("teacher's file elsewhere")
        << "/etc/hostname" << teacher << yes << true << "klasörlerinin dışında"
        << "Refused a teacher's link outside ./data/ and ./user/";
    QTest::newRow("a pipe named like a film") << "data:pipe.mp4" << book << yes << true
                                              << "sıradan bir dosya değil"
                                              << "Could not open the linked file pipe.mp4";
    // Here the program starts and ends with a failure, while in the next row it cannot start at
    // all. Both must give the same note and the same log line.
    QTest::newRow("no program for a document")
        << "data:notes.txt" << book << "false" << true << "açacak bir program yok"
        << "No program opened the linked file notes.txt";
    QTest::newRow("opener missing") << "data:notes.txt" << teacher << "/nonexistent/xdg-open"
                                    << true << "açacak bir program yok"
                                    << "No program opened the linked file notes.txt";
    QTest::newRow("no browser") << "https://www.example.org/ders" << book << "false" << true
                                << "tarayıcı yok"
                                << "No program opened the address https://www.example.org/ders";
    // sound.wav is a real file made by the fixture, so only the missing output can stop it.
    QTest::newRow("no sound output") << "data:sound.wav" << book << yes << false
                                     << "ses çıkışı yok"
                                     << "No sound output: sound.wav was not played";
    QTest::newRow("scheme not allowed") << "javascript:alert(1)" << teacher << yes << true
                                        << "yalnızca http ve https"
                                        << "Refused a teacher's link with the scheme \"javascript\"";
    // The bracket opens an IPv6 address that is never closed, so QUrl holds an invalid address.
    QTest::newRow("address that does not parse")
        << "http://[::1" << teacher << yes << true << "adres okunamıyor"
        << "Refused a teacher's link that is no valid address";
}

void TestLinkOpener::failures()
{
    QFETCH(QString, link);
    QFETCH(LinkOpener::Source, source);
    QFETCH(QString, program);
    QFETCH(bool, soundOutput);
    QFETCH(QString, note);
    QFETCH(QString, logged);

    DesktopOpener::setProgram(program);
    SoundOutput::setCheck([soundOutput] { return soundOutput; });
    QUrl url(link, QUrl::TolerantMode);
    if (link.startsWith(QLatin1String("data:")) || link.startsWith(QLatin1String("user:"))) {
        // Both prefixes are five characters long, so mid(5) leaves the bare name. "user:gitti.png"
        // becomes user/gitti.png, and "data:yok.mp4" becomes yok.mp4, which path() puts under
        // data/.
        const QString folder = link.startsWith(QLatin1String("user:")) ? QStringLiteral("user/")
                                                                       : QString();
        url = QUrl::fromLocalFile(fixture.path(folder + link.mid(5)));
    } else if (link.startsWith(QLatin1Char('/'))) {
        url = QUrl::fromLocalFile(link);
    }

    // Has to exist before the link is opened, or messages written during the call would go to the
    // earlier handler and not be counted.
    const LogCatcher log;
    LinkOpener::open(url, source, view.get());
    // Polls instead of comparing at once, because a program that starts and then fails is only
    // known to have failed after it ends, which can be later than the return of open().
    QTRY_VERIFY2(noteText().contains(note), qPrintable(noteText()));
    // What the opener does later (a process that ends) must not add a second line.
    QTest::qWait(200);
    QCOMPARE(LogCatcher::lines().size(), 1);
    QVERIFY2(LogCatcher::lines().first().startsWith(logged), qPrintable(LogCatcher::text()));
    // A link that failed must not leave a viewer over the page.
    QVERIFY(!MediaViewer::inFront(view.get()));
}

void TestLinkOpener::desktopOpens_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("a document of the book") << "data:notes.txt";
    QTest::newRow("a web address") << "https://www.example.org/";
}

// The counterpart of failures(): with the program "true" set by init(), opening must report
// success and leave neither a log line nor a note.
void TestLinkOpener::desktopOpens()
{
    QFETCH(QString, link);
    const QUrl url = link.startsWith(QLatin1String("data:"))
                         ? QUrl::fromLocalFile(fixture.path(link.mid(5)))
                         : QUrl(link);
    const LogCatcher log;
    QVERIFY(LinkOpener::open(url, LinkOpener::Source::Book, view.get()));
    // Leaves the started program time to end, so that a failure reported late would still be
    // caught by the checks below.
    QTest::qWait(300);
    QCOMPARE(LogCatcher::text(), QString());
    QCOMPARE(noteText(), QString());
}

void TestLinkOpener::openCaught(const QUrl &url, LinkOpener::Source source,
                                const QString &opened, const QString &logged)
{
    UrlCatcher catcher;
    // A handler set here takes the place of the one for the same scheme. The schemes that should
    // be refused are caught as well, so a link let through by mistake lands in the catcher and
    // fails the count below instead of reaching the desktop.
    for (const char *scheme : {"http", "https", "javascript", "smb", "file"}) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    }
    {
        // Lives only in this block, so the earlier message handler is back before the opener is
        // installed again.
        const LogCatcher log;
        LinkOpener::open(url, source, view.get());
        if (logged.isEmpty()) {
            QCOMPARE(LogCatcher::text(), QString());
        } else {
            QCOMPARE(LogCatcher::lines().size(), 1);
            QVERIFY2(LogCatcher::lines().first().startsWith(logged), qPrintable(LogCatcher::text()));
            QVERIFY(!noteText().isEmpty());
        }
    }
    // The catcher is local to this function, so the program's opener takes over again before it
    // goes away.
    DesktopOpener::install(this);
    // Checked for refused links too: a log line and a note are not enough if the address was still
    // handed on, so the count must then be 0.
    QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty()) {
        QCOMPARE(catcher.opened.first().toString(), opened);
    }
}

void TestLinkOpener::bookAddresses_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("logged");
    // Spaces around an address are expected to disappear, and the next row expects an address
    // without a scheme to get https.
    QTest::newRow("space before") << " https://x.example/" << "https://x.example/" << QString();
    QTest::newRow("spaces around, no scheme") << "  x.example/a  " << "https://x.example/a"
                                              << QString();
    // The space in front must not hide the scheme: the refusal has to name "javascript" just as it
    // would without the space.
    QTest::newRow("script after a space") << " javascript:alert(1)" << QString()
                                          << "Refused a book link with the scheme \"javascript\"";
    QTest::newRow("broken address") << "http://[::1" << QString()
                                    << "Refused a book link that is no valid address";
}

void TestLinkOpener::bookAddresses()
{
    QFETCH(QString, value);
    QFETCH(QString, opened);
    QFETCH(QString, logged);

    // The text goes through the book loader's own conversion first, so a row checks the loader and
    // the opener together.
    openCaught(BookContentLoader::linkUrl(Media::Url, value), LinkOpener::Source::Book, opened,
               logged);
}

void TestLinkOpener::teacherLinks_data()
{
    // The bytes written after "url=" in the file, exactly as they stand, including any quotes.
    QTest::addColumn<QByteArray>("stored");
    // What reaches the desktop, or empty when the link is refused.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("logged");
    QTest::newRow("script") << QByteArray("javascript:alert(1)") << QString()
                            << "Refused a teacher's link with the scheme \"javascript\"";
    QTest::newRow("network share") << QByteArray("smb://server/share/film.mp4") << QString()
                                   << "Refused a teacher's link with the scheme \"smb\"";
    QTest::newRow("system file") << QByteArray("file:///etc/passwd") << QString()
                                 << "Refused a teacher's link outside ./data/ and ./user/";
    // The inner quotes belong to the stored value. QSettings drops leading spaces from an unquoted
    // INI value, so without them the space would not be tested.
    QTest::newRow("space before an address")
        << QByteArray("\" https://x.example/\"") << "https://x.example/" << QString();
    QTest::newRow("script after a space")
        << QByteArray("\" javascript:alert(1)\"") << QString()
        << "Refused a teacher's link with the scheme \"javascript\"";
    QTest::newRow("broken address") << QByteArray("http://[::1") << QString()
                                    << "Refused a teacher's link that is no valid address";
}

// The teacher's own items, as a hand-edited or hostile user/pdf.ini gives them, go through the
// rules of the book's links: read from the file and opened as a double click opens them.
void TestLinkOpener::teacherLinks()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, opened);
    QFETCH(QString, logged);

    const QString path = fixture.path(QStringLiteral("user/links.ini"));
    {
        // The block closes the file, and so writes out its buffer, before AnnotationFile::read()
        // opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Page0]\nzoomFactor=1\ndpiX=96\ndpiY=96\nfileItem\\1\\fileType=5\n"
                   "fileItem\\1\\pos=@Point(10 10)\nfileItem\\1\\url="
                   + stored + "\nfileItem\\size=1\n");
    }
    Scene scene(0, nullptr);
    AnnotationFile::read(path, {&scene}, 96, 96);
    FileItem *item = nullptr;
    for (QGraphicsItem *candidate : scene.items()) {
        // The type is compared before the cast, since static_cast does not check that the item
        // really is a FileItem.
        if (candidate->type() == ItemType::FileLink) {
            item = static_cast<FileItem *>(candidate);
        }
    }
    // Guards the use of the pointer below, and also shows that an item with a bad address is still
    // loaded: the refusal is expected on opening, not on reading.
    QVERIFY(item);

    openCaught(FileItem::resolvedUrl(item->url), LinkOpener::Source::Teacher, opened, logged);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the classes with Q_OBJECT are defined in this source file, not in a header.
QTEST_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"
