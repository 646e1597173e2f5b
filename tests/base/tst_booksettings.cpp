// The book settings file: how its bytes are decoded, and the document password setting.

#include "base/booksettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks what BookSettings reads from an ini file by writing exact bytes to disk and asking for
// the values. Both table-driven tests get their file from writeFile(), which puts a newly numbered
// one into the shared temporary folder for every row, so initTestCase() first makes sure that
// folder exists. The decoding test compares with a given text or with what plain QSettings makes
// of the same bytes. The password test expects either the written value or an empty array together
// with a warning.
class TestBookSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decoding_data();
    void decoding();
    void documentPassword_data();
    void documentPassword();

private:
    QString writeFile(const QByteArray &bytes);

    QTemporaryDir dir;
    int fileNumber = 0;
};

void TestBookSettings::initTestCase()
{
    QVERIFY(dir.isValid());
}

QString TestBookSettings::writeFile(const QByteArray &bytes)
{
    // A new name for each call, starting with data1.ini. QSettings keeps file contents cached by
    // path within a process, so a reused name could bring up the previous row.
    const QString path = dir.filePath(QStringLiteral("data%1.ini").arg(++fileNumber));
    QFile file(path);
    // A short write counts as a failure too; the empty path is checked by the callers.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QString();
    }
    return path;
}

void TestBookSettings::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // An empty expectation means: exactly what the settings class reads without a codec.
    const QString turkish = QStringLiteral("Matematik-5-Sınıf.pdf");
    QTest::newRow("UTF-8 Turkish name") << "[Info]\npdfName=" + turkish.toUtf8() + "\n" << turkish;
    QTest::newRow("UTF-8 with CRLF line ends")
        << "[Info]\r\npdfName=" + turkish.toUtf8() + "\r\nsplashName=açılış.png\r\n"
        << turkish;
    // An escape takes in every hex digit that follows, so the f after the second \x131 has to be
    // written as \x66 or it would become part of the number.
    QTest::newRow("settings class escapes")
        << QByteArray("[Info]\npdfName=Matematik-5-S\\x131n\\x131\\x66.pdf\n") << turkish;
    QTest::newRow("plain ASCII") << QByteArray("[Info]\npdfName=book.pdf\n")
                                 << QStringLiteral("book.pdf");
    // "Öğrenci" in Latin-1 bytes (no ğ in Latin-1: 'g'): not valid UTF-8.
    QTest::newRow("Latin-1 bytes")
        << QByteArray("[Info]\npdfName=\xd6grenci-\xfc.pdf\n") << QString();
    // "Sınıf" in ISO-8859-9, as an old Turkish editor writes it.
    QTest::newRow("ISO-8859-9 bytes")
        << QByteArray("[Info]\npdfName=S\xfdn\xfd\x66.pdf\n") << QString();
    // The byte C4 announces a letter of two bytes, but a full stop follows, which cannot be the
    // second one.
    QTest::newRow("UTF-8 cut in the middle of a letter")
        << QByteArray("[Info]\npdfName=S\xc4.pdf\n") << QString();
}

void TestBookSettings::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = writeFile(bytes);
    QVERIFY(!path.isEmpty());
    if (expected.isEmpty()) {
        const QSettings plain(path, QSettings::IniFormat);
        expected = plain.value(QStringLiteral("Info/pdfName")).toString();
        // Without this, two empty readings would match and the row would prove nothing.
        QVERIFY(!expected.isEmpty());
    }
    BookSettings settings(path);
    QVERIFY(settings.findings().isEmpty());
    QCOMPARE(settings.value(QStringLiteral("Info/pdfName")).toString(), expected);
    // The same value is read again by its short key, so the decoding must hold inside a group too.
    settings.beginGroup(QStringLiteral("Info"));
    QCOMPARE(settings.value(QStringLiteral("pdfName")).toString(), expected);
}

void TestBookSettings::documentPassword_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    const QByteArray valid = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    QTest::newRow("64 uppercase hex digits") << "documentPassword=" + valid << true;
    QTest::newRow("quoted") << "documentPassword=\"" + valid + "\"" << true;
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("documentPassword=") << false;
    QTest::newRow("lowercase") << "documentPassword=" + valid.toLower() << false;
    QTest::newRow("63 digits") << "documentPassword=" + valid.left(63) << false;
    QTest::newRow("65 digits") << "documentPassword=" + valid + "0" << false;
    // Still 64 characters long, so only the last one can be the reason for the refusal.
    QTest::newRow("not hexadecimal") << "documentPassword=" + valid.left(63) + "G" << false;
    QTest::newRow("Turkish letter") << "documentPassword=" + valid.left(63) + "İ" << false;
    // An unquoted comma makes QSettings return a list. With 30 + 1 + 33 = 64 characters, the
    // length of the line gives nothing away.
    QTest::newRow("a list") << "documentPassword=" + valid.left(30) + "," + valid.left(33) << false;
}

void TestBookSettings::documentPassword()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    const QString path = writeFile("[Info]\npdfName=book.pdf\n" + line + "\n");
    QVERIFY(!path.isEmpty());
    // For the missing line indexOf gives -1, so mid(0) of an empty array stays empty. The quotes
    // belong to the ini syntax, not to the value.
    const QByteArray written = line.mid(line.indexOf('=') + 1).replace("\"", "");
    BookSettings settings(path);
    if (!accepted) {
        // Said in the log, without the value (the handler test of the start-up checks the value).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("password")));
    }
    const QByteArray password = settings.documentPassword();
    // Never QCOMPARE a password: a failure would print it.
    QVERIFY(accepted ? password == written : password.isEmpty());
}

QTEST_GUILESS_MAIN(TestBookSettings)
#include "tst_booksettings.moc"
