// Opening the book at start-up: every failure leaves exactly its one documented debug line and no
// document, and no message of any category ever carries the document password.

#include "../display/pdffixture.h"

#include "display/pdfdocument.h"
#include "display/pdfview.h"
#include "shell/mainwindow.h"
#include "shell/openbookdocument.h"

#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Runs openBookDocument() in folders with damaged, missing or misconfigured books and checks three
// outputs: the line returned for the screen, the debug lines and the absence of the password from
// every captured message. A message handler installed by init() stores the messages in one list
// for the whole process, which documentedLines() and checkNoSecretIn() then read. makeBook()
// builds the folder for a case, and the test makes it the working directory before opening, as the
// book is looked up from there. The last test starts a whole main window to see the reason on its
// page area.
struct Message
{
    QtMsgType type;
    QString category;
    QString text;
};

// A free function with a local static, because Qt's message handler is a plain function without
// access to the test object.
QList<Message> &captured()
{
    static QList<Message> messages;
    return messages;
}

// Copies what it needs, since the context's pointers are not to be kept after the call, and a
// category may be null. Nothing is passed on, so captured messages do not reach the test output.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    captured().append({type, QString::fromLatin1(context.category ? context.category : ""), text});
}

} // namespace

class TestOpenBookDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failures_data();
    void failures();
    void opensTurkishNamedBook();
    void blankPagesSaid();
    void bookViewShowsTheReason();

private:
    // The debug lines of the default category: the program's only documented log.
    static QStringList documentedLines();
    static void checkNoSecretIn(const QList<QByteArray> &secrets);
    void makeBook(const QString &folder, const QByteArray &ini, const QString &pdfName);

    QTemporaryDir dir;
    QString lockedPdf;
    QString originalDir;
    QtMessageHandler previousHandler = nullptr;
};

// Leaves one encrypted two-page PDF, locked.pdf, from which makeBook() derives the intact, cut and
// padded files.
void TestOpenBookDocument::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    lockedPdf = dir.filePath(QStringLiteral("locked.pdf"));
    QVERIFY(PdfFixture::writePdf(plain, 2));
    QVERIFY(PdfFixture::encrypt(plain, lockedPdf));
    originalDir = QDir::currentPath();
    // Even the quiet diagnostics must never carry the password.
    QLoggingCategory::setFilterRules(QStringLiteral("boardbook.*=true"));
}

// Runs before every data row too, so each row sees its own messages alone. The list is emptied
// before the handler starts to fill it.
void TestOpenBookDocument::init()
{
    captured().clear();
    previousHandler = qInstallMessageHandler(capture);
}

void TestOpenBookDocument::cleanup()
{
    // Gives the messages back to the handler that was there before, so that those between tests
    // are not captured.
    qInstallMessageHandler(previousHandler);
    QDir::setCurrent(originalDir);
}

QStringList TestOpenBookDocument::documentedLines()
{
    QStringList lines;
    for (const Message &message : captured()) {
        // "default" is the category name of a plain qDebug(); warnings and lines of the boardbook
        // categories are left out here but are still searched for the password.
        if (message.type == QtDebugMsg && message.category == QLatin1String("default")) {
            lines << message.text;
        }
    }
    return lines;
}

// Searches all captured messages, whatever their type or category. Case is ignored because one row
// writes the password in lowercase, and that form must not show up either.
void TestOpenBookDocument::checkNoSecretIn(const QList<QByteArray> &secrets)
{
    for (const Message &message : captured()) {
        for (const QByteArray &secret : secrets) {
            // Never print the secret itself, only which message carried it.
            QVERIFY2(
                !message.text.contains(QString::fromLatin1(secret), Qt::CaseInsensitive),
                qPrintable(
                    QStringLiteral("a %1 message carries the password").arg(message.category)));
        }
    }
}

// The PDF's name decides what is created: fifo.pdf, cut.pdf, padded.pdf and junk.pdf are special
// cases, an empty name creates no file, and any other name gets an intact copy of locked.pdf. The
// ini is written as given, so it may name a file that is not there.
void TestOpenBookDocument::makeBook(const QString &folder, const QByteArray &ini,
                                    const QString &pdfName)
{
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/data")));
    // Null, not merely empty, means that there is to be no data.ini.
    if (!ini.isNull()) {
        QFile file(folder + QStringLiteral("/data/data.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    if (pdfName == QLatin1String("fifo.pdf")) {
        // Nothing ever writes to this pipe, so a plain blocking open for reading would wait
        // without end.
        QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/data/fifo.pdf")).constData(),
                         0600)
                == 0);
    } else if (pdfName == QLatin1String("cut.pdf") || pdfName == QLatin1String("padded.pdf")) {
        QFile source(lockedPdf);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        if (pdfName == QLatin1String("cut.pdf")) {
            // The end of a PDF holds the pointer to its cross-reference table and the end marker;
            // without its last 100 bytes a reader does not find them.
            bytes.chop(100);
        } else {
            // 4 MiB of zeros put the end marker far from the end of the file, where readers look
            // for it.
            bytes.append(QByteArray(4 * 1024 * 1024, '\0'));
        }
        QFile damaged(folder + QStringLiteral("/data/") + pdfName);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QCOMPARE(damaged.write(bytes), qint64(bytes.size()));
    } else if (pdfName == QLatin1String("junk.pdf")) {
        QFile junk(folder + QStringLiteral("/data/junk.pdf"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a PDF at all\n");
    } else if (!pdfName.isEmpty()) {
        // QFile::copy() does not overwrite, so the folder must not yet hold a file of this name.
        QVERIFY(QFile::copy(lockedPdf, folder + QStringLiteral("/data/") + pdfName));
    }
}

// "expected" is the complete debug line, while "onScreen" is just a part of the Turkish text. They
// differ on purpose: the log keeps the technical error and the screen says what is wrong with the
// folder.
void TestOpenBookDocument::failures_data()
{
    QTest::addColumn<bool>("dataFolder");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("pdfFile");
    QTest::addColumn<QString>("expected");
    // The book is then opened as having no password, and the log says so.
    QTest::addColumn<bool>("passwordRefused");
    // What the book view tells the teacher: the reason, in a part of the one line.
    QTest::addColumn<QString>("onScreen");

    const QByteArray password = PdfFixture::ownerPassword();
    const QByteArray book = "[Info]\npdfName=book.pdf\n";
    const QString readError = QStringLiteral("Pdf file read error: ");
    const QString loadError = QStringLiteral("Document load error");

    QTest::newRow("started outside a book folder")
        << false << QByteArray() << QString()
        << readError + QStringLiteral("No such file or directory") << false
        << QStringLiteral("data/data.ini dosyası yok");
    // The data folder exists but no PDF name is known, so the log speaks of a directory; the
    // screen names the missing data.ini instead.
    QTest::newRow("data.ini missing")
        << true << QByteArray() << QString()
        << readError + QStringLiteral("file to open is a directory") << false
        << QStringLiteral("data/data.ini dosyası yok");
    QTest::newRow("pdfName missing")
        << true << QByteArray("[Info]\nsplashName=s.png\n") << QString()
        << readError + QStringLiteral("file to open is a directory") << false
        << QStringLiteral("pdfName ayarı yok");
    QTest::newRow("pdfName names a missing file")
        << true << "[Info]\npdfName=yok.pdf\ndocumentPassword=" + password << QString()
        << readError + QStringLiteral("No such file or directory") << false
        << QStringLiteral("“yok.pdf” dosyası data klasöründe yok");
    QTest::newRow("not a PDF") << true << "[Info]\npdfName=junk.pdf\ndocumentPassword=" + password
                               << QStringLiteral("junk.pdf") << loadError << false
                               << QStringLiteral("“junk.pdf” dosyası bozuk");
    // A FIFO would block the start for ever in the open.
    QTest::newRow("PDF is a FIFO") << true << "[Info]\npdfName=fifo.pdf\ndocumentPassword=" + password
                                   << QStringLiteral("fifo.pdf")
                                   << readError + QStringLiteral("not a regular file") << false
                                   << QStringLiteral("“fifo.pdf” sıradan bir dosya değil");
    // From this row's data folder, two levels up is the temporary folder, where locked.pdf really
    // exists and the given password fits. The name alone is the reason to refuse it.
    QTest::newRow("name leads outside data")
        << true << "[Info]\npdfName=../../locked.pdf\ndocumentPassword=" + password << QString()
        << readError + QStringLiteral("the name leads outside ./data/") << false
        << QStringLiteral("data klasörünün dışında");
    QTest::newRow("PDF cut by 100 bytes")
        << true << "[Info]\npdfName=cut.pdf\ndocumentPassword=" + password
        << QStringLiteral("cut.pdf") << loadError << false
        << QStringLiteral("“cut.pdf” dosyası bozuk ya da eksik");
    QTest::newRow("PDF padded with zeros")
        << true << "[Info]\npdfName=padded.pdf\ndocumentPassword=" + password
        << QStringLiteral("padded.pdf") << loadError << false
        << QStringLiteral("“padded.pdf” dosyası bozuk ya da eksik");
    QTest::newRow("no password setting")
        << true << book << QStringLiteral("book.pdf") << loadError << true
        << QStringLiteral("documentPassword ayarı eksik ya da 64 haneli");
    // 64 characters have the accepted form, so there is no warning about the setting; the password
    // is tried and does not open the book.
    QTest::newRow("another book's password")
        << true << book + "documentPassword=" + QByteArray(64, 'A') << QStringLiteral("book.pdf")
        << loadError << false << QStringLiteral("şifresi bu PDF dosyasını açmıyor");
    // The right digits in lowercase: treated as no password, so the book stays locked.
    QTest::newRow("password of another form")
        << true << book + "documentPassword=" + password.toLower() << QStringLiteral("book.pdf")
        << loadError << true << QStringLiteral("documentPassword ayarı eksik ya da 64 haneli");
    // It belongs to this very PDF, yet the setting does not accept its form, so the result is that
    // of a missing password.
    QTest::newRow("user password in the setting")
        << true << book + "documentPassword=" + PdfFixture::userPassword()
        << QStringLiteral("book.pdf") << loadError << true
        << QStringLiteral("documentPassword ayarı eksik ya da 64 haneli");
}

void TestOpenBookDocument::failures()
{
    QFETCH(bool, dataFolder);
    QFETCH(QByteArray, ini);
    QFETCH(QString, pdfFile);
    QFETCH(QString, expected);
    QFETCH(bool, passwordRefused);
    QFETCH(QString, onScreen);

    // The row's name becomes its folder, so no row finds files of another one.
    const QString folder = dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    if (dataFolder) {
        makeBook(folder, ini, pdfFile);
    }
    QVERIFY(QDir::setCurrent(folder));

    const QString line = openBookDocument();

    QVERIFY(!PdfDocument::instance().isLoaded());
    QVERIFY2(line.contains(onScreen), qPrintable(line));
    QVERIFY(line.startsWith(QStringLiteral("Kitap açılamadı: ")));
    QVERIFY(line.endsWith(QStringLiteral("Ayrıntılar user/boardbook.log dosyasında.")));
    // The line is shown like any message: it must not carry the password either.
    captured().append({QtDebugMsg, QStringLiteral("screen"), line});
    // The screen line was added under the category "screen", so it is searched for secrets below
    // but not counted as a log line here.
    QCOMPARE(documentedLines(), QStringList{expected});
    // A warning that mentions the password marks a setting that was refused for its form, as
    // opposed to a password that was tried and failed.
    const bool noted = std::any_of(captured().cbegin(), captured().cend(), [](const Message &m) {
        return m.type == QtWarningMsg && m.text.contains(QLatin1String("password"));
    });
    QCOMPARE(noted, passwordRefused);
    // The 64 letters belong to one row, but are looked for in all of them, like the two real
    // passwords.
    checkNoSecretIn({PdfFixture::ownerPassword(), PdfFixture::userPassword(), QByteArray(64, 'A')});
}

// A cut file that still ends as a PDF ends loads, with its pages lost: only the library's errors
// tell, and the teacher reads the reason instead of blank pages.
void TestOpenBookDocument::blankPagesSaid()
{
    const QString folder = dir.filePath(QStringLiteral("blank"));
    makeBook(folder, "[Info]\npdfName=cut.pdf\ndocumentPassword=" + PdfFixture::ownerPassword(),
             QStringLiteral("cut.pdf"));
    {
        // Appended after the cut, in a block of its own so that the file is closed before it is
        // opened as a book. The marker makes the end look complete, but its offset 0 is the start
        // of the file and not a cross-reference table.
        QFile file(folder + QStringLiteral("/data/cut.pdf"));
        QVERIFY(file.open(QIODevice::Append));
        file.write("\nstartxref\n0\n%%EOF\n");
    }
    QVERIFY(QDir::setCurrent(folder));

    const QString line = openBookDocument();

    // Another wording than for a file that does not load: here the pages are said to be impossible
    // to show.
    QVERIFY2(line.contains(QStringLiteral("“cut.pdf” dosyası bozuk; sayfaları gösterilemiyor")),
             qPrintable(line));
    checkNoSecretIn({PdfFixture::ownerPassword()});
}

// The dotless ı is outside Latin-1. The ini holds it as UTF-8, and reading it in another encoding
// would give a name that matches no file.
void TestOpenBookDocument::opensTurkishNamedBook()
{
    const QString folder = dir.filePath(QStringLiteral("turkish"));
    const QString name = QStringLiteral("Matematik-5-Sınıf.pdf");
    makeBook(folder,
             "[Info]\npdfName=" + name.toUtf8()
                 + "\ndocumentPassword=" + PdfFixture::ownerPassword() + "\n",
             name);
    QVERIFY(QDir::setCurrent(folder));

    // An empty line is the sign of success, and the log must stay empty as well.
    QCOMPARE(openBookDocument(), QString());

    QVERIFY(PdfDocument::instance().isLoaded());
    QCOMPARE(PdfDocument::instance().pageCount(), 2);
    QCOMPARE(documentedLines(), QStringList());
    checkNoSecretIn({PdfFixture::ownerPassword()});
}

// The folder gets an ini that names a PDF which is not created. It must be the working directory
// before the window is constructed and shown, as the window opens the book itself.
void TestOpenBookDocument::bookViewShowsTheReason()
{
    const QString folder = dir.filePath(QStringLiteral("shown"));
    makeBook(folder, "[Info]\npdfName=kayıp.pdf\n", QString());
    QVERIFY(QDir::setCurrent(folder));

    MainWindow window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Found by its object name among the viewport's children, so both the name and that parent are
    // part of what is tested.
    auto *label = window.pdfView->viewport()->findChild<QLabel *>(QStringLiteral("bookFailureLabel"));
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QVERIFY(label->text().contains(QStringLiteral("“kayıp.pdf” dosyası data klasöründe yok")));
    // Centred on the page side, not in a corner.
    const QPoint centre = label->mapTo(window.pdfView->viewport(), label->rect().center());
    // The label's centre in the viewport's own coordinates may be up to 20 pixels off the middle;
    // the height is not checked.
    QVERIFY(qAbs(centre.x() - window.pdfView->viewport()->width() / 2) < 20);
}

QTEST_MAIN(TestOpenBookDocument)
#include "tst_openbookdocument.moc"
