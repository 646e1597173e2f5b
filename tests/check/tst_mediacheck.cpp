// The checker warns about a media link whose file the viewer cannot show itself (a picture, sound
// or video of a kind it has no viewer for, a damaged picture, a PDF locked with a password), and
// about none of the files it shows or the documents meant for the desktop's programs.

#include "bookfixture.h"

#include "check/bookcheck.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestMediaCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linkedFiles_data();
    void linkedFiles();

private:
    QString startDirectory;
    std::unique_ptr<QTemporaryDir> folder;
};

void TestMediaCheck::init()
{
    startDirectory = QDir::currentPath();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestMediaCheck::cleanup()
{
    QDir::setCurrent(startDirectory);
    folder.reset();
}

void TestMediaCheck::linkedFiles_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("warned");

    QTest::newRow("picture the viewer shows") << QByteArray("image=resim.png") << QString() << false;
    QTest::newRow("PDF without a password") << QByteArray("file=acik.pdf") << QString() << false;
    QTest::newRow("sound the viewer plays") << QByteArray("audio=ses.mp3") << "ses.mp3" << false;
    QTest::newRow("office document for the desktop") << QByteArray("file=notlar.docx")
                                                     << "notlar.docx" << false;
    QTest::newRow("video of a kind without a viewer") << QByteArray("video=film.avi") << "film.avi"
                                                      << true;
    QTest::newRow("picture that is no picture") << QByteArray("image=bozuk.png") << "bozuk.png"
                                                << true;
    QTest::newRow("PDF locked with a password") << QByteArray("file=kilitli.pdf") << "kilitli.pdf"
                                                << true;
}

void TestMediaCheck::linkedFiles()
{
    QFETCH(QByteArray, link);
    QFETCH(QString, file);
    QFETCH(bool, warned);

    QVERIFY(BookFixture::make(folder->path(), BookFixture::changed("image=resim.png", link)));
    const QDir data(folder->path() + QStringLiteral("/data"));
    if (file == QLatin1String("kilitli.pdf")) {
        // A test-only password; the checker only sees that the document asks for one.
        QCOMPARE(QProcess::execute(QStringLiteral("qpdf"),
                                   {QStringLiteral("--encrypt"), QStringLiteral("ders"),
                                    QStringLiteral("sahip"), QStringLiteral("256"),
                                    QStringLiteral("--"), data.filePath(QStringLiteral("acik.pdf")),
                                    data.filePath(file)}),
                 0);
    } else if (!file.isEmpty()) {
        QVERIFY(BookFixture::writeFile(data.filePath(file), QByteArray(512, 'x')));
    }
    QVERIFY(QDir::setCurrent(folder->path()));
    BookCheck check;
    check.run();

    QList<Finding> found;
    for (const Finding &finding : check.findings) {
        if (finding.code == QLatin1String("media-not-shown")) {
            found.append(finding);
        }
    }
    QCOMPARE(found.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(found.first().severity, Finding::Warning);
        QCOMPARE(found.first().group, QStringLiteral("Page0"));
        QCOMPARE(found.first().key, QString::fromLatin1(link.left(link.indexOf('='))));
        QVERIFY(found.first().message.contains(file));
    }
}

QTEST_MAIN(TestMediaCheck)
#include "tst_mediacheck.moc"
